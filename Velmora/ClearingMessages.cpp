#include "ClearingMessages.h"

#include "MD5.h"
#include "MDateText.h"
#include "MError.h"
#include "MGlobalTime.h"
#include "MSourcePath.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>

static_assert(sizeof(OrboMsgHeader) == OrboMsgHeader::kSize);
static_assert(sizeof(ClearingRS) == ClearingRS::kSize);

namespace
{
// Copies text into a field of width characters, cut or padded on the right with fill.
void CopyPadded(char* field, std::size_t width, std::string_view text, char fill)
{
    const std::size_t n = std::min(width, text.size());
    std::memcpy(field, text.data(), n);
    std::memset(field + n, fill, width - n);
}

// Places a number text into a zero-filled field: leading blanks and '0' are skipped, the
// digits up to the first '.' are right-aligned; nine or more characters fill the field with
// their first nine.
void SetNumberText(char (&field)[9], std::string_view text)
{
    std::size_t start = 0;
    while (start < text.size() && (text[start] == ' ' || text[start] == '0'))
        ++start;
    text.remove_prefix(start);
    const std::size_t length = std::min(text.find('.'), text.size());
    if (length == 0)
    {
        std::memset(field, '0', sizeof(field));
        return;
    }
    if (length >= sizeof(field))
    {
        std::memcpy(field, text.data(), sizeof(field));
        return;
    }
    std::memset(field, '0', sizeof(field) - length);
    std::memcpy(field + sizeof(field) - length, text.data(), length);
}
} // namespace

OrboMsgHeader::OrboMsgHeader(const char* msgType)
{
    SetMsgType(msgType);
    std::memcpy(mSeqNumber, OrboMsgNullSeqNumber, sizeof(mSeqNumber));
}

void OrboMsgHeader::SetSeqNumber(uint32_t sequence)
{
    for (std::size_t i = sizeof(mSeqNumber); i-- > 0;)
    {
        mSeqNumber[i] = static_cast<char>('0' + sequence % 10);
        sequence /= 10;
    }
}

uint32_t OrboMsgHeader::GetSeqNumber() const
{
    uint32_t value = 0;
    for (char c : mSeqNumber)
    {
        if (c < '0' || c > '9')
            break;
        value = value * 10 + static_cast<uint32_t>(c - '0');
    }
    return value;
}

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
    if (MGlobalTime::msMFEmptyDateTime && date.GetValue() == 0)
    {
        SetNumberText(mHeader.mSeqNumber, std::string_view());
        return;
    }
    MDateText text;
    text.SetDate(date.GetExtendedTm());
    SetNumberText(mHeader.mSeqNumber, std::string_view(text.mText, sizeof(text.mText)));
}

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

ClearingSS::ClearingSS(const char* msgType) : mHeader(msgType)
{
    mBody[0] = '\0';
}

void ClearingSS::SetBody(std::string_view text)
{
    const std::size_t n = std::min(kBodyWidth, text.size());
    std::memcpy(mBody, text.data(), n);
    mBody[n] = '\0';
}

std::string_view ClearingSS::Bytes() const
{
    // The header and the body are adjacent: one contiguous run of bytes.
    static_assert(offsetof(ClearingSS, mBody) == OrboMsgHeader::kSize);
    return {mHeader.mMsgType, OrboMsgHeader::kSize + std::strlen(mBody)};
}

bool ClearingMS::Read(std::string_view payload)
{
    if (payload.size() < OrboMsgHeader::kSize)
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO, "Server text of %zu bytes dropped: shorter than its header",
               payload.size());
        return false;
    }
    std::memcpy(&Header(), payload.data(), OrboMsgHeader::kSize);
    std::string_view body = payload.substr(OrboMsgHeader::kSize);
    body = body.substr(0, std::min(body.find('\0'), body.size()));
    SetBody(body);
    return true;
}

ClearingXR::ClearingXR()
{
    std::memcpy(mHeader.mMsgType, "XR", 2);
    std::memset(mClientId, '0', sizeof(mClientId));
    std::memset(mFirmId, ' ', sizeof(mFirmId));
    std::memcpy(mErrorNumber, NoneErrorNumber, sizeof(mErrorNumber));
    mErrorMessage[0] = '\0';
}

bool ClearingXR::Read(std::string_view payload)
{
    static_assert(offsetof(ClearingXR, mErrorMessage) == kFixedSize);
    if (payload.size() < kFixedSize)
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO, "Response of %zu bytes dropped: shorter than %zu bytes",
               payload.size(), kFixedSize);
        return false;
    }
    std::memcpy(&mHeader, payload.data(), kFixedSize);
    const std::size_t n = std::min(kErrorMessageWidth, payload.size() - kFixedSize);
    std::memcpy(mErrorMessage, payload.data() + kFixedSize, n);
    mErrorMessage[n] = '\0';
    return true;
}

bool ClearingXR::IsSuccess() const
{
    return std::memcmp(mErrorNumber, NoneErrorNumber, sizeof(mErrorNumber)) == 0;
}

bool ClearingAS::Read(std::string_view payload)
{
    if (payload.size() < kFixedSize)
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO, "Business message of %zu bytes dropped: shorter than %zu bytes",
               payload.size(), kFixedSize);
        return false;
    }
    std::memcpy(&mHeader, payload.data(), OrboMsgHeader::kSize);
    uint32_t number = 0;
    for (std::size_t i = OrboMsgHeader::kSize; i < kFixedSize; ++i)
        number = number * 10 + static_cast<uint32_t>(payload[i] - '0');
    mMsgNumber = number;
    mBody = payload.substr(kFixedSize, kBodyWidth);
    return true;
}
