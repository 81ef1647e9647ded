/*
 * Builds fixed-width report lines from trade allocations, in a BSI and a TREX layout. Each line
 * starts as a copy of a constant pattern appended to the output, and Line then writes the fields
 * over its blanks. A Builder remembers days and dates it has converted, so that further rows of
 * the same day skip the locked time conversion and get their digits by arithmetic. These caches
 * change without a lock of their own, so a Builder must not be used by two threads at once.
 */
#include "ReportLines.h"

#include "MIToA.h"
#include "TradeAllocationIndexes.h"

#include <bit>
#include <cstring>
#include <initializer_list>
#include <mutex>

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
// Must agree with the hour tested in TradeDateOf; LearnDay checks that both rules give the same
// date before it keeps a day.
constexpr int64_t kTradeDateStart = 19 * kNanoPerHour;
// The index is the exponent, so kPowersOfTen[width] is the first value too long for width digits.
// 10 to the 19th is the last power that fits 64 bits.
constexpr uint64_t kPowersOfTen[] = {1ULL,
                                     10ULL,
                                     100ULL,
                                     1000ULL,
                                     10000ULL,
                                     100000ULL,
                                     1000000ULL,
                                     10000000ULL,
                                     100000000ULL,
                                     1000000000ULL,
                                     10000000000ULL,
                                     100000000000ULL,
                                     1000000000000ULL,
                                     10000000000000ULL,
                                     100000000000000ULL,
                                     1000000000000000ULL,
                                     10000000000000000ULL,
                                     100000000000000000ULL,
                                     1000000000000000000ULL,
                                     10000000000000000000ULL};

// The blanks and constant fields of a line, with its CR LF: each line starts as a copy of it.
template <std::size_t Width> struct Pattern
{
    struct Field
    {
        std::size_t column;
        std::string_view text;
    };
    // The patterns below are constexpr, so a field that runs past the array fails to compile.
    // Columns count from 1: the "N" of column 207 goes to text[206].
    constexpr Pattern(std::initializer_list<Field> fields) : text{}
    {
        for (char& c : text)
            c = ' ';
        for (const Field& field : fields)
            for (std::size_t i = 0; i < field.text.size(); ++i)
                text[field.column - 1 + i] = field.text[i];
        text[Width] = '\r';
        text[Width + 1] = '\n';
    }
    // Has no terminating zero, so it is always copied with its explicit size.
    char text[Width + 2];
};

// The "T" in column 7 is the trailer's mark, which AppendBsiHeader replaces.
constexpr Pattern<ReportLines::kBsiEdgeWidth> kBsiEdgePattern{{7, "T"}};
constexpr Pattern<ReportLines::kBsiRecordWidth> kBsiPattern{{207, "N"}, {209, "NT"}, {251, "0"}};
constexpr Pattern<ReportLines::kTrexRecordWidth> kTrexPattern{
    {1, "AUD0"}, {21, "0000"}, {26, "2"}, {38, "RW"}, {50, "00"}, {121, "00"}, {162, "00"}};
// Repeats the constants of kTrexPattern and adds those at 186 and 191; a change to a shared column
// belongs in both.
constexpr Pattern<ReportLines::kTrexGiveUpWidth> kTrexGiveUpPattern{{1, "AUD0"}, {21, "0000"}, {26, "2"},
                                                                    {38, "RW"},  {50, "00"},   {121, "00"},
                                                                    {162, "00"}, {186, "A2"},  {191, "RW"}};

// The eight digit characters of a value below 100,000,000, the first in the lowest byte: two-
// digit groups computed side by side and put together in a register.
uint64_t EightDigits(uint32_t value)
{
    static_assert(std::endian::native == std::endian::little, "digits are stored from the lowest byte on");
    const auto pair = [](uint32_t group)
    {
        uint16_t text;
        std::memcpy(&text, MIToA::msDigitGroup[group].data() + 2, 2);
        return uint64_t{text};
    };
    // For 12345678, high is 1234 and low is 5678. The pairs 12, 34, 56 and 78 go to bytes 0, 2, 4
    // and 6, so that the value stored in memory reads "12345678".
    const uint32_t high = value / 10000;
    const uint32_t low = value % 10000;
    return pair(high / 100) | pair(high % 100) << 16 | pair(low / 100) << 32 | pair(low % 100) << 48;
}

