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

template <size_t N> const char* Attribute(const char* const (&names)[N], uint64_t i)
{
    return i < N ? names[i] : nullptr;
}
} // namespace

const char* ManagerHeader::GetAttribut(uint64_t i)
{
    static const char* const names[] = {"MsgType", "GatewayId"};
    return Attribute(names, i);
}
void ManagerHeader::ObjectIterator(MObjectFormat& format)
{
    MTObjectClassFunction<ManagerHeader> descriptor(this);
    format.ClassStart(descriptor);
    MWalkFieldAs<ManagerMsgTypeValue>(format, MsgType);
    MWalkFieldAs<ManagerText<40>>(format, GatewayId);
    format.ClassEnd();
}

const char* ManagerInfo::GetAttribut(uint64_t i)
{
    static const char* const names[] = {"Host",        "TechnicalState",      "BusinessState",
                                        "CompileDate", "WatchMonitorService", "GatewayVersion",
                                        "Application", "GatewayName",         "Filler"};
    return Attribute(names, i);
}
void ManagerInfo::ObjectIterator(MObjectFormat& format)
{
    MTObjectClassFunction<ManagerInfo> descriptor(this);
    format.ClassStart(descriptor);
    MWalkFieldAs<ManagerText<50>>(format, Host);
    MWalkFieldAs<ManagerTechnicalStateValue>(format, TechnicalState);
    MWalkFieldAs<ManagerText<20>>(format, BusinessState);
    MWalkFieldAs<ManagerText<20>>(format, CompileDate);
    MWalkFieldAs<ManagerText<20>>(format, WatchMonitorService);
    MWalkFieldAs<ManagerText<10>>(format, GatewayVersion);
    MWalkFieldAs<ManagerText<40>>(format, Application);
    MWalkFieldAs<ManagerText<40>>(format, GatewayName);
    MWalkFieldAs<ManagerText<10>>(format, Filler);
    format.ClassEnd();
}

const char* ManagerAreYouThere::GetAttribut(uint64_t i)
{
    static const char* const names[] = {"ReqId"};
    return Attribute(names, i);
}
void ManagerAreYouThere::ObjectIterator(MObjectFormat& format)
{
    ManagerHeader::ObjectIterator(format);
    MTObjectClassFunction<ManagerAreYouThere> descriptor(this);
    format.ClassStart(descriptor);
    MWalkFieldAs<ManagerNumber>(format, ReqId);
    format.ClassEnd();
}

void ManagerLogon::ObjectIterator(MObjectFormat& format)
{
    ManagerHeader::ObjectIterator(format);
    Info.ObjectIterator(format);
}

const char* ManagerLogonAck::GetAttribut(uint64_t i)
{
    static const char* const names[] = {"Response", "ApplicationId"};
    return Attribute(names, i);
}
void ManagerLogonAck::ObjectIterator(MObjectFormat& format)
{
    ManagerHeader::ObjectIterator(format);
    MTObjectClassFunction<ManagerLogonAck> descriptor(this);
    format.ClassStart(descriptor);
    MWalkFieldAs<ManagerResponseValue>(format, Response);
    MWalkFieldAs<ManagerNumber>(format, ApplicationId);
    format.ClassEnd();
}

const char* ManagerRequestToBeMasterAck::GetAttribut(uint64_t i)
{
    static const char* const names[] = {"Response"};
    return Attribute(names, i);
}
void ManagerRequestToBeMasterAck::ObjectIterator(MObjectFormat& format)
{
    ManagerHeader::ObjectIterator(format);
    MTObjectClassFunction<ManagerRequestToBeMasterAck> descriptor(this);
    format.ClassStart(descriptor);
    MWalkFieldAs<ManagerResponseValue>(format, Response);
    format.ClassEnd();
}

const char* ManagerRefresh::GetAttribut(uint64_t i)
{
    static const char* const names[] = {"TechnicalState", "BusinessState"};
    return Attribute(names, i);
}
void ManagerRefresh::ObjectIterator(MObjectFormat& format)
{
    ManagerHeader::ObjectIterator(format);
    MTObjectClassFunction<ManagerRefresh> descriptor(this);
    format.ClassStart(descriptor);
    MWalkFieldAs<ManagerTechnicalStateValue>(format, TechnicalState);
    MWalkFieldAs<ManagerText<20>>(format, BusinessState);
    format.ClassEnd();
}

const char* ManagerFailoverInfo::GetAttribut(uint64_t i)
{
    static const char* const names[] = {"Status"};
    return Attribute(names, i);
}
uint64_t ManagerFailoverInfo::GetAttributeLength(uint64_t i)
{
    const char* name = GetAttribut(i);
    return name != nullptr ? std::strlen(name) : 0;
}
void ManagerFailoverInfo::ObjectIterator(MObjectFormat& format)
{
    ManagerHeader::ObjectIterator(format);
    MTObjectClassFunctionWithLength<ManagerFailoverInfo> descriptor(this);
    format.ClassStart(descriptor);
    MWalkFieldAs<ManagerFailoverStatusValue>(format, Status);
    format.ClassEnd();
}

const char* ManagerNotice::GetAttribut(uint64_t i)
{
    static const char* const names[] = {"Msg"};
    return Attribute(names, i);
}
void ManagerNotice::ObjectIterator(MObjectFormat& format)
{
    ManagerHeader::ObjectIterator(format);
    MTObjectClassFunction<ManagerNotice> descriptor(this);
    format.ClassStart(descriptor);
    MWalkFieldAs<ManagerNoticeText>(format, Msg);
    format.ClassEnd();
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
