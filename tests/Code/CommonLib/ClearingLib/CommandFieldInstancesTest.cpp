/*
 * Checks the field lists of command and agreement records through the formats that walk them: wire
 * bytes, text description and grid columns. Small record classes are built from the same field
 * macros, each walking its base first, so the order of fields is envelope, then client data, then
 * the agreement. That order fixes the bytes, the text and the column numbers alike, and a field
 * added or moved in a list shifts all that follow it.
 */
#include "CommandFieldInstances.h"
#include "MDescFormat.h"
#include "MInterfaceFormat.h"
#include "MMsgFormat.h"
#include "MRecord.h"
#include "RowFieldInstances.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// Stand-ins for the command records: the same fields, names and walks.
class TestIdentifiedCommand : public IdentifiedCommandAttributes
{
public:
    M_RECORD_FIELDS(IDENTIFIEDCOMMAND_FIELDS)
    M_RECORD_WALKS_NAMED(TestIdentifiedCommand, IDENTIFIEDCOMMAND_FIELDS)
};

// If both bases declare GetAttribut and GetTag, a plain call would be ambiguous; the using
// declarations choose the external command's versions.
class TestExternalCommand : public TestIdentifiedCommand, public ExternalCommandAttributes
{
public:
    using ExternalCommandAttributes::GetAttribut;
    using ExternalCommandAttributes::GetTag;
    M_RECORD_FIELDS(EXTERNALCOMMAND_FIELDS)
    M_RECORD_WALK_BODY_NAMED(TestExternalCommand, EXTERNALCOMMAND_FIELDS,
                             TestIdentifiedCommand::ObjectIterator(format);
                             , TestIdentifiedCommand::StaticIterator(format);, true)
};

// The type stands in its own parentheses so that one containing a comma would still pass as a
// single macro argument.
#define TEST_AGREEMENT_FIELDS(X) X((BaseKey), FirmBaseKey) X((TypeClassModel), ClassModel)
struct TestAgreement
{
    M_RECORD_FIELDS(TEST_AGREEMENT_FIELDS)
    M_RECORD_WALKS(TestAgreement, TEST_AGREEMENT_FIELDS)
    static const char* GetTag(uint64_t) { return nullptr; }
};

#define TEST_AGREEMENT_COMMAND_FIELDS(X) X((TestAgreement), Carried)
// The description shows the carried record under the prefix Agreement, not under the member's name
// Carried.
class TestCommandUpdateAgreement : public TestExternalCommand, public AgreementCommandAttributes
{
public:
    using AgreementCommandAttributes::GetAttribut;
    using AgreementCommandAttributes::GetTag;
    M_RECORD_FIELDS(TEST_AGREEMENT_COMMAND_FIELDS)
    M_RECORD_WALK_BODY_NAMED(TestCommandUpdateAgreement, TEST_AGREEMENT_COMMAND_FIELDS,
                             TestExternalCommand::ObjectIterator(format);
                             , TestExternalCommand::StaticIterator(format);, true)
};

// Adds its symbols after the inherited fields, so the firm key takes columns 0 and 1, the class
// model 2 and the symbols 3 and 4.
struct TestSAgreement : TestAgreement
{
    M_RECORD_FIELDS(SAGREEMENT_FIELDS)
    M_RECORD_WALKS_DERIVED(TestSAgreement, TestAgreement, SAGREEMENT_FIELDS)
    static const char* GetTag(uint64_t) { return nullptr; }
};

TestCommandUpdateAgreement Example()
{
    TestCommandUpdateAgreement command;
    command.CommandType.Set(CommandTypeUpdateAgreement);
    command.UserId = "USER01";
    command.ClientSequenceNumber.Assign("42", 2);
    return command;
}
} // namespace

TEST(CommandFieldInstances, EnvelopeWireBytes)
{
    TestCommandUpdateAgreement command = Example();
    MMsgWriter writer;
    command.ObjectIterator(writer);
    const std::string d(1, '\xFE');
    std::string expected = "\x86"
                           "USER01" +
                           d;
    // Six zero numbers, each with its delimiter: session and identifier of the system key, the
    // same for the user key, then the in and out sequences.
    for (int i = 0; i < 6; ++i)
        expected += "0" + d;
    // The two client fields have fixed widths and need no delimiter. They are padded with zeros on
    // the left, so the empty identifier is all zeros and 42 closes the run.
    expected += "000000000000000042";
    expected += "0" + d + "0" + d + "0"; // the agreement's key and class model follow
    EXPECT_EQ(std::string(writer.GetBuffer(), writer.GetBufferLen()), expected);

    TestCommandUpdateAgreement back;
    MMsgFormat reader(writer.GetBuffer(), static_cast<int32_t>(writer.GetBufferLen()), false);
    back.ObjectIterator(reader);
    EXPECT_TRUE(back == command);
}

