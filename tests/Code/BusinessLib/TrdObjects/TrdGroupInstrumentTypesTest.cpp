// Value types of the group, instrument, clearing-info and notification records.

#include "TrdGroup.h"
#include "TrdInstrument.h"
#include "TrdMatchClearingInfo.h"
#include "TrdNotification.h"

#include "MDescFormat.h"
#include "MException.h"
#include "MMsgFormat.h"
#include "MTInterface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
// This byte ends the wire fields of variable length, such as integers and bounded texts.
// Single-character codes and padded texts of fixed width travel without it.
const std::string kGroupDelimiter = "\xfe";

// Reads the text into a freshly constructed T, so an expected result for a refused or empty text
// shows what SetCharArray leaves in a new object, not a leftover from an earlier case.
template <class T> T FromTextTrdGroupInstrumentTypes(const std::string& text)
{
    T value;
    value.SetCharArray(text.data(), text.size(), true);
    return value;
}

// The result is cut at the position the format reached, so it needs no terminator and holds
// exactly the bytes written. The buffer has 64 bytes; the longest form used here, a number sent as
// two words with their delimiters, stays well under that.
template <class T> std::string WireTrdGroupInstrumentTypes(const T& value)
{
    char buffer[64];
    MMsgFormat format(buffer, sizeof buffer, true);
    value.GetMsgFormat(format);
    return std::string(buffer, static_cast<std::size_t>(format.GetPos()));
}

// The message is taken by value because the format works on a mutable character buffer. That copy
// lives until the read is finished, so callers may pass a temporary string.
template <class T> void ReadGroupWire(T& value, std::string message)
{
    MMsgFormat format(message.data(), static_cast<int32_t>(message.size()), false);
    value.SetMsgFormat(format);
}

// Returns an empty text when the read succeeds, so comparing with a non-empty message also proves
// that an exception was thrown. The value comes by reference, which lets a caller look at what a
// failed read left in it.
template <class T> std::string ExceptionText(T& value, const std::string& message)
{
    try
    {
        ReadGroupWire(value, message);
    }
    catch (const MException& e)
    {
        return e.mText;
    }
    return "";
}

// Builds the string from the reported length and ignores the terminated flag, so the characters
// need not end in a zero byte.
template <class T> std::string CharArrayTrdGroupInstrumentTypes(const T& value)
{
    uint64_t length = 0;
    bool terminated = false;
    const char* text = value.GetCharArray(length, terminated);
    return std::string(text, length);
}

// Gets the text as a grid column shows it. The column is bound to the address of value, and Get
// with a null record reads that bound object, so value must outlive the column.
template <class T> std::string CellTrdGroupInstrumentTypes(T& value)
{
    std::unique_ptr<MInterface> column(MNewInterface(&value));
    uint64_t length = 0;
    const char* text = column->Get(nullptr, length);
    return std::string(text, length);
}

// Cuts out the part between the first opening and the last closing bracket. A verbose field holds
// two bracketed parts, so the inner brackets stay in the result: for a currency holding Q it is
// Q]-->[SEK.
template <class T> std::string DescriptionTrdGroupInstrumentTypes(const T& value, bool verbose)
{
    std::string out;
    MDescFormat format(";", 0, verbose);
    format.set_Stream(out);
    format.Initialise("", true);
    value.GetDescFormat(format, "F");
    const std::size_t open = out.find('[');
    return out.substr(open + 1, out.rfind(']') - open - 1);
}

// Writes source into a string and reads value from that same string. Writer and reader need the
// same delimiter, verbosity and field name F; the last argument of Initialise is true for writing
// and false for reading.
template <class T> void ReadDescription(T& value, const T& source, bool verbose)
{
    std::string out;
    MDescFormat writer(";", 0, verbose);
    writer.set_Stream(out);
    writer.Initialise("", true);
    source.GetDescFormat(writer, "F");
    MDescFormat reader(";", 0, verbose);
    reader.set_Stream(out);
    reader.Initialise("", false);
    value.SetDescFormat(reader, "F");
}

// The checks return a null pointer for an accepted text. Mapping it to an empty string lets
// accepted and refused texts be compared in the same way, without building a string from null.
std::string CheckTrdGroupInstrumentTypes(const char* message)
{
    return message ? message : "";
}

