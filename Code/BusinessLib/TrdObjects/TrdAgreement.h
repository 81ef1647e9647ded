/*
 * Describes a record type by one field list that the record macro expands, so a field is added or
 * moved in a single place. Both firms appear as a name followed by a unique id, and the ids have
 * nullptr where the other fields have a tag.
 */
#pragma once
// Agreement between a firm and a source firm for one instrument type.

#include "MBool.h"
#include "TrdBaseBusiness.h"
#include "TrdBaseObject.h"
#include "TrdFirmName.h"

class TrdAgreement : public TrdBaseObject
{
public:
#define TRDAGREEMENT_FIELDS(X)                                                                               \
    X((TrdFirmName), FirmName, "109")                                                                        \
    X((::MemTblIdentifier), FirmUniqueId, nullptr)                                                           \
    X((TrdFirmName), SourceFirmName, "1542")                                                                 \
    X((::MemTblIdentifier), SourceFirmUniqueId, nullptr)                                                     \
    X((MBool), ManualAllocation, "1537")                                                                     \
    X((TypeTrdInstrumentType), InstrumentType, "167")                                                        \
    X((MBool), ExchangeRecord, "1536")
    // Both macros expand inside the class, and the list has to stay defined until the record macro
    // has used it.
    M_TRD_DEFAULT_CONSTRUCTOR(TrdAgreement)
    M_TRD_RECORD(TrdAgreement, TRDAGREEMENT_FIELDS, MTObjectClassFunction)
#undef TRDAGREEMENT_FIELDS
};
