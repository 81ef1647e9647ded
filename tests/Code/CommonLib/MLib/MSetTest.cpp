/*
 * Exercises sets of named bits: parsing comma-separated names, printing them back, and checking
 * that a name table matches its set. Bit i belongs to name i of the table, so OptionSet prints 1
 * for its first name and 7 for all three. Some definitions are wrong on purpose, with too few
 * names, too many, or a text buffer that is too small. Their reports are caught by
 * RecordCollector, which has to be in place before a check runs.
 */
#include "MSet.h"
#include "MEnum.h"
#include "MEnumSet.h"
#include "MError.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The test enums have no enumerators; they act as distinct types that select a specialization of
// MEnumDef, which supplies the names.
enum TestOptionType : int
{
};
enum TestDurationMode : int
{
};
enum TestFlags : int
{
};
enum TestShortSet : int
{
};
enum TestTinyElement : int
{
};
const char* const OptionNames[3] = {"AmericanOption", "EuropeanOption", "Empty"};
// The first name equals the word that also stands for the empty set, which sets up the conflict
// tested in ValueNamedNone.
const char* const DurationNames[3] = {"None", "ActiveUntilDay", "GoodTillCancel"};
const char* const FlagNames[2] = {"ApsEligible", "ApsLocked"};
const char* const ShortNames[3] = {"Alpha", "Beta", "Gamma"};
const char* const TinyNames[1] = {"A"};
} // namespace

template <> struct MEnumDef<TestOptionType>
{
    static constexpr const char* const* ppStr = OptionNames;
    static constexpr const char* pChar = nullptr;
};
template <> struct MEnumDef<TestDurationMode>
{
    static constexpr const char* const* ppStr = DurationNames;
    static constexpr const char* pChar = nullptr;
};
template <> struct MEnumDef<TestTinyElement>
{
    static constexpr const char* const* ppStr = TinyNames;
    static constexpr const char* pChar = nullptr;
};
// Used by MSet directly, this definition also states its number of names and the label and
// position for reports, which those for MEnum leave out.
template <> struct MEnumDef<TestFlags>
{
    static constexpr const char* const* ppStr = FlagNames;
    static constexpr std::size_t count = 2;
    static constexpr const char* label = "TestFlagSet";
    static constexpr const char* file = "tests/MSetTest";
    static constexpr int line = 1;
};
// A set whose names do not fit its text buffer: 5 + 4 + 5 + 2 separators = 16 > 8.
template <> struct MEnumDef<TestShortSet>
{
    static constexpr const char* const* ppStr = ShortNames;
    static constexpr std::size_t count = 3;
    static constexpr const char* label = "TestShortSet";
    static constexpr const char* file = "tests/MSetTest";
    static constexpr int line = 2;
};

// Two definitions whose name tables do not list N = 3 names; the start-up check reports each.
MSET_TABLE(TestFewerNamesSet, FewerNamesSetString, "TestFewerNamesSet", "tests/MSetTest", 3);
MSET_TABLE(TestMoreNamesSet, MoreNamesSetString, "TestMoreNamesSet", "tests/MSetTest", 4);
using FewerNamesSet = MSet<uint32_t, TestFewerNamesSet, 3, 256, EnumSetAllBehavior(1)>;
using MoreNamesSet = MSet<uint32_t, TestMoreNamesSet, 3, 256, EnumSetAllBehavior(1)>;
// Two names for N = 3 leave the third bit nameless: the full set prints as "First,Second" and
// "Third" does not parse.
const char* const FewerNamesSetString[] = {"First", "Second"};
MSET_DEFINE(FewerNamesSet, FewerNamesSetString, ValidTestFewerNamesSet);
// Four names for N = 3: the set works with the first three, and "Fourth" is left out of its text.
const char* const MoreNamesSetString[] = {"First", "Second", "Third", "Fourth"};
MSET_DEFINE(MoreNamesSet, MoreNamesSetString, ValidTestMoreNamesSet);

