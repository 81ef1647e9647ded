/*
 * Checks the new-allocation command through its wire bytes, the values read back from them, its
 * constructors and its description text. The cases start from one filled command whose key parts
 * differ from each other, so a swapped or skipped field shows up in the expected text. One field
 * runs through them as the exception: equality looks at the CMTA, but neither the wire nor the
 * description carries it. Code that sends a command and compares the received one must therefore
 * set the CMTA separately.
 */
#include "CommandNewAllocation.h"
#include "CommandWire.h"
#include "MTitleFormat.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// System and user keys and both user sequences stay at their defaults, which is why the expected
// wire has six zero fields straight after the user.
CommandNewAllocation Filled()
{
    CommandNewAllocation command;
    command.UserId = "TRADER1";
    command.ClientSequenceNumber = "7";
    command.FirmBaseKey = BaseKey(1, 2);
    command.PreviousAllocationBaseKey = BaseKey(3, 4);
    command.AllocationKeyBaseKey = BaseKey(5, 6);
    command.GiveUpFirmBaseKey = BaseKey(7, 8);
    command.Volume = 150;
    command.AccountType.Set(4);
    command.PostingAction.Set(1);
    command.HedgeSpec.Set(3);
    command.ClientAccountNumber = "@KEY1";
    command.SubAccount = "AB";
    command.CMTA = "C1";
    command.ClassModel.Set(2);
    command.QuickId = "KEY1";
    return command;
}
} // namespace

TEST(CommandNewAllocation, DefaultCommandBytes)
{
    CommandNewAllocation command;
    EXPECT_EQ(command.CommandType.Get(), 93u);
    EXPECT_EQ(std::string(command.CMTA.GetBuffer(), 5), "     ");
    // Type 93 is written as one byte, 93 + 48 = 141 = 0x8D. An empty text of variable length still
    // leaves its delimiter, while fixed-width fields have none: "000" is account type, posting
    // action and hedge spec, and the three blanks are the sub-account.
    EXPECT_EQ(Wire(command), "\x8D" + kFE + Zeros(6) +
                                 "000000000"
                                 "000000000" +
                                 Zeros(8) + Zeros(1) + "000" + kFE +
                                 "   "
                                 "0" +
                                 kFE);
}

TEST(CommandNewAllocation, FilledCommandBytesAndReadBack)
{
    CommandNewAllocation command = Filled();
    const std::string wire = Wire(command);
    // Sequence "7" is padded to nine digits and sub-account "AB" to three characters. Because
    // "413" has no delimiter, the account number follows it directly. Nothing stands between "AB "
    // and class model "2", where the CMTA was left out.
    EXPECT_EQ(wire, "\x8D"
                    "TRADER1" +
                        kFE + Zeros(6) +
                        "000000000"
                        "000000007"
                        "1" +
                        kFE + "2" + kFE + "3" + kFE + "4" + kFE + "5" + kFE + "6" + kFE + "7" + kFE + "8" +
                        kFE + "150" + kFE +
                        "413"
                        "@KEY1" +
                        kFE +
                        "AB "
                        "2"
                        "KEY1" +
                        kFE);

    // Every field but the CMTA, which never travels, comes back.
    CommandNewAllocation back;
    ReadWire(back, wire);
    EXPECT_EQ(std::string(back.CMTA.GetBuffer(), 5), "     ");
    // The two differ in the CMTA alone at this point, so equality turning true after the next
    // assignment proves that all the other fields survived.
    EXPECT_FALSE(back == command);
    back.CMTA = command.CMTA;
    EXPECT_TRUE(back == command);
}

TEST(CommandNewAllocation, CMTAIsComparedButNeverWalked)
{
    CommandNewAllocation a = Filled();
    CommandNewAllocation b = a;
    EXPECT_TRUE(a == b);
    b.CMTA = "C2";
    EXPECT_TRUE(a != b);
    EXPECT_EQ(Wire(a), Wire(b));
    EXPECT_EQ(Description(a, ""), Description(b, ""));

    MTitleFormat titles;
    CommandNewAllocation::StaticIterator(titles);
    // Without this check the loop would pass on an empty list, and back() below would be
    // undefined.
    ASSERT_FALSE(titles.get_Titles().empty());
    for (const std::string& title : titles.get_Titles())
        EXPECT_EQ(title.find("CMTA"), std::string::npos) << title;
    EXPECT_NE(titles.get_Titles().back().find("QuickId"), std::string::npos);
    // Attributes count from 0 over the own fields without the CMTA: Volume is 4, SubAccount 9,
    // ClassModel 10 and QuickId 11. Index 12 is past the end and gives null.
    EXPECT_EQ(std::string(CommandNewAllocation::GetAttribut(10)), "ClassModel");
    EXPECT_EQ(CommandNewAllocation::GetAttribut(12), nullptr);
}

TEST(CommandNewAllocation, ConstructorsFillEveryField)
{
    const CommandNewAllocation filled = Filled();
    const CommandNewAllocation built(BaseKey(), BaseKey(), 0, 0, filled.FirmBaseKey,
                                     filled.PreviousAllocationBaseKey, filled.AllocationKeyBaseKey,
                                     filled.GiveUpFirmBaseKey, filled.Volume, filled.AccountType,
                                     filled.PostingAction, filled.HedgeSpec, filled.ClientAccountNumber,
                                     filled.SubAccount, filled.CMTA, filled.ClassModel, filled.QuickId);
    EXPECT_EQ(built.CommandType.Get(), 93u);
    EXPECT_STREQ(built.UserId.c_str(), "");
    // This constructor has no parameter for the user or the client sequence number, so both are
    // cleared in the expected copy before comparing.
    CommandNewAllocation expected = filled;
    expected.UserId = "";
    expected.ClientSequenceNumber = "";
    EXPECT_TRUE(built == expected);

    // Here the first argument supplies the whole envelope, user and sequence number included, so
    // the result equals the source without any adjustment.
    const CommandNewAllocation fromEnvelope(
        filled, filled.FirmBaseKey, filled.PreviousAllocationBaseKey, filled.AllocationKeyBaseKey,
        filled.GiveUpFirmBaseKey, filled.Volume, filled.AccountType, filled.PostingAction, filled.HedgeSpec,
        filled.ClientAccountNumber, filled.SubAccount, filled.CMTA, filled.ClassModel, filled.QuickId);
    EXPECT_TRUE(fromEnvelope == filled);
}

TEST(CommandNewAllocation, DescriptionOfTheOwnFields)
{
    CommandNewAllocation command = Filled();
    const std::string text = Description(command, "");
    // Cuts off the envelope part. The search stops at the first match, ahead of
    // GiveUpFirmBaseKey.Session, which contains the same text. A missing label would make substr
    // throw and fail the test.
    const std::string own = text.substr(text.find("FirmBaseKey.Session"));
    EXPECT_EQ(own,
              "FirmBaseKey.Session [1],FirmBaseKey.Identifier [2],PreviousAllocationBaseKey.Session [3],"
              "PreviousAllocationBaseKey.Identifier [4],AllocationKeyBaseKey.Session [5],"
              "AllocationKeyBaseKey.Identifier [6],GiveUpFirmBaseKey.Session [7],"
              "GiveUpFirmBaseKey.Identifier [8],Volume [150],AccountType [" +
                  std::string(TypeAccountType::Name(4)) + "],PostingAction [" + TypePostingAction::Name(1) +
                  "],HedgeSpec [" + TypeHedgeSpecCode::Name(3) +
                  "],ClientAccountNumber [@KEY1],SubAccount [AB],ClassModel [EquityOption],QuickId [KEY1]");
}
