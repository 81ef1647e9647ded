#pragma once
// The manager protocol: eleven message types, each a record of fixed-width character fields
// whose bytes are the wire form, the four enumerations they use and the field walks through
// which the messages describe themselves.

#include "MDescFormat.h"
#include "MEnumAlpha.h"
#include "MFieldBytes.h"
#include "MRPString.h"
#include "MStringInt.h"
#include "MVal.h"
#include "MZString.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

// The four enumerations: name tables (index order) and code letters, fixed data of this
// module, defined here so that the watcher protocol reads the technical states without
// linking the manager's code. The first code is each one's default.
inline constexpr const char* ManagerMsgTypeString[11] = {
    "AreYouThere", "AreYouThereAck",    "FailoverInfo",         "Heartbeat", "HeartbeatAck", "Logon",
    "LogonAck",    "RequestToBeMaster", "RequestToBeMasterAck", "Notice",    "Refresh"};
inline constexpr const char* ManagerTechnicalStateStrs[8] = {
    "Initializing", "Replay", "Resync", "Master", "Slave", "Standalone", "Suspend", "LinkedSlave"};
inline constexpr const char* ManagerResponseString[2] = {"Accept", "Refuse"};
inline constexpr const char* ManagerFailoverStatusString[3] = {"Unknown", "Enabled", "Disabled"};

enum EnumManagerMsgType : int
{
};
enum EnumManagerTechnicalState : int
{
};
enum EnumManagerResponse : int
{
};
enum EnumManagerFailoverStatus : int
{
};
MENUM_DEF(EnumManagerMsgType, ManagerMsgTypeString, "AaFHhLlMmNR");
MENUM_DEF(EnumManagerTechnicalState, ManagerTechnicalStateStrs, "IRYMSAPL");
MENUM_DEF(EnumManagerResponse, ManagerResponseString, "AR");
MENUM_DEF(EnumManagerFailoverStatus, ManagerFailoverStatusString, " ED");

// Value types of the fields (each laid over the record's bytes by the walks).
using ManagerMsgTypeValue = MEnumAlpha<EnumManagerMsgType, 11>;
using ManagerTechnicalStateValue = MEnumAlpha<EnumManagerTechnicalState, 8>;
using ManagerResponseValue = MEnumAlpha<EnumManagerResponse, 2>;
using ManagerFailoverStatusValue = MEnumAlpha<EnumManagerFailoverStatus, 3>;
// Texts are described as they stand, padding included.
template <uint64_t N> using ManagerText = MWireForm<MRPString<N, ' ', MValAccept>, N>;
using ManagerNumber = MStringInt<10, '0', false, MBase10>;
using ManagerNoticeText = MZString<3000, MValAccept>;

// The enumeration of a value type V by code letter: name, index, set from text and validation.
template <class V> struct ManagerEnum
{
    static constexpr size_t mCount = V::Count;
    // The name of a code; a code of no entry gives the name of index 0.
    const char* Name(char code) const { return V(code).Name(); }
    // The index of a code; mCount for a byte that is no code.
    size_t Index(char code) const { return V::FromCode(code); }
    // The code of a single valid code letter or of a value name; the default otherwise.
    char FromText(const char* text, size_t length) const { return V(text, length).Get(); }
    // None for a value name, otherwise "Invalid enum [<text>]".
    const char* Validate(const char* text) const { return V::Validate(text); }
};
// The enumeration objects share the names of their tag types, which the value types above
// already hold; from here on the names denote the objects.
inline constexpr ManagerEnum<ManagerMsgTypeValue> EnumManagerMsgType{};
inline constexpr ManagerEnum<ManagerTechnicalStateValue> EnumManagerTechnicalState{};
inline constexpr ManagerEnum<ManagerResponseValue> EnumManagerResponse{};
inline constexpr ManagerEnum<ManagerFailoverStatusValue> EnumManagerFailoverStatus{};

// Writes text into a fixed field: cut at the width, blank-filled after it.
void SetManagerText(char* field, size_t width, const std::string& text);
// Writes an unsigned number as '0'-filled digits.
void SetManagerNumber(char* field, size_t width, uint64_t value);

// The records: the wire bytes of each type. Each class lists its fields once (value type and
// attribute name, no tags); its walk is the header class, then its own class.
#define MANAGER_HEADER_FIELDS(X) X((ManagerMsgTypeValue), MsgType) X((ManagerText<40>), GatewayId)
#define MANAGER_INFO_FIELDS(X)                                                                               \
    X((ManagerText<50>), Host)                                                                               \
    X((ManagerTechnicalStateValue), TechnicalState)                                                          \
    X((ManagerText<20>), BusinessState)                                                                      \
    X((ManagerText<20>), CompileDate)                                                                        \
    X((ManagerText<20>), WatchMonitorService)                                                                \
    X((ManagerText<10>), GatewayVersion)                                                                     \
    X((ManagerText<40>), Application)                                                                        \
    X((ManagerText<40>), GatewayName)                                                                        \
    X((ManagerText<10>), Filler)
#define MANAGER_ARE_YOU_THERE_FIELDS(X) X((ManagerNumber), ReqId)
#define MANAGER_LOGON_ACK_FIELDS(X) X((ManagerResponseValue), Response) X((ManagerNumber), ApplicationId)
#define MANAGER_MASTER_ACK_FIELDS(X) X((ManagerResponseValue), Response)
#define MANAGER_REFRESH_FIELDS(X)                                                                            \
    X((ManagerTechnicalStateValue), TechnicalState) X((ManagerText<20>), BusinessState)
