#pragma once
// The payloads exchanged with the VLX server on a clearing connection. Every field is
// fixed-width 8-bit text laid out in memory exactly as on the wire; the variable texts are
// zero-terminated in memory and go on the wire without their terminator.

#include "MDescFormat.h"
#include "MEnumString.h"
#include "MLPString.h"
#include "MObjectClassFunction.h"
#include "MRPString.h"
#include "MRecord.h"
#include "MStringInt.h"
#include "MTTimePoint.h"
#include "MZString.h"
#include "OrboMsgBase.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Service types by their index in EnumServiceMsgType.
enum ServiceMsgIndex : int
{
    ServiceRequestAllNBBO = 0,
    ServiceConnect = 1,
    ServiceCommand = 2,
    ServiceAction = 3,
    ServiceResponse = 4,
    ServiceMessage = 5,
    ServiceObserve = 6,
    ServiceHeartBeat = 7
};

using TypeServiceMsgType = MEnumString<2, EnumServiceMsgType, 8>;
using TypeOrboSeqNumber = MStringInt<9, '0', false, MBase10>;
using TypeOrboClientId = MLPString<9, '0', MValAccept>;
using TypeOrboFirmId = MRPString<8, ' ', MValAccept>;
using TypeOrboErrorNumber = MLPString<5, '0', MValAccept>;
using TypeOrboErrorMessage = MZString<1024, MValAccept>;
using TypeOrboBody = MZString<8192, MValAccept>;

// The 11-byte header that begins every payload: service type key and sequence number.
class OrboMsgHeader
{
public:
    static constexpr std::size_t kSize = 11;

#define ORBOMSGHEADER_FIELDS(X) X((TypeServiceMsgType), MsgType) X((TypeOrboSeqNumber), SeqNumber)
    M_RECORD_FIELDS(ORBOMSGHEADER_FIELDS)
    M_RECORD_ATTRIBUTES(ORBOMSGHEADER_FIELDS)

    OrboMsgHeader(const char* msgType = "RA");

    // The 11 bytes as on the wire.
    char* Raw()
    {
        return reinterpret_cast<char*>(this);
    }
    const char* Raw() const
    {
        return reinterpret_cast<const char*>(this);
    }

    void SetMsgType(const char* key)
    {
        Raw()[0] = key[0], Raw()[1] = key[1];
    }
    // Right-aligned and zero-filled.
    void SetSeqNumber(uint32_t sequence);
    // The nine characters read as digits, a character that is not a digit counting as 0: the
    // one reading of an envelope's sequence number.
    uint32_t GetSeqNumber() const;

    static const char* GetTag(uint64_t)
    {
        return nullptr;
    }
    static uint64_t GetAttributeLength(uint64_t)
    {
        return 0;
    }
    static uint64_t GetTagLength(uint64_t)
    {
        return 0;
    }
    void ObjectIterator(MObjectFormat& format);

    // Index of the service type named by the first two bytes of a payload; a payload that
    // matches no key (or is shorter than two bytes) classifies as 0, "RA".
    static ServiceMsgIndex Classify(std::string_view payload);
    // Whether the payload starts with one of the eight service types.
    static bool IsServiceType(std::string_view payload);
};

// The login request "RS", exactly 99 bytes. A fresh request holds "RS", "000000000", ten
// blanks, twelve '0', "A0" and 64 blanks.
class ClearingRS
{
public:
    static constexpr std::size_t kSize = 99;
    static constexpr std::size_t kUserIdWidth = 10;
    static constexpr std::size_t kDigestWidth = 12;
    static constexpr std::size_t kFileDescriptionWidth = 64;

    ClearingRS();

    // Blank-padded on the right; a longer id keeps its first 10 characters.
    void SetUserId(std::string_view userId);
    // "0" and the date as YYYYMMDD in the sequence-number position.
    void SetDate(const MDate& date);
    // The 12-character digest of the first 21 bytes (service type, date, user id) followed by
    // the password. Call after SetUserId and SetDate; the password is not kept.
    void ComputeMD5(std::string_view password);
    // Two-character key of EnumOrboMsgProtocolVersion; the login sends "A3".
    void SetProtocolVersion(const char* key) { mProtocolVersion[0] = key[0], mProtocolVersion[1] = key[1]; }
    // Blank-padded on the right; a longer text keeps its first 64 characters.
    void SetFileDescription(std::string_view text);

    // The 99 bytes to send.
    std::string_view Bytes() const { return {mHeader.Raw(), kSize}; }

private:
    OrboMsgHeader mHeader; // the sequence number holds the login date
    char mUserId[kUserIdWidth];
    char mPasswordDigest[kDigestWidth];
    char mProtocolVersion[2];
    char mFileDescription[kFileDescriptionWidth];
};

