/*
 * Binds each enumeration of the trading records to a table of names and, for many of them, to
 * character or string codes, then gives the resulting field type an alias. The table macro comes
 * first, and the alias below it repeats the enumeration and, as a literal, its member count, so
 * the two must change together. Where a code string is given, its length equals that count, one
 * character per member. Enumerations whose members can be combined get a set type, either MSet
 * straight over the enumeration or MEnumSet over an element alias declared just before it.
 */
#pragma once
// Vocabularies of the trading-system records: single-value enumerations, named flag and privilege
// sets, set elements with their enumeration sets, protocol versions.

#include "MEnum.h"
#include "MEnumAlpha.h"
#include "MEnumSet.h"
#include "MEnumString.h"
#include "MSet.h"
#include "SharedEnumNames.h"
#include "WispFieldEnums.h"

// No corporate action: a blank, which no EnumTrdCorporateActionType code is.
constexpr char TrdNoCorporateAction = ' ';

// The string "RW" is the only thing here that ties codes to members, so position does the
// matching: the first character goes with the first member. Reordering the string or the
// enumeration alone would silently change what a code means. This table and CAEnumUserType carry
// codes but use MEnum with unsigned char storage, where the other coded tables use MEnumAlpha.
MENUM_TABLE(CAEnumAccessMode, CAAccessModeString, 2, "RW");
using TypeCAAccessMode = MEnum<unsigned char, CAEnumAccessMode, 2>;

MENUM_TABLE(CAEnumUserType, CAUserTypeString, 2, "EC");
using TypeCAUserType = MEnum<unsigned char, CAEnumUserType, 2>;

MENUM_TABLE(EnumFixReponseType, FixResponseTypeString, 2, "FS");
using TypeFixReponseType = MEnumAlpha<EnumFixReponseType, 2>;

// '?' is an ordinary entry and takes the first of the five positions, so the count includes it:
// '?' is at 0, 'P' at 1 and 'D' at 4. The tables below that begin with '?' or a blank count that
// entry in the same way.
MENUM_TABLE(EnumReceptionRuleTarget, ReceptionRuleTargetStr, 5, "?PFAD");
using TypeReceptionRuleTarget = MEnumAlpha<EnumReceptionRuleTarget, 5>;

MENUM_TABLE(EnumMessageRequestType, MessageRequestTypeStr, 3, "?SA");
using TypeMessageRequestType = MEnumAlpha<EnumMessageRequestType, 3>;

// Ten codes, '?' included. The first four characters match those of EnumReceptionRuleTarget, but
// 'D' is at 4 there and at 6 here, so a position taken from one enumeration must not be used in
// the other.
MENUM_TABLE(EnumParticipantType2, PartipantTypeStr, 10, "?PFAGODSLI");
using TypeParticipantType2 = MEnumAlpha<EnumParticipantType2, 10>;

MENUM_TABLE(EnumParticipantStatus, ParticipantStatusStr, 3, "?AS");
using TypeParticipantStatus = MEnumAlpha<EnumParticipantStatus, 3>;

MENUM_TABLE(EnumParticipantHeaderType, ParticipantHeaderTypeStr, 4, "?AEG");
using TypeParticipantHeaderType = MEnumAlpha<EnumParticipantHeaderType, 4>;

MENUM_TABLE(EnumTrdAllocationType, TrdAllocationTypeStr, 4, "?SME");
using TypeTrdAllocationType = MEnumAlpha<EnumTrdAllocationType, 4>;

// A user's access mode; the client keeps the logged-in user's.
MENUM_TABLE(EnumTrdAccessMode, TrdAccessModeStr, 6, "?12345");
using TypeTrdAccessMode = MEnumAlpha<EnumTrdAccessMode, 6>;

MENUM_TABLE(EnumTrdPostingAction, TrdPostingActionStr, 3, "?OC");
using TypeTrdPostingAction = MEnumAlpha<EnumTrdPostingAction, 3>;

// Nineteen codes counting '?'. The same letter sits at different positions in related
// vocabularies: 'F' is at 2 here, at 1 in EnumTrdMarketType and at 3 in EnumTrdProductSegment.
// Carrying an ordinal from one to another would pick the wrong member.
MENUM_TABLE(EnumTrdInstrumentType, TrdInstrumentTypeString, 19, "?EFISXYOZTDWBMRCHAJ");
using TypeTrdInstrumentType = MEnumAlpha<EnumTrdInstrumentType, 19>;

// The blank is a real code at position 0, not padding. Trimming the string would leave three
// characters against a count of four and shift 'M', 'H' and 'S' down by one.
MENUM_TABLE(EnumTrdHedgeSpec, TrdHedgeSpecString, 4, " MHS");
using TypeTrdHedgeSpec = MEnumAlpha<EnumTrdHedgeSpec, 4>;

// The digits are characters and skip '3', so a digit's value is not its position: '2' is at 2, but
// '4' is at 3 and '5' at 4. The letters after them are eight separate codes, not a word.
MENUM_TABLE(EnumTrdAccountType, TrdAccountTypeString, 13, " 1245INSRHOLD");
using TypeTrdAccountType = MEnumAlpha<EnumTrdAccountType, 13>;

MENUM_TABLE(EnumTrdLegPriceAlgo, TrdLegPriceAlgoString, 5, " ITMC");
using TypeTrdLegPriceAlgo = MEnumAlpha<EnumTrdLegPriceAlgo, 5>;

MENUM_TABLE(EnumTrdStripPriceAlgo, TrdStripPriceAlgoString, 2, " E");
using TypeTrdStripPriceAlgo = MEnumAlpha<EnumTrdStripPriceAlgo, 2>;

// Case matters: 'T' at 3 and 't' at 4 are different members, so folding a received code to upper
// case would merge two user types.
MENUM_TABLE(EnumTrdUserType, TrdUserTypeString, 6, " SFTtC");
using TypeTrdUserType = MEnumAlpha<EnumTrdUserType, 6>;

