#include "ReportLines.h"
#include "MGlobalTime.h"
#include "ReportTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
using reporttest::Blanks;
using reporttest::GiveUpRow;
using reporttest::kDelivery;
using reporttest::kNano;
using reporttest::Row;
using reporttest::Set;

const std::string kBsiRecord =
    Blanks("000001A00000120210305AB{4}20210618C00012500{8}B00150000000125000{34}ACC100004711{31}O123{10}"
           "2021030514:05{3}7345{4}456{3}140509{9}N{1}NT{25}0000000001011230{39}\r\n");
const std::string kTrexRecord = Blanks(
    "AUD014050987{8}0000A220210305{3}RW{2}007{1}734500B{4}AB20210618C00012500{3}456{5}00000000125000{1}"
    "00150{9}ACC1{1}0000004711{9}O000101{8}7345{3}00{22}\r\n");

std::string Bsi(const BroadcastTradeAllocation& row, const BroadcastTradeAllocation* giveUp = nullptr,
                int decimals = 4, int32_t n = 1)
{
    std::string line;
    ReportLines::AppendBsiRecord(line, n, row, giveUp, decimals);
    return line;
}

std::string Trex(const BroadcastTradeAllocation& row, const BroadcastTradeAllocation* giveUp = nullptr,
                 int decimals = 4)
{
    std::string line;
    ReportLines::AppendTrexRecord(line, row, giveUp, decimals);
    return line;
}

// A row executed at the given count (nanoseconds) for the given delivery date count, taken as
// it is (a count off midnight is an invalid date).
BroadcastTradeAllocation RowAt(int64_t execution, int64_t delivery)
{
    BroadcastTradeAllocation row = Row();
    row.ExecutionDateTime.SetValue(execution);
    row.DeliveryDate.SetRaw(delivery, true);
    return row;
}

// Passes the rows through one builder, in both layouts, and counts the lines that differ from
// those of a builder of their own (each converted on its own); the differences go to standard
// error. The shared builder's BSI lines are appended to lines.
int CountSharedBuilderDifferences(const std::vector<BroadcastTradeAllocation>& rows,
                                  std::vector<std::string>& lines)
{
    ReportLines::Builder shared(4);
    int differences = 0;
    for (const BroadcastTradeAllocation& row : rows)
    {
        std::string bsi;
        std::string trex;
        shared.AppendBsiRecord(bsi, 1, row, nullptr);
        shared.AppendTrexRecord(trex, row, nullptr);
        if (bsi != Bsi(row) || trex != Trex(row))
        {
            std::fprintf(stderr, "execution %lld, delivery %lld:\n%s%s%s%s",
                         static_cast<long long>(row.ExecutionDateTime.GetValue()),
                         static_cast<long long>(row.DeliveryDate.GetValue()), bsi.c_str(), Bsi(row).c_str(),
                         trex.c_str(), Trex(row).c_str());
            ++differences;
        }
        lines.push_back(bsi);
    }
    return differences;
}
} // namespace

TEST(ReportLines, RecordsOfAnAllocationRow)
{
    EXPECT_EQ(Bsi(Row()), kBsiRecord);
    EXPECT_EQ(Trex(Row()), kTrexRecord);

    std::string edges;
    ReportLines::AppendBsiHeader(edges, "20210305");
    ReportLines::AppendBsiTrailer(edges, 4, "20210305");
    EXPECT_EQ(edges, "000000H00000020210305\r\n000004T00000420210305\r\n");
}

