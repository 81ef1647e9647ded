#include "ReportLines.h"
#include "TradeAllocationIndexes.h"

#include <cstring>

namespace
{
using TradeAllocationIndex::ClassModelFuture;
using TradeAllocationIndex::ClearingTypeAllocation;
using TradeAllocationIndex::ClearingTypeGiveUp;
using TradeAllocationIndex::IsGiveUp;
using TradeAllocationIndex::StatusCancelAccepted;
constexpr char kVerbLetters[] = "BS";
constexpr char kPostingLetters[] = "OC";
constexpr char kCallPutLetters[] = "CPOU";
constexpr int64_t kPowersOfTen[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};

// A line under construction: blanks, with fields put at 1-based columns.
class Line
{
public:
    explicit Line(std::size_t width) : mWidth(width) { std::memset(mText, ' ', width); }

    // Text left-aligned in width, cut to its first characters, filled on the right. Bytes
    // below 0x20 are written as blanks so that no server text breaks the line.
    void Left(std::size_t column, std::size_t width, std::string_view text, char fill = ' ')
    {
        char* to = mText + column - 1;
        const std::size_t n = text.size() < width ? text.size() : width;
        for (std::size_t i = 0; i < n; ++i)
            to[i] = Clean(text[i]);
        std::memset(to + n, fill, width - n);
    }
    // Text right-aligned in width, filled on the left; its first characters when longer.
    void Right(std::size_t column, std::size_t width, std::string_view text, char fill)
    {
        if (text.size() >= width)
        {
            Left(column, width, text);
            return;
        }
        char* to = mText + column - 1;
        const std::size_t pad = width - text.size();
        std::memset(to, fill, pad);
        for (std::size_t i = 0; i < text.size(); ++i)
            to[pad + i] = Clean(text[i]);
    }
    // A number zero-filled on the left, its first digits when longer; negative values, which
    // the rows never hold, as zeros.
    void Number(std::size_t column, std::size_t width, int64_t value)
    {
        char digits[24];
        std::size_t n = 0;
        uint64_t rest = value < 0 ? 0 : static_cast<uint64_t>(value);
        do
        {
            digits[sizeof digits - 1 - n++] = static_cast<char>('0' + rest % 10);
            rest /= 10;
        } while (rest != 0);
        Right(column, width, std::string_view(digits + sizeof digits - n, n), '0');
    }
    void Put(std::size_t column, char c) { mText[column - 1] = c; }
    void Put(std::size_t column, std::string_view text)
    {
        std::memcpy(mText + column - 1, text.data(), text.size());
    }

    void AppendTo(std::string& out) const
    {
        out.append(mText, mWidth);
        out.append("\r\n", 2);
    }

private:
    static char Clean(char c) { return static_cast<unsigned char>(c) < 0x20 ? ' ' : c; }

