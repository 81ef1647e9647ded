/*
 * Two helpers for reading XML text. The first replaces entity references inside the caller's
 * buffer and shortens its length to match. The second passes on the lines of a file and, once the
 * line reader has no more, whatever is left in the file's buffer.
 */
#include "MXmlText.h"

#include "MFileBaseText.h"

#include <cstring>

int MXmlDecodeEntities(char* text, uint64_t& length)
{
    uint64_t position = 0;
    for (;;)
    {
        char* amp = static_cast<char*>(std::memchr(text + position, '&', length - position));
        if (amp == nullptr)
            return 0;
        const uint64_t at = static_cast<uint64_t>(amp - text);
        char* semicolon = static_cast<char*>(std::memchr(amp + 1, ';', length - at - 1));
        // Failing here keeps the references decoded so far, with length already reduced for them.
        if (semicolon == nullptr)
            return 5;
        char decoded;
        switch (semicolon - amp - 1)
        {
        case 2:
            if (amp[2] != 't')
            {
                position = at + 1;
                continue;
            }
            if (amp[1] == 'g')
                decoded = '>';
            else if (amp[1] == 'l')
                decoded = '<';
            else
                return 5;
            break;
        case 3:
            if (amp[3] != 'p')
                return 5;
            decoded = '&';
            break;
        case 4:
            if (amp[4] == 's')
                decoded = '\'';
            else if (amp[4] == 't')
                decoded = '"';
            else
                return 5;
            break;
        default:
            return 5;
        }
        const uint64_t end = static_cast<uint64_t>(semicolon - text) + 1;
        *amp = decoded;
        // For "a&lt;b", at is 1 and end is 5, so 'b' moves to index 2 and the length drops from 6
        // to 3.
        std::memmove(amp + 1, text + end, length - end);
        length -= end - at - 1;
        // Going on behind the decoded character keeps it from being decoded twice: "&amp;lt;"
        // becomes "&lt;", not '<'.
        position = at + 1;
    }
}

bool MXmlFileLines::Next(const char*& data, uint64_t& length, bool& hasLineEnd)
{
    if (mDone || !mFile.IsOpen())
        return false;
    if (const char* line = mFile.ReadLine(length))
    {
        data = line;
        hasLineEnd = true;
        return true;
    }
    // What the line reader leaves at the end of the file is a last line without a line end.
    mDone = true;
    if (mFile.mBufferLen <= mFile.mBufferPos)
        return false;
    data = mFile.mpBuffer + mFile.mBufferPos;
    length = mFile.mBufferLen - mFile.mBufferPos;
    // The length has to be taken before this, since it is measured from the old position.
    mFile.mBufferPos = mFile.mBufferLen;
    hasLineEnd = false;
    return true;
}