// Values of one column in grid order (Smaller of a column over the values).
template <class T> std::vector<std::string> GridOrder(std::vector<T> values)
{
    // The column needs an object to bind to, and the probe serves for that. The values compared
    // are passed to Smaller by address, so the probe's own content plays no part in the order.
    T probe;
    std::unique_ptr<MInterface> column(MNewInterface(&probe));
    column->SetOffSet(&probe);
    // Smaller must be a strict ordering here, as std::sort requires. The order of two values it
    // finds equal is not fixed, so the lists passed in hold distinct names.
    std::sort(values.begin(), values.end(), [&](const T& a, const T& b) { return column->Smaller(&a, &b); });
    std::vector<std::string> names;
    for (T& v : values)
        names.push_back(CharArrayTrdGroupInstrumentTypes(v));
    return names;
}

using TypeUnderlyingSedol = MRPString<7, ' ', MValAccept>;
using TypeSpreadMultiplier = MStringInt<4, '0', false, MBase10>;
} // namespace

TEST(TrdFieldTypes, CodeLetterEnumerations)
{
    // A code that names no value of its own is stored but refused by the check.
    TypeDrexTradingPrivilege privilege = FromTextTrdGroupInstrumentTypes<TypeDrexTradingPrivilege>("?");
    EXPECT_EQ(privilege.Get(), '?');
    // The check refuses the bare code ? but accepts the name Unknown, and reading that name gives
    // the code ?.
    EXPECT_EQ(CheckTrdGroupInstrumentTypes(TypeDrexTradingPrivilege::Validate("?")), "Invalid enum [?]");
    EXPECT_EQ(CheckTrdGroupInstrumentTypes(TypeDrexTradingPrivilege::Validate("Unknown")), "");
    EXPECT_EQ(FromTextTrdGroupInstrumentTypes<TypeDrexTradingPrivilege>("Unknown").Get(), '?');

    // Both the code and the exact name give P. The match is case-sensitive, so physical falls back
    // to C, as do a code without a name and the empty text.
    const struct
    {
        const char* text;
        char code;
    } delivery[] = {{"P", 'P'}, {"Physical", 'P'}, {"physical", 'C'}, {"X", 'C'}, {"", 'C'}};
    for (const auto& c : delivery)
        EXPECT_EQ(FromTextTrdGroupInstrumentTypes<TypeTrdDeliveryType>(c.text).Get(), c.code) << c.text;

    // A 5000-character text: the message fills the 4096-character buffer, without bracket.
    const std::string longText(5000, 'x');
    const std::string message =
        CheckTrdGroupInstrumentTypes(TypeTrdProductSegment::Validate(longText.c_str()));
    // The opening words up to and including the bracket take 14 characters, which leaves 4096 - 14
    // = 4082 for the text.
    EXPECT_EQ(message.size(), 4096u);
    EXPECT_EQ(message, "Invalid enum [" + longText.substr(0, 4082));
    // This is the longest text that still gets its closing bracket: 14 + 4081 + 1 = 4096.
    const std::string fits(4081, 'y');
    EXPECT_EQ(CheckTrdGroupInstrumentTypes(TypeTrdProductSegment::Validate(fits.c_str())),
              "Invalid enum [" + fits + "]");

    // Currency: sorted by name in the grid; a byte that is no code is kept.
    std::vector<TypeTrdCurrencyId> currencies;
    for (char c : std::string("SDNGCFEUYJ"))
        currencies.emplace_back(c);
    // The order follows the names and not the stored letters: S is the eighth of these ten
    // letters, while its name SEK comes ninth.
    EXPECT_EQ(GridOrder(currencies), (std::vector<std::string>{"CAD", "CHF", "DKK", "EUR", "GBP", "GBX",
                                                               "JPY", "NOK", "SEK", "USD"}));
    TypeTrdCurrencyId currency;
    // Reading the wire does not check the byte. Q stays stored and is written back unchanged,
    // while the grid cell shows the fallback name SEK; the verbose description gives both.
    ReadGroupWire(currency, "Q");
    EXPECT_EQ(currency.Get(), 'Q');
    EXPECT_EQ(CellTrdGroupInstrumentTypes(currency), "SEK");
    EXPECT_EQ(DescriptionTrdGroupInstrumentTypes(currency, false), "Q");
    EXPECT_EQ(DescriptionTrdGroupInstrumentTypes(currency, true), "Q]-->[SEK");
    EXPECT_EQ(WireTrdGroupInstrumentTypes(currency), "Q");
    // An empty message raises no exception for this type. It replaces the Q with the code S.
    ReadGroupWire(currency, "");
    EXPECT_EQ(currency.Get(), 'S');
    EXPECT_EQ(FromTextTrdGroupInstrumentTypes<TypeTrdCurrencyId>("J"),
              FromTextTrdGroupInstrumentTypes<TypeTrdCurrencyId>("GBX"));

    // Currency range filter on names.
    TypeTrdCurrencyId probe;
    // The column stays bound to the probe. Each pass of the loop assigns a new currency to that
    // same object, so the one column sees every name in turn.
    std::unique_ptr<MInterface> column(MNewInterface(&probe));
    std::string inclusive, exclusive;
    for (const char* name : {"CAD", "CHF", "DKK", "EUR", "GBP", "USD"})
    {
        probe = FromTextTrdGroupInstrumentTypes<TypeTrdCurrencyId>(name);
        // The two flags decide whether the limits themselves belong to the range. With both true
        // CAD and EUR pass; with both false only CHF and DKK remain, while GBP and USD lie above
        // the upper limit.
        if (column->IsBetween(nullptr, "CAD", "EUR", true, true))
            inclusive += std::string(name) + " ";
        if (column->IsBetween(nullptr, "CAD", "EUR", false, false))
            exclusive += std::string(name) + " ";
        EXPECT_FALSE(column->IsHaving(nullptr, "", true)) << name;
    }
    EXPECT_EQ(inclusive, "CAD CHF DKK EUR ");
    EXPECT_EQ(exclusive, "CHF DKK ");

    // Call/put codes: names only in the check; Unknown sorts last by name.
    EXPECT_EQ(FromTextTrdGroupInstrumentTypes<TypeDrexCallPutCode>("C").Get(), 'C');
    EXPECT_EQ(CheckTrdGroupInstrumentTypes(TypeDrexCallPutCode::Validate("C")), "Invalid enum [C]");
    EXPECT_EQ(CheckTrdGroupInstrumentTypes(TypeDrexCallPutCode::Validate("")), "Invalid enum []");
    std::vector<TypeDrexCallPutCode> codes;
    for (char c : std::string("?CPOU"))
        codes.emplace_back(c);
    EXPECT_EQ(GridOrder(codes), (std::vector<std::string>{"Call", "Over", "Put", "Under", "Unknown"}));

    // Clearing-info and notification codes.
    EXPECT_EQ(FromTextTrdGroupInstrumentTypes<TypeTrdImlHandling>("No NBBO").Get(), '2');
    EXPECT_EQ(FromTextTrdGroupInstrumentTypes<TypeTrdImlHandling>("2").Get(), '2');
    // Texts are not trimmed: the trailing blank keeps this from matching a name, and the result is
    // ?.
    EXPECT_EQ(FromTextTrdGroupInstrumentTypes<TypeTrdImlHandling>("Normal ").Get(), '?');
    EXPECT_EQ(CheckTrdGroupInstrumentTypes(TypeTrdImlHandling::Validate("normal")), "Invalid enum [normal]");
    std::vector<TypeTrdNotificationLevel> levels;
    for (char c : std::string("ACEWNI"))
        levels.emplace_back(c);
    EXPECT_EQ(GridOrder(levels),
              (std::vector<std::string>{"Alert", "Critical", "Error", "Informational", "Notice", "Warning"}));
    // The letter x names no level, so the cell falls back to Alert, in the same way as an unknown
    // currency byte shows SEK.
    TypeTrdNotificationLevel level('x');
    EXPECT_EQ(CellTrdGroupInstrumentTypes(level), "Alert");
    EXPECT_EQ(FromTextTrdGroupInstrumentTypes<TypeTrdNotificationState>("Acknowledged").Get(), 'K');

    TypeDrexCircuitBreakerStatus status('X');
    EXPECT_EQ(DescriptionTrdGroupInstrumentTypes(status, true), "X]-->[Paused");
    TypeDrexCircuitBreakerStatus statusBack;
    // Paused is a fallback name for the unnamed code X. Getting X back proves that the reader
    // takes the code before the arrow and not the name after it.
    ReadDescription(statusBack, status, true);
    EXPECT_EQ(statusBack.Get(), 'X');
}