    char mText[ReportLines::kBsiRecordWidth]; // the widest line
    std::size_t mWidth;
};

// Local date "YYYYMMDD" and time "HHMMSSmmm" of a time point, or nothing when it is invalid.
struct LocalParts
{
    bool valid = false;
    char date[8];
    char time[9];
};

void TwoDigits(char* to, int value)
{
    to[0] = static_cast<char>('0' + value / 10 % 10);
    to[1] = static_cast<char>('0' + value % 10);
}

template <class Point> LocalParts PartsOf(const Point& point)
{
    LocalParts parts;
    const MExtendedTm& tm = point.GetExtendedTm();
    if (!point.IsValid() || point.GetValue() == 0) // the null point has no text either
        return parts;
    const int year = tm.tm_year + 1900;
    if (year < 0 || year > 9999)
        return parts;
    parts.valid = true;
    TwoDigits(parts.date, year / 100);
    TwoDigits(parts.date + 2, year % 100);
    TwoDigits(parts.date + 4, tm.tm_mon + 1);
    TwoDigits(parts.date + 6, tm.tm_mday);
    TwoDigits(parts.time, tm.tm_hour);
    TwoDigits(parts.time + 2, tm.tm_min);
    TwoDigits(parts.time + 4, tm.tm_sec);
    parts.time[6] = static_cast<char>('0' + tm.mMilliSeconds / 100 % 10);
    TwoDigits(parts.time + 7, tm.mMilliSeconds % 100);
    return parts;
}

// The BSI trade date: the execution's local date, one day later from 19:00:00.000 on.
LocalParts TradeDateOf(const MDateTime& execution, const LocalParts& parts)
{
    if (!parts.valid || execution.GetExtendedTm().tm_hour < 19)
        return parts;
    MDateTime next = execution;
    next.AddDays(1);
    return PartsOf(next);
}

void PutDate(Line& line, std::size_t column, const LocalParts& parts)
{
    if (parts.valid)
        line.Put(column, std::string_view(parts.date, 8));
}

std::string_view Text(const char* text)
{
    return text;
}

char Letter(const char* letters, std::size_t count, unsigned char index)
{
    return index < count ? letters[index] : ' ';
}

char CallPut(const BroadcastTradeAllocation& row)
{
    if (row.ClassModel.Get() == ClassModelFuture)
        return 'F';
    return Letter(kCallPutLetters, 4, row.CallPutCode.Get());
}

std::string_view GiveUpMarker(const BroadcastTradeAllocation& row, const BroadcastTradeAllocation* giveUp)
{
    if (IsGiveUp(row))
        return "GO";
    if (row.ClearingType.Get() == ClearingTypeAllocation && giveUp != nullptr)
        return "GI";
    return "  ";
}

// The firm of the clearing columns: the give-up firm of a Give-Up row, the firm of the
// received give-up of an Allocation row, else the row's own firm.
std::string_view ClearingFirmOf(const BroadcastTradeAllocation& row, const BroadcastTradeAllocation* giveUp)
{
    if (IsGiveUp(row))
        return Text(row.GiveUpFirm.c_str());
    if (giveUp != nullptr)
        return Text(giveUp->FirmIdentification.c_str());
    return Text(row.FirmIdentification.c_str());
}

// A Give-Up row's account without its leading at sign.
std::string_view GiveUpAccount(const BroadcastTradeAllocation& row)
{
    std::string_view account = row.ClientAccountNumber.c_str();
    if (!account.empty() && account.front() == '@')
        account.remove_prefix(1);
    return account;
}

int64_t Quantity(const BroadcastTradeAllocation& row)
{
    const int32_t volume = row.OriginalVolume.Get();
    return volume > 99999 ? 99999 : volume;
}

int64_t Price(const BroadcastTradeAllocation& row, int decimals)
{
    const int shift = 7 - (decimals < 0 ? 0 : decimals > 7 ? 7 : decimals);
    return row.AllocationPrice.Get() / kPowersOfTen[shift];
}

void PutFirmDigits(Line& line, std::size_t column, std::string_view firm, char fill)
{
    const std::string digits = ReportLines::FirmDigits(firm, fill);
    line.Left(column, 3, digits);
}
} // namespace

