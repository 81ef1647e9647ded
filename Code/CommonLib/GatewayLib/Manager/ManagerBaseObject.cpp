/*
 * Gives the records of the manager protocol their field walks, builds new records with their
 * defaults and finds the record type of received bytes. A received message goes from its first
 * byte through VisitManagerType to WalkManagerBytes, which lays the bytes over a record and calls
 * that record's ObjectIterator. For a record built on ManagerHeader the walk gives the header
 * fields first and its own fields after them, in the order of the bytes. NewManagerMessage starts
 * from blanks and sets what must not be blank; SetManagerText and SetManagerNumber write single
 * fields in wire form.
 */
#include "ManagerBaseObject.h"

#include "MDescFormat.h"
#include "MObjectFormat.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace
{
// The tables are complete before anything reads them.
const bool kManagerEnumerationsBuilt = []
{
    ManagerMsgTypeValue::Initialise();
    ManagerFailoverStatusValue::Initialise();
    ManagerResponseValue::Initialise();
    ManagerTechnicalStateValue::Initialise();
    return true;
}();
} // namespace

// The list that declares the fields in the header is expanded again here and in the walk, so
// bytes, names and walk order stay in step. MsgType takes 1 byte and GatewayId 40, so the own
// fields of a message start at offset 41; a field added here moves them in every message.
M_RECORD_DEFINE_ATTRIBUTES(ManagerHeader, MANAGER_HEADER_FIELDS)
void ManagerHeader::ObjectIterator(MObjectFormat& format){
    M_BYTES_CLASS_WALK(ManagerHeader, MANAGER_HEADER_FIELDS, MTObjectClassFunction)}

// Not a message of its own: it has no header, and ManagerLogon walks it as its Info part.
M_RECORD_DEFINE_ATTRIBUTES(ManagerInfo,
                           MANAGER_INFO_FIELDS) void ManagerInfo::ObjectIterator(MObjectFormat& format){
    M_BYTES_CLASS_WALK(ManagerInfo, MANAGER_INFO_FIELDS, MTObjectClassFunction)}

M_RECORD_DEFINE_ATTRIBUTES(
    ManagerAreYouThere,
    MANAGER_ARE_YOU_THERE_FIELDS) void ManagerAreYouThere::ObjectIterator(MObjectFormat& format)
{
    // The base class comes first because its bytes do: after the 41 header bytes, ReqId fills
    // offsets 41 to 50.
    ManagerHeader::ObjectIterator(format);
    M_BYTES_CLASS_WALK(ManagerAreYouThere, MANAGER_ARE_YOU_THERE_FIELDS, MTObjectClassFunction)
}

void ManagerLogon::ObjectIterator(MObjectFormat& format)
{
    // The logon has no field list of its own, only the header and Info, 41 + 211 = 252 bytes.
    // ManagerRequestToBeMaster inherits this walk and differs in its type letter.
    ManagerHeader::ObjectIterator(format);
    Info.ObjectIterator(format);
}

M_RECORD_DEFINE_ATTRIBUTES(ManagerLogonAck, MANAGER_LOGON_ACK_FIELDS)
void ManagerLogonAck::ObjectIterator(MObjectFormat& format)
{
    ManagerHeader::ObjectIterator(format);
    M_BYTES_CLASS_WALK(ManagerLogonAck, MANAGER_LOGON_ACK_FIELDS, MTObjectClassFunction)
}

M_RECORD_DEFINE_ATTRIBUTES(ManagerRequestToBeMasterAck, MANAGER_MASTER_ACK_FIELDS)
void ManagerRequestToBeMasterAck::ObjectIterator(MObjectFormat& format)
{
    ManagerHeader::ObjectIterator(format);
    M_BYTES_CLASS_WALK(ManagerRequestToBeMasterAck, MANAGER_MASTER_ACK_FIELDS, MTObjectClassFunction)
}

M_RECORD_DEFINE_ATTRIBUTES(ManagerRefresh, MANAGER_REFRESH_FIELDS)
void ManagerRefresh::ObjectIterator(MObjectFormat& format)
{
    ManagerHeader::ObjectIterator(format);
    M_BYTES_CLASS_WALK(ManagerRefresh, MANAGER_REFRESH_FIELDS, MTObjectClassFunction)
}

M_RECORD_DEFINE_ATTRIBUTES(ManagerFailoverInfo, MANAGER_FAILOVER_FIELDS)
M_BYTES_DEFINE_ATTRIBUTE_LENGTHS(ManagerFailoverInfo, MANAGER_FAILOVER_FIELDS)
void ManagerFailoverInfo::ObjectIterator(MObjectFormat& format)
{
    ManagerHeader::ObjectIterator(format);
    // This walk uses the class function with lengths, which is why the record also needs the
    // attribute lengths defined above.
    M_BYTES_CLASS_WALK(ManagerFailoverInfo, MANAGER_FAILOVER_FIELDS, MTObjectClassFunctionWithLength)
}

M_RECORD_DEFINE_ATTRIBUTES(ManagerNotice, MANAGER_NOTICE_FIELDS)
void ManagerNotice::ObjectIterator(MObjectFormat& format)
{
    ManagerHeader::ObjectIterator(format);
    M_BYTES_CLASS_WALK(ManagerNotice, MANAGER_NOTICE_FIELDS, MTObjectClassFunction)
}

