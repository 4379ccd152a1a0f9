// Which backend the window system talks to.
#include "platform/backend.h"
#include "platform/backend/headless.h"

namespace platform {
namespace {
// Until a program picks one, a headless backend answers, so that nothing ever
// talks to a missing backend.
HeadlessBackend g_fallback;
Backend* g_backend = &g_fallback;
}  // namespace

Backend& CurrentBackend() { return *g_backend; }
void SetBackend(Backend* backend) { g_backend = backend != nullptr ? backend : &g_fallback; }

}  // namespace platform