TEST(TrdFieldTypes, IndexAndKeyEnumerations)
{
    // The index type: names; the wire character '0' plus the index.
    TypeTrdPricingSource source =
        FromTextTrdGroupInstrumentTypes<TypeTrdPricingSource>(TypeTrdPricingSource::Name(2));
    // The name was fetched by its index, so this proves that name and index lead to each other
    // without spelling the name out here.
    EXPECT_EQ(source.Get(), 2u);
    EXPECT_EQ(WireTrdGroupInstrumentTypes(source), "2");
    EXPECT_EQ(FromTextTrdGroupInstrumentTypes<TypeTrdPricingSource>("nothing").Get(), 0u);
    // The wire accepts an index beyond the names. 7 is stored as it is, but it has no name to
    // show, so both the cell and the plain description are empty.
    ReadGroupWire(source, "7");
    EXPECT_EQ(source.Get(), 7u);
    EXPECT_EQ(CellTrdGroupInstrumentTypes(source), "");
    EXPECT_EQ(DescriptionTrdGroupInstrumentTypes(source, false), "");
    // Unlike the currency code, this type does not accept an empty message.
    EXPECT_EQ(ExceptionText(source, ""), "Message is too short");

    // A verbose description reads back as its index (its digits come before "]-->["); a
    // plain one by its name.
    for (unsigned index : {2u, 4u, 7u})
    {
        const TypeTrdPricingSource written(index);
        TypeTrdPricingSource verbose, plain;
        ReadDescription(verbose, written, true);
        EXPECT_EQ(verbose.Get(), index);
        ReadDescription(plain, written, false);
        // There are names for the indexes below 5. Index 7 writes an empty plain description, and
        // that reads back as index 0.
        EXPECT_EQ(plain.Get(), index < 5 ? index : 0u);
    }

    // Country keys: a two-character text is a key only.
    const struct
    {
        const char* text;
        const char* key;
    } countries[] = {{"CA", "CA"}, {"Canada", "CA"}, {"ca", "US"},
                     {"C", "US"},  {"Can", "US"},    {"Canad", "US"}};
    for (const auto& c : countries)
        EXPECT_EQ(std::string(FromTextTrdGroupInstrumentTypes<TypeTrdCountryId>(c.text).GetKey(), 2), c.key)
            << c.text;
    EXPECT_EQ(CheckTrdGroupInstrumentTypes(TypeTrdCountryId::Validate("Canada")), "");
    // The check takes names alone, so the key CA is refused here although reading accepts it.
    EXPECT_EQ(CheckTrdGroupInstrumentTypes(TypeTrdCountryId::Validate("CA")), "Invalid value!");
    TypeTrdCountryId country;
    EXPECT_EQ(ExceptionText(country, "C"), "Message is too short");
    TypeTrdCountryId countryBack;
    ReadDescription(countryBack, FromTextTrdGroupInstrumentTypes<TypeTrdCountryId>("Canada"), true);
    EXPECT_EQ(std::string(countryBack.GetKey(), 2), "CA");

    // Strategy and description codes.
    EXPECT_EQ(std::string(FromTextTrdGroupInstrumentTypes<TypeDrexStrategyCode>("20").GetKey(), 2), "20");
    // An unknown text gives the key of two blanks, which has a name of its own, None.
    EXPECT_EQ(std::string(FromTextTrdGroupInstrumentTypes<TypeDrexStrategyCode>("x").GetKey(), 2), "  ");
    EXPECT_EQ(CharArrayTrdGroupInstrumentTypes(FromTextTrdGroupInstrumentTypes<TypeDrexStrategyCode>("x")),
              "None");
    TypeTrdNotificationDescCode code = FromTextTrdGroupInstrumentTypes<TypeTrdNotificationDescCode>("");
    // The empty text gives the key 0000. It has no name, so the cell is empty and the verbose
    // description ends right after its second opening bracket.
    EXPECT_EQ(std::string(code.GetKey(), 4), "0000");
    EXPECT_EQ(CellTrdGroupInstrumentTypes(code), "");
    EXPECT_EQ(DescriptionTrdGroupInstrumentTypes(code, false), "0000");
    EXPECT_EQ(DescriptionTrdGroupInstrumentTypes(code, true), "0000]-->[");
}

