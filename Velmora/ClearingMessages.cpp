/*
 * Builds and reads the fixed-width texts of a clearing connection by working directly on the bytes
 * of the objects. Constructors and setters fill the outgoing envelopes, and Bytes hands out the
 * object's own memory as the payload. The Read methods check the length first, then copy the fixed
 * part and take the rest as text. Fields behind the header are often reached through the header's
 * Raw pointer, so member order and sizes are part of the wire format. In a login request the
 * digest comes after user id and date, because it covers both.
 */
#include "ClearingMessages.h"

#include "AToI.h"
#include "MD5.h"
#include "MDateText.h"
#include "MError.h"
#include "MGlobalTime.h"
#include "MSourcePath.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <type_traits>
#include <utility>

// These tie the classes to their wire sizes: 2 + 9 = 11 for the header, 11 + 10 + 12 + 2 + 64 = 99
// for the login request. An added member or padding would shift the bytes and stops the build
// here.
static_assert(sizeof(OrboMsgHeader) == OrboMsgHeader::kSize);
static_assert(sizeof(ClearingRS) == ClearingRS::kSize);
// The envelopes are read and written as their bytes: one run of characters without gaps.
static_assert(std::is_standard_layout_v<OrboMsgHeader> && std::is_standard_layout_v<ClearingRS> &&
              std::is_standard_layout_v<ClearingSS> && std::is_standard_layout_v<ClearingXR>);

namespace
{
// The fault of a payload too short to read: handed to the caller that limits its records, or
// recorded at once.
void ReportShortPayload(std::string* fault, std::string text)
{
    if (fault != nullptr)
        *fault = std::move(text);
    else
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO, "%s", text.c_str());
}
} // namespace
// The extra 1 is the terminator that the variable text keeps in memory: 11 + 8192 + 1 = 8204 and
// 33 + 1024 + 1 = 1058.
static_assert(sizeof(ClearingSS) == OrboMsgHeader::kSize + ClearingSS::kBodyWidth + 1);
static_assert(sizeof(ClearingXR) == ClearingXR::kFixedSize + ClearingXR::kErrorMessageWidth + 1);

namespace
{
// Copies text into a field of width characters, cut or padded on the right with fill.
void CopyPadded(char* field, std::size_t width, std::string_view text, char fill)
{
    // The smaller length bounds the copy and keeps width - n from wrapping when the text is longer
    // than the field. No terminator is written.
    const std::size_t n = std::min(width, text.size());
    std::memcpy(field, text.data(), n);
    std::memset(field + n, fill, width - n);
}

// Places a number text into a zero-filled field: leading blanks and '0' are skipped, the
// digits up to the first '.' are right-aligned; nine or more characters fill the field with
// their first nine.
void SetNumberText(char* field, std::string_view text)
{
    constexpr std::size_t kWidth = 9;
    std::size_t start = 0;
    while (start < text.size() && (text[start] == ' ' || text[start] == '0'))
        ++start;
    text.remove_prefix(start);
    // Without a '.' find gives npos, which min turns into the full length. "00123.45" is "123.45"
    // by now, has length 3 and ends as "000000123"; "0.5" is ".5" with length 0 and ends as nine
    // zeros.
    const std::size_t length = std::min(text.find('.'), text.size());
    if (length == 0)
    {
        std::memset(field, '0', kWidth);
        return;
    }
    // Handled apart because kWidth - length would wrap around for a longer text. The leading
    // characters are kept here, whereas SetSeqNumber keeps the last nine digits.
    if (length >= kWidth)
    {
        std::memcpy(field, text.data(), kWidth);
        return;
    }
    std::memset(field, '0', kWidth - length);
    std::memcpy(field + kWidth - length, text.data(), length);
}
} // namespace

OrboMsgHeader::OrboMsgHeader(const char* msgType)
{
    SetMsgType(msgType);
    // The length copied is that of the source array, which must therefore be nine characters
    // without a terminator to fill the header exactly.
    std::memcpy(Raw() + 2, OrboMsgNullSeqNumber, sizeof(OrboMsgNullSeqNumber));
}

void OrboMsgHeader::ObjectIterator(MObjectFormat& format)
{
    MTObjectClassFunction<OrboMsgHeader> descriptor(this);
    format.ClassStart(descriptor);
    ORBOMSGHEADER_FIELDS(M_RECORD_WALK_FIELD)
    format.ClassEnd();
}