TEST(CommandFieldInstances, EnvelopeDescription)
{
    TestCommandUpdateAgreement command = Example();
    std::string text;
    MDescFormat plain(",", 0, false);
    plain.set_Stream(text);
    plain.Initialise("", true);
    command.ObjectIterator(plain);
    EXPECT_EQ(
        text,
        "IdentifiedCommand [CommandUpdateAgreement],UserId [USER01],SystemBaseKey.Session [0],"
        "SystemBaseKey.Identifier [0],UserBaseKey.Session [0],UserBaseKey.Identifier [0],"
        "UserInSequence [0],UserOutSequence [0],ClientIdentifier [],ClientSequenceNumber [42],"
        "Agreement.FirmBaseKey.Session [0],Agreement.FirmBaseKey.Identifier [0],Agreement.ClassModel [All]");
    std::string verbose;
    MDescFormat dump("\n", 50, true);
    dump.set_Stream(verbose);
    dump.Initialise("", true);
    command.ObjectIterator(dump);
    // The verbose form puts the wire code in hex before the name, 86 for this command.
    EXPECT_NE(verbose.find("[86]-->[CommandUpdateAgreement]"), std::string::npos);

    TestCommandUpdateAgreement back;
    // Turns the same formatter from writing to reading; it still uses the text produced above.
    plain.Initialise("", false);
    back.ObjectIterator(plain);
    EXPECT_TRUE(back == command);
}

TEST(CommandFieldInstances, CommandColumns)
{
    TestCommandUpdateAgreement command = Example();
    MInterfaceFormat grid;
    command.ObjectIterator(grid);
    grid.AdjustOffSet(&command);
    // Ten columns for the envelope and client fields, as each key counts as two, then two for the
    // firm key and one for the class model.
    ASSERT_EQ(grid.get_Size(), 13u);
    EXPECT_EQ(grid.GetInterfaceType(0), EditInterfaceChoice);
    EXPECT_EQ(grid.GetValueList(0).size(), 126u);
    // Enum names are compared with their case: only CommandUpdateAgreement, as the description
    // writes it, would match.
    EXPECT_STREQ(grid.Validate(0, "commandupdateagreement"), "Invalid enum [commandupdateagreement]");
    EXPECT_EQ(grid.GetMaxInputLength(1), 10u);
    EXPECT_EQ(grid.GetInterfaceType(2), EditInterfaceNumber);
    EXPECT_EQ(grid.GetMaxInputLength(8), 9u);
    // Typed text can carry no byte that delimits wire fields or frames.
    EXPECT_STREQ(grid.Validate(1, "US\xFE"
                                  "ER"),
                 "Invalid character in string");
    EXPECT_STREQ(grid.Validate(8, "1\x02"), "Invalid character in string");
    EXPECT_STREQ(grid.Validate(9, "4\x03"), "Invalid value!");
    EXPECT_EQ(grid.Validate(1, "USER01"), nullptr);
}

TEST(RowFieldInstances, ClassModelColumnSortsByNameAndFirmSymbols)
{
    // Indexed by the class model's code, which is also the row's position in the vector below.
    const char* names[] = {"All",    "Future", "EquityOption",    "FutureOption", "Strategy",
                           "Equity", "Cash",   "SponsoredOption", "Index"};
    std::vector<TestSAgreement> rows(9);
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i].ClassModel.Set(static_cast<unsigned char>(i));
    MInterfaceFormat grid;
    rows[0].ObjectIterator(grid);
    // The grid is walked over the first row alone and adjusted by that row's address, yet it then
    // reads the other rows as well.
    grid.AdjustOffSet(&rows[0]);
    ASSERT_EQ(grid.get_Size(), 5u);
    std::vector<const TestSAgreement*> order;
    for (const auto& row : rows)
        order.push_back(&row);
    const ColumnVector keys = {{2, true}};
    // Sorts pointers and leaves the rows in place. Column 2 compares names instead of codes, so
    // Cash with code 6 comes before Equity with code 5.
    std::sort(order.begin(), order.end(), [&](auto a, auto b) { return grid.smaller(a, b, keys); });
    std::vector<std::string> sorted;
    for (auto row : order)
        sorted.push_back(names[row->ClassModel.Get()]);
    EXPECT_EQ(sorted, (std::vector<std::string>{"All", "Cash", "Equity", "EquityOption", "Future",
                                                "FutureOption", "Index", "SponsoredOption", "Strategy"}));
    EXPECT_TRUE(grid.IsLessThan(&rows[1], 2, "G")); // "Future" < "G" as text
    // True if the value matches one name in the list; row 6 is Cash.
    EXPECT_TRUE(grid.IsEqualTo(&rows[6], 2, {"Cash", "Index"}));

    grid.set_Value(&rows[0], 3, "0123");
    // The symbol is kept as text, so its leading zero survives.
    EXPECT_STREQ(rows[0].FirmSymbol.GetString(), "0123");
    EXPECT_EQ(grid.GetMaxInputLength(3), 8u);
    std::string text;
    MDescFormat plain(",", 0, false);
    plain.set_Stream(text);
    plain.Initialise("", true);
    rows[0].ObjectIterator(plain);
    EXPECT_EQ(text, "FirmBaseKey.Session [0],FirmBaseKey.Identifier [0],ClassModel [All],FirmSymbol [0123],"
                    "SourceFirmSymbol []");
}
