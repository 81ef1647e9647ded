// Manager messages through their field walks: trace lines, descriptions and their read-back,
// the enumerations, the class descriptors and the view objects' walks.

#include "MInterfaceFormat.h"
#include "MMsgFormat.h"
#include "MObjectClassFunction.h"
#include "MTitleFormat.h"
#include "MTrace.h"
#include "MTraceDescFormat.h"
#include "ManagerBaseObject.h"
#include "ManagerVirtualObjects.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Padded to the full 40 bytes of a GatewayId; Application has the same size, so kInfo uses it
// again.
const std::string kId = "TGW" + std::string(37, ' ');
// All fields of the logon's Info in order, each padded to its size: 50 + 1 + 20 + 20 + 20 + 10 +
// 40 + 40 + 10 = 211 bytes. Behind the type and kId that makes a whole message of 252.
const std::string kInfo = "host1" + std::string(45, ' ') + "M" + "Open" + std::string(16, ' ') +
                          "Dec 16 2026-20:57:01" + "5000" + std::string(16, ' ') + "1.2.3" +
                          std::string(5, ' ') + kId + "TradeGW" + std::string(33, ' ') + std::string(10, ' ');

// What the trace writes for a message.
std::string Traced(const std::string& root, const std::string& bytes)
{
    std::ostringstream out;
    // The trace writes to the global stream tttt, so it is pointed at a local stream for the one
    // call. It must be put back before out goes away.
    std::ostream* saved = tttt;
    tttt = &out;
    DescribeManagerMessage(TraceDescFormat, root, bytes.data(), bytes.size());
    tttt = saved;
    return out.str();
}

// Builds the expected trace line: the name right-aligned in 50 columns, then the value in
// brackets. An empty value has no brackets at all, which is how a number of only zeros is traced.
std::string Line(const std::string& name, const std::string& value)
{
    // The test for 50 comes first because the sizes are unsigned: a longer name would otherwise
    // wrap round to a huge count of blanks.
    std::string line(name.size() < 50 ? 50 - name.size() : 0, ' ');
    line += name;
    if (!value.empty())
        line += "[" + value + "]";
    return line + "\n";
}

// The record's memory as a string, so that two records can be compared byte by byte, blanks and
// padding digits included.
template <class T> std::string Bytes(const T& record)
{
    return std::string(reinterpret_cast<const char*>(&record), sizeof record);
}

// Attribute names in walk order, a class start as "{", skipping the attributes refused.
class Recorder : public MObjectFormat
{
public:
    // The number to refuse counts attributes from 0 over the whole message, not within one class.
    // SIZE_MAX is never reached, so by default none is refused.
    explicit Recorder(size_t refuse = SIZE_MAX) : MObjectFormat(false, true), mRefuse(refuse) {}
    // Descriptor and position are pushed together and popped together in ClassEnd, so the two
    // stacks keep the same depth and a nested class would not disturb the position of the outer
    // one.
    void ClassStart(MObjectClassFunction& descriptor) override
    {
        mClasses.push_back(&descriptor);
        mIndex.push_back(0);
        mSeen += "{";
    }
    // The position and the count move on even when the attribute is refused. Without that, the
    // next attribute would be given the name of the refused one.
    bool ClassAttribute() override
    {
        const char* name = mClasses.back()->GetAttribut(mIndex.back()++);
        mPending = name;
        return mCount++ != mRefuse;
    }
    // The name is written only here, so an attribute appears in mSeen only if the walk goes on to
    // its value. A refused one leaves no mark.
    void AddFunction(MObjectFunction&) override { mSeen += mPending + ","; }
    void ClassEnd() override
    {
        mClasses.pop_back();
        mIndex.pop_back();
        mSeen += "}";
    }
    std::string mSeen;

private:
    size_t mRefuse;
    size_t mCount = 0;
    std::string mPending;
    std::vector<MObjectClassFunction*> mClasses;
    std::vector<uint64_t> mIndex;
};
} // namespace

