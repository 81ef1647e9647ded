/*
 * Holds the clearing messages to their exact bytes, both the ones the client builds and the ones
 * it reads. Requests and envelopes are filled through setters and compared with literal text,
 * while payloads to be read come from VlxTestServer or are written out by hand. A message starts
 * with a two-character type and a nine-digit field, 11 bytes together, and fixed fields follow at
 * set offsets, so the expected sizes are sums of field widths. Several tests read into one object
 * repeatedly, which also shows that nothing of an earlier payload remains.
 */
#include "ClearingMessages.h"

#include "MError.h"
#include "MGlobalTime.h"
#include "TrdBaseBusiness.h"
#include "VlxTestServer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace
{
MDate DateOfClearingMessages(const char* yyyymmdd)
{
    MDate date(MDate::NoInit);
    date = yyyymmdd;
    return date;
}

std::string BlanksClearingMessages(std::size_t n)
{
    return std::string(n, ' ');
}

// The order of the calls matters: the digest covers the first 21 bytes (type 2, date 9, user id
// 10) and the password, so user id and date must be in place before ComputeMD5. Version and
// description lie behind the digest and may follow it.
ClearingRS Login(const std::string& userId, const std::string& password, const std::string& description)
{
    ClearingRS request;
    request.SetUserId(userId);
    request.SetDate(DateOfClearingMessages("20240305"));
    request.ComputeMD5(password);
    request.SetProtocolVersion("A3");
    request.SetFileDescription(description);
    return request;
}
} // namespace

TEST(ClearingRSTest, FreshRequestBytes)
{
    const ClearingRS request;
    // The widths are type 2, date 9, user id 10, digest 12, version 2 and description 64, 99 bytes
    // in total. Date and digest start as zeros, the texts as blanks, and the version as A0.
    EXPECT_EQ(request.Bytes(), "RS000000000" + BlanksClearingMessages(10) + "000000000000" + "A0" +
                                   BlanksClearingMessages(64));
}

TEST(ClearingRSTest, LoginRequestBytes)
{
    struct Case
    {
        std::string userId, password, description, expected;
    };
    const std::string description70(70, 'd');
    // Short texts are padded with blanks on the right: alice needs 5 to fill 10, and the
    // 23-character description needs 41 to fill 64. The date has eight digits in a field of nine,
    // hence the leading 0.
    const Case cases[] = {
        {"alice", "secret", "Velmora clearing client",
         "RS020240305alice     BjE31Hi0AGM=A3Velmora clearing client" + BlanksClearingMessages(41)},
        // An empty password: the digest of the 21 request bytes alone.
        {"alice", "", "", "RS020240305alice     7t49VzgTHqY=A3" + BlanksClearingMessages(64)},
        // A 12-character user id is sent as its first 10; a 70-character text as its first 64.
        {"abcdefghijkl", "pw", description70, "RS020240305abcdefghijwIEbdmJiZeA=A3" + std::string(64, 'd')},
    };
    for (const Case& c : cases)
    {
        const ClearingRS request = Login(c.userId, c.password, c.description);
        ASSERT_EQ(request.Bytes().size(), 99u);
        EXPECT_EQ(request.Bytes(), c.expected) << c.userId;
        const auto parsed = VlxTestServer::ParseLoginRequest(std::string(request.Bytes()));
        ASSERT_TRUE(parsed);
        EXPECT_EQ(parsed->passwordDigest.back(), '=');
        // The password itself never appears in the request.
        if (!c.password.empty())
        {
            // The empty password has to be left out, because searching for an empty string finds
            // it at position 0 and never gives npos.
            EXPECT_EQ(std::string(request.Bytes()).find(c.password), std::string::npos);
        }
    }
}

TEST(ClearingRSTest, EmptyDateGivesZeros)
{
    // The flag is global and shared with other tests, so it is set only around the SetDate call
    // that depends on it and put back before the check.
    const bool saved = MGlobalTime::msMFEmptyDateTime;
    MGlobalTime::msMFEmptyDateTime = true;
    MDate zero(MDate::NoInit);
    zero.SetValue(0);
    ClearingRS request;
    request.SetDate(zero);
    MGlobalTime::msMFEmptyDateTime = saved;
    EXPECT_EQ(request.Bytes().substr(2, 9), "000000000");
}

TEST(ClearingSSTest, EnvelopeBytes)
{
    ClearingSS envelope;
    EXPECT_EQ(envelope.Bytes(), "SS000000000");
    envelope.Header().SetSeqNumber(42);
    envelope.SetBody("K|x|");
    EXPECT_EQ(envelope.Bytes(), "SS000000042K|x|");
    envelope.SetBody(std::string(9000, 'b'));
    // SetBody replaces the former body and keeps at most 8192 bytes: the 4 bytes of K|x| are gone,
    // and 9000 come down to 8192 behind the 11 header bytes.
    EXPECT_EQ(envelope.Bytes().size(), 11u + 8192u);
}

