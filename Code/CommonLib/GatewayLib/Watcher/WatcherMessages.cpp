#include "WatcherMessages.h"

#include "MDescFormat.h"
#include "MObjectClassFunction.h"
#include "MObjectFormat.h"
#include "MStringUtil.h"

#include <algorithm>
#include <cstring>

const char* const WatcherMsgTypeKey[9] = {"??", "ER", "KO", "LI", "HB", "AN", "AD", "LO", "  "};
const char* const WatcherMsgTypeString[9] = {"Unknown",
                                             "WatcherErrorNotice",
                                             "WatcherStandardAcknowledgment",
                                             "WatcherLogin",
                                             "WatcherHeartbeat",
                                             "WatcherAddVirtualIP",
                                             "WatcherRemoveVirtualIP",
                                             "WatcherLogout",
                                             "None"};
const char* const WatcherErrorCodeKey[9] = {"0000", "0002", "0003", "0004", "0014",
                                            "6000", "6001", "6002", "6003"};
const char* const WatcherErrorCodeString[9] = {"No Error",
                                               "Protocol Version is not supported",
                                               "Message Type is not supported.",
                                               "Must be on same host.",
                                               "Syntax Error",
                                               "Technical Error",
                                               "Not Logged In",
                                               "Already assigned to other process",
                                               "Not using event ID from login"};
const char* const WatcherProtocolKey[2] = {"??", "A0"};
const char* const WatcherProtocolString[2] = {"Unknown", "A0"};

// The name lengths are computed before anything reads the tables.
const bool InitWatcherProtocol = (WatcherProtocolValue::Initialise(), true);
const bool InitWatcherMsgType = (WatcherMsgTypeValue::Initialise(), true);
const bool InitWatcherErrorCode = (WatcherErrorCodeValue::Initialise(), true);

namespace
{
template <size_t N> const char* Attribute(const char* const (&names)[N], uint64_t i)
{
    return i < N ? names[i] : nullptr;
}
template <size_t N> uint64_t AttributeLength(const char* const (&names)[N], uint64_t i)
{
    return i < N ? std::strlen(names[i]) : 0;
}

const char* const kHeaderNames[] = {"MsgType", "ProcessID", "UserSequenceID"};
const char* const kLoginNames[] = {"GatewayName",    "Host",        "TechnicalState",
                                   "BusinessState",  "CompileDate", "WatchMonitorService",
                                   "GatewayVersion", "Application", "ProtcolVersion"};
const char* const kLogoutNames[] = {"GatewayName"};
const char* const kVirtualIPNames[] = {"VirtualIP", "VirtualPort"};

template <class T> void WalkVirtualIP(T& record, MObjectFormat& format)
{
    record.Header.ObjectIterator(format);
    MTObjectClassFunctionWithLength<T> descriptor(&record);
    format.ClassStart(descriptor);
    MWalkFieldAs<WatcherText<200>>(format, record.VirtualIP);
    MWalkFieldAs<WatcherNumber>(format, record.VirtualPort);
    format.ClassEnd();
}

// The bytes as a record of type T, the fields beyond them blank.
template <class T> void DescribeAs(MDescFormat& out, const std::string& root, const char* data, size_t length)
{
    T record;
    std::memset(static_cast<void*>(&record), ' ', sizeof record);
    std::memcpy(static_cast<void*>(&record), data, std::min(length, sizeof record));
    out.Initialise(root, true);
    record.ObjectIterator(out);
}
} // namespace

const char* WatcherHeader::GetAttribut(uint64_t i)
{
    return Attribute(kHeaderNames, i);
}
uint64_t WatcherHeader::GetAttributeLength(uint64_t i)
{
    return AttributeLength(kHeaderNames, i);
}
const char* WatcherHeader::GetTag(uint64_t i)
{
    static const char* const tags[] = {"35", nullptr, "510"};
    return Attribute(tags, i);
}
void WatcherHeader::ObjectIterator(MObjectFormat& format)
{
    MTObjectClassFunctionWithLength<WatcherHeader> descriptor(this);
    format.ClassStart(descriptor);
    MWalkFieldAs<WatcherMsgTypeValue>(format, MsgType);
    MWalkFieldAs<WatcherNumber>(format, ProcessID);
    MWalkFieldAs<WatcherNumber>(format, UserSequenceID);
    format.ClassEnd();
}

