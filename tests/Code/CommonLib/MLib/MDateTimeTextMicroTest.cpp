/*
 * Checks a 16-character date-time text made of a year character, a month character, then two
 * digits each for day, hour, minute and second and six for the microseconds. Times go in as
 * nanoseconds since 1970, pass through a delta updater into a character buffer, and come back
 * through a one-shot decoder or a decoder that is kept across calls. A full write by a new updater
 * is the yardstick for the updater that rewrites only what changed. The global reference year
 * decides which year a character means, so writing and decoding must happen under the same
 * setting.
 */
#include "MDateTimeTextMicro.h"

#include "MGlobalTime.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>

namespace
{
// Nanoseconds since 1970 of a UTC date and time (the tests run under TZ=UTC).
int64_t UtcNs(int year, int month, int day, int hour, int minute, int second, int micro = 0)
{
    // The tm structure counts years from 1900 and months from 0, hence the two subtractions;
    // timegm reads the fields as UTC whatever the local zone is.
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    return static_cast<int64_t>(timegm(&tm)) * 1000000000LL + static_cast<int64_t>(micro) * 1000;
}

// The stamp a fresh updater writes for t.
std::string FreshStamp(int64_t t)
{
    // The stamp fills all 16 characters and has no terminator, so the string is built with an
    // explicit length.
    char text[16];
    MDateTimeTextDeltaUpdater updater(text);
    updater.UpdateTextFromDateTime(t);
    return std::string(text, 16);
}

// The reference year is a global that some tests change to 2024 or 1990, so it is set back both
// before and after each test to keep the tests independent of their order.
class MDateTimeTextMicroTest : public ::testing::Test
{
protected:
    void SetUp() override { MGlobalTime::msDateReferenceYear = 2000; }
    void TearDown() override { MGlobalTime::msDateReferenceYear = 2000; }
};
} // namespace

