// Name and key tables of the trading-system vocabularies.

#include "TrdBaseBusiness.h"

// A const array at namespace scope has internal linkage in C++ unless an extern declaration comes
// first, so the include above has to stay ahead of these tables. A name's position is its index:
// inserting a name in the middle renumbers those after it. With an explicit bound, too many names
// fail to compile, but too few leave null pointers at the end.
const char* const CAAccessModeString[2] = {
    "ReadOnly",
    "ReadWrite",
};

const char* const CAUserTypeString[2] = {
    "Executing",
    "Clearing",
};

const char* const FixResponseTypeString[2] = {
    "Full",
    "Standard",
};

// "Unknown" holds index 0, so a zero-initialised index has a name of its own and the real targets
// start at 1.
const char* const ReceptionRuleTargetStr[5] = {
    "Unknown", "Participant", "Firm", "All", "Decision",
};

const char* const MessageRequestTypeStr[3] = {
    "Unknown",
    "Self",
    "All",
};

// Indexes 1 to 3 (Participant, Firm, All) agree with ReceptionRuleTargetStr, but index 4 is
// Gateway here and Decision there, so the two numberings cannot be exchanged.
const char* const PartipantTypeStr[10] = {
    "Unknown",         "Participant",      "Firm",          "All",
    "Gateway",         "OeParticipant",    "DcParticipant", "FdParticipant",
    "LoprParticipant", "FixDcParticipant",
};

const char* const ParticipantStatusStr[3] = {
    "Unknown",
    "Activated",
    "Suspended",
};

const char* const ParticipantHeaderTypeStr[4] = {
    "Unknown",
    "A1",
    "E0",
    "G0",
};

const char* const TrdAllocationTypeStr[4] = {
    "Unknown",
    "Single",
    "Multiple",
    "External",
};

// ReadOnly and ReadWrite are 1 and 2 here because "Unknown" comes first, while CAAccessModeString
// has them at 0 and 1. Converting between the two needs a shift by one.
const char* const TrdAccessModeStr[6] = {
    "Unknown", "ReadOnly", "ReadWrite", "SuperUser", "SuperUserReadOnly", "MarketOfficial",
};

const char* const TrdPostingActionStr[3] = {
    "Unknown",
    "Opening",
    "Closing",
};

// Shared with EnumDrexInstrumentType, whose code string "?EFISXYOZTDWBMRCHAJ" has one character
// for each of these nineteen names in the same order. Index 9, ExchangeTradedFund, has the code
// 'T'. The rows hold five names, so read across, not down.
const char* const TrdInstrumentTypeString[19] = {
    "Unknown",      "Equity",       "Future", "Index",           "Strategy",
    "EquityOption", "FutureOption", "Option", "SponsoredOption", "ExchangeTradedFund",
    "Differential", "Warrant",      "Bond",   "FixedIncome",     "InterestRate",
    "Currency",     "Commodity",    "Swap",   "Credit",
};

// EnumDrexHedgeSpec uses these names with the codes " MHS", so a change of order here also changes
// what those characters stand for.
const char* const TrdHedgeSpecString[4] = {
    "Default",
    "MarketMaker",
    "Hedger",
    "Speculator",
};

// After "Default" the names form three groups of four in the same order: Client, Firm, Pro,
// NonClient. The index is four times the group plus the role: "Insider Pro" is 4 * 1 + 3 = 7 and
// "Shareholder Pro" is 4 * 2 + 3 = 11.
const char* const TrdAccountTypeString[13] = {
    "Default",
    "Client",
    "Firm",
    "Pro",
    "NonClient",
    "Insider Client",
    "Insider Firm",
    "Insider Pro",
    "Insider NonClient",
    "Shareholder Client",
    "Shareholder Firm",
    "Shareholder Pro",
    "Shareholder NonClient",
};

const char* const TrdLegPriceAlgoString[5] = {
    "None",           "ReferencePricePreferredBidAskIncluded", "LastTradePreferred", "LastTradeNoMinTick",
    "CombinedMarket",
};

// Index 1 looks like index 1 of TrdLegPriceAlgoString, but this one ends in Excluded and that one
// in Included, so the tables are not interchangeable.
const char* const TrdStripPriceAlgoString[2] = {
    "None",
    "ReferencePricePreferredBidAskExcluded",
};

const char* const TrdUserTypeString[6] = {
    "None", "SuperUser", "Firm", "Trader", "Team", "Clearer",
};

// There is no placeholder: index 0 is Equity, so a zero index cannot be told from a chosen market
// type. The numbering also differs from TrdInstrumentTypeString, where Equity is 1, Future 2 and
// Option 7, against 0, 1 and 2 here.
const char* const TrdMarketTypeString[17] = {
    "Equity",       "Future", "Option",   "Climate", "Commodity", "Credit",  "Energy",  "FX",      "Index",
    "InterestRate", "Metal",  "Strategy", "Other_V", "Other_W",   "Other_X", "Other_Y", "Other_Z",
};

const char* const TrdClosingPriceAlgoString[4] = {
    "None",
    "Last Trade",
    "Last Bid",
    "Last Ask",
};

const char* const TrdStrategyExpirationTermString[3] = {
    "None",
    "ExpiryOnLegExpiration",
    "ExpiryIfNoOrder",
};

