// The maker's words of the Setup and Finished screens.
#include "shell/maker.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "shell/preferences.h"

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
    // The school's address, handed over by the launcher, else the build's. One
    // that is only a placeholder says so, in the same place.
    const char* address = FeedbackAddress(GAMES_FEEDBACK_ADDRESS);
    if (IsPlaceholderAddress(address)) {
        return "Your school has not yet set its contact address for bugs, complaints or suggestions";
    }
    static std::string line;
    line = std::string("Please email me at ") + address + " with any bugs, complaints or suggestions";
    return line.c_str();
}

const char* NoticeLine() { return "Free software, 2026 - share it with your class"; }

}  // namespace shell
