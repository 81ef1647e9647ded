/*
 * Checks the FMR enum tables: their sizes and names, the letter codes of message types, and what a
 * lookup gives for an unknown code. The lookups do not agree on that last point. Letter-coded
 * enums answer with the number of entries, while the plain enums and the key search answer 0.
 */
#include "FmrBaseObject.h"

#include "../EnumTableChecks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <string>

namespace
{
TEST(FmrBaseObject, TableCounts)
{
    const EnumTableRow rows[] = {
        TableRow("EnumFmrMsgType", FmrMsgTypeString, 14, "Unknown", "Schedule"),
        TableRow("EnumFmrConnectionStatus", FmrConnectionStatusString, 4, "Disconnect", "Connect"),
        TableRow("EnumFmrIndexMsgType", FmrIndexMsgTypeString, 9, "Unknown", "TimeBeat"),
        TableRow("EnumFmrProtocolVersion", FmrProtocolVersionString, 2, "F0", "F1"),
        TableRow("EnumFmrTransportType", FmrTransportTypeString, 3, "Legacy", "Time"),
    };
    EXPECT_EQ(5, std::size(rows));
    ExpectTables(rows);
}

TEST(FmrBaseObject, LetterCodedTables)
{
    ExpectAlphaTables<MEnumAlpha<EnumFmrMsgType, 14>, MEnumAlpha<EnumFmrTransportType, 3>>();
}

TEST(FmrBaseObject, MessageTypeCasePairs)
{
    using MsgType = MEnumAlpha<EnumFmrMsgType, 14>;
    // Upper and lower case of one letter are different messages, such as D for DataIn and d for
    // DataOut, so the code must never be case-folded. The small letter is not always the reply to
    // the capital: R and r are both requests.
    const struct
    {
        char code;
        const char* name;
    } pairs[] = {{'D', "DataIn"},
                 {'d', "DataOut"},
                 {'H', "Heartbeat"},
                 {'h', "HeartbeatAck"},
                 {'L', "Logon"},
                 {'l', "LogonAck"},
                 {'R', "RequestDataTransmission"},
                 {'r', "ScheduleRequest"},
                 {'S', "Schedule"},
                 {'s', "StartDataTransmission"},
                 {'C', "ClearFilter"},
                 {'F', "Filter"},
                 {'n', "LastSeqReceived"}};
    for (const auto& pair : pairs)
        EXPECT_STREQ(pair.name, MsgType(pair.code).Name()) << pair.code;
    // 14 is one past the last index, so it has to be checked before it is used to index the table.
    // The letter f is unknown although F exists.
    EXPECT_EQ(14u, MsgType::FromCode('X'));
    EXPECT_EQ(14u, MsgType::FromCode('f'));
    // The default is the letter code itself, not an index, and differs from enum to enum.
    EXPECT_EQ('?', MsgType::sDefaultVal);
    EXPECT_EQ('L', (MEnumAlpha<EnumFmrTransportType, 3>::sDefaultVal));
}

TEST(FmrBaseObject, ProtocolVersionAndIndexTables)
{
    using Version = MEnumString<2, EnumFmrProtocolVersion, 2, Key2LookupPolicy<EnumFmrProtocolVersion, 2>>;
    EXPECT_EQ(1u, Version::FindKeyExactLength("F1"));
    EXPECT_EQ(0u, Version::FindKeyExactLength("F0"));
    // An unknown key gives 0, the same as the valid "F0" above. The result alone does not tell
    // whether the key was found.
    EXPECT_EQ(0u, Version::FindKeyExactLength("F2"));
    // Names and keys are one and the same table, so changing a name here changes the key as well.
    EXPECT_EQ(MEnumDef<EnumFmrProtocolVersion>::ppStr, MEnumDef<EnumFmrProtocolVersion>::ppKey);
    // Unlike the letter-coded enums above, a plain enum gives 0 for a letter it does not know,
    // which is also the index of its first entry.
    EXPECT_EQ(0u, (MEnum<uint64_t, EnumFmrConnectionStatus, 4>::FromCode('L')));
    EXPECT_EQ(0u, (MEnum<unsigned char, EnumFmrIndexMsgType, 9>::FromCode('D')));
}

} // namespace
