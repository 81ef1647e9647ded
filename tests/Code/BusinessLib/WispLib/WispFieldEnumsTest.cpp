#include "WispFieldEnums.h"

#include "../EnumTableChecks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <string>

namespace
{
TEST(WispFieldEnums, TableCounts)
{
    const EnumTableRow rows[] = {
        {"enumWispMarketType", WispMarketTypeString, std::size(WispMarketTypeString), 6, "Unknown",
         "ExchangeForPhysical"},
        {"enumWispDrexProtocol", WispDrexProtocolString, std::size(WispDrexProtocolString), 5, "Unknown",
         "WispDiff"},
        {"enumWispBroadcastType", WispBroadcastTypeString, std::size(WispBroadcastTypeString), 5, "Unknown",
         "Requested"},
        {"EnumWispPriceNoticeType", WispPriceNoticeTypeString, std::size(WispPriceNoticeTypeString), 1,
         "OpeningPrice", "OpeningPrice"},
        {"EnumWispOrderType", WispOrderTypeString, std::size(WispOrderTypeString), 17, "Unknown",
         "IndicationOfInterest"},
        {"EnumWispOrderQuoteAction", WispOrderQuoteActionString, std::size(WispOrderQuoteActionString), 4,
         "Unknown", "QuantityUpdate"},
        {"EnumWispIMLHandling", WispIMLHandlingString, std::size(WispIMLHandlingString), 7, "Unknown",
         "No Flash"},
        {"EnumWispHandlingInstruction", WispHandlingInstructionString,
         std::size(WispHandlingInstructionString), 4, "None", "Manual order best execution"},
        {"EnumWispTradeType", WispTradeTypeString, std::size(WispTradeTypeString), 9, "Unknown",
         "FloorTrade"},
        {"EnumWispOLAExchangeDestination", WispOLAExchangeDestinationString,
         std::size(WispOLAExchangeDestinationString), 4, "Unknown", "PellamExchange"},
        {"EnumWispOrderStatus", WispOrderStatusString, std::size(WispOrderStatusString), 25, "Unknown",
         "EliminatedDueToDrillThroughProtection"},
        {"EnumWispSpecialPriceTerms", WispSpecialPriceTermsString, std::size(WispSpecialPriceTermsString), 21,
         "None", "Indication Of Interest"},
        {"EnumWispOpenClose", WispOpenCloseString, std::size(WispOpenCloseString), 25, "Default",
         "CloseCloseCloseOpen"},
        {"EnumWispLegOpenClose", WispLegOpenCloseString, std::size(WispLegOpenCloseString), 2, "Opening",
         "Closing"},
        {"EnumWispLinkedQuoteOrder", WispLinkedQuoteOrderString, std::size(WispLinkedQuoteOrderString), 3,
         "None", "Order"},
        {"EnumWispHedgeSpec", WispHedgeSpecString, std::size(WispHedgeSpecString), 3, "Default",
         "Speculator"},
        {"EnumWispGroupState", WispGroupStateString, std::size(WispGroupStateString), 41, "Unknown",
         "State3"},
        {"EnumWispGroupAction", WispGroupActionString, std::size(WispGroupActionString), 46, "Unknown",
         "State3"},
        {"EnumWispEndingReason", WispEndingReasonString, std::size(WispEndingReasonString), 16, "Unknown",
         "Unrelated Implied on Client Side"},
        {"EnumWispClearingOperationMode", WispClearingOperationModeString,
         std::size(WispClearingOperationModeString), 6, "None", "Pending"},
        {"EnumWispAuctionType", WispAuctionTypeString, std::size(WispAuctionTypeString), 8, "Unknown",
         "FloorTrade"},
        {"EnumWispActionCode", WispActionCodeString, std::size(WispActionCodeString), 3, "Unknown",
         "Modification"},
        {"EnumWispAccountType", WispAccountTypeString, std::size(WispAccountTypeString), 14, "Default",
         "Shareholder NonClient"},
        {"EnumWispQuantitySign", WispQuantitySignString, std::size(WispQuantitySignString), 4, "Unknown",
         "Absolute"},
        {"EnumWispDurationType", WispDurationTypeString, std::size(WispDurationTypeString), 7, "Unknown",
         "WhileConnected"},
        {"EnumWispQuantityTerm", WispQuantityTermString, std::size(WispQuantityTermString), 7, "Unknown",
         "AllOrNone"},
        {"EnumWispInstrumentStateChangeReason", WispInstrumentStateChangeReasonString,
         std::size(WispInstrumentStateChangeReasonString), 10, "NormalStateTimeUpdatedByMOC",
         "SuspendedByCircuitBreakerZ"},
        {"EnumQuoteCancelReason", WispQuoteCancelReasonString, std::size(WispQuoteCancelReasonString), 18,
         "CancelledBySystem", "EliminatedDueToDrillThroughProtection"},
        {"EnumWispInstrumentState", WispInstrumentStateString, std::size(WispInstrumentStateString), 7,
         "Unknown", "Suspended"},
        {"EnumWispVerb", WispVerbString, std::size(WispVerbString), 3, "Unknown", "Sell"},
        {"EnumWispPriceType", WispPriceTypeString, std::size(WispPriceTypeString), 6, "Unknown", "Committed"},
        {"EnumWispProtectionType", WispProtectionTypeString, std::size(WispProtectionTypeString), 4,
         "Unknown", "Connection Level"},
        {"EnumWispCancellationType", WispCancellationTypeString, std::size(WispCancellationTypeString), 9,
         "Unknown", "LockOut"},
        {"EnumWispDisconnectionCancelInstruction", WispDisconnectionCancelInstructionString,
         std::size(WispDisconnectionCancelInstructionString), 4, "Unknown", "CancelARBOrders"},
        {"EnumWispYesNoFlag", WispEWispYNString, std::size(WispEWispYNString), 3, "None", "No"},
        {"EnumWispSpecialTradeIndicator", WispSpecialTradeIndicatorString,
         std::size(WispSpecialTradeIndicatorString), 28, "Unknown", "Odd Lot"},
        {"EnumWispCpuStatus", WispCpuStatusString, std::size(WispCpuStatusString), 3, "Unknown", "Frozen"},
        {"EnumWispOLAOrderRejectReason", WispOLAOrderRejectReasonString,
         std::size(WispOLAOrderRejectReasonString), 37, "None", "Traded at NBBO"},
        {"EnumWispOLACancelRejectReason", WispOLACancelRejectReasonString,
         std::size(WispOLACancelRejectReasonString), 5, "Unknown", "Already in pending cancel"},
        {"EnumWispOLAPartialCancelReason", WispOLAPartialCancelReasonString,
         std::size(WispOLAPartialCancelReasonString), 4, "None",
         "Satisfaction order requested size is greater than trade-through size"},
        {"EnumWispOLACancelExecutionReason", WispOLACancelExecutionReasonString,
         std::size(WispOLACancelExecutionReasonString), 8, "Unknown", "Other"},
        {"EnumWispOlaExecType", WispOlaExecTypeString, std::size(WispOlaExecTypeString), 7, "Unknown",
         "CancelledConfirm"},
        {"EnumWispMMAlertLevel", WispMMAlertLevelString, std::size(WispMMAlertLevelString), 3, "Ok", "Alarm"},
        {"EnumWispMMAlertType", WispMMAlertTypeString, std::size(WispMMAlertTypeString), 9, "",
         "RFQ not responded"},
        {"EnumWispMMMonitoringMode", WispMMMonitoringModeString, std::size(WispMMMonitoringModeString), 3,
         "Automatic", "Forced"},
        {"EnumWispMMMonitoredActivities", WispMMMonitoredActivitiesString,
         std::size(WispMMMonitoredActivitiesString), 2, "Quoting", "RFQ"},
        {"EnumWispOrderTradingMode", WispOrderTradingModeString, std::size(WispOrderTradingModeString), 5,
         "Unknown", "Auction"},
        {"EnumWispFeHeartbeatType", WispFeHeartbeatTypeString, std::size(WispFeHeartbeatTypeString), 4,
         "Unknown", "BecomeMaster"},
        {"EnumWispLiquidityStatus", WispLiquidityStatusString, std::size(WispLiquidityStatusString), 5,
         "None", "No"},
        {"EnumWispLiquiditySide", WispLiquiditySideString, std::size(WispLiquiditySideString), 11, "NoneNone",
         "Sell"},
        {"EnumWispSubsystemType", WispSubsystemTypeString, std::size(WispSubsystemTypeString), 3, "Trading",
         "PostTrading"},
        {"EnumWispLoopbackType", WispLoopbackTypeString, std::size(WispLoopbackTypeString), 1,
         "InstrumentCreation", "InstrumentCreation"},
        {"EnumWispInstrumentCreationStatus", WispInstrumentCreationStatusString,
         std::size(WispInstrumentCreationStatusString), 3, "CreatedAsSpecified", "AlreadyExists"},
        {"EnumWispTprName", WispTprNameString, std::size(WispTprNameString), 3, "Undefined", "TPRWolverine"},
        {"EnumWispCountryCode", WispCountryCodeString, std::size(WispCountryCodeString), 247, "NotSpecified",
         "Zimbabwe"},
        {"EnumWispProductType", WispProductTypeString, std::size(WispProductTypeString), 3, "Option",
         "Binary"},
        {"EnumWispCorporateAction", WispCorporateActionString, std::size(WispCorporateActionString), 9, "X",
         "V"},
        {"EnumWispCallPutCode", WispCallPutCodeString, std::size(WispCallPutCodeString), 4, "Call", "Under"},
        {"EnumWispInstrumentCallPutCode", WispInstrumentCallPutCodeString,
         std::size(WispInstrumentCallPutCodeString), 5, "None", "Under"},
        {"EnumWispPeriodStatus", WispPeriodStatusString, std::size(WispPeriodStatusString), 8,
         "End Of Trading Activities", "End of Pricing Activities"},
        {"EnumWispOptionStyle", WispOptionStyleString, std::size(WispOptionStyleString), 2, "American",
         "European"},
        {"EnumWispUnderlyingPriceType", WispUnderlyingPriceTypeString,
         std::size(WispUnderlyingPriceTypeString), 4, "Normal", "OpeningTrade"},
        {"EnumWispActivityFlagType", WispActivityFlagTypeString, std::size(WispActivityFlagTypeString), 2,
         "None", "ExternalIsinRemoved"},
        {"EnumWispConnectionStatus", WispConnectionStatusString, std::size(WispConnectionStatusString), 6,
         "Disconnected", "Unlocked"},
        {"EnumWispIsinAssignationStatus", WispIsinAssignationStatusString,
         std::size(WispIsinAssignationStatusString), 6, "IsinAssigned", "TechnicalError"},
        {"EnumWispEvent", WispEventString, std::size(WispEventString), 41, "UnderlyingNoConnection",
         "ReferencePricing"},
        {"EnumWispEventType", WispEventTypeString, std::size(WispEventTypeString), 5, "Underlying", "MOC"},
        {"EnumWispEventCode", WispEventCodeString, std::size(WispEventCodeString), 2, "Unknown",
         "MaxRtfQuoteID"},
        {"EnumWispMonitoringActivityType", WispMonitoringActivityTypeString,
         std::size(WispMonitoringActivityTypeString), 2, "IntraFirmTradingRestriction",
         "SelfMatchPrevention"},
        {"EnumWispDeliveryType", WispDeliveryTypeString, std::size(WispDeliveryTypeString), 2, "Cash",
         "Physical"},
        {"EnumWispInstrumentType", WispInstrumentTypeString, std::size(WispInstrumentTypeString), 18,
         "Equity", "Credit"},
        {"EnumWispRiskAction", WispRiskActionTypeString, std::size(WispRiskActionTypeString), 4, "NotSet",
         "Enforce"},
        {"EnumWispRiskLimitUsageStatus", WispRiskLimitUsageStatusTypeString,
         std::size(WispRiskLimitUsageStatusTypeString), 4, "Info", "Limit"},
        {"EnumWispRiskLimitType", WispRiskLimitTypeString, std::size(WispRiskLimitTypeString), 11,
         "NetExposure", "MaxNumberOfTriggers"},
        {"EnumWispExceededLimitType", WispExceededLimitTypeSetString,
         std::size(WispExceededLimitTypeSetString), 9, "GlobalNetExposure", "MaximumTrigger"},
        {"EnumWispRiskNettingOption", WispRiskNettingOptionString, std::size(WispRiskNettingOptionString), 4,
         "NettingOff", "CancelPostNetting"},
        {"EnumWispAntiWashInstruction", WispAntiWashInstructionString,
         std::size(WispAntiWashInstructionString), 4, "None",
         "CancelBothInboundOrderAndOppositeRestingOrder"},
        {"EnumWispMarketSide", WispMarketSideString, std::size(WispMarketSideString), 4, "None", "Both"},
        {"EnumWispConfigAction", WispConfigActionString, std::size(WispConfigActionString), 3, "Add",
         "Delete"},
        {"EnumWispConfigElement", WispConfigElementString, std::size(WispConfigElementString), 63,
         "AllocationUser", "PricingAlgoCascade"},
        {"EnumWispNotificationLevel", WispNotificationLevelString, std::size(WispNotificationLevelString), 6,
         "Alert", "Informational"},
        {"EnumWispNotificationType", WispNotificationTypeString, std::size(WispNotificationTypeString), 3,
         "PreTrade Validation", "Pricing Calculation"},
        {"EnumWispNotificationSubType", WispNotificationSubTypeString,
         std::size(WispNotificationSubTypeString), 6, "Price Control Measure", "Settlement Price"},
        {"EnumWispNotificationState", WispNotificationStateString, std::size(WispNotificationStateString), 2,
         "New", "Acknowledged"},
        {"EnumWispTraderLockStatus", WispTraderLockStatusString, std::size(WispTraderLockStatusString), 3,
         "Unchanged", "Unlocked"},
        {"EnumWispCircuitBreakerStatus", WispCircuitBreakerStatusString,
         std::size(WispCircuitBreakerStatusString), 4, "Unchanged", "Paused"},
        {"EnumWispAssociatedTradePriceType", WispAssociatedTradePriceTypeString,
         std::size(WispAssociatedTradePriceTypeString), 3, "None", "Final"},
        {"EnumWispPriceUpdateType", WispPriceUpdateTypeString, std::size(WispPriceUpdateTypeString), 3,
         "None", "External"},
        {"EnumWispPTIMarker", WispPTIMarkerString, std::size(WispPTIMarkerString), 4, "Unknown", "OpenClose"},
    };
    EXPECT_EQ(89, std::size(rows));
    ExpectTables(rows);
}

TEST(WispFieldEnums, LetterCodedTables)
{
    ExpectAlphaTable<MEnumAlpha<enumWispMarketType, 6>>("enumWispMarketType");
    ExpectAlphaTable<MEnumAlpha<enumWispDrexProtocol, 5>>("enumWispDrexProtocol");
    ExpectAlphaTable<MEnumAlpha<enumWispBroadcastType, 5>>("enumWispBroadcastType");
    ExpectAlphaTable<MEnumAlpha<EnumWispPriceNoticeType, 1>>("EnumWispPriceNoticeType");
    ExpectAlphaTable<MEnumAlpha<EnumWispOrderType, 17>>("EnumWispOrderType");
    ExpectAlphaTable<MEnumAlpha<EnumWispOrderQuoteAction, 4>>("EnumWispOrderQuoteAction");
    ExpectAlphaTable<MEnumAlpha<EnumWispIMLHandling, 7>>("EnumWispIMLHandling");
    ExpectAlphaTable<MEnumAlpha<EnumWispHandlingInstruction, 4>>("EnumWispHandlingInstruction");
    ExpectAlphaTable<MEnumAlpha<EnumWispTradeType, 9>>("EnumWispTradeType");
    ExpectAlphaTable<MEnumAlpha<EnumWispOLAExchangeDestination, 4>>("EnumWispOLAExchangeDestination");
    ExpectAlphaTable<MEnumAlpha<EnumWispOrderStatus, 25>>("EnumWispOrderStatus");
    ExpectAlphaTable<MEnumAlpha<EnumWispSpecialPriceTerms, 21>>("EnumWispSpecialPriceTerms");
    ExpectAlphaTable<MEnumAlpha<EnumWispOpenClose, 25>>("EnumWispOpenClose");
    ExpectAlphaTable<MEnumAlpha<EnumWispLegOpenClose, 2>>("EnumWispLegOpenClose");
    ExpectAlphaTable<MEnumAlpha<EnumWispLinkedQuoteOrder, 3>>("EnumWispLinkedQuoteOrder");
    ExpectAlphaTable<MEnumAlpha<EnumWispHedgeSpec, 3>>("EnumWispHedgeSpec");
    ExpectAlphaTable<MEnumAlpha<EnumWispGroupState, 41>>("EnumWispGroupState");
    ExpectAlphaTable<MEnumAlpha<EnumWispGroupAction, 46>>("EnumWispGroupAction");
    ExpectAlphaTable<MEnumAlpha<EnumWispEndingReason, 16>>("EnumWispEndingReason");
    ExpectAlphaTable<MEnumAlpha<EnumWispClearingOperationMode, 6>>("EnumWispClearingOperationMode");
    ExpectAlphaTable<MEnumAlpha<EnumWispAuctionType, 8>>("EnumWispAuctionType");
    ExpectAlphaTable<MEnumAlpha<EnumWispActionCode, 3>>("EnumWispActionCode");
    ExpectAlphaTable<MEnumAlpha<EnumWispAccountType, 14>>("EnumWispAccountType");
    ExpectAlphaTable<MEnumAlpha<EnumWispQuantitySign, 4>>("EnumWispQuantitySign");
    ExpectAlphaTable<MEnumAlpha<EnumWispDurationType, 7>>("EnumWispDurationType");
    ExpectAlphaTable<MEnumAlpha<EnumWispQuantityTerm, 7>>("EnumWispQuantityTerm");
    ExpectAlphaTable<MEnumAlpha<EnumWispInstrumentStateChangeReason, 10>>(
        "EnumWispInstrumentStateChangeReason");
    ExpectAlphaTable<MEnumAlpha<EnumQuoteCancelReason, 18>>("EnumQuoteCancelReason");
    ExpectAlphaTable<MEnumAlpha<EnumWispInstrumentState, 7>>("EnumWispInstrumentState");
    ExpectAlphaTable<MEnumAlpha<EnumWispVerb, 3>>("EnumWispVerb");
    ExpectAlphaTable<MEnumAlpha<EnumWispPriceType, 6>>("EnumWispPriceType");
    ExpectAlphaTable<MEnumAlpha<EnumWispProtectionType, 4>>("EnumWispProtectionType");
    ExpectAlphaTable<MEnumAlpha<EnumWispCancellationType, 9>>("EnumWispCancellationType");
    ExpectAlphaTable<MEnumAlpha<EnumWispDisconnectionCancelInstruction, 4>>(
        "EnumWispDisconnectionCancelInstruction");
    ExpectAlphaTable<MEnumAlpha<EnumWispYesNoFlag, 3>>("EnumWispYesNoFlag");
    ExpectAlphaTable<MEnumAlpha<EnumWispSpecialTradeIndicator, 28>>("EnumWispSpecialTradeIndicator");
    ExpectAlphaTable<MEnumAlpha<EnumWispCpuStatus, 3>>("EnumWispCpuStatus");
    ExpectAlphaTable<MEnumAlpha<EnumWispOLAOrderRejectReason, 37>>("EnumWispOLAOrderRejectReason");
    ExpectAlphaTable<MEnumAlpha<EnumWispOLACancelRejectReason, 5>>("EnumWispOLACancelRejectReason");
    ExpectAlphaTable<MEnumAlpha<EnumWispOLAPartialCancelReason, 4>>("EnumWispOLAPartialCancelReason");
    ExpectAlphaTable<MEnumAlpha<EnumWispOLACancelExecutionReason, 8>>("EnumWispOLACancelExecutionReason");
    ExpectAlphaTable<MEnumAlpha<EnumWispOlaExecType, 7>>("EnumWispOlaExecType");
    ExpectAlphaTable<MEnumAlpha<EnumWispMMAlertLevel, 3>>("EnumWispMMAlertLevel");
    ExpectAlphaTable<MEnumAlpha<EnumWispMMAlertType, 9>>("EnumWispMMAlertType");
    ExpectAlphaTable<MEnumAlpha<EnumWispMMMonitoringMode, 3>>("EnumWispMMMonitoringMode");
    ExpectAlphaTable<MEnumAlpha<EnumWispMMMonitoredActivities, 2>>("EnumWispMMMonitoredActivities");
    ExpectAlphaTable<MEnumAlpha<EnumWispOrderTradingMode, 5>>("EnumWispOrderTradingMode");
    ExpectAlphaTable<MEnumAlpha<EnumWispFeHeartbeatType, 4>>("EnumWispFeHeartbeatType");
    ExpectAlphaTable<MEnumAlpha<EnumWispLiquidityStatus, 5>>("EnumWispLiquidityStatus");
    ExpectAlphaTable<MEnumAlpha<EnumWispLiquiditySide, 11>>("EnumWispLiquiditySide");
    ExpectAlphaTable<MEnumAlpha<EnumWispSubsystemType, 3>>("EnumWispSubsystemType");
    ExpectAlphaTable<MEnumAlpha<EnumWispLoopbackType, 1>>("EnumWispLoopbackType");
    ExpectAlphaTable<MEnumAlpha<EnumWispInstrumentCreationStatus, 3>>("EnumWispInstrumentCreationStatus");
    ExpectAlphaTable<MEnumAlpha<EnumWispProductType, 3>>("EnumWispProductType");
    ExpectAlphaTable<MEnumAlpha<EnumWispCorporateAction, 9>>("EnumWispCorporateAction");
    ExpectAlphaTable<MEnumAlpha<EnumWispCallPutCode, 4>>("EnumWispCallPutCode");
    ExpectAlphaTable<MEnumAlpha<EnumWispInstrumentCallPutCode, 5>>("EnumWispInstrumentCallPutCode");
    ExpectAlphaTable<MEnumAlpha<EnumWispPeriodStatus, 8>>("EnumWispPeriodStatus");
    ExpectAlphaTable<MEnumAlpha<EnumWispOptionStyle, 2>>("EnumWispOptionStyle");
    ExpectAlphaTable<MEnumAlpha<EnumWispUnderlyingPriceType, 4>>("EnumWispUnderlyingPriceType");
    ExpectAlphaTable<MEnumAlpha<EnumWispActivityFlagType, 2>>("EnumWispActivityFlagType");
    ExpectAlphaTable<MEnumAlpha<EnumWispConnectionStatus, 6>>("EnumWispConnectionStatus");
    ExpectAlphaTable<MEnumAlpha<EnumWispIsinAssignationStatus, 6>>("EnumWispIsinAssignationStatus");
    ExpectAlphaTable<MEnumAlpha<EnumWispEvent, 41>>("EnumWispEvent");
    ExpectAlphaTable<MEnumAlpha<EnumWispEventType, 5>>("EnumWispEventType");
    ExpectAlphaTable<MEnumAlpha<EnumWispEventCode, 2>>("EnumWispEventCode");
    ExpectAlphaTable<MEnumAlpha<EnumWispMonitoringActivityType, 2>>("EnumWispMonitoringActivityType");
    ExpectAlphaTable<MEnumAlpha<EnumWispDeliveryType, 2>>("EnumWispDeliveryType");
    ExpectAlphaTable<MEnumAlpha<EnumWispInstrumentType, 18>>("EnumWispInstrumentType");
    ExpectAlphaTable<MEnumAlpha<EnumWispRiskAction, 4>>("EnumWispRiskAction");
    ExpectAlphaTable<MEnumAlpha<EnumWispRiskLimitUsageStatus, 4>>("EnumWispRiskLimitUsageStatus");
    ExpectAlphaTable<MEnumAlpha<EnumWispRiskLimitType, 11>>("EnumWispRiskLimitType");
    ExpectAlphaTable<MEnumAlpha<EnumWispRiskNettingOption, 4>>("EnumWispRiskNettingOption");
    ExpectAlphaTable<MEnumAlpha<EnumWispAntiWashInstruction, 4>>("EnumWispAntiWashInstruction");
    ExpectAlphaTable<MEnumAlpha<EnumWispMarketSide, 4>>("EnumWispMarketSide");
    ExpectAlphaTable<MEnumAlpha<EnumWispConfigAction, 3>>("EnumWispConfigAction");
    ExpectAlphaTable<MEnumAlpha<EnumWispConfigElement, 63>>("EnumWispConfigElement");
    ExpectAlphaTable<MEnumAlpha<EnumWispNotificationLevel, 6>>("EnumWispNotificationLevel");
    ExpectAlphaTable<MEnumAlpha<EnumWispNotificationType, 3>>("EnumWispNotificationType");
    ExpectAlphaTable<MEnumAlpha<EnumWispNotificationSubType, 6>>("EnumWispNotificationSubType");
    ExpectAlphaTable<MEnumAlpha<EnumWispNotificationState, 2>>("EnumWispNotificationState");
    ExpectAlphaTable<MEnumAlpha<EnumWispTraderLockStatus, 3>>("EnumWispTraderLockStatus");
    ExpectAlphaTable<MEnumAlpha<EnumWispCircuitBreakerStatus, 4>>("EnumWispCircuitBreakerStatus");
    ExpectAlphaTable<MEnumAlpha<EnumWispAssociatedTradePriceType, 3>>("EnumWispAssociatedTradePriceType");
    ExpectAlphaTable<MEnumAlpha<EnumWispPriceUpdateType, 3>>("EnumWispPriceUpdateType");
    ExpectAlphaTable<MEnumAlpha<EnumWispPTIMarker, 4>>("EnumWispPTIMarker");
}

TEST(WispFieldEnums, CountryCodes)
{
    using Country = MEnumString<2, EnumWispCountryCode, 247>;
    EXPECT_EQ(0u, Country::FindKeyExactLength("??"));
    EXPECT_EQ(38u, Country::Find("CA", 2));
    EXPECT_EQ(38u, Country::Find("Canada", 6));
    EXPECT_EQ(0u, Country::Find("Can", 3));
    EXPECT_EQ(162u, Country::Find("Norfolk Island", 14));
    EXPECT_EQ(246u, Country::FindKeyExactLength("ZW"));
    // Keys after value 0 ascend and are unique.
    for (std::size_t i = 2; i < 247; ++i)
        EXPECT_LT(std::strcmp(WispCountryCodeKey[i - 1], WispCountryCodeKey[i]), 0) << i;
    using Tpr = MEnumString<5, EnumWispTprName, 3>;
    EXPECT_EQ(2u, Tpr::FindKeyExactLength("TPRWX"));
    EXPECT_EQ(0u, Tpr::FindKeyExactLength("TPRXX"));
}

TEST(WispFieldEnums, OddTables)
{
    EXPECT_STREQ("", (MEnumAlpha<EnumWispMMAlertType, 9>('0').Name()));
    using Side = MEnumAlpha<EnumWispLiquiditySide, 11>;
    EXPECT_EQ(8u, Side::FromCode(' '));
    EXPECT_STREQ("Unknown", Side(' ').Name());
    EXPECT_EQ('U', Side::sDefaultVal);
    EXPECT_EQ('O', (MEnumAlpha<EnumWispPriceNoticeType, 1>::sDefaultVal));
    EXPECT_EQ('?', (MEnumAlpha<enumWispMarketType, 6>::sDefaultVal));
    EXPECT_STREQ("None", (MEnumAlpha<enumWispMarketType, 6>(' ').Name()));
    EXPECT_EQ(1u, (MEnumAlpha<EnumWispQuantitySign, 4>::FromCode('+')));
    EXPECT_EQ(3u, (MEnumAlpha<EnumWispMarketSide, 4>::FromCode('2')));
    EXPECT_EQ(37u, (MEnumAlpha<EnumWispOLAOrderRejectReason, 37>::FromCode('V')));
    EXPECT_EQ(0, std::memcmp(WispGroupNull, "  ", 2));
}

TEST(WispFieldEnums, Sets)
{
    using Limits = MSet<uint32_t, EnumWispExceededLimitType, 9, 256, EnumSetAllBehavior(1)>;
    EXPECT_TRUE(Limits::Check().mCountOk);
    EXPECT_EQ(125u, Limits::Check().mTotal);
    Limits limits;
    EXPECT_TRUE(limits.ParseString("All", 3));
    EXPECT_EQ(0x1FFu, limits.Get());

    using AccountSet = MEnumSet<MEnumAlpha<EnumWispAccountType, 14>, 14, EnumSetAllBehavior(1)>;
    EXPECT_EQ(0x3FFFu, AccountSet::msFullSet);
    AccountSet accounts;
    EXPECT_TRUE(accounts.ParseString("Client,Insider Pro", 18));
    EXPECT_EQ((1u << 1) | (1u << 8), accounts.Get());
    EXPECT_EQ("Client,Insider Pro", accounts.GetString());
    using InstrumentSet = MEnumSet<MEnumAlpha<EnumWispInstrumentType, 18>, 18, EnumSetAllBehavior(1)>;
    EXPECT_EQ(0x3FFFFu, InstrumentSet::msFullSet);
}

} // namespace
