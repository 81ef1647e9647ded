/*
 * Checks AssociatedSymbols, a business header followed by two symbols of up to 30 characters. The
 * sample record goes through copying, equality, the object and static walks, the wire form and the
 * description text, with the shared record helpers doing the writing and reading. The last test
 * builds wire text by hand to pin down what happens to symbols that are too long or empty.
 */
#include "AssociatedSymbols.h"
#include "../RecordChecks.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
// Creation date-times of whole seconds travel unchanged on the wire and in
// descriptions.
AssociatedSymbols SampleAssociatedSymbols()
{
    // The LL suffix makes the multiplication 64-bit; the product in nanoseconds is far beyond 32
    // bits.
    AssociatedSymbols record(BaseKey(3, 44), MDateTime(1797379200LL * 1000000000, true), TypeUpdateSession(5),
                             TypeSymbol30("FIRST"), TypeSymbol30("SECOND"));
    return record;
}
} // namespace

TEST(AssociatedSymbols, Defaults)
{
    AssociatedSymbols record;
    EXPECT_EQ(record.BaseKey.GetString(), "0:0");
    EXPECT_EQ(record.UpdateSession.mValue, 0);
    EXPECT_EQ(record.DataIndex, -1);
    EXPECT_TRUE(record.CreationDate.IsValid());
    EXPECT_STREQ(record.First.GetString(), "");
    EXPECT_STREQ(record.Second.GetString(), "");
    // The constructor with two symbols leaves the header at its defaults, hence the key 0:0.
    AssociatedSymbols pair(TypeSymbol30("A"), TypeSymbol30("B"));
    EXPECT_EQ(pair.BaseKey.GetString(), "0:0");
    EXPECT_STREQ(pair.Second.GetString(), "B");
}

TEST(AssociatedSymbols, ConstructorsCopyAndEquality)
{
    AssociatedSymbols a = SampleAssociatedSymbols();
    EXPECT_EQ(a.DataIndex, -1);
    a.DataIndex = 9;
    // The cast selects the constructor that takes a whole header. That one carries the row index
    // over, whereas the constructor taking single values leaves it at -1.
    AssociatedSymbols fromHeader(static_cast<const BaseBusiness&>(a), a.First, a.Second);
    EXPECT_EQ(fromHeader.DataIndex, 9);
    EXPECT_EQ(fromHeader, a);
    AssociatedSymbols copy(a);
    EXPECT_EQ(copy.DataIndex, 9);
    AssociatedSymbols assigned;
    assigned = a;
    EXPECT_EQ(assigned, a);

    // Validity flag, row index and bytes behind a NUL take no part.
    AssociatedSymbols b = a;
    b.CreationDate.SetRaw(a.CreationDate.GetValue(), false);
    b.DataIndex = 1;
    // "FIRST" fills bytes 0 to 4 and its NUL is byte 5, so writing from byte 6 changes only what
    // lies behind the end of the text.
    std::strcpy(b.First.GetBuffer() + 6, "junk");
    EXPECT_EQ(a, b);
    // Differs from "SECOND" in the case of one letter, so the comparison must be case-sensitive.
    b.Second = "SECONd";
    EXPECT_NE(a, b);
    b = a;
    b.UpdateSession = TypeUpdateSession(6);
    EXPECT_NE(a, b);
}

TEST(AssociatedSymbols, WalksWireAndDescription)
{
    AssociatedSymbols a = SampleAssociatedSymbols();
    const std::vector<std::string> paths = {"Session",       "Identifier", "CreationDate",
                                            "UpdateSession", "First",      "Second"};
    EXPECT_EQ(ObjectPaths(a), paths);
    // The walk over an instance and the walk over the type must give the same paths in the same
    // order.
    EXPECT_EQ(StaticPaths<AssociatedSymbols>(), paths);

    AssociatedSymbols back;
    ReadWire(back, WriteWire(a));
    EXPECT_EQ(back, a);

    const std::string text = Describe(a);
    EXPECT_NE(text.find("R.First [FIRST]"), std::string::npos) << text;
    AssociatedSymbols fromText;
    ReadDescription(fromText, text);
    EXPECT_EQ(fromText, a) << text;
}

TEST(AssociatedSymbols, SymbolWidth)
{
    AssociatedSymbols record;
    const std::string s31(31, 's');
    // One character too many: the 31st is dropped instead of running past the field. The second
    // call passes exactly 30, which must fit whole.
    MTObjectFunction<TypeSymbol30>(&record.First).SetCharArray(s31.data(), 31, false);
    EXPECT_EQ(std::string(record.First.GetString()), s31.substr(0, 30));
    MTObjectFunction<TypeSymbol30>(&record.First).SetCharArray(s31.data(), 30, false);
    EXPECT_EQ(record.First.GetSize(), 30u);

    std::string wire = WriteWire(record);
    // Replace the first symbol's field with 35 characters: the read keeps 30 and
    // moves on.
    // The wire form of the business header leads the record's own fields.
    AssociatedSymbols plain;
    // Writes only the header part, so that hand-made symbol fields can be put behind it. The
    // assertion stops the test if the record's wire form does not begin with these bytes.
    const std::string header = WriteWire(static_cast<BaseBusiness&>(plain));
    ASSERT_EQ(WriteWire(plain).compare(0, header.size(), header), 0);
    // The byte 0xFE ends each field on the wire.
    const std::string delim(1, static_cast<char>(0xFE));
    AssociatedSymbols back;
    // The 35 characters are cut to 30, and the reader must still skip the other five up to the
    // delimiter; otherwise they would spill into the second symbol instead of "Y".
    ReadWire(back, header + std::string(35, 'x') + delim + "Y" + delim);
    EXPECT_EQ(std::string(back.First.GetString()), std::string(30, 'x'));
    EXPECT_STREQ(back.Second.GetString(), "Y");
    // The record still holds the symbols of the previous read, so an empty field has to clear the
    // old text rather than leave it.
    ReadWire(back, header + delim + delim);
    EXPECT_STREQ(back.First.GetString(), "");
}