const char* const TrdMatchTypeString[3] = {
    "Leg",
    "Strategy",
    "Implied",
};

// The first two names have no counterpart in TrdImlHandlingAutorizationString, which starts at
// Normal. A handling of 2 or more maps to the set member two lower: "IB_ISO" is 5 here and 3
// there. Match by index and not by text, since "No NBBO" here is "NoNBBO" there.
const char* const TrdImlHandlingString[8] = {
    "Unknown", "Default", "Normal", "No NBBO", "No OLA", "IB_ISO", "USContingent", "No Flash",
};

const char* const TrdMarketMakerTypeString[6] = {
    "Primary", "Designated", "Lead", "Competitive", "LiquidityProvider", "Other",
};

// GBP and GBX are separate entries, at 3 and 9. GBX is the customary code for pence, so an amount
// of 1 in GBP equals 100 in GBX, and treating them as one currency would be wrong by that factor.
const char* const TrdCurrencyIdString[10] = {
    "SEK", "DKK", "NOK", "GBP", "CAD", "CHF", "EUR", "USD", "JPY", "GBX",
};

const char* const TrdExoticOptionTypeString[3] = {
    "Empty",
    "Regular",
    "Binary",
};

// Runs parallel to TrdCountryIdKey: the name at an index belongs to the key at the same index, so
// both tables must be extended or reordered together. Sweden is index 3 and its key there is "SE".
const char* const TrdCountryIdString[10] = {
    "UnitedStates", "Canada",  "UnitedKingdom",     "Sweden", "Norway", "Denmark",
    "Finland",      "Iceland", "RussianFederation", "Italy",
};
// The keys are the two-letter ISO 3166 country codes, hence "GB" for UnitedKingdom at index 2.
const char* const TrdCountryIdKey[10] = {
    "US", "CA", "GB", "SE", "NO", "DK", "FI", "IS", "RU", "IT",
};

// "Unused" keeps index 3 occupied, so that Cross stays at 4 and the three auction kinds at 5 to 7.
// Removing it would renumber those four.
const char* const TrdOrderTypeString[8] = {
    "None", "Order", "Quote", "Unused", "Cross", "Auction Client", "Auction Improvment", "Auction Initial",
};

const char* const TrdAuctionTypeString[9] = {
    "Unknown",   "Pip",   "Exposition", "Solicitation",   "Facilitation",
    "Universal", "Cross", "FloorTrade", "QualifiedCross",
};

const char* const TrdIsinManagementString[3] = {
    "IsinNotRequired",
    "IsinPool",
    "IsinOnRequest",
};

const char* const TrdBTFBlockSpreadCheckRuleString[4] = {
    "NoValidation",
    "InsideBidAsk",
    "AtBidAsk",
    "InsideClientBidAsk",
};

const char* const TrdBTFCommitedValidationString[3] = {
    "AtTrade",
    "FirstSideReception",
    "Both",
};

// "Any" at index 0 makes a zero index mean no restriction on the side, with Buy at 1 and Sell at
// 2. The product type table that follows starts the same way.
const char* const TrdSignatureVerbString[3] = {
    "Any",
    "Buy",
    "Sell",
};

const char* const TrdSignatureProductTypeString[7] = {
    "Any", "Call", "Put", "Over", "Under", "Future", "Equity",
};

// The filler names carry their own index, from Filler2 at 2 to Filler11 at 11, and so hold
// ReferenceTWAPStart at 12. A new event can take over a filler's place without moving the others;
// deleting a filler would shift the events after it.
const char* const TrdInternalEventString[25] = {
    "None",
    "InstrumentCreation",
    "Filler2",
    "Filler3",
    "Filler4",
    "Filler5",
    "Filler6",
    "Filler7",
    "Filler8",
    "Filler9",
    "Filler10",
    "Filler11",
    "ReferenceTWAPStart",
    "ReferenceTWAPEnd",
    "ReferencePricing",
    "ReferenceCalculation",
    "PAICalculation",
    "ReferencePreviewOff",
    "ReferencePreviewBase",
    "ReferencePreviewFast",
    "PriceReferentialCapture",
    "ControlPriceFullCalculation",
    "ControlPricePartialCalculation",
    "Custom1",
    "Custom2",
};

const char* const TrdInstrumentAttributeString[2] = {
    "Standard",
    "Flex",
};

// The names are laid out in two columns but numbered row by row: Equity is 1, Option 2, Future 3
// and Index 4. Reading down a column gives wrong indexes.
const char* const TrdProductSegmentString[16] = {
    "None",       "Equity",
    "Option",     "Future",
    "Index",      "ExchangeTradedFund",
    "Bond",       "ShortTermInterestRate",
    "Currency",   "Energy",
    "Metal",      "Agriculture",
    "RealEstate", "Swap",
    "Credit",     "Strategy",
};

const char* const TrdMarketMakingTypeString[2] = {
    "Quote",
    "Order",
};

const char* const TrdMarketMakerObligationModeString[2] = {
    "Standard",
    "SnapShot",
};

const char* const TrdTimeOffsetReferenceString[2] = {
    "GroupStateStart",
    "GroupStateEnd",
};

