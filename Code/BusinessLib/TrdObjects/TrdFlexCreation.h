/*
 * Defines the flex creation rule as one attribute list that the record macro expands into the
 * class. The rule combines price steps, quantity and duration limits, sets of permitted option and
 * delivery types, and two symbol patterns. The option-type set is declared here, ahead of the
 * class, because the list names it.
 */
#pragma once
// Flex creation rule: how flex series may be created for a class.

#include "MBaseObjects.h"
#include "MEnumSet.h"
#include "MZString.h"
#include "TrdBaseBusiness.h"
#include "TrdBaseObject.h"
#include "TrdValueTypes.h"
#include "TypeTradingPrice.h"

using TypeTrdFlexOptionTypeSet = MEnumSet<MEnum<unsigned char, EnumOptionType, 3>, 3, EnumSetAllBehavior(1)>;

// MessageFamily has the type and tag "1842" that TrdGroup uses for DefaultMessageFamily.
class TrdFlexCreation : public TrdBaseObject
{
public:
// The thirteen length entries below match these attributes by position and count the characters of
// each name, from 10 for PrimaryKey to 38 for MaxNbConsecutiveDaysWithNoOpenInterest. Inserting an
// attribute in the middle without its length would shift the later pairs.
#define TRDFLEXCREATION_FIELDS(X)                                                                            \
    X((TypeTrdUInt32), PrimaryKey, "231")                                                                    \
    X((MZString<50, MValAccept>), FlexCreationName, "1942")                                                  \
    X((TypeTradingPrice), StrikeTickPrice, "5065")                                                           \
    X((TypeTrdInt32), MinimumQuantity, "6062")                                                               \
    X((TypeTrdDurationMode), DurationMode, "229")                                                            \
    X((TypeTrdInt32), MaxNumberOfYears, "230")                                                               \
    X((TypeTrdFlexOptionTypeSet), OptionTypes, "1940")                                                       \
    X((TypeTrdDeliveryTypeSet), DeliveryTypes, "1941")                                                       \
    X((MZString<1024, MValAccept>), ClassSymbolPattern, "5843")                                              \
    X((MZString<1024, MValAccept>), ExternalSymbolPattern, "6250")                                           \
    X((TypeTradingPrice), MinStrikeIncrement, "256")                                                         \
    X((TypeTrdInt32), MaxNbConsecutiveDaysWithNoOpenInterest, "347")                                         \
    X((TypeTrdMessageFamily), MessageFamily, "1842")
    M_TRD_DEFAULT_CONSTRUCTOR(TrdFlexCreation)
    M_TRD_RECORD_WITH_LENGTHS(TrdFlexCreation, TRDFLEXCREATION_FIELDS, MTObjectClassFunctionWithLength,
                              {10, 16, 15, 15, 12, 16, 11, 13, 18, 21, 18, 38, 13})
#undef TRDFLEXCREATION_FIELDS
};
