/*
 * Pairs a macro declaration, which ties an enumeration to its names and optional codes, with a
 * Type alias for the class that holds the value. MEnum over an unsigned char mostly serves
 * enumerations without codes, MEnumAlpha those with one character a value, and MEnumString those
 * with string keys. Sets come in two forms: MEnumSet is built over one of the single-value types,
 * while MSet has its own enumeration and an integer to hold it. The count is repeated in macro,
 * alias, set and code string, so a new value has to be added in those places together. The map at
 * the end joins the action and state types.
 */
#pragma once
// Value vocabularies of the trading system's own objects: single-value enumerations, their enumeration
// sets, behaviour and authorisation sets, group states and actions.

#include "MEnum.h"
#include "MEnumAlpha.h"
#include "MEnumSet.h"
#include "MEnumString.h"
#include "MSet.h"
#include "MXToY.h"
#include "TrdBaseBusiness.h"
#include "WispFieldEnums.h"

// The code string holds one character a value in index order: "?CPOU" has five characters for the
// count of 5, with '?' at 0, 'C' at 1 and 'U' at 4. The set alias repeats that 5.
MENUM_TABLE(EnumDrexCallPutCode, DrexCallPutCodeString, 5, "?CPOU");
using TypeDrexCallPutCode = MEnumAlpha<EnumDrexCallPutCode, 5>;
using TypeDrexCallPutCodeSet = MEnumSet<TypeDrexCallPutCode, 5, EnumSetAllBehavior(1)>;

// A nullptr in place of the code string means there is no character form, and the value is held as
// an unsigned char, which limits such an enumeration to 256 values.
MENUM_TABLE(EnumDrexMatchingType, DrexMatchingTypeString, 2, nullptr);
using TypeDrexMatchingType = MEnum<unsigned char, EnumDrexMatchingType, 2>;

MENUM_TABLE(EnumDrexOpeningType, DrexOpeningTypeString, 4, nullptr);
using TypeDrexOpeningType = MEnum<unsigned char, EnumDrexOpeningType, 4>;

MENUM_TABLE(EnumDrexAuctionAlgo, DrexAuctionAlgoString, 4, nullptr);
using TypeDrexAuctionAlgo = MEnum<unsigned char, EnumDrexAuctionAlgo, 4>;

MENUM_TABLE(EnumDrexAuctionImprovmentBehavior, DrexAuctionImprovmentBehaviorString, 4, "?PCQ");
using TypeDrexAuctionImprovmentBehavior = MEnumAlpha<EnumDrexAuctionImprovmentBehavior, 4>;

MENUM_TABLE(EnumDrexMarketMakerProtectionType, DrexMarketMakerProtectionTypeString, 5, nullptr);
using TypeDrexMarketMakerProtectionType = MEnum<unsigned char, EnumDrexMarketMakerProtectionType, 5>;

MENUM_TABLE(EnumDrexPriceEvalMode, DrexPriceEvalModeString, 3, nullptr);
using TypeDrexPriceEvalMode = MEnum<unsigned char, EnumDrexPriceEvalMode, 3>;

MENUM_TABLE(EnumDrexLanguage, DrexLanguageString, 2, "EF");
using TypeDrexLanguage = MEnum<unsigned char, EnumDrexLanguage, 2>;

// The names come from WispCpuStatusString, a table that is not this type's own, so its order and
// "?AF" have to move together.
MENUM_SHARED(EnumDrexCpuState, DrexCpuStateString, WispCpuStatusString, "?AF");
using TypeDrexCpuState = MEnumAlpha<EnumDrexCpuState, 3>;

// There is no '?' here: index 0 is 'N', so a zero index is already a real status and not a missing
// one.
MENUM_TABLE(EnumDrexGroupLULDStatus, DrexGroupLULDStatusString, 3, "NLP");
using TypeDrexGroupLULDStatus = MEnumAlpha<EnumDrexGroupLULDStatus, 3>;
using TypeDrexGroupLULDStatusSet = MEnumSet<TypeDrexGroupLULDStatus, 3, EnumSetAllBehavior(1)>;