// The command envelope "SS" (client to server): header and the command text. The server text
// "MS" has the same layout (ClearingMS).
class ClearingSS
{
public:
    static constexpr std::size_t kBodyWidth = 8192;

    explicit ClearingSS(const char* msgType = "SS");

    OrboMsgHeader& Header() { return mHeader; }
    const OrboMsgHeader& Header() const { return mHeader; }
    // A longer text keeps its first 8192 characters.
    void SetBody(std::string_view text) { Body.Assign(text.data(), text.size()); }
    const char* GetBody() const { return Body.GetString(); }
    // The header and the body up to its terminator.
    std::string_view Bytes() const;

    // Every attribute of the envelope's own class is "Body".
    static const char* GetAttribut(uint64_t) { return "Body"; }
    static const char* GetTag(uint64_t) { return nullptr; }
    static uint64_t GetAttributeLength(uint64_t) { return 0; }
    static uint64_t GetTagLength(uint64_t) { return 0; }
    void ObjectIterator(MObjectFormat& format);
    // Description of the header and the body under the prefix.
    void GetDescFormat(MDescFormat& format, const std::string& prefix);

private:
    OrboMsgHeader mHeader;
    TypeOrboBody Body;
};

// The server text "MS": header and body.
class ClearingMS : public ClearingSS
{
public:
    ClearingMS() : ClearingSS("MS") {}

    // Header and the bytes after offset 11 up to the end of the payload or its first zero
    // byte, at most 8192 kept. A payload shorter than the header is dropped (false): its fault
    // goes to the fault text when one is given, else into an info record.
    bool Read(std::string_view payload, std::string* fault = nullptr);
};

// The response "XR" (server to client) to a login request or a command.
class ClearingXR
{
public:
    static constexpr std::size_t kFixedSize = 33;
    static constexpr std::size_t kErrorMessageWidth = 1024;

    ClearingXR();

    // The first 33 bytes unchanged, then the rest of the payload as the error message (first
    // 1024 bytes kept). A payload shorter than 33 bytes is dropped (false): its fault goes to the
    // fault text when one is given, else into an info record.
    bool Read(std::string_view payload, std::string* fault = nullptr);

    const OrboMsgHeader& Header() const { return mHeader; }
    uint32_t GetSeqNumber() const { return mHeader.GetSeqNumber(); }
    std::string_view GetClientId() const { return {mHeader.Raw() + 11, 9}; }
    std::string_view GetFirmId() const { return {mHeader.Raw() + 20, 8}; }
    std::string_view GetErrorNumber() const { return {mHeader.Raw() + 28, 5}; }
    const char* GetErrorMessage() const { return ErrorMessage.GetString(); }
    // Error number exactly "00000".
    bool IsSuccess() const;

    static const char* GetTag(uint64_t) { return nullptr; }
    static uint64_t GetAttributeLength(uint64_t) { return 0; }
    static uint64_t GetTagLength(uint64_t) { return 0; }
    // Class OrboMsgHeader, then the response's own attributes.
    void ObjectIterator(MObjectFormat& format);

#define CLEARINGXR_FIELDS(X)                                                                                 \
    X((TypeOrboClientId), ClientId)                                                                          \
    X((TypeOrboFirmId), FirmId) X((TypeOrboErrorNumber), ErrorNumber) X((TypeOrboErrorMessage), ErrorMessage)
    M_RECORD_ATTRIBUTES(CLEARINGXR_FIELDS)

private:
    OrboMsgHeader mHeader;
    M_RECORD_FIELDS(CLEARINGXR_FIELDS)
};

// The business message "AS" (server to client): header, five-digit message number and one
// record in the wire-message format. The body is a view into the payload.
class ClearingAS
{
public:
    static constexpr std::size_t kFixedSize = 16;
    static constexpr std::size_t kBodyWidth = 8192;

    // A payload shorter than 16 bytes is dropped (false): its fault goes to the fault text when
    // one is given, else into an info record.
    bool Read(std::string_view payload, std::string* fault = nullptr);

    const OrboMsgHeader& Header() const { return mHeader; }
    // Each character's digit value weighted 10000, 1000, 100, 10, 1; a character that is not a
    // digit counts as 0.
    uint32_t GetMsgNumber() const { return mMsgNumber; }
    // The payload from offset 16, at most 8192 bytes.
    std::string_view GetBody() const { return mBody; }

private:
    OrboMsgHeader mHeader;
    uint32_t mMsgNumber = 0;
    std::string_view mBody;
};
