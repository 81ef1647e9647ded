/*
 * Pins the Wisp field enumerations to their expected sizes, first and last names, codes and set
 * masks. The table test hands rows to shared check helpers, the next test passes the letter-coded
 * types as template arguments, and the rest probe single keys, defaults and bit sets. The size of
 * an enumeration is repeated in its table row, in the template arguments of its type and, for the
 * sets, in the mask, so a value added or removed has to be followed through all of these places.
 */
#include "WispFieldEnums.h"

#include "../EnumTableChecks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <string>

namespace
{
// Each row holds a label, the name table, the number of names and the first and last name. A table
// with one name gives it twice, as OpeningPrice does. Names in the middle are not spelled out
// here, so swapping two of them is not caught by the row's own literals.
TEST(WispFieldEnums, TableCounts)
{
    // The labels use the enumeration's type name as it is spelled in the code, and the spelling
    // varies: a few start with a small e, and EnumQuoteCancelReason has no Wisp in it. The table
    // name can differ as well, as with EnumWispYesNoFlag and WispEWispYNString. The exceeded limit
    // row is made by SetTableRow from the set type instead of a name array.
    const EnumTableRow rows[] = {
        TableRow("enumWispMarketType", WispMarketTypeString, 6, "Unknown", "ExchangeForPhysical"),
        TableRow("enumWispDrexProtocol", WispDrexProtocolString, 5, "Unknown", "WispDiff"),
        TableRow("enumWispBroadcastType", WispBroadcastTypeString, 5, "Unknown", "Requested"),
        TableRow("EnumWispPriceNoticeType", WispPriceNoticeTypeString, 1, "OpeningPrice", "OpeningPrice"),
        TableRow("EnumWispOrderType", WispOrderTypeString, 17, "Unknown", "IndicationOfInterest"),
        TableRow("EnumWispOrderQuoteAction", WispOrderQuoteActionString, 4, "Unknown", "QuantityUpdate"),
        TableRow("EnumWispIMLHandling", WispIMLHandlingString, 7, "Unknown", "No Flash"),
        TableRow("EnumWispHandlingInstruction", WispHandlingInstructionString, 4, "None",
                 "Manual order best execution"),
        TableRow("EnumWispTradeType", WispTradeTypeString, 9, "Unknown", "FloorTrade"),
        TableRow("EnumWispOLAExchangeDestination", WispOLAExchangeDestinationString, 4, "Unknown",
                 "PellamExchange"),
        TableRow("EnumWispOrderStatus", WispOrderStatusString, 25, "Unknown",
                 "EliminatedDueToDrillThroughProtection"),
        TableRow("EnumWispSpecialPriceTerms", WispSpecialPriceTermsString, 21, "None",
                 "Indication Of Interest"),
        TableRow("EnumWispOpenClose", WispOpenCloseString, 25, "Default", "CloseCloseCloseOpen"),
        TableRow("EnumWispLegOpenClose", WispLegOpenCloseString, 2, "Opening", "Closing"),
        TableRow("EnumWispLinkedQuoteOrder", WispLinkedQuoteOrderString, 3, "None", "Order"),
        TableRow("EnumWispHedgeSpec", WispHedgeSpecString, 3, "Default", "Speculator"),
        TableRow("EnumWispGroupState", WispGroupStateString, 41, "Unknown", "State3"),
        TableRow("EnumWispGroupAction", WispGroupActionString, 46, "Unknown", "State3"),
        TableRow("EnumWispEndingReason", WispEndingReasonString, 16, "Unknown",
                 "Unrelated Implied on Client Side"),
        TableRow("EnumWispClearingOperationMode", WispClearingOperationModeString, 6, "None", "Pending"),
        TableRow("EnumWispAuctionType", WispAuctionTypeString, 8, "Unknown", "FloorTrade"),
        TableRow("EnumWispActionCode", WispActionCodeString, 3, "Unknown", "Modification"),
        TableRow("EnumWispAccountType", WispAccountTypeString, 14, "Default", "Shareholder NonClient"),
        TableRow("EnumWispQuantitySign", WispQuantitySignString, 4, "Unknown", "Absolute"),
        TableRow("EnumWispDurationType", WispDurationTypeString, 7, "Unknown", "WhileConnected"),
        TableRow("EnumWispQuantityTerm", WispQuantityTermString, 7, "Unknown", "AllOrNone"),
        TableRow("EnumWispInstrumentStateChangeReason", WispInstrumentStateChangeReasonString, 10,
                 "NormalStateTimeUpdatedByMOC", "SuspendedByCircuitBreakerZ"),
        TableRow("EnumQuoteCancelReason", WispQuoteCancelReasonString, 18, "CancelledBySystem",
                 "EliminatedDueToDrillThroughProtection"),
        TableRow("EnumWispInstrumentState", WispInstrumentStateString, 7, "Unknown", "Suspended"),
        TableRow("EnumWispVerb", WispVerbString, 3, "Unknown", "Sell"),
        TableRow("EnumWispPriceType", WispPriceTypeString, 6, "Unknown", "Committed"),
        TableRow("EnumWispProtectionType", WispProtectionTypeString, 4, "Unknown", "Connection Level"),
        TableRow("EnumWispCancellationType", WispCancellationTypeString, 9, "Unknown", "LockOut"),
        TableRow("EnumWispDisconnectionCancelInstruction", WispDisconnectionCancelInstructionString, 4,
                 "Unknown", "CancelARBOrders"),
        TableRow("EnumWispYesNoFlag", WispEWispYNString, 3, "None", "No"),
        TableRow("EnumWispSpecialTradeIndicator", WispSpecialTradeIndicatorString, 28, "Unknown", "Odd Lot"),
        TableRow("EnumWispCpuStatus", WispCpuStatusString, 3, "Unknown", "Frozen"),
        TableRow("EnumWispOLAOrderRejectReason", WispOLAOrderRejectReasonString, 37, "None",
                 "Traded at NBBO"),
        TableRow("EnumWispOLACancelRejectReason", WispOLACancelRejectReasonString, 5, "Unknown",
                 "Already in pending cancel"),
        TableRow("EnumWispOLAPartialCancelReason", WispOLAPartialCancelReasonString, 4, "None",
                 "Satisfaction order requested size is greater than trade-through size"),
        TableRow("EnumWispOLACancelExecutionReason", WispOLACancelExecutionReasonString, 8, "Unknown",
                 "Other"),
        TableRow("EnumWispOlaExecType", WispOlaExecTypeString, 7, "Unknown", "CancelledConfirm"),
        TableRow("EnumWispMMAlertLevel", WispMMAlertLevelString, 3, "Ok", "Alarm"),
        TableRow("EnumWispMMAlertType", WispMMAlertTypeString, 9, "", "RFQ not responded"),
        TableRow("EnumWispMMMonitoringMode", WispMMMonitoringModeString, 3, "Automatic", "Forced"),
        TableRow("EnumWispMMMonitoredActivities", WispMMMonitoredActivitiesString, 2, "Quoting", "RFQ"),
        TableRow("EnumWispOrderTradingMode", WispOrderTradingModeString, 5, "Unknown", "Auction"),
        TableRow("EnumWispFeHeartbeatType", WispFeHeartbeatTypeString, 4, "Unknown", "BecomeMaster"),
        TableRow("EnumWispLiquidityStatus", WispLiquidityStatusString, 5, "None", "No"),
        TableRow("EnumWispLiquiditySide", WispLiquiditySideString, 11, "NoneNone", "Sell"),
        TableRow("EnumWispSubsystemType", WispSubsystemTypeString, 3, "Trading", "PostTrading"),
        TableRow("EnumWispLoopbackType", WispLoopbackTypeString, 1, "InstrumentCreation",
                 "InstrumentCreation"),
        TableRow("EnumWispInstrumentCreationStatus", WispInstrumentCreationStatusString, 3,
                 "CreatedAsSpecified", "AlreadyExists"),
        TableRow("EnumWispTprName", WispTprNameString, 3, "Undefined", "TPRWolverine"),
        TableRow("EnumWispCountryCode", WispCountryCodeString, 247, "NotSpecified", "Zimbabwe"),
        TableRow("EnumWispProductType", WispProductTypeString, 3, "Option", "Binary"),
        TableRow("EnumWispCorporateAction", WispCorporateActionString, 9, "X", "V"),
        TableRow("EnumWispCallPutCode", WispCallPutCodeString, 4, "Call", "Under"),
        TableRow("EnumWispInstrumentCallPutCode", WispInstrumentCallPutCodeString, 5, "None", "Under"),
        TableRow("EnumWispPeriodStatus", WispPeriodStatusString, 8, "End Of Trading Activities",
                 "End of Pricing Activities"),
        TableRow("EnumWispOptionStyle", WispOptionStyleString, 2, "American", "European"),
        TableRow("EnumWispUnderlyingPriceType", WispUnderlyingPriceTypeString, 4, "Normal", "OpeningTrade"),
        TableRow("EnumWispActivityFlagType", WispActivityFlagTypeString, 2, "None", "ExternalIsinRemoved"),
        TableRow("EnumWispConnectionStatus", WispConnectionStatusString, 6, "Disconnected", "Unlocked"),
        TableRow("EnumWispIsinAssignationStatus", WispIsinAssignationStatusString, 6, "IsinAssigned",
                 "TechnicalError"),
        TableRow("EnumWispEvent", WispEventString, 41, "UnderlyingNoConnection", "ReferencePricing"),
        TableRow("EnumWispEventType", WispEventTypeString, 5, "Underlying", "MOC"),
        TableRow("EnumWispEventCode", WispEventCodeString, 2, "Unknown", "MaxRtfQuoteID"),
        TableRow("EnumWispMonitoringActivityType", WispMonitoringActivityTypeString, 2,
                 "IntraFirmTradingRestriction", "SelfMatchPrevention"),
        TableRow("EnumWispDeliveryType", WispDeliveryTypeString, 2, "Cash", "Physical"),
        TableRow("EnumWispInstrumentType", WispInstrumentTypeString, 18, "Equity", "Credit"),
        TableRow("EnumWispRiskAction", WispRiskActionTypeString, 4, "NotSet", "Enforce"),
        TableRow("EnumWispRiskLimitUsageStatus", WispRiskLimitUsageStatusTypeString, 4, "Info", "Limit"),
        TableRow("EnumWispRiskLimitType", WispRiskLimitTypeString, 11, "NetExposure", "MaxNumberOfTriggers"),
        SetTableRow<TypeWispExceededLimitTypeSet>("EnumWispExceededLimitType", 9, "GlobalNetExposure",
                                                  "MaximumTrigger"),
        TableRow("EnumWispRiskNettingOption", WispRiskNettingOptionString, 4, "NettingOff",
                 "CancelPostNetting"),
        TableRow("EnumWispAntiWashInstruction", WispAntiWashInstructionString, 4, "None",
                 "CancelBothInboundOrderAndOppositeRestingOrder"),
        TableRow("EnumWispMarketSide", WispMarketSideString, 4, "None", "Both"),
        TableRow("EnumWispConfigAction", WispConfigActionString, 3, "Add", "Delete"),
        TableRow("EnumWispConfigElement", WispConfigElementString, 63, "AllocationUser",
                 "PricingAlgoCascade"),
        TableRow("EnumWispNotificationLevel", WispNotificationLevelString, 6, "Alert", "Informational"),
        TableRow("EnumWispNotificationType", WispNotificationTypeString, 3, "PreTrade Validation",
                 "Pricing Calculation"),
        TableRow("EnumWispNotificationSubType", WispNotificationSubTypeString, 6, "Price Control Measure",
                 "Settlement Price"),
        TableRow("EnumWispNotificationState", WispNotificationStateString, 2, "New", "Acknowledged"),
        TableRow("EnumWispTraderLockStatus", WispTraderLockStatusString, 3, "Unchanged", "Unlocked"),
        TableRow("EnumWispCircuitBreakerStatus", WispCircuitBreakerStatusString, 4, "Unchanged", "Paused"),
        TableRow("EnumWispAssociatedTradePriceType", WispAssociatedTradePriceTypeString, 3, "None", "Final"),
        TableRow("EnumWispPriceUpdateType", WispPriceUpdateTypeString, 3, "None", "External"),
        TableRow("EnumWispPTIMarker", WispPTIMarkerString, 4, "Unknown", "OpenClose"),
    };
    // The array takes its size from its initialisers, so a row dropped by mistake would go
    // unnoticed without this number. Adding a table means adding its row and raising the 89
    // together.
    EXPECT_EQ(89, std::size(rows));
    ExpectTables(rows);
}

// Covers the enumerations of the table above whose values have a one-character code. The country
// codes and EnumWispTprName are not in the list because they use MEnumString, with keys of 2 and 5
// characters, and the exceeded limit type is checked as a set further down. The number beside each
// type has to agree with its table row, such as 17 for EnumWispOrderType in both.
TEST(WispFieldEnums, LetterCodedTables)
{
    // The type list is the helper's only input. Nothing here counts its entries as the 89 does for
    // the rows, so a type left out is simply not checked.
    ExpectAlphaTables<
        MEnumAlpha<enumWispMarketType, 6>, MEnumAlpha<enumWispDrexProtocol, 5>,
        MEnumAlpha<enumWispBroadcastType, 5>, MEnumAlpha<EnumWispPriceNoticeType, 1>,
        MEnumAlpha<EnumWispOrderType, 17>, MEnumAlpha<EnumWispOrderQuoteAction, 4>,
        MEnumAlpha<EnumWispIMLHandling, 7>, MEnumAlpha<EnumWispHandlingInstruction, 4>,
        MEnumAlpha<EnumWispTradeType, 9>, MEnumAlpha<EnumWispOLAExchangeDestination, 4>,
        MEnumAlpha<EnumWispOrderStatus, 25>, MEnumAlpha<EnumWispSpecialPriceTerms, 21>,
        MEnumAlpha<EnumWispOpenClose, 25>, MEnumAlpha<EnumWispLegOpenClose, 2>,
        MEnumAlpha<EnumWispLinkedQuoteOrder, 3>, MEnumAlpha<EnumWispHedgeSpec, 3>,
        MEnumAlpha<EnumWispGroupState, 41>, MEnumAlpha<EnumWispGroupAction, 46>,
        MEnumAlpha<EnumWispEndingReason, 16>, MEnumAlpha<EnumWispClearingOperationMode, 6>,
        MEnumAlpha<EnumWispAuctionType, 8>, MEnumAlpha<EnumWispActionCode, 3>,
        MEnumAlpha<EnumWispAccountType, 14>, MEnumAlpha<EnumWispQuantitySign, 4>,
        MEnumAlpha<EnumWispDurationType, 7>, MEnumAlpha<EnumWispQuantityTerm, 7>,
        MEnumAlpha<EnumWispInstrumentStateChangeReason, 10>, MEnumAlpha<EnumQuoteCancelReason, 18>,
        MEnumAlpha<EnumWispInstrumentState, 7>, MEnumAlpha<EnumWispVerb, 3>, MEnumAlpha<EnumWispPriceType, 6>,
        MEnumAlpha<EnumWispProtectionType, 4>, MEnumAlpha<EnumWispCancellationType, 9>,
        MEnumAlpha<EnumWispDisconnectionCancelInstruction, 4>, MEnumAlpha<EnumWispYesNoFlag, 3>,
        MEnumAlpha<EnumWispSpecialTradeIndicator, 28>, MEnumAlpha<EnumWispCpuStatus, 3>,
        MEnumAlpha<EnumWispOLAOrderRejectReason, 37>, MEnumAlpha<EnumWispOLACancelRejectReason, 5>,
        MEnumAlpha<EnumWispOLAPartialCancelReason, 4>, MEnumAlpha<EnumWispOLACancelExecutionReason, 8>,
        MEnumAlpha<EnumWispOlaExecType, 7>, MEnumAlpha<EnumWispMMAlertLevel, 3>,
        MEnumAlpha<EnumWispMMAlertType, 9>, MEnumAlpha<EnumWispMMMonitoringMode, 3>,
        MEnumAlpha<EnumWispMMMonitoredActivities, 2>, MEnumAlpha<EnumWispOrderTradingMode, 5>,
        MEnumAlpha<EnumWispFeHeartbeatType, 4>, MEnumAlpha<EnumWispLiquidityStatus, 5>,
        MEnumAlpha<EnumWispLiquiditySide, 11>, MEnumAlpha<EnumWispSubsystemType, 3>,
        MEnumAlpha<EnumWispLoopbackType, 1>, MEnumAlpha<EnumWispInstrumentCreationStatus, 3>,
        MEnumAlpha<EnumWispProductType, 3>, MEnumAlpha<EnumWispCorporateAction, 9>,
        MEnumAlpha<EnumWispCallPutCode, 4>, MEnumAlpha<EnumWispInstrumentCallPutCode, 5>,
        MEnumAlpha<EnumWispPeriodStatus, 8>, MEnumAlpha<EnumWispOptionStyle, 2>,
        MEnumAlpha<EnumWispUnderlyingPriceType, 4>, MEnumAlpha<EnumWispActivityFlagType, 2>,
        MEnumAlpha<EnumWispConnectionStatus, 6>, MEnumAlpha<EnumWispIsinAssignationStatus, 6>,
        MEnumAlpha<EnumWispEvent, 41>, MEnumAlpha<EnumWispEventType, 5>, MEnumAlpha<EnumWispEventCode, 2>,
        MEnumAlpha<EnumWispMonitoringActivityType, 2>, MEnumAlpha<EnumWispDeliveryType, 2>,
        MEnumAlpha<EnumWispInstrumentType, 18>, MEnumAlpha<EnumWispRiskAction, 4>,
        MEnumAlpha<EnumWispRiskLimitUsageStatus, 4>, MEnumAlpha<EnumWispRiskLimitType, 11>,
        MEnumAlpha<EnumWispRiskNettingOption, 4>, MEnumAlpha<EnumWispAntiWashInstruction, 4>,
        MEnumAlpha<EnumWispMarketSide, 4>, MEnumAlpha<EnumWispConfigAction, 3>,
        MEnumAlpha<EnumWispConfigElement, 63>, MEnumAlpha<EnumWispNotificationLevel, 6>,
        MEnumAlpha<EnumWispNotificationType, 3>, MEnumAlpha<EnumWispNotificationSubType, 6>,
        MEnumAlpha<EnumWispNotificationState, 2>, MEnumAlpha<EnumWispTraderLockStatus, 3>,
        MEnumAlpha<EnumWispCircuitBreakerStatus, 4>, MEnumAlpha<EnumWispAssociatedTradePriceType, 3>,
        MEnumAlpha<EnumWispPriceUpdateType, 3>, MEnumAlpha<EnumWispPTIMarker, 4>>();
}

// Looks values up by key and by name. FindKeyExactLength takes a key alone, while Find takes a
// text with its length and matches either the key or the full name, so "CA" and "Canada" both give
// 38.
TEST(WispFieldEnums, CountryCodes)
{
    using Country = MEnumString<2, EnumWispCountryCode, 247>;
    // Index 0 is also the answer for a text that is not found, so a result of 0 cannot be told
    // apart from a miss.
    EXPECT_EQ(0u, Country::FindKeyExactLength("??"));
    EXPECT_EQ(38u, Country::Find("CA", 2));
    EXPECT_EQ(38u, Country::Find("Canada", 6));
    // The start of a name is not enough: "Can" gives 0 although "Canada" is in the table.
    EXPECT_EQ(0u, Country::Find("Can", 3));
    // The length counts the blank inside the name: 7 + 1 + 6 = 14.
    EXPECT_EQ(162u, Country::Find("Norfolk Island", 14));
    // 246 is the last index of the 247 values. The loop after this compares each key with the one
    // before it and starts at 2, so the key of value 0 takes no part in the order. Strictly
    // smaller, rather than smaller or equal, is what rules out duplicates as well.
    EXPECT_EQ(246u, Country::FindKeyExactLength("ZW"));
    // Keys after value 0 ascend and are unique.
    for (std::size_t i = 2; i < 247; ++i)
        EXPECT_LT(std::strcmp(WispCountryCodeKey[i - 1], WispCountryCodeKey[i]), 0) << i;
    using Tpr = MEnumString<5, EnumWispTprName, 3>;
    // Index 2 is the last of the three values. The next line changes one letter of the key and
    // falls back to 0, so a key of the right length still has to match in full.
    EXPECT_EQ(2u, Tpr::FindKeyExactLength("TPRWX"));
    EXPECT_EQ(0u, Tpr::FindKeyExactLength("TPRXX"));
}

// Collects the tables where a reader's usual assumptions fail: an empty name, an unknown value
// that is not first, a default that is a real value, and a code without an entry.
TEST(WispFieldEnums, OddTables)
{
    // The code is the character '0', not the number 0. Its name is the empty text that the table
    // row above gives as the first of nine names, so an empty name is a valid result here.
    EXPECT_STREQ("", (MEnumAlpha<EnumWispMMAlertType, 9>('0').Name()));
    using Side = MEnumAlpha<EnumWispLiquiditySide, 11>;
    // The blank sits at index 8 and is named Unknown, while the first name of this table is
    // NoneNone. Code that takes index 0 for the unknown value would be wrong for this enumeration.
    EXPECT_EQ(8u, Side::FromCode(' '));
    EXPECT_STREQ("Unknown", Side(' ').Name());
    // The default differs from the blank, so a cleared side is not the one named Unknown.
    EXPECT_EQ('U', Side::sDefaultVal);
    // With a single value in the table, the default is a real price notice and not a marker for
    // unknown.
    EXPECT_EQ('O', (MEnumAlpha<EnumWispPriceNoticeType, 1>::sDefaultVal));
    // The default '?' and the blank of the next line are two different values in this enumeration:
    // the blank has its own name, None.
    EXPECT_EQ('?', (MEnumAlpha<enumWispMarketType, 6>::sDefaultVal));
    EXPECT_STREQ("None", (MEnumAlpha<enumWispMarketType, 6>(' ').Name()));
    // Codes can be signs and digits as well as letters.
    EXPECT_EQ(1u, (MEnumAlpha<EnumWispQuantitySign, 4>::FromCode('+')));
    // A digit code is not its own index: '2' is found at 3, the last of the four values.
    EXPECT_EQ(3u, (MEnumAlpha<EnumWispMarketSide, 4>::FromCode('2')));
    // The valid indexes of this table are 0 to 36, so 37 means that 'V' has no entry. FromCode
    // reports an unknown code with the count, whereas the key look-ups of MEnumString report 0, so
    // its result has to be compared with the count before it is used as an index.
    EXPECT_EQ(37u, (MEnumAlpha<EnumWispOLAOrderRejectReason, 37>::FromCode('V')));
    // Only the two blanks are compared; the check says nothing about a terminator after them.
    EXPECT_EQ(0, std::memcmp(WispGroupNull, "  ", 2));
}

// Sets keep one bit for each value, the bit number being the value's index, so a full set of n
// values is 2^n - 1. The limit type is tried as an MSet over the plain enumeration, the account
// and instrument types as an MEnumSet over their letter-coded type.
TEST(WispFieldEnums, Sets)
{
    using Limits = MSet<uint32_t, EnumWispExceededLimitType, 9, 256, EnumSetAllBehavior(1)>;
    EXPECT_TRUE(Limits::Check().mCountOk);
    EXPECT_EQ(125u, Limits::Check().mTotal);
    EXPECT_EQ(0u, MEnumTable::RunStartUpChecks()); // every named set of the program is sound
    // The same 9 stands in the template arguments of Limits and in the exceeded limit row of the
    // table test.
    EXPECT_EQ(9u, ValidWispExceededLimitTypeSet.mCount);
    Limits limits;
    // The word "All" stands for the whole set and need not be the name of a value. With nine
    // values it sets bits 0 to 8, which is 2^9 - 1 = 511 = 0x1FF.
    EXPECT_TRUE(limits.ParseString("All", 3));
    EXPECT_EQ(0x1FFu, limits.Get());

    using AccountSet = TypeWispAccountTypeSet;
    // Compared at compile time, so a changed count or a changed behaviour argument of the named
    // type stops the build instead of failing a run.
    static_assert(
        std::is_same_v<AccountSet, MEnumSet<MEnumAlpha<EnumWispAccountType, 14>, 14, EnumSetAllBehavior(1)>>);
    // Fourteen account types give 2^14 - 1 = 16383 = 0x3FFF.
    EXPECT_EQ(0x3FFFu, AccountSet::msFullSet);
    AccountSet accounts;
    // The list is split at the comma and not at the blank, so "Insider Pro" stays one name. The
    // length is 6 + 1 + 11 = 18 and has to be corrected by hand if the text is changed.
    EXPECT_TRUE(accounts.ParseString("Client,Insider Pro", 18));
    // Client has index 1 and Insider Pro index 8, so the mask is 2 + 256 = 258.
    EXPECT_EQ((1u << 1) | (1u << 8), accounts.Get());
    // The names went in by rising index, so this shows the round trip for that order only.
    EXPECT_EQ("Client,Insider Pro", accounts.GetString());
    using InstrumentSet = TypeWispInstrumentTypeSet;
    static_assert(
        std::is_same_v<InstrumentSet,
                       MEnumSet<MEnumAlpha<EnumWispInstrumentType, 18>, 18, EnumSetAllBehavior(1)>>);
    // Eighteen instrument types give 2^18 - 1 = 262143 = 0x3FFFF.
    EXPECT_EQ(0x3FFFFu, InstrumentSet::msFullSet);
    ExpectEnumSets<TypeWispAccountTypeSet, TypeWispInstrumentTypeSet>();
}

// The set-up objects built each set's text buffer at start-up: room for every name and the
// separators.
TEST(WispFieldEnums, EnumerationSetsAreSetUpAtStartUp)
{
    // One row for each set type, pairing its set-up object and buffer with the length of its full
    // text.
    struct Case
    {
        // Naming the object here makes the test depend on it, so the build breaks if the object is
        // removed.
        const void* setUp;
        // Taken from the buffer of the set type, not of one set object. Braced initialisers run
        // from left to right, so it is read before the GetString call of the same row.
        std::size_t capacity;
        // Measured on a set with all bits on. Two names alone, as in "Client,Insider Pro", already
        // need 18 characters.
        std::size_t fullTextLength;
    };
    const Case cases[] = {
        {&ValidWispAccountTypeSetWispAccountType, TypeWispAccountTypeSet::msBufferIO().mCapacity,
         TypeWispAccountTypeSet(TypeWispAccountTypeSet::msFullSet).GetString().size()},
        {&ValidWispInstrumentTypeSetWispInstrumentType, TypeWispInstrumentTypeSet::msBufferIO().mCapacity,
         TypeWispInstrumentTypeSet(TypeWispInstrumentTypeSet::msFullSet).GetString().size()},
    };
    for (const Case& c : cases)
    {
        EXPECT_NE(nullptr, c.setUp);
        // The sizes must be equal, not merely large enough, so the capacity counts no terminator
        // and no spare room.
        EXPECT_EQ(c.fullTextLength, c.capacity);
    }
}

} // namespace
