// Compiled only by the layering checks (tests/CMakeLists.txt), with a game library's
// include paths: a game reaches the window system through winapi.h alone, so the
// second include must not be found.
#include "platform/winapi.h"
#include "platform/window_state.h"
