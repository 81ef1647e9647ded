#pragma once
// The watcher protocol: fixed-width text records whose bytes are the wire form, carried in
// length-prefixed frames, and its three enumerations.

#include "MEnumString.h"
#include "MFieldBytes.h"
#include "MRPString.h"
#include "MStringInt.h"
#include "MVal.h"
#include "ManagerBaseObject.h"

#include <cstddef>
#include <cstdint>
#include <string>

class MDescFormat;
class MObjectFormat;

// The three enumerations: names and keys index by index, in tables of this module.
MENUM_KEYS(EnumWatcherMsgType, WatcherMsgTypeString, WatcherMsgTypeKey, 9);
MENUM_KEYS(EnumWatcherErrorCode, WatcherErrorCodeString, WatcherErrorCodeKey, 9);
MENUM_KEYS(EnumWatcherProtocol, WatcherProtocolString, WatcherProtocolKey, 2);
using WatcherMsgTypeValue = MEnumString<2, EnumWatcherMsgType, 9>;
using WatcherErrorCodeValue = MEnumString<4, EnumWatcherErrorCode, 9>;
using WatcherProtocolValue = MEnumString<2, EnumWatcherProtocol, 2>;
// Numbers and texts are described as they stand, padding and leading zeros included.
using WatcherNumber = MWireForm<MStringInt<8, '0', false, MBase10>, 8>;
template <uint64_t N> using WatcherText = MWireForm<MRPString<N, ' ', MValAccept>, N>;

// The look-ups of an enumeration of keys (value type V): the key or name of an index, the index
// of a key (compared as K bytes) or of a whole name; no match gives index 0.
template <class V> struct WatcherEnum
{
    static constexpr size_t mCount = V::Count;
    static constexpr size_t mKeyLength = V::KeyLength;
    const char* Key(size_t index) const { return V::ppKey[index < mCount ? index : 0]; }
    const char* NameOf(size_t index) const { return V::ppStr[index < mCount ? index : 0]; }
    size_t Index(const char* key) const { return V::FindKeyExactLength(key); }
    const char* Name(const char* key) const { return NameOf(Index(key)); }
    // A text of the key's length is a key, any other a whole name.
    size_t Find(const char* text, size_t length) const { return V::Find(text, length); }
    // None for a value name, otherwise "Invalid value!".
    const char* Validate(const char* text) const { return V::Validate(text); }
};
// The enumeration objects share the names of their tag types, which the value types above
// already hold; from here on the names denote the objects.
inline constexpr WatcherEnum<WatcherMsgTypeValue> EnumWatcherMsgType{};     // "??", "ER", ... "LO", "  "
inline constexpr WatcherEnum<WatcherErrorCodeValue> EnumWatcherErrorCode{}; // "0000" ... "6003"
inline constexpr WatcherEnum<WatcherProtocolValue> EnumWatcherProtocol{};   // "??", "A0"

// Field writers: text cut or blank-filled; a number as 8 characters ('0'-filled, "-" and 7
// digits when negative, clamped to -9999999 .. 99999999).
void SetWatcherText(char* field, size_t width, const std::string& text);
void SetWatcherNumber(char (&field)[8], int64_t value);
// The port of a virtual service text: leading blanks and '0's skipped; empty or '.' next gives
// eight '0's; else the characters up to '.' or the end, the first 8, or right-aligned '0'-filled.
void SetVirtualPort(char (&field)[8], const std::string& service);
// Eight characters as decimal digits of weights 10000000 .. 1; a non-digit counts 0.
uint32_t ReadProcessID(const char* field);

// The message records: each class lists its fields once (value type, attribute name and, for
// the header, the tag); its walk is the header's class, then the record's own class. The class
// descriptors give the attribute names with their lengths.
#define WATCHER_HEADER_FIELDS(X)                                                                             \
    X((WatcherMsgTypeValue), MsgType, "35")                                                                  \
    X((WatcherNumber), ProcessID, nullptr) X((WatcherNumber), UserSequenceID, "510")
