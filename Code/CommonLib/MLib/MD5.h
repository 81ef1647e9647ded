#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// The MD5 message digest of RFC 1321 and Base64 with the standard alphabet,
// over 8-bit byte strings (zero bytes included).

// Digest context: chaining words, message length in bits (low word first)
// and the pending input block.
struct MD5_CTX
{
    uint32_t state[4];
    uint32_t count[2];
    unsigned char buffer[64];
};

void MD5Init(MD5_CTX* context);
void MD5Update(MD5_CTX* context, const unsigned char* input, uint32_t inputLength);
// Writes the 16-byte digest and clears the whole context.
void MD5Final(unsigned char digest[16], MD5_CTX* context);
void MD5Transform(uint32_t state[4], const unsigned char block[64]);

// Full digest of the first bytes followed by the second.
void MDChallenge(const unsigned char* first, int32_t firstCount, const unsigned char* second,
                 int32_t secondCount, unsigned char digest[16]);
// Writes the digest as 32 lower-case hexadecimal digits.
void MDPrint(FILE* stream, const unsigned char digest[16]);

// Base64 text of count bytes, exactly size characters without terminator, in
// a new[] buffer that the caller releases with delete[].
char* ByteStreamToBase64(const unsigned char* bytes, int32_t count, int32_t& size);
// Bytes encoded by a Base64 text, size of them, in a new[] buffer that the
// caller releases with delete[]. A text whose length is not a multiple of 4
// gives the shared empty result: null with size 0 (releasing it is harmless).
unsigned char* Base64ToByteStream(const char* text, int32_t length, int32_t& size);

// String forms used by the login digest.
class MD5
{
public:
    // Bytes 8 to 15 of the digest of first followed by second.
    static std::string GetMd5(const std::string& first, const std::string& second);
    static std::string GetBase64FromBinary(const std::string& bytes);
    // Empty when the text's length is not a multiple of 4.
    static std::string GetBinaryFromBase64(const std::string& text);
};
