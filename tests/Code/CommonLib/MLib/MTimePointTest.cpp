/*
 * Checks the point types, which hold a nanosecond count since 1970 or since midnight, from text
 * parsing and display through validity limits, calendar arithmetic, conversions and wire forms.
 * Expected counts are built from UTC fields by small helpers, so tests that compare local texts
 * directly rely on the process running at UTC. Cases for other zones run inside RunInZone, where a
 * lambda counts its failures and returns the count. The tests share process-wide state, namely the
 * held clock, the empty-text switch and the maxima, so a test that holds the clock or turns the
 * switch on resets it before it ends.
 */
#include "MTTimePoint.h"

#include "MMsgFormat.h"
#include "TimeTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// Reads the fields as UTC whatever the process zone is, so tests in other zones can state the
// exact instant they expect. Ns(1970, 1, 2) is one day of nanoseconds.
int64_t Ns(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return UtcSeconds(year, month, day, hour, minute, second) * kNanoPerSecond;
}

// An elapsed span, handed over in minutes: Hours(22, 59) is 22 * 60 + 59 = 1379 minutes. Compare
// Component, whose length depends on the point it is added to.
MTimeDuration Hours(int64_t hours, int64_t minutes = 0)
{
    MTimeDuration d;
    d.Set(hours * 60 + minutes, TimeUnitMinute);
    return d;
}

// Passes noon, not midnight, and leaves SetValue to cut it to the start of the local day. Noon
// keeps the calendar day the same in zones less than twelve hours from UTC.
MDate DateOf(int year, int month, int day)
{
    MDate date(MDate::NoInit);
    date.SetValue(Ns(year, month, day, 12));
    return date;
}

// A calendar step rather than a fixed span: one month added to January 31 gives a different number
// of days in 2023 and in 2024.
MTimeDuration Component(int value, EnumDateTimeComponent component)
{
    MTimeDuration d;
    d.Set(value, component);
    return d;
}
} // namespace

TEST(MTTimePoint, NullTextsAndTheirDisplay)
{
    MDateTime dateTime;
    // For a date-time the null text becomes count 0, which is also the real instant 1970/01/01
    // 00:00, so it stays valid and is displayed as that instant.
    dateTime = "-";
    EXPECT_EQ(dateTime.GetValue(), 0);
    EXPECT_TRUE(dateTime.IsValid());
    EXPECT_EQ(dateTime.GetText('/', ':'), "1970/01/01 00:00:00.000");
    dateTime.SetRaw(0, false);
    EXPECT_EQ(dateTime.GetText('/', ':'), "1970/01/01 00:00:00.000");
    // A count of zero still prints as 1970 when the flag is false; it is the negative count that
    // gives an empty text.
    dateTime.SetRaw(-5, false);
    EXPECT_EQ(dateTime.GetText('/', ':'), "");

    MTime time;
    // Zero is midnight for a time of day, so null needs a count outside the day: minus one second.
    // The two text methods then differ, GetText showing midnight and GetString nothing.
    time = "-";
    EXPECT_EQ(time.GetValue(), -kNanoPerSecond);
    EXPECT_FALSE(time.IsValid());
    EXPECT_EQ(time.GetText(':', 0), "00:00:00.000");
    EXPECT_EQ(time.GetString(':', true), "");

    MDate date;
    date = "";
    EXPECT_EQ(date.GetValue(), 0);
    EXPECT_TRUE(date.IsValid());

    uint64_t length = 0;
    bool terminated = false;
    EXPECT_STREQ(date.GetCharArray(length, terminated), "-");
    // The switch changes the null text from "-" to an empty one, and the reported length must
    // follow it.
    MGlobalTime::msMFEmptyDateTime = true;
    EXPECT_STREQ(date.GetCharArray(length, terminated), "");
    EXPECT_EQ(length, 0u);
    // The switch is static, so leaving it on would change the null text seen by later tests.
    MGlobalTime::msMFEmptyDateTime = false;
}