// The time caches of the process are kept for one thread: the conversions of builders on
// several threads take turns.
std::mutex& ConversionLock()
{
    static std::mutex lock;
    return lock;
}

// Without the cast, bytes from 0x80 on would be negative where char is signed and turn into
// blanks.
char Clean(char c)
{
    return static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
}

// A line under construction at the end of the output: a copy of its pattern, with fields put
// at 1-based columns. Every field that is not a constant of the pattern is blank there.
class Line
{
public:
    // A line already made, at its first character.
    explicit Line(char* text) : mText(text) {}
    template <std::size_t Width> Line(std::string& out, const Pattern<Width>& pattern)
    {
        // The pointer is taken after the append, which may move the string's memory. For the same
        // reason a Line must not be used once the output has grown again.
        const std::size_t start = out.size();
        out.append(pattern.text, Width + 2);
        mText = out.data() + start;
    }

    char* At(std::size_t column) { return mText + column - 1; }

    // Text left-aligned in width, cut to its first characters, blank on the right. Bytes
    // below 0x20 are written as blanks so that no server text breaks the line.
    void Left(std::size_t column, std::size_t width, const char* text)
    {
        // Columns after the end of the text are not touched: the blanks on the right are those of
        // the pattern, so a field should be put only once.
        char* to = At(column);
        for (std::size_t i = 0; i < width && text[i] != '\0'; ++i)
            to[i] = Clean(text[i]);
    }
    void Left(std::size_t column, std::size_t width, std::string_view text)
    {
        char* to = At(column);
        for (std::size_t i = 0; i < width && i < text.size(); ++i)
            to[i] = Clean(text[i]);
    }
    // Text right-aligned in width, filled on the left; its first characters when longer.
    void Right(std::size_t column, std::size_t width, const char* text, char fill)
    {
        // Counts no further than width, so a longer text loses its end and needs no filling. "123"
        // in a width of 8 with '0' becomes "00000123".
        std::size_t n = 0;
        while (n < width && text[n] != '\0')
            ++n;
        char* to = At(column);
        const std::size_t pad = width - n;
        for (std::size_t i = 0; i < pad; ++i)
            to[i] = fill;
        for (std::size_t i = 0; i < n; ++i)
            to[pad + i] = Clean(text[i]);
    }
    // A number zero-filled on the left in at most 16 columns, its first digits when longer;
    // negative values, which the rows never hold, as zeros.
    void Number(std::size_t column, std::size_t width, int64_t value)
    {
        uint64_t digits = value < 0 ? 0 : static_cast<uint64_t>(value);
        // Finds the number of digits and divides the surplus away. In 6 columns, 12345678 has 8
        // digits and is divided by 100, which leaves 123456.
        if (digits >= kPowersOfTen[width])
        {
            std::size_t count = width + 1;
            while (count < std::size(kPowersOfTen) && digits >= kPowersOfTen[count])
                ++count;
            digits /= kPowersOfTen[count - width];
        }
        // Eight digits at a time, stored from registers.
        char* to = At(column);
        const uint64_t low = EightDigits(static_cast<uint32_t>(digits % 100000000));
        if (width <= 8)
        {
            // The lowest byte is the first character, so the shift drops leading zeros. A width of
            // 6 shifts by 16 bits and keeps the last six of the eight digits.
            const uint64_t text = low >> (8 * (8 - width));
            std::memcpy(to, &text, width);
            return;
        }
        // The columns before the last eight. In a width of 12, 123456789012 gives the upper group
        // "00001234", shifted by 32 bits to "1234", and the lower group "56789012".
        const uint64_t high =
            EightDigits(static_cast<uint32_t>(digits / 100000000 % 100000000)) >> (8 * (16 - width));
        std::memcpy(to, &high, width - 8);
        std::memcpy(to + width - 8, &low, 8);
    }
    void Put(std::size_t column, char c) { mText[column - 1] = c; }
    void Put(std::size_t column, const char* text, std::size_t size)
    {
        std::memcpy(mText + column - 1, text, size);
    }

private:
    char* mText;
};

