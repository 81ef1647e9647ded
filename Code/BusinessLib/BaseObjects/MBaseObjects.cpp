// Name and key tables of the value vocabularies of the clearing and trading business records.

#include "MBaseObjects.h"

// The position of a name is what ties it to its value, as the header gives no key string here. The
// order is alphabetical only in part: from CommandGetAllIsinGroups, position 66, names follow no
// sorting, so a new one belongs at the end, with 126 raised both here and in the header. Too many
// entries fail to compile, but too few leave null pointers at the tail, and a forgotten comma
// joins two names and shifts the rest up by one.
const char* const CommandEnumTypeString[126] = {
    "UnsetCommandType",
    "CommandGeneral",
    "CommandArchiveSession",
    "CommandAssociatedSymbols",
    "CommandAtrParticipant",
    "CommandCancelTrade",
    "CommandControl",
    "CommandDeleteAtrParticipant",
    "CommandDeleteClassGroup",
    "CommandDeleteInstrument",
    "CommandDeleteInstrumentClass",
    "CommandDeleteParticipant",
    "CommandDeleteStrikePriceGroup",
    "CommandDeleteStrikePriceTable",
    "CommandDeleteSystemProfile",
    "CommandDeleteUserProfile",
    "CommandGetAllClassGroups",
    "CommandGetAllInstrumentClass",
    "CommandGetAllInstrumentSymbols",
    "CommandGetAllInstrumentSystems",
    "CommandGetAllInstrumentSummaries",
    "CommandGetAllParticipants",
    "CommandGetAllQuotes",
    "CommandGetAllSAtrParticipants",
    "CommandGetAllSTradingInstruments",
    "CommandGetAllStrikePriceGroups",
    "CommandGetAllStrikePriceTable",
    "CommandGetAllSUserProfiles",
    "CommandGetAllSystemProfiles",
    "CommandGetAtrParticipants",
    "CommandGetConnectionProfiles",
    "CommandGetInstrumentSystem",
    "CommandGetParticipants",
    "CommandGetStartBaseKey",
    "CommandGetSystemProfile",
    "CommandGetTradeLegs",
    "CommandGetUserProfile",
    "CommandInstrumentLeg",
    "CommandInstrumentSummary",
    "CommandMarkDeleteInstrument",
    "CommandNewBillingTrade",
    "CommandNewOpenInterest",
    "CommandNewQuote",
    "CommandNewTrade",
    "CommandNewTradeAccount",
    "CommandOutputInstrumentSummaries",
    "CommandParticipant",
    "CommandResendTrade",
    "CommandResetStats",
    "CommandResetUserProfile",
    "CommandTradeLeg",
    "CommandUpdateAtrParticipant",
    "CommandUpdateClassGroup",
    "CommandUpdateClearingInfo",
    "CommandUpdateInstrument",
    "CommandUpdateInstrumentClass",
    "CommandUpdateInstrumentgroup",
    "CommandUpdateInstrumentStatus",
    "CommandUpdateOpenInterest",
    "CommandUpdateParticipant",
    "CommandUpdatePriceSummary",
    "CommandUpdateSSystemProfile",
    "CommandUpdateStrikePriceGroup",
    "CommandUpdateStrikePriceTable",
    "CommandUpdateSystemProfile",
    "CommandUpdateUserProfile",
    "CommandGetAllIsinGroups",
    "CommandDeleteIsinGroup",
    "CommandUpdateIsinGroup",
    "CommandGetAllIsinTable",
    "CommandDeleteIsinTable",
    "CommandUpdateIsinTable",
    "CommandFindReferentialInstrumentToUpdate",
    "CommandUpdateReferentialInstrument",
    "CommandUpdateReferentialInstrument_UpdtReq",
    "CommandCreateNewISIN",
    "CommandDeleteBillingTrade",
    "CommandGetBillingTrades",
    "CommandGetAllSystemSessions",
    "CommandFlushDailySummary",
    "CommandUpdateTrader",
    "CommandDeleteTrader",
    "CommandGetAllTraders",
    "CommandUpdateFirm",
    "CommandDeleteFirm",
    "CommandGetAllFirms",
    "CommandUpdateAgreement",
    "CommandDeleteAgreement",
    "CommandDeleteAllocationKey",
    "CommandUpdateAllocationKey",
    "CommandDeleteAllocationUser",
    "CommandUpdateAllocationUser",
    "CommandGetAllAllocationUsers",
    "CommandNewAllocation",
    "CommandCancelAllocation",
    "CommandUpdateAllocationStatus",
    "CommandBroadcastTradeAllocation",
    "CommandGetBroadcastTradeAllocation",
    "CommandDeleteClearingFirmId",
    "CommandUpdateClearingFirmId",
    "CommandGetBroadcastTradeAllocationFirm",
    "CommandFlushAllocation",
    "CommandGetReferentialData",
    "CommandNewSatisfactionOrder",
    "CommandUpdateSatisfactionOrder",
    "CommandRespondSatisfactionOrder",
    "CommandLoginOLAGateway",
    "CommandLoginResponseOLAGateway",
    "CommandGetAllOLAExchanges",
    "CommandUpdateOLAExchange",
    "CommandDeleteOLAExchange",
    "CommandGetAllOLAFirms",
    "CommandDeleteOLAFirm",
    "CommandUpdateOLAFirm",
    "CommandDeleteOLAExchangeClass",
    "CommandGetAllOLAExchangeClasses",
    "CommandUpdateOLAExchangeClass",
    "CommandGetAllClearingFirmId",
    "CommandUpdateMarketMaker",
    "CommandDeleteMarketMaker",
    "CommandGetAllMarketMakers",
    "CommandUpdateTradeNbbo",
    "CommandNewErrorFromExternalSource",
    "CommandUpdateFloorTrade",
    "CommandAddToAllocationGroup",
    "CommandDeleteFromAllocationGroup",
};

