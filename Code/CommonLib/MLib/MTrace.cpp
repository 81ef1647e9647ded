#include "MTrace.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>

std::ostream* tttt = &std::cout;

int32_t MTrace::mTraceLevel = 0;
int32_t MTrace::mTraceLevelBitTrace = 0;
const uint32_t MTrace::mTraceBit[MTrace::kFamilyCount] = {0x7,    0x18,   0x60,   0x180,  0x600,
                                                          0x1800, 0x6000, 0x8000, 0x30000};
bool MTrace::mTestNoRegression = MTrace::InitFlagTestNoRegression();
MTraceMsg MTrace::mTraceMsg(true);

bool MTrace::InitFlagTestNoRegression()
{
    const char* value = std::getenv("TestNoRegression");
    if (value != nullptr && std::strcmp(value, "Yes") == 0)
    {
        mTestNoRegression = true;
        std::fputs("TestNoRegression is active \n", stdout);
        std::fflush(stdout);
    }
    return mTestNoRegression;
}
