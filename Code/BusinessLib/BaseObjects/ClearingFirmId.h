#pragma once
// The clearing identification masks of one firm for one class model and one sub-account:
// firm mask, pro-id mask, firm-id mask and client-id mask.

#include "BaseBusiness.h"
#include "MLPString.h"
#include "MZString.h"
#include "RowFieldInstances.h"

// Firm mask: 3 characters, '0'-filled on the left.
using TypeFirmMask = MLPString<3, '0', MValAccept>;
// A mask of at most 3 characters (also the referential instrument's credit class).
using TypeText3 = MZString<3, MValAccept>;

class ClearingFirmId : public BaseBusiness
{
public:
#define CLEARINGFIRMID_FIELDS(X)                                                                             \
    X((::BaseKey), FirmBaseKey)                                                                              \
    X((TypeClassModel), ClassModel)                                                                          \
    X((TypeSubAccount), SubAccount)                                                                          \
    X((TypeFirmMask), FirmMask)                                                                              \
    X((TypeText3), ProIdMask)                                                                                \
    X((TypeText3), FirmIdMask)                                                                               \
    X((TypeText3), ClientIdMask)
    M_BUSINESS_RECORD(ClearingFirmId, BaseBusiness, CLEARINGFIRMID_FIELDS)

    // Default masks for the given firm, class model and sub-account.
    ClearingFirmId(const ::BaseKey& firm, const TypeClassModel& classModel, const TypeSubAccount& subAccount)
        : FirmBaseKey(firm), ClassModel(classModel), SubAccount(subAccount)
    {
    }
};
