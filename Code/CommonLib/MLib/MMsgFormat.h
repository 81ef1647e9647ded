#pragma once

#include "MObjectFormat.h"

#include <cstdint>
#include <cstring>

// Wire message text of a record: its fields in walk order, each in its value type's
// fixed form, variable fields followed by the delimiter 0xFE. Writes into or reads from
// a caller's buffer; never writes past the buffer's capacity.
class MMsgFormat : public MObjectFormat
{
public:
    static constexpr char msDelimiter = static_cast<char>(0xFE);

    MMsgFormat(char* buffer, int32_t length, bool import);
    ~MMsgFormat() override;

    void AddFunction(MObjectFunction& function) override;
    void Reset() override { mPosition = 0; }
    void Init(char* buffer, unsigned long long length) override { Initialize(buffer, length); }
    char* GetBuffer() override { return mBuffer; }
    uint64_t GetBufferLen() override { return static_cast<uint64_t>(mPosition); }

    virtual void Initialize(char* buffer, unsigned long long length);
    virtual void Add(const char* text, uint64_t count);
    virtual void NbCharRetrieved(int64_t count);
    virtual char* Retrieve();
    virtual char* Retrieve(int64_t& available);
    virtual int64_t GetPos() { return mPosition; }
    virtual void SetPos(int32_t position) { mPosition = position; }
    virtual void Clear() { mPosition = 0; }

    // Writing, used by the value types: count characters, or the delimiter, at the
    // position. A write that does not fit goes through Overflow.
    void Append(const char* text, uint64_t count)
    {
        if (static_cast<uint64_t>(mLength - mPosition) < count || mPosition > mLength)
            Overflow(count);
        std::memcpy(mBuffer + mPosition, text, count);
        mPosition += static_cast<int64_t>(count);
    }
    void AddDelimiter()
    {
        if (mPosition >= mLength)
            Overflow(1);
        mBuffer[mPosition++] = msDelimiter;
    }

    // Reading, used by the value types.
    const char* Current() const { return mBuffer + mPosition; }
    int64_t Available() const { return mLength - mPosition; }
    bool AtEnd() const { return mPosition >= mLength; }
    // Copies exactly count characters and moves past them; raises "Message is too short"
    // before copying anything when fewer remain.
    void TakeExactly(char* out, uint64_t count)
    {
        if (Available() < static_cast<int64_t>(count))
            RaiseTooShort();
        std::memcpy(out, mBuffer + mPosition, count);
        mPosition += static_cast<int64_t>(count);
    }
    // Moves past count characters; raises "Message is too short" when fewer remain. The
    // value types read through Current, Available and Skip, which no format overrides.
    void Skip(int64_t count)
    {
        if (count < 0 || count > mLength - mPosition)
            RaiseTooShort();
        mPosition += count;
    }
    // Moves past the next delimiter (or up to a NUL or the end); raises "Message is too
    // short" at the end of the message.
    void GoToAfterDelimiter()
    {
        if (mPosition >= mLength)
            RaiseTooShort();
        while (mPosition < mLength)
        {
            const char c = mBuffer[mPosition];
            if (c == '\0')
                return;
            ++mPosition;
            if (c == msDelimiter)
                return;
        }
    }
    void GoToAfterDelimiter(int64_t count)
    {
        Skip(count);
        GoToAfterDelimiter();
    }
    // Characters from the position up to the first NUL, delimiter or the end.
    int64_t GetDelimitedLen() const;
    // Raises "Message is too short" (MException code 1).
    [[noreturn]] static void RaiseTooShort();

protected:
    // Called when count characters do not fit at the position: makes room or raises.
    virtual void Overflow(uint64_t count);

    char* mBuffer;
    int64_t mPosition = 0;
    int64_t mLength;
};

// Wire writer that owns its buffer (4096 characters at first) and doubles it as needed.
class MMsgWriter : public MMsgFormat
{
public:
    MMsgWriter();
    ~MMsgWriter() override;
    MMsgWriter(const MMsgWriter&) = delete;
    MMsgWriter& operator=(const MMsgWriter&) = delete;

    void AddFunction(MObjectFunction& function) override;
    char* Retrieve() override { return nullptr; }
    char* Retrieve(int64_t&) override { return nullptr; }
    void NbCharRetrieved(int64_t) override {}
    virtual void Add(const char* text, int32_t count);
    void Add(const char* text, uint64_t count) override { Append(text, count); }

    uint32_t GetCapacity() const { return static_cast<uint32_t>(mLength); }

protected:
    void Overflow(uint64_t count) override;
};
