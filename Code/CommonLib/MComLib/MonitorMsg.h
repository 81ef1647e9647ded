/*
 * Defines the records that report connections and their statistics. Each record is driven by one
 * field list, which supplies its members and, in the source file, its walks; a GetTag table runs
 * parallel to that list. A sender fills the members, then ObjectIterator takes a writer over the
 * fields. The statistics message is put together by hand from a header record and a statistics
 * part, filled from a ConnectionStat that keeps counting between messages.
 */
#pragma once
// Monitor message records: the common header, a server's connection count, a connection's
// new, state-update, close and statistics messages, and a socket's live statistics.

#include "MError.h"
#include "MIntX.h"
#include "MRPString.h"
#include "MRecord.h"
#include "MTTimePoint.h"
#include "MVal.h"
#include "MonitorEnums.h"

#include <cstdint>

using MonitorIdValue = MIntX<int32_t, 2147483647, -2147483647 - 1, 0>;

#include "MInterface.h"

// Time points of the monitor messages, with their grid column forms.
template <class Point, EditInterfaceType Kind> struct MonitorTimePoint : Point
{
    MonitorTimePoint() = default;
    // Not explicit, so a plain Point can be given wherever the column form is expected.
    MonitorTimePoint(const Point& point) : Point(point) {}
    using Point::operator=;
    // The column type comes from the template argument, so one template serves both times and
    // date-times.
    static void InterfaceSetup(MInterface& column) { column.SetInterfaceType(Kind); }
    // Names the base assignment directly, so the text is read by the rules of Point.
    void InterfaceSet(const char* text) { Point::operator=(text); }
    // Null means no complaint, so no text is refused at this stage.
    static const char* InterfaceValidate(const char*) { return nullptr; }
    // Orders by the stored value, not by the displayed text.
    bool InterfaceLess(const MonitorTimePoint& other) const { return this->GetValue() < other.GetValue(); }
};
using MonitorTime = MonitorTimePoint<MTime, static_cast<EditInterfaceType>(2)>;
using MonitorDateTime = MonitorTimePoint<MDateTime, static_cast<EditInterfaceType>(3)>;
using MonitorCounterValue = MIntX<uint32_t, 4294967295u, 0u, 0u>;

// The list takes a macro X and applies it to each type and name pair. Types stand in parentheses
// because the preprocessor would otherwise split a type such as MRPString<40, ' ', MValAccept> at
// its commas. The order matters: GetTag is indexed by position, so a field that is added, moved or
// removed needs the same change in the tag table.
#define MONITOR_MSG_HEADER_FIELDS(X)                                                                         \
    X((MonitorTypeValue), Type) X((MonitorIdValue), ApplicationId) X((MonitorIdValue), ConnectionId)

// Type, ApplicationId and ConnectionId, common to every monitor message.
struct MonitorMsgHeader
{
    M_RECORD_FIELDS(MONITOR_MSG_HEADER_FIELDS)
    M_RECORD_ATTRIBUTES_DECLARE
    M_RECORD_WALKS_DECLARE(MonitorMsgHeader)
    static const char* GetTag(uint64_t i);
};

// The first three fields repeat the common header in the same order, although the record does not
// contain a MonitorMsgHeader. The five fields match the five tags of GetTag.
#define MONITOR_MSG_NB_CONNECTION_FIELDS(X)                                                                  \
    X((MonitorTypeValue), Type)                                                                              \
    X((MonitorIdValue), ApplicationId)                                                                       \
    X((MonitorIdValue), ConnectionId) X((MonitorIdValue), NbConnectionToServer) X((MonitorTime), Time)

// Number of clients of a server ('L').
struct MonitorMsgNbConnectionToServer
{
    // The members come from the list above, so a new field belongs there and not in this struct.
    M_RECORD_FIELDS(MONITOR_MSG_NB_CONNECTION_FIELDS)
    M_RECORD_ATTRIBUTES_DECLARE
    M_RECORD_WALKS_DECLARE(MonitorMsgNbConnectionToServer)
    static const char* GetTag(uint64_t i);
};