MENUM_TABLE(EnumTrdMarketType, TrdMarketTypeString, 17, "EFOCTDNGIRMSVWXYZ");
using TypeTrdMarketType = MEnumAlpha<EnumTrdMarketType, 17>;

MENUM_TABLE(EnumTrdClosingPriceAlgo, TrdClosingPriceAlgoString, 4, " TBA");
using TypeTrdClosingPriceAlgo = MEnumAlpha<EnumTrdClosingPriceAlgo, 4>;

MENUM_TABLE(EnumTrdStrategyExpirationTerm, TrdStrategyExpirationTermString, 3, " LO");
using TypeTrdStrategyExpirationTerm = MEnumAlpha<EnumTrdStrategyExpirationTerm, 3>;

MENUM_TABLE(EnumTrdMatchType, TrdMatchTypeString, 3, "LSI");
using TypeTrdMatchType = MEnumAlpha<EnumTrdMatchType, 3>;

// Both '?' and the blank are codes here, which pushes the digits two places along: '1' is at 2 and
// '6' at 7. A reader must not treat the two leading codes as the same value.
MENUM_TABLE(EnumTrdImlHandling, TrdImlHandlingString, 8, "? 123456");
using TypeTrdImlHandling = MEnumAlpha<EnumTrdImlHandling, 8>;

MENUM_TABLE(EnumTrdMarketMakerType, TrdMarketMakerTypeString, 6, "PDLCIO");
using TypeTrdMarketMakerType = MEnumAlpha<EnumTrdMarketMakerType, 6>;

MENUM_TABLE(EnumTrdCurrencyId, TrdCurrencyIdString, 10, "SDNGCFEUYJ");
using TypeTrdCurrencyId = MEnumAlpha<EnumTrdCurrencyId, 10>;

MENUM_TABLE(EnumTrdExoticOptionType, TrdExoticOptionTypeString, 3, " RB");
using TypeTrdExoticOptionType = MEnumAlpha<EnumTrdExoticOptionType, 3>;

// Codes are strings held in a key table of their own, beside the names. The count of 10 is written
// in the macro, in MEnumString and again in the lookup policy, and the leading 2 is written in
// both templates. An added country has to reach each of these as well as both tables.
MENUM_KEYS(EnumTrdCountryId, TrdCountryIdString, TrdCountryIdKey, 10);
using TypeTrdCountryId = MEnumString<2, EnumTrdCountryId, 10, DefaultLookupPolicy<2, EnumTrdCountryId, 10>>;

// With nullptr in place of a code string, members have names but no character codes. This is the
// one such table stored in an unsigned char; the others use uint32_t, so the storage type matters
// when a field of this type is laid out in a record.
MENUM_TABLE(EnumTrdOrderType, TrdOrderTypeString, 8, nullptr);
using TypeTrdOrderType = MEnum<unsigned char, EnumTrdOrderType, 8>;

MENUM_TABLE(EnumTrdAuctionType, TrdAuctionTypeString, 9, " GFSAUDRQ");
using TypeTrdAuctionType = MEnumAlpha<EnumTrdAuctionType, 9>;

MENUM_TABLE(EnumTrdIsinManagement, TrdIsinManagementString, 3, "NPR");
using TypeTrdIsinManagement = MEnumAlpha<EnumTrdIsinManagement, 3>;

MENUM_TABLE(EnumTrdBTFBlockSpreadCheckRule, TrdBTFBlockSpreadCheckRuleString, 4, "NIAC");
using TypeTrdBTFBlockSpreadCheckRule = MEnumAlpha<EnumTrdBTFBlockSpreadCheckRule, 4>;

MENUM_TABLE(EnumTrdBTFCommitedValidation, TrdBTFCommitedValidationString, 3, "AFB");
using TypeTrdBTFCommitedValidation = MEnumAlpha<EnumTrdBTFCommitedValidation, 3>;

// Takes its names from WispMMMonitoringModeString rather than from a list of its own, so a change
// to that table shows up here too. The macro is given no count; the 3 in the alias has to agree
// with both the shared names and the code string. The codes are the characters '0' to '2', not the
// numbers.
MENUM_SHARED(EnumTrdMMMonitoringMode, TrdMMMonitoringModeString, WispMMMonitoringModeString, "012");
using TypeTrdMMMonitoringMode = MEnumAlpha<EnumTrdMMMonitoringMode, 3>;

// The leading entry is '*' here and in EnumTrdSignatureProductType, where other tables put '?' or
// a blank. It is matched as a code like the rest and counts as one of the three.
MENUM_TABLE(EnumTrdSignatureVerb, TrdSignatureVerbString, 3, "*+-");
using TypeTrdSignatureVerb = MEnumAlpha<EnumTrdSignatureVerb, 3>;

MENUM_TABLE(EnumTrdSignatureProductType, TrdSignatureProductTypeString, 7, "*CPOUFE");
using TypeTrdSignatureProductType = MEnumAlpha<EnumTrdSignatureProductType, 7>;

// Code-less enumeration of 25 members. The count cannot be checked against a string as in the
// coded tables, so macro and alias must be kept equal by hand.
MENUM_TABLE(EnumTrdInternalEvent, TrdInternalEventString, 25, nullptr);
using TypeTrdInternalEvent = MEnum<uint32_t, EnumTrdInternalEvent, 25>;

MENUM_TABLE(EnumTrdInstrumentAttribute, TrdInstrumentAttributeString, 2, "SF");
using TypeTrdInstrumentAttribute = MEnumAlpha<EnumTrdInstrumentAttribute, 2>;

MENUM_TABLE(EnumTrdProductSegment, TrdProductSegmentString, 16, " EOFITBRCNLGVAJS");
using TypeTrdProductSegment = MEnumAlpha<EnumTrdProductSegment, 16>;

