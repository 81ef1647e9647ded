/*
 * Checks two records, one without the common header and one that derives from it. Each is taken
 * through its defaults, its attribute and tag tables, its walks and its wire form, and comparisons
 * show which bytes of a text field matter. The last test cuts a message short to show how fields
 * of different alignment react. Expected wire strings are written out in field order, so a field
 * that moves or changes width breaks them.
 */
#include "TrdMatchClearingInfo.h"
#include "TrdNotification.h"

#include "MException.h"

#include "../RecordChecks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
const std::string kNoteDelimiter = "\xfe";

template <class R> std::string OwnWireTrdClearingNotification(R& record)
{
    const std::string all = WriteWire(record);
    // The base reference makes WriteWire pick the header's type and write the header alone. Its
    // length is then cut from the front of the full wire, which relies on the header being written
    // first.
    TrdBaseObject& header = record;
    return all.substr(WriteWire(header).size());
}
} // namespace

TEST(TrdMatchClearingInfo, DefaultsTablesAndWire)
{
    TrdMatchClearingInfo info;
    EXPECT_EQ(WriteWire(info), std::string(8, ' ') + kNoteDelimiter + kNoteDelimiter + " " + kNoteDelimiter +
                                   "? " + "  " + std::string(50, ' '));
    EXPECT_EQ(info, TrdMatchClearingInfo());

    // Ten attributes, nine tags; nothing past the tables.
    for (uint64_t i = 0; i < 10; ++i)
    {
        ASSERT_NE(TrdMatchClearingInfo::GetAttribut(i), nullptr);
        EXPECT_EQ(TrdMatchClearingInfo::GetTag(i) != nullptr, i != 9) << i;
    }
    EXPECT_STREQ(TrdMatchClearingInfo::GetAttribut(9), "PostTradingInstruction");
    EXPECT_STREQ(TrdMatchClearingInfo::GetTag(4), "1");
    EXPECT_EQ(TrdMatchClearingInfo::GetAttribut(10), nullptr);
    EXPECT_EQ(TrdMatchClearingInfo::GetTag(10), nullptr);
    // The largest index must fail the range check too; it would pass a check that first turned it
    // into a signed number.
    EXPECT_EQ(TrdMatchClearingInfo::GetTag(~0ull), nullptr);
    MTObjectClassFunction<TrdMatchClearingInfo> descriptor(&info);
    // This descriptor answers 0 even though attribute 0 has both a name and a tag. Lengths are not
    // taken from the tables here, so a caller must not read 0 as "no text".
    EXPECT_EQ(descriptor.GetAttributeLength(0), 0u);
    EXPECT_EQ(descriptor.GetTagLength(0), 0u);

    // No header: the walks are the record's own frame of ten values.
    EXPECT_EQ(ObjectPaths(info).size(), 10u);
    EXPECT_EQ(StaticPaths<TrdMatchClearingInfo>(), ObjectPaths(info));

    TypeDrexAccountType account;
    account.SetCharArray("Firm", 4, true);
    TypeTrdImlHandling iml;
    iml.SetCharArray("No NBBO", 7, true);
    TypeDrexPositionType position;
    position.SetCharArray("C", 1, true);
    TypeDrexHedgeSpec hedge;
    hedge.SetCharArray("H", 1, true);
    TypeDrexClearingMode mode;
    mode.SetCharArray("G", 1, true);
    // Passes a value for all ten fields, in declaration order. The records read back below start
    // from the defaults, so a set field that is skipped on the way shows up as a difference.
    TrdMatchClearingInfo filled(TrdTraderName("0ABCDXYZ"), TrdFirmCMTA("12345"),
                                MZString<4, MValAccept>("EP1"), account,
                                MZString<12, MValAlphaDigitWithSpace>("ACC 1-2.3"), iml, position, hedge,
                                mode, MRPString<50, ' ', MValAccept>("give up later"));
    EXPECT_NE(filled, info);
    TrdMatchClearingInfo back;
    ReadWire(back, WriteWire(filled));
    EXPECT_EQ(back, filled);
    TrdMatchClearingInfo described;
    ReadDescription(described, Describe(filled));
    EXPECT_EQ(described, filled);
    info = filled;
    EXPECT_EQ(info, filled);
}