TEST(MTTimePoint, SentinelsAndRanges)
{
    // The maximum is one past the last valid count: valid times run from 0 to kNanoPerDay - 1, and
    // the sentinel itself is invalid.
    EXPECT_EQ(MTime::msMaxTime.GetValue(), kNanoPerDay);
    EXPECT_FALSE(MTime::msMaxTime.IsValid());
    MTime time(MTime::NoInit);
    time.Update(kNanoPerDay - 1);
    EXPECT_TRUE(time.IsValid());
    // Null is invalid for a time, whose null is negative, but valid for a date, whose null is
    // count 0.
    EXPECT_FALSE(MTime::msNull.IsValid());
    EXPECT_TRUE(MDate::msNull.IsValid());
    EXPECT_EQ(MTimeDuration::msNull.GetCount(), -kNanoPerSecond);

    // Replaces the static maxima of several types at once, and the change outlasts this test. The
    // two date types get a local midnight, the two date-time types the instant 10:00 UTC on the
    // same day.
    MGlobalTime::mGlobal.OverrideMaxDateWith2038LegacyValue();
    EXPECT_EQ(MDate::msMaxDate.GetValue(), Ns(2038, 1, 1)); // TZ=UTC: the local midnight
    EXPECT_TRUE(MDate::msMaxDate.IsValid());
    EXPECT_EQ(MDateTime::msMaxDate.GetValue(), Ns(2038, 1, 1, 10));
    EXPECT_EQ(MDateWithNullTime::msMaxDate.GetValue(), Ns(2038, 1, 1));
    EXPECT_EQ(MRealDateTime::msMaxDate.GetValue(), Ns(2038, 1, 1, 10));

    MDateTime late(MDateTime::NoInit);
    // One nanosecond past the maximum is already invalid, so the limit is exact and not rounded to
    // a second or a day.
    late.SetValue(Ns(2038, 1, 1, 10) + 1);
    EXPECT_FALSE(late.IsValid());
}

TEST(MTTimePoint, MaximaInAZoneWestOfUtc)
{
    RunInZone("America/New_York",
              []
              {
                  int failures = 0;
                  // Called inside the lambda because the date maximum is a local midnight and must
                  // be worked out with the zone already in force.
                  MGlobalTime::mGlobal.OverrideMaxDateWith2038LegacyValue();
                  // 2038-01-01 05:00 UTC is local midnight starting 2038-01-01.
                  CHILD_CHECK(MDate::msMaxDate.GetValue() == Ns(2038, 1, 1, 5), failures);
                  CHILD_CHECK(MDate::msMaxDate.GetText('/', 0) == "2038/01/01", failures);
                  // The date-time maximum is the same instant as at UTC: 10:00 UTC less five hours
                  // reads 05:00 in New York.
                  CHILD_CHECK(MDateTime::msMaxDate.GetText('/', ':') == "2038/01/01 05:00:00.000", failures);
                  return failures;
              });
}