TEST(OrboMsgHeaderTest, ClassifiesByKeyInIndexOrder)
{
    EXPECT_EQ(OrboMsgHeader::Classify("RS000000000"), ServiceConnect);
    EXPECT_EQ(OrboMsgHeader::Classify("AS000000001"), ServiceAction);
    EXPECT_EQ(OrboMsgHeader::Classify("XR"), ServiceResponse);
    EXPECT_EQ(OrboMsgHeader::Classify("MS000000000"), ServiceMessage);
    EXPECT_EQ(OrboMsgHeader::Classify("HB000000000"), ServiceHeartBeat);
    // An unknown key, or a text too short to hold a key, falls back to ServiceRequestAllNBBO
    // instead of being reported as an error.
    EXPECT_EQ(OrboMsgHeader::Classify("ZZ000000000"), ServiceRequestAllNBBO);
    EXPECT_EQ(OrboMsgHeader::Classify("X"), ServiceRequestAllNBBO);
}

TEST(ClearingXRTest, ReadsResponses)
{
    ClearingXR response;
    ASSERT_TRUE(response.Read(VlxTestServer::Response(17, "00000", "", "FIRM1", "42")));
    // A response without text is header 11, client id 9, firm id 8 and error number 5, which makes
    // 33 bytes; the message text begins right after them.
    ASSERT_EQ(VlxTestServer::Response(17, "00000", "").size(), 33u);
    EXPECT_EQ(response.GetSeqNumber(), 17u);
    EXPECT_EQ(response.GetClientId(), "000000042");
    EXPECT_EQ(response.GetFirmId(), "FIRM1   ");
    EXPECT_STREQ(response.GetErrorMessage(), "");
    EXPECT_TRUE(response.IsSuccess());

    // Success depends on the error number 00000 alone: a text beside it does not turn the reply
    // into a failure.
    ASSERT_TRUE(response.Read(VlxTestServer::Response(3, "00000", "whatever the text")));
    EXPECT_TRUE(response.IsSuccess());
    ASSERT_TRUE(response.Read(VlxTestServer::Response(3, "99999", "Logged out")));
    EXPECT_FALSE(response.IsSuccess());
    EXPECT_STREQ(response.GetErrorMessage(), "Logged out");

    ASSERT_TRUE(response.Read(VlxTestServer::Response(3, "00012", std::string(2000, 'e'))));
    // The text is cut at 1024 characters and still ends in a zero byte, as strlen relies on it.
    EXPECT_EQ(std::strlen(response.GetErrorMessage()), 1024u);
    EXPECT_EQ(response.GetErrorNumber(), "00012");
}

TEST(ClearingXRTest, ShortPayloadsAreDroppedWithAnInfoRecord)
{
    const std::string full = VlxTestServer::Response(5, "00001", "%s%n");
    ClearingXR response;
    ASSERT_TRUE(response.Read(full));
    // Only the message is cleared: the record's prefix, once written, stays in front of it.
    if (MError::mLastInfo.mMessage != nullptr)
        MError::mLastInfo.mMessage[0] = '\0';
    // 32 bytes are one short of the 33 that a response needs before its text, so the payload is
    // refused as a whole. The search goes through mText, where the dropped size follows the
    // prefix.
    EXPECT_FALSE(response.Read(std::string_view(full).substr(0, 32)));
    EXPECT_EQ(MError::mLastInfo.mLevel, ERROR_LEVEL_INFO);
    EXPECT_NE(std::strstr(MError::mLastInfo.mText, "32 bytes dropped"), nullptr);

    ClearingAS business;
    // A business message needs 16 bytes, the header and five digits of message number; this one
    // ends after two of the digits.
    EXPECT_FALSE(business.Read("AS00000000100"));
    EXPECT_NE(std::strstr(MError::mLastInfo.mText, "13 bytes dropped"), nullptr);
    ClearingMS text;
    EXPECT_FALSE(text.Read("MS0000"));
    EXPECT_NE(std::strstr(MError::mLastInfo.mText, "6 bytes dropped"), nullptr);
}

TEST(ClearingASTest, ReadsMessageNumberAndBody)
{
    // The body is a view into the payload: each payload lives while its body is read.
    ClearingAS business;
    const std::string first = VlxTestServer::Business(7, 11, "T|1|");
    ASSERT_TRUE(business.Read(first));
    EXPECT_EQ(business.Header().GetSeqNumber(), 7u);
    EXPECT_EQ(business.GetMsgNumber(), 11u);
    EXPECT_EQ(business.GetBody(), "T|1|");
    // Exactly 16 bytes are enough and give an empty body. The payload is a string literal, so the
    // view into it stays valid.
    ASSERT_TRUE(business.Read("AS00000000200163"));
    EXPECT_EQ(business.GetMsgNumber(), 163u);
    EXPECT_EQ(business.GetBody(), "");
    const std::string longest = VlxTestServer::Business(1, 5, std::string(9000, 'x'));
    ASSERT_TRUE(business.Read(longest));
    EXPECT_EQ(business.GetBody().size(), 8192u);

    // A character of the number that is not a digit counts as 0.
    const std::pair<const char*, uint32_t> numbers[] = {{"AS000000001 0011", 11},
                                                        {"AS000000001A0011", 11},
                                                        {"AS00000000100 1 ", 10},
                                                        {"AS000000001\xFF"
                                                         "0142",
                                                         142},
                                                        {"AS000000001-----", 0},
                                                        {"AS00000000100164", 164}};
    // The number is the five bytes after the header, each counted at its own place: "00 1 " reads
    // as 0, 0, 0, 1, 0 and gives 10, not 1. The literal with \xFF is written in two parts because
    // a hex escape would otherwise swallow the digits after it.
    for (const auto& [payload, number] : numbers)
    {
        ASSERT_TRUE(business.Read(payload)) << payload;
        EXPECT_EQ(business.GetMsgNumber(), number) << payload;
    }
}