TEST(TrdFieldTypes, Sets)
{
    // The mask holds whatever was matched, even when the parse fails: a leading comma or a later
    // unknown item spoils the result but keeps bit 18 for Test. None and All count as whole texts,
    // so All inside a list is an unknown name. 16777215 is 2^24 - 1, one bit for each of the 24
    // flags.
    const struct
    {
        std::string text;
        uint32_t mask;
        bool ok;
    } parses[] = {
        {"", 0, true},
        {"None", 0, true},
        {"All", 16777215, true},
        {"Test,", 1u << 18, true},
        {",Test", 1u << 18, false},
        {"test", 0, false},
        {"Automatic LULD", 1u << 9, true},
        {"Test,All", 1u << 18, false},
        {" Test", 0, false},
    };
    for (const auto& p : parses)
    {
        // The starting value 123 shows that the parse replaces the old mask, also when it fails
        // without a match.
        TypeTrdGroupFlags flags(123);
        EXPECT_EQ(flags.ParseString(p.text.data(), p.text.size()), p.ok) << p.text;
        EXPECT_EQ(flags.Get(), p.mask) << p.text;
        EXPECT_EQ(CheckTrdGroupInstrumentTypes(TypeTrdGroupFlags::Validate(p.text.c_str())),
                  p.ok ? "" : "Invalid value!")
            << p.text;
    }
    TypeTrdGroupFlags flags;
    EXPECT_EQ(CharArrayTrdGroupInstrumentTypes(flags), "None");
    // The names come out in bit order, joined by commas without blanks.
    flags.Set((1u << 2) | (1u << 18));
    EXPECT_EQ(CharArrayTrdGroupInstrumentTypes(flags), "ConsolidatedClass,Test");
    flags.Set(5);
    EXPECT_EQ(WireTrdGroupInstrumentTypes(flags), "5" + kGroupDelimiter);
    EXPECT_EQ(DescriptionTrdGroupInstrumentTypes(flags, true),
              "5]-->[AutoInstrumentCreationAllowed,ConsolidatedClass");
    // 16777217 is 2^24 + 1. Bit 24 belongs to no flag and is dropped without an exception, which
    // leaves 1.
    ReadGroupWire(flags, "16777217" + kGroupDelimiter);
    EXPECT_EQ(flags.Get(), 1u);
    EXPECT_EQ(ExceptionText(flags, "abc" + kGroupDelimiter), "Invalid integer value, no digits found");
    flags.Set(16777215);
    const std::string all = CharArrayTrdGroupInstrumentTypes(flags);
    // 24 names need 23 commas. The total length then catches a change in the spelling of a name.
    EXPECT_EQ(std::count(all.begin(), all.end(), ','), 23);
    EXPECT_EQ(all.size(), 587u);

    // 6 is bit 1 plus bit 2, the places of Call and Put. The full masks below follow the same
    // pattern: 31 is 2^5 - 1 for five members and 32767 is 2^15 - 1 for fifteen.
    TypeDrexCallPutCodeSet callPut(6);
    EXPECT_EQ(CharArrayTrdGroupInstrumentTypes(callPut), "Call,Put");
    EXPECT_EQ(FromTextTrdGroupInstrumentTypes<TypeDrexCallPutCodeSet>("All").Get(), 31u);
    EXPECT_EQ(FromTextTrdGroupInstrumentTypes<TypeTrdUnderlyingEventSet>("All").Get(), 32767u);

    TypeTrdProcessingFlagsSet processing(4095);
    const std::string twelve = CharArrayTrdGroupInstrumentTypes(processing);
    EXPECT_EQ(std::count(twelve.begin(), twelve.end(), ','), 11);
    EXPECT_EQ(WireTrdGroupInstrumentTypes(processing), "4095" + kGroupDelimiter);
    processing.Set(5);
    // 5 is bit 0 plus bit 2. A bit number is also the index of its name in msStr, so the order of
    // that table must match the bits.
    EXPECT_EQ(CharArrayTrdGroupInstrumentTypes(processing),
              std::string(TypeTrdProcessingFlagsSet::msStr[0]) + "," + TypeTrdProcessingFlagsSet::msStr[2]);
    // Bits above the twelve members: only members are named.
    processing.Set(0xFFFFF000u | 1u);
    EXPECT_EQ(CharArrayTrdGroupInstrumentTypes(processing), TypeTrdProcessingFlagsSet::msStr[0]);
}

