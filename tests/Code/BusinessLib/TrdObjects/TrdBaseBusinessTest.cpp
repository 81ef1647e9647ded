/*
 * Pins the enumeration tables of the trading objects: their sizes, end names, one-character codes,
 * two- or four-character keys, and the bit sets built on them. A member's index ties these
 * together, since a code or key lookup yields an index, the index selects the name, and in a set
 * it selects the bit. The broad tests hand whole lists of types to the shared checks of
 * EnumTableChecks.h, and the later tests pin single facts those lists do not spell out. Inserting,
 * removing or reordering a table entry therefore tends to break several tests at once.
 */
#include "TrdBaseBusiness.h"

#include "../EnumTableChecks.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace
{
using AccessMode = MEnumAlpha<EnumTrdAccessMode, 6>;

// Covers the access mode in both directions: its name table by index, and the lookup that turns
// received text into a one-character code. Text that matches neither a code nor a name must end as
// the default '?', not as an error or as the previous value.
TEST(TrdBaseBusiness, AccessMode)
{
    ExpectAlphaTable<AccessMode>();
    EXPECT_STREQ("Unknown", TrdAccessModeStr[0]);
    // Index 5 is the last of the six entries that the alias declares, so this and the check of
    // index 0 hold both ends of the table in place.
    EXPECT_STREQ("MarketOfficial", TrdAccessModeStr[5]);
    EXPECT_EQ('?', AccessMode::sDefaultVal);

    // The login reply gives the mode as a code or as a name.
    const struct
    {
        // The rows cover a code, a full name and the misses. 6 is one past the highest numeric
        // code used here, superuser differs from SuperUser only in case, and the empty text has
        // length 0; these three give '?'.
        const char* text;
        char code;
    } cases[] = {{"2", '2'}, {"SuperUser", '3'}, {"5", '5'}, {"6", '?'}, {"superuser", '?'}, {"", '?'}};
    for (const auto& c : cases)
    {
        // The start value '1' is not expected by any row. A lookup that left the variable
        // untouched on a miss would therefore fail here instead of passing by luck.
        char code = '1';
        AccessMode::FindSet(code, c.text, std::strlen(c.text));
        EXPECT_EQ(c.code, code) << c.text;
    }
}

// Works through the tables in bulk: first the names, then the keys, then the checks that take a
// list of types. A type can belong to several lists, because having a one-character code, having
// distinct names and having longer keys are separate properties. A new enumeration needs a row
// here and a place in the lists that fit it.
TEST(TrdBaseBusiness, Tables)
{
    // A row holds a label, the table, the expected number of entries, and the expected first and
    // last names. For EnumTrdAccessMode that is 6 entries from Unknown at index 0 to
    // MarketOfficial at index 5. Tables with a single entry repeat the same name as first and
    // last, as PMRT does. SetTableRow takes the set type instead of an array. The rows do not
    // state the names in between, so a swap in the middle of a table has to be caught by other
    // checks.
    const EnumTableRow rows[] = {
        TableRow("CAEnumAccessMode", CAAccessModeString, 2, "ReadOnly", "ReadWrite"),
        TableRow("CAEnumUserType", CAUserTypeString, 2, "Executing", "Clearing"),
        TableRow("EnumFixReponseType", FixResponseTypeString, 2, "Full", "Standard"),
        TableRow("EnumReceptionRuleTarget", ReceptionRuleTargetStr, 5, "Unknown", "Decision"),
        TableRow("EnumMessageRequestType", MessageRequestTypeStr, 3, "Unknown", "All"),
        TableRow("EnumParticipantType2", PartipantTypeStr, 10, "Unknown", "FixDcParticipant"),
        TableRow("EnumParticipantStatus", ParticipantStatusStr, 3, "Unknown", "Suspended"),
        TableRow("EnumParticipantHeaderType", ParticipantHeaderTypeStr, 4, "Unknown", "G0"),
        TableRow("EnumTrdAllocationType", TrdAllocationTypeStr, 4, "Unknown", "External"),
        TableRow("EnumTrdAccessMode", TrdAccessModeStr, 6, "Unknown", "MarketOfficial"),
        TableRow("EnumTrdPostingAction", TrdPostingActionStr, 3, "Unknown", "Closing"),
        TableRow("EnumTrdInstrumentType", TrdInstrumentTypeString, 19, "Unknown", "Credit"),
        TableRow("EnumTrdHedgeSpec", TrdHedgeSpecString, 4, "Default", "Speculator"),
        TableRow("EnumTrdAccountType", TrdAccountTypeString, 13, "Default", "Shareholder NonClient"),
        TableRow("EnumTrdLegPriceAlgo", TrdLegPriceAlgoString, 5, "None", "CombinedMarket"),
        TableRow("EnumTrdStripPriceAlgo", TrdStripPriceAlgoString, 2, "None",
                 "ReferencePricePreferredBidAskExcluded"),
        TableRow("EnumTrdUserType", TrdUserTypeString, 6, "None", "Clearer"),
        TableRow("EnumTrdMarketType", TrdMarketTypeString, 17, "Equity", "Other_Z"),
        TableRow("EnumTrdClosingPriceAlgo", TrdClosingPriceAlgoString, 4, "None", "Last Ask"),
        TableRow("EnumTrdStrategyExpirationTerm", TrdStrategyExpirationTermString, 3, "None",
                 "ExpiryIfNoOrder"),
        TableRow("EnumTrdMatchType", TrdMatchTypeString, 3, "Leg", "Implied"),
        TableRow("EnumTrdImlHandling", TrdImlHandlingString, 8, "Unknown", "No Flash"),
        TableRow("EnumTrdMarketMakerType", TrdMarketMakerTypeString, 6, "Primary", "Other"),
        TableRow("EnumTrdCurrencyId", TrdCurrencyIdString, 10, "SEK", "GBX"),
        TableRow("EnumTrdExoticOptionType", TrdExoticOptionTypeString, 3, "Empty", "Binary"),
        TableRow("EnumTrdCountryId", TrdCountryIdString, 10, "UnitedStates", "Italy"),
        TableRow("EnumTrdOrderType", TrdOrderTypeString, 8, "None", "Auction Initial"),
        TableRow("EnumTrdAuctionType", TrdAuctionTypeString, 9, "Unknown", "QualifiedCross"),
        TableRow("EnumTrdIsinManagement", TrdIsinManagementString, 3, "IsinNotRequired", "IsinOnRequest"),
        TableRow("EnumTrdBTFBlockSpreadCheckRule", TrdBTFBlockSpreadCheckRuleString, 4, "NoValidation",
                 "InsideClientBidAsk"),
        TableRow("EnumTrdBTFCommitedValidation", TrdBTFCommitedValidationString, 3, "AtTrade", "Both"),
        TableRow("EnumTrdMMMonitoringMode", TrdMMMonitoringModeString, 3, "Automatic", "Forced"),
        TableRow("EnumTrdSignatureVerb", TrdSignatureVerbString, 3, "Any", "Sell"),
        TableRow("EnumTrdSignatureProductType", TrdSignatureProductTypeString, 7, "Any", "Equity"),
        TableRow("EnumTrdInternalEvent", TrdInternalEventString, 25, "None", "Custom2"),
        TableRow("EnumTrdInstrumentAttribute", TrdInstrumentAttributeString, 2, "Standard", "Flex"),
        TableRow("EnumTrdProductSegment", TrdProductSegmentString, 16, "None", "Strategy"),
        TableRow("EnumTrdMarketMakingType", TrdMarketMakingTypeString, 2, "Quote", "Order"),
        TableRow("EnumTrdMarketMakerObligationMode", TrdMarketMakerObligationModeString, 2, "Standard",
                 "SnapShot"),
        TableRow("EnumTrdTimeOffsetReference", TrdTimeOffsetReferenceString, 2, "GroupStateStart",
                 "GroupStateEnd"),
        TableRow("EnumTrdExternalProvider", TrdExternalProviderString, 5, "Unknown", "Forth"),
        TableRow("EnumTrdCorporateActionType", TrdCorporateActionTypeString, 7, "Split", "Generic"),
        TableRow("EnumTrdRiskLimitAction", TrdRiskLimitActionString, 4, "None", "CancelOnly"),
        TableRow("EnumTrdExposureValueSource", TrdExposureValueSourceString, 2, "MarginRate", "Price"),
        TableRow("EnumOptionDeliveryCode", TrdOptionDeliveryCodeString, 5, "None",
                 "EuropeanOptionPhysicalDelivery"),
        TableRow("EnumDeliveryCode", TrdDeliveryCodeString, 3, "None", "PhysicalDelivery"),
        TableRow("EnumTrdPoMatchingAlgo", TrdPoMatchingAlgoString, 2, "FIFO", "PreferencedMM"),
        TableRow("EnumTrdTradingType", TrdTradingTypeString, 3, "None", "PreferencedOrder"),
        TableRow("EnumTrdObligationType", TrdObligationTypeString, 2, "Quoting", "Rfq"),
        TableRow("EnumTrdFrequency", TrdFrequencyString, 5, "None", "Yearly"),
        TableRow("EnumTrdMessageFamily", TrdMessageFamilyString, 9, "None", "Equity"),
        TableRow("EnumTrdPricingSource", TrdPricingSourceString, 5, "None", "Bloomberg"),
        TableRow("EnumTrdDayCountConvention", TrdDayCountConventionString, 3, "Act_365", "30_360"),
        TableRow("EnumTrdNotificationLevel", TrdNotificationLevelString, 6, "Alert", "Informational"),
        TableRow("EnumTrdNotificationType", TrdNotificationTypeString, 5, "PreTrade Validation",
                 "Pricing Calculation"),
        TableRow("EnumTrdNotificationSubType", TrdNotificationSubTypeString, 7, "Price Control Measure",
                 "Settlement Price"),
        TableRow("EnumTrdNotificationState", TrdNotificationStateString, 2, "New", "Acknowledged"),
        TableRow("EnumTrdNotificationDescCode", TrdNotificationDescCodeString, 37, "",
                 "ReferenceCalculation has not been set"),
        TableRow("EnumTrdTenor", TrdTenorString, 31, "None", "30Years"),
        TableRow("EnumTrdPasswordLevel", TrdPasswordLevelString, 2, "Local", "Environment"),
        TableRow("EnumTrdUserStatus", TrdUserStatusString, 3, "Active", "Deactivated"),
        TableRow("EnumTrdPasswordStatus", TrdPasswordStatusString, 3, "Active", "Temporary"),
        TableRow("EnumTrdAssociatedTradePriceType", TrdAssociatedTradePriceTypeString, 3, "None", "Final"),
        TableRow("EnumTrdDeactivationReason", TrdDeactivationReasonString, 4, "FastMarket", "Other"),
        TableRow("EnumTrdReferenceDateType", TrdReferenceDateTypeString, 5, "None", "LastTrade"),
        TableRow("EnumTrdPmrtMonitoringCycleFiltering", TrdPmrtMonitoringCycleFilteringString, 2, "None",
                 "OnOpenInterestChange"),
        TableRow("EnumTrdPmrtReferencePriceType", TrdPmrtReferencePriceTypeString, 3, "None",
                 "UnderlyingPreviousClose"),
        TableRow("EnumTrdRecordDeactivationType", TrdRecordDeactivationTypeString, 1, "PMRT", "PMRT"),
        TableRow("EnumTrdRecordType", TrdRecordTypeString, 7, "Undefined", "TraderGroup"),
        TableRow("EnumTrdPmrtReportType", TrdPmrtReportTypeString, 2, "InterestRate", "Equity"),
        TableRow("EnumTrdSpecialDatesStatus", TrdSpecialDatesStatusString, 3, "Default", "Manual"),
        TableRow("EnumTrdMarketFlowIndicatorInstrument", TrdMarketFlowIndicatorInstrumentString, 9,
                 "Undefined", "StrategiesOnInterCommodities"),
        TableRow("EnumTrdMarketFlowIndicatorUnderlying", TrdMarketFlowIndicatorUnderlyingString, 8,
                 "Undefined", "Other"),
        TableRow("EnumTrdMarketFlowIndicator", TrdMarketFlowIndicatorString, 28, "Undefined",
                 "StrategiesOnInterCommodities-Index"),
        TableRow("EnumTrdGlobalEvent", TrdGlobalEventString, 24, "None", "EndPostTrading"),
        TableRow("EnumTrdCalendarDay", TrdCalendarDayString, 2, "T", "T-1"),
        TableRow("EnumAlgoName", AlgoNameString, 6, "None", "TheoreticalSSF"),
        TableRow("EnumAlgoValidity", AlgoValidityString, 2, "All", "EOM"),
        TableRow("EnumSustainedCompareWith", SustainedComparedWithString, 3, "None", "LastAndMidMarket"),
        SetTableRow<TypeConfigManagerPrivileges>("EnumConfigManagerPrivileges", 28, "AllocationUser",
                                                 "Exchange"),
        SetTableRow<TypeConfigManagerPrivilegesQora>("EnumConfigManagerPrivilegesQora", 31,
                                                     "DrexBoardLotItem", "PricingAlgoCascade"),
        SetTableRow<TypeConfigManagerControlUpdatePrivileges>("EnumConfigManagerControlUpdatePrivileges", 15,
                                                              "CpuStatus", "GlobalEvent"),
        SetTableRow<TypeMBOPrivileges>("EnumMBOPrivileges", 6, "OrderCancel", "PriceUpdate"),
        SetTableRow<TypeAwayExchangeAuthorization>("EnumAwayExchangeAuthorization", 3, "POrdersEnabled",
                                                   "SOrdersEnabled"),
        SetTableRow<TypeDisconnectionOperations>("EnumDisconnectionOperations", 4, "CancelTraderOrders",
                                                 "CancelFirmQuotes"),
        SetTableRow<TypeOeParticipantFlags>("EnumOeParticipantFlags", 10, "ConfirmMakeOrTake", "Flag10"),
        SetTableRow<TypeTrdTraderTeamList>("EnumTrdTraderTeamList", 26, "A", "Z"),
        SetTableRow<TypeTrdInstrumentTypeSet>("EnumTrdInstrumentTypeSet", 18, "Equity", "Credit"),
        SetTableRow<TypeTrdImlHandlingAutorization>("EnumTrdImlHandlingAutorization", 6, "Normal", "NoFlash"),
        SetTableRow<TypeTrdGroupFlags>("EnumTrdGroupFlags", 24, "AutoInstrumentCreationAllowed",
                                       "Rank1BasedOnMarketInfo"),
        SetTableRow<TypeTrdRiskTriggeredLimitsSet>("EnumTrdRiskTriggeredLimits", 10, "TraderLimit",
                                                   "MaximumTrigger"),
        SetTableRow<TypeTrdExchangeFlagSet>("EnumTrdExchangeFlag", 6, "RiskLimitsEnabled",
                                            "TradingSessionRecoveryEnabled"),
        SetTableRow<TypeTrdCpuFlagSet>("EnumTrdCpuFlags", 3, "GlobalForwarder", "SubSystemResponder"),
        SetTableRow<TypeTrdClearingApiFlagSet>("EnumTrdClearingApiFlags", 4,
                                               "DoNotCopyUnderlyingToInstrument", "SendAPS7Digits"),
        SetTableRow<TypeTrdAtrParticipantFlagSet>("EnumTrdAtrParticipantFlag", 2, "BasisOnCloseExecution",
                                                  "BasisOnCloseEODPricing"),
        SetTableRow<TypeTraderParticipantFlags>("EnumTraderParticipantFlags", 1, "Flag1", "Flag1"),
        SetTableRow<TypeParticipantInDropCopyFlags>("EnumParticipantInDropCopyFlags", 1, "Flag1", "Flag1"),
        TableRow("EnumTrdStrategyType", TrdStrategyTypeString, 1, "None", "None"),
        TableRow("EnumTrdCycleId", TrdCycleIdString, 26, "Front", "Z"),
        TableRow("EnumTrdExchangeId", TrdExchangeIdString, 2, "CarvellExchange", "PellamExchange"),
        TableRow("EnumTrdDeliveryType", TrdDeliveryTypeString, 2, "Cash", "Physical"),
        TableRow("EnumTrdProcessingFlags", TrdProcessingFlagsString, 12, "SentToSmf",
                 "BasisOnUnderlyingClose"),
        TableRow("EnumTrdParticipantFlags", TrdParticipantFlagsString, 13, "OnBehalf",
                 "FirmDropCopyWithQuote"),
        TableRow("EnumTrdStrategyControl", TrdStrategyControlString, 12, "ContinuousImpliedAllowed",
                 "CalculateMaxValue"),
        TableRow("EnumTrdDurationMode", TrdDurationModeString, 5, "None", "ActiveUntilNoOpenInterest"),
        TableRow("EnumTrdCircuitBreakerAction", TrdCircuitBreakerActionString, 1, "DeleteIncomingOrder",
                 "DeleteIncomingOrder"),
        TableRow("EnumTrdFirmFlags", TrdFirmFlagsString, 21, "FirmDisabled", "Test"),
        TableRow("EnumTrdTraderFlags", TrdTraderFlagsString, 13, "TraderDisabled", "FloorBroker"),
        TableRow("EnumTrdInstrumentCreationFlags", TrdInstrumentCreationFlagsString, 2,
                 "DuplicateStrikeAllowed", "ReuseInactiveInstrument"),
        TableRow("EnumTrdStopBehaviour", TrdStopBehaviourString, 5, "TriggerStopOnEntry",
                 "TriggerPriceOutsideLimitAllowed"),
        TableRow("EnumTrdIcebergBehaviour", TrdIcebergBehaviourString, 2, "CancelOnAuction",
                 "DailyIcebergOnly"),
        TableRow("EnumTrdMarketOrderBehaviour", TrdMarketOrderBehaviourString, 1,
                 "CancelIfNoOppositeAtOpening", "CancelIfNoOppositeAtOpening"),
        TableRow("EnumTrdBTFBehaviour", TrdBTFBehaviourString, 5, "BlockTradeAllowed", "CheckCombinedMarket"),
        TableRow("EnumTrdSystemRulesFlag", TrdSystemRulesFlagString, 18, "NegativePriceAllowed",
                 "ExpiryFurtherThanSymbolAllowed"),
        TableRow("EnumTrdStrategyProfileFlags", TrdStrategyProfileFlagsString, 1, "FutureStrip",
                 "FutureStrip"),
        TableRow("EnumTrdUnderlyingEvent", TrdUnderlyingEventString, 15, "Error", "Delayed"),
        TableRow("EnumTrdScheduleFlags", TrdScheduleFlagsString, 3, "BusinessDay", "Global"),
        TableRow("EnumTrdCalendarFlags", TrdCalendarFlagsString, 1, "Global", "Global"),
        TableRow("EnumTrdMarketRulesByStateFlags", TrdMarketRulesByStateFlagsString, 1, "Flag1", "Flag1"),
        TableRow("EnumTrdPricingFlags", TrdPricingFlagsString, 3, "ReturnValues", "BulkPricing"),
        TableRow("EnumTrdOpeningDays", TrdOpeningDaysString, 7, "Monday", "Sunday"),
        TableRow("EnumTrdTradeProcessingFlags", TrdTradeProcessingFlagsString, 1, "BasisOnUnderlyingClose",
                 "BasisOnUnderlyingClose"),
        TableRow("EnumTrdPmrtTypeOfStatistics", TrdPmrtTypeOfStatisticsString, 3, "Cumulative",
                 "ForEachLevel"),
        TableRow("EnumTrdPmrtMonitoringFlag", TrdPmrtMonitoringFlagString, 2, "ZeroBidQuoteValid",
                 "StrategyProfile"),
        TableRow("EnumTrdPricingAlgoCascadeFlags", TrdPricingAlgoCascadeFlagsString, 1, "None", "None"),
        TableRow("EnumOEProtocolVersion", OEProtocolVersionString, 17, "A0", "B4"),
        TableRow("EnumFixProtocolVersion", FixProtocolVersionString, 7, "  ", "F0"),
        TableRow("EnumFixDCProtocolVersion", FixDCProtocolVersionString, 1, "F0", "F0"),
    };
    ExpectTables(rows);
    EXPECT_EQ(0u, MEnumTable::RunStartUpChecks()); // every named set of the program is sound
    // These are the key arrays that run parallel to four of the name tables above, so their counts
    // must match the name rows: 10, 37, 28 and 24. If one array grew without the other, an index
    // found by key would pick the wrong name or run past the end.
    const EnumTableRow keyRows[] = {
        TableRow("EnumTrdCountryId keys", TrdCountryIdKey, 10, "US", "IT"),
        TableRow("EnumTrdNotificationDescCode keys", TrdNotificationDescCodeKey, 37, "0000", "0036"),
        TableRow("EnumTrdMarketFlowIndicator keys", TrdMarketFlowIndicatorKey, 28, "  ", "YX"),
        TableRow("EnumTrdGlobalEvent keys", TrdGlobalEventKey, 24, "  ", "Ep"),
    };
    ExpectTables(keyRows);
    // Takes the types that are read and written by a one-character code. TypeTrdCountryId, for
    // instance, is left out because its keys, such as US, have two characters; it goes to the key
    // check at the end of this test.
    ExpectAlphaTables<
        TypeFixReponseType, TypeReceptionRuleTarget, TypeMessageRequestType, TypeParticipantType2,
        TypeParticipantStatus, TypeParticipantHeaderType, TypeTrdAllocationType, TypeTrdAccessMode,
        TypeTrdPostingAction, TypeTrdInstrumentType, TypeTrdHedgeSpec, TypeTrdAccountType,
        TypeTrdLegPriceAlgo, TypeTrdStripPriceAlgo, TypeTrdUserType, TypeTrdMarketType,
        TypeTrdClosingPriceAlgo, TypeTrdStrategyExpirationTerm, TypeTrdMatchType, TypeTrdImlHandling,
        TypeTrdMarketMakerType, TypeTrdCurrencyId, TypeTrdExoticOptionType, TypeTrdAuctionType,
        TypeTrdIsinManagement, TypeTrdBTFBlockSpreadCheckRule, TypeTrdBTFCommitedValidation,
        TypeTrdMMMonitoringMode, TypeTrdSignatureVerb, TypeTrdSignatureProductType,
        TypeTrdInstrumentAttribute, TypeTrdProductSegment, TypeTrdMarketMakingType,
        TypeTrdMarketMakerObligationMode, TypeTrdExternalProvider, TypeTrdCorporateActionType,
        TypeTrdRiskLimitAction, TypeTrdExposureValueSource, TypeOptionDeliveryCode, TypeDeliveryCode,
        TypeTrdPoMatchingAlgo, TypeTrdTradingType, TypeTrdObligationType, TypeTrdFrequency,
        TypeTrdNotificationLevel, TypeTrdNotificationType, TypeTrdNotificationSubType,
        TypeTrdNotificationState, TypeTrdTenor, TypeTrdAssociatedTradePriceType, TypeTrdDeactivationReason,
        TypeTrdReferenceDateType, TypeTrdPmrtMonitoringCycleFiltering, TypeTrdPmrtReferencePriceType,
        TypeTrdPmrtReportType, TypeTrdMarketFlowIndicatorInstrument, TypeTrdMarketFlowIndicatorUnderlying,
        TypeTrdCalendarDay, TypeAlgoName, TypeAlgoValidity, TypeSustainedCompareWith, TypeTrdCycleId,
        TypeTrdExchangeId, TypeTrdDeliveryType, TypeTrdProcessingFlags, TypeTrdParticipantFlags,
        TypeTrdDurationMode, TypeTrdCircuitBreakerAction, TypeTrdFirmFlags, TypeTrdTraderFlags,
        TypeTrdInstrumentCreationFlags, TypeTrdStopBehaviour, TypeTrdIcebergBehaviour,
        TypeTrdMarketOrderBehaviour, TypeTrdBTFBehaviour, TypeTrdSystemRulesFlag, TypeTrdStrategyProfileFlags,
        TypeTrdScheduleFlags, TypeTrdCalendarFlags, TypeTrdMarketRulesByStateFlags, TypeTrdOpeningDays,
        TypeTrdTradeProcessingFlags, TypeTrdPmrtTypeOfStatistics, TypeTrdPmrtMonitoringFlag>();
    // Names serve as input as well as output, as the access mode lookup and the set parsing show.
    // Two members with the same name could not be told apart when read back, so this list is wider
    // than the one above and takes in the set types and the types with longer keys too.
    ExpectDistinctNamesOf<
        TypeCAAccessMode, TypeCAUserType, TypeFixReponseType, TypeReceptionRuleTarget, TypeMessageRequestType,
        TypeParticipantType2, TypeParticipantStatus, TypeParticipantHeaderType, TypeTrdAllocationType,
        TypeTrdAccessMode, TypeTrdPostingAction, TypeTrdInstrumentType, TypeTrdHedgeSpec, TypeTrdAccountType,
        TypeTrdLegPriceAlgo, TypeTrdStripPriceAlgo, TypeTrdUserType, TypeTrdMarketType,
        TypeTrdClosingPriceAlgo, TypeTrdStrategyExpirationTerm, TypeTrdMatchType, TypeTrdImlHandling,
        TypeTrdMarketMakerType, TypeTrdCurrencyId, TypeTrdExoticOptionType, TypeTrdCountryId,
        TypeTrdOrderType, TypeTrdAuctionType, TypeTrdIsinManagement, TypeTrdBTFBlockSpreadCheckRule,
        TypeTrdBTFCommitedValidation, TypeTrdMMMonitoringMode, TypeTrdSignatureVerb,
        TypeTrdSignatureProductType, TypeTrdInternalEvent, TypeTrdInstrumentAttribute, TypeTrdProductSegment,
        TypeTrdMarketMakingType, TypeTrdMarketMakerObligationMode, TypeTrdTimeOffsetReference,
        TypeTrdExternalProvider, TypeTrdCorporateActionType, TypeTrdRiskLimitAction,
        TypeTrdExposureValueSource, TypeOptionDeliveryCode, TypeDeliveryCode, TypeTrdPoMatchingAlgo,
        TypeTrdTradingType, TypeTrdObligationType, TypeTrdFrequency, TypeTrdMessageFamily,
        TypeTrdPricingSource, TypeTrdDayCountConvention, TypeTrdNotificationLevel, TypeTrdNotificationType,
        TypeTrdNotificationSubType, TypeTrdNotificationState, TypeTrdNotificationDescCode, TypeTrdTenor,
        TypeTrdPasswordLevel, TypeTrdUserStatus, TypeTrdPasswordStatus, TypeTrdAssociatedTradePriceType,
        TypeTrdDeactivationReason, TypeTrdReferenceDateType, TypeTrdPmrtMonitoringCycleFiltering,
        TypeTrdPmrtReferencePriceType, TypeTrdRecordDeactivationType, TypeTrdRecordType,
        TypeTrdPmrtReportType, TypeTrdSpecialDatesStatus, TypeTrdMarketFlowIndicatorInstrument,
        TypeTrdMarketFlowIndicatorUnderlying, TypeTrdMarketFlowIndicator, TypeTrdGlobalEvent,
        TypeTrdCalendarDay, TypeAlgoName, TypeAlgoValidity, TypeSustainedCompareWith,
        TypeConfigManagerPrivileges, TypeConfigManagerPrivilegesQora,
        TypeConfigManagerControlUpdatePrivileges, TypeMBOPrivileges, TypeAwayExchangeAuthorization,
        TypeDisconnectionOperations, TypeOeParticipantFlags, TypeTrdTraderTeamList, TypeTrdInstrumentTypeSet,
        TypeTrdImlHandlingAutorization, TypeTrdGroupFlags, TypeTrdRiskTriggeredLimitsSet,
        TypeTrdExchangeFlagSet, TypeTrdCpuFlagSet, TypeTrdClearingApiFlagSet, TypeTrdAtrParticipantFlagSet,
        TypeTraderParticipantFlags, TypeParticipantInDropCopyFlags, TypeTrdStrategyType, TypeTrdCycleId,
        TypeTrdExchangeId, TypeTrdDeliveryType, TypeTrdProcessingFlags, TypeTrdParticipantFlags,
        TypeTrdStrategyControl, TypeTrdDurationMode, TypeTrdCircuitBreakerAction, TypeTrdFirmFlags,
        TypeTrdTraderFlags, TypeTrdInstrumentCreationFlags, TypeTrdStopBehaviour, TypeTrdIcebergBehaviour,
        TypeTrdMarketOrderBehaviour, TypeTrdBTFBehaviour, TypeTrdSystemRulesFlag, TypeTrdStrategyProfileFlags,
        TypeTrdUnderlyingEvent, TypeTrdScheduleFlags, TypeTrdCalendarFlags, TypeTrdMarketRulesByStateFlags,
        TypeTrdPricingFlags, TypeTrdOpeningDays, TypeTrdTradeProcessingFlags, TypeTrdPmrtTypeOfStatistics,
        TypeTrdPmrtMonitoringFlag, TypeTrdPricingAlgoCascadeFlags, TypeOEProtocolVersion,
        TypeFixProtocolVersion, TypeFixDCProtocolVersion>();
    // These types are looked up by a key of more than one character. The protocol versions have no
    // separate row of keys above, yet they belong here because they are also searched by key, as
    // the blank entry of TypeFixProtocolVersion is in a later test.
    ExpectKeyTables<TypeTrdCountryId, TypeTrdNotificationDescCode, TypeTrdMarketFlowIndicator,
                    TypeTrdGlobalEvent, TypeOEProtocolVersion, TypeFixProtocolVersion,
                    TypeFixDCProtocolVersion>();
}

// Compares the addresses of the first elements, not the text, so two arrays with equal contents
// would still fail. The point is that both names refer to one array: a change made for one side
// reaches the other at once, and the index of a member means the same on both.
TEST(TrdBaseBusiness, NameTablesSharedWithTheWispTables)
{
    EXPECT_EQ(&GlobalEventNames[0], &TrdGlobalEventString[0]);
    EXPECT_EQ(&GlobalEventKeys[0], &TrdGlobalEventKey[0]);
    // One general list of three names, None to Final, also serves as the table of the associated
    // trade price type. Adding a price type there would change the general list for its other
    // users.
    EXPECT_EQ(&NoneIntermediateFinalNames[0], &TrdAssociatedTradePriceTypeString[0]);
    EXPECT_EQ(&WispMMMonitoringModeString[0], &TrdMMMonitoringModeString[0]);
    EXPECT_EQ(&WispNotificationLevelString[0], &TrdNotificationLevelString[0]);
    EXPECT_EQ(&WispNotificationStateString[0], &TrdNotificationStateString[0]);
    EXPECT_EQ(&WispDeliveryTypeString[0], &TrdDeliveryTypeString[0]);
}

// Pins the shape of the set types, then passes the sets that are built directly on an enumeration
// to a common check. The two groups are kept apart because the first has expected figures per
// type, while the second is given by type alone.
TEST(TrdBaseBusiness, Sets)
{
    const struct
    {
        const char* label;
        SetShape actual;
        // The fourth figure is the member count and agrees with the SetTableRow of the same type.
        // The fifth equals the length of the member names joined by one-character separators:
        // TrdTraderTeamList has 26 single letters and 25 separators, which makes 51, and
        // TrdAtrParticipantFlagSet has 21 + 22 + 1 = 44. Adding or renaming a member therefore
        // changes this row even if nothing else moves. In these rows the fifth figure stays below
        // the third.
        SetShape expected;
    } sets[] = {
        {"ConfigManagerPrivileges", ShapeOf<TypeConfigManagerPrivileges>(), {4, false, 1024, 28, 497, true}},
        {"ConfigManagerPrivilegesQora",
         ShapeOf<TypeConfigManagerPrivilegesQora>(),
         {4, false, 1024, 31, 488, true}},
        {"ConfigManagerControlUpdatePrivileges",
         ShapeOf<TypeConfigManagerControlUpdatePrivileges>(),
         {4, false, 1024, 15, 224, true}},
        {"MBOPrivileges", ShapeOf<TypeMBOPrivileges>(), {4, false, 256, 6, 80, true}},
        {"AwayExchangeAuthorization", ShapeOf<TypeAwayExchangeAuthorization>(), {4, true, 256, 3, 45, true}},
        {"DisconnectionOperations", ShapeOf<TypeDisconnectionOperations>(), {4, false, 512, 4, 71, true}},
        {"OeParticipantFlags", ShapeOf<TypeOeParticipantFlags>(), {4, false, 1024, 10, 156, true}},
        {"TrdTraderTeamList", ShapeOf<TypeTrdTraderTeamList>(), {4, false, 1024, 26, 51, true}},
        {"TrdInstrumentTypeSet", ShapeOf<TypeTrdInstrumentTypeSet>(), {4, false, 1024, 18, 178, true}},
        {"TrdImlHandlingAutorization",
         ShapeOf<TypeTrdImlHandlingAutorization>(),
         {2, true, 256, 6, 47, true}},
        {"TrdGroupFlags", ShapeOf<TypeTrdGroupFlags>(), {4, false, 4096, 24, 587, true}},
        {"TrdRiskTriggeredLimitsSet",
         ShapeOf<TypeTrdRiskTriggeredLimitsSet>(),
         {2, false, 1024, 10, 131, true}},
        {"TrdExchangeFlagSet", ShapeOf<TypeTrdExchangeFlagSet>(), {4, false, 256, 6, 155, true}},
        {"TrdCpuFlagSet", ShapeOf<TypeTrdCpuFlagSet>(), {4, false, 1024, 3, 50, true}},
        {"TrdClearingApiFlagSet", ShapeOf<TypeTrdClearingApiFlagSet>(), {4, false, 256, 4, 85, true}},
        {"TrdAtrParticipantFlagSet", ShapeOf<TypeTrdAtrParticipantFlagSet>(), {4, false, 256, 2, 44, true}},
        {"TraderParticipantFlags", ShapeOf<TypeTraderParticipantFlags>(), {4, false, 1024, 1, 5, true}},
        {"ParticipantInDropCopyFlags",
         ShapeOf<TypeParticipantInDropCopyFlags>(),
         {4, false, 1024, 1, 5, true}},
    };
    for (const auto& s : sets)
        EXPECT_EQ(s.expected, s.actual) << s.label;
    // These sets take their members from the enumerations tested above, so their bits follow the
    // indexes of those tables. TypeOEProtocolVersionSet is an example: the test of None and All
    // shows B4, index 16, as bit 16.
    ExpectEnumSets<TypeTrdStrategyTypeSet, TypeTrdCycleIdSet, TypeTrdExchangeIdSet, TypeTrdDeliveryTypeSet,
                   TypeTrdProcessingFlagsSet, TypeTrdParticipantFlagsSet, TypeTrdStrategyControlSet,
                   TypeTrdDurationModeSet, TypeTrdCircuitBreakerActionSet, TypeTrdFirmFlagsSet,
                   TypeTrdTraderFlagsSet, TypeTrdInstrumentCreationFlagsSet, TypeTrdStopBehaviourSet,
                   TypeTrdIcebergBehaviourSet, TypeTrdMarketOrderBehaviourSet, TypeTrdBTFBehaviourSet,
                   TypeTrdSystemRulesFlagSet, TypeTrdStrategyProfileFlagsSet, TypeTrdUnderlyingEventSet,
                   TypeTrdScheduleFlagsSet, TypeTrdCalendarFlagsSet, TypeTrdMarketRulesByStateFlagsSet,
                   TypeTrdPricingFlagsSet, TypeTrdOpeningDaysSet, TypeTrdTradeProcessingFlagsSet,
                   TypeTrdPmrtTypeOfStatisticsSet, TypeTrdPmrtMonitoringFlagSet,
                   TypeTrdPricingAlgoCascadeFlagsSet, TypeOEProtocolVersionSet,
                   TypeFixDCProtocolVersionSet>();
}

// Builds a value with no argument and returns the code it starts with. It reads the result of
// construction rather than a constant of the type, so it shows what an object holds before
// anything is assigned. The char return type limits it to types with one-character codes.
template <typename A> char TrdDefaultOf()
{
    return A().Get();
}

// Fixes the values that unset fields carry and a choice of codes whose meaning cannot be worked
// out from their order. Both are visible outside a single object, as the default is what a reader
// finds when nothing was set.
TEST(TrdBaseBusiness, DefaultsAndCodes)
{
    // The defaults are not uniform: '?' for some types, a blank for others, and 'E', '0' or '*'
    // for the rest. Code that tests for an unset field must use the default of that very type,
    // since a blank is the default of the user type but not of the handling type.
    const struct
    {
        const char* tag;
        char actual;
        char expected;
    } defaults[] = {
        {"AccessMode", TrdDefaultOf<AccessMode>(), '?'},
        {"InstrumentType", TrdDefaultOf<TypeTrdInstrumentType>(), '?'},
        {"ImlHandling", TrdDefaultOf<TypeTrdImlHandling>(), '?'},
        {"AuctionType", TrdDefaultOf<TypeTrdAuctionType>(), ' '},
        {"HedgeSpec", TrdDefaultOf<TypeTrdHedgeSpec>(), ' '},
        {"AccountType", TrdDefaultOf<TypeTrdAccountType>(), ' '},
        {"UserType", TrdDefaultOf<TypeTrdUserType>(), ' '},
        {"Tenor", TrdDefaultOf<TypeTrdTenor>(), ' '},
        {"MarketType", TrdDefaultOf<TypeTrdMarketType>(), 'E'},
        {"MMMonitoringMode", TrdDefaultOf<TypeTrdMMMonitoringMode>(), '0'},
        {"SignatureVerb", TrdDefaultOf<TypeTrdSignatureVerb>(), '*'},
        {"SignatureProductType", TrdDefaultOf<TypeTrdSignatureProductType>(), '*'},
    };
    for (const auto& c : defaults)
        EXPECT_EQ(c.expected, c.actual) << c.tag;
    // For the auction type the blank carries the name Unknown. The handling type below uses '?'
    // for Unknown and gives the blank the name Default, so a blank cannot be read the same way
    // across types.
    EXPECT_STREQ("Unknown", TypeTrdAuctionType(' ').Name());

    // Codes are case sensitive: T is Trader while t is Team. The tenor codes follow neither the
    // alphabet nor the length of the term, as Z is 2 years, F is 5, E is 6 and B is 10, so a code
    // must go through the table and never through arithmetic. The last row reads the order type
    // table by index instead: entry 3 is named Unused, and taking it out would move the entries
    // after it down by one.
    const struct
    {
        const char* name;
        const char* expected;
    } codes[] = {
        {TypeTrdImlHandling('?').Name(), "Unknown"}, {TypeTrdImlHandling(' ').Name(), "Default"},
        {TypeTrdUserType('T').Name(), "Trader"},     {TypeTrdUserType('t').Name(), "Team"},
        {TypeTrdTenor('Z').Name(), "2Years"},        {TypeTrdTenor('F').Name(), "5Years"},
        {TypeTrdTenor('E').Name(), "6Years"},        {TypeTrdTenor('B').Name(), "10Years"},
        {TypeTrdTenor('a').Name(), "26Years"},       {TypeTrdTenor('d').Name(), "29Years"},
        {TypeTrdTenor('L').Name(), "30Years"},       {TrdOrderTypeString[3], "Unused"},
    };
    for (const auto& c : codes)
        EXPECT_STREQ(c.expected, c.name);
    // FromCode returns an index, not a name. W gives 1, which is ReadWrite in the two-entry table
    // checked above, and C likewise gives 1, which is Clearing.
    EXPECT_EQ(1u, TypeCAAccessMode::FromCode('W'));
    EXPECT_EQ(1u, TypeCAUserType::FromCode('C'));
    // A code without an entry yields Count, one past the last valid index. Callers must compare
    // the result with Count before they use it to index a table. Here the blank for no corporate
    // action is deliberately not a member, so it takes this path.
    EXPECT_EQ(TypeTrdCorporateActionType::Count, TypeTrdCorporateActionType::FromCode(TrdNoCorporateAction));
    EXPECT_EQ(' ', TrdNoCorporateAction);
}

// Covers keys that differ only in case, then the two tables where the place of an entry or a blank
// key has a meaning of its own.
TEST(TrdBaseBusiness, KeysAreCaseSensitive)
{
    // DS and Ds name different events, and so do EP and Ep. A search that ignored case would
    // return the first of such a pair for both keys. Two spaces are a real key too, for None, so
    // keys must not be trimmed before the search.
    const struct
    {
        const char* key;
        const char* name;
    } events[] = {{"DS", "DiffusionStart"}, {"Ds", "DiffusionSummary"}, {"EP", "EndOfPricing"},
                  {"Ep", "EndPostTrading"}, {"sP", "SendPrice"},        {"  ", "None"}};
    // The index found goes straight into the name table with no range check, so a key added to
    // these rows must exist in the key table.
    for (const auto& e : events)
        EXPECT_STREQ(e.name, TrdGlobalEventString[TypeTrdGlobalEvent::FindKeyExactLength(e.key)]) << e.key;

    // Code 0000 has an empty name, so an empty description is a valid result here and does not
    // mean that the lookup failed.
    EXPECT_STREQ("", TrdNotificationDescCodeString[0]);
    for (std::size_t i = 0; i < TypeTrdNotificationDescCode::Count; ++i)
    {
        // Room for four digits and the terminator, with some to spare.
        char key[8];
        std::snprintf(key, sizeof key, "%04zu", i);
        // The key is the index written with four digits: 0 gives 0000 and 36 gives 0036, the last
        // of the 37 entries. An entry inserted in the middle would break this for those after it,
        // so a new description belongs at the end with the next number.
        EXPECT_STREQ(key, TrdNotificationDescCodeKey[i]);
    }
    EXPECT_STREQ("  ", FixProtocolVersionString[0]);
    // The blank version sits at index 0, and its name and its key are the same two spaces. The
    // result 0 is therefore a hit on the first entry, not a sign of a miss.
    EXPECT_EQ(0u, TypeFixProtocolVersion::FindKeyExactLength("  "));
}

// Takes the combined indicator apart and builds it again from its two parts. The first character
// of a key is a code of the instrument table and the second a code of the underlying table, and
// the combined name joins the two names with a hyphen. The last entry, YX, becomes
// StrategiesOnInterCommodities-Index. Only 28 of the 9 * 8 = 72 possible pairs are listed, so a
// pair of valid codes is not necessarily a valid key.
TEST(TrdBaseBusiness, MarketFlowIndicatorIsTheProductOfItsTwoTables)
{
    EXPECT_STREQ("  ", TrdMarketFlowIndicatorKey[0]);
    for (std::size_t i = 0; i < TypeTrdMarketFlowIndicator::Count; ++i)
    {
        const char* key = TrdMarketFlowIndicatorKey[i];
        const std::size_t instrument = TypeTrdMarketFlowIndicatorInstrument::FromCode(key[0]);
        const std::size_t underlying = TypeTrdMarketFlowIndicatorUnderlying::FromCode(key[1]);
        // Both lookups return Count for an unknown code, and the indexes are used on the name
        // tables just below. The fatal form of the check leaves the test before such a read could
        // go out of bounds.
        ASSERT_LT(instrument, TypeTrdMarketFlowIndicatorInstrument::Count) << key;
        ASSERT_LT(underlying, TypeTrdMarketFlowIndicatorUnderlying::Count) << key;
        // Entry 0 is the exception to the joining rule. Its key is two blanks, and its name is the
        // single word Undefined rather than Undefined-Undefined. The blanks must still be known to
        // both tables, as the two checks above run for this entry as well.
        const std::string joined = i == 0 ? std::string(TrdMarketFlowIndicatorInstrumentString[0])
                                          : std::string(TrdMarketFlowIndicatorInstrumentString[instrument]) +
                                                "-" + TrdMarketFlowIndicatorUnderlyingString[underlying];
        EXPECT_EQ(joined, TrdMarketFlowIndicatorString[i]);
    }
}

TEST(TrdBaseBusiness, NoneAndAllInSets)
{
    // "None" is read before the names: the set of value 0 alone is written "None" and reads back empty.
    TypeTrdDurationModeSet duration;
    EXPECT_TRUE(duration.ParseString("None", 4));
    EXPECT_EQ(0u, duration.Get());
    // Inside a list, None counts as an ordinary member. It is index 0 and gives bit 0,
    // ActiveUntilDay gives bit 1, and together they make 3. The length 19 is 4 + 1 + 14
    // characters, comma included.
    EXPECT_TRUE(duration.ParseString("None,ActiveUntilDay", 19));
    EXPECT_EQ(3u, duration.Get());
    // The value 1 has only bit 0 set and is written None, but the parse of None above gives 0.
    // This one value does not survive being written and read back, so compare such sets by number
    // and not by text.
    EXPECT_EQ("None", TypeTrdDurationModeSet(1).GetString());

    // The only member of this enumeration is itself called None, which brings the two special
    // words close together: All sets its single bit and gives 1, while None gives 0. After All the
    // text is None again, so the text alone does not tell whether the bit is set.
    TypeTrdStrategyTypeSet strategy;
    EXPECT_TRUE(strategy.ParseString("All", 3));
    EXPECT_EQ(1u, strategy.Get());
    EXPECT_EQ("None", strategy.GetString());
    EXPECT_TRUE(strategy.ParseString("None", 4));
    EXPECT_EQ(0u, strategy.Get());
    // Another enumeration with None as its single member; All must set that bit here as well.
    TypeTrdPricingAlgoCascadeFlagsSet cascade;
    EXPECT_TRUE(cascade.ParseString("All", 3));
    EXPECT_EQ(1u, cascade.Get());

    // Member order follows the index, not the alphabet.
    const struct
    {
        // L0 and L1 stand at 12 and 13, between B1 at 11 and B2 at 14. Sorting the table by name
        // would shift these bits, and a mask saved as a number would then stand for other
        // versions.
        const char* name;
        std::uint32_t bit;
    } versions[] = {{"A0", 0}, {"B1", 11}, {"L0", 12}, {"L1", 13}, {"B2", 14}, {"B4", 16}};
    for (const auto& v : versions)
    {
        // A new set for each version keeps bits of the previous row out of the result. The whole
        // mask is compared, so B2 must give exactly 1 << 14 = 16384 with no other bit set.
        TypeOEProtocolVersionSet set;
        EXPECT_TRUE(set.ParseString(v.name, 2));
        EXPECT_EQ(1u << v.bit, set.Get()) << v.name;
    }
}

// Relates the names of set members to the enumerations or letters they stand for. The offsets
// matter to code that turns an index of one table into a bit of the other.
TEST(TrdBaseBusiness, SetMembersAgainstTheirEnumerations)
{
    // The set has no member for Unknown, so its 18 names are the 19 of the enumeration moved by
    // one: bit 0 is Equity, which is index 1 there. Using the enumeration index as the bit number
    // without subtracting 1 would select the next instrument type.
    for (std::size_t i = 0; i < TypeTrdInstrumentTypeSet::Count; ++i)
        EXPECT_STREQ(TrdInstrumentTypeString[i + 1], TrdInstrumentTypeSetString[i]);
    // Bit 0 is A and bit 25 is Z with no gaps, so for this set the bit number can be worked out
    // from the letter.
    for (std::size_t i = 0; i < TypeTrdTraderTeamList::Count; ++i)
        EXPECT_EQ(std::string(1, static_cast<char>('A' + i)), TrdTraderTeamListString[i]);
    std::string letters;
    // The single letters start at index 3, after Front and two further entries. The remaining 23
    // of the 26 entries are joined to one string, which shows their order and the gaps in one
    // comparison.
    for (std::size_t i = 3; i < TypeTrdCycleId::Count; ++i)
        letters += TrdCycleIdString[i];
    // F, L and Q are not in this run, so an index cannot be computed from the letter: G is at
    // index 8, while counting on from A at 3 would give 9. Look the entry up in the table instead.
    EXPECT_EQ("ABCDEGHIJKMNOPRSTUVWXYZ", letters);
    EXPECT_STREQ("NoNBBO", TrdImlHandlingAutorizationString[1]);
    // The set writes NoFlash as one word, while the last name of the handling enumeration is No
    // Flash with a space. It also has 6 members against 8 entries there, so the two tables cannot
    // be compared in a loop like the first one, and text from one is not valid input for the other
    // by default.
    EXPECT_STREQ("NoFlash", TrdImlHandlingAutorizationString[5]);
}
} // namespace
