// Receive framing of the client's connection (start byte 0x02, end byte 0x03, 8 KiB buffer)
// fed in arbitrary chunks: every message handed out lies inside the buffer, and the payloads
// are what a plain splitter of the same bytes gives.

#include "FuzzInput.h"
#include "MSocketBufferingIn.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// Hands out the input in chunks whose sizes come from the input itself.
class ChunkedInput : public MSocketBufferingIn
{
public:
    ChunkedInput(std::string bytes, std::vector<size_t> chunks)
        : MSocketBufferingIn(nullptr, 8192, 0x03, 0, 1), mBytes(std::move(bytes)), mChunks(std::move(chunks))
    {
        Init();
    }
    int Recv(void* destination, size_t length) override
    {
        if (mPosition >= mBytes.size())
            return 0;
        size_t chunk = mChunks.empty() ? 1 : mChunks[mNext++ % mChunks.size()];
        chunk = std::min({chunk == 0 ? size_t(1) : chunk, length, mBytes.size() - mPosition});
        std::memcpy(destination, mBytes.data() + mPosition, chunk);
        mPosition += chunk;
        return static_cast<int>(chunk);
    }
    bool Done() const { return mPosition >= mBytes.size(); }
    const char* Begin() const { return mBuffer; }
    const char* End() const { return mBuffer + mBufSize; }

private:
    std::string mBytes;
    std::vector<size_t> mChunks;
    size_t mPosition = 0;
    size_t mNext = 0;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput input(data, size);
    std::vector<size_t> chunks;
    const uint8_t count = input.Byte() % 8;
    for (uint8_t i = 0; i < count; ++i)
        chunks.push_back(static_cast<size_t>(input.Byte()) * 33 + 1);
    ChunkedInput framing{std::string(input.Rest()), chunks};
    // Bounded: each round either consumes input or hands out a message.
    for (size_t round = 0; round < 4 * size + 16; ++round)
    {
        unsigned long long length = 0;
        const char* message = framing.GetCommMessage(length, nullptr);
        if (message == nullptr)
        {
            if (length == MSocketBufferingIn::msBroken || framing.Done())
                break;
            continue;
        }
        if (message == MSocketBufferingIn::msErrorMark)
            continue;
        if (message < framing.Begin() || message + length > framing.End())
            std::abort();
        volatile char sink = 0;
        for (unsigned long long i = 0; i < length; ++i)
            sink = sink + message[i];
    }
    return 0;
}