TEST_F(MDateTimeTextMicroTest, StampOfDatesAndTimes)
{
    struct Case
    {
        int64_t time;
        const char* stamp;
    };
    // Year and month characters run 0-9, A-Z, a-z for 0 to 61. With reference year 2000, 2024
    // gives 24, which is 'O', and 2061 gives 'z'. 2062 wraps round to '0', and 1999 gives '0' as
    // well, so a stamp alone does not identify its year.
    const Case cases[] = {
        {UtcNs(2024, 3, 15, 9, 30, 5, 123456), "O315093005123456"},
        {UtcNs(2000, 1, 1, 0, 0, 0), "0101000000000000"},
        {UtcNs(2061, 12, 31, 23, 59, 59, 999999), "zC31235959999999"},
        {UtcNs(2062, 6, 1, 12, 0, 0, 1), "0601120000000001"},
        {UtcNs(1999, 10, 9, 8, 7, 6, 5000), "0A09080706005000"},
        {UtcNs(2009, 11, 30, 1, 2, 3, 40), "9B30010203000040"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FreshStamp(c.time), c.stamp) << c.stamp;
}

TEST_F(MDateTimeTextMicroTest, ReferenceYearShiftsTheYearCharacter)
{
    MGlobalTime::msDateReferenceYear = 2024;
    EXPECT_EQ(FreshStamp(UtcNs(2024, 3, 15, 9, 30, 5, 123456)), "0315093005123456");
    bool valid = false;
    EXPECT_EQ(MDateTimeTextMicro::Decode("1315093005123456", valid), UtcNs(2025, 3, 15, 9, 30, 5, 123456));
}

TEST_F(MDateTimeTextMicroTest, DecodeGivesTheStampedMicrosecond)
{
    for (int64_t t : {UtcNs(2024, 3, 15, 9, 30, 5, 123456), UtcNs(2000, 1, 1, 0, 0, 0),
                      UtcNs(2037, 12, 31, 23, 59, 59, 999999)})
    {
        bool valid = false;
        // The extra 789 nanoseconds lie below the stamp's resolution, so they are cut off, not
        // rounded, and decoding returns t itself.
        EXPECT_EQ(MDateTimeTextMicro::Decode(FreshStamp(t + 789).c_str(), valid), t);
        EXPECT_TRUE(valid);
    }
}

TEST_F(MDateTimeTextMicroTest, DecodeOfBlanksAndOddCharacters)
{
    bool valid = false;
    // An all-blank text means time 0 and counts as valid, unlike the value past the maximum at the
    // end of this test.
    EXPECT_EQ(MDateTimeTextMicro::Decode("                ", valid), 0);
    EXPECT_TRUE(valid);
    // Only the first and the fifth characters decide "blank".
    EXPECT_EQ(MDateTimeTextMicro::Decode(" 315093005123456", valid), UtcNs(2000, 3, 15, 9, 30, 5, 123456));
    // Characters outside their base count 0: '!' as year is the reference year, "x5" as day 05.
    EXPECT_EQ(MDateTimeTextMicro::Decode("!3x5093005123456", valid), UtcNs(2000, 3, 5, 9, 30, 5, 123456));
    // Past the date-time maximum the value is kept but not valid.
    EXPECT_EQ(MDateTimeTextMicro::Decode("z101000000000000", valid), UtcNs(2061, 1, 1, 0, 0, 0));
    EXPECT_FALSE(valid);
}

TEST_F(MDateTimeTextMicroTest, UpdatesStayRightAcrossBoundaries)
{
    // Each sequence is written by one updater; every stamp must equal a fresh full write.
    const int64_t sequences[][4] = {
        {UtcNs(2024, 3, 15, 9, 30, 5, 999999), UtcNs(2024, 3, 15, 9, 30, 6, 0),
         UtcNs(2024, 3, 15, 9, 30, 6, 1), UtcNs(2024, 3, 15, 9, 30, 6, 1000)},
        {UtcNs(2024, 3, 15, 9, 59, 59, 500), UtcNs(2024, 3, 15, 10, 0, 0, 500),
         UtcNs(2024, 3, 15, 10, 1, 0, 500), UtcNs(2024, 3, 15, 10, 1, 0, 499)},
        {UtcNs(2024, 2, 29, 23, 59, 59, 999999), UtcNs(2024, 3, 1, 0, 0, 0), UtcNs(2024, 3, 1, 0, 0, 0, 1),
         UtcNs(2024, 2, 29, 23, 59, 59, 1)},
        {UtcNs(2024, 12, 31, 23, 59, 59, 999000), UtcNs(2025, 1, 1, 0, 0, 0, 999),
         UtcNs(2025, 1, 1, 0, 0, 0, 999), UtcNs(2024, 12, 31, 23, 59, 59, 999000)},
    };
    // The sequences cross a second, an hour, a leap day and a year end, and some also step
    // backwards, where an updater that assumed rising times would leave old digits behind.
    for (const auto& sequence : sequences)
    {
        char text[16];
        MDateTimeTextDeltaUpdater updater(text);
        for (int64_t t : sequence)
        {
            updater.UpdateTextFromDateTime(t);
            EXPECT_EQ(std::string(text, 16), FreshStamp(t));
        }
    }
}

TEST_F(MDateTimeTextMicroTest, WithinASecondOnlySubSecondDigitsAreRewritten)
{
    char text[16];
    MDateTimeTextDeltaUpdater updater(text);
    updater.UpdateTextFromDateTime(UtcNs(2024, 3, 15, 9, 30, 5, 123456));
    // Marks in the calendar part survive an update within the same second.
    text[0] = '#';
    // Index 9 is the units digit of the seconds, the last character before the microseconds.
    text[9] = '#';
    updater.UpdateTextFromDateTime(UtcNs(2024, 3, 15, 9, 30, 5, 654321));
    EXPECT_EQ(std::string(text, 16), "#31509300#654321");
    // A new second rewrites what changed: the second digits, not the year.
    updater.UpdateTextFromDateTime(UtcNs(2024, 3, 15, 9, 30, 6, 654321));
    EXPECT_EQ(std::string(text, 16), "#315093006654321");
    // After a reset the updater no longer relies on what it wrote before, so the next update
    // writes all 16 characters and the mark at index 0 gives way to 'O'.
    updater.Reset();
    updater.UpdateTextFromDateTime(UtcNs(2024, 3, 15, 9, 30, 6, 654321));
    EXPECT_EQ(std::string(text, 16), "O315093006654321");
}

TEST_F(MDateTimeTextMicroTest, SequenceDecoderAgreesWithDecode)
{
    const char* stamps[] = {"O315093005123456", "O315093005123999", "O315093006000000", "                ",
                            "O3150930060x0001", "O315093006000002", " 315093006000002", "zC31235959999999",
                            "zC31235959000001", "O315093006000003"};
    // One decoder is kept for both rounds, so anything it remembers from an earlier stamp is put
    // to the test, including across blank texts, odd digits and a changed reference year.
    MDateTimeTextMicroDecoder decoder;
    for (int round = 0; round < 2; ++round)
    {
        for (const char* stamp : stamps)
        {
            // The flags start with opposite values, so the comparison below fails if neither call
            // sets its flag.
            bool validOne = false;
            bool validTwo = true;
            EXPECT_EQ(decoder.Decode(stamp, validOne), MDateTimeTextMicro::Decode(stamp, validTwo)) << stamp;
            EXPECT_EQ(validOne, validTwo) << stamp;
        }
        MGlobalTime::msDateReferenceYear = 1990; // the same texts now mean other years
    }
}
