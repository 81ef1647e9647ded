#pragma once

#include "BaseBusiness.h"
#include "MBaseObjects.h"
#include "MBool.h"
#include "MEnum.h"
#include "RowFieldInstances.h"

// A firm's acceptance of the allocations a source firm gives up to it, for one class model.
class Agreement : public BaseBusiness
{
public:
#define AGREEMENT_FIELDS(X)                                                                                  \
    X((::BaseKey), FirmBaseKey)                                                                              \
    X((::BaseKey), SourceFirmBaseKey)                                                                        \
    X((MBool), ManualAllocation)                                                                             \
    X((TypeClassModel), ClassModel)                                                                          \
    X((MBool), ExchangeRecord)
    M_BUSINESS_RECORD(Agreement, BaseBusiness, AGREEMENT_FIELDS)

    // The record an agreement is looked up by: firm, source firm and class model.
    Agreement(const ::BaseKey& firm, const ::BaseKey& sourceFirm, const TypeClassModel& classModel)
        : FirmBaseKey(firm), SourceFirmBaseKey(sourceFirm), ClassModel(classModel)
    {
    }
};