// The type and the sending process's identity, first in the messages that carry it.
#define MONITOR_MSG_IDENTITY_FIELDS(X)                                                                       \
    X((MonitorTypeValue), Type)                                                                              \
    X((MRPString<40, ' ', MValAccept>), Application)                                                         \
    X((MRPString<10, ' ', MValAccept>), ApplicationVersion)                                                  \
    X((MRPString<50, ' ', MValAccept>), ApplicationHost)                                                     \
    X((MRPString<40, ' ', MValAccept>), GatewayId)                                                           \
    X((MonitorIdValue), ApplicationId)

// Sets the type and the identity of this process (no gateway id, application id 0).
template <class Message> void SetMonitorIdentity(Message& message, char type)
{
    // Works on a message type by member name, so it fits the records whose list starts with the
    // identity fields. The texts come from the process-wide values in MErrorInit, which must be
    // set before the first call.
    message.Type.Set(type);
    message.Application = MErrorInit::mApplication.c_str();
    message.ApplicationVersion = MErrorInit::mApplicationVersion.c_str();
    message.ApplicationHost = MErrorInit::mHostName.c_str();
    // Set explicitly, so that a message object used again does not keep an earlier gateway id.
    message.GatewayId = "";
    message.ApplicationId = 0;
}

// Six identity fields and three of its own make nine, the number of tags in GetTag. A field added
// to the shared identity list shifts the positions of the later ones here.
#define MONITOR_MSG_CONNECTION_NEW_FIELDS(X)                                                                 \
    MONITOR_MSG_IDENTITY_FIELDS(X)                                                                           \
    X((MonitorIdValue), ConnectionId)                                                                        \
    X((MonitorConnectionStateValue), Status) X((MonitorTime), StatusTimeChange)

// A connection's first report ('E').
struct MonitorMsgConnectionNew
{
    M_RECORD_FIELDS(MONITOR_MSG_CONNECTION_NEW_FIELDS)
    M_RECORD_ATTRIBUTES_DECLARE
    M_RECORD_WALKS_DECLARE(MonitorMsgConnectionNew)
    static const char* GetTag(uint64_t i);
};

// Eleven fields for eleven tags. The state and its time stand last, after both end points, and
// their tags follow at the same positions.
#define MONITOR_MSG_STATE_UPDATE_FIELDS(X)                                                                   \
    X((MonitorTypeValue), Type)                                                                              \
    X((MonitorIdValue), ApplicationId)                                                                       \
    X((MonitorIdValue), ConnectionId)                                                                        \
    X((MonitorConnectionTypeValue), ConnectionType)                                                          \
    X((MRPString<50, ' ', MValAccept>), ClientHost)                                                          \
    X((MRPString<20, ' ', MValAccept>), ClientService)                                                       \
    X((MRPString<50, ' ', MValAccept>), ServerHost)                                                          \
    X((MRPString<20, ' ', MValAccept>), ServerService)                                                       \
    X((MRPString<20, ' ', MValAccept>), EnteringService)                                                     \
    X((MonitorConnectionStateValue), Status) X((MonitorTime), StatusTimeChange)

// A connection's end points and state ('F').
struct MonitorMsgConnectionStateUpdate
{
    M_RECORD_FIELDS(MONITOR_MSG_STATE_UPDATE_FIELDS)
    M_RECORD_ATTRIBUTES_DECLARE
    M_RECORD_WALKS_DECLARE(MonitorMsgConnectionStateUpdate)
    static const char* GetTag(uint64_t i);
};

// The status itself is not carried, only the time of the change, since the message type already
// tells that the connection closed.
#define MONITOR_MSG_CLOSE_FIELDS(X)                                                                          \
    X((MonitorTypeValue), Type)                                                                              \
    X((MonitorIdValue), ApplicationId) X((MonitorIdValue), ConnectionId) X((MonitorTime), StatusTimeChange)

