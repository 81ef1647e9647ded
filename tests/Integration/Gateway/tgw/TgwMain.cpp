// The test gateway program: -M builds it master/slave (stand-alone otherwise).

#include "TgwGateway.h"

#include <cstring>
#include <unistd.h>

int main(int argc, char** argv)
{
    bool standAlone = true;
    // Scanned before the options are parsed because standAlone is a constructor argument. The
    // match is exact, so --M does not count.
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "-M") == 0)
            standAlone = false;
    }
    // The last byte stays zero, so a truncated name is still terminated.
    char hostName[256] = {};
    ::gethostname(hostName, sizeof hostName - 1);
    MErrorInit errorInit("ORBO", "TGW", "", "1.0", hostName);
    TgwGateway gateway(standAlone, true);
    if (!gateway.Initialise(argc, argv))
        return 1;
    gateway.Run();
    return 0;
}