TEST(MTTimePoint, ParsingTexts)
{
    MDateTime dateTime(MDateTime::NoInit);
    dateTime = "2024/01/15 09:05:07.250";
    EXPECT_EQ(dateTime.GetValue(), Ns(2024, 1, 15, 9, 5, 7) + 250 * kNanoPerMilli);
    // The timestamp form has no separators and keeps the milliseconds, 17 digits in all, while the
    // time string below drops them when its flag is false.
    EXPECT_EQ(dateTime.GetTimestampString(), "20240115090507250");
    EXPECT_EQ(dateTime.GetDateString('-'), "2024-01-15");
    EXPECT_EQ(dateTime.GetTimeString(':', false), "09:05:07");
    dateTime = "20240115093000";
    EXPECT_EQ(dateTime.GetValue(), Ns(2024, 1, 15, 9, 30));

    MDate date(MDate::NoInit);
    date = "20240229";
    EXPECT_EQ(date.GetValue(), Ns(2024, 2, 29));
    EXPECT_EQ(date.GetText('/', 0), "2024/02/29");
    // The length of 8 ends the read before "xyz", so the trailing characters do not spoil the
    // date.
    date.SetCharArray("20240301xyz", 8, false);
    EXPECT_EQ(date.GetValue(), Ns(2024, 3, 1));
    date.SetCharArray("-", 1, false);
    EXPECT_EQ(date.GetValue(), 0);

    MTime time(MTime::NoInit);
    time = "09:05:07.123";
    EXPECT_EQ(time.GetString(':', true), "09:05:07.123");
    // A separator of 0 means none is written, not a zero character.
    EXPECT_EQ(time.GetString(0, false), "090507");

    MUTCDateTime utc(MUTCDateTime::NoInit);
    utc = "2024/01/15 09:05:07";
    EXPECT_EQ(utc.GetValue(), Ns(2024, 1, 15, 9, 5, 7));
}

TEST(MTTimePoint, NowPlusAnOffset)
{
    // With the clock held at 10:00, texts relative to now have exact results.
    HoldClockAt(Ns(2024, 1, 15, 10));
    MTime time(MTime::NoInit);
    time = "now+00:30:00";
    EXPECT_EQ(time.GetString(':', false), "10:30:00");
    // "N" works like "now", and the hour of the offset may have a single digit.
    time = "N+0:30:00";
    EXPECT_EQ(time.GetString(':', false), "10:30:00");
    time = "now+12:00:00";
    EXPECT_EQ(time.GetString(':', false), "22:00:00");
    time = "n";
    EXPECT_EQ(time.GetString(':', false), "10:00:00");
    MDateTime dateTime(MDateTime::NoInit);
    dateTime = "now";
    EXPECT_EQ(dateTime.GetValue(), Ns(2024, 1, 15, 10));
    // The default constructor takes today's date from the clock, cut to midnight, which is why
    // tests that want no such value pass NoInit.
    EXPECT_EQ(MDate().GetValue(), Ns(2024, 1, 15));
    // Clears the flag behind the held clock, so later tests do not work at 10:00 on 2024-01-15.
    MGlobalTime::msSet = false;
}

TEST(MTTimePoint, DatesAddWholeDays)
{
    const MDate start = DateOf(2024, 1, 10);
    MDate date = start;
    // A duration shorter than 24 hours leaves a date where it is. The remainder is dropped on each
    // call and not saved up: 22:59 and then 23:00 add up to more than a day, yet the date has not
    // moved.
    date.AddDuration(Hours(22, 59));
    EXPECT_EQ(date, start);
    date.AddDuration(Hours(23));
    EXPECT_EQ(date, start);
    date.AddDuration(Hours(24));
    EXPECT_EQ(date.GetValue(), Ns(2024, 1, 11));
    date = start;
    date += Hours(30);
    EXPECT_EQ(date.GetValue(), Ns(2024, 1, 11));
    // The 30 hours are cut to one day before subtracting, so this undoes the addition above.
    // Subtracting the full 30 hours from January 11 would land on January 9.
    date -= Hours(30);
    EXPECT_EQ(date, start);
    date.AddDays(-10);
    EXPECT_EQ(date.GetValue(), Ns(2023, 12, 31));
}

