#pragma once

#include <cstdint>
#include <string>

class MTimeDuration;

// One line describing the time-zone setting: the TZ variable and the offset
// of local standard time in whole hours.
std::string GetTimeZoneInfo();

// Records a request that the application be stopped after a delay; nothing
// arms a timer or calls the handler.
class MTimeOutApplication
{
public:
    static inline bool msbUsed = false;
    static inline int64_t msKillAppDelay = 0; // whole seconds

    static void ActivateTimeOutApplication(const MTimeDuration& delay, void (*handler)(int));
};

bool InitLocalTimeZone();
extern bool gInitLocalTimeZone;