namespace
{
using OptionType = MEnum<unsigned char, TestOptionType, 3>;
using OptionSet = MEnumSet<OptionType, 3, EnumSetAllBehavior(1)>;
using DurationSet = MEnumSet<MEnum<unsigned char, TestDurationMode, 3>, 3, EnumSetAllBehavior(1)>;
using FlagSet = MSet<uint32_t, TestFlags, 2, 1024, EnumSetAllBehavior(1)>;
using ShortSet = MSet<short, TestShortSet, 3, 8, EnumSetAllBehavior(1)>;
using TinySet = MEnumSet<MEnum<unsigned char, TestTinyElement, 1>, 1, EnumSetAllBehavior(1)>;

TEST(MEnumSet, ParseStringCases)
{
    // Parsing goes on after a bad token and keeps what it could read: "Empty,,AmericanOption"
    // fails on the empty token but still gives 4 + 1 = 5. A trailing comma is accepted. "All" is
    // special only as the whole text, so "All,Empty" fails and leaves just 4.
    struct Case
    {
        const char* text;
        std::uint32_t bits;
        bool ok;
    } cases[] = {
        {"", 0, true},
        {"None", 0, true},
        {"All", 7, true},
        {"EuropeanOption,Empty", 6, true},
        {"EuropeanOption,", 2, true},
        {"EuropeanOption,Bad", 2, false},
        {" EuropeanOption", 0, false},
        {"europeanoption", 0, false},
        {"All,Empty", 4, false},
        {"Empty,,AmericanOption", 5, false},
    };
    for (const Case& c : cases)
    {
        // Starting with bits set shows that ParseString replaces the old content, even when it
        // fails.
        OptionSet set(0xFFu);
        EXPECT_EQ(c.ok, set.ParseString(c.text, std::string(c.text).size())) << c.text;
        EXPECT_EQ(c.bits, set.Get()) << c.text;
    }
}

TEST(MEnumSet, TextAndStatics)
{
    EXPECT_EQ(7u, OptionSet::msFullSet);
    EXPECT_EQ(0u, OptionSet::msEmptySet);
    // The masks cover all 32 bits, not just the N = 3 that have names.
    EXPECT_EQ(1u << 31, OptionSet::msMask[31]);
    EXPECT_EQ(14u, OptionSet::msLen()[0]);
    EXPECT_EQ("None", OptionSet().GetString());
    EXPECT_EQ("AmericanOption,EuropeanOption,Empty", OptionSet(7).GetString());
    EXPECT_EQ("EuropeanOption", OptionSet(2 | 8 | 0x80000000u).GetString()); // bits above N are not named
    // Null means the text is valid; otherwise the result is an error text.
    EXPECT_EQ(nullptr, OptionSet::Validate("Empty,AmericanOption"));
    EXPECT_STREQ("Invalid value!", OptionSet::Validate("Empty,Nothing"));
    EXPECT_TRUE(OptionSet(2).IsSubsetOf(OptionSet(6)));
    EXPECT_FALSE(OptionSet(6).IsSubsetOf(OptionSet(2)));

    // The buffer holds every name, N-1 separators and the terminator, and "None" even for one short name.
    EXPECT_EQ("None", TinySet().GetString());
    EXPECT_EQ("A", TinySet(1).GetString());
}

TEST(MEnumSet, ValueNamedNone)
{
    DurationSet set;
    // Alone, "None" means the empty set even though an element has that name. In a list it is the
    // element at bit 0, so "None,ActiveUntilDay" gives 1 + 2 = 3.
    EXPECT_TRUE(set.ParseString("None", 4));
    EXPECT_EQ(0u, set.Get());
    EXPECT_TRUE(set.ParseString("None,ActiveUntilDay", 19));
    EXPECT_EQ(3u, set.Get());
    // Unlike ParseString, ParseToken adds to the current bits: 3 with bit 2 added gives 7.
    EXPECT_TRUE(set.ParseToken("GoodTillCancel", 14, true));
    EXPECT_EQ(7u, set.Get());
}

TEST(MSet, ParseAndPrint)
{
    FlagSet set;
    EXPECT_TRUE(set.ParseString("ApsLocked", 9));
    EXPECT_EQ(2u, set.Get());
    EXPECT_TRUE(set.ParseString("All", 3));
    EXPECT_EQ(3u, set.Get());
    EXPECT_EQ("ApsEligible,ApsLocked", set.GetString());
    std::size_t len = 0;
    bool terminated = false;
    EXPECT_STREQ("ApsEligible,ApsLocked", set.GetCharArray(len, terminated));
    // 11 + 9 letters and one comma make 21; the terminator is not counted.
    EXPECT_EQ(21u, len);
    EXPECT_EQ("3]-->[ApsEligible,ApsLocked", set.GetDescText(true));
    EXPECT_EQ("ApsEligible,ApsLocked", set.GetDescText(false));
    set.Clear();
    EXPECT_EQ("None", set.GetString());
    EXPECT_TRUE(FlagSet::Check().mCountOk);
    EXPECT_TRUE(FlagSet::Check().mLengthOk);
    EXPECT_EQ(21u, FlagSet::Check().mTotal);
}

TEST(MSet, TextNeverPassesItsBuffer)
{
    EXPECT_FALSE(ShortSet::Check().mLengthOk);
    EXPECT_EQ(short(7), ShortSet::FullSet);
    ShortSet set;
    EXPECT_TRUE(set.ParseString("All", 3));
    EXPECT_EQ(7, set.Get());
    // Room for 8 characters and the terminator, then 8 guard characters that must stay untouched.
    char buffer[8 + 1 + 8];
    std::fill(std::begin(buffer), std::end(buffer), '#');
    // "Alpha" takes 5; adding ",Beta" would make 10, more than 8, so the text stops after a whole
    // name.
    EXPECT_EQ(5u, set.BuildString(buffer));
    EXPECT_STREQ("Alpha", buffer);
    EXPECT_EQ('#', buffer[9]);
    EXPECT_EQ("Beta", ShortSet(2).GetString());
    EXPECT_EQ("Beta", ShortSet(6).GetString()); // "Beta,Gamma" would not fit
}

// Collects the records published while it is installed.
struct RecordCollector : MPublishErrorBase
{
    std::vector<std::pair<ERROR_LEVEL, std::string>> records;
    RecordCollector() { MError::pPublishError = this; }
    // Publishing is switched off here, not handed back to an earlier publisher, so collectors must
    // not be nested.
    ~RecordCollector() override { MError::pPublishError = nullptr; }
    void Publish(ERROR_LEVEL level, const char* message) override { records.emplace_back(level, message); }
};

TEST(MSet, ValidSetChecks)
{
    RecordCollector collector;
    const char* const names509[4] = {"", "", "", ""};
    std::string a(200, 'a'), b(200, 'b'), c(100, 'c'), d(9, 'd');
    const char* const names[4] = {a.c_str(), b.c_str(), c.c_str(), d.c_str()};
    // 200 + 200 + 100 + 9 letters and 3 separators make exactly 512, which is still allowed.
    ValidSet<4> exact(__FILE__, __LINE__, 4, names, "Exact", 512);
    EXPECT_TRUE(exact.mCountOk);
    EXPECT_TRUE(exact.mLengthOk);
    EXPECT_EQ(512u, exact.mTotal);
    d.push_back('d');
    // A new table is needed because push_back may move the text of d, and the old table would keep
    // the former pointer. The total is now 513, one too many.
    const char* const longer[4] = {a.c_str(), b.c_str(), c.c_str(), d.c_str()};
    ValidSet<4> over(__FILE__, __LINE__, 4, longer, "Over", 512);
    EXPECT_FALSE(over.mLengthOk);
    EXPECT_EQ(513u, over.mTotal);
    // Four names are expected but 3 are given, so only the first three entries of the table count.
    ValidSet<4> fewer(__FILE__, __LINE__, 3, names509, "Fewer", 512);
    EXPECT_FALSE(fewer.mCountOk);
    EXPECT_EQ(3u, fewer.mNames);

    // The exact fit publishes nothing, so the two records belong to Over and Fewer, in the order
    // they were built.
    ASSERT_EQ(2u, collector.records.size());
    EXPECT_EQ(ERROR_LEVEL_CRITICAL, collector.records[0].first);
    EXPECT_NE(std::string::npos,
              collector.records[0].second.find("MSet [Over] MaxStringSize [512] TotalLen [513]"));
    EXPECT_EQ(ERROR_LEVEL_CRITICAL, collector.records[1].first);
    EXPECT_NE(std::string::npos, collector.records[1].second.find("MSet [Fewer] NbEnum [4] NbString [3]"));
}

// The start-up check counts the names a definition really lists: a table with too few or too
// many names is reported once, at start-up, and the set works with the names it has.
TEST(MSet, StartUpCheckReportsATableWithAWrongCount)
{
    RecordCollector collector;
    // The result counts the tables found wrong. ShortSet does not add to it, although its length
    // check fails, since it has no MSET_DEFINE.
    EXPECT_EQ(2u, MEnumTable::RunStartUpChecks());
    struct Case
    {
        const MEnumTable::SetCheck& check;
        std::size_t names; // names the set works with
        std::string fullText;
        const char* record;
        std::size_t expectedNames;
        const char* expectedFullText;
    };
    // The texts and name counts are worked out while this table is built, so the sets have been
    // used before the number of records is checked below.
    const Case cases[] = {
        {ValidTestFewerNamesSet, FewerNamesSet::NameCount(),
         FewerNamesSet(FewerNamesSet::FullSet).GetString(),
         "MSet [TestFewerNamesSet] NbEnum [3] NbString [2]", 2, "First,Second"},
        {ValidTestMoreNamesSet, MoreNamesSet::NameCount(), MoreNamesSet(MoreNamesSet::FullSet).GetString(),
         "MSet [TestMoreNamesSet] NbEnum [3] NbString [4]", 3, "First,Second,Third"},
    };
    ASSERT_EQ(2u, collector.records.size()); // using the sets reports nothing more
    // Record i is matched with case i, so the cases must stay in the order in which the checks
    // report.
    for (std::size_t i = 0; i < 2; ++i)
    {
        const Case& c = cases[i];
        EXPECT_FALSE(c.check.mCountOk);
        EXPECT_TRUE(c.check.mLengthOk);
        EXPECT_EQ(ERROR_LEVEL_CRITICAL, collector.records[i].first);
        EXPECT_NE(std::string::npos, collector.records[i].second.find(c.record))
            << collector.records[i].second;
        EXPECT_EQ(c.expectedNames, c.names);
        EXPECT_EQ(c.expectedFullText, c.fullText);
    }
    FewerNamesSet fewer;
    EXPECT_FALSE(fewer.ParseString("Third", 5));
    EXPECT_TRUE(fewer.ParseString("Second", 6));
    // "Second" keeps bit 1, value 2; the missing third name does not shift the others.
    EXPECT_EQ(2u, fewer.Get());
}
} // namespace