void TwoDigits(char* to, int value)
{
    // The remainder of the unsigned value keeps the index below 100 whatever the value is.
    std::memcpy(to, MIToA::msDigitGroup[static_cast<unsigned>(value) % 100].data() + 2, 2);
}

// Local date "YYYYMMDD" and time "HHMMSSmmm" of a time point, converted one by one, or nothing
// when it is invalid.
struct LocalParts
{
    // While this is false, date and time hold nothing defined and must not be printed.
    bool valid = false;
    char date[8];
    char time[9];
};

template <class Point> LocalParts PartsOf(const Point& point)
{
    LocalParts parts;
    const MExtendedTm& tm = point.GetExtendedTm();
    if (!point.IsValid() || point.GetValue() == 0) // the null point has no text either
        return parts;
    const int year = tm.tm_year + 1900;
    // The date has four columns for the year, so a year that does not fit makes the whole point
    // invalid.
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
    std::memcpy(parts.time + 6,
                MIToA::msDigitGroup[static_cast<unsigned>(tm.mMilliSeconds) % 1000].data() + 1, 3);
    return parts;
}

LocalParts PartsAt(int64_t value)
{
    MDateTime point(MDateTime::NoInit);
    point.SetValue(value);
    return PartsOf(point);
}

// The BSI trade date: the execution's local date, one day later from 19:00:00.000 on.
LocalParts TradeDateOf(const MDateTime& execution, const LocalParts& parts)
{
    // An execution on 5 March at 18:59:59 keeps 5 March, and one at 19:00:00 gets 6 March.
    if (!parts.valid || execution.GetExtendedTm().tm_hour < 19)
        return parts;
    MDateTime next = execution;
    next.AddDays(1);
    return PartsOf(next);
}

bool SameDate(const LocalParts& a, const LocalParts& b)
{
    // Two invalid points do not count as the same date.
    return a.valid && b.valid && std::memcmp(a.date, b.date, 8) == 0;
}

// A valid instant at the given time of day.
bool IsAt(const LocalParts& parts, const char* time)
{
    return parts.valid && std::memcmp(parts.time, time, 9) == 0;
}

char Letter(const char* letters, std::size_t count, unsigned char index)
{
    // An index beyond the letters gives a blank: for the verbs, 0 is 'B', 1 is 'S' and 2 or more
    // is ' '. The count leaves out the terminating zero of the array.
    return index < count ? letters[index] : ' ';
}

char CallPut(const BroadcastTradeAllocation& row)
{
    // Tested first, so that whatever call/put code a future carries is ignored.
    if (row.ClassModel.Get() == ClassModelFuture)
        return 'F';
    return Letter(kCallPutLetters, 4, row.CallPutCode.Get());
}

void PutGiveUpMarker(Line& line, std::size_t column, const BroadcastTradeAllocation& row,
                     const BroadcastTradeAllocation* giveUp)
{
    // The row's own type decides before giveUp is looked at. Rows that fit neither case keep the
    // pattern's blanks.
    if (IsGiveUp(row))
        line.Put(column, "GO", 2);
    else if (row.ClearingType.Get() == ClearingTypeAllocation && giveUp != nullptr)
        line.Put(column, "GI", 2);
}

// The firm of the clearing columns: the give-up firm of a Give-Up row, the firm of the
// received give-up of an Allocation row, else the row's own firm.
const char* ClearingFirmOf(const BroadcastTradeAllocation& row, const BroadcastTradeAllocation* giveUp)
{
    if (IsGiveUp(row))
        return row.GiveUpFirm.c_str();
    if (giveUp != nullptr)
        return giveUp->FirmIdentification.c_str();
    return row.FirmIdentification.c_str();
}

// A Give-Up row's account without its leading at sign.
const char* GiveUpAccount(const BroadcastTradeAllocation& row)
{
    const char* account = row.ClientAccountNumber.c_str();
    return account[0] == '@' ? account + 1 : account;
}

