/*
 * Splits a message into header and body by the header length that the class reports.
 */
#include "MMsgData.h"

#include "MError.h"
#include "MSourcePath.h"

const char* MMsgData::GetMsg(const char* data, int32_t length, int32_t& bodyLength)
{
    const int32_t minimum = GetMinimumLen();
    if (minimum < length)
    {
        // Reached only when the whole header is present.
        SetMsgId(data);
        bodyLength = length - minimum;
        return data + minimum;
    }
    MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR,
           "Length of msg[%s] is incorrect (Actual: %i, Minimum expected: %i)", GetTitle(), length, minimum);
    bodyLength = 0;
    return nullptr;
}
