/*
 * Cuts the byte stream of a socket into messages, keeping the unconsumed bytes between mStart and
 * mEnd of one fixed buffer. GetCommMessage hands out what is buffered while mHasEOM is set and
 * reads the socket only once it is clear; TakeMessage asks GetMsgInfo for the next frame and moves
 * mStart past it. Payloads are returned in place, so a pointer holds only until a later call moves
 * or refills the buffer. A null result has to be read together with its size.
 */
#include "MSocketBufferingIn.h"

#include "MComReport.h"
#include "MError.h"
#include "MSocket.h"
#include "MSocketSet.h"
#include "MTControlString.h"

#include <cstdio>
#include <cstring>
#include <new>

namespace
{
}

// An all-ones address, distinct from null and from any place in the buffer, so GetMsgInfo can
// report invalid data apart from an incomplete frame. It is compared, never dereferenced.
const char* const MSocketBufferingIn::msErrorMark = reinterpret_cast<const char*>(~uintptr_t(0));

MSocketBufferingIn::MSocketBufferingIn(MSocket* socket, unsigned long long bufferSize, unsigned char endByte,
                                       unsigned long long checkBytes, unsigned long long startBytes)
    : mSocket(socket), mSOM(startBytes), mEOM(endByte), mNbAfterEOM(checkBytes), mBuffer(nullptr),
      mBufSize(bufferSize)
{
    // A frame must consume at least one byte, or the same empty message would come back forever.
    if (mEOM == 0 && mSOM == 0 && mNbAfterEOM == 0)
        mSOM = 1;
    mBuffer = new (std::nothrow) char[mBufSize + 1];
    if (!mBuffer)
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_CRITICAL, "Cannot allocate memory");
        // With a size of 0 the room offered to Recv is 0 too, so no bytes are requested into the
        // null buffer.
        mBufSize = 0;
    }
    ConstructDescription();
}

// The socket is closed but not deleted, so it must still exist here.
MSocketBufferingIn::~MSocketBufferingIn()
{
    Close();
    delete[] mBuffer;
}

const char* MSocketBufferingIn::GetEndOfMarker()
{
    return static_cast<const char*>(std::memchr(mBuffer + mStart, mEOM, mEnd - mStart));
}

// Example with one start byte, an end byte and one check byte: mStart 0 and the end byte at offset
// 6 give a payload of 5 at offset 1 and a frame of 1 + 5 + 1 + 1 = 8. Until mEnd reaches 8 the
// check byte is still to come and the answer is null.
const char* MSocketBufferingIn::GetMsgInfo(unsigned long long& size, unsigned long long& frameLength)
{
    const char* end = GetEndOfMarker();
    if (!end)
        return nullptr;
    const unsigned long long payloadStart = mStart + mSOM;
    const unsigned long long endOffset = static_cast<unsigned long long>(end - mBuffer);
    // The end byte lies within the start bytes, where the subtraction below would wrap around. An
    // empty message of one byte is reported, so mStart still advances.
    if (endOffset < payloadStart)
    {
        size = 0;
        frameLength = 1;
        return mBuffer + payloadStart;
    }
    size = endOffset - payloadStart;
    frameLength = mSOM + size + (mEOM != 0 ? 1 : 0) + mNbAfterEOM;
    if (mStart + frameLength > mEnd)
        return nullptr;
    return mBuffer + payloadStart;
}

const char* MSocketBufferingIn::TakeMessage(unsigned long long& size)
{
    size = 0;
    if (mStart == mEnd)
    {
        mHasEOM = false;
        return nullptr;
    }
    unsigned long long payload = 0;
    unsigned long long frame = 0;
    const char* message = GetMsgInfo(payload, frame);
    // The GetMsgInfo of this class gives no such mark; the test serves overrides that validate
    // their data.
    if (message == msErrorMark)
    {
        size = msBroken;
        return nullptr;
    }
    if (!message)
    {
        // Only part of a frame is left. Clearing the flag lets the next GetCommMessage read the
        // socket; mStart stays, so the part is kept.
        mHasEOM = false;
        return nullptr;
    }
    mStart += frame;
    if (mSocket)
        ++mSocket->GetStat().NbReceivedMsg;
    size = payload;
    return message;
}