MENUM_TABLE(EnumTrdMarketMakingType, TrdMarketMakingTypeString, 2, "QO");
using TypeTrdMarketMakingType = MEnumAlpha<EnumTrdMarketMakingType, 2>;

MENUM_TABLE(EnumTrdMarketMakerObligationMode, TrdMarketMakerObligationModeString, 2, "PS");
using TypeTrdMarketMakerObligationMode = MEnumAlpha<EnumTrdMarketMakerObligationMode, 2>;

MENUM_TABLE(EnumTrdTimeOffsetReference, TrdTimeOffsetReferenceString, 2, nullptr);
using TypeTrdTimeOffsetReference = MEnum<uint32_t, EnumTrdTimeOffsetReference, 2>;

MENUM_TABLE(EnumTrdExternalProvider, TrdExternalProviderString, 5, "?BCTF");
using TypeTrdExternalProvider = MEnumAlpha<EnumTrdExternalProvider, 5>;

// None of the seven codes is a blank, which is what keeps TrdNoCorporateAction distinguishable
// from a real action. Adding a blank code here would make "no action" read as a member.
MENUM_TABLE(EnumTrdCorporateActionType, TrdCorporateActionTypeString, 7, "SRMPTDG");
using TypeTrdCorporateActionType = MEnumAlpha<EnumTrdCorporateActionType, 7>;

MENUM_TABLE(EnumTrdRiskLimitAction, TrdRiskLimitActionString, 4, "NWEC");
using TypeTrdRiskLimitAction = MEnumAlpha<EnumTrdRiskLimitAction, 4>;

MENUM_TABLE(EnumTrdExposureValueSource, TrdExposureValueSourceString, 2, "MP");
using TypeTrdExposureValueSource = MEnumAlpha<EnumTrdExposureValueSource, 2>;

MENUM_TABLE(EnumOptionDeliveryCode, TrdOptionDeliveryCodeString, 5, "NAEMU");
using TypeOptionDeliveryCode = MEnumAlpha<EnumOptionDeliveryCode, 5>;

// 'C' and 'P' also occur in EnumTrdDeliveryType, but at 0 and 1 there and at 1 and 2 here, because
// 'N' comes first. Positions therefore cannot be passed between the two.
MENUM_TABLE(EnumDeliveryCode, TrdDeliveryCodeString, 3, "NCP");
using TypeDeliveryCode = MEnumAlpha<EnumDeliveryCode, 3>;

MENUM_TABLE(EnumTrdPoMatchingAlgo, TrdPoMatchingAlgoString, 2, "FP");
using TypeTrdPoMatchingAlgo = MEnumAlpha<EnumTrdPoMatchingAlgo, 2>;

// The code string " OP" is also that of EnumTrdPmrtReferencePriceType. The aliases are still
// distinct types, because the enumeration is a template argument, so the compiler keeps the two
// vocabularies apart even though their raw characters look the same.
MENUM_TABLE(EnumTrdTradingType, TrdTradingTypeString, 3, " OP");
using TypeTrdTradingType = MEnumAlpha<EnumTrdTradingType, 3>;

MENUM_TABLE(EnumTrdObligationType, TrdObligationTypeString, 2, "QR");
using TypeTrdObligationType = MEnumAlpha<EnumTrdObligationType, 2>;

MENUM_TABLE(EnumTrdFrequency, TrdFrequencyString, 5, " MQSY");
using TypeTrdFrequency = MEnumAlpha<EnumTrdFrequency, 5>;

MENUM_TABLE(EnumTrdMessageFamily, TrdMessageFamilyString, 9, nullptr);
using TypeTrdMessageFamily = MEnum<uint32_t, EnumTrdMessageFamily, 9>;

MENUM_TABLE(EnumTrdPricingSource, TrdPricingSourceString, 5, nullptr);
using TypeTrdPricingSource = MEnum<uint32_t, EnumTrdPricingSource, 5>;

MENUM_TABLE(EnumTrdDayCountConvention, TrdDayCountConventionString, 3, nullptr);
using TypeTrdDayCountConvention = MEnum<uint32_t, EnumTrdDayCountConvention, 3>;

// Shares its names with the Wisp notification level but supplies its own codes. The order of
// "ACEWNI" has to follow the order of those shared names, since a reordering there would pair each
// name with another code.
MENUM_SHARED(EnumTrdNotificationLevel, TrdNotificationLevelString, WispNotificationLevelString, "ACEWNI");
using TypeTrdNotificationLevel = MEnumAlpha<EnumTrdNotificationLevel, 6>;

MENUM_TABLE(EnumTrdNotificationType, TrdNotificationTypeString, 5, "PCSRI");
using TypeTrdNotificationType = MEnumAlpha<EnumTrdNotificationType, 5>;

MENUM_TABLE(EnumTrdNotificationSubType, TrdNotificationSubTypeString, 7, "PAKLEMS");
using TypeTrdNotificationSubType = MEnumAlpha<EnumTrdNotificationSubType, 7>;

MENUM_SHARED(EnumTrdNotificationState, TrdNotificationStateString, WispNotificationStateString, "NK");
using TypeTrdNotificationState = MEnumAlpha<EnumTrdNotificationState, 2>;

// Same layout as the country table, with a leading 4 in place of 2 and 37 members. The alias and
// its lookup policy must agree on both numbers.
MENUM_KEYS(EnumTrdNotificationDescCode, TrdNotificationDescCodeString, TrdNotificationDescCodeKey, 37);
using TypeTrdNotificationDescCode =
    MEnumString<4, EnumTrdNotificationDescCode, 37, DefaultLookupPolicy<4, EnumTrdNotificationDescCode, 37>>;

