/*
 * Describes a record type through one field list, expanded by a record macro that also takes a
 * length for each field.
 */
#pragma once
// ATR participant: a member firm with its host address, a description and participant flags.

#include "MZString.h"
#include "TrdBaseBusiness.h"
#include "TrdBaseObject.h"
#include "TrdFirmName.h"

class TrdAtrParticipant : public TrdBaseObject
{
public:
#define TRDATRPARTICIPANT_FIELDS(X)                                                                          \
    X((TrdFirmName), FirmName, "109")                                                                        \
    X((::MemTblIdentifier), FirmUniqueId, nullptr)                                                           \
    X((MZString<15, MValAccept>), HostAddress, "5093")                                                       \
    X((MZString<256, MValAccept>), Description, "10003")                                                     \
    X((TypeTrdAtrParticipantFlagSet), Flags, "600")
    // The lengths follow the field order and equal the lengths of the field names: FirmName 8,
    // FirmUniqueId 12, HostAddress 11, Description 11, Flags 5. Adding or renaming a field means
    // updating this list as well.
    M_TRD_DEFAULT_CONSTRUCTOR(TrdAtrParticipant)
    M_TRD_RECORD_WITH_LENGTHS(TrdAtrParticipant, TRDATRPARTICIPANT_FIELDS, MTObjectClassFunctionWithLength,
                              {8, 12, 11, 11, 5})
#undef TRDATRPARTICIPANT_FIELDS
};