// The price with d decimals: shift = 7 - d, by constant divisors, so that no row pays for a
// division by a variable.
int64_t PriceOf(const BroadcastTradeAllocation& row, int shift)
{
    // The stored price has seven decimals, and surplus ones are cut off, not rounded. 12.345 is
    // stored as 123450000; with two decimals the shift is 5 and the result 1234.
    const int64_t price = row.AllocationPrice.Get();
    switch (shift)
    {
    case 0:
        return price;
    case 1:
        return price / 10;
    case 2:
        return price / 100;
    case 3:
        return price / 1000;
    case 4:
        return price / 10000;
    case 5:
        return price / 100000;
    case 6:
        return price / 1000000;
    // Reached with a shift of 7 only, as the Builder's constructor keeps the shift between 0 and
    // 7.
    default:
        return price / 10000000;
    }
}

int64_t Quantity(const BroadcastTradeAllocation& row)
{
    const int32_t volume = row.OriginalVolume.Get();
    // Its fields have five columns and Number would keep the first digits of a longer value,
    // showing 123456 as 12345. The limit shows 99999 instead.
    return volume > 99999 ? 99999 : volume;
}

// The 4th to 6th characters of a firm code, right-aligned in three with the fill character.
void PutFirmDigits(Line& line, std::size_t column, const char* firm, char fill)
{
    // "ABC045" gives "045", "ABC12" gives the fill character and "12", and a code of three
    // characters or fewer gives three fill characters. Nothing is read past the terminating zero.
    std::size_t size = 0;
    while (size < 6 && firm[size] != '\0')
        ++size;
    const std::size_t part = size > 3 ? size - 3 : 0;
    char* to = line.At(column);
    for (std::size_t i = 0; i < 3 - part; ++i)
        to[i] = fill;
    for (std::size_t i = 0; i < part; ++i)
        to[3 - part + i] = Clean(firm[3 + i]);
}

// The first four characters of the trader's short code, as its fields show it.
struct TraderCode
{
    // Takes the first three characters without their leading zeros, then those from the sixth on
    // up to a blank; the fourth and fifth are skipped. "012AB7" gives "127". The rule is that of
    // TraderShortCode, stopped at four characters, so the two must change together.
    explicit TraderCode(const char* trader)
    {
        std::size_t head = 0;
        while (head < 3 && trader[head] != '\0')
            ++head;
        for (std::size_t i = 0; i < head; ++i)
            if (size > 0 || trader[i] != '0')
                text[size++] = trader[i];
        // Tested one after the other, so that no character behind the terminating zero is read.
        if (head == 3 && trader[3] != '\0' && trader[4] != '\0' && trader[5] != '\0')
            for (std::size_t i = 5; size < 4 && trader[i] != '\0' && trader[i] != ' '; ++i)
                text[size++] = trader[i];
    }
    void PutTo(Line& line, std::size_t column) const
    {
        char* to = line.At(column);
        for (std::size_t i = 0; i < size; ++i)
            to[i] = Clean(text[i]);
    }

    // Not zero-terminated: only the first size characters are set.
    char text[4];
    std::size_t size = 0;
};
} // namespace

namespace ReportLines
{
// Follows the rule of PutFirmDigits for a string, but leaves control characters as they are:
// "ABC1" filled with '0' gives "001".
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
    // A shorter trader has no sixth character, and its code is the head alone.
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
    // A header is a trailer numbered 0 with another letter. The size less the width and the CR LF
    // is the start of the line just added, and 6 further is column 7.
    out[out.size() - kBsiEdgeWidth - 2 + 6] = 'H';
}

void AppendBsiTrailer(std::string& out, int32_t lineNumber, std::string_view date)
{
    Line line(out, kBsiEdgePattern);
    line.Number(1, 6, lineNumber);
    line.Number(8, 6, lineNumber);
    line.Left(14, 8, date);
}

// Numbers a finished record in place, so its final number may be settled after it was built. Each
// field is rewritten in all six digits, so nothing of the earlier number remains.
void NumberBsiRecord(char* record, int32_t n)
{
    Line line(record);
    line.Number(1, 6, n);
    line.Number(8, 6, n);
}

