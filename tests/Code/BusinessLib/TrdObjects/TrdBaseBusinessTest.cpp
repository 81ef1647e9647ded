#include "TrdBaseBusiness.h"

#include "../EnumTableChecks.h"

#include <gtest/gtest.h>

namespace
{
using AccessMode = MEnumAlpha<EnumTrdAccessMode, 6>;

TEST(TrdBaseBusiness, AccessMode)
{
    ExpectAlphaTable<AccessMode>();
    EXPECT_STREQ("Unknown", TrdAccessModeStr[0]);
    EXPECT_STREQ("MarketOfficial", TrdAccessModeStr[5]);
    EXPECT_EQ('?', AccessMode::sDefaultVal);

    // The login reply gives the mode as a code or as a name.
    const struct
    {
        const char* text;
        char code;
    } cases[] = {{"2", '2'}, {"SuperUser", '3'}, {"5", '5'}, {"6", '?'}, {"superuser", '?'}, {"", '?'}};
    for (const auto& c : cases)
    {
        char code = '1';
        AccessMode::FindSet(code, c.text, std::strlen(c.text));
        EXPECT_EQ(c.code, code) << c.text;
    }
}
} // namespace
