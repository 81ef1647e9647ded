/*
 * Tests time values as the generic field code sees them: MTObjectFunction wraps a pointer to a
 * value and offers text, clearing and comparison, and its GetInterface makes a column for display
 * and editing. A small record is also written to and read from MMsgFormat, to show that the field
 * after a time stays in place. Values are nanoseconds with a validity flag, and one global switch
 * decides whether null times show as empty text.
 */
#include "MException.h"
#include "MIntX.h"
#include "MMsgFormat.h"
#include "MRecord.h"
#include "MTTimePoint.h"
#include "MTimeDuration.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
const int64_t kSecond = 1000000000;
// 2026-12-16 10:20:30.456 UTC
const int64_t kInstant = 1797416430 * kSecond + 456000000;

// The types stand in parentheses because the commas in the MIntX arguments would otherwise split
// the macro argument.
#define STAMPED_FIELDS(X) X((MDateTime), When) X((MIntX<int32_t, 2147483647, 0, 0>), After)
struct Stamped
{
    // When starts without a value, so the tests assign it or read into it before they look at it.
    Stamped() : When(MDateTime::NoInit) {}
    M_RECORD_FIELDS(STAMPED_FIELDS)
    M_RECORD_WALKS(Stamped, STAMPED_FIELDS)
    static const char* GetTag(uint64_t) { return nullptr; }
};

std::string WriteRecord(Stamped& record)
{
    char buffer[128];
    MMsgFormat writer(buffer, sizeof buffer, true);
    record.ObjectIterator(writer);
    // The string is built from the length, as the written bytes are not taken to end with a zero.
    return std::string(buffer, writer.GetBufferLen());
}

// Turns the global switch off on every way out of a test, including an early return. It does not
// set the switch itself.
struct EmptyDateTimeGuard
{
    ~EmptyDateTimeGuard() { MGlobalTime::msMFEmptyDateTime = false; }
};
} // namespace

TEST(MTimeField, DateTimeTravelsThroughItsDescriptor)
{
    Stamped record;
    record.When = MDateTime(kInstant, true);
    record.After = 7;
    const std::string D(1, '\xFE');
    const std::string bytes = WriteRecord(record);
    // The 456,000,000 ns left over after whole seconds travel as 456 milliseconds; the 7 is the
    // separate field After.
    EXPECT_EQ(bytes, "1797416430" + D + "456" + D + "7" + D);
    Stamped back;
    // The reader is given a writable buffer, so the constant text is copied first.
    std::string copy = bytes;
    MMsgFormat reader(copy.data(), static_cast<int32_t>(copy.size()), false);
    back.ObjectIterator(reader);
    EXPECT_TRUE(back == record);
    EXPECT_TRUE(back.When.IsValid());
}

TEST(MTimeField, NegativeDateTimeTravelsAsTheNullPoint)
{
    Stamped record;
    record.When = MDateTime(-5 * kSecond, false);
    record.After = 42;
    const std::string D(1, '\xFE');
    std::string bytes = WriteRecord(record);
    // This is not minus 42: the dash is the whole null date-time, which has no delimiter, and 42
    // is the next field. A reader that looked for a delimiter after the dash would swallow After.
    EXPECT_EQ(bytes, "-42" + D);
    Stamped back;
    MMsgFormat reader(bytes.data(), static_cast<int32_t>(bytes.size()), false);
    back.ObjectIterator(reader);
    EXPECT_EQ(back.When.GetValue(), 0);
    EXPECT_EQ(back.After.mValue, 42); // the following field is not shifted
}

TEST(MTimeField, DescriptorClearAndEquality)
{
    MDateTime a(kInstant, true), b(kInstant, false);
    // The descriptor holds a pointer, so clearing or setting through it changes a itself.
    MTObjectFunction<MDateTime> function(&a);
    EXPECT_TRUE(function.IsEqual(&b)); // validity flags are not compared
    function.Clear();
    EXPECT_EQ(a.GetValue(), 0);
    uint64_t length = 0;
    bool terminated = false;
    EXPECT_STREQ(function.GetCharArray(length, terminated), "-");
    function.SetCharArray("-", 1, false);
    EXPECT_EQ(a.GetValue(), 0);
}