TEST(MTTimePoint, CalendarArithmeticAtMonthEnds)
{
    struct Case
    {
        int year, month, day;
        MTimeDuration duration;
        int toYear, toMonth, toDay;
    };
    // A month or year step keeps the day number unless the target month is shorter, then takes its
    // last day: January 31, 2024 plus 13 months is February 2025, where 31 becomes 28. The
    // day-of-year component moves by plain days and crosses the year end.
    const Case cases[] = {
        {2023, 1, 31, Component(1, DateTimeComponentMonth), 2023, 2, 28},
        {2024, 1, 31, Component(1, DateTimeComponentMonth), 2024, 2, 29},
        {2024, 2, 29, Component(1, DateTimeComponentYear), 2025, 2, 28},
        {2024, 3, 31, Component(-1, DateTimeComponentMonth), 2024, 2, 29},
        {2023, 3, 31, Component(-1, DateTimeComponentMonth), 2023, 2, 28},
        {2024, 12, 31, Component(1, DateTimeComponentDayOfYear), 2025, 1, 1},
        {2024, 1, 1, Component(-1, DateTimeComponentDayOfYear), 2023, 12, 31},
        {2024, 1, 31, Component(13, DateTimeComponentMonth), 2025, 2, 28},
        {2023, 3, 31, Component(-13, DateTimeComponentMonth), 2022, 2, 28},
    };
    for (const Case& c : cases)
    {
        MDateTime point(MDateTime::NoInit);
        // The odd time of day shows that the calendar steps leave hour, minute and second alone.
        point.SetValue(Ns(c.year, c.month, c.day, 12, 34, 56));
        point.AddDuration(c.duration);
        EXPECT_EQ(point.GetValue(), Ns(c.toYear, c.toMonth, c.toDay, 12, 34, 56))
            << c.year << "-" << c.month << "-" << c.day;
    }
}

TEST(MTTimePoint, DaysAcrossADaylightSavingChangeKeepTheWallClock)
{
    RunInZone("Europe/Paris",
              []
              {
                  int failures = 0;
                  // 2024-03-30 12:00 CET; the clocks go forward the next night.
                  MDateTime point(MDateTime::NoInit);
                  // 11:00 UTC is 12:00 in Paris before the change. One calendar day later 12:00 is
                  // 10:00 UTC, so only 23 hours pass.
                  point.SetValue(Ns(2024, 3, 30, 11));
                  MDateTime oneDay = point;
                  oneDay.AddDays(1);
                  CHILD_CHECK(oneDay.GetValue() - point.GetValue() == 23 * kNanoPerHour, failures);
                  CHILD_CHECK(oneDay.GetText('/', ':') == "2024/03/31 12:00:00.000", failures);
                  MDateTime elapsed = point;
                  // A span in hours is elapsed time, not wall clock: it crosses the change and
                  // still adds exactly 22 hours.
                  elapsed.AddDuration(Hours(22));
                  CHILD_CHECK(elapsed.GetValue() - point.GetValue() == 22 * kNanoPerHour, failures);
                  // And back in autumn: 25 hours.
                  point.SetValue(Ns(2024, 10, 26, 10));
                  // The start is 10:00 UTC, 12:00 summer time; the next noon is in winter time,
                  // 11:00 UTC, hence 25 hours.
                  oneDay = point;
                  oneDay.AddDays(1);
                  CHILD_CHECK(oneDay.GetValue() - point.GetValue() == 25 * kNanoPerHour, failures);
                  // A date on that day is local midnight.
                  MDate date(MDate::NoInit);
                  date.SetValue(Ns(2024, 3, 31, 15));
                  // Midnight of March 31 comes before the change, so it is 23:00 UTC on the 30th.
                  // The next midnight is in summer time, 22:00 UTC, which makes that date step 23
                  // hours long.
                  CHILD_CHECK(date.GetValue() == Ns(2024, 3, 30, 23), failures);
                  date.AddDays(1);
                  CHILD_CHECK(date.GetValue() == Ns(2024, 3, 31, 22), failures);
                  return failures;
              });
}