MENUM_TABLE(EnumDrexPeriodState, DrexPeriodStateString, 3, nullptr);
using TypeDrexPeriodState = MEnum<unsigned char, EnumDrexPeriodState, 3>;

MENUM_TABLE(EnumDrexInstrumentAuthorization, DrexInstrumentAuthorizationString, 3, "?AI");
using TypeDrexInstrumentAuthorization = MEnumAlpha<EnumDrexInstrumentAuthorization, 3>;
using TypeDrexInstrumentAuthorizationSet =
    MEnumSet<TypeDrexInstrumentAuthorization, 3, EnumSetAllBehavior(1)>;

// Both '?' and the blank are codes, at index 0 and 1, and 'R' follows at 2. The blank carries a
// value, so trimming the code would lose it.
MENUM_TABLE(EnumDrexInstrumentStatus, DrexInstrumentStatusString, 8, "? RSGCHN");
using TypeDrexInstrumentStatus = MEnumAlpha<EnumDrexInstrumentStatus, 8>;
using TypeDrexInstrumentStatusSet = MEnumSet<TypeDrexInstrumentStatus, 8, EnumSetAllBehavior(1)>;

MENUM_SHARED(EnumDrexSide, DrexSideString, WispVerbString, "?AV");
using TypeDrexSide = MEnumAlpha<EnumDrexSide, 3>;

MENUM_TABLE(EnumDrexProtocol, DrexProtocolString, 5, nullptr);
using TypeDrexProtocol = MEnum<unsigned char, EnumDrexProtocol, 5>;

MENUM_TABLE(EnumDrexSavedOrderMarketType, DrexSavedOrderMarketTypeString, 5, nullptr);
using TypeDrexSavedOrderMarketType = MEnum<unsigned char, EnumDrexSavedOrderMarketType, 5>;

MENUM_TABLE(EnumDrexPriceType, DrexPriceTypeString, 6, nullptr);
using TypeDrexPriceType = MEnum<unsigned char, EnumDrexPriceType, 6>;

MENUM_TABLE(EnumDrexPriceTermType, DrexPriceTermTypeString, 20, nullptr);
using TypeDrexPriceTermType = MEnum<unsigned char, EnumDrexPriceTermType, 20>;

MENUM_TABLE(EnumDrexQuantityTermType, DrexQuantityTermTypeString, 9, nullptr);
using TypeDrexQuantityTermType = MEnum<unsigned char, EnumDrexQuantityTermType, 9>;

// The first code is a blank, so index 0 has the code ' ' and 'J' is index 1.
MENUM_TABLE(EnumDrexOrderDuration, DrexOrderDurationString, 9, " JEFDITPW");
using TypeDrexOrderDuration = MEnumAlpha<EnumDrexOrderDuration, 9>;

// The codes are the characters '0' and '1', not numbers: '0' stands at index 1 and '1' at index 2,
// because '?' takes index 0.
MENUM_TABLE(EnumDrexPreOpeningProcessing, DrexPreOpeningProcessingString, 3, "?01");
using TypeDrexPreOpeningProcessing = MEnumAlpha<EnumDrexPreOpeningProcessing, 3>;

MENUM_TABLE(EnumDrexCancelationMode, DrexCancelationModeString, 8, nullptr);
using TypeDrexCancelationMode = MEnum<unsigned char, EnumDrexCancelationMode, 8>;

MENUM_TABLE(EnumDrexCombinedOrderType, DrexCombinedOrderTypeString, 2, "? ");
using TypeDrexCombinedOrderType = MEnumAlpha<EnumDrexCombinedOrderType, 2>;