TEST(ClearingMSTest, BodyEndsAtZeroByteOrPayloadEnd)
{
    ClearingMS text;
    ASSERT_TRUE(text.Read(VlxTestServer::ServerText(9, "Market closes early")));
    EXPECT_EQ(text.Header().GetSeqNumber(), 9u);
    EXPECT_STREQ(text.GetBody(), "Market closes early");
    EXPECT_EQ(text.Bytes().substr(0, 2), "MS");
    // The explicit length of 18 (11 + 3 + 1 + 3) carries the zero byte and the letters behind it
    // into the payload; without it the string would end at abc.
    ASSERT_TRUE(text.Read(std::string("MS000000001abc\0def", 18)));
    EXPECT_STREQ(text.GetBody(), "abc");
    // A bare header of 11 bytes is accepted, and the abc of the previous read must not show
    // through.
    ASSERT_TRUE(text.Read("MS000000001"));
    EXPECT_STREQ(text.GetBody(), "");
}

TEST(ClearingSSTest, DescriptionNamesHeaderAndBody)
{
    ClearingSS envelope;
    envelope.Header().SetSeqNumber(7);
    envelope.SetBody("K|x|");
    std::string out;
    MDescFormat format(",", 0, false);
    format.set_Stream(out);
    envelope.GetDescFormat(format, "");
    for (const char* label : {"MsgType [SS]", "SeqNumber [7]", "Body [K|x|]"})
        EXPECT_NE(out.find(label), std::string::npos) << label << " in " << out;
}

namespace
{
// Records the attribute names of a walk and stops after a given number of attributes.
class NameRecorder : public MObjectFormat
{
public:
    explicit NameRecorder(int limit) : MObjectFormat(false, true), mLimit(limit) {}
    // Each class of the walk brings its own descriptor, so the index starts again at 0. The
    // descriptor is only pointed to and has to outlive the walk.
    void ClassStart(MObjectClassFunction& descriptor) override { mClass = &descriptor, mIndex = 0; }
    bool ClassAttribute() override
    {
        // Returning false ends the walk. With a limit of 3, the calls see 3, 2 and 1 and record a
        // name; the fourth sees 0 and stops.
        if (mLimit-- <= 0)
            return false;
        mNames.push_back(mClass->GetAttribut(mIndex++));
        return true;
    }
    std::vector<std::string> mNames;

private:
    int mLimit;
    MObjectClassFunction* mClass = nullptr;
    uint64_t mIndex = 0;
};
} // namespace

TEST(ClearingXRTest, WalkVisitsHeaderThenResponseWhileAsked)
{
    ClearingXR response;
    ASSERT_TRUE(response.Read(VlxTestServer::Response(1, "00000", "3")));
    NameRecorder all(100);
    response.ObjectIterator(all);
    EXPECT_EQ(all.mNames, (std::vector<std::string>{"MsgType", "SeqNumber", "ClientId", "FirmId",
                                                    "ErrorNumber", "ErrorMessage"}));
    NameRecorder three(3);
    response.ObjectIterator(three);
    EXPECT_EQ(three.mNames, (std::vector<std::string>{"MsgType", "SeqNumber", "ClientId"}));
}

TEST(ClearingXRTest, AccessModeOfALoginReply)
{
    using AccessMode = MEnumAlpha<EnumTrdAccessMode, 6>;
    // The reply's text may be the mode's character or its full name, and case counts: superuser is
    // not SuperUser. Text that matches nothing gives '?'.
    const std::pair<std::string, char> cases[] = {
        {"3", '3'}, {"SuperUser", '3'}, {"MarketOfficial", '5'}, {"superuser", '?'}, {"", '?'}, {"7", '?'},
    };
    for (const auto& [text, expected] : cases)
    {
        ClearingXR reply;
        ASSERT_TRUE(reply.Read(VlxTestServer::LoginAccepted(10, "FIRM", text)));
        // Starting from 0 shows that a '?' was really written by FindSet and was not there before.
        char mode = 0;
        AccessMode::FindSet(mode, reply.GetErrorMessage(), std::strlen(reply.GetErrorMessage()));
        EXPECT_EQ(mode, expected) << text;
    }
}