TEST(MTTimePoint, ComparisonsAndConversions)
{
    const MDate date = DateOf(2024, 5, 6);
    MDateWithNullTime other(MDateWithNullTime::NoInit);
    // The raw flag is false here, yet the two compare equal across types because their counts
    // match.
    other.SetRaw(date.GetValue(), false);
    EXPECT_TRUE(date == other);
    MDate fromOther(MDate::NoInit);
    fromOther = other;
    EXPECT_EQ(fromOther.GetValue(), date.GetValue());

    // A date turns into the date-time of its midnight, both by construction and by the assignment
    // below.
    MDateTime dateTime(date);
    EXPECT_EQ(dateTime.GetValue(), Ns(2024, 5, 6));
    EXPECT_TRUE(dateTime.IsValid());
    dateTime = date;
    EXPECT_EQ(dateTime.GetValue(), Ns(2024, 5, 6));

    dateTime.SetValue(Ns(2024, 5, 6, 13, 14, 15) + 16 * kNanoPerMilli);
    // Taking the time out of a date-time drops the day and keeps the milliseconds.
    const MTime time(dateTime);
    EXPECT_EQ(time.GetString(':', true), "13:14:15.016");
    MUTCDateTime utc(MUTCDateTime::NoInit);
    // Moving between the local and the UTC type keeps the instant, so the way back gives the same
    // count.
    utc = dateTime;
    EXPECT_EQ(MTime(utc).GetValue(), time.GetValue());
    const MDateTime back(utc);
    EXPECT_EQ(back.GetValue(), dateTime.GetValue());

    MRealTime realTime(MRealTime::NoInit);
    realTime.SetRaw(kNanoPerHour, true);
    EXPECT_EQ(MTime(realTime).GetValue(), kNanoPerHour);

    EXPECT_TRUE(DateOf(2024, 5, 5) < date);
    EXPECT_TRUE(date <= date);
    EXPECT_TRUE(date != DateOf(2024, 5, 5));
}

TEST(MTTimePoint, DateValidityFollowsLocalMidnight)
{
    MDate date(MDate::NoInit);
    // SetRaw stores the count uncut, one hour past midnight. IsValid then answers false despite
    // the true flag, although the text looks like a proper date; SetValue below cuts the count to
    // midnight and makes it valid.
    date.SetRaw(Ns(2024, 5, 6, 1), true);
    EXPECT_EQ(date.GetText('/', 0), "2024/05/06");
    EXPECT_FALSE(date.IsValid());
    date.SetValue(Ns(2024, 5, 6, 1));
    EXPECT_EQ(date.GetText('/', 0), "2024/05/06");
    EXPECT_TRUE(date.IsValid());
}

TEST(MTTimePoint, FixedTextAndDescription)
{
    MDateTime dateTime(MDateTime::NoInit);
    dateTime.SetRaw(Ns(2040, 1, 2, 3, 4, 5), true);
    uint64_t length = 0;
    bool terminated = false;
    EXPECT_STREQ(dateTime.GetCharArray(length, terminated), "20400102030405");
    EXPECT_FALSE(dateTime.IsValid()); // refreshed: beyond the maximum

    MDescFormat format(";", 4, false);
    std::string text;
    // The format appends to this string and later reads from it, so the string has to live as long
    // as the format is used.
    format.set_Stream(text);
    dateTime.SetValue(Ns(2024, 1, 15, 9, 5, 7));
    dateTime.GetDescFormat(format, "At");
    MTime(dateTime).GetDescFormat(format, "T");
    // The name is padded to the width of 4 given to the format, then a blank and the bracketed
    // text follow.
    EXPECT_NE(text.find("At   [2024/01/15 09:05:07.000]"), std::string::npos) << text;
    EXPECT_NE(text.find("T    [09:05:07.000]"), std::string::npos) << text;
    MDateTime read(MDateTime::NoInit);
    // The value is found again by its name, "At", although the time "T" was written after it.
    read.SetDescFormat(format, "At");
    EXPECT_EQ(read, dateTime);
    read.Clear();
    EXPECT_EQ(read.GetValue(), 0);
}