// The order is neither alphabetical nor that of the character set: 'Z' is at 2, 'B' at 10 and 'L'
// last at 30. A position must be found by looking the code up, not by subtracting 'A'. The blank,
// all 26 capitals and 'a' to 'd' make up the 31, so upper and lower case have to stay distinct.
MENUM_TABLE(EnumTrdTenor, TrdTenorString, 31, " AZCDFEGHIBJKMNOPQRSTUVWXYabcdL");
using TypeTrdTenor = MEnumAlpha<EnumTrdTenor, 31>;

MENUM_TABLE(EnumTrdPasswordLevel, TrdPasswordLevelString, 2, nullptr);
using TypeTrdPasswordLevel = MEnum<uint32_t, EnumTrdPasswordLevel, 2>;

MENUM_TABLE(EnumTrdUserStatus, TrdUserStatusString, 3, nullptr);
using TypeTrdUserStatus = MEnum<uint32_t, EnumTrdUserStatus, 3>;

MENUM_TABLE(EnumTrdPasswordStatus, TrdPasswordStatusString, 3, nullptr);
using TypeTrdPasswordStatus = MEnum<uint32_t, EnumTrdPasswordStatus, 3>;

// The names come from a general-purpose shared table, so only the codes are specific to this type.
// Blank, 'I' and 'F' must stay in the order of that table's three entries.
MENUM_SHARED(EnumTrdAssociatedTradePriceType, TrdAssociatedTradePriceTypeString, NoneIntermediateFinalNames,
             " IF");
using TypeTrdAssociatedTradePriceType = MEnumAlpha<EnumTrdAssociatedTradePriceType, 3>;

MENUM_TABLE(EnumTrdDeactivationReason, TrdDeactivationReasonString, 4, "FSVZ");
using TypeTrdDeactivationReason = MEnumAlpha<EnumTrdDeactivationReason, 4>;

MENUM_TABLE(EnumTrdReferenceDateType, TrdReferenceDateTypeString, 5, " AEFT");
using TypeTrdReferenceDateType = MEnumAlpha<EnumTrdReferenceDateType, 5>;

MENUM_TABLE(EnumTrdPmrtMonitoringCycleFiltering, TrdPmrtMonitoringCycleFilteringString, 2, " O");
using TypeTrdPmrtMonitoringCycleFiltering = MEnumAlpha<EnumTrdPmrtMonitoringCycleFiltering, 2>;

MENUM_TABLE(EnumTrdPmrtReferencePriceType, TrdPmrtReferencePriceTypeString, 3, " OP");
using TypeTrdPmrtReferencePriceType = MEnumAlpha<EnumTrdPmrtReferencePriceType, 3>;

// A single member without a code. A second one means raising the 1 in both the macro and the
// alias.
MENUM_TABLE(EnumTrdRecordDeactivationType, TrdRecordDeactivationTypeString, 1, nullptr);
using TypeTrdRecordDeactivationType = MEnum<uint32_t, EnumTrdRecordDeactivationType, 1>;

MENUM_TABLE(EnumTrdRecordType, TrdRecordTypeString, 7, nullptr);
using TypeTrdRecordType = MEnum<uint32_t, EnumTrdRecordType, 7>;

MENUM_TABLE(EnumTrdPmrtReportType, TrdPmrtReportTypeString, 2, "RE");
using TypeTrdPmrtReportType = MEnumAlpha<EnumTrdPmrtReportType, 2>;

MENUM_TABLE(EnumTrdSpecialDatesStatus, TrdSpecialDatesStatusString, 3, nullptr);
using TypeTrdSpecialDatesStatus = MEnum<uint32_t, EnumTrdSpecialDatesStatus, 3>;

MENUM_TABLE(EnumTrdMarketFlowIndicatorInstrument, TrdMarketFlowIndicatorInstrumentString, 9, " FPOSUVWY");
using TypeTrdMarketFlowIndicatorInstrument = MEnumAlpha<EnumTrdMarketFlowIndicatorInstrument, 9>;

MENUM_TABLE(EnumTrdMarketFlowIndicatorUnderlying, TrdMarketFlowIndicatorUnderlyingString, 8, " UXECBAZ");
using TypeTrdMarketFlowIndicatorUnderlying = MEnumAlpha<EnumTrdMarketFlowIndicatorUnderlying, 8>;

// Two tables of 28 entries, names and keys, run in parallel; an entry inserted into one needs its
// partner at the same place in the other. The 28 is repeated in the alias and in its lookup
// policy.
MENUM_KEYS(EnumTrdMarketFlowIndicator, TrdMarketFlowIndicatorString, TrdMarketFlowIndicatorKey, 28);
using TypeTrdMarketFlowIndicator =
    MEnumString<2, EnumTrdMarketFlowIndicator, 28, DefaultLookupPolicy<2, EnumTrdMarketFlowIndicator, 28>>;

// Both the names and the keys are borrowed from shared tables, and the macro states no count. The
// 2 and the 24 in the alias are thus the only sizes written here, and they must follow
// GlobalEventNames and GlobalEventKeys whenever those change.
MENUM_SHARED_KEYS(EnumTrdGlobalEvent, TrdGlobalEventString, TrdGlobalEventKey, GlobalEventNames,
                  GlobalEventKeys);
using TypeTrdGlobalEvent =
    MEnumString<2, EnumTrdGlobalEvent, 24, DefaultLookupPolicy<2, EnumTrdGlobalEvent, 24>>;

MENUM_TABLE(EnumTrdCalendarDay, TrdCalendarDayString, 2, "SP");
using TypeTrdCalendarDay = MEnumAlpha<EnumTrdCalendarDay, 2>;

MENUM_TABLE(EnumAlgoName, AlgoNameString, 6, " RBAST");
using TypeAlgoName = MEnumAlpha<EnumAlgoName, 6>;

MENUM_TABLE(EnumAlgoValidity, AlgoValidityString, 2, "AM");
using TypeAlgoValidity = MEnumAlpha<EnumAlgoValidity, 2>;

MENUM_TABLE(EnumSustainedCompareWith, SustainedComparedWithString, 3, " RM");
using TypeSustainedCompareWith = MEnumAlpha<EnumSustainedCompareWith, 3>;