#define MANAGER_FAILOVER_FIELDS(X) X((ManagerFailoverStatusValue), Status)
#define MANAGER_NOTICE_FIELDS(X) X((ManagerNoticeText), Msg)

struct ManagerHeader
{
    MANAGER_HEADER_FIELDS(M_BYTES_DECLARE_FIELD)
    static const char* GetAttribut(uint64_t i);
    static const char* GetTag(uint64_t) { return nullptr; }
    void ObjectIterator(MObjectFormat& format);
};

struct ManagerInfo
{
    MANAGER_INFO_FIELDS(M_BYTES_DECLARE_FIELD)
    static const char* GetAttribut(uint64_t i);
    static const char* GetTag(uint64_t) { return nullptr; }
    void ObjectIterator(MObjectFormat& format);
};

struct ManagerAreYouThere : ManagerHeader
{
    MANAGER_ARE_YOU_THERE_FIELDS(M_BYTES_DECLARE_FIELD)
    static const char* GetAttribut(uint64_t i);
    void ObjectIterator(MObjectFormat& format);
    M_DESC_FORMAT_MEMBERS
};
struct ManagerAreYouThereAck : ManagerAreYouThere
{
};
struct ManagerHeartbeat : ManagerHeader
{
};
struct ManagerHeartbeatAck : ManagerHeader
{
};
struct ManagerLogon : ManagerHeader
{
    ManagerInfo Info;
    void ObjectIterator(MObjectFormat& format);
};
struct ManagerRequestToBeMaster : ManagerLogon
{
};
struct ManagerLogonAck : ManagerHeader
{
    MANAGER_LOGON_ACK_FIELDS(M_BYTES_DECLARE_FIELD)
    static const char* GetAttribut(uint64_t i);
    void ObjectIterator(MObjectFormat& format);
};
struct ManagerRequestToBeMasterAck : ManagerHeader
{
    MANAGER_MASTER_ACK_FIELDS(M_BYTES_DECLARE_FIELD)
    static const char* GetAttribut(uint64_t i);
    void ObjectIterator(MObjectFormat& format);
    M_DESC_FORMAT_MEMBERS
};
struct ManagerRefresh : ManagerHeader
{
    MANAGER_REFRESH_FIELDS(M_BYTES_DECLARE_FIELD)
    static const char* GetAttribut(uint64_t i);
    void ObjectIterator(MObjectFormat& format);
};
// Its class descriptor also gives the attribute name's length.
struct ManagerFailoverInfo : ManagerHeader
{
    MANAGER_FAILOVER_FIELDS(M_BYTES_DECLARE_FIELD)
    static const char* GetAttribut(uint64_t i);
    static uint64_t GetAttributeLength(uint64_t i);
    void ObjectIterator(MObjectFormat& format);
    void GetDescFormat(MDescFormat& format, const std::string& prefix)
    {
        format.Initialise(prefix, true);
        ObjectIterator(format);
    }
};
// Msg holds up to 3000 characters and a terminating NUL; only the characters go on the wire.
struct ManagerNotice : ManagerHeader
{
    MANAGER_NOTICE_FIELDS(M_BYTES_DECLARE_FIELD)
    static const char* GetAttribut(uint64_t i);
    void ObjectIterator(MObjectFormat& format);
    M_DESC_FORMAT_MEMBERS
};

static_assert(sizeof(ManagerHeader) == 41);
static_assert(sizeof(ManagerInfo) == 211);
static_assert(sizeof(ManagerLogon) == 252);
static_assert(sizeof(ManagerRequestToBeMaster) == 252);
static_assert(sizeof(ManagerAreYouThere) == 51);
static_assert(sizeof(ManagerAreYouThereAck) == 51);
static_assert(sizeof(ManagerLogonAck) == 52);
static_assert(sizeof(ManagerRequestToBeMasterAck) == 42);
static_assert(sizeof(ManagerFailoverInfo) == 42);
static_assert(sizeof(ManagerHeartbeat) == 41);
static_assert(sizeof(ManagerRefresh) == 62);
static_assert(sizeof(ManagerNotice) == 41 + 3001);

// A new message of a type: its letter, 40 blanks of GatewayId, blank texts, '0'-filled numbers
// and each enumeration's default (TechnicalState 'I', Response 'A', Status blank).
template <class T> T NewManagerMessage(char type);

// Walks length received bytes as a record of type T: a copy whose fields beyond the bytes are
// blanks (a notice's text ends with the bytes); a reading walk writes back only the received
// bytes, into the caller's writable buffer. Nothing past length is read.
template <class T> void WalkManagerBytes(MObjectFormat& format, const char* data, size_t length)
{
    const size_t have = length < sizeof(T) ? length : sizeof(T);
    T record;
    std::memset(static_cast<void*>(&record), ' ', sizeof record);
    std::memcpy(static_cast<void*>(&record), data, have);
    if constexpr (std::is_same_v<T, ManagerNotice>)
        record.Msg[have > 41 ? std::min<size_t>(have - 41, 3000) : 0] = '\0';
    record.ObjectIterator(format);
    if (!format.GetImport())
        std::memcpy(const_cast<char*>(data), static_cast<const void*>(&record), have);
}

// The description of a message of length bytes under root: the walk of its type (by its first
// byte), nothing for a byte of no type. Fields beyond the received bytes show as blanks
// and a notice's text ends with them; nothing past length is read.
void DescribeManagerMessage(MDescFormat& out, const std::string& root, const char* data, size_t length);

// The walk of a message of length bytes by the type of its first byte, without a description's
// set-up: false, and nothing walked, for a byte of no type or no bytes.
bool WalkManagerMessage(MObjectFormat& format, const char* data, size_t length);