#define WATCHER_LOGIN_FIELDS(X)                                                                              \
    X((WatcherText<40>), GatewayName)                                                                        \
    X((WatcherText<50>), Host)                                                                               \
    X((ManagerTechnicalStateValue), TechnicalState)                                                          \
    X((WatcherText<20>), BusinessState)                                                                      \
    X((WatcherText<20>), CompileDate)                                                                        \
    X((WatcherText<20>), WatchMonitorService)                                                                \
    X((WatcherText<10>), GatewayVersion)                                                                     \
    X((WatcherText<40>), Application)                                                                        \
    X((WatcherProtocolValue), ProtcolVersion)
#define WATCHER_LOGOUT_FIELDS(X) X((WatcherText<40>), GatewayName)
#define WATCHER_VIRTUAL_IP_FIELDS(X) X((WatcherText<200>), VirtualIP) X((WatcherNumber), VirtualPort)

struct WatcherHeader
{
    WATCHER_HEADER_FIELDS(M_BYTES_DECLARE_FIELD)
    static const char* GetAttribut(uint64_t i);
    static uint64_t GetAttributeLength(uint64_t i);
    static const char* GetTag(uint64_t i);
    void ObjectIterator(MObjectFormat& format);
};

struct Watcher_LI_Login
{
    WatcherHeader Header;
    WATCHER_LOGIN_FIELDS(M_BYTES_DECLARE_FIELD)
    static const char* GetAttribut(uint64_t i);
    static uint64_t GetAttributeLength(uint64_t i);
    static const char* GetTag(uint64_t) { return nullptr; }
    void ObjectIterator(MObjectFormat& format);
};

struct Watcher_LO_Logout
{
    WatcherHeader Header;
    WATCHER_LOGOUT_FIELDS(M_BYTES_DECLARE_FIELD)
    static const char* GetAttribut(uint64_t i);
    static uint64_t GetAttributeLength(uint64_t i);
    static const char* GetTag(uint64_t) { return nullptr; }
    void ObjectIterator(MObjectFormat& format);
};

struct Watcher_AN_AddVirtualIP
{
    WatcherHeader Header;
    WATCHER_VIRTUAL_IP_FIELDS(M_BYTES_DECLARE_FIELD)
    static const char* GetAttribut(uint64_t i);
    static uint64_t GetAttributeLength(uint64_t i);
    static const char* GetTag(uint64_t) { return nullptr; }
    void ObjectIterator(MObjectFormat& format);
};
struct Watcher_AD_RemoveVirtualIP : Watcher_AN_AddVirtualIP
{
    void ObjectIterator(MObjectFormat& format);
};

// Read in place from received bytes.
struct Watcher_ER_ErrorNotice
{
    WatcherHeader Header;
    char RejectedMsgType[2];
    char ErrorCode[4];
    char ErrorText[100];
};
struct Watcher_KO_StandardAcknowledgment
{
    WatcherHeader Header;
    char AckMsgType[2];
};
struct Watcher_HB_Heartbeat
{
    WatcherHeader Header;
};

static_assert(sizeof(WatcherHeader) == 18);
static_assert(sizeof(Watcher_LI_Login) == 221);
static_assert(sizeof(Watcher_LO_Logout) == 58);
static_assert(sizeof(Watcher_AN_AddVirtualIP) == 226);
static_assert(sizeof(Watcher_AD_RemoveVirtualIP) == 226);
static_assert(sizeof(Watcher_ER_ErrorNotice) == 124);
static_assert(sizeof(Watcher_KO_StandardAcknowledgment) == 20);
static_assert(sizeof(Watcher_HB_Heartbeat) == 18);

// The error text without its trailing blanks.
std::string WatcherErrorText(const Watcher_ER_ErrorNotice& notice);

// Describes length bytes as the record of their type key under root through its walk: the
// header alone for a type without a walk; fields beyond the bytes show as blanks. For the traces.
void DescribeWatcherMessage(MDescFormat& out, const std::string& root, const char* data, size_t length);
// The record class name of a type key ("Watcher_LI_Login" ...), "WatcherHeader" for others.
const char* WatcherClassName(const char* key);
