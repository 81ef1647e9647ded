#include "WatcherMessages.h"

#include "MDescFormat.h"
#include "MStringUtil.h"

#include <algorithm>
#include <cstring>

namespace
{
const char* const WatcherMsgTypeKey[] = {"??", "ER", "KO", "LI", "HB", "AN", "AD", "LO", "  "};
const char* const WatcherMsgTypeString[] = {"Unknown",
                                            "WatcherErrorNotice",
                                            "WatcherStandardAcknowledgment",
                                            "WatcherLogin",
                                            "WatcherHeartbeat",
                                            "WatcherAddVirtualIP",
                                            "WatcherRemoveVirtualIP",
                                            "WatcherLogout",
                                            "None"};
const char* const WatcherErrorCodeKey[] = {"0000", "0002", "0003", "0004", "0014",
                                           "6000", "6001", "6002", "6003"};
const char* const WatcherErrorCodeString[] = {"No Error",
                                              "Protocol Version is not supported",
                                              "Message Type is not supported.",
                                              "Must be on same host.",
                                              "Syntax Error",
                                              "Technical Error",
                                              "Not Logged In",
                                              "Already assigned to other process",
                                              "Not using event ID from login"};
const char* const WatcherProtocolKey[] = {"??", "A0"};
const char* const WatcherProtocolString[] = {"Unknown", "A0"};

struct Field
{
    const char* mName;
    uint16_t mOffset;
    uint16_t mWidth;
};
const Field kHeader[] = {{"MsgType", 0, 2}, {"ProcessID", 2, 8}, {"UserSequenceID", 10, 8}};
const Field kLogin[] = {
    {"GatewayName", 18, 40},     {"Host", 58, 50},         {"TechnicalState", 108, 1},
    {"BusinessState", 109, 20},  {"CompileDate", 129, 20}, {"WatchMonitorService", 149, 20},
    {"GatewayVersion", 169, 10}, {"Application", 179, 40}, {"ProtcolVersion", 219, 2}};
const Field kLogout[] = {{"GatewayName", 18, 40}};
const Field kVirtualIP[] = {{"VirtualIP", 18, 200}, {"VirtualPort", 218, 8}};

void Describe(MDescFormat& out, const std::string& root, const char* data, size_t length, const Field* fields,
              size_t count)
{
    for (size_t i = 0; i < count; ++i)
    {
        const Field& field = fields[i];
        std::string value;
        if (field.mOffset < length)
            value.assign(data + field.mOffset, std::min<size_t>(field.mWidth, length - field.mOffset));
        value.resize(field.mWidth, ' ');
        out.Add(root + "." + field.mName, value);
    }
}
} // namespace

const WatcherEnum EnumWatcherMsgType{WatcherMsgTypeKey, WatcherMsgTypeString, 9, 2};
const WatcherEnum EnumWatcherErrorCode{WatcherErrorCodeKey, WatcherErrorCodeString, 9, 4};
const WatcherEnum EnumWatcherProtocol{WatcherProtocolKey, WatcherProtocolString, 2, 2};

size_t WatcherEnum::Index(const char* key) const
{
    for (size_t i = 0; i < mCount; ++i)
    {
        if (std::memcmp(mKeys[i], key, mKeyLength) == 0)
            return i;
    }
    return 0;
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
    Describe(out, root, data, length, kHeader, 3);
    if (length < 2)
        return;
    switch (EnumWatcherMsgType.Index(data))
    {
    case 3:
        Describe(out, root, data, length, kLogin, 9);
        break;
    case 5:
    case 6:
        Describe(out, root, data, length, kVirtualIP, 2);
        break;
    case 7:
        Describe(out, root, data, length, kLogout, 1);
        break;
    default:
        break;
    }
}
