#include "MTagBuffer.h"
#include "MObjectFunction.h"
#include "MRecord.h"
#include "MZString.h"
#include "RecordCatcher.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace
{
using Text = MZString<20, MValAccept>;

#define TAGGED_FIELDS(X) X((Text), First) X((Text), Untagged) X((Text), Second) X((Text), Third)
struct Tagged
{
    M_RECORD_FIELDS(TAGGED_FIELDS)
    M_RECORD_WALKS(Tagged, TAGGED_FIELDS)
    static const char* GetTag(uint64_t i)
    {
        static const char* const tags[] = {"12", nullptr, "7", "30"};
        return i < 4 ? tags[i] : nullptr;
    }
};

#define TWICE_FIELDS(X) X((Text), A) X((Text), B) X((Text), C)
struct Twice
{
    M_RECORD_FIELDS(TWICE_FIELDS)
    M_RECORD_WALKS(Twice, TWICE_FIELDS)
    static const char* GetTag(uint64_t i) { return i < 3 ? "5" : nullptr; }
};

// A nested key whose fields carry the tags, then two tagged fields of the outer record.
#define TAG_KEY_FIELDS(X) X((Text), Session) X((Text), Identifier)
struct TagKey
{
    M_RECORD_FIELDS(TAG_KEY_FIELDS)
    M_RECORD_WALKS(TagKey, TAG_KEY_FIELDS)
    static const char* GetTag(uint64_t i)
    {
        static const char* const tags[] = {"630", "631"};
        return i < 2 ? tags[i] : nullptr;
    }
};
#define KEYED_FIELDS(X) X((TagKey), Key) X((Text), Symbol) X((Text), Comment)
struct Keyed
{
    M_RECORD_FIELDS(KEYED_FIELDS)
    M_RECORD_WALKS(Keyed, KEYED_FIELDS)
    static const char* GetTag(uint64_t i)
    {
        static const char* const tags[] = {nullptr, "55", "58"};
        return i < 3 ? tags[i] : nullptr;
    }
};

// The instance walk passes over the tagged Hidden; the static walk lists it.
#define PASSED_FIELDS(X) X((Text), First) X((Text), Hidden) X((Text), Last)
#define PASSED_WALK(X) X((Text), First) M_RECORD_PASS_OVER((Text), Hidden) X((Text), Last)
struct Passed
{
    M_RECORD_FIELDS(PASSED_FIELDS)
    M_RECORD_ATTRIBUTES(PASSED_FIELDS)
    M_RECORD_WALK_BODY_OVER(Passed, PASSED_FIELDS, PASSED_WALK, MTObjectClassFunction, , , true)
    static const char* GetTag(uint64_t i)
    {
        static const char* const tags[] = {"1", "2", "3"};
        return i < 3 ? tags[i] : nullptr;
    }
};

Text Value(const char* text)
{
    Text value;
    value.SetCharArray(text, std::strlen(text), true);
    return value;
}

void Write(MTagBuffer& buffer, uint64_t entry, const char* text)
{
    Text value = Value(text);
    MTObjectFunction<Text> field(&value);
    buffer.Get(field, entry);
}

// Reads a Tagged record back from the text.
Tagged Read(const std::string& source)
{
    std::string text = source;
    MTagReader reader;
    Tagged::StaticIterator(reader.GetTagBuffer());
    reader.GetTagBuffer().Scan(text);
    Tagged record;
    record.Untagged = Value("keep");
    record.ObjectIterator(reader);
    return record;
}

TEST(MTagBuffer, WritesRemovesAndShiftsEntries)
{
    MTagBuffer buffer;
    Tagged::StaticIterator(buffer);
    ASSERT_EQ(3u, buffer.GetTags().size());
    std::string text;
    buffer.Scan(text);
    Write(buffer, 0, "AB");
    Write(buffer, 1, "C");
    EXPECT_EQ("12=AB;7=C;", text);

    Write(buffer, 0, "LONGER");
    EXPECT_EQ("12=LONGER;7=C;", text);
    Write(buffer, 1, "  D "); // leading blanks go, trailing stay
    EXPECT_EQ("12=LONGER;7=D ;", text);
    Write(buffer, 0, "   ");
    EXPECT_EQ("7=D ;", text);
    Write(buffer, 2, "E");
    EXPECT_EQ("7=D ;30=E;", text);
    Write(buffer, 1, "FG");
    EXPECT_EQ("7=FG;30=E;", text);

    const Tagged back = Read(text);
    EXPECT_STREQ("", back.First.c_str());
    EXPECT_STREQ("", back.Untagged.c_str()); // an attribute without a tag reads an empty text
    EXPECT_STREQ("FG", back.Second.c_str());
    EXPECT_STREQ("E", back.Third.c_str());

    std::ostringstream printed;
    buffer.Print(printed);
    EXPECT_EQ("12[] 7[FG] 30[E] \n", printed.str());
}

TEST(MTagBuffer, ScanningTexts)
{
    const struct
    {
        std::string text;
        const char* first;
        const char* second;
        const char* third;
    } cases[] = {
        {"12=a;7=b;30=c;", "a", "b", "c"},
        {"30=c;99=x;12=a", "a", "", "c"},       // unknown tags skipped; the last value runs to the end
        {"no entries at all", "", "", ""},      //
        {"12=a=b;7=;", "a=b", "", ""},          // a value may hold '='
        {"12=old;7=b;12=new;", "new", "b", ""}, // the later occurrence counts
        {"junk12=a;7=b;", "", "b", ""},         // a stretch without '=' spoils the next tag
    };
    for (const auto& c : cases)
    {
        const Tagged record = Read(c.text);
        EXPECT_STREQ(c.first, record.First.c_str()) << c.text;
        EXPECT_STREQ(c.second, record.Second.c_str()) << c.text;
        EXPECT_STREQ(c.third, record.Third.c_str()) << c.text;
    }
}

// Reads a record of type R back from the text through a fresh reader.
template <class R> R ReadRecord(const std::string& source)
{
    std::string text = source;
    MTagReader reader;
    R::StaticIterator(reader.GetTagBuffer());
    reader.GetTagBuffer().Scan(text);
    R record;
    record.ObjectIterator(reader);
    return record;
}

TEST(MTagReader, FieldsAfterANestedRecordOrAPassedOverAttributeReadTheirOwnTags)
{
    const Keyed keyed = ReadRecord<Keyed>("58=note;630=S1;55=ABC;631=42;");
    EXPECT_STREQ("S1", keyed.Key.Session.c_str());
    EXPECT_STREQ("42", keyed.Key.Identifier.c_str());
    EXPECT_STREQ("ABC", keyed.Symbol.c_str());
    EXPECT_STREQ("note", keyed.Comment.c_str());

    const Passed read = ReadRecord<Passed>("1=a;2=b;3=c;");
    EXPECT_STREQ("a", read.First.c_str());
    EXPECT_STREQ("", read.Hidden.c_str()); // never walked
    EXPECT_STREQ("c", read.Last.c_str());
}

TEST(MTagBuffer, RepeatedTagInTheTextKeepsTheChainFinite)
{
    // The tag of the last entry comes again: it moves to its later place, so removing the other
    // entries still ends and shifts the right positions.
    MTagBuffer buffer;
    Tagged::StaticIterator(buffer);
    std::string text = "7=b;12=a;7=bb;30=c;";
    buffer.Scan(text);
    Write(buffer, 0, " ");
    EXPECT_EQ("7=b;7=bb;30=c;", text);
    Write(buffer, 2, "longer");
    EXPECT_EQ("7=b;7=bb;30=longer;", text);
    Write(buffer, 1, "x");
    EXPECT_EQ("7=b;7=x;30=longer;", text);
    std::ostringstream printed;
    buffer.Print(printed);
    EXPECT_EQ("12[] 7[x] 30[longer] \n", printed.str());
}

TEST(MTagBuffer, RefusedWritesAndDuplicateTags)
{
    RecordCatcher catcher;
    MError::pPublishError = &catcher;
    MTagBuffer buffer;
    Tagged::StaticIterator(buffer);
    std::string text = "12=a";
    buffer.Scan(text);
    Write(buffer, 1, "x;7=y"); // would split into two entries
    Write(buffer, 9, "x");     // names no entry
    EXPECT_EQ("12=a", text);
    EXPECT_EQ(2u, catcher.mMessages.size());
    Write(buffer, 1, "b"); // the open last entry gets its ';' first
    EXPECT_EQ("12=a;7=b;", text);

    catcher.Clear();
    MTagBuffer twice;
    Twice::StaticIterator(twice);
    EXPECT_EQ(3u, twice.GetTags().size());
    EXPECT_EQ((std::vector<std::string>{"Duplicate tag 5", "Duplicate tag 5"}), catcher.mMessages);
    EXPECT_EQ((std::vector<ERROR_LEVEL>{ERROR_LEVEL_INFO, ERROR_LEVEL_INFO}), catcher.mLevels);
    MError::pPublishError = nullptr;

    std::string source = "5=v;";
    MTagReader reader;
    Twice::StaticIterator(reader.GetTagBuffer());
    reader.GetTagBuffer().Scan(source);
    Twice record;
    record.ObjectIterator(reader);
    EXPECT_STREQ("v", record.A.c_str());
    EXPECT_STREQ("", record.B.c_str());
}
} // namespace
