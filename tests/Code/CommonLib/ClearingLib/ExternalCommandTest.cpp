/*
 * Uses the cancel-allocation command, which adds only a firm key and a cancel key, to pin down the
 * envelope it inherits from ExternalCommand. The cases cover wire bytes, defaults, equality,
 * construction from another envelope, description text and refused execution. Wire and ReadWire
 * push a command through the same iterator in writing and reading mode, so field order has to
 * agree in both directions.
 */
#include "CommandCancelAllocation.h"
#include "CommandWire.h"
#include "MError.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
CommandCancelAllocation FromUser(const char* user, const char* sequence)
{
    CommandCancelAllocation command;
    command.UserId = user;
    command.ClientSequenceNumber = sequence;
    return command;
}

// Takes over the global error publisher while it lives and puts the earlier one back at the end.
// Nested instances must therefore end in reverse order of creation, as local variables do.
class Records : public MPublishErrorBase
{
public:
    Records() : mPrevious(MError::pPublishError) { MError::pPublishError = this; }
    ~Records() override { MError::pPublishError = mPrevious; }
    void Publish(ERROR_LEVEL level, const char* message) override { mRecords.emplace_back(level, message); }
    std::vector<std::pair<ERROR_LEVEL, std::string>> mRecords;

private:
    MPublishErrorBase* mPrevious;
};
} // namespace

TEST(ExternalCommand, EnvelopeBytesOfADefaultCommand)
{
    CommandCancelAllocation command = FromUser("ABC", "42");
    // The type byte and the user must stay separate literals: A, B and C are hex digits, and in
    // one literal the escape would swallow them. The last four zeros are the firm key and the
    // cancel key.
    EXPECT_EQ(Wire(command), "\x8E"
                             "ABC" +
                                 kFE + Zeros(6) +
                                 "000000000"
                                 "000000042" +
                                 Zeros(4));
}

TEST(ExternalCommand, UserSequencesAndKeysTravelAndReadBack)
{
    // The largest 32-bit value and a negative sequence show that numbers of varying length travel
    // in full, sign included, and need the delimiter after them.
    CommandCancelAllocation command(BaseKey(7, 8), BaseKey(9, 2147483647), -1, 2147483647, BaseKey(1, 2),
                                    BaseKey(3, 4));
    command.UserId = "ABCDEFGHIJ";
    // Padded to "000012345" on the wire. The nine-digit sequence number follows with no delimiter,
    // so the reader can split the two by width only.
    command.ClientIdentifier = "12345";
    command.ClientSequenceNumber = "987654321";
    const std::string wire = Wire(command);
    EXPECT_EQ(wire, "\x8E"
                    "ABCDEFGHIJ" +
                        kFE + "7" + kFE + "8" + kFE + "9" + kFE + "2147483647" + kFE + "-1" + kFE +
                        "2147483647" + kFE +
                        "000012345"
                        "987654321"
                        "1" +
                        kFE + "2" + kFE + "3" + kFE + "4" + kFE);

    CommandCancelAllocation back;
    ReadWire(back, wire);
    EXPECT_EQ(back.UserInSequence.Get(), -1);
    EXPECT_EQ(back.UserBaseKey.Identifier.Get(), 2147483647);
    EXPECT_EQ(back.CancelBaseKey.GetString(), "3:4");
    EXPECT_TRUE(back == command);
}

TEST(ExternalCommand, DefaultsOfTheEnvelope)
{
    const CommandCancelAllocation command;
    EXPECT_EQ(command.CommandType.Get(), 94u);
    EXPECT_STREQ(command.UserId.c_str(), "");
    EXPECT_EQ(command.SystemBaseKey.GetString(), "0:0");
    EXPECT_EQ(command.UserBaseKey.GetString(), "0:0");
    EXPECT_EQ(command.UserInSequence.Get(), 0);
    EXPECT_EQ(command.UserOutSequence.Get(), 0);
    // The number fields hold nine zero characters even when unset. The length is passed
    // explicitly, so the comparison does not depend on a terminator.
    EXPECT_EQ(std::string(command.ClientIdentifier.GetBuffer(), 9), "000000000");
    EXPECT_EQ(std::string(command.ClientSequenceNumber.GetBuffer(), 9), "000000000");

    // The all-fields constructor leaves user, identifier and sequence number at their defaults.
    const CommandCancelAllocation built(BaseKey(1, 1), BaseKey(2, 2), 3, 4, BaseKey(5, 5), BaseKey(6, 6));
    // With no envelope argument the command sets its own type, 94. The constructor that takes an
    // envelope behaves differently, as tested further down.
    EXPECT_EQ(built.CommandType.Get(), 94u);
    EXPECT_STREQ(built.UserId.c_str(), "");
    EXPECT_EQ(std::string(built.ClientSequenceNumber.GetBuffer(), 9), "000000000");
}

