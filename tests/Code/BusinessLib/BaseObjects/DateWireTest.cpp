// The calendar date on the wire (the tests run with TZ=UTC).

#include "../ValueTypeForms.h"
#include "MException.h"
#include "MTTimePoint.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
constexpr int64_t kNanoDateWire = 1000000000;
constexpr int64_t kDaySeconds = 1797379200; // 2026-12-16 00:00:00 UTC

std::string Write(const MDate& value)
{
    char buffer[64];
    MMsgFormat format(buffer, sizeof buffer, false);
    value.GetMsgFormat(format);
    return std::string(buffer, static_cast<std::size_t>(format.GetPos()));
}

int64_t Read(MDate& value, std::string message)
{
    MMsgFormat format(message.data(), static_cast<int32_t>(message.size()), true);
    value.SetMsgFormat(format);
    return format.GetPos();
}
} // namespace

TEST(DateWire, Forms)
{
    struct Row
    {
        std::string wire;
        int64_t stored;
        int64_t consumed;
    };
    const Row rows[] = {
        {"-X", 0, 1}, // the zero date: '-' alone, no delimiter
        {std::to_string(kDaySeconds) + kDelim, kDaySeconds * kNanoDateWire, 11},
        {std::to_string(kDaySeconds + 13 * 3600 + 45 * 60) + kDelim + "X", kDaySeconds * kNanoDateWire,
         11}, // its day
        {"86399" + kDelim, 0, 6},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.wire);
        MDate value(123, false);
        EXPECT_EQ(Read(value, row.wire), row.consumed);
        EXPECT_EQ(value.GetValue(), row.stored);
        EXPECT_TRUE(value.IsValid());
    }
    EXPECT_EQ(Write(MDate(0, true)), "-");
    EXPECT_EQ(Write(MDate(kDaySeconds * kNanoDateWire, true)), std::to_string(kDaySeconds) + kDelim);
}

// Seconds whose nanoseconds would not fit in 64 bits are refused with code 2; the field keeps
// its value. (A leading '-' is the zero date's marker, so no negative count reaches the scan.)
TEST(DateWire, SecondsOverflowRefused)
{
    for (const std::string seconds : {"9223372037", "9223372036854775807", "99999999999999999999"})
    {
        SCOPED_TRACE(seconds);
        MDate value(kDaySeconds * kNanoDateWire, true);
        try
        {
            Read(value, seconds + kDelim);
            ADD_FAILURE() << "accepted";
        }
        catch (const MException& e)
        {
            EXPECT_EQ(e.mCode, 2);
        }
        EXPECT_EQ(value.GetValue(), kDaySeconds * kNanoDateWire);
    }
    MDate value;
    EXPECT_THROW(Read(value, "x" + kDelim), MException);
    EXPECT_THROW(Read(value, ""), MException);
}
