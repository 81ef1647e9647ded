/*
 * Checks the 256-entry character class tables and the conversion between numbers and three-digit
 * hexadecimal codes. The tables are tested by their member count together with entries at the
 * edges of each class, and the codes by a round trip over the whole range 0 to 4095.
 */
#include "MCharacterClass.h"
#include "MHexCode.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>

namespace
{
// Entries are 0 or 1, so the sum is the number of characters in the class.
int Count(const std::array<uint8_t, 256>& table)
{
    return std::accumulate(table.begin(), table.end(), 0);
}

TEST(MCharacterClass, TablesHoldTheirClassesOnly)
{
    EXPECT_TRUE(IsAlphaInit && IsUpperInit && IsPrintableAsciiInit && IsDigitInit);
    EXPECT_EQ(Count(IsAlphaClass::TabAlpha), 52);
    EXPECT_EQ(Count(IsUpperClass::TabAlpha), 26);
    // The printable characters run from the blank, 0x20, to the tilde, 0x7E, which makes 95.
    EXPECT_EQ(Count(IsPrintableAsciiClass::TabAlpha), 95);
    EXPECT_EQ(Count(IsDigitClass::TabDigit), 10);
    EXPECT_EQ(IsAlphaClass::TabAlpha['z'], 1);
    EXPECT_EQ(IsAlphaClass::TabAlpha['@'], 0);
    EXPECT_EQ(IsUpperClass::TabAlpha['a'], 0);
    EXPECT_EQ(IsPrintableAsciiClass::TabAlpha[' '], 1);
    EXPECT_EQ(IsPrintableAsciiClass::TabAlpha['~'], 1);
    EXPECT_EQ(IsPrintableAsciiClass::TabAlpha[0x7F], 0);
    EXPECT_EQ(IsPrintableAsciiClass::TabAlpha[0x80], 0);
    EXPECT_EQ(IsDigitClass::TabDigit['9'], 1);
    EXPECT_EQ(IsDigitClass::TabDigit[0xB9], 0);
}

// The digit test of the whole tree agrees with the digit table on every byte.
TEST(MCharacterClass, IsDigitIsTheDigitTable)
{
    // Where char is signed, the cast turns values from 128 up into negative ones, and IsDigit has
    // to agree with the table for those too.
    for (int c = 0; c < 256; ++c)
        EXPECT_EQ(IsDigit(static_cast<char>(c)), IsDigitClass::TabDigit[c] == 1) << c;
}

TEST(MHexCode, ThreeDigitCodes)
{
    EXPECT_TRUE(HToIInit && IToHInit);
    EXPECT_EQ(HToI::Get("0FF"), 255);
    // Only capital digits count; another character adds 0 at its place. "1G2" is therefore 256 + 0
    // + 2 = 258.
    EXPECT_EQ(HToI::Get("fff"), 0);
    EXPECT_EQ(HToI::Get("1G2"), 258);
    EXPECT_STREQ(IToH::Get(10), "00A");
    EXPECT_STREQ(IToH::Get(4095), "FFF");
    EXPECT_STREQ(IToH::mTabString[0].data(), "000");
    for (uint32_t n = 0; n < 4096; ++n)
    {
        // Codes below 4096 need three digits and the ending zero, so 8 characters are enough.
        char text[8];
        std::snprintf(text, sizeof(text), "%03X", n);
        ASSERT_STREQ(IToH::Get(n), text);
        ASSERT_EQ(HToI::Get(text), static_cast<int32_t>(n));
    }
}
} // namespace