// MSET_TABLE takes no member count, so the 28 in the alias is the only one here and has to follow
// the enumeration. The path is a literal that must be edited by hand if the header moves, while
// __LINE__ changes whenever lines are added above. The three privilege sets after this one also
// pass EnumSetAllBehavior(0); every other set in the header passes 1. The value is part of the
// type, so changing it yields a different type.
MSET_TABLE(EnumConfigManagerPrivileges, ConfigManagerPrivilegesString, "ConfigManagerPrivileges",
           "Code/BusinessLib/TrdObjects/TrdBaseBusiness", __LINE__);
using TypeConfigManagerPrivileges =
    MSet<uint32_t, EnumConfigManagerPrivileges, 28, 1024, EnumSetAllBehavior(0)>;

// A separate enumeration with 31 members against the 28 of EnumConfigManagerPrivileges. The two
// set types are unrelated to the compiler, and a privilege's position in one says nothing about
// the other.
MSET_TABLE(EnumConfigManagerPrivilegesQora, ConfigManagerPrivilegesQoraString, "ConfigManagerPrivilegesQora",
           "Code/BusinessLib/TrdObjects/TrdBaseBusiness", __LINE__);
using TypeConfigManagerPrivilegesQora =
    MSet<uint32_t, EnumConfigManagerPrivilegesQora, 31, 1024, EnumSetAllBehavior(0)>;

MSET_TABLE(EnumConfigManagerControlUpdatePrivileges, ConfigManagerControlUpdatePrivilegesStr,
           "ConfigManagerControlUpdatePrivileges", "Code/BusinessLib/TrdObjects/TrdBaseBusiness", __LINE__);
using TypeConfigManagerControlUpdatePrivileges =
    MSet<uint32_t, EnumConfigManagerControlUpdatePrivileges, 15, 1024, EnumSetAllBehavior(0)>;

MSET_TABLE(EnumMBOPrivileges, MBOPrivilegesString, "MBOPrivileges",
           "Code/BusinessLib/TrdObjects/TrdBaseBusiness", __LINE__);
using TypeMBOPrivileges = MSet<uint32_t, EnumMBOPrivileges, 6, 256, EnumSetAllBehavior(0)>;

// The first set to pass EnumSetAllBehavior(1). Its storage is the signed int32_t where most MSet
// aliases use uint32_t, which matters to code that shifts, widens or compares the raw value.
MSET_TABLE(EnumAwayExchangeAuthorization, AwayExchangeAuthorizationString, "AwayExchangeAuthorization",
           "Code/BusinessLib/TrdObjects/TrdBaseBusiness", __LINE__);
using TypeAwayExchangeAuthorization =
    MSet<int32_t, EnumAwayExchangeAuthorization, 3, 256, EnumSetAllBehavior(1)>;

MSET_TABLE(EnumDisconnectionOperations, DisconnectionOperationsStr, "DisconnectionOperations",
           "Code/BusinessLib/TrdObjects/TrdBaseBusiness", __LINE__);
using TypeDisconnectionOperations =
    MSet<uint32_t, EnumDisconnectionOperations, 4, 512, EnumSetAllBehavior(1)>;

MSET_TABLE(EnumOeParticipantFlags, OeParticipantFlagsString, "OeParticipantFlags",
           "Code/BusinessLib/TrdObjects/TrdBaseBusiness", __LINE__);
using TypeOeParticipantFlags = MSet<uint32_t, EnumOeParticipantFlags, 10, 1024, EnumSetAllBehavior(1)>;

MSET_TABLE(EnumTrdTraderTeamList, TrdTraderTeamListString, "TrdTraderTeamList",
           "Code/BusinessLib/TrdObjects/TrdBaseBusiness", __LINE__);
using TypeTrdTraderTeamList = MSet<uint32_t, EnumTrdTraderTeamList, 26, 1024, EnumSetAllBehavior(1)>;

// Has its own enumeration of 18 members, one fewer than the 19 codes of EnumTrdInstrumentType,
// whose first code is '?'. The two are separate types with separate numbering, so an instrument
// type must be translated, not cast, to test it against this set. A new instrument type may need
// an entry in both.
MSET_TABLE(EnumTrdInstrumentTypeSet, TrdInstrumentTypeSetString, "TrdInstrumentTypeSet",
           "Code/BusinessLib/TrdObjects/TrdBaseBusiness", __LINE__);
using TypeTrdInstrumentTypeSet = MSet<uint32_t, EnumTrdInstrumentTypeSet, 18, 1024, EnumSetAllBehavior(1)>;

// Six members against the eight of EnumTrdImlHandling, whose string has '?' and a blank before its
// six digits. Positions in the two enumerations are therefore not interchangeable. Storage is a
// signed 16-bit integer, so widening a raw value with its top bit set would extend the sign.
MSET_TABLE(EnumTrdImlHandlingAutorization, TrdImlHandlingAutorizationString, "TrdImlHandlingAutorization",
           "Code/BusinessLib/TrdObjects/TrdBaseBusiness", __LINE__);
using TypeTrdImlHandlingAutorization =
    MSet<int16_t, EnumTrdImlHandlingAutorization, 6, 256, EnumSetAllBehavior(1)>;

// Passes 4096 as its fourth argument, the largest among the MSet aliases here. Like the storage
// type and the count, it is part of the type, so code using this set must go through the alias
// rather than spell the template out again.
MSET_TABLE(EnumTrdGroupFlags, TrdGroupFlagsString, "TrdGroupFlags",
           "Code/BusinessLib/TrdObjects/TrdBaseBusiness", __LINE__);
using TypeTrdGroupFlags = MSet<uint32_t, EnumTrdGroupFlags, 24, 4096, EnumSetAllBehavior(1)>;

