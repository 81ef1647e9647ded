/*
 * Runs the free text functions and MStringDepth over small inputs with known results. The edit
 * functions change a string in place, limited to a range of pattern occurrences; Split appends
 * pieces to a list; ReplaceVariableEnvironment puts environment values in place of names in
 * braces. MStringDepth keeps one path text and the length reached at each level, so that adding a
 * name at some level first cuts off that level and those below it.
 */
#include "MStringUtil.h"
#include "MStringDepth.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
enum class Op
{
    Replace,
    ReplaceFromEnd,
    Remove,
    RemoveFromEnd,
    InsertAfter,
    InsertBefore
};

// The range first to last is inclusive and counts occurrences from 1, starting at the end of the
// text for the FromEnd operations. The field other stays null for the removals, which take no
// second text.
struct EditCase
{
    Op op;
    const char* text;
    const char* pattern;
    const char* other;
    int16_t first;
    int16_t last;
    const char* expected;
};

// 32767 is the largest int16_t, so it serves as an open end. An occurrence outside the range moves
// the search on by one character only, so matches may overlap: in "aaaa" the second "aa" starts at
// index 1, which gives "axa". A replaced one is passed over whole, which gives "xx".
const EditCase kEditCases[] = {
    {Op::Replace, "banana", "a", "b", 2, 3, "banbnb"},
    {Op::Replace, "aaaa", "aa", "x", 1, 32767, "xx"},
    {Op::Replace, "aaaa", "aa", "x", 2, 2, "axa"},
    {Op::Replace, "abab", "a", "aa", 1, 32767, "aabaab"}, // the replacement is never searched again
    {Op::Replace, "abc", "", "x", 1, 32767, "abc"},       // empty pattern does nothing
    {Op::Replace, "cmd %FILE% %FILE%", "%FILE%", "/p", 1, 32767, "cmd /p /p"},
    {Op::ReplaceFromEnd, "a/b/c", "/", "-", 1, 1, "a/b-c"},
    {Op::ReplaceFromEnd, "a/b/c", "/", "-", 2, 2, "a-b/c"},
    {Op::ReplaceFromEnd, "aaaa", "aa", "x", 1, 32767, "xx"},
    {Op::ReplaceFromEnd, "/a/", "/", "", 1, 32767, "a"},
    {Op::ReplaceFromEnd, "abc", "", "x", 1, 32767, "abc"},
    {Op::Remove, "a.b.c", ".", nullptr, 1, 32767, "abc"},
    {Op::Remove, "a..b", ".", nullptr, 1, 1, "a.b"},
    {Op::RemoveFromEnd, "a/b/c", "/", nullptr, 1, 1, "a/bc"},
    {Op::InsertAfter, "a.b.c", ".", " ", 1, 32767, "a. b. c"},
    {Op::InsertBefore, "a.b.c", ".", " ", 1, 32767, "a .b .c"},
};

TEST(MStringUtil, EditsOccurrences)
{
    for (const EditCase& c : kEditCases)
    {
        std::string text = c.text;
        switch (c.op)
        {
        case Op::Replace:
            Replace(text, c.pattern, c.other, c.first, c.last);
            break;
        case Op::ReplaceFromEnd:
            ReplaceFromEnd(text, c.pattern, c.other, c.first, c.last);
            break;
        case Op::Remove:
            Remove(text, c.pattern, c.first, c.last);
            break;
        case Op::RemoveFromEnd:
            RemoveFromEnd(text, c.pattern, c.first, c.last);
            break;
        case Op::InsertAfter:
            InsertAfter(text, c.pattern, c.other, c.first, c.last);
            break;
        case Op::InsertBefore:
            InsertBefore(text, c.pattern, c.other, c.first, c.last);
            break;
        }
        EXPECT_EQ(text, c.expected) << c.text << " / " << c.pattern;
    }
}

TEST(MStringUtil, CounterDoesNotWrapPastManyMatches)
{
    // 40000 matches: occurrences past 32767 must stay as they are, not wrap to negative numbers.
    std::string text(40000, 'a');
    Replace(text, "a", "b", 1, 32767);
    // Occurrences count from 1 and indexes from 0, so the first 'a' left over is occurrence 32768
    // at index 32767.
    EXPECT_EQ(text.find('a'), 32767u);
    EXPECT_EQ(text.size(), 40000u);
    std::string tail(40000, 'a');
    Replace(tail, "a", "b", 32767, 32767);
    EXPECT_EQ(tail.find('b'), 32766u);
    EXPECT_EQ(tail.rfind('b'), 32766u);
}