namespace ReportLines
{
std::string FirmDigits(std::string_view firm, char fill)
{
    std::string digits(3, fill);
    if (firm.size() > 3)
    {
        const std::string_view part = firm.substr(3, 3);
        digits.replace(3 - part.size(), part.size(), part);
    }
    return digits;
}

std::string TraderShortCode(std::string_view trader)
{
    std::string code;
    std::string_view head = trader.substr(0, 3);
    while (!head.empty() && head.front() == '0')
        head.remove_prefix(1);
    code.append(head);
    if (trader.size() >= 6)
    {
        std::string_view tail = trader.substr(5);
        tail = tail.substr(0, tail.find(' '));
        code.append(tail);
    }
    return code;
}

void AppendBsiHeader(std::string& out, std::string_view date)
{
    AppendBsiTrailer(out, 0, date);
    out[out.size() - kBsiEdgeWidth - 2 + 6] = 'H';
}

void AppendBsiTrailer(std::string& out, int32_t lineNumber, std::string_view date)
{
    Line line(kBsiEdgeWidth);
    line.Number(1, 6, lineNumber);
    line.Put(7, 'T');
    line.Number(8, 6, lineNumber);
    line.Left(14, 8, date);
    line.AppendTo(out);
}

void AppendBsiRecord(std::string& out, int32_t n, const BroadcastTradeAllocation& row,
                     const BroadcastTradeAllocation* giveUp, int decimals)
{
    const bool isGiveUp = IsGiveUp(row);
    const LocalParts execution = PartsOf(row.ExecutionDateTime);
    Line line(kBsiRecordWidth);
    line.Number(1, 6, n);
    line.Put(7, row.ClearingStatus.Get() == StatusCancelAccepted ? 'D' : 'A');
    line.Number(8, 6, n);
    PutDate(line, 14, TradeDateOf(row.ExecutionDateTime, execution));
    line.Left(22, 6, row.ClassSymbol.c_str());
    PutDate(line, 28, PartsOf(row.DeliveryDate));
    line.Put(36, CallPut(row));
    line.Number(37, 8, row.StrikePrice.Get() / 10);
    line.Put(53, Letter(kVerbLetters, 2, row.Verb.Get()));
    line.Number(54, 5, Quantity(row));
    line.Number(59, 12, Price(row, decimals));
    if (!isGiveUp)
        line.Right(84, 25, row.ClientAccountNumber.c_str(), ' ');
    line.Right(109, 8, row.OrderNumber.c_str(), '0');
    if (!isGiveUp)
        line.Put(148, Letter(kPostingLetters, 2, row.PostingAction.Get()));
    PutFirmDigits(line, 149, ClearingFirmOf(row, giveUp), ' ');
    PutDate(line, 162, execution);
    if (execution.valid)
    {
        line.Put(170, std::string_view(execution.time, 2));
        line.Put(172, ':');
        line.Put(173, std::string_view(execution.time + 2, 2));
        line.Put(192, std::string_view(execution.time, 6));
    }
    line.Left(178, 4, TraderShortCode(row.TraderIdentification.c_str()));
    PutFirmDigits(line, 186, row.OppositeFirmIdentification.c_str(), ' ');
    line.Put(207, 'N');
    line.Put(209, "NT");
    line.Put(211, GiveUpMarker(row, giveUp));
    line.Number(236, 12, row.BaseKey.Identifier.Get());
    PutFirmDigits(line, 248, row.FirmIdentification.c_str(), '0');
    line.Put(251, '0');
    if (isGiveUp)
        line.Left(252, 30, GiveUpAccount(row));
    line.AppendTo(out);
}

void AppendTrexRecord(std::string& out, const BroadcastTradeAllocation& row,
                      const BroadcastTradeAllocation* giveUp, int decimals)
{
    const bool isGiveUp = IsGiveUp(row);
    const bool giveUpRecord =
        isGiveUp || (row.ClearingType.Get() == ClearingTypeAllocation && giveUp != nullptr);
    const LocalParts execution = PartsOf(row.ExecutionDateTime);
    const std::string trader = TraderShortCode(row.TraderIdentification.c_str());
    Line line(giveUpRecord ? kTrexGiveUpWidth : kTrexRecordWidth);
    line.Put(1, "AUD0");
    if (execution.valid)
        line.Put(5, std::string_view(execution.time, 8));
    line.Put(21, "0000");
    line.Put(25, row.ClearingStatus.Get() == StatusCancelAccepted ? 'D' : 'A');
    line.Put(26, '2');
    PutDate(line, 27, execution);
    line.Put(35, "   RW");
    if (giveUpRecord)
        PutFirmDigits(line, 42, row.FirmIdentification.c_str(), ' ');
    else
        line.Left(42, 3, std::string_view(row.TraderIdentification.c_str()).substr(0, 3));
    line.Left(46, 4, trader);
    line.Put(50, "00");
    line.Put(52, Letter(kVerbLetters, 2, row.Verb.Get()));
    line.Right(53, 6, row.ClassSymbol.c_str(), ' ');
    PutDate(line, 59, PartsOf(row.DeliveryDate));
    line.Put(67, CallPut(row));
    line.Number(68, 8, row.StrikePrice.Get() / 10);
    PutFirmDigits(line, 79, row.OppositeFirmIdentification.c_str(), ' ');
    line.Number(87, 14, Price(row, decimals));
    line.Number(102, 5, Quantity(row));
    if (!isGiveUp)
        line.Right(110, 10, row.ClientAccountNumber.c_str(), ' ');
    line.Put(121, "00");
    line.Right(123, 8, row.OrderNumber.c_str(), '0');
    if (!isGiveUp)
        line.Put(140, Letter(kPostingLetters, 2, row.PostingAction.Get()));
    const int32_t identifier = row.BaseKey.Identifier.Get();
    line.Number(141, 6, identifier < 0 ? 0 : identifier % 1000000);
    line.Left(155, 4, trader);
    line.Put(160, GiveUpMarker(row, giveUp));
    line.Put(162, "00");
    if (giveUpRecord)
    {
        line.Put(186, "A2   RW");
        PutFirmDigits(line, 195, ClearingFirmOf(row, giveUp), ' ');
        if (!isGiveUp)
            line.Right(198, 15, row.ClientAccountNumber.c_str(), ' ');
        else
            line.Left(213, 30, GiveUpAccount(row));
    }
    line.AppendTo(out);
}
} // namespace ReportLines