TEST(MTimeField, DateTimeColumn)
{
    EmptyDateTimeGuard guard;
    MDateTime value(kInstant, true);
    // GetInterface hands over a new object, which the unique_ptr deletes.
    std::unique_ptr<MInterface> column(MTObjectFunction<MDateTime>(&value).GetInterface());
    EXPECT_EQ(column->GetInterfaceType(), EditInterfaceDateTime);
    EXPECT_STREQ(column->GetEditMask(), "0000/00/00 00:00:00\\.000;1;_");
    EXPECT_EQ(column->GetMaxInputLength(), 25u);
    uint64_t length = 0;
    // No record is passed, so the column shows the field it was made from.
    EXPECT_STREQ(column->Get(nullptr, length), "2026/12/16 10:20:30.456");
    EXPECT_EQ(column->Validate(""), nullptr);
    EXPECT_EQ(column->Validate("2026/12/16 10:20:30.456"), nullptr);
    EXPECT_STREQ(column->Validate("2099/01/01 00:00:00"), "Invalid date!");

    MDateTime zero(0, true);
    std::unique_ptr<MInterface> nullColumn(MTObjectFunction<MDateTime>(&zero).GetInterface());
    // A column shows the zero point as the date 1970, where the descriptor's own text for it is a
    // dash. Only with the switch on does the column become empty.
    EXPECT_STREQ(nullColumn->Get(nullptr, length), "1970/01/01 00:00:00.000");
    MGlobalTime::msMFEmptyDateTime = true;
    EXPECT_STREQ(nullColumn->Get(nullptr, length), "");
    EXPECT_TRUE(column->Smaller(&zero, &value) == false); // mode 0: both read the bound field
}

TEST(MTimeField, DateTimeAndDurationColumns)
{
    MTime time(9 * 3600 * kSecond + 30 * 60 * kSecond, true);
    std::unique_ptr<MInterface> timeColumn(MTObjectFunction<MTime>(&time).GetInterface());
    EXPECT_EQ(timeColumn->GetInterfaceType(), EditInterfaceTime);
    EXPECT_STREQ(timeColumn->GetEditMask(), "00:00:00\\.000;1;_");
    uint64_t length = 0;
    EXPECT_STREQ(timeColumn->Get(nullptr, length), "09:30:00.000");
    EXPECT_EQ(timeColumn->Validate("10:00:00.000"), nullptr);

    // Only the type and the mask are asked for, so the date needs no value.
    MDate date(MDate::NoInit);
    std::unique_ptr<MInterface> dateColumn(MTObjectFunction<MDate>(&date).GetInterface());
    EXPECT_EQ(dateColumn->GetInterfaceType(), EditInterfaceDate);
    EXPECT_STREQ(dateColumn->GetEditMask(), "0000/00/00;1;_");

    MTimeDuration duration;
    duration = "01:02:03.004";
    std::unique_ptr<MInterface> durationColumn(MTObjectFunction<MTimeDuration>(&duration).GetInterface());
    EXPECT_EQ(durationColumn->GetInterfaceType(), EditInterfaceTime);
    EXPECT_STREQ(durationColumn->GetEditMask(), "00:00:00\\.000;1;_");
    EXPECT_STREQ(durationColumn->Get(nullptr, length), "01:02:03.004");
    // Set writes through to the bound duration, replacing the earlier 01:02:03.004.
    durationColumn->Set(nullptr, "00:00:05.000");
    EXPECT_EQ(duration.GetCount(), 5 * kSecond);
}

TEST(MTimeField, TimeOfDayText)
{
    const MTime morning(9 * 3600 * kSecond + 30 * 60 * kSecond, true);
    EXPECT_EQ(morning.GetText(':', ':'), "09:30:00.000");
    // A zero first separator drops the dot too, leaving nine digits.
    EXPECT_EQ(morning.GetText('\0', ':'), "093000000");
    // Two invalid times give different texts: minus one second is the null time and shows as
    // midnight, while other invalid values, such as 5 seconds here, show nothing.
    const MTime null(-kSecond, false);
    EXPECT_EQ(null.GetText(':', ':'), "00:00:00.000");
    const MTime invalid(5 * kSecond, false);
    EXPECT_EQ(invalid.GetText(':', ':'), "");
    // One nanosecond before midnight: rounding to milliseconds would give 24:00:00.000, which is
    // no time of day.
    const MTime late(23 * 3600 * kSecond + 59 * 60 * kSecond + 59 * kSecond + 999999999, true);
    EXPECT_EQ(late.GetText(':', ':'), "23:59:59.999"); // milliseconds cut, not rounded
}
