// Velmora: the clearing back-office client.
#include "MError.h"
#include "MGlobalTime.h"

#include <unistd.h>

int main(int argc, char** argv)
{
    (void)argc;
    (void)argv;

    // The log identity comes first: every record from here on carries it,
    // and it stays until the process ends.
    char hostName[256] = {};
    if (gethostname(hostName, sizeof(hostName) - 1) != 0)
        hostName[0] = '\0';
    MErrorInit errorInit("ORBO", "Velmora", "", "", hostName);

    // The maximum dates of the time model: 2038-01-01 05:00:00 UTC for dates,
    // 10:00:00 UTC for date-times.
    MGlobalTime::mGlobal.OverrideMaxDateWith2038LegacyValue();

    return 0;
}