TEST(ManagerWalks, TraceLinesOfEachType)
{
    struct Case
    {
        std::string root, bytes;
        // Names without the root, which the loop puts in front. An empty list means that nothing
        // is traced, as for the unknown type X.
        std::vector<std::pair<std::string, std::string>> lines;
    };
    // Numbers lose their leading zeros, so 0000000042 shows as 42 and ten zeros as nothing, while
    // text fields keep their trailing blanks.
    const Case cases[] = {
        {"IMonitorAreYouThere",
         "A" + kId + "0000000042",
         {{"MsgType", "A"}, {"GatewayId", kId}, {"ReqId", "42"}}},
        {"O.AreYouThereAck", "a" + kId + "0000000000", {{"MsgType", "a"}, {"GatewayId", kId}, {"ReqId", ""}}},
        {"O.FailoverInfo", "F" + kId + "E", {{"MsgType", "F"}, {"GatewayId", kId}, {"Status", "E"}}},
        {"O.Heartbeat", "H" + kId, {{"MsgType", "H"}, {"GatewayId", kId}}},
        {"MonitorHeartbeatAck", "h" + kId, {{"MsgType", "h"}, {"GatewayId", kId}}},
        {"O.Logon",
         "L" + kId + kInfo,
         {{"MsgType", "L"},
          {"GatewayId", kId},
          {"Host", "host1" + std::string(45, ' ')},
          {"TechnicalState", "M"},
          {"BusinessState", "Open" + std::string(16, ' ')},
          {"CompileDate", "Dec 16 2026-20:57:01"},
          {"WatchMonitorService", "5000" + std::string(16, ' ')},
          {"GatewayVersion", "1.2.3     "},
          {"Application", kId},
          {"GatewayName", "TradeGW" + std::string(33, ' ')},
          {"Filler", std::string(10, ' ')}}},
        {"MonitorLogonAck",
         "l" + kId + "R0000000007",
         {{"MsgType", "l"}, {"GatewayId", kId}, {"Response", "R"}, {"ApplicationId", "7"}}},
        // Only 47 bytes: the rest of ApplicationId shows as blanks.
        {"MonitorLogonAck",
         "l" + kId + "R00000",
         {{"MsgType", "l"}, {"GatewayId", kId}, {"Response", "R"}, {"ApplicationId", "     "}}},
        {"MonitorRequestToBeMasterAck",
         "m" + kId + "A",
         {{"MsgType", "m"}, {"GatewayId", kId}, {"Response", "A"}}},
        {"MonitorNotice",
         "N" + kId + "Disk full",
         {{"MsgType", "N"}, {"GatewayId", kId}, {"Msg", "Disk full"}}},
        {"O.Refresh",
         "R" + kId + "SClosed" + std::string(14, ' '),
         {{"MsgType", "R"},
          {"GatewayId", kId},
          {"TechnicalState", "S"},
          {"BusinessState", "Closed" + std::string(14, ' ')}}},
        {"I.Monitor", "X" + kId, {}},
    };
    for (const Case& c : cases)
    {
        std::string expected;
        for (const auto& [name, value] : c.lines)
            expected += Line(c.root + "." + name, value);
        EXPECT_EQ(Traced(c.root, c.bytes), expected) << c.bytes;
    }
    // The request to be master carries the logon's fields.
    const std::string first = Line("O.RequestToBeMaster.MsgType", "M");
    // Only the first line is compared, hence the cut to its length.
    EXPECT_EQ(Traced("O.RequestToBeMaster", "M" + kId + kInfo).substr(0, first.size()), first);
    // A notice's text ends with the received bytes, and at its NUL.
    EXPECT_EQ(Traced("N", "N" + kId + std::string("ab\0cd", 5)),
              Line("N.MsgType", "N") + Line("N.GatewayId", kId) + Line("N.Msg", "ab"));
}