const char* const TrdExternalProviderString[5] = {
    "Unknown", "Bloomberg", "Candeal", "Third", "Forth",
};

// Index 0 is a real action, Split, so a default-initialised index names a corporate action; there
// is no entry for none.
const char* const TrdCorporateActionTypeString[7] = {
    "Split", "ReverseSplit", "Merge", "SpinOff", "TakeOver", "SpecialDividend", "Generic",
};

const char* const TrdRiskLimitActionString[4] = {
    "None",
    "Warn",
    "Enforce",
    "CancelOnly",
};

const char* const TrdExposureValueSourceString[2] = {
    "MarginRate",
    "Price",
};

// Exercise style alternates fastest and delivery changes after two entries: 1 and 2 are cash, 3
// and 4 physical. The matching index in TrdDeliveryCodeString is (n + 1) / 2 in integer
// arithmetic, so 2 gives 1 (CashDelivery) and 3 gives 2 (PhysicalDelivery), while 0 stays None.
const char* const TrdOptionDeliveryCodeString[5] = {
    "None",
    "AmericanOptionCashDelivery",
    "EuropeanOptionCashDelivery",
    "AmericanOptionPhysicalDelivery",
    "EuropeanOptionPhysicalDelivery",
};

const char* const TrdDeliveryCodeString[3] = {
    "None",
    "CashDelivery",
    "PhysicalDelivery",
};

const char* const TrdPoMatchingAlgoString[2] = {
    "FIFO",
    "PreferencedMM",
};

const char* const TrdTradingTypeString[3] = {
    "None",
    "DirectedOrder",
    "PreferencedOrder",
};

const char* const TrdObligationTypeString[2] = {
    "Quoting",
    "Rfq",
};

const char* const TrdFrequencyString[5] = {
    "None", "Monthly", "Quarterly", "Semiannual", "Yearly",
};

const char* const TrdMessageFamilyString[9] = {
    "None",     "SwapFuture", "Option",     "Future", "FutureOption",
    "Strategy", "FlexFuture", "FlexOption", "Equity",
};

const char* const TrdPricingSourceString[5] = {
    "None", "QoraP", "QZ", "KYV", "Bloomberg",
};

// Act conventions count the actual days over a fixed year, while 30_360 counts months as 30 days
// and a year as 360. So 73 actual days are 73 / 365 = 0.2 of a year under the first entry, and
// three whole months are 90 / 360 = 0.25 under the last. Index 0 is a real convention, not a
// placeholder.
const char* const TrdDayCountConventionString[3] = {
    "Act_365",
    "Act_360",
    "30_360",
};

const char* const TrdNotificationTypeString[5] = {
    "PreTrade Validation", "Instrument Creation", "Strategy Creation",
    "Real-Time Alert",     "Pricing Calculation",
};

const char* const TrdNotificationSubTypeString[7] = {
    "Price Control Measure", "Activity Based Control", "Kill Switch Protection", "LockOut",
    "Auto Execution",        "Margin Rate Variation",  "Settlement Price",
};

// Runs parallel to TrdNotificationDescCodeKey, and the order is by number, not by topic: the TOP
// and TAP delta volume limits are 13 and 17, while their delta value limits stand at 25 and 26.
// Grouping related texts together would attach them to other keys.
const char* const TrdNotificationDescCodeString[37] = {
    "",
    "Away NBBO Crossed",
    "No Away NBBO Ask",
    "Outside Opening Drill Through Limits",
    "MMP Number Of Trades Limit Exceeded",
    "MMP Traded Volume Limit Exceeded",
    "MMP Traded Value Limit Exceeded",
    "MMP Traded Delta Volume Limit Exceeded",
    "MMP Traded Delta Value Limit Exceeded",
    "MMP Traded Percent Of Quotes Limit Exceeded",
    "TOP Maximum Number Of Trades Limit Exceeded",
    "TOP Maximum Traded Volume Limit Exceeded",
    "TOP Maximum Traded Value Limit Exceeded",
    "TOP Delta Max Volume Limit Exceeded",
    "TAP Maximum Number Of Trades Limit Exceeded",
    "TAP Maximum Traded Volume Limit Exceeded",
    "TAP Maximum Traded Value Limit Exceeded",
    "TAP Delta Max Volume Limit Exceeded",
    "MTP Maximum Triggers Limit Exceeded",
    "Risk Team Is Locked Out Due To Limit Exceeded",
    "Risk Team Is Locked Out By Market Operation Center",
    "Trader Is Locked Out By Market Operation Center",
    "Trader Is Locked Out By Trader",
    "Trader Is No Longer Locked Out",
    "Risk Team Is No Longer Locked Out",
    "TOP Delta Max Value Limit Exceeded",
    "TAP Delta Max Value Limit Exceeded",
    "Auto Instrument Creation Execution For Group",
    "Auto Strategy Creation Execution For Group",
    "Order Price Out Of Limits",
    "Unusual Number Of Unfilled Orders",
    "Repeated Automated Executions",
    "High Number Of Messages",
    "Unusual Trade Volume",
    "Margin Rate variation exceed maximum threshold configured",
    "First rank instrument settled using Same Variation algorithm",
    "ReferenceCalculation has not been set",
};
// The key is the index written in decimal and padded to four digits, so index 25, "TOP Delta Max
// Value Limit Exceeded", has "0025". A new text goes at the end of its table together with the
// next number here, and both bounds rise.
const char* const TrdNotificationDescCodeKey[37] = {
    "0000", "0001", "0002", "0003", "0004", "0005", "0006", "0007", "0008", "0009", "0010", "0011", "0012",
    "0013", "0014", "0015", "0016", "0017", "0018", "0019", "0020", "0021", "0022", "0023", "0024", "0025",
    "0026", "0027", "0028", "0029", "0030", "0031", "0032", "0033", "0034", "0035", "0036",
};

