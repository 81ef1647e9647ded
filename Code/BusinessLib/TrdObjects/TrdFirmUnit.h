/*
 * Defines the firm-unit record as a short attribute list expanded by the plain record macro, which
 * takes no list of name lengths.
 */
#pragma once
// A unit of a member firm: key, firm, unit name and member code.

#include "MRPString.h"
#include "TrdBaseObject.h"
#include "TrdFirmName.h"
#include "TrdValueTypes.h"

class TrdFirmUnit : public TrdBaseObject
{
public:
// FirmName and FirmUnitMember both store 8 blank-padded characters, but only FirmName has the
// prefixed message form of TrdFirmName.
#define TRDFIRMUNIT_FIELDS(X)                                                                                \
    X((TypeTrdUInt32), PrimaryKey, "4526")                                                                   \
    X((TrdFirmName), FirmName, "1616")                                                                       \
    X((MRPString<24, ' ', MValAccept>), FirmUnitName, "5320")                                                \
    X((MRPString<8, ' ', MValAccept>), FirmUnitMember, "5568")
    M_TRD_DEFAULT_CONSTRUCTOR(TrdFirmUnit)
    M_TRD_RECORD(TrdFirmUnit, TRDFIRMUNIT_FIELDS, MTObjectClassFunction)
#undef TRDFIRMUNIT_FIELDS
};
