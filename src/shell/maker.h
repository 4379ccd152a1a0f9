// The maker's words: the greeting line, the feedback line and the notice line.
#pragma once

#include <string_view>

namespace shell {

const char* GreetingLine();  // "Enjoy learning - " and the signature
// "Please email me at <address> with any bugs, complaints or suggestions"; where the
// build has no real address, a line saying that the school has not set one.
const char* FeedbackLine();
// True for no address or one of the domains reserved for examples (example.org ...).
bool IsPlaceholderAddress(std::string_view address);
const char* NoticeLine();  // the free-software notice with the year

}  // namespace shell