// With "None" at 0, the index equals the tenor in years: 10 is "10Years" and 30 is "30Years".
// Index 1 is the singular "1Year", so building the text from the number alone needs that
// exception.
const char* const TrdTenorString[31] = {
    "None",    "1Year",   "2Years",  "3Years",  "4Years",  "5Years",  "6Years",  "7Years",
    "8Years",  "9Years",  "10Years", "11Years", "12Years", "13Years", "14Years", "15Years",
    "16Years", "17Years", "18Years", "19Years", "20Years", "21Years", "22Years", "23Years",
    "24Years", "25Years", "26Years", "27Years", "28Years", "29Years", "30Years",
};

const char* const TrdPasswordLevelString[2] = {
    "Local",
    "Environment",
};

// Index 0 is "Active" here and in TrdPasswordStatusString, but the others differ: 1 is "Locked
// Out" for a user and "Expired" for a password.
const char* const TrdUserStatusString[3] = {
    "Active",
    "Locked Out",
    "Deactivated",
};

const char* const TrdPasswordStatusString[3] = {
    "Active",
    "Expired",
    "Temporary",
};

const char* const TrdDeactivationReasonString[4] = {
    "FastMarket",
    "SystemIssue",
    "Vacation",
    "Other",
};

const char* const TrdReferenceDateTypeString[5] = {
    "None", "FirstActive", "Expiry", "FirstNotice", "LastTrade",
};

const char* const TrdPmrtMonitoringCycleFilteringString[2] = {
    "None",
    "OnOpenInterestChange",
};

const char* const TrdPmrtReferencePriceTypeString[3] = {
    "None",
    "UnderlyingOpening",
    "UnderlyingPreviousClose",
};

const char* const TrdRecordDeactivationTypeString[1] = {
    "PMRT",
};

const char* const TrdRecordTypeString[7] = {
    "Undefined", "Firm", "Trader", "Group", "Instrument", "TraderGroupAccount", "TraderGroup",
};

const char* const TrdPmrtReportTypeString[2] = {
    "InterestRate",
    "Equity",
};

const char* const TrdSpecialDatesStatusString[3] = {
    "Default",
    "Calculated",
    "Manual",
};

const char* const TrdMarketFlowIndicatorInstrumentString[9] = {
    "Undefined",
    "Futures",
    "OptionsOnFutures",
    "Options",
    "BasisOnClose",
    "StrategiesOnOptionsOnFutures",
    "StrategiesOnFutures",
    "StrategiesOnOptions",
    "StrategiesOnInterCommodities",
};

const char* const TrdMarketFlowIndicatorUnderlyingString[8] = {
    "Undefined", "ShortTermInterestRate", "Index", "Equities", "Currency", "Bonds", "ETF", "Other",
};

// The names join an instrument kind and an underlying with a hyphen, but just 27 combinations are
// listed and BasisOnClose comes at a different place than in
// TrdMarketFlowIndicatorInstrumentString. The index therefore cannot be computed from the two
// separate indexes; it has to be looked up.
const char* const TrdMarketFlowIndicatorString[28] = {
    "Undefined",
    "Futures-ShortTermInterestRate",
    "Futures-Index",
    "Futures-Equities",
    "Futures-Bonds",
    "Futures-ETF",
    "OptionsOnFutures-ShortTermInterestRate",
    "OptionsOnFutures-Bonds",
    "Options-Index",
    "Options-Equities",
    "Options-Currency",
    "Options-ETF",
    "StrategiesOnOptionsOnFutures-ShortTermInterestRate",
    "StrategiesOnOptionsOnFutures-Bonds",
    "BasisOnClose-Index",
    "BasisOnClose-Equities",
    "StrategiesOnFutures-ShortTermInterestRate",
    "StrategiesOnFutures-Index",
    "StrategiesOnFutures-Equities",
    "StrategiesOnFutures-Bonds",
    "StrategiesOnFutures-ETF",
    "StrategiesOnOptions-Index",
    "StrategiesOnOptions-Equities",
    "StrategiesOnOptions-Currency",
    "StrategiesOnOptions-ETF",
    "StrategiesOnInterCommodities-ShortTermInterestRate",
    "StrategiesOnInterCommodities-Bonds",
    "StrategiesOnInterCommodities-Index",
};
// Keys follow the names of TrdMarketFlowIndicatorString index by index. The first letter goes with
// the instrument kind and the second with the underlying: "FX" at 2 is Futures-Index and "WX" at
// 21 is StrategiesOnOptions-Index. The undefined entry is two blanks, so trimming a key would
// change its length from two to zero.
const char* const TrdMarketFlowIndicatorKey[28] = {
    "  ", "FU", "FX", "FE", "FB", "FA", "PU", "PB", "OX", "OE", "OC", "OA", "UU", "UB",
    "SX", "SE", "VU", "VX", "VE", "VB", "VA", "WX", "WE", "WC", "WA", "YU", "YB", "YX",
};

