#include "MInterface.h"

MInterface::MInterface() : mValueList(new StringVector) {}

MInterface::~MInterface() { delete mValueList; }

void MInterface::SetValueList(const char* const* names, uint64_t count)
{
    for (uint64_t i = 0; i < count; ++i)
        mValueList->emplace_back(names[i] ? names[i] : "");
}

int MInterfaceCompareText(const char* a, uint64_t lengthA, const char* b, uint64_t lengthB)
{
    const uint64_t common = lengthA < lengthB ? lengthA : lengthB;
    for (uint64_t i = 0; i < common; ++i)
    {
        const signed char ca = static_cast<signed char>(a[i]);
        const signed char cb = static_cast<signed char>(b[i]);
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    if (lengthA == lengthB)
        return 0;
    return lengthA < lengthB ? -1 : 1;
}
