/*
 * Moves a private read position over a queue owned elsewhere, while removing and clearing act on
 * the shared queue and so affect its other readers too.
 */
#include "MComVectorMessagePos.h"

#include "MDescFormat.h"
#include "MError.h"

#include <cstdio>

namespace
{
// Source text of the cursor's records.
const char* const kSource = "Code/CommonLib/MComLib/MComVectorMessagePos";
} // namespace

void MComVectorMessagePos::Remove(size_t count)
{
    mShared->Remove(count);
    // The shared queue may now be shorter: with position 5 and 3 messages left, the position drops
    // to 3, which means nothing is left to send.
    if (mPosition > GetNbElement())
        mPosition = GetNbElement();
}

void MComVectorMessagePos::clear()
{
    mShared->clear();
    mPosition = 0;
}

void MComVectorMessagePos::SetPos(size_t position)
{
    // Stored even when it lies past the end; the record only informs, and a later SetNextPos
    // brings the position back to the count.
    mPosition = position;
    const size_t count = GetNbElement();
    if (position > count)
        MError(kSource, 32, ERROR_LEVEL_INFO,
               "Position exceed the number of messages in vector (Position:%lu Messages:%lu)",
               static_cast<unsigned long>(position), static_cast<unsigned long>(count));
}

bool MComVectorMessagePos::SetNextPos()
{
    const size_t count = GetNbElement();
    ++mPosition;
    if (mPosition < count)
        return true;
    mPosition = count;
    return false;
}

bool MComVectorMessagePos::SetPrevPos()
{
    if (mPosition == 0)
        return false;
    --mPosition;
    return true;
}

void MComVectorMessagePos::GetDescFormat(MDescFormat& out, const std::string& path)
{
    char text[256];
    std::snprintf(text, sizeof text, "Pos NextToSend [%lu] %s ptr[%p] used[%p]",
                  static_cast<unsigned long>(mPosition), GetDescription().c_str(),
                  static_cast<const void*>(this), static_cast<const void*>(mShared));
    out.Add(path + ".MComVector", text);
}
