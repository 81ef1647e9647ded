// Name tables of the trading-system vocabularies.

#include "TrdBaseBusiness.h"

const char* const TrdAccessModeStr[6] = {
    "Unknown", "ReadOnly", "ReadWrite", "SuperUser", "SuperUserReadOnly", "MarketOfficial",
};
