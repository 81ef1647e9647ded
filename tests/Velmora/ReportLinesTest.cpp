#include "ReportLines.h"
#include "ReportTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{
using reporttest::Blanks;
using reporttest::GiveUpRow;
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