// Writes from the last digit to the first, so a small number gets its leading zeros from the
// remaining rounds: 42 gives "000000042". Digits above the ninth are lost: 1234567890 gives
// "234567890".
void OrboMsgHeader::SetSeqNumber(uint32_t sequence)
{
    char* digits = Raw() + 2;
    for (std::size_t i = 9; i-- > 0;)
    {
        digits[i] = static_cast<char>('0' + sequence % 10);
        sequence /= 10;
    }
}

uint32_t OrboMsgHeader::GetSeqNumber() const
{
    return AToIx::GetUnsigned(Raw() + 2, 9);
}

// The array index is cast straight to the enum, so ServiceMsgTypeNo must keep the order of
// ServiceMsgIndex. The result 0 has two meanings, an "RA" payload or an unknown one; IsServiceType
// tells them apart.
ServiceMsgIndex OrboMsgHeader::Classify(std::string_view payload)
{
    if (payload.size() < 2)
        return ServiceRequestAllNBBO;
    for (int i = 0; i < 8; ++i)
    {
        const char* key = ServiceMsgTypeNo[i];
        if (payload[0] == key[0] && payload[1] == key[1])
            return static_cast<ServiceMsgIndex>(i);
    }
    return ServiceRequestAllNBBO;
}

bool OrboMsgHeader::IsServiceType(std::string_view payload)
{
    if (payload.size() < 2)
        return false;
    for (int i = 0; i < 8; ++i)
        if (payload[0] == ServiceMsgTypeNo[i][0] && payload[1] == ServiceMsgTypeNo[i][1])
            return true;
    return false;
}

// The character arrays have no initial values of their own, and Bytes exposes all 99 bytes, so
// each array is filled here. The header's constructor has already set type and sequence number.
ClearingRS::ClearingRS() : mHeader("RS")
{
    std::memset(mUserId, ' ', sizeof(mUserId));
    std::memset(mPasswordDigest, '0', sizeof(mPasswordDigest));
    SetProtocolVersion(OrboMsgProtocolVersionString[0]);
    std::memset(mFileDescription, ' ', sizeof(mFileDescription));
}

void ClearingRS::SetUserId(std::string_view userId)
{
    CopyPadded(mUserId, sizeof(mUserId), userId, ' ');
}

void ClearingRS::SetDate(const MDate& date)
{
    // With the flag set, a zero date is written as nine zeros by way of an empty number text; with
    // it off, a zero date is formatted like any other.
    if (MGlobalTime::msMFEmptyDateTime && date.GetValue() == 0)
    {
        SetNumberText(mHeader.Raw() + 2, std::string_view());
        return;
    }
    MDateText text;
    text.SetDate(date.GetExtendedTm());
    // Right-aligning puts one '0' before an eight-digit date: 20240315 becomes 020240315.
    SetNumberText(mHeader.Raw() + 2, std::string_view(text.mText, sizeof(text.mText)));
}

// The digest is taken over the bytes as they stand now, 11 of the header and 10 of the padded user
// id, so a later change of date or user id calls for a new one. The encoded text is cut to 12
// characters or filled up with '0'.
void ClearingRS::ComputeMD5(std::string_view password)
{
    constexpr std::size_t kSignedBytes = OrboMsgHeader::kSize + kUserIdWidth;
    std::string first(Bytes().substr(0, kSignedBytes));
    std::string second(password);
    const std::string encoded = MD5::GetBase64FromBinary(MD5::GetMd5(first, second));
    // The copy of the password is wiped before its memory is released.
    std::fill(second.begin(), second.end(), '\0');
    CopyPadded(mPasswordDigest, sizeof(mPasswordDigest), encoded, '0');
}

void ClearingRS::SetFileDescription(std::string_view text)
{
    CopyPadded(mFileDescription, sizeof(mFileDescription), text, ' ');
}

ClearingSS::ClearingSS(const char* msgType) : mHeader(msgType) {}

// The header is walked first as a class of its own, so its fields come before Body, as on the
// wire.
void ClearingSS::ObjectIterator(MObjectFormat& format)
{
    mHeader.ObjectIterator(format);
    MTObjectClassFunction<ClearingSS> descriptor(this);
    format.ClassStart(descriptor);
    MWalkField(format, Body);
    format.ClassEnd();
}

