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

M_RECORD_DEFINE_ATTRIBUTES(ManagerHeader, MANAGER_HEADER_FIELDS)
void ManagerHeader::ObjectIterator(MObjectFormat& format){
    M_BYTES_CLASS_WALK(ManagerHeader, MANAGER_HEADER_FIELDS, MTObjectClassFunction)}

M_RECORD_DEFINE_ATTRIBUTES(ManagerInfo,
                           MANAGER_INFO_FIELDS) void ManagerInfo::ObjectIterator(MObjectFormat& format){
    M_BYTES_CLASS_WALK(ManagerInfo, MANAGER_INFO_FIELDS, MTObjectClassFunction)}

M_RECORD_DEFINE_ATTRIBUTES(
    ManagerAreYouThere,
    MANAGER_ARE_YOU_THERE_FIELDS) void ManagerAreYouThere::ObjectIterator(MObjectFormat& format)
{
    ManagerHeader::ObjectIterator(format);
    M_BYTES_CLASS_WALK(ManagerAreYouThere, MANAGER_ARE_YOU_THERE_FIELDS, MTObjectClassFunction)
}

void ManagerLogon::ObjectIterator(MObjectFormat& format)
{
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
    const size_t n = std::min(width, text.size());
    std::memcpy(field, text.data(), n);
    std::memset(field + n, ' ', width - n);
}

void SetManagerNumber(char* field, size_t width, uint64_t value)
{
    for (size_t i = width; i-- > 0;)
    {
        field[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
}

template <class T> T NewManagerMessage(char type)
{
    T message;
    std::memset(static_cast<void*>(&message), ' ', sizeof message);
    message.MsgType = type;
    if constexpr (std::is_base_of_v<ManagerAreYouThere, T>)
        SetManagerNumber(message.ReqId, 10, 0);
    if constexpr (std::is_same_v<T, ManagerLogonAck>)
    {
        message.Response = 'A';
        SetManagerNumber(message.ApplicationId, 10, 0);
    }
    if constexpr (std::is_same_v<T, ManagerRequestToBeMasterAck>)
        message.Response = 'A';
    if constexpr (std::is_base_of_v<ManagerLogon, T>)
        message.Info.TechnicalState = 'I';
    if constexpr (std::is_same_v<T, ManagerRefresh>)
        message.TechnicalState = 'I';
    if constexpr (std::is_same_v<T, ManagerNotice>)
        message.Msg[0] = '\0';
    return message;
}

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
template <class T> void DescribeAs(MDescFormat& out, const std::string& root, const char* data, size_t length)
{
    out.Initialise(root, true);
    WalkManagerBytes<T>(out, data, length);
}
} // namespace

void DescribeManagerMessage(MDescFormat& out, const std::string& root, const char* data, size_t length)
{
    if (length == 0)
        return;
    switch (data[0])
    {
    case 'A':
        return DescribeAs<ManagerAreYouThere>(out, root, data, length);
    case 'a':
        return DescribeAs<ManagerAreYouThereAck>(out, root, data, length);
    case 'H':
        return DescribeAs<ManagerHeartbeat>(out, root, data, length);
    case 'h':
        return DescribeAs<ManagerHeartbeatAck>(out, root, data, length);
    case 'L':
        return DescribeAs<ManagerLogon>(out, root, data, length);
    case 'M':
        return DescribeAs<ManagerRequestToBeMaster>(out, root, data, length);
    case 'l':
        return DescribeAs<ManagerLogonAck>(out, root, data, length);
    case 'm':
        return DescribeAs<ManagerRequestToBeMasterAck>(out, root, data, length);
    case 'R':
        return DescribeAs<ManagerRefresh>(out, root, data, length);
    case 'F':
        return DescribeAs<ManagerFailoverInfo>(out, root, data, length);
    case 'N':
        return DescribeAs<ManagerNotice>(out, root, data, length);
    default:
        return;
    }
}