TEST(ManagerWalks, DescriptionsReadBack)
{
    ManagerLogon logon = NewManagerMessage<ManagerLogon>('L');
    // Copied as bytes: the field is exactly 40 long and has no room for a NUL.
    std::memcpy(logon.GatewayId, kId.data(), 40);
    std::memcpy(&logon.Info, kInfo.data(), sizeof logon.Info);
    ManagerAreYouThere question = NewManagerMessage<ManagerAreYouThere>('A');
    SetManagerNumber(question.ReqId, 10, 42);
    ManagerRequestToBeMasterAck answer = NewManagerMessage<ManagerRequestToBeMasterAck>('m');
    answer.Response = 'R';
    ManagerNotice notice = NewManagerMessage<ManagerNotice>('N');
    // The copied NUL ends the text inside the larger Msg field, and both description and read-back
    // stop there.
    std::strcpy(notice.Msg, "Disk full");
    ManagerFailoverInfo failover = NewManagerMessage<ManagerFailoverInfo>('F');

    std::string text;
    // Names are padded to 40 columns. The last argument adds the name of a code behind its value,
    // as in [L]-->[Logon].
    MDescFormat verbose("\n", 40, true);
    // The format works on this one string in both directions: GetDescFormat adds to it and
    // SetDescFormat searches it. It is emptied between records so that no old entry can be found.
    verbose.set_Stream(text);
    // The records without description members of their own are described through the view objects.
    const std::string logonBytes = Bytes(logon);
    voLogon.Assign(logonBytes.data(), logonBytes.size());
    voLogon.GetDescFormat(verbose, "Logon");
    EXPECT_NE(text.find("Logon.MsgType                            [L]-->[Logon]"), std::string::npos) << text;
    EXPECT_NE(text.find("[M]-->[Master]"), std::string::npos) << text;
    std::string back(logonBytes.size(), '?');
    // The view works on the bytes of back, so reading the description fills that string. The
    // question marks would show any byte that was not restored.
    voLogon.Assign(back.data(), back.size());
    voLogon.SetDescFormat(verbose, "Logon");
    EXPECT_EQ(back, logonBytes);
    // voLogon is global, while the bytes it points to belong to this test, so it is released
    // before they go.
    voLogon.Assign(nullptr, 0);

    // Describes the record, then reads the text into a copy overwritten with question marks, so
    // that equality cannot come from the copied values.
    const auto roundTrip = [&](auto& record, const char* expected)
    {
        text.clear();
        record.GetDescFormat(verbose, "R");
        EXPECT_NE(text.find(expected), std::string::npos) << text;
        auto copy = record;
        std::memset(static_cast<void*>(&copy), '?', sizeof copy);
        copy.SetDescFormat(verbose, "R");
        // 52 bytes cover both records used here whole: the question has 51 and the answer 42.
        EXPECT_EQ(Bytes(copy).substr(0, 52), Bytes(record).substr(0, 52));
    };
    roundTrip(question, "R.ReqId                                  [42]");
    roundTrip(answer, "R.Response                               [R]-->[Refuse]");
    text.clear();
    notice.GetDescFormat(verbose, "R");
    EXPECT_NE(text.find("R.Msg                                    [Disk full]"), std::string::npos) << text;
    // Msg reads its own entry, not the earlier MsgType whose name it begins.
    ManagerNotice noticeBack = NewManagerMessage<ManagerNotice>('N');
    // A different text to begin with, so that the check below fails if nothing is read back.
    std::strcpy(noticeBack.Msg, "other");
    noticeBack.SetDescFormat(verbose, "R");
    EXPECT_STREQ(noticeBack.Msg, "Disk full");
    text.clear();
    failover.GetDescFormat(verbose, "F");
    EXPECT_NE(text.find("F.Status                                 [ ]-->[Unknown]"), std::string::npos)
        << text;

    // A code of no entry shows the first name.
    answer.Response = 'Q';
    text.clear();
    answer.GetDescFormat(verbose, "R");
    EXPECT_NE(text.find("[Q]-->[Accept]"), std::string::npos) << text;
}

