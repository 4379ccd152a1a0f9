// Everything a game calls of the shell.
#pragma once

#include "shell/board.h"
#include "shell/fonts.h"
#include "shell/game.h"
#include "shell/layouts.h"
#include "shell/main_window.h"
#include "shell/maker.h"
#include "shell/random.h"
#include "shell/recorder.h"
#include "shell/scanner.h"
#include "shell/screens.h"
#include "shell/sound.h"