// Case matters in these codes: 'O' is index 22 and 'o' is index 27. Folding the text to upper case
// would merge the two markers.
MENUM_TABLE(EnumDrexTradeMarker, DrexTradeMarkerString, 28, "? ABELHZRSI12DKTCFXJMNOPQUVo");
using TypeDrexTradeMarker = MEnumAlpha<EnumDrexTradeMarker, 28>;
using TypeDrexTradeMarkerSet = MEnumSet<TypeDrexTradeMarker, 28, EnumSetAllBehavior(1)>;

// A digit code is not its own index: the digits run 1, 2, 4, 5, 8, so '4' is index 3 and '8' is
// index 5. The fourteen codes go with WispAccountTypeString, not with the thirteen names of
// TrdAccountTypeString.
MENUM_SHARED(EnumDrexAccountType, DrexAccountTypeString, WispAccountTypeString, " 12458INSRHOLD");
using TypeDrexAccountType = MEnumAlpha<EnumDrexAccountType, 14>;
using TypeDrexAccountTypeSet = MEnumSet<TypeDrexAccountType, 14, EnumSetAllBehavior(1)>;

// 'O' and 'C' are taken by index 1 and 2, which is why the later run from 'A' to 'P' leaves both
// out. 'B' is therefore index 12 and 'D' index 13. A code used twice could not be turned back into
// one value.
MENUM_SHARED(EnumDrexPositionType, DrexPositionTypeString, WispOpenCloseString, " OC12345678ABDEFGHIJKLMNP");
using TypeDrexPositionType = MEnumAlpha<EnumDrexPositionType, 25>;

// Read against TrdHedgeSpecString, ' ' is Default, 'M' MarketMaker, 'H' Hedger and 'S' Speculator.
MENUM_SHARED(EnumDrexHedgeSpec, DrexHedgeSpecString, TrdHedgeSpecString, " MHS");
using TypeDrexHedgeSpec = MEnumAlpha<EnumDrexHedgeSpec, 4>;

MENUM_TABLE(EnumDrexClearingMode, DrexClearingModeString, 6, " CFGIP");
using TypeDrexClearingMode = MEnumAlpha<EnumDrexClearingMode, 6>;

// After '?' the alphabet follows, so a letter's index is its distance from 'A' plus one: 'C' is 3
// and 'Z' is 26.
MENUM_TABLE(EnumDrexTradingPrivilege, DrexTradingPrivilegeString, 27, "?ABCDEFGHIJKLMNOPQRSTUVWXYZ");
using TypeDrexTradingPrivilege = MEnumAlpha<EnumDrexTradingPrivilege, 27>;

// The nineteen codes line up with TrdInstrumentTypeString: 'X' at 5 is EquityOption and 'J' at 18
// is Credit. A type added to that table needs its character at the same position here.
MENUM_SHARED(EnumDrexInstrumentType, DrexInstrumentTypeString, TrdInstrumentTypeString,
             "?EFISXYOZTDWBMRCHAJ");
using TypeDrexInstrumentType = MEnumAlpha<EnumDrexInstrumentType, 19>;
using TypeDrexInstrumentTypeSet = MEnumSet<TypeDrexInstrumentType, 19, EnumSetAllBehavior(1)>;

MENUM_TABLE(EnumDrexStrategyType, DrexStrategyTypeString, 5, "? CSD");
using TypeDrexStrategyType = MEnumAlpha<EnumDrexStrategyType, 5>;

// The key argument 2 and the count 70 appear again inside DefaultLookupPolicy, so a new strategy
// code changes the count in the macro and in both template argument lists.
MENUM_KEYS(EnumDrexStrategyCode, DrexStrategyCodeString, DrexStrategyCodeKey, 70);
using TypeDrexStrategyCode =
    MEnumString<2, EnumDrexStrategyCode, 70, DefaultLookupPolicy<2, EnumDrexStrategyCode, 70>>;