const char* Watcher_LI_Login::GetAttribut(uint64_t i)
{
    return Attribute(kLoginNames, i);
}
uint64_t Watcher_LI_Login::GetAttributeLength(uint64_t i)
{
    return AttributeLength(kLoginNames, i);
}
void Watcher_LI_Login::ObjectIterator(MObjectFormat& format)
{
    Header.ObjectIterator(format);
    MTObjectClassFunctionWithLength<Watcher_LI_Login> descriptor(this);
    format.ClassStart(descriptor);
    MWalkFieldAs<WatcherText<40>>(format, GatewayName);
    MWalkFieldAs<WatcherText<50>>(format, Host);
    MWalkFieldAs<ManagerTechnicalStateValue>(format, TechnicalState);
    MWalkFieldAs<WatcherText<20>>(format, BusinessState);
    MWalkFieldAs<WatcherText<20>>(format, CompileDate);
    MWalkFieldAs<WatcherText<20>>(format, WatchMonitorService);
    MWalkFieldAs<WatcherText<10>>(format, GatewayVersion);
    MWalkFieldAs<WatcherText<40>>(format, Application);
    MWalkFieldAs<WatcherProtocolValue>(format, ProtcolVersion);
    format.ClassEnd();
}

const char* Watcher_LO_Logout::GetAttribut(uint64_t i)
{
    return Attribute(kLogoutNames, i);
}
uint64_t Watcher_LO_Logout::GetAttributeLength(uint64_t i)
{
    return AttributeLength(kLogoutNames, i);
}
void Watcher_LO_Logout::ObjectIterator(MObjectFormat& format)
{
    Header.ObjectIterator(format);
    MTObjectClassFunctionWithLength<Watcher_LO_Logout> descriptor(this);
    format.ClassStart(descriptor);
    MWalkFieldAs<WatcherText<40>>(format, GatewayName);
    format.ClassEnd();
}

const char* Watcher_AN_AddVirtualIP::GetAttribut(uint64_t i)
{
    return Attribute(kVirtualIPNames, i);
}
uint64_t Watcher_AN_AddVirtualIP::GetAttributeLength(uint64_t i)
{
    return AttributeLength(kVirtualIPNames, i);
}
void Watcher_AN_AddVirtualIP::ObjectIterator(MObjectFormat& format)
{
    WalkVirtualIP(*this, format);
}
void Watcher_AD_RemoveVirtualIP::ObjectIterator(MObjectFormat& format)
{
    WalkVirtualIP(*this, format);
}

void SetWatcherText(char* field, size_t width, const std::string& text)
{
    const size_t n = std::min(width, text.size());
    std::memcpy(field, text.data(), n);
    std::memset(field + n, ' ', width - n);
}

void SetWatcherNumber(char (&field)[8], int64_t value)
{
    value = std::clamp<int64_t>(value, -9999999, 99999999);
    const bool negative = value < 0;
    uint64_t magnitude = static_cast<uint64_t>(negative ? -value : value);
    for (size_t i = 8; i-- > 0;)
    {
        field[i] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    }
    if (negative)
        field[0] = '-';
}

void SetVirtualPort(char (&field)[8], const std::string& service)
{
    size_t i = 0;
    while (i < service.size() && (service[i] == ' ' || service[i] == '0'))
        ++i;
    std::memset(field, '0', 8);
    if (i == service.size() || service[i] == '.')
        return;
    const size_t end = std::min(service.find('.', i), service.size());
    const size_t n = std::min<size_t>(end - i, 8);
    std::memcpy(field + 8 - n, service.data() + i, n);
}

uint32_t ReadProcessID(const char* field)
{
    uint32_t value = 0;
    for (size_t i = 0; i < 8; ++i)
    {
        const char c = field[i];
        value = value * 10 + (c >= '0' && c <= '9' ? static_cast<uint32_t>(c - '0') : 0u);
    }
    return value;
}

std::string WatcherErrorText(const Watcher_ER_ErrorNotice& notice)
{
    return TrimRightBlanks(std::string_view(notice.ErrorText, sizeof notice.ErrorText));
}

const char* WatcherClassName(const char* key)
{
    switch (EnumWatcherMsgType.Index(key))
    {
    case 3:
        return "Watcher_LI_Login";
    case 4:
        return "Watcher_HB_Heartbeat";
    case 5:
        return "Watcher_AN_AddVirtualIP";
    case 6:
        return "Watcher_AD_RemoveVirtualIP";
    case 7:
        return "Watcher_LO_Logout";
    default:
        return "WatcherHeader";
    }
}

void DescribeWatcherMessage(MDescFormat& out, const std::string& root, const char* data, size_t length)
{
    switch (length < 2 ? 0 : EnumWatcherMsgType.Index(data))
    {
    case 3:
        return DescribeAs<Watcher_LI_Login>(out, root, data, length);
    case 5:
        return DescribeAs<Watcher_AN_AddVirtualIP>(out, root, data, length);
    case 6:
        return DescribeAs<Watcher_AD_RemoveVirtualIP>(out, root, data, length);
    case 7:
        return DescribeAs<Watcher_LO_Logout>(out, root, data, length);
    default:
        return DescribeAs<WatcherHeader>(out, root, data, length);
    }
}
