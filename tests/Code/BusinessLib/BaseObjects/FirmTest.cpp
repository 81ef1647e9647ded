/*
 * Checks the firm record: constructors, equality, wire, description and its use as a value in a
 * map. One iterator method of the record serves both directions on the wire, and the format object
 * passed in decides whether it writes or reads. The language is the last wire field and may be
 * missing. Records with the same key replace each other in the map.
 */
#include "Firm.h"
#include "MDescFormat.h"
#include "MMsgFormat.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace
{
// The factor 1000000 turns milliseconds into nanoseconds, so 1700000000789 becomes
// 1700000000789000000.
MDateTime AtFirm(int64_t milliseconds)
{
    MDateTime time;
    time.SetValue(milliseconds * 1000000);
    return time;
}

using Language = MEnum<unsigned char, EnumLanguage, 2>;

// Language 1 is French. It differs from the default 0, so a language lost on the way is noticed.
Firm SampleFirm()
{
    return Firm(BaseKey(7, 8), AtFirm(1700000000789), 2, TypeFirmIdentification("0123"),
                MZString<80, MValAccept>("Member firm"), Language(static_cast<unsigned char>(1)));
}

// The result is built with the written length, because the buffer is not filled to its end.
std::string Encode(Firm& firm)
{
    char buffer[512];
    MMsgFormat writer(buffer, sizeof buffer, true);
    firm.ObjectIterator(writer);
    return std::string(buffer, writer.GetBufferLen());
}

// Takes the body by value: the reader works on a writable buffer, and this copy lives until the
// walk is done.
Firm Decode(std::string body)
{
    Firm firm;
    MMsgFormat reader(body.data(), static_cast<int32_t>(body.size()), false);
    firm.ObjectIterator(reader);
    return firm;
}
} // namespace

TEST(Firm, DefaultsConstructorsAndEquality)
{
    const Firm record;
    EXPECT_STREQ(record.Symbol.c_str(), "");
    EXPECT_STREQ(record.Description.c_str(), "");
    EXPECT_EQ(record.Language.Get(), 0);
    EXPECT_EQ(record.DataIndex, -1);

    const Firm coded(TypeFirmIdentification("XY12"));
    EXPECT_STREQ(coded.Symbol.c_str(), "XY12");
    EXPECT_STREQ(coded.Description.c_str(), "");

    const Firm sample = SampleFirm();
    Firm copy(sample);
    EXPECT_EQ(copy, sample);
    EXPECT_FALSE(copy != sample);
    copy.Description = MZString<80, MValAccept>("Other");
    EXPECT_NE(copy, sample);
    copy = sample;
    // Only the language differs now, so equality must include it.
    copy.Language.Set(0);
    EXPECT_NE(copy, sample);

    BaseBusiness header = sample;
    header.DataIndex = 4;
    const Firm fromHeader(header, sample.Symbol, sample.Description, sample.Language);
    // The index travels with the header but does not count for equality, as the next line shows.
    EXPECT_EQ(fromHeader.DataIndex, 4);
    EXPECT_EQ(fromHeader, sample);
}

TEST(Firm, WireRoundTripAndShortBody)
{
    Firm sample = SampleFirm();
    const std::string body = Encode(sample);
    // The language is a single character with no delimiter after it. Cutting one byte therefore
    // removes exactly this field.
    EXPECT_EQ(body.back(), '1');
    EXPECT_EQ(Decode(body), sample);

    // A body that ends after the description leaves the language English.
    const Firm shortFirm = Decode(body.substr(0, body.size() - 1));
    EXPECT_STREQ(shortFirm.Description.c_str(), "Member firm");
    EXPECT_EQ(shortFirm.Language.Get(), 0);
}

TEST(Firm, StoreReplacesByKeyAndDescriptionNamesFields)
{
    std::map<BaseKey, Firm> table;
    Firm first = SampleFirm();
    table[first.BaseKey] = first;
    Firm second = Decode(Encode(first));
    second.Description = MZString<80, MValAccept>("Renamed");
    second.Language.Set(0);
    // Both records have key 7:8, so the second assignment overwrites the first and the table still
    // holds one entry.
    table[second.BaseKey] = second;
    ASSERT_EQ(table.size(), 1u);
    EXPECT_STREQ(table.begin()->second.Description.c_str(), "Renamed");

    std::string out;
    MDescFormat format(",", 0, false);
    // The format keeps working on this string: the description is written into it here and read
    // back from it further down with the same format object.
    format.set_Stream(out);
    first.GetDescFormat(format, "");
    for (const char* label : {"BaseKey.Session [", "CreationDate [", "UpdateSession [", "Symbol [",
                              "Description [Member firm]", "Language [French]"})
        EXPECT_NE(out.find(label), std::string::npos) << label << " in " << out;

    Firm read;
    read.SetDescFormat(format, "");
    EXPECT_EQ(read.Language.Get(), 1);
    EXPECT_STREQ(read.Description.c_str(), "Member firm");
}

// Names must match in case. Validation returns null for a good name and a message for a bad one,
// while constructing from a bad name raises nothing and gives language 0.
TEST(Firm, LanguageValidationIsExact)
{
    EXPECT_EQ(Language::Validate("French"), nullptr);
    EXPECT_STREQ(Language::Validate("french"), "Invalid enum [french]");
    Language language("french");
    EXPECT_EQ(language.Get(), 0);
}
