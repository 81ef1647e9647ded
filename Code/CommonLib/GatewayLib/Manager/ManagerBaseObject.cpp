#include "ManagerBaseObject.h"

#include "MDescFormat.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace
{
const char* const ManagerMsgTypeString[] = {
    "AreYouThere", "AreYouThereAck",    "FailoverInfo",         "Heartbeat", "HeartbeatAck", "Logon",
    "LogonAck",    "RequestToBeMaster", "RequestToBeMasterAck", "Notice",    "Refresh"};
const char* const ManagerTechnicalStateStrs[] = {"Initializing", "Replay",     "Resync",  "Master",
                                                 "Slave",        "Standalone", "Suspend", "LinkedSlave"};
const char* const ManagerResponseString[] = {"Accept", "Refuse"};
const char* const ManagerFailoverStatusString[] = {"Unknown", "Enabled", "Disabled"};

using F = ManagerField;
const ManagerField kHeader[] = {{"MsgType", 0, 1, F::Code}, {"GatewayId", 1, 40, F::Text}};
const ManagerField kInfo[] = {{"Host", 41, 50, F::Text},
                              {"TechnicalState", 91, 1, F::Code},
                              {"BusinessState", 92, 20, F::Text},
                              {"CompileDate", 112, 20, F::Text},
                              {"WatchMonitorService", 132, 20, F::Text},
                              {"GatewayVersion", 152, 10, F::Text},
                              {"Application", 162, 40, F::Text},
                              {"GatewayName", 202, 40, F::Text},
                              {"Filler", 242, 10, F::Text}};
const ManagerField kReqId[] = {{"ReqId", 41, 10, F::Number}};
const ManagerField kLogonAck[] = {{"Response", 41, 1, F::Code}, {"ApplicationId", 42, 10, F::Number}};
const ManagerField kResponse[] = {{"Response", 41, 1, F::Code}};
const ManagerField kRefresh[] = {{"TechnicalState", 41, 1, F::Code}, {"BusinessState", 42, 20, F::Text}};
const ManagerField kFailover[] = {{"Status", 41, 1, F::Code}};
const ManagerField kNotice[] = {{"Msg", 41, 3000, F::Rest}};

template <size_t N> constexpr ManagerFieldList List(const char* name, const ManagerField (&fields)[N])
{
    return {name, fields, N};
}

const ManagerFieldList kAreYouThereAckFields = List("ManagerAreYouThereAck", kReqId);
const ManagerFieldList kRequestToBeMasterAckFields = List("ManagerRequestToBeMasterAck", kResponse);
} // namespace

const ManagerEnum EnumManagerMsgType{"AaFHhLlMmNR", ManagerMsgTypeString, 11};
const ManagerEnum EnumManagerTechnicalState{"IRYMSAPL", ManagerTechnicalStateStrs, 8};
const ManagerEnum EnumManagerResponse{"AR", ManagerResponseString, 2};
const ManagerEnum EnumManagerFailoverStatus{" ED", ManagerFailoverStatusString, 3};

const char* ManagerEnum::Name(char code) const
{
    for (size_t i = 0; i < mCount; ++i)
    {
        if (mCodes[i] == code)
            return mNames[i];
    }
    return mNames[0];
}

const ManagerFieldList ManagerHeader::msFields = List("ManagerHeader", kHeader);
const ManagerFieldList ManagerInfo::msFields = List("ManagerInfo", kInfo);
const ManagerFieldList ManagerAreYouThere::msFields = List("ManagerAreYouThere", kReqId);
const ManagerFieldList ManagerLogonAck::msFields = List("ManagerLogonAck", kLogonAck);
const ManagerFieldList ManagerRequestToBeMasterAck::msFields = List("ManagerRequestToBeMasterAck", kResponse);
const ManagerFieldList ManagerRefresh::msFields = List("ManagerRefresh", kRefresh);
const ManagerFieldList ManagerFailoverInfo::msFields = List("ManagerFailoverInfo", kFailover);
const ManagerFieldList ManagerNotice::msFields = List("ManagerNotice", kNotice);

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

void DescribeManagerMessage(MDescFormat& out, const std::string& root, const char* data, size_t length,
                            const ManagerFieldList* const* classes, size_t classCount)
{
    for (size_t c = 0; c < classCount; ++c)
    {
        const ManagerFieldList& list = *classes[c];
        for (size_t f = 0; f < list.mCount; ++f)
        {
            const ManagerField& field = list.mFields[f];
            // Only the received bytes are read; the rest of a field shows as blanks.
            std::string value;
            if (field.mOffset < length)
            {
                const size_t have = std::min<size_t>(field.mWidth, length - field.mOffset);
                value.assign(data + field.mOffset, have);
                if (field.mKind == ManagerField::Rest)
                    value = value.substr(0, value.find('\0'));
            }
            if (field.mKind != ManagerField::Rest && value.size() < field.mWidth)
                value.append(field.mWidth - value.size(), ' ');
            if (field.mKind == ManagerField::Number)
            {
                const size_t first = value.find_first_not_of('0');
                value = first == std::string::npos ? std::string() : value.substr(first);
            }
            out.Add(root + "." + field.mName, value);
        }
    }
}

const ManagerFieldList* const* ManagerClassesOf(char type, size_t& count)
{
    static const ManagerFieldList* const header[] = {&ManagerHeader::msFields};
    static const ManagerFieldList* const info[] = {&ManagerHeader::msFields, &ManagerInfo::msFields};
    static const ManagerFieldList* const areYouThere[] = {&ManagerHeader::msFields,
                                                          &ManagerAreYouThere::msFields};
    static const ManagerFieldList* const areYouThereAck[] = {&ManagerHeader::msFields,
                                                             &kAreYouThereAckFields};
    static const ManagerFieldList* const logonAck[] = {&ManagerHeader::msFields, &ManagerLogonAck::msFields};
    static const ManagerFieldList* const masterAck[] = {&ManagerHeader::msFields,
                                                        &kRequestToBeMasterAckFields};
    static const ManagerFieldList* const refresh[] = {&ManagerHeader::msFields, &ManagerRefresh::msFields};
    static const ManagerFieldList* const failover[] = {&ManagerHeader::msFields,
                                                       &ManagerFailoverInfo::msFields};
    static const ManagerFieldList* const notice[] = {&ManagerHeader::msFields, &ManagerNotice::msFields};
    count = 2;
    switch (type)
    {
    case 'A':
        return areYouThere;
    case 'a':
        return areYouThereAck;
    case 'H':
    case 'h':
        count = 1;
        return header;
    case 'L':
    case 'M':
        return info;
    case 'l':
        return logonAck;
    case 'm':
        return masterAck;
    case 'R':
        return refresh;
    case 'F':
        return failover;
    case 'N':
        return notice;
    default:
        count = 0;
        return header;
    }
}
