#include "sittings/EmailAddresses.h"

#include <gtest/gtest.h>

namespace {

struct tAddressCase {
    const char* address;
    bool valid;
};

TEST(EmailAddresses, TheAddressCheck) {
    const tAddressCase cases[] = {
        {"anna@example.com", true},
        {"a.b@c.de", true},
        {"", false},
        {"anna@example", false},         // no dot
        {"annaexample.com", false},      // no @
        {"a@b.c", false},                // five characters only
        {"ab@c.d", true},                // six are enough
        {"anna@example.co1", false},     // a digit last
        {"anna@example.com.", false},    // a dot last
        {"anna.@example.com", false},    // ".@"
        {"anna@.example.com", false},    // "@."
        {"anna@www.example.com", false}, // www after the @
        {"www.anna@example.com", true},  // www before it is allowed
        {"anna;bert@example.com", false},
        {"anna:bert@example.com", false},
        {"an\"na@example.com", false},
        {"anna+x@example.com", false},
        {"an/na@example.com", false},
        {"an\\na@example.com", false},
        {"o'neil@example.com", false},
        {"a=b@example.com", false},
        {"a,b@example.com", false},
    };
    for (const tAddressCase& c : cases)
        EXPECT_EQ(isValidEmailAddress(c.address), c.valid) << c.address;
}

} // namespace
