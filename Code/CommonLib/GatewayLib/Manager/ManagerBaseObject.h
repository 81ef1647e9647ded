#pragma once
// The manager protocol: eleven message types, each a record of fixed-width character fields
// whose bytes are the wire form, the four enumerations they use and the field lists through
// which the traces describe them.

#include <cstddef>
#include <cstdint>
#include <string>

class MDescFormat;

// Code letters and names of the four enumerations (index order).
struct ManagerEnum
{
    const char* mCodes;
    const char* const* mNames;
    size_t mCount;
    // The name of a code; a code of no entry gives the name of index 0.
    const char* Name(char code) const;
};
extern const ManagerEnum EnumManagerMsgType;        // "AaFHhLlMmNR"
extern const ManagerEnum EnumManagerTechnicalState; // "IRYMSAPL"
extern const ManagerEnum EnumManagerResponse;       // "AR"
extern const ManagerEnum EnumManagerFailoverStatus; // " ED"

// One field of a record, for the traces: name, offset, width and form.
struct ManagerField
{
    enum Kind : unsigned char
    {
        Text,   // blank-padded text
        Number, // '0'-filled digits, shown without leading zeros
        Code,   // one code letter
        Rest,   // text up to the end of the message (the notice)
    };
    const char* mName;
    uint16_t mOffset;
    uint16_t mWidth;
    Kind mKind;
};

// Field lists by class: the header, then the body of a type.
struct ManagerFieldList
{
    const char* mClassName;
    const ManagerField* mFields;
    size_t mCount;
};

// Writes text into a fixed field: cut at the width, blank-filled after it.
void SetManagerText(char* field, size_t width, const std::string& text);
// Writes an unsigned number as '0'-filled digits.
void SetManagerNumber(char* field, size_t width, uint64_t value);

struct ManagerHeader
{
    char MsgType;
    char GatewayId[40];
    static const ManagerFieldList msFields;
};

struct ManagerInfo
{
    char Host[50];
    char TechnicalState;
    char BusinessState[20];
    char CompileDate[20];
    char WatchMonitorService[20];
    char GatewayVersion[10];
    char Application[40];
    char GatewayName[40];
    char Filler[10];
    static const ManagerFieldList msFields;
};

struct ManagerAreYouThere : ManagerHeader
{
    char ReqId[10];
    static const ManagerFieldList msFields;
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
};
struct ManagerRequestToBeMaster : ManagerLogon
{
};
struct ManagerLogonAck : ManagerHeader
{
    char Response;
    char ApplicationId[10];
    static const ManagerFieldList msFields;
};
struct ManagerRequestToBeMasterAck : ManagerHeader
{
    char Response;
    static const ManagerFieldList msFields;
};
struct ManagerRefresh : ManagerHeader
{
    char TechnicalState;
    char BusinessState[20];
    static const ManagerFieldList msFields;
};
struct ManagerFailoverInfo : ManagerHeader
{
    char Status;
    static const ManagerFieldList msFields;
};
struct ManagerNotice : ManagerHeader
{
    char Msg[3001];
    static const ManagerFieldList msFields;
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

// The description of a message of length bytes under root: the header's fields, then the body's
// classes; fields beyond the received bytes show as blanks. Nothing past length is read.
void DescribeManagerMessage(MDescFormat& out, const std::string& root, const char* data, size_t length,
                            const ManagerFieldList* const* classes, size_t classCount);
// The classes of a type letter (header first); count 0 for a letter of no type.
const ManagerFieldList* const* ManagerClassesOf(char type, size_t& count);