// Give-up records: the Give-Up row itself ("GO") and an Allocation whose give-up came ("GI").
TEST(ReportLines, GiveUpRecords)
{
    const BroadcastTradeAllocation giveUp = GiveUpRow();
    EXPECT_EQ(Bsi(giveUp),
              Blanks("000001A00000120210305AB{4}20210618C00012500{8}B00150000000125000{38}00004711{32}456{10}"
                     "2021030514:05{3}7345{4}456{3}140509{9}N{1}NTGO{23}0000000001011230123456{33}\r\n"));
    EXPECT_EQ(Trex(giveUp),
              Blanks("AUD014050987{8}0000A220210305{3}RW{2}123{1}734500B{4}AB20210618C00012500{3}"
                     "456{5}00000000125000{1}00150{14}0000004711{10}000101{8}7345{1}GO00{22}"
                     "A2{3}RW{2}456{15}123456{24}\r\n"));

    BroadcastTradeAllocation received = GiveUpRow();
    Set(received.FirmIdentification, "XYZ456");
    BroadcastTradeAllocation allocation = Row();
    Set(allocation.ClientAccountNumber, "12345");
    EXPECT_EQ(
        Bsi(allocation, &received),
        Blanks("000001A00000120210305AB{4}20210618C00012500{8}B00150000000125000{33}1234500004711{31}O456{10}"
               "2021030514:05{3}7345{4}456{3}140509{9}N{1}NTGI{23}0000000001011230{39}\r\n"));
    EXPECT_EQ(Trex(allocation, &received),
              Blanks("AUD014050987{8}0000A220210305{3}RW{2}123{1}734500B{4}AB20210618C00012500{3}456{5}"
                     "00000000125000{1}00150{8}12345{1}0000004711{9}O000101{8}7345{1}GI00{22}"
                     "A2{3}RW{2}456{10}12345{30}\r\n"));
}

