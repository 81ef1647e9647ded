/*
 * Checks single columns that read, write and compare one field of a record through its address. A
 * column made directly starts with empty defaults, while one obtained from the function object is
 * already set up for its value type. Setting the offset turns the field's address into a distance,
 * so the column then works on any object of the same type.
 */
#include "MInterface.h"
#include "MRPString.h"
#include "MZString.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
struct Row
{
    int32_t mNumber = 0;
    MZString<16, MValAccept> mText;
    MRPString<5, ' ', MValAccept> mPadded;
};
} // namespace

TEST(MInterface, FreshColumnAndValueList)
{
    Row row;
    std::unique_ptr<MInterface> column(new MTInterface<MZString<16, MValAccept>>(&row.mText));
    EXPECT_EQ(column->GetInterfaceType(), EditInterfaceNone);
    EXPECT_TRUE(column->GetValueList().empty());
    EXPECT_STREQ(column->GetEditMask(), "");
    EXPECT_STREQ(column->GetAll_SetItem(), "");
    EXPECT_STREQ(column->GetNone_SetItem(), "");
    EXPECT_EQ(column->GetMaxInputLength(), 25u);
    const char* names[] = {"a", "b", "c"};
    // Texts are added to the list, not replaced, so two calls with three names give six.
    column->SetValueList(names, 3);
    column->SetValueList(names, 3);
    EXPECT_EQ(column->GetValueList().size(), 6u);
}

TEST(MTInterface, OffsetAddressingAndSharedResponse)
{
    Row first, second;
    first.mText = "alpha";
    second.mText = "beta";
    MTObjectFunction<MZString<16, MValAccept>> function(&first.mText);
    std::unique_ptr<MInterface> column(function.GetInterface());
    EXPECT_EQ(column->GetInterfaceType(), EditInterfaceText);
    EXPECT_EQ(column->GetMaxInputLength(), 16u);
    uint64_t length = 0;
    // Before SetOffSet the column still holds the field's full address, so a null object reaches
    // first.mText.
    EXPECT_STREQ(column->Get(nullptr, length), "alpha");
    column->SetOffSet(&first);
    const char* text = column->Get(&first, length);
    column->Get(&second, length);
    // The second Get overwrote the text behind this pointer; a caller must copy a result before
    // the next Get for that type.
    EXPECT_STREQ(text, "beta"); // one text per value type
    EXPECT_EQ(length, 4u);
    EXPECT_TRUE(column->Smaller(&first, &second));
    EXPECT_FALSE(column->Equal(&first, &second));
    column->Set(&second, "alpha");
    EXPECT_TRUE(column->Equal(&first, &second));
    column->Set(&second, nullptr); // absent text leaves the field
    EXPECT_STREQ(second.mText.GetString(), "alpha");
    EXPECT_STREQ(column->Validate(nullptr), "No argument specified!");
    EXPECT_EQ(column->Validate("x"), nullptr);
}

TEST(MTInterface, PaddedTextColumn)
{
    Row row;
    row.mPadded = "AB";
    MTObjectFunction<MRPString<5, ' ', MValAccept>> function(&row.mPadded);
    std::unique_ptr<MInterface> column(function.GetInterface());
    column->SetOffSet(&row);
    uint64_t length = 0;
    const char* text = column->Get(&row, length);
    EXPECT_EQ(std::string(text, length), "AB");
    column->Set(&row, "ABCDEFG");
    EXPECT_EQ(std::string(row.mPadded.GetBuffer(), 5), "ABCDE");
    column->Set(&row, "");
    // Writing refills all five places with blanks, and reading drops them again, giving length 0.
    EXPECT_EQ(std::string(row.mPadded.GetBuffer(), 5), "     ");
    text = column->Get(&row, length);
    EXPECT_EQ(std::string(text, length), "");
}

TEST(MTInterface, ChoiceKindComparesSignedTexts)
{
    // As a signed char \xE9 is -23, below a at 97; unsigned it would be 233.
    EXPECT_LT(MInterfaceCompareText("\xE9", 1, "a", 1), 0); // signed 8-bit order
    EXPECT_LT(MInterfaceCompareText("ab", 2, "abc", 3), 0);
    EXPECT_EQ(MInterfaceCompareText("ab", 2, "ab", 2), 0);
}