// The index equals the number of days back from T: 0 for "T" and 1 for "T-1".
const char* const TrdCalendarDayString[2] = {
    "T",
    "T-1",
};

const char* const AlgoNameString[6] = {
    "None", "RegSettlement", "BasisVsBtic", "BticAverage", "SameVariation", "TheoreticalSSF",
};

const char* const AlgoValidityString[2] = {
    "All",
    "EOM",
};

const char* const SustainedComparedWithString[3] = {
    "None",
    "Reference",
    "LastAndMidMarket",
};

// Names of set members, so there is no entry for none: an empty set says that. The run is
// alphabetical up to User at index 22, and FirmUnit and the names after it break that order.
// Sorting the list would move members to other positions, so new names belong at the end.
const char* const ConfigManagerPrivilegesString[] = {
    "AllocationUser",
    "AtrParticipant",
    "CircuitBreaker",
    "ClearingApiUser",
    "DoDisableRouting",
    "DoRouting",
    "ExpiryDateCreationItem",
    "ExpiryDateCreationTable",
    "InstrumentCreationItem",
    "InstrumentCreationTable",
    "IsinPool",
    "MarketMakerObligationItem",
    "MarketMakerObligationSpreadTable",
    "MarketMakerObligationTable",
    "OeParticipant",
    "OlaExchange",
    "PaRoutingPriority",
    "StrategyControlItem",
    "StrategyControlTable",
    "StrategyCreationItem",
    "StrategyProfile",
    "StrikePriceCreationTable",
    "User",
    "FirmUnit",
    "FlexCreation",
    "ContractAndPriceAdjustment",
    "RiskLimits",
    "Exchange",
};
// The table is written with [], so its size is known once the initialiser has been seen, which is
// why the definition follows its table here and in the sets below.
MSET_DEFINE(TypeConfigManagerPrivileges, ConfigManagerPrivilegesString, ValidConfigManagerPrivileges);

// Alphabetical if the Drex prefix is ignored, up to DrexTraderGroup at index 25; the five names
// after it are out of order, and sorting them in would renumber members. The prefix is part of the
// text, so "DrexFirm" and "Firm" do not compare equal.
const char* const ConfigManagerPrivilegesQoraString[] = {
    "DrexBoardLotItem",
    "DrexBoardLotTable",
    "DrexCalendar",
    "DrexCpu",
    "FeGateway",
    "DrexFirm",
    "DrexGroup",
    "GroupSet",
    "DrexInstrument",
    "DrexMarketRulesByState",
    "DrexMarketRuleTable",
    "DrexMatch",
    "DrexOrderOriginAuths",
    "Participant",
    "ParticipantProfile",
    "DrexPeriod",
    "ReceptionFilteringRule",
    "DrexSchedule",
    "DrexSpecialDay",
    "DrexStrikePriceCodeItem",
    "DrexStrikePriceCodeTable",
    "DrexSystemRule",
    "DrexTickItem",
    "DrexTickTable",
    "DrexTrader",
    "DrexTraderGroup",
    "MarketPricingParams",
    "Notifications",
    "InstrumentSpecialDates",
    "RecordDeactivation",
    "PricingAlgoCascade",
};
MSET_DEFINE(TypeConfigManagerPrivilegesQora, ConfigManagerPrivilegesQoraString,
            ValidConfigManagerPrivilegesQora);

// "Period End" contains a blank, unlike its neighbours, so code comparing names has to use the
// exact text.
const char* const ConfigManagerControlUpdatePrivilegesStr[] = {
    "CpuStatus",
    "GroupStatus",
    "GroupStatusLevel1",
    "InstrumentStatus",
    "PriceLimits",
    "ReferencePrice",
    "RequestForQuote",
    "DailySchedule",
    "ExpirationTime",
    "EmergencyGroupStatus",
    "MarketSupervisionMessage",
    "Period End",
    "ChangePassword",
    "PriceUpdate",
    "GlobalEvent",
};
MSET_DEFINE(TypeConfigManagerControlUpdatePrivileges, ConfigManagerControlUpdatePrivilegesStr,
            ValidConfigManagerControlUpdatePrivileges);

const char* const MBOPrivilegesString[] = {
    "OrderCancel", "OrderCreate", "CircuitBreakerUpdate", "TradeCancel", "TradeCreate", "PriceUpdate",
};
MSET_DEFINE(TypeMBOPrivileges, MBOPrivilegesString, ValidMBOPrivileges);

const char* const AwayExchangeAuthorizationString[] = {
    "POrdersEnabled",
    "PaOrdersEnabled",
    "SOrdersEnabled",
};
MSET_DEFINE(TypeAwayExchangeAuthorization, AwayExchangeAuthorizationString, ValidAwayExchangeAuthorization);