MENUM_TABLE(EnumDrexPriceValidationReference, DrexPriceValidationReferenceString, 9, nullptr);
using TypeDrexPriceValidationReference = MEnum<unsigned char, EnumDrexPriceValidationReference, 9>;

MENUM_KEYS(EnumDrexCommandMsgType, DrexCommandMsgTypeString, DrexCommandMsgTypeKey, 26);
using TypeDrexCommandMsgType =
    MEnumString<4, EnumDrexCommandMsgType, 26, DefaultLookupPolicy<4, EnumDrexCommandMsgType, 26>>;

MENUM_TABLE(EnumQoraClearingHouseType, QoraClearingHouseTypeString, 2, "DC");
using TypeQoraClearingHouseType = MEnumAlpha<EnumQoraClearingHouseType, 2>;

MENUM_TABLE(EnumDrexUnderlyingPriceType, DrexUnderlyingPriceTypeString, 3, nullptr);
using TypeDrexUnderlyingPriceType = MEnum<unsigned char, EnumDrexUnderlyingPriceType, 3>;

MENUM_TABLE(EnumDrexCircuitBreakerStatus, DrexCircuitBreakerStatusString, 3, "HCX");
using TypeDrexCircuitBreakerStatus = MEnumAlpha<EnumDrexCircuitBreakerStatus, 3>;

// The set macro takes no count, so the 13 stands in the alias alone. It also receives __LINE__, so
// moving the declaration changes that argument.
MSET_TABLE(EnumDrexAuctionBehavior, DrexAuctionBehaviorString, "DrexAuctionBehavior",
           "Code/BusinessLib/TrdObjects/DrexBaseObjects", __LINE__);
using TypeDrexAuctionBehavior = MSet<int16_t, EnumDrexAuctionBehavior, 13, 1024, EnumSetAllBehavior(1)>;

MSET_TABLE(EnumDrexExpositionBehavior, DrexExpositionBehaviorString, "DrexExpositionBehavior",
           "Code/BusinessLib/TrdObjects/DrexBaseObjects", __LINE__);
using TypeDrexExpositionBehavior = MSet<int16_t, EnumDrexExpositionBehavior, 8, 256, EnumSetAllBehavior(1)>;

MSET_TABLE(EnumDrexOrderTypeAuthorization, DrexOrderTypeAuthorizationString, "DrexOrderTypeAuthorization",
           "Code/BusinessLib/TrdObjects/DrexBaseObjects", __LINE__);
using TypeDrexOrderTypeAuthorization =
    MSet<int16_t, EnumDrexOrderTypeAuthorization, 8, 256, EnumSetAllBehavior(1)>;

MSET_TABLE(EnumDrexIntOrderTypeAuthorization, DrexIntOrderTypeAuthorizationString,
           "DrexIntOrderTypeAuthorization", "Code/BusinessLib/TrdObjects/DrexBaseObjects", __LINE__);
using TypeDrexIntOrderTypeAuthorization =
    MSet<int16_t, EnumDrexIntOrderTypeAuthorization, 9, 256, EnumSetAllBehavior(1)>;

MSET_TABLE(EnumDrexOrderAuthorization, DrexOrderAuthorizationString, "DrexOrderAuthorization",
           "Code/BusinessLib/TrdObjects/DrexBaseObjects", __LINE__);
using TypeDrexOrderAuthorization = MSet<int16_t, EnumDrexOrderAuthorization, 5, 256, EnumSetAllBehavior(1)>;

MSET_TABLE(EnumDrexTradeAuthorization, DrexTradeAuthorizationString, "DrexTradeAuthorization",
           "Code/BusinessLib/TrdObjects/DrexBaseObjects", __LINE__);
using TypeDrexTradeAuthorization = MSet<int16_t, EnumDrexTradeAuthorization, 2, 256, EnumSetAllBehavior(1)>;