// The column rules, case by case: each case changes the row and names the column (1-based)
// and text it expects in either layout.
TEST(ReportLines, ColumnRules)
{
    struct Case
    {
        const char* what;
        std::function<void(BroadcastTradeAllocation&)> change;
        bool bsi;
        std::size_t column;
        const char* text;
        int decimals = 4;
    };
    const auto none = [](BroadcastTradeAllocation&) {};
    const Case cases[] = {
        {"volume 12", [](auto& r) { r.OriginalVolume = 12; }, true, 54, "00012"},
        {"volume 100000", [](auto& r) { r.OriginalVolume = 100000; }, true, 54, "99999"},
        {"volume 100000 Trex", [](auto& r) { r.OriginalVolume = 100000; }, false, 102, "99999"},
        {"strike 1234.5678", [](auto& r) { r.StrikePrice = 12345678; }, true, 37, "01234567"},
        {"strike Trex", [](auto& r) { r.StrikePrice = 12345678; }, false, 68, "01234567"},
        {"price d 2", none, true, 59, "000000001250", 2},
        {"price d 7", none, true, 59, "000125000000", 7},
        {"price d 2 Trex", none, false, 87, "00000000001250", 2},
        {"price cut to its first digits", [](auto& r) { r.AllocationPrice = int64_t{12345678901234567}; },
         true, 59, "123456789012"},
        {"symbol cut", [](auto& r) { Set(r.ClassSymbol, "ABCDEFGH"); }, true, 22, "ABCDEF"},
        {"symbol right-aligned Trex", none, false, 53, "    AB"},
        {"trader 12345678", [](auto& r) { Set(r.TraderIdentification, "12345678"); }, true, 178, "1236"},
        {"trader 12345678 Trex", [](auto& r) { Set(r.TraderIdentification, "12345678"); }, false, 40,
         "  123 1236"},
        {"trader 000 and a blank", [](auto& r) { Set(r.TraderIdentification, "00012 9"); }, true, 178,
         "    "},
        {"trade key 12345678 Trex", [](auto& r) { r.BaseKey = BaseKey(5, 12345678); }, false, 141, "345678"},
        {"trade key 42 Trex", [](auto& r) { r.BaseKey = BaseKey(5, 42); }, false, 141, "000042"},
        {"trade key 12345678", [](auto& r) { r.BaseKey = BaseKey(5, 12345678); }, true, 236, "000012345678"},
        {"firm ABCD clearing", [](auto& r) { Set(r.FirmIdentification, "ABCD"); }, true, 149, "  D"},
        {"firm ABCD own", [](auto& r) { Set(r.FirmIdentification, "ABCD"); }, true, 248, "00D"},
        {"firm ABCDEFG", [](auto& r) { Set(r.FirmIdentification, "ABCDEFG"); }, true, 248, "DEF"},
        {"firm AB", [](auto& r) { Set(r.FirmIdentification, "AB"); }, true, 248, "000"},
        {"cancel accepted", [](auto& r) { r.ClearingStatus.Set(5); }, true, 7, "D"},
        {"cancel accepted Trex", [](auto& r) { r.ClearingStatus.Set(5); }, false, 25, "D"},
        {"future", [](auto& r) { r.ClassModel.Set(1); }, true, 36, "F"},
        {"put, sell, closing", [](auto& r) { r.CallPutCode.Set(1), r.Verb.Set(1), r.PostingAction.Set(1); },
         true, 36, "P"},
        {"sell", [](auto& r) { r.Verb.Set(1); }, false, 52, "S"},
        {"closing", [](auto& r) { r.PostingAction.Set(1); }, true, 148, "C"},
        {"order cut", [](auto& r) { Set(r.OrderNumber, "1234567890"); }, true, 109, "12345678"},
        {"account cut", [](auto& r) { Set(r.ClientAccountNumber, "ABCDEFGHIJKL"); }, false, 110,
         "ABCDEFGHIJ"},
        {"18:59:59.999 trade date",
         [](auto& r) { r.ExecutionDateTime.SetValue((1614970799) * kNano + 999000000); }, true, 14,
         "20210305"},
        {"18:59:59.999 execution date",
         [](auto& r) { r.ExecutionDateTime.SetValue((1614970799) * kNano + 999000000); }, true, 162,
         "20210305"},
        {"19:00 trade date", [](auto& r) { r.ExecutionDateTime.SetValue(1614970800 * kNano); }, true, 14,
         "20210306"},
        {"19:00 execution date", [](auto& r) { r.ExecutionDateTime.SetValue(1614970800 * kNano); }, true, 162,
         "2021030519:00"},
        {"19:00 Trex keeps the date", [](auto& r) { r.ExecutionDateTime.SetValue(1614970800 * kNano); },
         false, 27, "20210305"},
        {"invalid execution", [](auto& r) { r.ExecutionDateTime.SetValue(0); }, true, 14, "{8}AB"},
        {"invalid execution time", [](auto& r) { r.ExecutionDateTime.SetValue(0); }, true, 162, "{13}"},
        {"invalid delivery Trex", [](auto& r) { r.DeliveryDate.SetValue(0); }, false, 59, "{8}C"},
        {"control bytes", [](auto& r) { Set(r.ClientAccountNumber, "A\nB\r"); }, true, 84, "{21}A B "},
    };
    for (const Case& c : cases)
    {
        BroadcastTradeAllocation row = Row();
        c.change(row);
        const std::string line = c.bsi ? Bsi(row, nullptr, c.decimals) : Trex(row, nullptr, c.decimals);
        const std::string expected = Blanks(c.text);
        EXPECT_EQ(line.size(), (c.bsi ? ReportLines::kBsiRecordWidth : ReportLines::kTrexRecordWidth) + 2)
            << c.what;
        EXPECT_EQ(line.substr(c.column - 1, expected.size()), expected) << c.what;
    }
}

TEST(ReportLines, FirmDigitsAndTraderShortCode)
{
    EXPECT_EQ(ReportLines::FirmDigits("ABC123", '0'), "123");
    EXPECT_EQ(ReportLines::FirmDigits("ABCD", ' '), "  D");
    EXPECT_EQ(ReportLines::FirmDigits("", '0'), "000");
    EXPECT_EQ(ReportLines::TraderShortCode("00712345"), "7345");
    EXPECT_EQ(ReportLines::TraderShortCode("ABC00XYZ"), "ABCXYZ");
    EXPECT_EQ(ReportLines::TraderShortCode("0001"), "");
}