TEST(MStringUtil, Split)
{
    // A separator closes a piece even if it is empty, but nothing is added for an empty rest after
    // the last one: "a,b," gives two pieces and ":" gives one empty piece.
    const struct
    {
        const char* text;
        char separator;
        std::vector<std::string> pieces;
    } cases[] = {
        {"", ',', {}},          {"1:2", ':', {"1", "2"}},      {":", ':', {""}},
        {",a", ',', {"", "a"}}, {"a,,b", ',', {"a", "", "b"}}, {"a,b,", ',', {"a", "b"}},
        {"abc", ',', {"abc"}},
    };
    for (const auto& c : cases)
    {
        std::vector<std::string> list;
        Split(list, c.text, c.separator);
        EXPECT_EQ(list, c.pieces) << c.text;
    }
    // Split does not clear the list, so a caller that reuses one must empty it first.
    std::vector<std::string> list{"kept"};
    Split(list, "x", ',');
    EXPECT_EQ(list, (std::vector<std::string>{"kept", "x"}));
}

TEST(MStringUtil, ReplaceVariableEnvironment)
{
    setenv("VELMORA_T_HOME", "/h", 1);
    // Removing the variable keeps the second case independent of the environment the tests are
    // started in.
    unsetenv("VELMORA_T_UNSET");
    // An unset variable becomes empty text, while a brace without its partner stays as it is.
    const struct
    {
        const char* text;
        const char* expected;
    } cases[] = {
        {"x{VELMORA_T_HOME}y", "x/hy"},
        {"x{VELMORA_T_UNSET}y", "xy"},
        {"{VELMORA_T_HOME", "{VELMORA_T_HOME"},
        {"a}b{VELMORA_T_HOME}", "a}b/h"},
        {"{VELMORA_T_HOME}/{VELMORA_T_HOME}", "/h//h"},
        {"{VELMORA_T_HOME}{x", "/h{x"},
        {"plain", "plain"},
    };
    for (const auto& c : cases)
    {
        std::string text = c.text;
        ReplaceVariableEnvironment(text);
        EXPECT_EQ(text, c.expected) << c.text;
    }
}

TEST(MStringDepth, BuildsDottedPath)
{
    MStringDepth depth('.', 200);
    depth.AddCharArray(0, "A");
    depth.AddCharArray(1, "B");
    depth.AddCharArray(2, "C");
    EXPECT_EQ(depth.mText, "A.B.C");
    depth.AddCharArray(2, "D");
    EXPECT_EQ(depth.mText, "A.B.D");
    // Entry n is the text length before level n is added: "A" ends at 1, "A.B" at 3 and "A.B.D" at
    // 5. Adding "D" at level 2 therefore cut the text back to 3 before appending ".D".
    EXPECT_EQ(depth.mPositions, (std::vector<uint64_t>{0, 1, 3, 5}));
    depth.AddCharArray(0, "E");
    EXPECT_EQ(depth.mText, "E");
    EXPECT_EQ(depth.mPositions, (std::vector<uint64_t>{0, 1}));

    MStringDepth copy = depth;
    EXPECT_EQ(copy, depth);
    copy.AddCharArray(1, "F");
    EXPECT_FALSE(copy == depth);
}

TEST(MStringDepth, ZeroSeparatorAndSkippedLevels)
{
    // A zero separator means that nothing is put between the names, and the 0 as second argument
    // does not limit the text.
    MStringDepth depth('\0', 0);
    depth.AddCharArray(0, "ab");
    depth.AddCharArray(1, "cd");
    EXPECT_EQ(depth.mText, "abcd");
    depth.Clear();
    // Levels 0 to 2 were never given, so they count as empty and their entries are 0; only the
    // entry after level 3 holds the length 4.
    depth.AddCharArray(3, "name");
    EXPECT_EQ(depth.mText, "name");
    EXPECT_EQ(depth.mPositions, (std::vector<uint64_t>{0, 0, 0, 0, 4}));
    EXPECT_EQ(depth.mSeparator, '\0');
}
} // namespace
