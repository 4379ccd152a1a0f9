// The maker's words of the Setup and Finished screens.
#include "shell/maker.h"

#ifndef GAMES_FEEDBACK_ADDRESS
#define GAMES_FEEDBACK_ADDRESS "feedback@example.org"
#endif

namespace shell {

const char* GreetingLine() { return "Enjoy learning - the Classroom Games team"; }

const char* FeedbackLine() {
    return "Please email me at " GAMES_FEEDBACK_ADDRESS " with any bugs, complaints or suggestions";
}

const char* NoticeLine() { return "Free software, 2026 - share it with your class"; }

}  // namespace shell