TEST(ExternalCommand, EqualityOverEveryEnvelopeField)
{
    const CommandCancelAllocation base = FromUser("ABC", "42");
    EXPECT_TRUE(base == CommandCancelAllocation(base));
    struct Change
    {
        const char* what;
        // Lambdas without captures convert to a plain function pointer, which keeps the table a
        // simple array.
        void (*apply)(CommandCancelAllocation&);
    };
    // Each row alters one field and leaves the rest equal, so a field dropped from the comparison
    // fails under its own label. One key is changed in its session and the other in its
    // identifier, to show that both halves count. The last row checks that the command's own
    // fields are compared on top of the envelope.
    const Change changes[] = {
        {"type", [](CommandCancelAllocation& c) { c.CommandType.Set(93); }},
        {"user", [](CommandCancelAllocation& c) { c.UserId = "ABD"; }},
        {"system session", [](CommandCancelAllocation& c) { c.SystemBaseKey.Session = 1; }},
        {"user identifier", [](CommandCancelAllocation& c) { c.UserBaseKey.Identifier = 1; }},
        {"in sequence", [](CommandCancelAllocation& c) { c.UserInSequence = -1; }},
        {"out sequence", [](CommandCancelAllocation& c) { c.UserOutSequence = 1; }},
        {"client identifier", [](CommandCancelAllocation& c) { c.ClientIdentifier = "1"; }},
        {"client sequence", [](CommandCancelAllocation& c) { c.ClientSequenceNumber = "43"; }},
        {"own field", [](CommandCancelAllocation& c) { c.CancelBaseKey.Session = 1; }},
    };
    for (const Change& change : changes)
    {
        SCOPED_TRACE(change.what);
        CommandCancelAllocation other = base;
        change.apply(other);
        EXPECT_FALSE(other == base);
        EXPECT_TRUE(other != base);
        // Assigning the base back must undo the change, so every row also tests that assignment
        // copies the altered field.
        other = base;
        EXPECT_TRUE(other == base);
    }
}

TEST(ExternalCommand, BuiltFromAnEnvelopeKeepsItsType)
{
    CommandCancelAllocation source = FromUser("ABC", "42");
    // Type 93 differs from this command's own 94 on purpose: finding 93 in the result proves that
    // the type came from the source envelope and was not set again by the constructor.
    source.CommandType.Set(93);
    source.UserOutSequence = 5;
    const CommandCancelAllocation built(source, BaseKey(1, 2), BaseKey(3, 4));
    EXPECT_EQ(built.CommandType.Get(), 93u);
    EXPECT_STREQ(built.UserId.c_str(), "ABC");
    EXPECT_EQ(built.UserOutSequence.Get(), 5);
    EXPECT_EQ(std::string(built.ClientSequenceNumber.GetBuffer(), 9), "000000042");
    EXPECT_EQ(built.FirmBaseKey.GetString(), "1:2");
    EXPECT_EQ(built.CancelBaseKey.GetString(), "3:4");
}

TEST(ExternalCommand, DescriptionLabelsTheEnvelope)
{
    CommandCancelAllocation command = FromUser("ABC", "42");
    command.CancelBaseKey = BaseKey(3, 4);
    // The type appears as the class name, not as a number. Unlike the wire, the text drops
    // padding: the unset client identifier prints as [] and the sequence number as 42.
    EXPECT_EQ(
        Description(command, ""),
        "IdentifiedCommand [CommandCancelAllocation],UserId [ABC],SystemBaseKey.Session [0],"
        "SystemBaseKey.Identifier [0],UserBaseKey.Session [0],UserBaseKey.Identifier [0],UserInSequence [0],"
        "UserOutSequence [0],ClientIdentifier [],ClientSequenceNumber [42],FirmBaseKey.Session [0],"
        "FirmBaseKey.Identifier [0],CancelBaseKey.Session [3],CancelBaseKey.Identifier [4]");

    std::string text = Description(command, "Cmd");
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The root is put before each label with a dot.
    EXPECT_EQ(text.rfind("Cmd.IdentifiedCommand [CommandCancelAllocation],Cmd.UserId [ABC],", 0), 0u);
    CommandCancelAllocation back;
    MDescFormat reader(",", 0, false);
    reader.set_Stream(text);
    // Read with the root it was written with, since the labels in the text begin with "Cmd.".
    // Equality then shows that the empty [] also reads back as the default identifier.
    back.SetDescFormat(reader, "Cmd");
    EXPECT_TRUE(back == command);
}

TEST(ExternalCommand, ExecutionIsRefusedWithARecord)
{
    Records records;
    CommandCancelAllocation command;
    ExternalCommand& envelope = command;
    // A null store is enough here because the refusal comes before any use of it.
    EXPECT_FALSE(envelope.Execute(nullptr));
    // Stops the test unless exactly one record was raised, which also keeps the index below within
    // range.
    ASSERT_EQ(records.mRecords.size(), 1u);
    EXPECT_EQ(records.mRecords[0].first, ERROR_LEVEL_ERROR);
    EXPECT_NE(records.mRecords[0].second.find("CommandCancelAllocation"), std::string::npos);
}
