/*
 * Reports the time-zone setting as text and stores a requested stop delay in static fields.
 */
#include "MTimeZoneInfo.h"

#include "MDateTimeUtil.h"
#include "MIToA.h"
#include "MTimeDuration.h"

#include <cstdlib>
#include <ctime>

bool gInitLocalTimeZone = InitLocalTimeZone();

bool InitLocalTimeZone()
{
    return true;
}

std::string GetTimeZoneInfo()
{
    std::string text = "Environment variable TZ set to '";
    if (const char* tz = std::getenv("TZ"))
        text += tz;
    text += "', offset ";
    uint64_t length = 0;
    // timezone counts seconds west of UTC and the division truncates toward zero: 18000 gives 5,
    // -19800 gives -5.
    const char* digits = MIToA::GetWithDigit(static_cast<int32_t>(timezone / 3600), length);
    text.append(digits, length);
    return text;
}

void MTimeOutApplication::ActivateTimeOutApplication(const MTimeDuration& delay, void (*)(int))
{
    const int64_t seconds = delay.GetCount() / kNanoPerSecond;
    // A delay under one second truncates to 0 and changes nothing.
    if (seconds != 0 && !delay.IsNull())
    {
        msbUsed = true;
        msKillAppDelay = seconds;
    }
}