const char* const SettlementTermString[3] = {
    "Normal",
    "SpecialTerms",
    "TradeDelivery",
};

// The header pairs this table with the key string "CPB", one character per entry in the same
// order, so names and keys must be reordered together. The third name is a single blank, not an
// empty string, and its key is B.
const char* const CallPutNullCodeString[3] = {
    "Call",
    "Put",
    " ",
};

// Two blocks of four, Authorized then Forbidden, each in the order Normal, Reserved, Suspended,
// Frozen. ForbiddenSuspended is therefore 4 + 2 = 6. MarketState2String puts Normal last instead
// of first, so its positions cannot be added in directly.
const char* const MarketStateString[8] = {
    "AuthorizedNormal", "AuthorizedReserved", "AuthorizedSuspended", "AuthorizedFrozen",
    "ForbiddenNormal",  "ForbiddenReserved",  "ForbiddenSuspended",  "ForbiddenFrozen",
};

const char* const TradeStatusString[2] = {
    "Active",
    "Cancel",
};

// Keys are "CHBNP": Firm is H and MarketMaker is B, unlike the billing table below.
const char* const AccountTypeString[5] = {
    "Client", "Firm", "MarketMaker", "NonClient", "Pro",
};

// Keys are "CFMNPT", so Firm is F and MarketMaker is M here. A key read for one account table must
// not be looked up in the other, and the fifth name is spelled in full here but is "Pro" above.
const char* const BillingAccountTypeString[6] = {
    "Client", "Firm", "MarketMaker", "NonClient", "Professional", "FrequentTrader",
};

const char* const RoleTypeString[2] = {
    "MarketMaker",
    "Specialist",
};

const char* const HedgeSpecCodeString[4] = {
    "Speculator",
    "Hedger",
    "Normal",
    "MarketMaker",
};

// Keys are "NSPC": Strip holds S, so Spread takes P.
const char* const CompositionTypeString[4] = {
    "NotComposite",
    "Strip",
    "Spread",
    "Composite",
};

// No key string goes with these sixteen names, so inserting one in the middle would renumber those
// after it.
const char* const TradeTypeString[16] = {
    "Normal",
    "Cross",
    "CrossedOrders",
    "TraderCrossedOrders",
    "Manual",
    "LocalCrossedOrders",
    "Pip",
    "FirmDo",
    "AsOf",
    "Late",
    "Block",
    "VolumeAjustment",
    "SolicitationAuction",
    "FacilitationAuction",
    "UniversalAuction",
    "FloorTrade",
};

const char* const GroupStateString[11] = {
    "ConsultationStartOfDay",
    "Preopening",
    "Opening",
    "Transient",
    "NoCancel",
    "ContinuousTrading",
    "InterventionAfterOpening",
    "SurveillanceIntervention",
    "ConsultationEndOfDay",
    "Forbidden",
    "Interrupted",
};

