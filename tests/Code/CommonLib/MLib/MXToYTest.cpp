/*
 * Checks a lookup table from one enumeration to another, which grows to the highest source value
 * listed and answers with a default for gaps and for values beyond its end.
 */
#include "MXToY.h"
#include "MEnum.h"
#include "MEnumAlpha.h"

#include <gtest/gtest.h>

namespace
{
enum XToYLetter : int
{
};
enum XToYIndex : int
{
};
const char* const XToYLetterNames[3] = {"Plain", "High", "Mark"};
const char* const XToYIndexNames[4] = {"Zero", "One", "Two", "Three"};
} // namespace
// The escape ends before M, which is no hex digit, so the string holds three codes for the three
// names.
MENUM_DEF(XToYLetter, XToYLetterNames, "P\xE9M");
MENUM_DEF(XToYIndex, XToYIndexNames, nullptr);

namespace
{
using Letter = MEnumAlpha<XToYLetter, 3>;
using Index = MEnum<unsigned char, XToYIndex, 4>;

TEST(MXToY, GrowsToEachPairAndKeepsTheDefaultElsewhere)
{
    // Source 3 makes the table 4 entries long at once, and the last pair overwrites its 2 with 0.
    const MXToY<Index, Index> map(Index(1), {{3, 2}, {0, 3}, {3, 0}});
    ASSERT_EQ(4u, map.Size());
    EXPECT_EQ(3, map.Get(Index()).Get());
    EXPECT_EQ(1, map.Get(Index(1)).Get());                             // added by growth: the default
    EXPECT_EQ(0, map.Get(Index(3)).Get());                             // the later pair wins
    EXPECT_EQ(1, map.Get(Index(static_cast<unsigned char>(9))).Get()); // beyond the table
}

TEST(MXToY, LetterSourceIsIndexedByItsUnsignedByte)
{
    // A code above 127 must not index before the table.
    const MXToY<Letter, Index> map(Index(), {{'P', 1}, {0xE9, 2}});
    // 0xE9 is index 233, so 234 entries are needed. Read as a signed char it would be -23.
    EXPECT_EQ(0xEAu, map.Size());
    EXPECT_EQ(1, map.Get(Letter('P')).Get());
    EXPECT_EQ(2, map.Get(Letter('\xE9')).Get());
    EXPECT_EQ(0, map.Get(Letter('M')).Get());
}
} // namespace