// One builder for a whole report converts each day and each date once: its lines are those of
// rows converted one by one, within a day and across the 19:00 trade-date change, on a new day,
// a year's end, a day and dates that come back, invalid values and more dates than it keeps.
TEST(ReportLines, OneBuilderForAReportGivesTheLinesOfSingleRows)
{
    constexpr int64_t day = 86400;
    constexpr int64_t d5 = 1614902400; // 2021-03-05 00:00:00 UTC
    const int64_t delivery = kDelivery * kNano;
    const std::vector<BroadcastTradeAllocation> rows = {
        RowAt((d5 + 50709) * kNano + 876000000, delivery),
        RowAt((d5 + 50710) * kNano + 1000000, delivery + 91 * day * kNano),
        RowAt((d5 + 68399) * kNano + 999000000, 0),
        RowAt((d5 + 68400) * kNano, delivery),
        RowAt((d5 + day) * kNano - 1, delivery + 1),
        RowAt((d5 + day) * kNano, delivery),
        RowAt((d5 + day + 68400) * kNano, delivery),
        RowAt((d5 + 36000) * kNano, delivery + 91 * day * kNano),
        RowAt(0, delivery),
        RowAt(1640980800 * kNano, delivery), // 2021-12-31 20:00
        RowAt((d5 + 36000) * kNano + 5, delivery),
    };
    std::vector<BroadcastTradeAllocation> many = rows;
    for (int i = 0; i < 12; ++i) // a different day and delivery date each
        many.push_back(RowAt((d5 + i * 2 * day + 70000) * kNano, delivery + (i % 10) * day * kNano));
    many.insert(many.end(), rows.begin(), rows.end());
    std::vector<std::string> lines;
    EXPECT_EQ(CountSharedBuilderDifferences(many, lines), 0);
    EXPECT_EQ(lines[3].substr(13, 8), "20210306");
    EXPECT_EQ(lines[4].substr(161, 13), "2021030523:59");
    EXPECT_EQ(lines[9].substr(13, 8), "20220101");
}

namespace
{
// The lines of rows around the changes of the clock in Berlin, through one builder, checked as
// the test below says; returns the number of failures, which go to standard error.
int CheckBuilderAcrossClockChanges()
{
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
    InitTimeModel();
    const int64_t delivery = kDelivery * kNano;
    // UTC seconds: 26, 27 and 28 March 2021 (summer time from 28 March 02:00 CET), 29
    // March, 30 and 31 October 2021 (winter time from 31 October 03:00 CEST), 26 March.
    const int64_t utc[] = {1616756400, 1616785200, 1616869800, 1616889599, 1616893199, 1616893200, 1616954400,
                           1617004800, 1635616800, 1635640200, 1635643800, 1635703200, 1616767200};
    std::vector<BroadcastTradeAllocation> rows;
    for (const int64_t seconds : utc)
        rows.push_back(RowAt(seconds * kNano + 250000000, delivery));
    std::vector<std::string> lines;
    int failures = CountSharedBuilderDifferences(rows, lines);
    const std::pair<std::size_t, const char*> expected[] = {
        {2, "20210328"}, // 27 March 19:30 CET: the trade date is the day of the change
        {6, "20210329"}, // 28 March 20:00 CEST
        {8, "20211031"}, // 30 October 20:00 CEST
    };
    for (const auto& [index, date] : expected)
        if (lines[index].substr(13, 8) != date)
        {
            std::fprintf(stderr, "trade date of row %zu: %s\n", index, lines[index].c_str());
            ++failures;
        }
    if (lines[5].substr(161, 13) != "2021032803:00" || lines[10].substr(161, 13) != "2021103102:30")
    {
        std::fprintf(stderr, "times: %s%s", lines[5].c_str(), lines[10].c_str());
        ++failures;
    }
    return failures;
}
} // namespace

// Around the changes of the clock a day's times cannot come from its start: the lines stay
// those of rows converted one by one.
TEST(ReportLines, OneBuilderAcrossClockChanges)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const int failures = CheckBuilderAcrossClockChanges();
            std::fflush(stderr);
            _exit(failures == 0 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