void AppendBsiRecord(std::string& out, int32_t n, const BroadcastTradeAllocation& row,
                     const BroadcastTradeAllocation* giveUp, int decimals)
{
    // A Builder made for one record starts with empty caches; for many rows, one Builder kept over
    // all of them saves the conversions.
    Builder(decimals).AppendBsiRecord(out, n, row, giveUp);
}

void AppendTrexRecord(std::string& out, const BroadcastTradeAllocation& row,
                      const BroadcastTradeAllocation* giveUp, int decimals)
{
    Builder(decimals).AppendTrexRecord(out, row, giveUp);
}

// Decimals outside 0 to 7 are brought to the nearer limit: 2 gives a shift of 5, and 9 gives 0.
Builder::Builder(int decimals) : mShift(7 - (decimals < 0 ? 0 : decimals > 7 ? 7 : decimals)) {}

void Builder::AppendBsiRecord(std::string& out, int32_t n, const BroadcastTradeAllocation& row,
                              const BroadcastTradeAllocation* giveUp)
{
    const bool isGiveUp = IsGiveUp(row);
    // Refers to the member that the next ExecutionOf call overwrites, so it serves this record
    // only.
    const Execution& execution = ExecutionOf(row.ExecutionDateTime);
    Line line(out, kBsiPattern);
    line.Number(1, 6, n);
    line.Put(7, row.ClearingStatus.Get() == StatusCancelAccepted ? 'D' : 'A');
    line.Number(8, 6, n);
    if (execution.tradeDateValid)
        line.Put(14, execution.tradeDate, 8);
    line.Left(22, 6, row.ClassSymbol.c_str());
    // The text lies in the date cache, where a later DateOf call may replace it, so it is copied
    // at once. Without a valid date the columns stay blank.
    if (const char* delivery = DateOf(row.DeliveryDate))
        line.Put(28, delivery, 8);
    line.Put(36, CallPut(row));
    // The last digit of the stored strike is dropped: 123450 is written as "00012345".
    line.Number(37, 8, row.StrikePrice.Get() / 10);
    line.Put(53, Letter(kVerbLetters, 2, row.Verb.Get()));
    line.Number(54, 5, Quantity(row));
    line.Number(59, 12, PriceOf(row, mShift));
    // The account of a Give-Up row goes to column 252 instead, without its at sign.
    if (!isGiveUp)
        line.Right(84, 25, row.ClientAccountNumber.c_str(), ' ');
    line.Right(109, 8, row.OrderNumber.c_str(), '0');
    if (!isGiveUp)
        line.Put(148, Letter(kPostingLetters, 2, row.PostingAction.Get()));
    PutFirmDigits(line, 149, ClearingFirmOf(row, giveUp), ' ');
    if (execution.valid)
    {
        // An execution at 14:05:09 puts "14:05" at column 170 and "140509" at column 192.
        line.Put(162, execution.date, 8);
        line.Put(170, execution.time, 2);
        line.Put(172, ':');
        line.Put(173, execution.time + 2, 2);
        line.Put(192, execution.time, 6);
    }
    TraderCode(row.TraderIdentification.c_str()).PutTo(line, 178);
    PutFirmDigits(line, 186, row.OppositeFirmIdentification.c_str(), ' ');
    PutGiveUpMarker(line, 211, row, giveUp);
    line.Number(236, 12, row.BaseKey.Identifier.Get());
    // Filled with zeros, unlike the other firm fields, and followed directly by the pattern's "0"
    // in column 251.
    PutFirmDigits(line, 248, row.FirmIdentification.c_str(), '0');
    if (isGiveUp)
        line.Left(252, 30, GiveUpAccount(row));
}

