#pragma once
// The watcher protocol: fixed-width text records whose bytes are the wire form, carried in
// length-prefixed frames, and its three enumerations.

#include <cstddef>
#include <cstdint>
#include <string>

class MDescFormat;

// Two-character keys with names (index order); a key of no entry reads as index 0.
struct WatcherEnum
{
    const char* const* mKeys;
    const char* const* mNames;
    size_t mCount;
    size_t mKeyLength;
    size_t Index(const char* key) const;
    const char* Name(const char* key) const { return mNames[Index(key)]; }
};
extern const WatcherEnum EnumWatcherMsgType;   // "??", "ER", "KO", "LI", "HB", "AN", "AD", "LO", "  "
extern const WatcherEnum EnumWatcherErrorCode; // "0000" ... "6003"
extern const WatcherEnum EnumWatcherProtocol;  // "??", "A0"

// Field writers: text cut or blank-filled; a number as 8 characters ('0'-filled, "-" and 7
// digits when negative, clamped to -9999999 .. 99999999).
void SetWatcherText(char* field, size_t width, const std::string& text);
void SetWatcherNumber(char (&field)[8], int64_t value);
// The port of a virtual service text: leading blanks and '0's skipped; empty or '.' next gives
// eight '0's; else the characters up to '.' or the end, the first 8, or right-aligned '0'-filled.
void SetVirtualPort(char (&field)[8], const std::string& service);
// Eight characters as decimal digits of weights 10000000 .. 1; a non-digit counts 0.
uint32_t ReadProcessID(const char* field);

struct WatcherHeader
{
    char MsgType[2];
    char ProcessID[8];
    char UserSequenceID[8];
};

struct Watcher_LI_Login
{
    WatcherHeader Header;
    char GatewayName[40];
    char Host[50];
    char TechnicalState;
    char BusinessState[20];
    char CompileDate[20];
    char WatchMonitorService[20];
    char GatewayVersion[10];
    char Application[40];
    char ProtcolVersion[2];
};

struct Watcher_LO_Logout
{
    WatcherHeader Header;
    char GatewayName[40];
};

struct Watcher_AN_AddVirtualIP
{
    WatcherHeader Header;
    char VirtualIP[200];
    char VirtualPort[8];
};
struct Watcher_AD_RemoveVirtualIP : Watcher_AN_AddVirtualIP
{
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

// Describes a record of length bytes under root: the header's fields, then the record's own
// (by its type key); for the traces only.
void DescribeWatcherMessage(MDescFormat& out, const std::string& root, const char* data, size_t length);
// The record class name of a type key ("Watcher_LI_Login" ...), "WatcherHeader" for others.
const char* WatcherClassName(const char* key);
