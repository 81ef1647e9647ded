/*
 * Runs time points through MTObjectFunction and the helpers Describe, Write and Read, comparing
 * the several texts one value can have. The compact text, the description and the wire form treat
 * zero differently, so the null test checks them side by side.
 */
#include "FieldTestSupport.h"
#include "MDescFormat.h"
#include "MGlobalTime.h"
#include "MMsgFormat.h"
#include "MObjectFunction.h"
#include "MTTimePoint.h"
#include "MTimeInterface.h"

#include <gtest/gtest.h>

#include <string>

// Date, date-time and time-of-day values as record fields: display text, text assignment,
// description entries and wire form through their field descriptors (TZ=UTC).
namespace
{
const std::string D(1, '\xFE');

// Copies the text out at once, so a later call for another value cannot change the result already
// taken.
template <class T> std::string Text(T& value)
{
    MTObjectFunction<T> field(&value);
    uint64_t length = 0;
    bool terminated = false;
    const char* text = field.GetCharArray(length, terminated);
    EXPECT_TRUE(terminated);
    return std::string(text, length);
}

// Restores the switch to what it was before, at the end of the enclosing block.
struct EmptyDateTimeSwitch
{
    explicit EmptyDateTimeSwitch(bool on) : mOld(MGlobalTime::msMFEmptyDateTime)
    {
        MGlobalTime::msMFEmptyDateTime = on;
    }
    ~EmptyDateTimeSwitch() { MGlobalTime::msMFEmptyDateTime = mOld; }
    bool mOld;
};

TEST(MTimePointField, NullDateTime)
{
    MDateTime value(0, true);
    EXPECT_EQ("-", Text(value));
    {
        EmptyDateTimeSwitch empty(true);
        EXPECT_EQ("", Text(value));
    }
    // Description and wire form have no dash for zero: one shows the 1970 date, the other sends
    // two zeros.
    EXPECT_EQ("F [1970/01/01 00:00:00.000]", Describe(value));
    EXPECT_EQ("0" + D + "0" + D, Write(value));

    MDateTime other(5'000'000'000, true);
    MTObjectFunction<MDateTime> field(&other);
    field.SetCharArray("-", 1, false);
    EXPECT_EQ(0, other.GetValue());
    EXPECT_TRUE(field.IsEqual(&value));
}

TEST(MTimePointField, TextsOfTwoFieldsInTurn)
{
    MDateTime first(1'700'000'000'123'000'000, true);
    MDateTime second(86'400'000'000'000, true);
    EXPECT_EQ("20231114221320", Text(first));
    EXPECT_EQ("19700102000000", Text(second));
    // Asking for the first value again shows that the text of the second did not stay behind. This
    // form has 14 digits and leaves out the 123 ms that the description shows.
    EXPECT_EQ("20231114221320", Text(first));
    EXPECT_EQ("F [2023/11/14 22:13:20.123]", Describe(first));

    MDateTime parsed(0, true);
    MTObjectFunction<MDateTime> field(&parsed);
    const std::string text = "2023/11/14 22:13:20.123xyz";
    // The length of 23 ends just before "xyz", which must not affect the value.
    field.SetCharArray(text.data(), 23, false); // not terminated: copied first
    EXPECT_EQ(first.GetValue(), parsed.GetValue());
}

TEST(MTimePointField, DatesAndTimesOfDay)
{
    MDate date(MDate::NoInit);
    MTObjectFunction<MDate> dateField(&date);
    // A leap day, so the date must survive parsing, description and the wire without moving to
    // March.
    dateField.SetCharArray("2024/02/29", 10, true);
    EXPECT_EQ("F [2024/02/29]", Describe(date));
    MDate dateBack(MDate::NoInit);
    Read(dateBack, Write(date));
    EXPECT_EQ(date.GetValue(), dateBack.GetValue());

    MTime time(MTime::NoInit);
    MTObjectFunction<MTime> timeField(&time);
    timeField.SetCharArray("13:45:10.250", 12, true);
    EXPECT_EQ("F [13:45:10.250]", Describe(time));
    MTime timeBack(MTime::NoInit);
    Read(timeBack, Write(time));
    EXPECT_EQ(time.GetValue(), timeBack.GetValue());
}
} // namespace
