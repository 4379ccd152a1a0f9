// The maker's words of the Setup and Finished screens.
#include "shell/maker.h"

#include <algorithm>
#include <string_view>

#ifndef GAMES_FEEDBACK_ADDRESS
#define GAMES_FEEDBACK_ADDRESS "feedback@example.org"
#endif

namespace shell {

const char* GreetingLine() { return "Enjoy learning - the Classroom Games team"; }

bool IsPlaceholderAddress(std::string_view address) {
    const std::size_t at = address.rfind('@');
    if (at == std::string_view::npos) return true;
    const std::string_view domain = address.substr(at + 1);
    // The domains kept for examples (RFC 2606), with their subdomains.
    for (std::string_view reserved : {"example.org", "example.com", "example.net", "example"}) {
        if (domain == reserved) return true;
        const std::size_t dot = domain.size() - std::min(domain.size(), reserved.size() + 1);
        if (domain.size() > reserved.size() && domain[dot] == '.' && domain.substr(dot + 1) == reserved) return true;
    }
    return false;
}

const char* FeedbackLine() {
    // A build without the school's own address says so, in the same place.
    if (IsPlaceholderAddress(GAMES_FEEDBACK_ADDRESS)) {
        return "Your school has not yet set its contact address for bugs, complaints or suggestions";
    }
    return "Please email me at " GAMES_FEEDBACK_ADDRESS " with any bugs, complaints or suggestions";
}

const char* NoticeLine() { return "Free software, 2026 - share it with your class"; }

}  // namespace shell
