// Which contact addresses count as not set: the closing screen then says that the
// school has not set one, instead of asking pupils to write to a placeholder.
#include <gtest/gtest.h>

#include "shell/maker.h"

namespace {

TEST(ContactAddress, PlaceholdersAndMissingAddressesCountAsNotSet) {
    struct Case {
        const char* address;
        bool placeholder;
    };
    const Case cases[] = {
        {"feedback@example.org", true}, {"ict@your-school.example", true},
        {"a@mail.example.com", true},   {"", true},
        {"no-at-sign", true},           {"ict@school.org.uk", false},
        {"me@examples.org", false},     {"it@example.org.uk", false},
        {"head@notexample.com", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shell::IsPlaceholderAddress(c.address), c.placeholder) << '"' << c.address << '"';
    }
}

}  // namespace