// Two scopes, trader and firm, are crossed with two kinds, orders and quotes. Cancelling both
// kinds for a trader therefore takes two members, the ones at index 0 and 1.
const char* const DisconnectionOperationsStr[] = {
    "CancelTraderOrders",
    "CancelTraderQuotes",
    "CancelFirmOrders",
    "CancelFirmQuotes",
};
MSET_DEFINE(TypeDisconnectionOperations, DisconnectionOperationsStr, ValidDisconnectionOperations);

// The numbered names count from one: Flag8 is index 7 and Flag10 is index 9. This differs from
// TrdProcessingFlagsString, where ProcessingFlag7 is index 7.
const char* const OeParticipantFlagsString[] = {
    "ConfirmMakeOrTake",
    "OriginalQuantityManagement",
    "SendLegExecution",
    "Tag200AsExpiry",
    "AdvancedBillingFlags",
    "AdvancedAuctionFlags",
    "GlobalCancelNotice",
    "Flag8",
    "Flag9",
    "Flag10",
};
MSET_DEFINE(TypeOeParticipantFlags, OeParticipantFlagsString, ValidOeParticipantFlags);

// The index is the letter's distance from 'A', so "E" is 4 and "Z" is 25. There is no leading
// placeholder to shift it.
const char* const TrdTraderTeamListString[] = {
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
};
MSET_DEFINE(TypeTrdTraderTeamList, TrdTraderTeamListString, ValidTrdTraderTeamList);

// Has the names of TrdInstrumentTypeString without "Unknown", so a member's index is the type's
// index less one: EquityOption is 5 there and 4 here. "Unknown" (0) has no member and must be
// handled before subtracting.
const char* const TrdInstrumentTypeSetString[] = {
    "Equity",       "Future", "Index",           "Strategy",           "EquityOption",
    "FutureOption", "Option", "SponsoredOption", "ExchangeTradedFund", "Differential",
    "Warrant",      "Bond",   "FixedIncome",     "InterestRate",       "Currency",
    "Commodity",    "Swap",   "Credit",
};
MSET_DEFINE(TypeTrdInstrumentTypeSet, TrdInstrumentTypeSetString, ValidTrdInstrumentTypeSet);

// Lacks the "Unknown" and "Default" of TrdImlHandlingString, so neither of those handlings has a
// member here.
const char* const TrdImlHandlingAutorizationString[] = {
    "Normal", "NoNBBO", "NoOla", "IB_ISO", "USContingent", "NoFlash",
};
MSET_DEFINE(TypeTrdImlHandlingAutorization, TrdImlHandlingAutorizationString,
            ValidTrdImlHandlingAutorization);

// Several of these texts recur in TrdSystemRulesFlagString at other positions: "Automatic LULD" is
// 9 here and 7 there, "OrderProtectionEnabled" 8 here and 6 there. Copying group flags from system
// rules has to go member by member, not by copying the raw set value.
const char* const TrdGroupFlagsString[] = {
    "AutoInstrumentCreationAllowed",
    "ExecuteAutoInstrumentCreationNow",
    "ConsolidatedClass",
    "AutoStrategyCreationAllowed",
    "ExecuteAutoStrategyCreationNow",
    "CircuitBreakerEnabled",
    "AutomaticOpeningAllowed",
    "AutomaticHaltingAllowed",
    "OrderProtectionEnabled",
    "Automatic LULD",
    "Automatic Pause On",
    "Automatic Pause Off",
    "OnlyClosingOrders",
    "FlexCreationAllowed",
    "AutomatedReopeningAllowed",
    "StrategyQuantityLimitsFromStrategyControl",
    "MiniBatchInstrumentCreation",
    "DoNotCopyUnderlyingToInstrument",
    "Test",
    "AllowBasisTradeOnClose",
    "AfterEODTradeProcessing",
    "FollowsAssociatedGroupState",
    "UseReferencePriceAsControlPrice",
    "Rank1BasedOnMarketInfo",
};
MSET_DEFINE(TypeTrdGroupFlags, TrdGroupFlagsString, ValidTrdGroupFlags);

// Exposure limits (2 to 4) and position limits (5 to 7) follow the same order: net, long, short. A
// position limit is thus three places after its exposure counterpart: LongExposure is 3 and
// LongPosition 6.
const char* const TrdRiskTriggeredLimitsString[] = {
    "TraderLimit", "GlobalLimit",  "NetExposure",   "LongExposure",   "ShortExposure",
    "NetPosition", "LongPosition", "ShortPosition", "TradedActivity", "MaximumTrigger",
};
MSET_DEFINE(TypeTrdRiskTriggeredLimitsSet, TrdRiskTriggeredLimitsString, ValidTrdRiskTriggeredLimitsSet);

const char* const TrdExchangeFlagString[] = {
    "RiskLimitsEnabled",
    "AntiWashTradeEnabled",
    "GlobalCancelLinkedStrategiesEnabled",
    "StrategyReferencePriceEnabled",
    "RealTimeAlertEnabled",
    "TradingSessionRecoveryEnabled",
};
MSET_DEFINE(TypeTrdExchangeFlagSet, TrdExchangeFlagString, ValidTrdExchangeFlagSet);