const char* const CurrencyTypeString[3] = {
    "CAD",
    "USD",
    "EUR",
};

// Keys are "P1": the second key is the digit that begins "100-Price".
const char* const UnderlyingPriceTypeString[2] = {
    "Price",
    "100-Price",
};

const char* const NetChangeExpressionTypeString[2] = {
    "Absolute",
    "Percentage",
};

const char* const SettleIndicatorTypeString[3] = {
    "Normal",
    "NoSettle",
    "Cabinet",
};

const char* const StateString[2] = {
    "Active",
    "Inactive",
};

const char* const SystemStatusString[3] = {
    "Waiting",
    "Active",
    "Recovery",
};

const char* const LegStatusString[4] = {
    "Waiting",
    "Sent",
    "Accepted",
    "Rejected",
};

// Serves two enums: the header binds ConfirmedStatusString to this same array by reference, and
// both use the keys "CAW". Changing a name or the order here changes EnumConfirmedStatus as well
// as EnumAccountStatus.
const char* const AccountStatusString[3] = {
    "ConfirmedByTrader",
    "AssignedBySystem",
    "Waiting",
};

// The third name is the word "Empty", not a blank as in CallPutNullCodeString, so a test for blank
// text does not find it.
const char* const OptionTypeString[3] = {
    "AmericanOption",
    "EuropeanOption",
    "Empty",
};

// Keys are "DWMY5L", where 52Weeks is the digit 5.
const char* const SummaryTypeString[6] = {
    "Daily", "Weekly", "Monthly", "Yearly", "52Weeks", "Life",
};

const char* const WorkTypeString[2] = {
    "Employee",
    "Independent",
};

const char* const PriceTypeString[6] = {
    "First", "Highest", "Lowest", "Last", "Previous", "SettlementPrice",
};

// Keys are "SLN" by position: S is Reference and L is Settlement, so the initial of a name does
// not give its key.
const char* const SettlementPriceTypeString[3] = {
    "Reference",
    "Settlement",
    "None",
};

const char* const ActivationStateString[2] = {
    "Active",
    "Historical",
};

const char* const QuoteStateString[3] = {
    "PreopeningMode",
    "OpeningMode",
    "ContinuousTradingMode",
};

// Case carries meaning in the keys: S, A and R are Sent, Accepted and Rejected, while s, a and r
// are CancelSent, CancelAccepted and CancelRejected. Folding the case of a key would turn a cancel
// state into a plain one.
const char* const ClearingStatusString[9] = {
    "Waiting",        "Sent",           "Accepted",         "Rejected",       "CancelSent",
    "CancelAccepted", "CancelRejected", "CancelInProgress", "SentInProgress",
};

const char* const MarketState1String[2] = {
    "Authorized",
    "Forbidden",
};

// Keys are "RSFN", with Normal last at position 3, whereas MarketStateString has it first in each
// block.
const char* const MarketState2String[4] = {
    "Reserved",
    "Suspended",
    "Frozen",
    "Normal",
};

// Keys are "OFCEGS?I": Strategy is C, FutureOption is G, S belongs to SponsoredOption, and the
// question mark means All, not an unknown type.
const char* const TradingInstrumentTypeString[8] = {
    "Option", "Future", "Strategy", "Equity", "FutureOption", "SponsoredOption", "All", "Index",
};

const char* const SystemProfileTypeString[4] = {
    "SystemProfile",
    "TradingSystem",
    "ClearingHouse",
    "SupportSystem",
};

const char* const TransactionLegTypeString[2] = {
    "CancelLeg",
    "TradeLeg",
};

const char* const VerbString[2] = {
    "Buy",
    "Sell",
};

// Keys are " BS", with a blank for NA. That extra first entry moves Buy to 1 and Sell to 2, while
// VerbString has them at 0 and 1, so convert between the two enums by key or name, not by number.
const char* const StrategyVerbString[3] = {
    "NA",
    "Buy",
    "Sell",
};

// Name and key are the same character for both signs.
const char* const SignString[2] = {
    "+",
    "-",
};

// Keys are "SMC12": the last two names use the digits 1 and 2, as S and M are already taken by
// Single and Multiple.
const char* const AllocationTypeString[5] = {
    "Single", "Multiple", "Cash", "SingleAllocation", "MultipleAllocation",
};

