/*
 * Checks the walk a record makes over an MObjectFormat, and the function objects that describe
 * records and fields to it. ObjectIterator opens the class, offers its members in order and closes
 * the class, while the format's answers decide whether a member is visited. RecordingFormat logs
 * these calls as text and CountingFormat counts them, so order and number can be compared exactly.
 * The later tests use the descriptors, MTitleFormat and MDescFormat without a walk.
 */
#include "MRecordTestTypes.h"

#include "MDescFormat.h"
#include "MStaticFunction.h"
#include "MTitleFormat.h"

#include <gtest/gtest.h>

namespace
{
// A format that overrides nothing.
class PlainFormat : public MObjectFormat
{
public:
    // With these arguments GetClearAtEnd starts out false and GetImport true, as the first test
    // confirms.
    PlainFormat() : MObjectFormat(false, true) {}
};

class CountingFormat : public MObjectFormat
{
public:
    CountingFormat() : MObjectFormat(false, true) {}
    void AddFunction(MObjectFunction&) override { ++mFields; }
    // Answers true like the base class, so counting does not alter the walk.
    bool LoopItem() override
    {
        ++mItems;
        return true;
    }
    int mFields = 0;
    int mItems = 0;
};

struct WithArray
{
    MArray<MZString<2, MValAccept>, 40> Items;
    static const char* GetAttribut(uint64_t i)
    {
        static const char* const names[] = {"Items"};
        // There is no range check and 0 is the only valid index. A field added to ObjectIterator
        // needs its name added here as well.
        return names[i];
    }
    static const char* GetTag(uint64_t) { return nullptr; }
    void ObjectIterator(MObjectFormat& format)
    {
        // The descriptor lives until after ClassEnd, so a format can refer to it for the whole
        // walk.
        MTObjectClassFunction<WithArray> descriptor(this);
        format.ClassStart(descriptor);
        MWalkField(format, Items);
        format.ClassEnd();
    }
};
} // namespace

TEST(MObjectFormat, DefaultsOfTheBase)
{
    PlainFormat format;
    EXPECT_TRUE(format.ClassAttribute());
    EXPECT_TRUE(format.LoopItem());
    EXPECT_EQ(format.GetBuffer(), nullptr);
    EXPECT_EQ(format.GetBufferLen(), 0u);
    EXPECT_FALSE(format.GetClearAtEnd());
    format.SetClearAtEnd() = true;
    EXPECT_TRUE(format.GetClearAtEnd());
    EXPECT_TRUE(format.GetImport());
    format.SetImport() = false;
    EXPECT_FALSE(format.GetImport());
}

TEST(MObjectFormat, WalkOrderOfNestedAndDerivedRecords)
{
    Outer outer;
    outer.Name = "N";
    outer.Nested.Code = "C";
    outer.Nested.Kind = "K";
    outer.Last = "L";
    RecordingFormat format;
    outer.ObjectIterator(format);
    // The "attr" before "start Code" is Outer asking about its nested member; the nested record
    // then asks for its own two fields before Outer goes on with Last.
    const std::vector<std::string> expected = {"start Name", "attr",  "add N", "attr",  "start Code",
                                               "attr",       "add C", "attr",  "add K", "end",
                                               "attr",       "add L", "end"};
    EXPECT_EQ(format.mCalls, expected);

    Derived derived;
    derived.Code = "C";
    derived.Extra = "X";
    RecordingFormat derivedFormat;
    derived.ObjectIterator(derivedFormat);
    // The inherited fields are walked as a complete class, with their own start and end, before
    // the derived class starts. The empty "add " is Kind, which was never set.
    const std::vector<std::string> derivedExpected = {"start Code", "attr",        "add C", "attr",  "add ",
                                                      "end",        "start Extra", "attr",  "add X", "end"};
    EXPECT_EQ(derivedFormat.mCalls, derivedExpected);
}