TEST(ManagerWalks, Enumerations)
{
    EXPECT_STREQ(EnumManagerMsgType.Name('l'), "LogonAck");
    EXPECT_STREQ(EnumManagerTechnicalState.Name('Y'), "Resync");
    // A code without an entry gives a name and never null, here that of the initial state I.
    EXPECT_STREQ(EnumManagerTechnicalState.Name('Z'), "Initializing");
    EXPECT_STREQ(EnumManagerResponse.Name('x'), "Accept");
    EXPECT_EQ(EnumManagerFailoverStatus.Index('D'), 2u);
    // An unknown code gives 3, an index above that of D, so a caller can tell it from a code that
    // was found.
    EXPECT_EQ(EnumManagerFailoverStatus.Index('?'), 3u);
    struct Case
    {
        const char* text;
        char code;
    };
    // The text may be the code or the full name, in exact case. Anything else, "logon" and the
    // empty text included, gives the enumeration's fallback, which is A for the message types.
    for (const Case c : {Case{"L", 'L'}, Case{"Logon", 'L'}, Case{"RequestToBeMasterAck", 'm'},
                         Case{"logon", 'A'}, Case{"Z", 'A'}, Case{"", 'A'}})
        EXPECT_EQ(EnumManagerMsgType.FromText(c.text, std::strlen(c.text)), c.code) << c.text;
    EXPECT_EQ(EnumManagerFailoverStatus.FromText("Disabled", 8), 'D');
    EXPECT_EQ(EnumManagerFailoverStatus.FromText("Off", 3), ' ');
    EXPECT_EQ(EnumManagerTechnicalState.FromText("LinkedSlave", 11), 'L');
    EXPECT_EQ(EnumManagerTechnicalState.Validate("Standalone"), nullptr);
    // Validate is stricter than FromText: it takes names only and refuses even the valid code S.
    // Null means that the text is accepted, otherwise the result is the message.
    EXPECT_STREQ(EnumManagerTechnicalState.Validate("S"), "Invalid enum [S]");
    EXPECT_STREQ(EnumManagerResponse.Validate("Yes"), "Invalid enum [Yes]");
    EXPECT_EQ(ManagerTechnicalStateValue::sDefaultVal, 'I');
}

TEST(ManagerWalks, WalkOrderAndDescriptors)
{
    struct Case
    {
        std::string bytes;
        size_t refuse;
        const char* seen;
    };
    // The header fields form one class and the fields of the type another, so most messages give
    // two groups. Refusing number 2 skips TechnicalState, because MsgType and GatewayId are 0 and
    // 1. A heartbeat has no fields of its own and gives one group.
    const Case cases[] = {
        {"R" + kId + "S" + std::string(20, ' '), SIZE_MAX,
         "{MsgType,GatewayId,}{TechnicalState,BusinessState,}"},
        {"R" + kId + "S" + std::string(20, ' '), 2, "{MsgType,GatewayId,}{BusinessState,}"},
        {"l" + kId + "A0000000000", SIZE_MAX, "{MsgType,GatewayId,}{Response,ApplicationId,}"},
        {"h" + kId, SIZE_MAX, "{MsgType,GatewayId,}"},
        {"L" + kId + kInfo, SIZE_MAX,
         "{MsgType,GatewayId,}{Host,TechnicalState,BusinessState,CompileDate,WatchMonitorService,"
         "GatewayVersion,Application,GatewayName,Filler,}"},
        {"a" + kId + "0000000000", 0, "{GatewayId,}{ReqId,}"},
        {"N" + kId + "x", SIZE_MAX, "{MsgType,GatewayId,}{Msg,}"},
    };
    for (const Case& c : cases)
    {
        // A new recorder for each case, as its count and text run on from one walk to the next.
        Recorder recorder(c.refuse);
        EXPECT_TRUE(WalkManagerMessage(recorder, c.bytes.data(), c.bytes.size()));
        EXPECT_EQ(recorder.mSeen, c.seen) << c.bytes;
    }
    ManagerFailoverInfo failover = NewManagerMessage<ManagerFailoverInfo>('F');
    // The descriptor lists only the fields of the type itself: index 0 is Status and not MsgType.
    // An index past the end gives null, which marks the end of the list.
    MTObjectClassFunctionWithLength<ManagerFailoverInfo> descriptor(&failover);
    EXPECT_STREQ(descriptor.GetAttribut(0), "Status");
    EXPECT_EQ(descriptor.GetAttributeLength(0), 6u);
    EXPECT_EQ(descriptor.GetTag(0), nullptr);
    EXPECT_EQ(descriptor.GetTagLength(0), 0u);
    EXPECT_EQ(descriptor.GetAttribut(1), nullptr);
    // The names do not depend on a record, so a descriptor without one can still give them.
    MTObjectClassFunction<ManagerInfo> info(nullptr);
    EXPECT_STREQ(info.GetAttribut(8), "Filler");
    EXPECT_EQ(info.GetTag(0), nullptr);
}

