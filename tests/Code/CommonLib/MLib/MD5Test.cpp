/*
 * Checks the MD5 digest, its helper functions and the Base64 conversion against known results.
 * Digest runs the required sequence of MD5Init, MD5Update and MD5Final and returns the 16 bytes as
 * hexadecimal text, which is compared with the RFC 1321 test suite. The last entry of that suite
 * also serves the test of the two-part helpers.
 */
#include "MD5.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

namespace
{
std::string Hex(const unsigned char* bytes, size_t count)
{
    std::string text;
    // Two digits and the terminating zero that snprintf writes.
    char digits[3];
    for (size_t i = 0; i < count; ++i)
    {
        std::snprintf(digits, sizeof(digits), "%02x", bytes[i]);
        text += digits;
    }
    return text;
}

std::string Digest(const std::string& text)
{
    MD5_CTX context;
    MD5Init(&context);
    MD5Update(&context, reinterpret_cast<const unsigned char*>(text.data()),
              static_cast<uint32_t>(text.size()));
    unsigned char digest[16];
    MD5Final(digest, &context);
    return Hex(digest, 16);
}

struct Rfc1321Case
{
    const char* text;
    const char* digest;
};
// The order matters: a later test takes the 80-character entry by its index, 6.
const Rfc1321Case kRfc1321Suite[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
};

TEST(MD5, Rfc1321TestSuite)
{
    for (const Rfc1321Case& c : kRfc1321Suite)
        EXPECT_EQ(Digest(c.text), c.digest) << c.text;
}

TEST(MD5, FinalClearsTheContext)
{
    MD5_CTX context;
    MD5Init(&context);
    MD5Update(&context, reinterpret_cast<const unsigned char*>("abc"), 3);
    unsigned char digest[16];
    MD5Final(digest, &context);
    // The context is examined byte by byte, so the check covers the whole structure without naming
    // its members.
    const unsigned char* raw = reinterpret_cast<const unsigned char*>(&context);
    for (size_t i = 0; i < sizeof(context); ++i)
        ASSERT_EQ(raw[i], 0) << i;
}

TEST(MD5, GetMd5IsTheSecondHalfOfTheDigestOfTheConcatenation)
{
    const std::string whole = kRfc1321Suite[6].text;
    // Two hexadecimal digits stand for one byte, so skipping 16 of the 32 leaves the last 8 bytes
    // of the digest.
    const std::string expected = std::string(kRfc1321Suite[6].digest).substr(16);
    // Runs from 0 to the full 80 characters, so each of the two parts is empty once.
    for (size_t split = 0; split <= whole.size(); ++split)
    {
        std::string result = MD5::GetMd5(whole.substr(0, split), whole.substr(split));
        ASSERT_EQ(result.size(), 8u);
        ASSERT_EQ(Hex(reinterpret_cast<const unsigned char*>(result.data()), 8), expected) << split;

        unsigned char digest[16];
        // Takes the same two parts as pointers with lengths and returns the full 16 bytes, where
        // GetMd5 gives 8.
        MDChallenge(reinterpret_cast<const unsigned char*>(whole.data()), static_cast<int32_t>(split),
                    reinterpret_cast<const unsigned char*>(whole.data()) + split,
                    static_cast<int32_t>(whole.size() - split), digest);
        ASSERT_EQ(Hex(digest, 16), kRfc1321Suite[6].digest);
    }
    // Bytes with zeros, in and out.
    std::string withZeros("a\0b", 3);
    EXPECT_EQ(MD5::GetMd5(withZeros, std::string()), MD5::GetMd5("a", std::string("\0b", 2)));
}

TEST(MD5, PrintWritesLowerCaseHex)
{
    // The 12 bytes not listed are set to zero, which accounts for the 24 zeros expected at the
    // end.
    unsigned char digest[16] = {0x0A, 0xFF, 0x00, 0x10};
    char* text = nullptr;
    size_t size = 0;
    FILE* stream = open_memstream(&text, &size);
    ASSERT_NE(stream, nullptr);
    MDPrint(stream, digest);
    // The buffer and its size are final only once the stream is closed. The memory then belongs to
    // the caller, who frees it below.
    std::fclose(stream);
    EXPECT_EQ(std::string(text, size), "0aff0010" + std::string(24, '0'));
    std::free(text);
}

TEST(Base64, KnownTextsAndLengths)
{
    // Three bytes become four characters, and a shorter last group is filled up with "=": two for
    // one byte left over, one for two.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {std::string("\xff\xfe\x00", 3), "//4A"},
    };
    for (const auto& [bytes, text] : cases)
    {
        EXPECT_EQ(MD5::GetBase64FromBinary(bytes), text);
        EXPECT_EQ(MD5::GetBinaryFromBase64(text), bytes);
    }
    // Eight zero bytes make three groups, or 12 characters. The last group holds two bytes, so the
    // only "=" is at index 11.
    std::string eight = MD5::GetBase64FromBinary(std::string(8, '\0'));
    EXPECT_EQ(eight.size(), 12u);
    EXPECT_EQ(eight.find('='), 11u);

    // Five characters are not a whole number of groups of four, so the result is empty.
    EXPECT_EQ(MD5::GetBinaryFromBase64("Zm9vY"), "");
    EXPECT_EQ(MD5::GetBinaryFromBase64("QQ==").size(), 1u);

    // Preset to -1 so that the 0 below proves the call sets the size even when it returns null.
    int32_t size = -1;
    EXPECT_EQ(Base64ToByteStream("abcde", 5, size), nullptr);
    EXPECT_EQ(size, 0);
}

TEST(Base64, RoundTripsArbitraryBytes)
{
    // The fixed seed gives the same bytes in each run, so a failing length can be reproduced.
    std::mt19937 random(7);
    for (size_t length = 0; length < 300; ++length)
    {
        std::string bytes(length, '\0');
        for (char& c : bytes)
            c = static_cast<char>(random() % 4 == 0 ? 0 : random());
        std::string text = MD5::GetBase64FromBinary(bytes);
        // The length is rounded up to whole groups: 4 bytes give 4 * (6 / 3) = 8 characters.
        ASSERT_EQ(text.size(), 4 * ((length + 2) / 3));
        ASSERT_EQ(MD5::GetBinaryFromBase64(text), bytes) << length;
    }
}
} // namespace