void ClearingSS::GetDescFormat(MDescFormat& format, const std::string& prefix)
{
    format.Initialise(prefix, true);
    ObjectIterator(format);
}

std::string_view ClearingSS::Bytes() const
{
    // The header and the body are adjacent: one contiguous run of bytes.
    static_assert(sizeof(OrboMsgHeader) == OrboMsgHeader::kSize && alignof(TypeOrboBody) == 1);
    // A body of 3 characters gives 14 bytes, an empty one 11. The view points into this object, so
    // it holds only while the object lives and its body is unchanged.
    return {mHeader.Raw(), OrboMsgHeader::kSize + std::strlen(Body.GetString())};
}

// The length test must come first: the header copy would read past a shorter payload, and substr
// would throw. After false the former content is untouched. The service type is taken over as
// received, without a check that it is "MS".
bool ClearingMS::Read(std::string_view payload, std::string* fault)
{
    if (payload.size() < OrboMsgHeader::kSize)
    {
        ReportShortPayload(fault, "Server text of " + std::to_string(payload.size()) +
                                      " bytes dropped: shorter than its header");
        return false;
    }
    std::memcpy(Header().Raw(), payload.data(), OrboMsgHeader::kSize);
    std::string_view body = payload.substr(OrboMsgHeader::kSize);
    body = body.substr(0, std::min(body.find('\0'), body.size()));
    SetBody(body);
    return true;
}

// The header's pointer serves the whole 33-byte fixed part: client id at 11, firm id at 20, error
// number at 28, the same offsets the getters use. The error number starts as the success value, so
// IsSuccess is true even before a Read.
ClearingXR::ClearingXR()
{
    char* fixed = mHeader.Raw();
    fixed[0] = 'X', fixed[1] = 'R';
    std::memset(fixed + 11, '0', 9);
    std::memset(fixed + 20, ' ', 8);
    std::memcpy(fixed + 28, NoneErrorNumber, sizeof(NoneErrorNumber));
}

void ClearingXR::ObjectIterator(MObjectFormat& format)
{
    mHeader.ObjectIterator(format);
    MTObjectClassFunction<ClearingXR> descriptor(this);
    format.ClassStart(descriptor);
    CLEARINGXR_FIELDS(M_RECORD_WALK_FIELD)
    format.ClassEnd();
}

bool ClearingXR::Read(std::string_view payload, std::string* fault)
{
    static_assert(sizeof(OrboMsgHeader) + sizeof(TypeOrboClientId) + sizeof(TypeOrboFirmId) +
                      sizeof(TypeOrboErrorNumber) ==
                  kFixedSize);
    if (payload.size() < kFixedSize)
    {
        ReportShortPayload(fault, "Response of " + std::to_string(payload.size()) +
                                      " bytes dropped: shorter than " + std::to_string(kFixedSize) +
                                      " bytes");
        return false;
    }
    // One copy fills the header and the three fields behind it, which relies on their being
    // adjacent and in wire order. A payload of 40 bytes leaves a message of 7, one of exactly 33
    // an empty one.
    std::memcpy(mHeader.Raw(), payload.data(), kFixedSize);
    ErrorMessage.Assign(payload.data() + kFixedSize, payload.size() - kFixedSize);
    return true;
}

bool ClearingXR::IsSuccess() const
{
    return std::memcmp(mHeader.Raw() + 28, NoneErrorNumber, sizeof(NoneErrorNumber)) == 0;
}

bool ClearingAS::Read(std::string_view payload, std::string* fault)
{
    if (payload.size() < kFixedSize)
    {
        ReportShortPayload(fault, "Business message of " + std::to_string(payload.size()) +
                                      " bytes dropped: shorter than " + std::to_string(kFixedSize) +
                                      " bytes");
        return false;
    }
    // Only the 11 header bytes are stored as text; the five digits after them are kept as a
    // number, "00042" as 42.
    std::memcpy(mHeader.Raw(), payload.data(), OrboMsgHeader::kSize);
    mMsgNumber = AToIx::GetUnsigned(payload.data() + OrboMsgHeader::kSize, kFixedSize - OrboMsgHeader::kSize);
    // Here substr stops at the payload's end, so 16 bytes give an empty body. Nothing is copied:
    // the payload's memory must stay alive and unchanged for as long as GetBody is used.
    mBody = payload.substr(kFixedSize, kBodyWidth);
    return true;
}