const char* const ParticipantTypeString[2] = {
    "Firm",
    "Trader",
};

const char* const BatchTypeString[2] = {
    "Start",
    "End",
};

// Keys are "EJ", so Day is J and not D.
const char* const DefaultDateValidityTypeString[2] = {
    "Expiration",
    "Day",
};

// Keys are "FA2": the two names starting with FirstInFirstOut are told apart by F and 2.
const char* const MatchingAlgorithmTypeString[3] = {
    "FirstInFirstOut",
    "AllocationMatchingMode",
    "FirstInFirstOut-2",
};

const char* const StrategyQuantityTypeString[2] = {
    "AllOrNone",
    "None",
};

// Keys are "AFQUSECOI", and they clash with those of TradingInstrumentTypeString. S is Strategy
// here but SponsoredOption there, C is Cash here but Strategy there, and O is SponsoredOption here
// but Option there. Positions differ too: Future is 1 in both, yet Strategy is 4 here and 2 there.
const char* const ClassModelString[9] = {
    "All", "Future", "EquityOption", "FutureOption", "Strategy", "Equity", "Cash", "SponsoredOption", "Index",
};

const char* const LanguageString[2] = {
    "English",
    "French",
};

// Keys are "RWSU", so the read-only super user is U.
const char* const AccessModeString[4] = {
    "ReadOnly",
    "ReadWrite",
    "SuperUser",
    "SuperUserReadOnly",
};

const char* const ClearingTypeString[3] = {
    "Allocation",
    "Give-Up",
    "Trade",
};

// Keys are "NFHL": N means None, and the two New names go by H and L.
const char* const SummaryIndicatorString[4] = {
    "None",
    "FirstTrade",
    "NewHigh",
    "NewLow",
};

const char* const RateTypeString[3] = {
    "BillingFees",
    "SurveillanceFees",
    "ContingencyFees",
};

// Keys are case sensitive: A is Initial while a is AutoAuctionOrder, and Agent is a lower-case p.
// Unknown has the question mark, and USMarketOrder is W, the letter OLAPriceTypeString also uses
// for its US market entry.
const char* const OrderTypeString[20] = {
    "Unknown",
    "MarketOnOpening",
    "Limit",
    "Market",
    "Stop",
    "Quote",
    "Initial",
    "Improvement",
    "Spi",
    "ShareHolder",
    "Insider",
    "Agent",
    "Principal",
    "Satisfaction",
    "DirectedOrder",
    "Exposed",
    "USMarketOrder",
    "NonGuaranteedAuction",
    "AutoAuctionOrder",
    "Committed",
};

const char* const OrderActionString[5] = {
    "Unknown", "Reject", "PartialTrade", "LastTrade", "CancelAway",
};

const char* const OrderStatusString[3] = {
    "Unknown",
    "Accepted",
    "Rejected",
};

// The names are themselves two-letter codes, and the header adds no separate keys.
const char* const ReportingAccountTypeString[14] = {
    "BC", "BE", "CC", "CE", "GF", "FR", "GC", "GE", "IS", "TR", "NE", "RE", "MF", "OT",
};

const char* const StringTraderType[3] = {
    "All",
    "MarketMaker",
    "Professional",
};

// Unknown is the digit 0 and RegularTrade is a blank, so trimming a blank key loses a real value.
// The five special trades run M, N, O, P, Q. Lower-case b and l mark the BasisOnClose forms of
// block trade B and late trade L, but s is SettlementPrice and has no tie to S, Basis Swap.
const char* const TradeMarkerTypeString[28] = {
    "Unknown",
    "RegularTrade",
    "As-of-Trade",
    "Block Trade",
    "Exchange For Physical",
    "Late Trade",
    "Hidden Trade",
    "Price Volume Adjustment",
    "Exchange for Risk",
    "Basis Swap",
    "Implied",
    "Contingent Trade",
    "Riskless Basis Cross",
    "Substitutions",
    "Delta Trade",
    "Special Trade 1",
    "Special Trade 2",
    "Special Trade 3",
    "Special Trade 4",
    "Special Trade 5",
    "BasisOnClose",
    "Trade Correction",
    "Committed",
    "CommittedBlock",
    "Crossed",
    "BlockTrade BasisOnClose",
    "LateTrade BasisOnClose",
    "SettlementPrice",
};

