/*
 * Holds the key and name tables of the watcher protocol and converts between program values and
 * the fixed-width text of its records. The Set functions fill fields to their exact width without
 * a terminating null; ReadProcessID and WatcherErrorText go the other way. To describe a message,
 * the two-byte key at its front selects a record type, the bytes are copied into a blank record of
 * that type, and its ObjectIterator walks the header and then the record's own fields. The table
 * positions tie this together, since the type switches are written against them.
 */
#include "WatcherMessages.h"

#include "MDescFormat.h"
#include "MObjectClassFunction.h"
#include "MObjectFormat.h"
#include "MStringUtil.h"

#include <algorithm>
#include <cstring>

// The order is fixed: the switches in WatcherClassName and DescribeWatcherMessage use these
// positions as case labels (3 is "LI", 7 is "LO"), and the name table must stay aligned with it.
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
// The bytes as a record of type T, the fields beyond them blank.
template <class T> void DescribeAs(MDescFormat& out, const std::string& root, const char* data, size_t length)
{
    T record;
    // Blanks go in first because the bytes may end early: with only the 18 header bytes of a
    // 221-byte login, the other 203 stay blank. The min below also cuts input longer than the
    // record.
    std::memset(static_cast<void*>(&record), ' ', sizeof record);
    std::memcpy(static_cast<void*>(&record), data, std::min(length, sizeof record));
    out.Initialise(root, true);
    record.ObjectIterator(out);
}
} // namespace

// The header alone gets a tag table; GetTag of the other records returns nullptr.
M_RECORD_DEFINE_NAME_AND_TAG_TABLES(WatcherHeader, WATCHER_HEADER_FIELDS, M_RECORD_NO_TABLE_END)
M_BYTES_DEFINE_ATTRIBUTE_LENGTHS(WatcherHeader, WATCHER_HEADER_FIELDS)
void WatcherHeader::ObjectIterator(MObjectFormat& format){
    M_BYTES_CLASS_WALK(WatcherHeader, WATCHER_HEADER_FIELDS, MTObjectClassFunctionWithLength)}

M_RECORD_DEFINE_ATTRIBUTES(Watcher_LI_Login, WATCHER_LOGIN_FIELDS) M_BYTES_DEFINE_ATTRIBUTE_LENGTHS(
    Watcher_LI_Login, WATCHER_LOGIN_FIELDS) void Watcher_LI_Login::ObjectIterator(MObjectFormat& format)
{
    // Header first, so the description follows the order of the bytes.
    Header.ObjectIterator(format);
    M_BYTES_CLASS_WALK(Watcher_LI_Login, WATCHER_LOGIN_FIELDS, MTObjectClassFunctionWithLength)
}

M_RECORD_DEFINE_ATTRIBUTES(Watcher_LO_Logout, WATCHER_LOGOUT_FIELDS)
M_BYTES_DEFINE_ATTRIBUTE_LENGTHS(Watcher_LO_Logout, WATCHER_LOGOUT_FIELDS)
void Watcher_LO_Logout::ObjectIterator(MObjectFormat& format)
{
    Header.ObjectIterator(format);
    M_BYTES_CLASS_WALK(Watcher_LO_Logout, WATCHER_LOGOUT_FIELDS, MTObjectClassFunctionWithLength)
}

M_RECORD_DEFINE_ATTRIBUTES(Watcher_AN_AddVirtualIP, WATCHER_VIRTUAL_IP_FIELDS)
M_BYTES_DEFINE_ATTRIBUTE_LENGTHS(Watcher_AN_AddVirtualIP, WATCHER_VIRTUAL_IP_FIELDS)
void Watcher_AN_AddVirtualIP::ObjectIterator(MObjectFormat& format)
{
    Header.ObjectIterator(format);
    M_BYTES_CLASS_WALK(Watcher_AN_AddVirtualIP, WATCHER_VIRTUAL_IP_FIELDS, MTObjectClassFunctionWithLength)
}
// The same fields under a class descriptor of its own.
void Watcher_AD_RemoveVirtualIP::ObjectIterator(MObjectFormat& format)
{
    // This method hides the inherited one and is not virtual, so the static type decides the
    // descriptor: through a reference to the base, the record would be walked as
    // Watcher_AN_AddVirtualIP.
    Header.ObjectIterator(format);
    M_BYTES_CLASS_WALK(Watcher_AD_RemoveVirtualIP, WATCHER_VIRTUAL_IP_FIELDS, MTObjectClassFunctionWithLength)
}

void SetWatcherText(char* field, size_t width, const std::string& text)
{
    const size_t n = std::min(width, text.size());
    std::memcpy(field, text.data(), n);
    std::memset(field + n, ' ', width - n);
}

void SetWatcherNumber(char (&field)[8], int64_t value)
{
    // The lower bound has one digit less to leave room for the sign. Clamping first also keeps the
    // negation below from overflowing on the smallest int64_t.
    value = std::clamp<int64_t>(value, -9999999, 99999999);
    const bool negative = value < 0;
    uint64_t magnitude = static_cast<uint64_t>(negative ? -value : value);
    // Digits are written from the right, and all eight places are filled: -42 gives "00000042"
    // here and "-0000042" once the sign is set.
    for (size_t i = 8; i-- > 0;)
    {
        field[i] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    }
    // No digit is lost, as a negative magnitude has at most seven and the first place is still
    // '0'.
    if (negative)
        field[0] = '-';
}

void SetVirtualPort(char (&field)[8], const std::string& service)
{
    // For example, " 08080.1" skips two characters, stops at the '.', and gives "00008080".
    size_t i = 0;
    while (i < service.size() && (service[i] == ' ' || service[i] == '0'))
        ++i;
    std::memset(field, '0', 8);
    if (i == service.size() || service[i] == '.')
        return;
    // Without a '.', find returns npos, which min turns into the end of the text.
    const size_t end = std::min(service.find('.', i), service.size());
    const size_t n = std::min<size_t>(end - i, 8);
    std::memcpy(field + 8 - n, service.data() + i, n);
}

uint32_t ReadProcessID(const char* field)
{
    // Eight digits reach at most 99999999, so the sum cannot overflow.
    uint32_t value = 0;
    for (size_t i = 0; i < 8; ++i)
    {
        const char c = field[i];
        // A non-digit still takes up its decimal place: six blanks, '4' and a blank read as 40,
        // and "-0000042" reads as 42.
        value = value * 10 + (c >= '0' && c <= '9' ? static_cast<uint32_t>(c - '0') : 0u);
    }
    return value;
}

std::string WatcherErrorText(const Watcher_ER_ErrorNotice& notice)
{
    // The field has no terminator, so its size bounds the text.
    return TrimRightBlanks(std::string_view(notice.ErrorText, sizeof notice.ErrorText));
}

const char* WatcherClassName(const char* key)
{
    // Reads the key without a length check, so the caller must supply both bytes.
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
    // Fewer than two bytes cannot hold a key and count as unknown. A heartbeat also takes the
    // default, being nothing but a header; for "ER" and "KO" the fields after the header are not
    // described.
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