TEST(ManagerWalks, ViewObjectOperations)
{
    ManagerLogonAck ack = NewManagerMessage<ManagerLogonAck>('l');
    ack.Response = 'R';
    SetManagerNumber(ack.ApplicationId, 10, 77);
    std::string bytes = Bytes(ack);
    // The assignment takes no length, so the view assumes a whole record of 52 bytes; the string
    // must hold that many. It returns the view itself.
    EXPECT_EQ(&(voLogonAck = bytes.data()), &voLogonAck);
    EXPECT_EQ(voLogonAck.GetLength(), sizeof ack);
    EXPECT_EQ(voLogonAck.GetTitleMaxLen(), 0u);

    // Wire-message walks: writing copies the record, reading fills the view.
    char buffer[64] = {};
    // The last argument gives the direction: true writes the view's record into the buffer, false
    // reads the buffer into the view.
    MMsgFormat writer(buffer, sizeof buffer, true);
    voLogonAck.GetMsgFormat(writer);
    EXPECT_EQ(writer.GetPos(), 52);
    EXPECT_EQ(std::string(buffer, 52), bytes);
    std::string target(52, ' ');
    // The view has to be moved to target before reading, since SetMsgFormat writes into the bytes
    // it points to.
    voLogonAck.Assign(target.data(), target.size());
    MMsgFormat reader(buffer, 52, false);
    voLogonAck.SetMsgFormat(reader);
    EXPECT_EQ(target, bytes);

    // Grid columns, one per field.
    MInterfaceFormat columns;
    voLogonAck.GetInterfaceFormat(columns);
    // Four columns for MsgType, GatewayId, Response and ApplicationId. Column 2 is Response, whose
    // two values are Accept and Refuse.
    EXPECT_EQ(columns.get_Size(), 4u);
    EXPECT_EQ(columns.GetValueList(2).size(), 2u);
    // Column titles: none.
    MTitleFormat titles;
    voLogonAck.GetTitleFormat(titles, "Monitor");
    EXPECT_EQ(titles.GetSize(), 0u);

    // A view shorter than its record: the missing fields read as blanks, and reading back
    // writes only the received bytes.
    std::string shortAck = bytes.substr(0, 44) + "##";
    // The view is told of 44 bytes although the string has 46. Response ends at 42, so two digits
    // of ApplicationId are inside; both are leading zeros and vanish, and the 8 missing ones show
    // as blanks.
    voLogonAck.Assign(shortAck.data(), 44);
    std::string text;
    MDescFormat out("\n", 0, false);
    out.set_Stream(text);
    voLogonAck.GetDescFormat(out, "A");
    EXPECT_NE(text.find("A.ApplicationId [        ]"), std::string::npos) << text;
    // ApplicationId has 10 bytes but only 2 lie inside the view. The ## behind them shows whether
    // the write stopped at the given length.
    voLogonAck.SetDescFormat(out, "A");
    EXPECT_EQ(shortAck.substr(44), "##");
    // The global view must not keep pointing to a string that ends with this test.
    voLogonAck.Assign(nullptr, 0);
}
