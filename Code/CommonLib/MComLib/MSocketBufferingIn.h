#pragma once
// Receive side of a framed stream connection: reads a socket into a fixed buffer and hands out
// the complete messages, cut by an end byte, in place.

#include <cstddef>
#include <cstdint>
#include <string>

class MSocket;
class MSocketSet;
class MSocketAddress;
class MControlView;

class MSocketBufferingIn
{
public:
    // The size given with a null message when the link is broken or unusable.
    static constexpr unsigned long long msBroken = 0xFFFFFFFFull;
    // Codes of the last failure.
    enum FormatError
    {
        ErrorNone = 0,
        ErrorBufferTooSmall = 2,
        ErrorReceive = 3,
    };

    MSocketBufferingIn(MSocket* socket, unsigned long long bufferSize, unsigned char endByte,
                       unsigned long long checkBytes, unsigned long long startBytes);
    MSocketBufferingIn(const MSocketBufferingIn&) = delete;
    MSocketBufferingIn& operator=(const MSocketBufferingIn&) = delete;
    virtual ~MSocketBufferingIn();

    // The first end byte in the unconsumed data, or null.
    virtual const char* GetEndOfMarker();
    // The next complete frame: its payload with the payload and frame lengths, null when none
    // is complete yet, or msErrorMark for invalid data.
    virtual const char* GetMsgInfo(unsigned long long& size, unsigned long long& frameLength);
    virtual int Recv(void* destination, size_t length);
    virtual void Init();
    virtual void Close();
    virtual bool CreatePassive(MSocketAddress* local, int backlog, MSocketAddress* remote);
    virtual bool CreateActive(MSocketAddress* remote, MSocketAddress* local);
    // The next message's payload, reading the socket when nothing complete is buffered; null
    // with size 0 (nothing yet) or msBroken (drop the link).
    virtual const char* GetCommMessage(unsigned long long& size, MSocketSet* readSet);
    virtual bool SendCommMessage(const void* data, unsigned long long length);

    // Adds the read-only control "Desc" showing the description to the view.
    void AddControlView(MControlView* view);
    // The next complete message already buffered, without reading.
    const char* GetBufferMessage(unsigned long long& size);
    void ConstructDescription();

    MSocket* mSocket;
    static const char* const msErrorMark;

    const std::string& GetDescription() const { return mDescription; }
    std::string& Description() { return mDescription; }
    int GetLastError() const { return mLastError; }
    unsigned long long GetStart() const { return mStart; }
    unsigned long long GetEnd() const { return mEnd; }
    bool HasEOM() const { return mHasEOM; }

protected:
    const char* TakeMessage(unsigned long long& size);

    unsigned long long mSOM;
    bool mHasEOM = false;
    unsigned char mEOM;
    unsigned long long mNbAfterEOM;
    char* mBuffer;
    unsigned long long mBufSize;
    unsigned long long mStart = 0;
    unsigned long long mEnd = 0;
    int mLastError = ErrorNone;
    uint64_t mSetGeneration = 0xFFFFFFFFull;
    std::string mDescription;
};