// A connection's close ('G').
struct MonitorMsgConnectionClose
{
    M_RECORD_FIELDS(MONITOR_MSG_CLOSE_FIELDS)
    M_RECORD_ATTRIBUTES_DECLARE
    M_RECORD_WALKS_DECLARE(MonitorMsgConnectionClose)
    static const char* GetTag(uint64_t i);
};

// These ten fields have counterparts of the same names in ConnectionStat. A statistic added here
// also needs a tag, a copy in SetData and a comparison in SameStatistics.
#define CONNECTION_STAT_PART_FIELDS(X)                                                                       \
    X((MonitorDateTime), TimeStamp)                                                                          \
    X((MRPString<24, ' ', MValAccept>), LastReceivedMessageId)                                               \
    X((MonitorCounterValue), NbRespTimeMsg)                                                                  \
    X((MonitorCounterValue), MinRespTime)                                                                    \
    X((MonitorCounterValue), MaxRespTime)                                                                    \
    X((MonitorCounterValue), AvgRespTime)                                                                    \
    X((MonitorCounterValue), NbSentMsg)                                                                      \
    X((MonitorCounterValue), NbSentMegaByte)                                                                 \
    X((MonitorCounterValue), NbReceivedMsg) X((MonitorCounterValue), NbReceivedMegaByte)

// The statistics of a connection message.
struct ConnectionStatMsgPart
{
    M_RECORD_FIELDS(CONNECTION_STAT_PART_FIELDS)
    M_RECORD_ATTRIBUTES_DECLARE
    M_RECORD_WALKS_DECLARE(ConnectionStatMsgPart)
    static const char* GetTag(uint64_t i);
};

// A socket's live statistics: the statistics part's ten values, then the accumulated
// response time and the sent and received byte remainders.
struct ConnectionStat
{
    MDateTime TimeStamp{MDateTime::NoInit};
    MRPString<24, ' ', MValAccept> LastReceivedMessageId;
    // The response count, minimum and maximum cover the period since the last SetData, which sets
    // them back to 0.
    uint32_t NbRespTimeMsg = 0;
    uint32_t MinRespTime = 0;
    uint32_t MaxRespTime = 0;
    // SetData does not read this value: it computes the message's average from AccRespTime and
    // NbRespTimeMsg.
    uint32_t AvgRespTime = 0;
    // The sent and received counts are copied but not reset by SetData, so they keep growing
    // across messages.
    uint32_t NbSentMsg = 0;
    uint32_t NbSentMegaByte = 0;
    uint32_t NbReceivedMsg = 0;
    uint32_t NbReceivedMegaByte = 0;
    // Sum behind the average. It must be cleared together with NbRespTimeMsg, or the next average
    // would mix two periods.
    uint32_t AccRespTime = 0;
    // The two remainders stay in the live record: SetData neither sends nor clears them, so a part
    // not yet counted survives a message.
    uint32_t SentBytesRemainder = 0;
    uint32_t ReceivedBytesRemainder = 0;

    // Time value, message id and the eight counters (what a statistics message shows).
    bool SameStatistics(const ConnectionStat& other) const;
};

// A connection's statistics ('U'): the header, then the statistics part.
struct MonitorMsgConnectionStat
{
    MonitorMsgConnectionStat();
    void ObjectIterator(MObjectFormat& format)
    {
        // The header must go first, so that the message type and ids precede the statistics in the
        // output.
        mHeader.ObjectIterator(format);
        mStat.ObjectIterator(format);
    }
    // Fills the statistics part from the live record and resets its response-time counters.
    void SetData(ConnectionStat& live);

    // The constructor sets the type; the connection id is left to the sender, which sets it before
    // each send.
    MonitorMsgHeader mHeader;
    ConnectionStatMsgPart mStat;
};
