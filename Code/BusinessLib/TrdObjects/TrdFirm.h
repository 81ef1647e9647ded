/*
 * Defines the member-firm record as one attribute list that the record macro turns into the class.
 * The firm's own name uses TrdFirmName, so its message form differs from its stored form, while
 * MemberId is plain blank-padded text of 8 characters.
 */
#pragma once
// A member firm: name, privileges, language, exchange, member id, thresholds, flags and
// net-exposure settings.

#include "DrexBaseObjects.h"
#include "MEFloat.h"
#include "MRPString.h"
#include "MZString.h"
#include "TrdBaseBusiness.h"
#include "TrdBaseObject.h"
#include "TrdFirmName.h"
#include "TrdValueTypes.h"

// The global net exposure limit; empty 999999999.0000.
using TypeTrdNetExposureLimit = MEFloat<4, 9999999990000ll>;

// Tags repeated in other records do not imply the same type: "20041" is a TrdFirmName here but
// 50-character text in TrdCpu, and Description under "10003" holds 128 characters here against 256
// in TrdFeGateway and TrdGroup.
class TrdFirm : public TrdBaseObject
{
public:
// Flags and FirmFlags are separate attributes, the first text under "600", the second a flag set
// under "1149". The fourteen length entries follow this order and count the characters of each
// name, for example 8 for MemberId and 11 for CrdFirmName.
#define TRDFIRM_FIELDS(X)                                                                                    \
    X((TrdFirmName), Name, "20041")                                                                          \
    X((TypeDrexTradingPrivilegeSet), TradingPrivileges, "20044")                                             \
    X((MZString<128, MValAccept>), Description, "10003")                                                     \
    X((TypeDrexLanguage), Language, "6212")                                                                  \
    X((MZString<1000, MValAccept>), Flags, "600")                                                            \
    X((TypeTrdExchangeId), ExchangeId, "724")                                                                \
    X((MRPString<8, ' ', MValAccept>), MemberId, "4071")                                                     \
    X((TypeTrdInt32), MaxStrategyCreationThreshold, "6426")                                                  \
    X((TypeTrdFirmFlagsSet), FirmFlags, "1149")                                                              \
    X((TypeDrexAccountTypeSet), IntraFirmTradingRestrictionAccountTypes, "5572")                             \
    X((TypeTrdInt32), MaxFlexCreationThreshold, "227")                                                       \
    X((TypeTrdRiskLimitAction), GlobalNetExposureAction, "6556")                                             \
    X((TypeTrdNetExposureLimit), GlobalNetExposureLimit, "6555")                                             \
    X((MZString<50, MValAccept>), CrdFirmName, "5068")
    M_TRD_DEFAULT_CONSTRUCTOR(TrdFirm)
    M_TRD_RECORD_WITH_LENGTHS(TrdFirm, TRDFIRM_FIELDS, MTObjectClassFunctionWithLength,
                              {4, 17, 11, 8, 5, 10, 8, 28, 9, 39, 24, 23, 22, 11})
#undef TRDFIRM_FIELDS
};