void SetManagerText(char* field, size_t width, const std::string& text)
{
    // No terminating NUL is written. With width 10, "GW1" gives three letters and seven blanks; a
    // text of 12 characters loses its last two.
    const size_t n = std::min(width, text.size());
    std::memcpy(field, text.data(), n);
    std::memset(field + n, ' ', width - n);
}

void SetManagerNumber(char* field, size_t width, uint64_t value)
{
    // Filled from the last digit backwards: 252 in width 10 becomes "0000000252". A value with
    // more digits than the field loses its leading ones, so 1234 in width 3 leaves "234".
    for (size_t i = width; i-- > 0;)
    {
        field[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
}

template <class T> T NewManagerMessage(char type)
{
    T message;
    // Blanks everywhere first, so each field not set below is already valid wire text. The Status
    // of a ManagerFailoverInfo needs no line of its own, as a blank is the code of its default.
    std::memset(static_cast<void*>(&message), ' ', sizeof message);
    message.MsgType = type;
    // The base-class test also takes in ManagerAreYouThereAck, which inherits ReqId.
    if constexpr (std::is_base_of_v<ManagerAreYouThere, T>)
        SetManagerNumber(message.ReqId, 10, 0);
    if constexpr (std::is_same_v<T, ManagerLogonAck>)
    {
        message.Response = 'A';
        SetManagerNumber(message.ApplicationId, 10, 0);
    }
    if constexpr (std::is_same_v<T, ManagerRequestToBeMasterAck>)
        message.Response = 'A';
    // ManagerRequestToBeMaster is covered too, since it derives from ManagerLogon.
    if constexpr (std::is_base_of_v<ManagerLogon, T>)
        message.Info.TechnicalState = 'I';
    if constexpr (std::is_same_v<T, ManagerRefresh>)
        message.TechnicalState = 'I';
    // A notice text ends at its NUL, so an empty one needs it in the first place; the blanks would
    // otherwise count as text.
    if constexpr (std::is_same_v<T, ManagerNotice>)
        message.Msg[0] = '\0';
    return message;
}

// The template's body stands only in this source file, so other files can link just the types
// instantiated here. A new message type needs a line here and a case in VisitManagerType.
template ManagerAreYouThere NewManagerMessage<ManagerAreYouThere>(char);
template ManagerAreYouThereAck NewManagerMessage<ManagerAreYouThereAck>(char);
template ManagerHeartbeat NewManagerMessage<ManagerHeartbeat>(char);
template ManagerHeartbeatAck NewManagerMessage<ManagerHeartbeatAck>(char);
template ManagerLogon NewManagerMessage<ManagerLogon>(char);
template ManagerRequestToBeMaster NewManagerMessage<ManagerRequestToBeMaster>(char);
template ManagerLogonAck NewManagerMessage<ManagerLogonAck>(char);
template ManagerRequestToBeMasterAck NewManagerMessage<ManagerRequestToBeMasterAck>(char);
template ManagerRefresh NewManagerMessage<ManagerRefresh>(char);
template ManagerFailoverInfo NewManagerMessage<ManagerFailoverInfo>(char);
template ManagerNotice NewManagerMessage<ManagerNotice>(char);

namespace
{
// Calls visit.template operator()<T>() with the record type of a message's first byte; false for
// a byte of no type.
template <class Visit> bool VisitManagerType(char type, Visit&& visit)
{
    // Upper and lower case are different types, as 'L' is the logon and 'l' its answer. The
    // letters must match those given to MENUM_DEF for the message types.
    switch (type)
    {
    case 'A':
        visit.template operator()<ManagerAreYouThere>();
        return true;
    case 'a':
        visit.template operator()<ManagerAreYouThereAck>();
        return true;
    case 'H':
        visit.template operator()<ManagerHeartbeat>();
        return true;
    case 'h':
        visit.template operator()<ManagerHeartbeatAck>();
        return true;
    case 'L':
        visit.template operator()<ManagerLogon>();
        return true;
    case 'M':
        visit.template operator()<ManagerRequestToBeMaster>();
        return true;
    case 'l':
        visit.template operator()<ManagerLogonAck>();
        return true;
    case 'm':
        visit.template operator()<ManagerRequestToBeMasterAck>();
        return true;
    case 'R':
        visit.template operator()<ManagerRefresh>();
        return true;
    case 'F':
        visit.template operator()<ManagerFailoverInfo>();
        return true;
    case 'N':
        visit.template operator()<ManagerNotice>();
        return true;
    default:
        return false;
    }
}
} // namespace

bool WalkManagerMessage(MObjectFormat& format, const char* data, size_t length)
{
    // The length is tested first because data[0] may not be read when there are no bytes.
    return length != 0 &&
           VisitManagerType(data[0], [&]<class T>() { WalkManagerBytes<T>(format, data, length); });
}

void DescribeManagerMessage(MDescFormat& out, const std::string& root, const char* data, size_t length)
{
    if (length == 0)
        return;
    // Initialise runs inside the visit, so a byte of no type leaves out as it was.
    VisitManagerType(data[0],
                     [&]<class T>()
                     {
                         out.Initialise(root, true);
                         WalkManagerBytes<T>(out, data, length);
                     });
}