TEST(TrdFieldTypes, FixedTextsAndIntegers)
{
    TypeUnderlyingSedol sedol = FromTextTrdGroupInstrumentTypes<TypeUnderlyingSedol>("AB");
    // Short text is filled with blanks up to the width of 7. The cell drops those blanks, while
    // the wire and the description keep them.
    EXPECT_EQ(std::string(sedol.GetBuffer(), 7), "AB     ");
    EXPECT_EQ(CellTrdGroupInstrumentTypes(sedol), "AB");
    EXPECT_EQ(WireTrdGroupInstrumentTypes(sedol), "AB     ");
    EXPECT_EQ(DescriptionTrdGroupInstrumentTypes(sedol, true), "AB     ");
    EXPECT_EQ(std::string(FromTextTrdGroupInstrumentTypes<TypeUnderlyingSedol>("ABCDEFGHIJ").GetBuffer(), 7),
              "ABCDEFG");
    TypeUnderlyingSedol blank;
    EXPECT_EQ(CellTrdGroupInstrumentTypes(blank), "");
    std::unique_ptr<MInterface> blankColumn(MNewInterface(&blank));
    // A blank field passes this filter although it does not contain the Q.
    EXPECT_TRUE(blankColumn->IsHaving(nullptr, "Q", true));

    // The group's signed integer.
    const struct
    {
        const char* text;
        int32_t value;
        const char* check;
    } numbers[] = {
        {"-123", -123, ""},
        {"+5", 5, ""},
        {"12a", 120, "Invalid numeric value!"},
        {"", 0, "Invalid null value!"},
        {"-", 0, ""},
        {"2147483647", 2147483647, ""},
        {"-2147483648", INT32_MIN, ""},
        {"2147483648", INT32_MIN, "Value outside of the range!"},
        {"-2147483649", 2147483647, "Value outside of the range!"},
        {"00000000001", 1, "Value outside of the range!"},
    };
    for (const auto& n : numbers)
    {
        EXPECT_EQ(FromTextTrdGroupInstrumentTypes<TypeTrdInt32>(n.text).Get(), n.value) << n.text;
        EXPECT_EQ(CheckTrdGroupInstrumentTypes(TypeTrdInt32::Validate(n.text)), n.check) << n.text;
    }
    int32_t unsignedRead = 0;
    // Large unsigned values wrap into the signed result: 4294967295 is 2^32 - 1 and becomes -1,
    // and the next number becomes 0.
    AToIBase<10>::GetUnsigned<int32_t>(unsignedRead, "4294967295", 10);
    EXPECT_EQ(unsignedRead, -1);
    AToIBase<10>::GetUnsigned<int32_t>(unsignedRead, "4294967296", 10);
    EXPECT_EQ(unsignedRead, 0);
    // An odd number cannot wrap to 0, so the 21 digits are not handled by wrapping.
    AToIBase<10>::GetUnsigned<int32_t>(unsignedRead, "123456789012345678901", 21);
    EXPECT_EQ(unsignedRead, 0);

    // The TOP limits: 99999999 is the maximum and the null value.
    TypeTrdTopLimit limit(5);
    limit.Clear();
    EXPECT_EQ(limit.Get(), 99999999);
    EXPECT_EQ(FromTextTrdGroupInstrumentTypes<TypeTrdTopLimit>("").Get(), 99999999);
    // A number above the maximum is cut to the maximum, which is also the null value, so a limit
    // that is too large becomes the same as no value.
    EXPECT_EQ(FromTextTrdGroupInstrumentTypes<TypeTrdTopLimit>("100000000").Get(), 99999999);
    EXPECT_EQ(FromTextTrdGroupInstrumentTypes<TypeTrdTopLimit>("-5").Get(), -5);
    // The reading saturates: no digit string wraps back into the range.
    EXPECT_EQ(FromTextTrdGroupInstrumentTypes<TypeTrdTopLimit>("4294967296").Get(), 99999999);
    EXPECT_EQ(FromTextTrdGroupInstrumentTypes<TypeTrdTopLimit>(std::string(30, '9')).Get(), 99999999);
    EXPECT_EQ(FromTextTrdGroupInstrumentTypes<TypeTrdTopLimit>("-4294967296").Get(), INT32_MIN);
    EXPECT_EQ(FromTextTrdGroupInstrumentTypes<TypeTrdActiveLevel>("4294967296").Get(), 2147483647);
    std::unique_ptr<MInterface> column(MNewInterface(&limit));
    // The column treats an empty text as 0 and a null pointer as the null value. Reading the empty
    // text with SetCharArray, as above, gives the null value instead.
    column->Set(nullptr, "");
    EXPECT_EQ(limit.Get(), 0);
    column->Set(nullptr, nullptr);
    EXPECT_EQ(limit.Get(), 99999999);
    column->Set(nullptr, "123456789");
    EXPECT_EQ(limit.Get(), 99999999);
    EXPECT_EQ(CheckTrdGroupInstrumentTypes(column->Validate("99999999")), "");
    EXPECT_EQ(CheckTrdGroupInstrumentTypes(column->Validate("-5")), "");
    // The check refuses the number that Set would silently cut to the maximum.
    EXPECT_EQ(CheckTrdGroupInstrumentTypes(column->Validate("100000000")), "Value outside of the range!");
    limit = 5;
    // 5 is compared with 99999999 here, not with the 0 that Set stores for an empty text.
    EXPECT_TRUE(column->IsLessThan(nullptr, "")); // an empty operand is the null value
    EXPECT_TRUE(column->IsGreaterThan(nullptr, "4"));
    // A field with nothing before its delimiter reads as the null value.
    ReadGroupWire(limit, kGroupDelimiter + "X");
    EXPECT_EQ(limit.Get(), 99999999);
    // The wire does not cut numbers to the range as text reading does: it throws and names both
    // bounds.
    EXPECT_EQ(ExceptionText(limit, "100000000" + kGroupDelimiter),
              "Out of bounds integer value(-2147483648 <= 100000000 <= 99999999)");
    TypeTrdTopLimit described;
    ReadDescription(described, TypeTrdTopLimit(-7), false);
    EXPECT_EQ(described.Get(), -7);

    // The instrument's active level: never below 0.
    EXPECT_EQ(FromTextTrdGroupInstrumentTypes<TypeTrdActiveLevel>("-5").Get(), 0);
    EXPECT_EQ(FromTextTrdGroupInstrumentTypes<TypeTrdActiveLevel>("abc").Get(), 0);
    EXPECT_EQ(FromTextTrdGroupInstrumentTypes<TypeTrdActiveLevel>("+7").Get(), 7);
    EXPECT_EQ(CheckTrdGroupInstrumentTypes(TypeTrdActiveLevel::Validate("-5")),
              "Value outside of the range!");
    EXPECT_EQ(CheckTrdGroupInstrumentTypes(TypeTrdActiveLevel::Validate("2147483648")),
              "Value outside of the range!");
    EXPECT_EQ(CheckTrdGroupInstrumentTypes(TypeTrdActiveLevel::Validate("12a")), "Invalid numeric value!");
    EXPECT_EQ(CheckTrdGroupInstrumentTypes(TypeTrdActiveLevel::Validate("")), "Invalid null value!");
    TypeTrdActiveLevel level;
    EXPECT_EQ(ExceptionText(level, "-5" + kGroupDelimiter),
              "Out of bounds integer value(0 <= -5 <= 2147483647)");

    // Digit strings.
    const struct
    {
        const char* text;
        const char* stored;
        const char* shown;
    } multipliers[] = {{"7", "0007", "7"}, {"12345", "1234", "1234"}, {"12.7", "0012", "12"},
                       {"", "0000", ""},   {".5", "0000", ""},        {"0120", "0120", "120"}};
    for (const auto& m : multipliers)
    {
        const TypeSpreadMultiplier value = FromTextTrdGroupInstrumentTypes<TypeSpreadMultiplier>(m.text);
        EXPECT_EQ(std::string(value.GetBuffer(), 4), m.stored) << m.text;
        EXPECT_EQ(CharArrayTrdGroupInstrumentTypes(value), m.shown) << m.text;
    }
    // A fraction is accepted when it consists of zeros, and so is a text of nothing but blanks. A
    // blank after digits is refused.
    for (const char* ok : {"12.00", "", "   "})
        EXPECT_EQ(CheckTrdGroupInstrumentTypes(TypeSpreadMultiplier::InterfaceValidate(ok)), "") << ok;
    for (const char* bad : {"12.50", "+12", "12 "})
        EXPECT_EQ(CheckTrdGroupInstrumentTypes(TypeSpreadMultiplier::InterfaceValidate(bad)),
                  "Invalid value!")
            << bad;

    // Bounded texts.
    MZString<6, MValAccept> sico = FromTextTrdGroupInstrumentTypes<MZString<6, MValAccept>>("ABCDEFGH");
    EXPECT_STREQ(sico.GetString(), "ABCDEF");
    std::string message = "ABCDEFGH" + kGroupDelimiter + "next";
    MMsgFormat format(message.data(), static_cast<int32_t>(message.size()), false);
    sico.SetMsgFormat(format);
    EXPECT_STREQ(sico.GetString(), "ABCDEF");
    // The two characters beyond the bound of 6 are skipped up to the delimiter. Otherwise the next
    // field would start at GH.
    EXPECT_EQ(std::string(format.Current(), 4), "next");
    std::unique_ptr<MInterface> sicoColumn(MNewInterface(&sico));
    EXPECT_FALSE(sicoColumn->IsLessThan(nullptr, "ABCDEFZ")); // the operand is cut to ABCDEF
}