MSET_TABLE(EnumDrexPriceTypeAuthorization, DrexPriceTypeAuthorizationString, "DrexPriceTypeAuthorization",
           "Code/BusinessLib/TrdObjects/DrexBaseObjects", __LINE__);
using TypeDrexPriceTypeAuthorization =
    MSet<int16_t, EnumDrexPriceTypeAuthorization, 5, 256, EnumSetAllBehavior(1)>;

// Seventeen members are more than the sixteen bits of the int16_t used by the smaller sets, hence
// uint32_t. Check the width of the integer before adding members to a set.
MSET_TABLE(EnumDrexPriceTermAuthorization, DrexPriceTermAuthorizationString, "DrexPriceTermAuthorization",
           "Code/BusinessLib/TrdObjects/DrexBaseObjects", __LINE__);
using TypeDrexPriceTermAuthorization =
    MSet<uint32_t, EnumDrexPriceTermAuthorization, 17, 256, EnumSetAllBehavior(1)>;

MSET_TABLE(EnumDrexQuantityTermAuthorization, DrexQuantityTermAuthorizationString,
           "DrexQuantityTermAuthorization", "Code/BusinessLib/TrdObjects/DrexBaseObjects", __LINE__);
using TypeDrexQuantityTermAuthorization =
    MSet<int16_t, EnumDrexQuantityTermAuthorization, 8, 256, EnumSetAllBehavior(1)>;

MSET_TABLE(EnumDrexDurationAuthorization, DrexDurationAuthorizationString, "DrexDurationAuthorization",
           "Code/BusinessLib/TrdObjects/DrexBaseObjects", __LINE__);
using TypeDrexDurationAuthorization =
    MSet<int16_t, EnumDrexDurationAuthorization, 9, 256, EnumSetAllBehavior(1)>;

MSET_TABLE(EnumDrexOrderOriginBehavior, DrexOrderOriginBehaviorString, "DrexOrderOriginBehavior",
           "Code/BusinessLib/TrdObjects/DrexBaseObjects", __LINE__);
using TypeDrexOrderOriginBehavior = MSet<int16_t, EnumDrexOrderOriginBehavior, 1, 256, EnumSetAllBehavior(1)>;

// The enumeration is named EnumDrexTradingActivityType while the table and alias say
// DrexActivitySet, so a search for one name misses the other.
MSET_TABLE(EnumDrexTradingActivityType, DrexActivitySetString, "DrexActivitySet",
           "Code/BusinessLib/TrdObjects/DrexBaseObjects", __LINE__);
using TypeDrexActivitySet = MSet<int16_t, EnumDrexTradingActivityType, 4, 256, EnumSetAllBehavior(1)>;

// This set has 26 members against the 27 values of TypeDrexTradingPrivilege, whose list starts
// with '?', so the two counts are not interchangeable.
MSET_TABLE(EnumDrexTradingPrivileges, DrexTradingPrivilegeSetString, "DrexTradingPrivilegeSet",
           "Code/BusinessLib/TrdObjects/DrexBaseObjects", __LINE__);
using TypeDrexTradingPrivilegeSet = MSet<int32_t, EnumDrexTradingPrivileges, 26, 256, EnumSetAllBehavior(1)>;

MENUM_TABLE(EnumDrexGroupState, DrexGroupStateString, 52, nullptr);
using TypeDrexGroupState = MEnum<unsigned char, EnumDrexGroupState, 52>;

// With 56 actions and 52 states, DrexMapGroupAction2State cannot be one to one: some actions share
// a resulting state, and an action cannot be recovered from its state alone.
MENUM_TABLE(EnumDrexGroupAction, DrexGroupActionString, 56, nullptr);
using TypeDrexGroupAction = MEnum<unsigned char, EnumDrexGroupAction, 56>;

// The group state that each group action leads to; actions without a state of their own give "Unknown".
const MXToY<TypeDrexGroupAction, TypeDrexGroupState>& DrexMapGroupAction2State();