TEST(TrdMatchClearingInfo, Equality)
{
    TrdMatchClearingInfo a;
    TrdMatchClearingInfo b;
    a.ExecutingParticipant = "AB";
    b.ExecutingParticipant = "ABCD";
    // Leaves "AB", a terminator and a stray 'D' in the buffer, which has to compare like a plain
    // "AB".
    b.ExecutingParticipant.GetBuffer()[2] = '\0';
    EXPECT_EQ(a, b); // behind the terminator

    a.PostTradingInstruction = "note";
    b.PostTradingInstruction = "note ";
    EXPECT_EQ(a, b); // the blank merges into the fill
    a.AccountNumber = "A1";
    b.AccountNumber = "A1 ";
    EXPECT_NE(a, b);
    b.AccountNumber = "A1";
    EXPECT_EQ(a, b);
    // The account numbers were made equal again just above, so this change alone must cause the
    // difference.
    b.ImlHandling.Set('2');
    EXPECT_NE(a, b);
}

TEST(TrdNotification, DefaultsWalksAndWire)
{
    TrdNotification notification;
    EXPECT_EQ(notification.Level.Get(), 'A');
    EXPECT_EQ(notification.Type.Get(), 'P');
    EXPECT_EQ(notification.SubType.Get(), 'P');
    EXPECT_EQ(notification.State.Get(), 'N');
    EXPECT_EQ(std::string(notification.DescriptionCode.GetKey(), 4), "0000");
    // After two blanks and twelve more come the four one-character codes checked above, in the
    // order Level, Type, SubType, State. The whole default is 257 characters, two of them
    // delimiters.
    EXPECT_EQ(OwnWireTrdClearingNotification(notification),
              "  " + std::string(12, ' ') + "APPN" + std::string(6, ' ') + kNoteDelimiter +
                  std::string(11, ' ') + "0000" + std::string(200, ' ') + std::string(16, ' ') +
                  kNoteDelimiter);

    for (uint64_t i = 0; i < 14; ++i)
    {
        ASSERT_NE(TrdNotification::GetTag(i), nullptr) << i;
        EXPECT_EQ(TrdNotification::GetAttributeLength(i), std::strlen(TrdNotification::GetAttribut(i)));
    }
    EXPECT_EQ(TrdNotification::GetTag(14), nullptr);
    EXPECT_STREQ(TrdNotification::GetAttribut(0), "Group");
    EXPECT_STREQ(TrdNotification::GetTag(8), "89");
    EXPECT_EQ(ObjectPaths(notification).size(), 8u + 14u);
    EXPECT_EQ(StaticPaths<TrdNotification>(), ObjectPaths(notification));

    // Bytes behind terminators take no part; a copy keeps the header.
    TrdNotification copy = notification;
    // Byte 0 keeps its terminator, so the field still reads as empty although the bytes after it
    // have changed.
    std::memcpy(copy.GatewayId.GetBuffer() + 1, "junk", 4);
    std::memcpy(copy.Comment.GetBuffer() + 1, "junk", 4);
    EXPECT_EQ(copy, notification);
    copy.NotificationId = "42";
    // Copied rather than newly constructed, so that the header is the same in both and only the
    // own fields can differ.
    TrdNotification other = notification;
    other.NotificationId = " 42";
    EXPECT_EQ(copy, other); // the leading blank merges into the fill
    other.Group = "G";
    EXPECT_NE(copy, other);
}

// Four characters left: the right-aligned identifier needs all six, the participant pads.
TEST(TrdNotification, ShortMessages)
{
    TrdNotification notification;
    const std::string head = WriteWire(static_cast<TrdBaseObject&>(notification));
    const std::string before = "G1" + std::string("DE0001234567") + "CKSN";
    // A try block instead of a throw assertion, because the text of the exception is checked as
    // well. ADD_FAILURE does not end the test, so the checks below still run.
    try
    {
        ReadWire(notification, head + before + "1234");
        ADD_FAILURE() << "no exception";
    }
    catch (const MException& e)
    {
        EXPECT_NE(e.mText.find("Message is too short"), std::string::npos);
    }
    // Fields are stored as they are read, and nothing is rolled back. Level comes after 2 + 12
    // characters and so already holds the 'C' from "CKSN" when the later field runs out of
    // message.
    EXPECT_EQ(notification.Level.Get(), 'C');

    MRPString<11, ' ', MValAccept> participant;
    // The format works directly on this string's buffer, so the string has to outlive it.
    std::string rest = "1234";
    MMsgFormat format(rest.data(), static_cast<int32_t>(rest.size()), false);
    participant.SetMsgFormat(format);
    EXPECT_EQ(std::string(participant.GetBuffer(), 11), "1234       ");
}
