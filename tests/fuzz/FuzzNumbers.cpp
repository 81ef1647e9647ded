// Number scanners, integer and decimal value types and Base64: nothing reads or writes outside
// its text, and what is written reads back to the same value.

#include "FuzzInput.h"
#include "MD5.h"
#include "MException.h"
#include "MFloat.h"
#include "MIToA.h"
#include "MIntX.h"
#include "MScanDecimal.h"
#include "TInt64.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
// Scans the text as T, writes the value out as digits and scans those again: a different value
// aborts the process. An MException only means that the text was refused, which is an accepted
// result.
template <class T> void Scan(const std::string& text)
{
    T value{};
    try
    {
        // The scanner may stop before the end of the text, so count may be smaller than its size
        // but not larger.
        const uint64_t count = MScanDecimal(text.data(), text.size(), value);
        if (count > text.size())
            std::abort();
        uint64_t length = 0;
        const char* written = MIToA::GetWithDigit(value, length);
        T back{};
        MScanDecimal(written, length, back);
        if (back != value)
            std::abort();
    }
    catch (const MException&)
    {
    }
    // In a try of its own, so that text the first scanner refuses still reaches the checking one.
    try
    {
        MScanCheckDecimal<T>(text.data(), text.size(), 0, value, 0, 100);
    }
    catch (const MException&)
    {
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    Scan<int8_t>(text);
    Scan<uint16_t>(text);
    Scan<int32_t>(text);
    Scan<uint32_t>(text);
    Scan<int64_t>(text);
    Scan<uint64_t>(text);

    MIntX<int32_t, 99999, 0, 0> small;
    small.Assign(text.data(), text.size());
    MIntX<int32_t, 2147483647, -2147483647 - 1, 0> wide;
    wide.Assign(text.data(), text.size());
    for (int decimals : {0, 3, 7})
    {
        // Write and the second Assign get the same number of decimals as the first Assign, so they
        // must agree on the value.
        const int64_t value = MFloatUtil::Assign(text.data(), text.size(), decimals);
        char buffer[64];
        const uint64_t length = MFloatUtil::Write(buffer, value, decimals);
        if (length >= sizeof buffer)
            std::abort();
        if (MFloatUtil::Assign(buffer, length, decimals) != value)
            std::abort();
        // Validate gets no length, unlike Assign, so it takes the text as zero-terminated.
        MFloatUtil::Validate(text.c_str(), decimals);
    }

    // Base64 both ways: text read as Base64, and bytes through Base64 and back.
    const int32_t length = static_cast<int32_t>(std::min<size_t>(size, INT32_MAX / 2));
    int32_t decodedSize = 0;
    unsigned char* decoded = Base64ToByteStream(text.data(), length, decodedSize);
    delete[] decoded;
    int32_t encodedSize = 0;
    // Base64 makes 4 characters of 3 bytes, so the cap of INT32_MAX / 2 on length keeps the
    // encoded size, about 1.43 billion characters, within int32_t.
    char* encoded = ByteStreamToBase64(data, length, encodedSize);
    int32_t backSize = 0;
    unsigned char* back = Base64ToByteStream(encoded, encodedSize, backSize);
    // An empty input is checked by size alone; memcmp runs only when there are bytes to compare.
    if (backSize != length || (length > 0 && std::memcmp(back, data, static_cast<size_t>(length)) != 0))
        std::abort();
    delete[] back;
    delete[] encoded;
    return 0;
}