void Builder::AppendTrexRecord(std::string& out, const BroadcastTradeAllocation& row,
                               const BroadcastTradeAllocation* giveUp)
{
    const bool isGiveUp = IsGiveUp(row);
    const bool giveUpRecord =
        isGiveUp || (row.ClearingType.Get() == ClearingTypeAllocation && giveUp != nullptr);
    const Execution& execution = ExecutionOf(row.ExecutionDateTime);
    const TraderCode trader(row.TraderIdentification.c_str());
    // The pattern settles the length of the line. Columns beyond the shorter record exist only in
    // the give-up form, so they may be written only when giveUpRecord is true.
    Line line = giveUpRecord ? Line(out, kTrexGiveUpPattern) : Line(out, kTrexPattern);
    if (execution.valid)
    {
        // Eight of the nine time digits: the last digit of the milliseconds is cut off, so
        // 14:05:09.123 gives "14050912".
        line.Put(5, execution.time, 8);
        line.Put(27, execution.date, 8);
    }
    line.Put(25, row.ClearingStatus.Get() == StatusCancelAccepted ? 'D' : 'A');
    if (giveUpRecord)
        PutFirmDigits(line, 42, row.FirmIdentification.c_str(), ' ');
    else
        line.Left(42, 3, row.TraderIdentification.c_str());
    trader.PutTo(line, 46);
    line.Put(52, Letter(kVerbLetters, 2, row.Verb.Get()));
    line.Right(53, 6, row.ClassSymbol.c_str(), ' ');
    if (const char* delivery = DateOf(row.DeliveryDate))
        line.Put(59, delivery, 8);
    line.Put(67, CallPut(row));
    line.Number(68, 8, row.StrikePrice.Get() / 10);
    PutFirmDigits(line, 79, row.OppositeFirmIdentification.c_str(), ' ');
    line.Number(87, 14, PriceOf(row, mShift));
    line.Number(102, 5, Quantity(row));
    if (!isGiveUp)
        line.Right(110, 10, row.ClientAccountNumber.c_str(), ' ');
    line.Right(123, 8, row.OrderNumber.c_str(), '0');
    if (!isGiveUp)
        line.Put(140, Letter(kPostingLetters, 2, row.PostingAction.Get()));
    const int32_t identifier = row.BaseKey.Identifier.Get();
    // Keeps the last six digits, where Number alone would keep the first: 12345678 becomes 345678.
    line.Number(141, 6, identifier < 0 ? 0 : identifier % 1000000);
    trader.PutTo(line, 155);
    PutGiveUpMarker(line, 160, row, giveUp);
    if (giveUpRecord)
    {
        PutFirmDigits(line, 195, ClearingFirmOf(row, giveUp), ' ');
        // An allocation received by give-up shows its own account here, right-aligned; a Give-Up
        // row shows its account from column 213 on, left-aligned.
        if (!isGiveUp)
            line.Right(198, 15, row.ClientAccountNumber.c_str(), ' ');
        else
            line.Left(213, 30, GiveUpAccount(row));
    }
}

// Answers from a learned day by arithmetic on the distance from its midnight. An instant outside
// these days goes through the full conversion, which also tries to learn its day for the rows that
// follow.
const Builder::Execution& Builder::ExecutionOf(const MDateTime& execution)
{
    const int64_t value = execution.GetValue();
    for (const Day& day : mDays)
        if (value >= day.start && value < day.end)
        {
            // 14:05:09.123 is 50709123 milliseconds after midnight. Second 50709 then gives hour
            // 14, minute 845 % 60 = 5 and second 9.
            const int64_t ms = (value - day.start) / 1000000;
            const int32_t second = static_cast<int32_t>(ms / 1000);
            mExecution.valid = true;
            mExecution.tradeDateValid = true;
            std::memcpy(mExecution.date, day.date, 8);
            TwoDigits(mExecution.time, second / 3600);
            TwoDigits(mExecution.time + 2, second / 60 % 60);
            TwoDigits(mExecution.time + 4, second % 60);
            std::memcpy(mExecution.time + 6, MIToA::msDigitGroup[static_cast<uint32_t>(ms % 1000)].data() + 1,
                        3);
            std::memcpy(mExecution.tradeDate, value - day.start >= kTradeDateStart ? day.nextDate : day.date,
                        8);
            return mExecution;
        }

    // Held until the return, so it also covers the conversions in LearnDay, which must not take
    // this lock again.
    const std::lock_guard lock(ConversionLock());
    const LocalParts parts = PartsOf(execution);
    const LocalParts trade = TradeDateOf(execution, parts);
    mExecution.valid = parts.valid;
    std::memcpy(mExecution.date, parts.date, 8);
    std::memcpy(mExecution.time, parts.time, 9);
    mExecution.tradeDateValid = trade.valid;
    std::memcpy(mExecution.tradeDate, trade.date, 8);
    if (parts.valid)
        LearnDay(value);
    return mExecution;
}