// From here to the drop-copy participant flags the enumeration is named directly and the set's own
// name is passed as a string. In this case that string ends in "Set" although the enumeration's
// name does not, so the alias and the string are the pair to keep alike.
MSET_TABLE(EnumTrdRiskTriggeredLimits, TrdRiskTriggeredLimitsString, "TrdRiskTriggeredLimitsSet",
           "Code/BusinessLib/TrdObjects/TrdBaseBusiness", __LINE__);
using TypeTrdRiskTriggeredLimitsSet =
    MSet<uint16_t, EnumTrdRiskTriggeredLimits, 10, 1024, EnumSetAllBehavior(1)>;

MSET_TABLE(EnumTrdExchangeFlag, TrdExchangeFlagString, "TrdExchangeFlagSet",
           "Code/BusinessLib/TrdObjects/TrdBaseBusiness", __LINE__);
using TypeTrdExchangeFlagSet = MSet<uint32_t, EnumTrdExchangeFlag, 6, 256, EnumSetAllBehavior(1)>;

MSET_TABLE(EnumTrdCpuFlags, TrdCpuFlagsString, "TrdCpuFlagSet", "Code/BusinessLib/TrdObjects/TrdBaseBusiness",
           __LINE__);
using TypeTrdCpuFlagSet = MSet<uint32_t, EnumTrdCpuFlags, 3, 1024, EnumSetAllBehavior(1)>;

MSET_TABLE(EnumTrdClearingApiFlags, TrdClearingApiFlagsString, "TrdClearingApiFlagSet",
           "Code/BusinessLib/TrdObjects/TrdBaseBusiness", __LINE__);
using TypeTrdClearingApiFlagSet = MSet<uint32_t, EnumTrdClearingApiFlags, 4, 256, EnumSetAllBehavior(1)>;

MSET_TABLE(EnumTrdAtrParticipantFlag, TrdAtrParticipantFlagString, "TrdAtrParticipantFlagSet",
           "Code/BusinessLib/TrdObjects/TrdBaseBusiness", __LINE__);
using TypeTrdAtrParticipantFlagSet = MSet<uint32_t, EnumTrdAtrParticipantFlag, 2, 256, EnumSetAllBehavior(1)>;

MSET_TABLE(EnumTraderParticipantFlags, TraderParticipantFlagsString, "TraderParticipantFlags",
           "Code/BusinessLib/TrdObjects/TrdBaseBusiness", __LINE__);
using TypeTraderParticipantFlags = MSet<uint32_t, EnumTraderParticipantFlags, 1, 1024, EnumSetAllBehavior(1)>;

MSET_TABLE(EnumParticipantInDropCopyFlags, ParticipantInDropCopyFlagsString, "ParticipantInDropCopyFlags",
           "Code/BusinessLib/TrdObjects/TrdBaseBusiness", __LINE__);
using TypeParticipantInDropCopyFlags =
    MSet<uint32_t, EnumParticipantInDropCopyFlags, 1, 1024, EnumSetAllBehavior(1)>;

// From here on a set is built in two steps: the element type first, then MEnumSet over that
// element alias. The member count now appears three times, in the macro, the element type and the
// set, and all three must match. TrdStrategyTypeString is also the name table of
// EnumTrdPricingAlgoCascadeFlags further down, so a new strategy type affects both.
MENUM_TABLE(EnumTrdStrategyType, TrdStrategyTypeString, 1, nullptr);
using TypeTrdStrategyType = MEnum<uint32_t, EnumTrdStrategyType, 1>;
using TypeTrdStrategyTypeSet = MEnumSet<TypeTrdStrategyType, 1, EnumSetAllBehavior(1)>;

// All 26 capitals are used, with 'F', 'Q' and 'L' moved to the front: 'F' is at 0, 'A' at 3 and
// 'G' at 8. Computing a position as code minus 'A' would give 0 for 'A' and pick the member of
// 'F'. No capital is left for another cycle.
MENUM_TABLE(EnumTrdCycleId, TrdCycleIdString, 26, "FQLABCDEGHIJKMNOPRSTUVWXYZ");
using TypeTrdCycleId = MEnumAlpha<EnumTrdCycleId, 26>;
using TypeTrdCycleIdSet = MEnumSet<TypeTrdCycleId, 26, EnumSetAllBehavior(1)>;

MENUM_TABLE(EnumTrdExchangeId, TrdExchangeIdString, 2, "MT");
using TypeTrdExchangeId = MEnumAlpha<EnumTrdExchangeId, 2>;
using TypeTrdExchangeIdSet = MEnumSet<TypeTrdExchangeId, 2, EnumSetAllBehavior(1)>;

// Names are shared with the Wisp delivery type, while the codes and the set are defined here. The
// two entries of "CP" must keep the order of the shared names.
MENUM_SHARED(EnumTrdDeliveryType, TrdDeliveryTypeString, WispDeliveryTypeString, "CP");
using TypeTrdDeliveryType = MEnumAlpha<EnumTrdDeliveryType, 2>;
using TypeTrdDeliveryTypeSet = MEnumSet<TypeTrdDeliveryType, 2, EnumSetAllBehavior(1)>;

// '7', '8' and '9' are codes in the form of characters and sit at 7, 8 and 9 only because seven
// letters precede them. Inserting a code before them would break that coincidence, so nothing
// should rely on it.
MENUM_TABLE(EnumTrdProcessingFlags, TrdProcessingFlagsString, 12, "SPMCFDV789AU");
using TypeTrdProcessingFlags = MEnumAlpha<EnumTrdProcessingFlags, 12>;
using TypeTrdProcessingFlagsSet = MEnumSet<TypeTrdProcessingFlags, 12, EnumSetAllBehavior(1)>;

MENUM_TABLE(EnumTrdParticipantFlags, TrdParticipantFlagsString, 13, "BFSURMNOP9TIQ");
using TypeTrdParticipantFlags = MEnumAlpha<EnumTrdParticipantFlags, 13>;
using TypeTrdParticipantFlagsSet = MEnumSet<TypeTrdParticipantFlags, 13, EnumSetAllBehavior(1)>;