TEST(MTTimePoint, TimeOfAnInstant)
{
    MTime time(MTime::NoInit);
    // Update reduces an instant to its time of day and keeps the nanoseconds: 7:08:09 is 25689
    // seconds, plus 5.
    time.Update(Ns(2024, 5, 6, 7, 8, 9) + 5);
    EXPECT_EQ(time.GetValue(), (7 * 3600 + 8 * 60 + 9) * kNanoPerSecond + 5);
    // Exactly one day is kept and not folded to midnight, so the maximum sentinel survives Update
    // and remains invalid.
    time.Update(kNanoPerDay);
    EXPECT_EQ(time.GetValue(), kNanoPerDay);
    EXPECT_FALSE(time.IsValid());
}

TEST(MTTimePoint, WireFormsThroughThePoint)
{
    char buffer[64];
    MMsgFormat writer(buffer, sizeof buffer, false);
    MDateTime dateTime(MDateTime::NoInit);
    // The wire carries seconds and milliseconds, so a count of whole milliseconds comes back
    // unchanged.
    dateTime.SetValue(Ns(2024, 5, 6, 7, 8, 9) + 10 * kNanoPerMilli);
    dateTime.GetMsgFormat(writer);
    const MDate date = DateOf(2024, 5, 6);
    date.GetMsgFormat(writer);
    // A null time is written too, so the reader below must restore the negative count and the
    // invalid state.
    MTime::msNull.GetMsgFormat(writer);
    const uint64_t length = writer.GetBufferLen();

    // Reads the same buffer, limited to the length written. The fields carry no type, so the
    // readers must run in the order of the writers.
    MMsgFormat reader(buffer, static_cast<int32_t>(length), true);
    MDateTime readDateTime(MDateTime::NoInit);
    readDateTime.SetMsgFormat(reader);
    EXPECT_EQ(readDateTime.GetValue(), dateTime.GetValue());
    EXPECT_TRUE(readDateTime.IsValid());
    MDate readDate(MDate::NoInit);
    readDate.SetMsgFormat(reader);
    EXPECT_EQ(readDate, date);
    MTime readTime;
    readTime.SetMsgFormat(reader);
    EXPECT_EQ(readTime.GetValue(), -kNanoPerSecond);
    EXPECT_FALSE(readTime.IsValid());
}

TEST(MTTimePoint, TimeOfDayArithmeticWrapsWithinTheDayInEveryZone)
{
    for (const char* zone : {"UTC", "America/Chicago", "Asia/Kolkata", "Pacific/Kiritimati"})
        RunInZone(zone,
                  []
                  {
                      int failures = 0;
                      // Results wrap modulo 24 hours: 10 - 49 is -39, and two days more give 9. At
                      // 10 + 14 the sum is exactly one day and must become 00:00, not the invalid
                      // maximum.
                      const struct
                      {
                          int64_t hours; // added, or subtracted when negative
                          const char* expected;
                      } cases[] = {{24, "10:00:00"},  {-24, "10:00:00"}, {22, "08:00:00"}, {-22, "12:00:00"},
                                   {48, "10:00:00"},  {-11, "23:00:00"}, {14, "00:00:00"}, {-10, "00:00:00"},
                                   {-49, "09:00:00"}, {0, "10:00:00"}};
                      for (const auto& c : cases)
                      {
                          MTime time(MTime::NoInit);
                          time = "10:00:00";
                          // The amount is passed as a positive duration in both branches, so +=
                          // and -= are each tested on their own.
                          if (c.hours >= 0)
                              time += Hours(c.hours);
                          else
                              time -= Hours(-c.hours);
                          CHILD_CHECK(time.IsValid(), failures);
                          CHILD_CHECK(time.GetString(':', false) == c.expected, failures);
                          if (time.GetString(':', false) != c.expected)
                              std::fprintf(stderr, "%+lld h: %s\n", static_cast<long long>(c.hours),
                                           time.GetString(':', false).c_str());
                      }
                      // "now" plus a time of day past midnight.
                      HoldClockAt(Ns(2024, 1, 15, 12));
                      MTime now(MTime::NoInit);
                      now = "n";
                      MTime later(MTime::NoInit);
                      later = "now+15:00:00";
                      // The expected value is computed from "n" because the local hour differs by
                      // zone. At UTC, 12:00 plus 15 hours is 27, which wraps to 03:00.
                      CHILD_CHECK(later.GetValue() == (now.GetValue() + 15 * kNanoPerHour) % kNanoPerDay,
                                  failures);
                      MGlobalTime::msSet = false;
                      return failures;
                  });
}