const char* MSocketBufferingIn::GetBufferMessage(unsigned long long& size)
{
    return TakeMessage(size);
}

int MSocketBufferingIn::Recv(void* destination, size_t length)
{
    if (!mSocket)
        return -1;
    return mSocket->Recv(destination, length, nullptr);
}

const char* MSocketBufferingIn::GetCommMessage(unsigned long long& size, MSocketSet* readSet)
{
    // The flag means the buffer is still to be searched, not that a message is certain. Once the
    // buffer runs dry this gives null with size 0 without having read, and the following call
    // reads.
    if (mHasEOM)
        return TakeMessage(size);
    if (readSet && (!mSocket || !readSet->IsActive(*mSocket, mSetGeneration)))
    {
        size = 0;
        return nullptr;
    }
    // Moves the unfinished frame to the front to make room: with mStart 90 and mEnd 100, 10 bytes
    // move and mEnd becomes 10. Payload pointers given out earlier are stale from here on.
    if (mStart != 0 && mEnd != 0)
    {
        std::memmove(mBuffer, mBuffer + mStart, mEnd - mStart);
        mEnd -= mStart;
        mStart = 0;
    }
    const unsigned long long room = mBufSize - mEnd;
    const int result = Recv(mBuffer + mEnd, room);
    if (result < 0)
    {
        mLastError = ErrorReceive;
        size = msBroken;
        return nullptr;
    }
    if (result == 0)
    {
        if (readSet && mSocket)
            readSet->SetActive(*mSocket, false);
        size = 0;
        return nullptr;
    }
    // A stream read that leaves room unfilled has drained the socket, so another read now would be
    // wasted. For other socket types a short read says nothing about what is queued behind it.
    if (readSet && mSocket && static_cast<unsigned long long>(result) < room &&
        mSocket->GetType() == MSocket::TypeStream)
        readSet->SetActive(*mSocket, false);
    mEnd += static_cast<unsigned long long>(result);
    // Set ahead of the search: TakeMessage clears it if no frame is complete, otherwise it stays
    // for the messages behind the first.
    mHasEOM = true;
    size = 0;
    const char* message = TakeMessage(size);
    if (message)
        return message;
    // The data was moved to the front before the read, so a full buffer without a complete frame
    // can never complete one.
    if (mEnd == mBufSize)
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_CRITICAL, "Buffer read too small (size %d), check params",
               int(mBufSize));
        mLastError = ErrorBufferTooSmall;
        size = msBroken;
        return nullptr;
    }
    return nullptr;
}

bool MSocketBufferingIn::SendCommMessage(const void* data, unsigned long long length)
{
    if (!mSocket)
        return false;
    return mSocket->Send(data, uint32_t(length), nullptr) > 0;
}

void MSocketBufferingIn::Init()
{
    mStart = mEnd = 0;
    mHasEOM = false;
    ConstructDescription();
}

void MSocketBufferingIn::Close()
{
    if (mSocket)
        mSocket->Close();
}

bool MSocketBufferingIn::CreatePassive(MSocketAddress* local, int backlog, MSocketAddress* remote)
{
    return mSocket && mSocket->CreatePassive(local, backlog, remote);
}

// Init comes first so that leftover bytes of the previous connection are not taken for the start
// of the new stream.
bool MSocketBufferingIn::CreateActive(MSocketAddress* remote, MSocketAddress* local)
{
    Init();
    return mSocket && mSocket->CreateActive(remote, local);
}

void MSocketBufferingIn::AddControlView(MControlView* view)
{
    if (view)
        view->AddControl(new MTControl<std::string>("Desc", true, &mDescription));
}

// The text is a snapshot: the flag and the socket handle are those at the time of this call.
void MSocketBufferingIn::ConstructDescription()
{
    char text[160];
    std::snprintf(text, sizeof(text), "SOM %u HasEOM %d EOM %d NbAfterEOM %u BufSize %u", uint32_t(mSOM),
                  mHasEOM ? 1 : 0, int(mEOM), uint32_t(mNbAfterEOM), uint32_t(mBufSize));
    mDescription = text;
    if (mSocket)
    {
        mDescription += mSocket->GetDescription();
        mDescription += " Handle:";
        mDescription += std::to_string(mSocket->GetHandle());
    }
}
