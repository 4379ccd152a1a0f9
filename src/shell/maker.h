// The maker's words: the greeting line, the feedback line and the notice line.
#pragma once

namespace shell {

const char* GreetingLine();  // "Enjoy learning - " and the signature
const char* FeedbackLine();  // "Please email me at <address> with any bugs, complaints or suggestions"
const char* NoticeLine();    // the free-software notice with the year

}  // namespace shell