// Keeps the local day of value for the fast path of ExecutionOf, but only after the full
// conversion has confirmed its limits and trade dates. A day that fails a check is not kept, and
// its rows go on through the full conversion.
void Builder::LearnDay(int64_t value)
{
    const int64_t utcDay = value / kNanoPerDay;
    if (utcDay == mUnlearnedDay)
        return;
    // Noted before the checks and cleared when they pass, so that further rows of a day that
    // cannot be learned do not repeat the checks each time.
    mUnlearnedDay = utcDay;
    MDateTime point(MDateTime::NoInit);
    point.SetValue(value);
    const MExtendedTm& tm = point.GetExtendedTm();
    // Takes off the time of day and the fraction of the second, which leads to local midnight if
    // the clock did not change in between; the checks below find out.
    const int64_t start =
        value - (static_cast<int64_t>(tm.tm_hour) * 3600 + tm.tm_min * 60 + tm.tm_sec) * kNanoPerSecond -
        value % kNanoPerSecond;
    // Both days run from 00:00:00.000 to 23:59:59.999 of one date: no clock change in either,
    // so the instants of the first are its start plus their time of day, and from 19:00 on
    // their trade date is the date of the next.
    const LocalParts first = PartsAt(start);
    const LocalParts last = PartsAt(start + kNanoPerDay - 1);
    const LocalParts next = PartsAt(start + kNanoPerDay);
    const LocalParts nextLast = PartsAt(start + 2 * kNanoPerDay - 1);
    if (!IsAt(first, "000000000") || !IsAt(last, "235959999") || !SameDate(first, last) ||
        !IsAt(next, "000000000") || !IsAt(nextLast, "235959999") || !SameDate(next, nextLast))
        return;
    // The first and last instants of the evening are put through the rule of TradeDateOf itself,
    // so the stored nextDate cannot differ from what the slow path would give.
    for (const int64_t at : {start + kTradeDateStart, start + kNanoPerDay - 1})
    {
        MDateTime execution(MDateTime::NoInit);
        execution.SetValue(at);
        if (!SameDate(TradeDateOf(execution, PartsOf(execution)), next))
            return;
    }
    mUnlearnedDay = -1;
    // The slots are used in turn, so a new day replaces the one learned longest ago.
    Day& day = mDays[mNextDay];
    mNextDay = (mNextDay + 1) % kDays;
    day.start = start;
    day.end = start + kNanoPerDay;
    std::memcpy(day.date, first.date, 8);
    std::memcpy(day.nextDate, next.date, 8);
}

// Gives the eight date characters, or null for an invalid date. Invalid dates are remembered too,
// so they are converted once and not for each row. The text is not zero-terminated by this code
// and stays valid until its slot is used again.
const char* Builder::DateOf(const MDate& date)
{
    const int64_t value = date.GetValue();
    // The known flag keeps an unused slot from matching a date by its value.
    for (const Date& known : mDates)
        if (known.known && known.value == value)
            return known.valid ? known.text : nullptr;
    // The lambda limits the lock to the conversion; the cache belongs to this Builder and is
    // filled after the lock is released.
    const LocalParts parts = [&]
    {
        const std::lock_guard lock(ConversionLock());
        return PartsOf(date);
    }();
    Date& known = mDates[mNextDate];
    mNextDate = (mNextDate + 1) % kDates;
    known.known = true;
    known.value = value;
    known.valid = parts.valid;
    std::memcpy(known.text, parts.date, 8);
    return known.valid ? known.text : nullptr;
}
} // namespace ReportLines