const char* const TrdCpuFlagsString[] = {
    "GlobalForwarder",
    "GlobalResponder",
    "SubSystemResponder",
};
MSET_DEFINE(TypeTrdCpuFlagSet, TrdCpuFlagsString, ValidTrdCpuFlagSet);

// "DoNotCopyUnderlyingToInstrument" is also a group flag, at index 17 there and 0 here; the two
// sets share the text but not the position.
const char* const TrdClearingApiFlagsString[] = {
    "DoNotCopyUnderlyingToInstrument",
    "SendNewTradeMarkers",
    "SendAllocPriceFlag",
    "SendAPS7Digits",
};
MSET_DEFINE(TypeTrdClearingApiFlagSet, TrdClearingApiFlagsString, ValidTrdClearingApiFlagSet);

const char* const TrdAtrParticipantFlagString[] = {
    "BasisOnCloseExecution",
    "BasisOnCloseEODPricing",
};
MSET_DEFINE(TypeTrdAtrParticipantFlagSet, TrdAtrParticipantFlagString, ValidTrdAtrParticipantFlagSet);

// C++ has no arrays of zero elements, so a set's table needs at least one name. The same "Flag1"
// also fills the table that follows, yet the two belong to different set types.
const char* const TraderParticipantFlagsString[] = {
    "Flag1",
};
MSET_DEFINE(TypeTraderParticipantFlags, TraderParticipantFlagsString, ValidTraderParticipantFlags);

const char* const ParticipantInDropCopyFlagsString[] = {
    "Flag1",
};
MSET_DEFINE(TypeParticipantInDropCopyFlags, ParticipantInDropCopyFlagsString,
            ValidParticipantInDropCopyFlags);

const char* const TrdStrategyTypeString[1] = {
    "None",
};

// The single letters leave out F, L and Q, the initials of the three words at the front, so an
// initial still points to one cycle. Because of those gaps the index is not a plain letter offset:
// "E" is 7 and "G" is 8.
const char* const TrdCycleIdString[26] = {
    "Front", "Quarterly", "Leaps", "A", "B", "C", "D", "E", "G", "H", "I", "J", "K",
    "M",     "N",         "O",     "P", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
};

const char* const TrdExchangeIdString[2] = {
    "CarvellExchange",
    "PellamExchange",
};

// The numbered names count from zero: ProcessingFlag7 to ProcessingFlag9 stand at index 7 to 9.
// Renaming one keeps the numbering; removing one would move the two names at the end.
const char* const TrdProcessingFlagsString[12] = {
    "SentToSmf",
    "CreatedbyParticipant",
    "CreatedWithModification",
    "OnlyClosingOrders",
    "ForceAsFirstRank",
    "DebitCreditApplied",
    "MaxValueApplied",
    "ProcessingFlag7",
    "ProcessingFlag8",
    "ProcessingFlag9",
    "FollowsAssociatedInstrumentStatus",
    "BasisOnUnderlyingClose",
};

// "Filler" holds index 3 and ParticipantFlag9 holds index 9, which keeps the named flags between
// and after them in place.
const char* const TrdParticipantFlagsString[13] = {
    "OnBehalf",
    "FirmDropCopy",
    "SystemDropCopy",
    "Filler",
    "RiskSupervisor",
    "LoprQzr",
    "LoprQzrSupervisor",
    "LoprAp",
    "LoprApSupervisor",
    "ParticipantFlag9",
    "FilterOnTraderID",
    "FilterOnParticipant",
    "FirmDropCopyWithQuote",
};

// Numbered across the rows of three, so TickFromTickTable, the first name of the last row, is
// index 9 and CalculateMaxValue is 11.
const char* const TrdStrategyControlString[12] = {
    "ContinuousImpliedAllowed",   "ImpliedDisseminationAllowed",  "MultiGroupAllowed",
    "ParticipantCreationAllowed", "MultiUnderlyingAllowed",       "OffTickLegTradeAllowed",
    "SnapshotImpliedAllowed",     "NBBOControlOnStrategyAllowed", "RiskNettingAllowed",
    "TickFromTickTable",          "CalculateDebitCredit",         "CalculateMaxValue",
};

const char* const TrdDurationModeString[5] = {
    "None",
    "ActiveUntilDay",
    "ActiveUntilExpiration",
    "ActiveUntilLastActiveDate",
    "ActiveUntilNoOpenInterest",
};

const char* const TrdCircuitBreakerActionString[1] = {
    "DeleteIncomingOrder",
};

// Report01 to Report10 stand at index 9 to 18, so a report's index is its number plus 8: Report04
// is 12. A further report cannot be placed after Report10 without moving FloorTradeAllowed and
// Test.
const char* const TrdFirmFlagsString[21] = {
    "FirmDisabled",
    "IntraFirmTradingRestriction",
    "MaskCounterpart",
    "MaskDesignatedOppositeFirm",
    "OrderProtectionEnabled",
    "RiskNettingEnabled",
    "RiskLimitsEnabled",
    "RiskNettingBeforeCancel",
    "OnlyClosingOrders",
    "Report01",
    "Report02",
    "Report03",
    "Report04",
    "Report05",
    "Report06",
    "Report07",
    "Report08",
    "Report09",
    "Report10",
    "FloorTradeAllowed",
    "Test",
};

