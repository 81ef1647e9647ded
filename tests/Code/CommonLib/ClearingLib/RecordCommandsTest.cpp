/*
 * Checks the commands that carry an agreement or an allocation key without executing them against
 * a store. FromU1 fills the envelope of a command and Envelope gives the matching start of the
 * wire, so each case spells out only the bytes of its record. Read-back and description cases then
 * show that the record travels after the envelope and is labelled with its own type name.
 */
#include "RecordCommands.h"
#include "CommandWire.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// The value is in nanoseconds: 1797379200 seconds and 250 milliseconds give 1797379200250000000,
// which still fits in 64 bits. The wire splits it into seconds and milliseconds again.
MDateTime At(int64_t seconds, int64_t milliseconds)
{
    MDateTime time;
    time.SetValue(seconds * 1000000000 + milliseconds * 1000000);
    return time;
}

// The envelope from user U1 with client sequence number 5, as the command's type byte gives.
std::string Envelope(char type)
{
    // Must stay in step with FromU1, whose sequence number "5" is padded to nine digits here. The
    // six zeros are the system key, the user key and the two user sequences.
    return std::string(1, type) + "U1" + kFE + Zeros(6) +
           "000000000"
           "000000005";
}

template <class C> C FromU1()
{
    C command;
    command.UserId = "U1";
    command.ClientSequenceNumber = "5";
    return command;
}
} // namespace

TEST(RecordCommands, TypesAndDefaults)
{
    // For agreements the update comes first, for allocation keys the deletion, so the numbers
    // cannot be derived from one pattern. On the wire 48 is added: 86 becomes 134, which happens
    // to be 0x86.
    EXPECT_EQ(CommandUpdateAgreement().CommandType.Get(), 86u);
    EXPECT_EQ(CommandDeleteAgreement().CommandType.Get(), 87u);
    EXPECT_EQ(CommandDeleteAllocationKey().CommandType.Get(), 88u);
    EXPECT_EQ(CommandUpdateAllocationKey().CommandType.Get(), 89u);
    const CommandUpdateAgreement command;
    EXPECT_EQ(command.Record.BaseKey.GetString(), "0:0");
    EXPECT_STREQ(command.UserId.c_str(), "");
}

TEST(RecordCommands, NewAgreementBytes)
{
    auto command = FromU1<CommandUpdateAgreement>();
    command.Record.CreationDate = At(1797379200, 250);
    command.Record.FirmBaseKey = BaseKey(1, 10);
    command.Record.SourceFirmBaseKey = BaseKey(1, 11);
    command.Record.ManualAllocation = true;
    // The wire ends in "120", one character per field without delimiters: manual allocation 1,
    // class model 2 and a field left at 0.
    command.Record.ClassModel.Set(2);
    // Key 0:0 (a new agreement), creation seconds and milliseconds, update session, the fields.
    EXPECT_EQ(Wire(command), Envelope('\x86') + Zeros(2) + "1797379200" + kFE + "250" + kFE + Zeros(1) + "1" +
                                 kFE + "10" + kFE + "1" + kFE + "11" + kFE + "120");

    auto deletion = FromU1<CommandDeleteAgreement>();
    deletion.Record = command.Record;
    deletion.Record.BaseKey = BaseKey(3, 4);
    const std::string keyed = Envelope('\x87') + "3" + kFE + "4" + kFE;
    // Only the start is compared: type byte, envelope and key 3:4. The rest of the record is the
    // one already checked above.
    EXPECT_EQ(Wire(deletion).substr(0, keyed.size()), keyed);
}

TEST(RecordCommands, AllocationKeyBytesAndReadBack)
{
    auto command = FromU1<CommandDeleteAllocationKey>();
    // A reference, so the assignments below fill the command's own record.
    AllocationKey& key = command.Record;
    key.BaseKey = BaseKey(2, 3);
    key.CreationDate = At(0, 0);
    key.UpdateSession = 9;
    key.QuickId = "QK";
    key.FirmBaseKey = BaseKey(1, 10);
    key.ClassModelCode.Set(1);
    key.SubAccount = "S1";
    key.GiveUpFirmBaseKey = BaseKey(1, 12);
    key.ClientAccountNumber = "ACC";
    key.ExchangeRecord = true;
    key.OverridePostingAction = true;
    key.PostingAction.Set(1);
    // Set while its override flag is off. The value travels all the same, as "03" between the
    // posting action's "11" and the hedge code's "12".
    key.AccountType.Set(3);
    key.OverrideHedgeSpecCode = true;
    key.HedgeSpecCode.Set(2);
    const std::string wire = Wire(command);
    EXPECT_EQ(wire, Envelope('\x88') + "2" + kFE + "3" + kFE + Zeros(2) + "9" + kFE + "QK" + kFE + "1" + kFE +
                        "10" + kFE +
                        "1"
                        "S1 "
                        "1" +
                        kFE + "12" + kFE + "ACC" + kFE +
                        "10"
                        "11"
                        "03"
                        "12");

    CommandDeleteAllocationKey back;
    ReadWire(back, wire);
    // The cast limits this comparison to the envelope, so the record needs a check of its own on
    // the next line.
    EXPECT_TRUE(static_cast<const ExternalCommand&>(back) == command);
    EXPECT_EQ(back.Record, command.Record);

    const CommandDeleteAllocationKey copy = command;
    EXPECT_TRUE(static_cast<const ExternalCommand&>(copy) == command);
    EXPECT_EQ(copy.Record, command.Record);
}

TEST(RecordCommands, DescriptionNamesTheRecord)
{
    auto command = FromU1<CommandUpdateAllocationKey>();
    command.Record.CreationDate = At(0, 0);
    command.Record.QuickId = "QK";
    const std::string text = Description(command, "");
    EXPECT_EQ(text.rfind("IdentifiedCommand [CommandUpdateAllocationKey],UserId [U1],", 0), 0u);
    // The leading comma ties the match to the start of a label, and the text shows the record
    // following directly after the last envelope field.
    EXPECT_NE(text.find(",ClientSequenceNumber [5],AllocationKey.BaseKey.Session [0],"), std::string::npos);
    EXPECT_NE(text.find(",AllocationKey.QuickId [QK],"), std::string::npos);

    auto agreement = FromU1<CommandUpdateAgreement>();
    const std::string agreementText = Description(agreement, "C");
    // With a root the levels are chained, here root, record type, field and key part.
    EXPECT_NE(agreementText.find(",C.Agreement.FirmBaseKey.Session [0],"), std::string::npos);
}

TEST(RecordCommands, ExecutionIsRefused)
{
    CommandUpdateAgreement a;
    CommandDeleteAgreement b;
    CommandUpdateAllocationKey c;
    CommandDeleteAllocationKey d;
    // The casts give the list one common pointer type. No command has a session and the store is
    // null, so each must refuse before using either.
    for (ExternalCommand* command : {static_cast<ExternalCommand*>(&a), static_cast<ExternalCommand*>(&b),
                                     static_cast<ExternalCommand*>(&c), static_cast<ExternalCommand*>(&d)})
        EXPECT_FALSE(command->Execute(nullptr));
}