TEST(MTTimePoint, DateTimesPastTheLastRepresentableInstantAreRefused)
{
    // A signed 64-bit count of nanoseconds ends at 2262-04-11 23:47:16.854 UTC. The second text
    // lies in that last second but 145 milliseconds too late, so the fraction must be checked as
    // well as the seconds.
    for (const char* text : {"2262/04/11 23:47:17.001", "2262/04/11 23:47:16.999", "123456789", "9999/12/31"})
    {
        MDateTime local(MDateTime::NoInit);
        local = text;
        EXPECT_FALSE(local.IsValid()) << text;
        // A product that wrapped around could look like an ordinary earlier date. A count above
        // msMax stays recognisable as out of range.
        EXPECT_GT(local.GetValue(), MDateTimeTraits::msMax) << text;
        MUTCDateTime utc(MUTCDateTime::NoInit);
        utc = text;
        EXPECT_FALSE(utc.IsValid()) << text;
        EXPECT_GT(utc.GetValue(), MDateTimeTraits::msMax) << text;
        EXPECT_EQ(MInterfaceKind<MDateTime>::Validate(text), MDateTimeTraits::msInterfaceInvalidMsg) << text;
    }
}

// A typed text that the time types would hold as another point is refused: a date before 1970
// (read as 1970/01/01), a year before 1901 written with four digits (0100 read as 2000), a day the
// month does not have. Texts of a point the types hold, two-digit years of 19yy and texts of no
// fixed point pass. The tests run at UTC.
TEST(MTTimePoint, TextsThatReadAsAnotherPointAreRefused)
{
    // "691231" is read as 1969 and refused, while "991231" is 1999 and passes. The last accepted
    // day is the maximum 2038/01/01 itself; the day after is refused.
    const struct
    {
        const char* text;
        bool valid;
    } dates[] = {
        {"1969/12/31", false}, {"1950/01/01", false}, {"1901/12/17", false}, {"1900/12/17", false},
        {"0999/12/17", false}, {"0100/12/17", false}, {"0001/12/17", false}, {"19691231", false},
        {"01001217", false},   {"691231", false},     {"2024/02/30", false}, {"2038/01/02", false},
        {"1970/01/01", true},  {"2024/02/29", true},  {"20261217", true},    {"991231", true},
        {"2038/01/01", true},  {"n", true},           {"-", true},
    };
    // Validate returns null for an accepted text and a message otherwise, so the comparison with
    // nullptr gives the verdict.
    for (const auto& d : dates)
        EXPECT_EQ(MInterfaceKind<MDate>::Validate(d.text) == nullptr, d.valid) << d.text;
    // An hour of 24 is refused and not carried into the next day. A date without a time is
    // accepted.
    const struct
    {
        const char* text;
        bool valid;
    } moments[] = {
        {"1969/12/31 10:00:00", false}, {"0100/12/17 00:00:00", false},    {"2024/03/05 24:30:00", false},
        {"2024/02/30 10:00:00", false}, {"2024/03/05 13:04:59.250", true}, {"2024/03/05", true},
        {"20240305 130459", true},
    };
    for (const auto& m : moments)
        EXPECT_EQ(MInterfaceKind<MDateTime>::Validate(m.text) == nullptr, m.valid) << m.text;
    for (const char* text : {"12:30:00", "23:59:59.999", "00:00:00", "9:5:0"})
        EXPECT_EQ(MInterfaceKind<MTime>::Validate(text), nullptr) << text;
}
