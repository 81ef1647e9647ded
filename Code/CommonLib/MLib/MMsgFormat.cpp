/*
 * Moves fields between objects and a flat message buffer, one AddFunction call per field, along a
 * common position. With mImport set a field writes itself into the buffer, otherwise it reads
 * itself from there. The plain format refuses what does not fit, while the writer owns a heap
 * buffer and enlarges it in Overflow.
 */
#include "MMsgFormat.h"

#include "MException.h"
#include "MObjectFunction.h"

#include <cstdlib>

MMsgFormat::MMsgFormat(char* buffer, int32_t length, bool import)
    : MObjectFormat(true, import), mBuffer(buffer), mLength(length)
{
}

MMsgFormat::~MMsgFormat() = default;

void MMsgFormat::AddFunction(MObjectFunction& function)
{
    if (mImport)
        function.GetMsgFormat(*this);
    else if (mPosition >= mLength)
    {
        // Fields beyond the end of a short message keep their old values unless mClearAtEnd is
        // set.
        if (mClearAtEnd)
            function.Clear();
    }
    else
        function.SetMsgFormat(*this);
}

void MMsgFormat::Initialize(char* buffer, unsigned long long length)
{
    mBuffer = buffer;
    mLength = static_cast<int64_t>(length);
    mPosition = 0;
}

void MMsgFormat::Add(const char* text, uint64_t count)
{
    Append(text, count);
}

void MMsgFormat::NbCharRetrieved(int64_t count)
{
    Skip(count);
}

char* MMsgFormat::Retrieve()
{
    return mBuffer + mPosition;
}

char* MMsgFormat::Retrieve(int64_t& available)
{
    available = mLength - mPosition;
    return mBuffer + mPosition;
}

int64_t MMsgFormat::GetDelimitedLen() const
{
    // Counts up to a zero byte, the delimiter or the end, without including it or moving the
    // position.
    int64_t n = 0;
    for (int64_t i = mPosition; i < mLength; ++i, ++n)
    {
        const char c = mBuffer[i];
        if (c == '\0' || c == msDelimiter)
            break;
    }
    return n;
}

void MMsgFormat::RaiseTooShort()
{
    MException::Raise(1, "Message is too short");
}

void MMsgFormat::Overflow(uint64_t count)
{
    // A record that does not fit is refused whole rather than sent cut.
    MException::Raise(3, "Message buffer is too small (%lld + %llu > %lld)",
                      static_cast<long long>(mPosition), static_cast<unsigned long long>(count),
                      static_cast<long long>(mLength));
}

MMsgWriter::MMsgWriter() : MMsgFormat(static_cast<char*>(std::malloc(4096)), 4096, false) {}

MMsgWriter::~MMsgWriter()
{
    std::free(mBuffer);
}

void MMsgWriter::AddFunction(MObjectFunction& function)
{
    function.GetMsgFormat(*this);
}

void MMsgWriter::Add(const char* text, int32_t count)
{
    // A negative count would turn into a huge unsigned one.
    if (count > 0)
        Append(text, static_cast<uint64_t>(count));
}

void MMsgWriter::Overflow(uint64_t count)
{
    // A single character asks for 16 bytes. Doubling then covers the need: position 4090 plus 5000
    // needs 9090, so 4096 grows to 16384.
    const uint64_t needed = static_cast<uint64_t>(mPosition) + (count == 1 ? 16 : count);
    uint64_t capacity = static_cast<uint64_t>(mLength);
    while (capacity < needed)
        capacity *= 2;
    if (capacity > 0xFFFFFFFFull)
        MMsgFormat::Overflow(count);
    char* grown = static_cast<char*>(std::malloc(capacity));
    if (!grown)
        MMsgFormat::Overflow(count);
    // Only the bytes before mPosition hold content. Pointers from Retrieve are stale once the old
    // buffer is freed.
    std::memcpy(grown, mBuffer, static_cast<size_t>(mPosition));
    std::free(mBuffer);
    mBuffer = grown;
    mLength = static_cast<int64_t>(capacity);
}