MENUM_TABLE(EnumTrdStrategyControl, TrdStrategyControlString, 12, nullptr);
using TypeTrdStrategyControl = MEnum<uint32_t, EnumTrdStrategyControl, 12>;
using TypeTrdStrategyControlSet = MEnumSet<TypeTrdStrategyControl, 12, EnumSetAllBehavior(1)>;

// The blank is a member of the enumeration and so also one of the five possible elements of the
// set. An empty set and a set holding only the blank mode are different values.
MENUM_TABLE(EnumTrdDurationMode, TrdDurationModeString, 5, " DELO");
using TypeTrdDurationMode = MEnumAlpha<EnumTrdDurationMode, 5>;
using TypeTrdDurationModeSet = MEnumSet<TypeTrdDurationMode, 5, EnumSetAllBehavior(1)>;

MENUM_TABLE(EnumTrdCircuitBreakerAction, TrdCircuitBreakerActionString, 1, "D");
using TypeTrdCircuitBreakerAction = MEnumAlpha<EnumTrdCircuitBreakerAction, 1>;
using TypeTrdCircuitBreakerActionSet = MEnumSet<TypeTrdCircuitBreakerAction, 1, EnumSetAllBehavior(1)>;

// The digit codes start after nine letters, so '1' is at 9 and '9' at 17, followed by 'A', 'L' and
// 'S' up to 20. A digit's numeric value must not be used as its position.
MENUM_TABLE(EnumTrdFirmFlags, TrdFirmFlagsString, 21, "FTMDPNRBC123456789ALS");
using TypeTrdFirmFlags = MEnumAlpha<EnumTrdFirmFlags, 21>;
using TypeTrdFirmFlagsSet = MEnumSet<TypeTrdFirmFlags, 21, EnumSetAllBehavior(1)>;

MENUM_TABLE(EnumTrdTraderFlags, TrdTraderFlagsString, 13, "TMQRPNBCLOFAK");
using TypeTrdTraderFlags = MEnumAlpha<EnumTrdTraderFlags, 13>;
using TypeTrdTraderFlagsSet = MEnumSet<TypeTrdTraderFlags, 13, EnumSetAllBehavior(1)>;

MENUM_TABLE(EnumTrdInstrumentCreationFlags, TrdInstrumentCreationFlagsString, 2, "SI");
using TypeTrdInstrumentCreationFlags = MEnumAlpha<EnumTrdInstrumentCreationFlags, 2>;
using TypeTrdInstrumentCreationFlagsSet = MEnumSet<TypeTrdInstrumentCreationFlags, 2, EnumSetAllBehavior(1)>;

MENUM_TABLE(EnumTrdStopBehaviour, TrdStopBehaviourString, 5, "TAMCL");
using TypeTrdStopBehaviour = MEnumAlpha<EnumTrdStopBehaviour, 5>;
using TypeTrdStopBehaviourSet = MEnumSet<TypeTrdStopBehaviour, 5, EnumSetAllBehavior(1)>;

MENUM_TABLE(EnumTrdIcebergBehaviour, TrdIcebergBehaviourString, 2, "CD");
using TypeTrdIcebergBehaviour = MEnumAlpha<EnumTrdIcebergBehaviour, 2>;
using TypeTrdIcebergBehaviourSet = MEnumSet<TypeTrdIcebergBehaviour, 2, EnumSetAllBehavior(1)>;

MENUM_TABLE(EnumTrdMarketOrderBehaviour, TrdMarketOrderBehaviourString, 1, "C");
using TypeTrdMarketOrderBehaviour = MEnumAlpha<EnumTrdMarketOrderBehaviour, 1>;
using TypeTrdMarketOrderBehaviourSet = MEnumSet<TypeTrdMarketOrderBehaviour, 1, EnumSetAllBehavior(1)>;

MENUM_TABLE(EnumTrdBTFBehaviour, TrdBTFBehaviourString, 5, "BOTAC");
using TypeTrdBTFBehaviour = MEnumAlpha<EnumTrdBTFBehaviour, 5>;
using TypeTrdBTFBehaviourSet = MEnumSet<TypeTrdBTFBehaviour, 5, EnumSetAllBehavior(1)>;

// Case separates several members: 'A' and 'a', 'O' and 'o', 'R' and 'r', 'P' and 'p' are all
// distinct rules. Upper-casing the codes would fold the 18 entries into 14.
MENUM_TABLE(EnumTrdSystemRulesFlag, TrdSystemRulesFlagString, 18, "NCOHRSPLAaFEorpVUT");
using TypeTrdSystemRulesFlag = MEnumAlpha<EnumTrdSystemRulesFlag, 18>;
using TypeTrdSystemRulesFlagSet = MEnumSet<TypeTrdSystemRulesFlag, 18, EnumSetAllBehavior(1)>;

MENUM_TABLE(EnumTrdStrategyProfileFlags, TrdStrategyProfileFlagsString, 1, "S");
using TypeTrdStrategyProfileFlags = MEnumAlpha<EnumTrdStrategyProfileFlags, 1>;
using TypeTrdStrategyProfileFlagsSet = MEnumSet<TypeTrdStrategyProfileFlags, 1, EnumSetAllBehavior(1)>;

// Elements without character codes can still form a set: MEnumSet takes the element type, here an
// MEnum over uint32_t, in the same way as an MEnumAlpha.
MENUM_TABLE(EnumTrdUnderlyingEvent, TrdUnderlyingEventString, 15, nullptr);
using TypeTrdUnderlyingEvent = MEnum<uint32_t, EnumTrdUnderlyingEvent, 15>;
using TypeTrdUnderlyingEventSet = MEnumSet<TypeTrdUnderlyingEvent, 15, EnumSetAllBehavior(1)>;