// OnlyClosingOrders is index 7 here, 8 in the firm flags, 12 in the group flags and 3 in the
// processing flags. A flag position is therefore meaningful just together with its own table.
const char* const TrdTraderFlagsString[13] = {
    "TraderDisabled",
    "MMProtectionDisabled",
    "MonitoringQuoteDisabled",
    "MonitoringRFQDisabled",
    "OrderProtectionEnabled",
    "RiskNettingEnabled",
    "RiskNettingBeforeCancel",
    "OnlyClosingOrders",
    "TraderLockOut",
    "RiskTeamLockOut",
    "DisseminateFirmIdInExposition",
    "DisseminateCMTAInExposition",
    "FloorBroker",
};

const char* const TrdInstrumentCreationFlagsString[2] = {
    "DuplicateStrikeAllowed",
    "ReuseInactiveInstrument",
};

const char* const TrdStopBehaviourString[5] = {
    "TriggerStopOnEntry",   "AllowLimitWorseThanTrigger",      "MarketAllowed",
    "CancelStopOrderAtEOD", "TriggerPriceOutsideLimitAllowed",
};

const char* const TrdIcebergBehaviourString[2] = {
    "CancelOnAuction",
    "DailyIcebergOnly",
};

const char* const TrdMarketOrderBehaviourString[1] = {
    "CancelIfNoOppositeAtOpening",
};

const char* const TrdBTFBehaviourString[5] = {
    "BlockTradeAllowed", "BelowBlockTradeVolumeAllowed", "TwoSidedIBAllowed",
    "NoSpreadAllowed",   "CheckCombinedMarket",
};

// The allowed flags and their daily resets are paired at varying distances: opening is 2 with its
// reset at 4, halting 3 with 5, but reopening 12 with 13. A fixed offset from flag to reset does
// not work.
const char* const TrdSystemRulesFlagString[18] = {
    "NegativePriceAllowed",
    "CircuitBreakerEnabled",
    "AutoOpeningAllowed",
    "AutoHaltingAllowed",
    "AutoOpeningDailyReset",
    "AutoHaltingDailyReset",
    "OrderProtectionEnabled",
    "Automatic LULD",
    "Automatic Pause On",
    "Automatic Pause Off",
    "RiskPositionSideReversedOnPuts",
    "PricingOnExpirationDate",
    "AutoReopeningAllowed",
    "AutoReopeningDailyReset",
    "UseReferencePriceAsControlPrice",
    "ValidateMaximumQuantityOnLegs",
    "OpeningPriceUpdate",
    "ExpiryFurtherThanSymbolAllowed",
};

const char* const TrdStrategyProfileFlagsString[1] = {
    "FutureStrip",
};

// The on and off events are separate values, 7 and 8 for LULD and 9 and 10 for pause, so one event
// does not tell the whole state; it takes the last event of both pairs.
const char* const TrdUnderlyingEventString[15] = {
    "Error",   "Reg",     "Open",     "Halt",       "Close",   "NBBOOpen", "Resumed", "LULDOn",
    "LULDOff", "PauseOn", "PauseOff", "Authorized", "PreOpen", "Frozen",   "Delayed",
};

const char* const TrdScheduleFlagsString[3] = {
    "BusinessDay",
    "SwapBusinessDay",
    "Global",
};

const char* const TrdCalendarFlagsString[1] = {
    "Global",
};

const char* const TrdMarketRulesByStateFlagsString[1] = {
    "Flag1",
};

const char* const TrdPricingFlagsString[3] = {
    "ReturnValues",
    "ManualPricingAllowed",
    "BulkPricing",
};

// The week starts with Monday at 0 and ends with Sunday at 6, whereas tm_wday of the C library has
// Sunday at 0. The conversion is (tm_wday + 6) % 7: Sunday gives 6 and Wednesday, 3 there, gives
// 2.
const char* const TrdOpeningDaysString[7] = {
    "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday",
};

const char* const TrdTradeProcessingFlagsString[1] = {
    "BasisOnUnderlyingClose",
};

const char* const TrdPmrtTypeOfStatisticsString[3] = {
    "Cumulative",
    "TopOfBook",
    "ForEachLevel",
};

const char* const TrdPmrtMonitoringFlagString[2] = {
    "ZeroBidQuoteValid",
    "StrategyProfile",
};

// Index order is not version order: L0 and L1 stand at 12 and 13, ahead of B2 at 14. Comparing
// indexes to ask whether one version is later than another gives wrong answers around these
// entries.
const char* const OEProtocolVersionString[17] = {
    "A0", "A1", "A2", "A3", "A4", "A5", "A6", "A7", "A8", "A9", "B0", "B1", "L0", "L1", "B2", "B3", "B4",
};

// The first entry is two blanks, the same width as the real versions. Indexes differ from the
// table above: "A4" is 3 here and 4 there.
const char* const FixProtocolVersionString[7] = {
    "  ", "A0", "A1", "A4", "A9", "B0", "F0",
};

// "F0" is index 0 here but 6 in FixProtocolVersionString, so pass the text, not the index, from
// one to the other.
const char* const FixDCProtocolVersionString[1] = {
    "F0",
};