// The first three names match OrderStatusString position for position; from the fourth on this
// list stands alone, so only values 0 to 2 mean the same in both.
const char* const OLAOrderStatusString[18] = {
    "Unknown",
    "Accepted",
    "Rejected",
    "InterfaceProcessing",
    "Cancel",
    "CancelProcessing",
    "AwayProcessing",
    "PartialAccepted",
    "CancelRejected",
    "SendToBox",
    "SendToBoxWithoutNBBO",
    "ToConfirmTrade",
    "ConfirmedTrade",
    "RejectedTrade",
    "PartialConfirmedTrade",
    "CancelAwayProcessing",
    "RequestNbboForAutoPA",
    "SentAwayAutoPA",
};

// Keys are "?GHKV". They are not all the initials after the TPR- prefix: the third entry takes H
// and the fifth takes V.
const char* const OLAParticipantString[5] = {
    "Unknown", "TPR-GoldmanSachs", "TPR-InteractiveBrokers", "TPR-Knight", "TPR-Wolverine",
};

// Keys are " APR". Unknown is a blank here, not the question mark used by OLAParticipantString,
// and Satisfaction is R.
const char* const OLAOrderTypeString[4] = {
    "Unknown",
    "Principal acting as agent",
    "Principal",
    "Satisfaction",
};

// Keys are "ACIPXQ". There is no Unknown entry, so position 0 is already a real exchange. The
// fourth one is P here but N in OrboQuoteExchangeString, where P is a different exchange, so the
// letters cannot be passed from one to the other.
const char* const OLAPAParticipantString[6] = {
    "American Stock Exchange", "Chicago Board Options Exchange", "International Securities Exchange",
    "Pacific Exchange",        "Philadelphia Stock Exchange",    "Nasdaq Options Market",
};

const char* const OLAPriceTypeString[3] = {
    "Unknown",
    "Limit",
    "US Market",
};

const char* const TradeMatchTypeString[3] = {
    "Regular Trade",
    "Strategy Reporting",
    "Implied",
};

const char* const FloorTradeStatusString[3] = {
    "New",
    "Acknowledged",
    "Rejected",
};

const char* const AllocationGroupActionString[2] = {
    "Add",
    "Delete",
};

// Keys are " W", so Empty is stored as a blank.
const char* const AllocationGroupPricingAlgoString[2] = {
    "Empty",
    "WeightedAverage",
};

// Position 0 means success. The unused name at position 3 holds its place so that
// InvalidPricingGroupName stays at 4 and the codes after it keep their numbers.
const char* const CommandErrorCodeString[27] = {
    "NoError",
    "UnknownError",
    "InvalidFirm",
    "ECommandErrorCode_Unused_0003",
    "InvalidPricingGroupName",
    "InvalidPricingGroupPricingAlgo",
    "TradeNotFound",
    "EmptyTradeList",
    "InvalidFirmInCommand",
    "InvalidTradeSymbolInCommand",
    "InvalidVerbInCommand",
    "InvalidPricingGroupInCommand",
    "PricingGroupChangeNotAllowed",
    "TradeNotPartOfPricingGroup",
    "UnableToAddTradeToPricingGroup",
    "UnableToRemoveTradeFromPricingGroup",
    "UnableToUpdateAllocationPrice",
    "PricingGroupNotFound",
    "CouldNotCreatePricingGroup",
    "UnableToAddIneligibleTradeToPricingGroup",
    "UnableToAddLockedTradeToPricingGroup",
    "UnableToDeleteLockedTradeFromPricingGroup",
    "UnableToAddTradeToLockedPricingGroup",
    "UnableToDeleteTradeFromLockedPricingGroup",
    "UnableToUpdateExcludedTrade",
    "IncoherentBulkCommand",
    "ActionProhibitedAtThisTime",
};

// The size comes from the initializer, so the compiler does not hold it against the flag count of
// 2 written in TypeTransactionFlagSet. A third flag needs both changed.
const char* const TransactionFlagSetString[] = {
    "ApsEligible",
    "ApsLocked",
};
// Uses the set type and the name table together, so the order of the names has to follow that of
// EnumTransactionFlag.
MSET_DEFINE(TypeTransactionFlagSet, TransactionFlagSetString, ValidTransactionFlagSet);