MENUM_TABLE(EnumTrdScheduleFlags, TrdScheduleFlagsString, 3, "BSG");
using TypeTrdScheduleFlags = MEnumAlpha<EnumTrdScheduleFlags, 3>;
using TypeTrdScheduleFlagsSet = MEnumSet<TypeTrdScheduleFlags, 3, EnumSetAllBehavior(1)>;

MENUM_TABLE(EnumTrdCalendarFlags, TrdCalendarFlagsString, 1, "G");
using TypeTrdCalendarFlags = MEnumAlpha<EnumTrdCalendarFlags, 1>;
using TypeTrdCalendarFlagsSet = MEnumSet<TypeTrdCalendarFlags, 1, EnumSetAllBehavior(1)>;

MENUM_TABLE(EnumTrdMarketRulesByStateFlags, TrdMarketRulesByStateFlagsString, 1, "A");
using TypeTrdMarketRulesByStateFlags = MEnumAlpha<EnumTrdMarketRulesByStateFlags, 1>;
using TypeTrdMarketRulesByStateFlagsSet = MEnumSet<TypeTrdMarketRulesByStateFlags, 1, EnumSetAllBehavior(1)>;

MENUM_TABLE(EnumTrdPricingFlags, TrdPricingFlagsString, 3, nullptr);
using TypeTrdPricingFlags = MEnum<uint32_t, EnumTrdPricingFlags, 3>;
using TypeTrdPricingFlagsSet = MEnumSet<TypeTrdPricingFlags, 3, EnumSetAllBehavior(1)>;

// Seven days need seven distinct letters, so 'H' and 'U' are used where 'T' and 'S' are already
// taken. Replacing them with the days' own initials would produce duplicate codes.
MENUM_TABLE(EnumTrdOpeningDays, TrdOpeningDaysString, 7, "MTWHFSU");
using TypeTrdOpeningDays = MEnumAlpha<EnumTrdOpeningDays, 7>;
using TypeTrdOpeningDaysSet = MEnumSet<TypeTrdOpeningDays, 7, EnumSetAllBehavior(1)>;

MENUM_TABLE(EnumTrdTradeProcessingFlags, TrdTradeProcessingFlagsString, 1, "B");
using TypeTrdTradeProcessingFlags = MEnumAlpha<EnumTrdTradeProcessingFlags, 1>;
using TypeTrdTradeProcessingFlagsSet = MEnumSet<TypeTrdTradeProcessingFlags, 1, EnumSetAllBehavior(1)>;

MENUM_TABLE(EnumTrdPmrtTypeOfStatistics, TrdPmrtTypeOfStatisticsString, 3, "CTE");
using TypeTrdPmrtTypeOfStatistics = MEnumAlpha<EnumTrdPmrtTypeOfStatistics, 3>;
using TypeTrdPmrtTypeOfStatisticsSet = MEnumSet<TypeTrdPmrtTypeOfStatistics, 3, EnumSetAllBehavior(1)>;

MENUM_TABLE(EnumTrdPmrtMonitoringFlag, TrdPmrtMonitoringFlagString, 2, "BS");
using TypeTrdPmrtMonitoringFlag = MEnumAlpha<EnumTrdPmrtMonitoringFlag, 2>;
using TypeTrdPmrtMonitoringFlagSet = MEnumSet<TypeTrdPmrtMonitoringFlag, 2, EnumSetAllBehavior(1)>;

// Reuses the names of EnumTrdStrategyType, so this must stay below that table. The enumeration is
// its own type with its own count: if a strategy type is added, the 1 in both the element type and
// the set here has to grow with the shared names.
MENUM_SHARED(EnumTrdPricingAlgoCascadeFlags, TrdPricingAlgoCascadeFlagsString, TrdStrategyTypeString,
             nullptr);
using TypeTrdPricingAlgoCascadeFlags = MEnum<uint32_t, EnumTrdPricingAlgoCascadeFlags, 1>;
using TypeTrdPricingAlgoCascadeFlagsSet = MEnumSet<TypeTrdPricingAlgoCascadeFlags, 1, EnumSetAllBehavior(1)>;

// No separate key table is passed, so the version names themselves serve as the lookup keys.
// Rewording a name therefore changes the key that is matched, unlike in the tables with separate
// keys, where a name can be edited freely. The 17 appears in the macro, the element type, its
// lookup policy and the set.
MENUM_SELF_KEYS(EnumOEProtocolVersion, OEProtocolVersionString, 17);
using TypeOEProtocolVersion =
    MEnumString<2, EnumOEProtocolVersion, 17, DefaultLookupPolicy<2, EnumOEProtocolVersion, 17>>;
using TypeOEProtocolVersionSet = MEnumSet<TypeOEProtocolVersion, 17, EnumSetAllBehavior(1)>;

// Versions here have their own enumeration of seven, apart from the order-entry and FIX DC ones,
// and only a single-value type is defined. Combining several of them would need an MEnumSet alias
// like those of its two neighbours.
MENUM_SELF_KEYS(EnumFixProtocolVersion, FixProtocolVersionString, 7);
using TypeFixProtocolVersion =
    MEnumString<2, EnumFixProtocolVersion, 7, DefaultLookupPolicy<2, EnumFixProtocolVersion, 7>>;

// A single version, yet it still gets a set type, so code can handle it in the same way as the
// 17-member OE set. A second version means raising the 1 in the macro, the element type, the
// lookup policy and the set.
MENUM_SELF_KEYS(EnumFixDCProtocolVersion, FixDCProtocolVersionString, 1);
using TypeFixDCProtocolVersion =
    MEnumString<2, EnumFixDCProtocolVersion, 1, DefaultLookupPolicy<2, EnumFixDCProtocolVersion, 1>>;
using TypeFixDCProtocolVersionSet = MEnumSet<TypeFixDCProtocolVersion, 1, EnumSetAllBehavior(1)>;