TEST(MObjectFormat, SkippedNestedRecordShowsNoClassStartOrEnd)
{
    Outer outer;
    RecordingFormat format;
    // One answer is used per attribute question. The second, false, drops the nested record with
    // both its fields, and Last is still offered.
    format.mAnswers = {true, false, true};
    outer.ObjectIterator(format);
    const std::vector<std::string> expected = {"start Name", "attr", "add ", "attr-skip",
                                               "attr",       "add ", "end"};
    EXPECT_EQ(format.mCalls, expected);
}

TEST(MObjectFormat, FixedArrayYieldsEveryItemAndFormatWithoutOverridesVisitsAll)
{
    WithArray record;
    CountingFormat format;
    record.ObjectIterator(format);
    EXPECT_EQ(format.mItems, 40);
    EXPECT_EQ(format.mFields, 40);

    Outer outer;
    CountingFormat outerFormat;
    outer.ObjectIterator(outerFormat);
    // Name, Code, Kind and Last make four; the nested record itself is not counted as a field.
    EXPECT_EQ(outerFormat.mFields, 4);
}

TEST(MObjectClassFunction, LoopNamesAndDefaults)
{
    WithArray record;
    MTLoopObjectClassFunction<MArray<MZString<2, MValAccept>, 40>> loop(&record.Items);
    // Array items have no names of their own, so the index in decimal serves as one.
    EXPECT_STREQ(loop.GetAttribut(0), "0");
    EXPECT_STREQ(loop.GetAttribut(39), "39");
    EXPECT_TRUE(loop.UseParentContext());
    EXPECT_EQ(loop.GetTag(0), nullptr);
    EXPECT_EQ(loop.GetTagIndex(3), "");
    EXPECT_FALSE(loop.IsZeroOffsetTag());

    // Names and lengths have to be available without an object, so these calls must not use the
    // null pointer.
    MTObjectClassFunction<Outer> descriptor(nullptr);
    EXPECT_STREQ(descriptor.GetAttribut(2), "Last");
    EXPECT_EQ(descriptor.GetAttributeLength(0), 0u);
    EXPECT_FALSE(descriptor.UseParentContext());
    EXPECT_EQ(descriptor.GetFixmlName(0), nullptr);
}

TEST(MObjectFunction, CopyRebindAndClear)
{
    MZString<8, MValAccept> a("abc"), b("xyz");
    MTObjectFunction<MZString<8, MValAccept>> function(&a);
    // The copy is a separate heap object that the caller deletes. Rebinding it to b leaves the
    // original on a, and Clear then empties b through the copy.
    MObjectFunction* copy = function.GetCopy();
    copy->Set(&b);
    EXPECT_EQ(function.Get(), &a);
    EXPECT_EQ(copy->Get(), &b);
    EXPECT_FALSE(function.IsEqual(&b));
    copy->Clear();
    EXPECT_STREQ(b.GetString(), "");
    delete copy;
}

TEST(MTStaticFunction, AddsTheSameTitleWhateverTheType)
{
    MTitleFormat titles;
    MTStaticFunction<MZString<8, MValAccept>> text;
    MTStaticFunction<MRPString<3, ' ', MValAccept>> padded;
    text.GetTitleFormat(titles, "A.B");
    padded.GetTitleFormat(titles, "A.B");
    // The same title added twice is stored twice.
    ASSERT_EQ(titles.GetSize(), 2u);
    EXPECT_EQ(titles.get_Titles()[1], "A.B");
    EXPECT_EQ(titles.GetTitleMaxLen(), 3u);
}

TEST(MDescFormat, AddAndRetrieve)
{
    std::string text;
    MDescFormat format(",", 10, false);
    format.set_Stream(text);
    format.Add("A", "1");
    format.Add("Bc", "x");
    // Names are padded to the width of 10 and followed by a space, so "A" has ten spaces before
    // its bracket and "Bc" nine. The separator stands between entries, not after the last.
    EXPECT_EQ(text, "A          [1],Bc         [x]");
    EXPECT_EQ(format.Retrieve("Bc"), "x");
    EXPECT_TRUE(format.GetFound());
    // A missing name yields an empty string, as an empty value could, so callers have to ask
    // GetFound.
    EXPECT_EQ(format.Retrieve("Zz"), "");
    EXPECT_FALSE(format.GetFound());
}