TEST(TrdFieldTypes, TenDecimalNumberThatCanBeEmpty)
{
    using Number = MEFloatEmpty<10>;
    EXPECT_EQ(FromTextTrdGroupInstrumentTypes<Number>("1,5"), FromTextTrdGroupInstrumentTypes<Number>("1.5"));
    // The value is held as a 64-bit integer scaled by 10^10, so 1.5 is 15000000000. The eleventh
    // decimal in the next line is dropped.
    EXPECT_EQ(FromTextTrdGroupInstrumentTypes<Number>("1.5").Get(), 15000000000);
    EXPECT_EQ(FromTextTrdGroupInstrumentTypes<Number>("0.12345678901").Get(), 1234567890);
    EXPECT_EQ(FromTextTrdGroupInstrumentTypes<Number>("-0.25").Get(), -2500000000);

    Number empty = FromTextTrdGroupInstrumentTypes<Number>("");
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_EQ(CellTrdGroupInstrumentTypes(empty), "");
    EXPECT_EQ(CharArrayTrdGroupInstrumentTypes(empty), "");
    EXPECT_EQ(DescriptionTrdGroupInstrumentTypes(empty, false), "");
    // The number travels as two 32-bit words, and the empty value leaves both fields blank.
    EXPECT_EQ(WireTrdGroupInstrumentTypes(empty), kGroupDelimiter + kGroupDelimiter);
    Number read(7);
    ReadGroupWire(read, kGroupDelimiter + kGroupDelimiter + "X");
    EXPECT_TRUE(read.IsEmpty());

    Number oneAndHalf(15000000000);
    // The cell and the description show the full ten decimals, while the character form drops
    // trailing zeros and a decimal point with nothing after it.
    EXPECT_EQ(CellTrdGroupInstrumentTypes(oneAndHalf), "1.5000000000");
    EXPECT_EQ(DescriptionTrdGroupInstrumentTypes(oneAndHalf, false), "1.5000000000");
    EXPECT_EQ(CharArrayTrdGroupInstrumentTypes(oneAndHalf), "1.5");
    EXPECT_EQ(CharArrayTrdGroupInstrumentTypes(Number(20000000000)), "2");
    EXPECT_EQ(CharArrayTrdGroupInstrumentTypes(Number(-2500000000)), "-0.25");
    // The high word comes first: 15000000000 is 3 * 2^32 + 2115098112.
    EXPECT_EQ(WireTrdGroupInstrumentTypes(oneAndHalf),
              "3" + kGroupDelimiter + std::to_string(15000000000ull & 0xFFFFFFFFu) + kGroupDelimiter);
    // These values cover a negative number, the lowest 64-bit number and 0, which must come back
    // as a number and not as the empty value.
    for (int64_t value : {int64_t(15000000000), int64_t(-2500000000), int64_t(0), INT64_MIN})
    {
        Number back;
        ReadGroupWire(back, WireTrdGroupInstrumentTypes(Number(value)) + "X");
        EXPECT_EQ(back.Get(), value);
    }
    // A failing second word leaves the first in the high half.
    Number half(1);
    EXPECT_EQ(ExceptionText(half, "3" + kGroupDelimiter + "x" + kGroupDelimiter),
              "Invalid integer value, no digits found");
    // The low half is 0 here, so the old value 1 is gone even though the read failed.
    EXPECT_EQ(half.Get(), int64_t(3) << 32);

    // The check permits eight digits before the point and ten after it. It is stricter than
    // reading, which takes a comma as the decimal point and accepts the nine digits of 922337203.
    const struct
    {
        const char* text;
        const char* check;
    } checks[] = {
        {"12345678.0123456789", ""},
        {"123456789", "Value outside of the range!"},
        {"1.01234567890", "Value outside of the range!"},
        {"1.2.3", "Invalid numeric value!"},
        {"1,5", "Invalid numeric value!"},
        {"", "Invalid null value!"},
        {"+", ""},
    };
    for (const auto& c : checks)
        EXPECT_EQ(CheckTrdGroupInstrumentTypes(Number::InterfaceValidate(c.text)), c.check) << c.text;

    // Text beyond the working copy or the 64-bit range: the empty value, never an overrun.
    EXPECT_TRUE(FromTextTrdGroupInstrumentTypes<Number>(std::string(57, '1')).IsEmpty());
    // 922337204 * 10^10 is 9223372040000000000, above the 64-bit maximum of 9223372036854775807.
    // The whole number one lower still fits.
    EXPECT_TRUE(
        FromTextTrdGroupInstrumentTypes<Number>("922337204").IsEmpty()); // times 10^10 leaves the range
    EXPECT_TRUE(FromTextTrdGroupInstrumentTypes<Number>("99999999999999999999999.5").IsEmpty());
    EXPECT_EQ(FromTextTrdGroupInstrumentTypes<Number>("922337203").Get(), 9223372030000000000);
    // Leading zeros do not count towards the range, so this long text still reads as 1.5.
    EXPECT_EQ(FromTextTrdGroupInstrumentTypes<Number>(std::string(40, '0') + "1.5").Get(), 15000000000);

    // Numbers sort before the empty value.
    Number a(5), b;
    std::unique_ptr<MInterface> column(MNewInterface(&a));
    column->SetOffSet(&a);
    EXPECT_TRUE(column->Smaller(&a, &b));
    // The empty operand stands for the empty value, so 5 is less than it.
    EXPECT_TRUE(column->IsLessThan(&a, ""));
}
