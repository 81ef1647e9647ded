// Name and key tables of the trading system's own vocabularies.

#include "DrexBaseObjects.h"

// A text is found by its position, so inserting one in the middle of a table shifts the meaning of
// all later positions. Where the size is written out, as here, one text too many fails to compile,
// but one too few compiles and leaves a null pointer in the last slot. A const table at namespace
// scope is local to its source file unless an earlier declaration makes it extern, so name and
// type must agree with that declaration.
const char* const DrexCallPutCodeString[5] = {
    "Unknown", "Call", "Put", "Over", "Under",
};

const char* const DrexMatchingTypeString[2] = {
    "Unknown",
    "Fifo",
};

const char* const DrexOpeningTypeString[4] = {
    "Unknown",
    "Plain Fifo",
    "Fifo Decreasing Volumes",
    "Fifo Decreasing Volumes II",
};

// Disabled is position 3, while 0 is Unknown, so a test against zero doesn't tell whether the
// algorithm is switched off.
const char* const DrexAuctionAlgoString[4] = {
    "Unknown",
    "Algo 1",
    "Fifo with linked orders",
    "Disabled",
};

const char* const DrexAuctionImprovmentBehaviorString[4] = {
    "Unknown",
    "Improvment Price Guaranteed",
    "Improvment Cancel Allowed",
    "Improvment Qty Guaranteed",
};

// Unknown (0) and None (1) are separate entries: the first says nothing about the protection, the
// second says there is none.
const char* const DrexMarketMakerProtectionTypeString[5] = {
    "Unknown", "None", "Anti-clobbering", "MarketMaker Protection", "Advanced MarketMaker Protection",
};

const char* const DrexPriceEvalModeString[3] = {
    "Unknown",
    "Points",
    "Percentage",
};

// No Unknown entry here, so position 0 is a real value and a zeroed field reads as English. The
// LULD status table below works the same way, with Normal at 0.
const char* const DrexLanguageString[2] = {
    "English",
    "French",
};

const char* const DrexGroupLULDStatusString[3] = {
    "Normal",
    "LULDOn",
    "PauseOn",
};

const char* const DrexPeriodStateString[3] = {
    "Unknown",
    "Active",
    "Suspended",
};

// Three positions, not a yes/no flag: Forbidden is 2, so a test for non-zero would take it for
// Authorized.
const char* const DrexInstrumentAuthorizationString[3] = {
    "Unknown",
    "Authorized",
    "Forbidden",
};

const char* const DrexInstrumentStatusString[8] = {
    "Unknown", "Normal", "Reserved", "Suspended", "Frozen", "NotTrading", "Hidden", "NotActive",
};

const char* const DrexProtocolString[5] = {
    "Unknown", "Wisp", "WispFwd", "WispMktCtrl", "WispDiff",
};

const char* const DrexSavedOrderMarketTypeString[5] = {
    "Unknown", "Regular", "Stop", "OneDaySettlement", "ExchangeForPhysical",
};

const char* const DrexPriceTypeString[6] = {
    "Unknown", "Limit", "MarketOnePrice", "Market", "MarketOnOpening", "Commited",
};

// None is 0 and NoTerm is 1, two different entries. These positions aren't those of
// DrexPriceTermAuthorizationString further down, which leaves some of these terms out.
const char* const DrexPriceTermTypeString[20] = {
    "None",
    "NoTerm",
    "Stop",
    "Guaranteed Auction",
    "Solicitation Auction",
    "Facilitation Auction",
    "Universal Auction",
    "StopBid",
    "StopAsk",
    "IfTouchedBid",
    "IfTouchedAsk",
    "IfTouchedLast",
    "Cross",
    "Exchange For Physical",
    "Exchange For Risk",
    "Riskless Basis Cross",
    "DirectedOrder",
    "PreferencedOrder",
    "FloorTrade",
    "IndicationOfInterest",
};

const char* const DrexQuantityTermTypeString[9] = {
    "None",
    "NoTerm",
    "Minimum",
    "Disclosed",
    "AllOrNone",
    "MaximumImprovmentPrice",
    "StepAheadPrice",
    "SurrenderSolitationFacilitation",
    "SurrenderFloorTrade",
};

// Day to PreopeningOnly stand at 1 to 7 and WhileConnected at 8. DrexDurationAuthorizationString
// holds the same durations under partly different positions.
const char* const DrexOrderDurationString[9] = {
    "Default",        "Day",       "FillAndKill",    "GoodTillCancel",
    "GoodTillDate",   "Immediate", "TradingSession", "PreopeningOnly",
    "WhileConnected",
};

// TradingSession and PreopeningOnly are 1 and 2 here but 6 and 7 in DrexOrderDurationString, so a
// position from one table can't be used in the other.
const char* const DrexPreOpeningProcessingString[3] = {
    "Unknown",
    "TradingSession",
    "PreopeningOnly",
};

const char* const DrexCancelationModeString[8] = {
    "Unknown",           "Orders",          "Quotes", "All", "StopOrdersOnly", "MarketOrdersOnly",
    "IcebergOrdersOnly", "OutOfLimitsOnly",
};

const char* const DrexCombinedOrderTypeString[2] = {
    "Unknown",
    "Default",
};

// The numbered special trades run from 20 to 24, which puts Special Trade n at position 19 + n;
// Special Trade 3, for example, is 22.
const char* const DrexTradeMarkerString[28] = {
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
    "ExchangeGranted1",
    "ExchangeGranted2",
    "Crossed",
    "Committed Block",
    "Committed",
    "Contingent Trade",
    "Riskless Basis Cross",
    "Substitutions",
    "Delta Trade",
    "Special Trade 1",
    "Special Trade 2",
    "Special Trade 3",
    "Special Trade 4",
    "Special Trade 5",
    "Basis On Close",
    "Trade Correction",
    "Odd Lot",
};

const char* const DrexClearingModeString[6] = {
    "None", "CMTA", "FLIP", "GiveUp", "Instruction", "Pending",
};

// Unknown takes position 0, so A is 1 and Z is 26. DrexTradingPrivilegeSetString has no such entry
// and starts with A at 0.
const char* const DrexTradingPrivilegeString[27] = {
    "Unknown", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N",       "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
};

const char* const DrexStrategyTypeString[5] = {
    "Unknown", "None", "Classic", "Strip", "DeltaNeutral",
};

// Runs parallel to DrexStrategyCodeKey: position i here names the strategy whose key is at
// position i there. Position 16, Box Spread, goes with "BS", and position 69, Synthetic, with
// "YL". Add, move or remove entries in both tables at once; the compiler checks only that neither
// has more than 70.
const char* const DrexStrategyCodeString[70] = {
    "None",
    "Option 2 Call Combination",
    "Option Call Put Combination",
    "Option 2 Put Combination",
    "Option 3 Call Combination",
    "Option 3 Leg Call Put Combination",
    "Option 3 Put Combination",
    "Option 4 Call Combination",
    "Option 4 Leg Call Put Combination",
    "Option 4 Put Combination",
    "1yr Bundle (can be white, red or green pack)",
    "2yr Bundle",
    "3yr Bundle",
    "Bond Future Butterfly",
    "Call Butterfly",
    "Put Butterfly",
    "Box Spread",
    "Corra-Corra 3x1M to 3M",
    "Corra-QRV 1 to 1",
    "Call Condor",
    "Corra-Corra 1 to 1",
    "Put Condor",
    "Corra-QRV 1yr Bundle Spread",
    "Diagonal Call Spread (calendar)",
    "Diagonal Put Spread (calendar)",
    "Future 2 Legs",
    "Future 3 Legs",
    "Future 4 Legs",
    "Future Butterfly",
    "Future Condor",
    "Future Equity Roll Spread (not implied)",
    "Future Call Combination",
    "Future Put Combination",
    "Future 2 Call Combination",
    "Future Call Put Combination",
    "Future 2 Put Combination",
    "2 Future 1 Call Combination",
    "2 Future 1 Put Combination",
    "Future 3 Call Combination",
    "Future 3 Option Combination",
    "Future 3 Put Combination",
    "2 Future 2 Call Combination",
    "2 Future Call Put Combination",
    "Bond Future Curve Trade",
    "Future Rates Roll Spread",
    "Future Curve Roll",
    "2 Future 2 Put Combination",
    "3 Future 1 Call Combination",
    "3 Future 1 Put Combination",
    "Future Roll Spread (ZLB only, not implied)",
    "Guts",
    "Ratio Call Spread 1x3",
    "Ratio Put Spread 1x3",
    "Iron Butterfly",
    "Iron Condor",
    "Call Ladder",
    "Put Ladder",
    "Call Spread vs Higher Strike Put",
    "Put Spread vs Lower Strike Call",
    "Call Spread vs Lower Strike Put",
    "Custom Strategy",
    "Put Spread vs Higher Strike Call",
    "Call Spread",
    "Strangle",
    "Put Spread",
    "Straddle",
    "Ratio Call Spread 1x2",
    "Ratio Put Spread 1x2",
    "Diagonal Straddle Spread",
    "Synthetic",
};
// Each key is two characters, and None has two blanks rather than an empty text, so trimming a key
// before comparing it would lose that match. The keys are not fully in character order: "3X"
// stands before "33" and "4X" before "44". A lookup by key therefore can't be a plain binary
// search over this table.
const char* const DrexStrategyCodeKey[70] = {
    "  ", "20", "21", "22", "30", "3X", "33", "40", "4X", "44", "B1", "B2", "B3", "BB",
    "BC", "BP", "BS", "CA", "CB", "CC", "CK", "CP", "CX", "DC", "DP", "F2", "F3", "F4",
    "FB", "FC", "FD", "FE", "FF", "FG", "FH", "FI", "FJ", "FK", "FL", "FM", "FO", "FP",
    "FQ", "FR", "FS", "FT", "FU", "FV", "FW", "FZ", "GT", "HC", "HP", "IB", "IC", "LC",
    "LP", "MC", "MP", "NC", "NE", "NP", "SC", "SG", "SP", "ST", "TC", "TP", "TS", "YL",
};

const char* const DrexPriceValidationReferenceString[9] = {
    "None",           "CombinedMarket", "ExternalMarket", "InternalMarket",       "HighLow",
    "ReferencePrice", "LastPrice",      "OpeningPrice",   "PreviousClosingPrice",
};

// Parallel to DrexCommandMsgTypeKey, position by position: 12 is OrderEntry with key "ONEW", and
// 25 is TradeModification with key "TMOD". SetCPUState (11) and CpuState (20) are different
// messages with similar names.
const char* const DrexCommandMsgTypeString[26] = {
    "Unknown",
    "Config",
    "StartDataGroup",
    "OrderBroadcast",
    "AtInitOrderBroadcast",
    "EndDataGroup",
    "SetInstrumentPriceLimits",
    "SetInstrumentStatus",
    "SetGroupState",
    "SetPreviousReferencePrice",
    "SetReferencePrice",
    "SetCPUState",
    "OrderEntry",
    "OrderCFO",
    "OrderCancel",
    "TradeNew",
    "TradeCancel",
    "SatisfactionDemand",
    "RequestForQuotes",
    "Response",
    "CpuState",
    "HeartBeat",
    "ResendMarkets",
    "ResendStates",
    "InternalEvent",
    "TradeModification",
};
// Keys are four characters wide, and blanks count as part of them, inside as well as at the end:
// "GR S", "RP S", "HB  ". Without its blank, "CPU " would be only the beginning of "CPUS", the key
// of another message type. Position 24, InternalEvent, has the key "LULD", so a key can't be
// derived from the text.
const char* const DrexCommandMsgTypeKey[26] = {
    "????", "CFG ", "DTGS", "ORDR", "IORD", "DTGE", "IPLS", "ISTS", "GR S", "RPPS", "RP S", "CPUS", "ONEW",
    "OCFO", "OCXL", "TNEW", "TCXL", "SATD", "RFQ ", "RESP", "CPU ", "HB  ", "SMKT", "SSTE", "LULD", "TMOD",
};

// Position 0 is a real value, Derivative; there is no entry for an unknown clearing house type.
// The underlying price type and circuit breaker tables below also begin with a usable value.
const char* const QoraClearingHouseTypeString[2] = {
    "Derivative",
    "Cash",
};

const char* const DrexUnderlyingPriceTypeString[3] = {
    "Normal",
    "Closing",
    "External",
};

const char* const DrexCircuitBreakerStatusString[3] = {
    "Disabled",
    "Enabled",
    "Paused",
};

// From here on, the tables handed to MSET_DEFINE name the members of a set and leave their size to
// the initialiser. None of them starts with Unknown, so position 0 is already a member.
const char* const DrexAuctionBehaviorString[] = {
    "Reject If Combined Crossed",
    "Reject If Combined Locked",
    "Check Combined On Init",
    "Check Combined On End",
    "Enable MMPrime",
    "Incoming Ends Auction",
    "Incoming Filled By Improvments",
    "Allocate InitO From Total Quantity",
    "Exclude Older Orders",
    "Enable Firm Quote Rule",
    "RejectIfRefCrossLocksLocal",
    "Unrelated trades at midpoint",
    "Enable Quality MM",
};
// Names the table above, so it has to come after it. The set type, its texts and its Valid name
// belong together and should be changed as one.
MSET_DEFINE(TypeDrexAuctionBehavior, DrexAuctionBehaviorString, ValidDrexAuctionBehavior);

// Shares some texts with DrexAuctionBehaviorString but not their positions: Enable Firm Quote Rule
// is 6 here and 9 there. Members of the two sets can't be exchanged by position.
const char* const DrexExpositionBehaviorString[] = {
    "Check Combined Market",  "Reject If Combined Locked",  "Reject If Combined Crossed",
    "Enable Exposition",      "Trade Only At Lock Price",   "Follow Reference Market",
    "Enable Firm Quote Rule", "RejectIfRefCrossLocksLocal",
};
MSET_DEFINE(TypeDrexExpositionBehavior, DrexExpositionBehaviorString, ValidDrexExpositionBehavior);

const char* const DrexOrderTypeAuthorizationString[] = {
    "Order", "Quote", "Flash", "Cross", "Auction Client", "Auction Improvment", "Panic Quote", "Contingent",
};
MSET_DEFINE(TypeDrexOrderTypeAuthorization, DrexOrderTypeAuthorizationString,
            ValidDrexOrderTypeAuthorization);

// The first eight texts repeat DrexOrderTypeAuthorizationString in the same order, and Cancel
// follows at position 8. Keeping that common beginning equal keeps positions 0 to 7 meaning the
// same in both sets.
const char* const DrexIntOrderTypeAuthorizationString[] = {
    "Order",       "Quote",      "Flash",  "Cross", "Auction Client", "Auction Improvment",
    "Panic Quote", "Contingent", "Cancel",
};
MSET_DEFINE(TypeDrexIntOrderTypeAuthorization, DrexIntOrderTypeAuthorizationString,
            ValidDrexIntOrderTypeAuthorization);

const char* const DrexOrderAuthorizationString[] = {
    "Entry", "CFO", "Cancel", "StrategyCreation", "FlexCreation",
};
MSET_DEFINE(TypeDrexOrderAuthorization, DrexOrderAuthorizationString, ValidDrexOrderAuthorization);

const char* const DrexTradeAuthorizationString[] = {
    "Entry",
    "Cancel",
};
MSET_DEFINE(TypeDrexTradeAuthorization, DrexTradeAuthorizationString, ValidDrexTradeAuthorization);

// The entries of DrexPriceTypeString without Unknown, so each position is one lower: Market is 3
// there and 2 here.
const char* const DrexPriceTypeAuthorizationString[] = {
    "Limit", "MarketOnePrice", "Market", "MarketOnOpening", "Commited",
};
MSET_DEFINE(TypeDrexPriceTypeAuthorization, DrexPriceTypeAuthorizationString,
            ValidDrexPriceTypeAuthorization);

// No fixed offset leads here from DrexPriceTermTypeString, because Guaranteed Auction and Cross
// have no entry. Stop goes from 2 to 1, Solicitation Auction from 4 to 2, and Exchange For
// Physical from 13 to 10. Converting a term to its authorization therefore needs a mapping, not a
// subtraction.
const char* const DrexPriceTermAuthorizationString[] = {
    "NoTerm",
    "Stop",
    "Solicitation Auction",
    "Facilitation Auction",
    "Universal Auction",
    "StopBid",
    "StopAsk",
    "IfTouchedBid",
    "IfTouchedAsk",
    "IfTouchedLast",
    "ExchangeForPhysical",
    "ExchangeForRisk",
    "RisklessBasisCross",
    "DirectedOrder",
    "PreferencedOrder",
    "FloorTrade",
    "IndicationOfInterest",
};
MSET_DEFINE(TypeDrexPriceTermAuthorization, DrexPriceTermAuthorizationString,
            ValidDrexPriceTermAuthorization);

// One below the positions of DrexQuantityTermTypeString: NoTerm goes from 1 to 0, and the floor
// trade surrender from 8 to 7. The two surrender texts are worded differently in the two tables,
// so they can't be matched by text.
const char* const DrexQuantityTermAuthorizationString[] = {
    "NoTerm",
    "Minimum",
    "Disclosed",
    "AllOrNone",
    "MaximumImprovmentPrice",
    "StepAheadPrice",
    "SolicitationAndFacilitationSurrender",
    "FloorTradeSurrender",
};
MSET_DEFINE(TypeDrexQuantityTermAuthorization, DrexQuantityTermAuthorizationString,
            ValidDrexQuantityTermAuthorization);

// Day to PreOpeningOnly are one below their positions in DrexOrderDurationString, but
// WhileConnected is 8 in both because Filler7 occupies position 7. Removing the filler would move
// WhileConnected to 7.
const char* const DrexDurationAuthorizationString[] = {
    "Day",
    "FillAndKill",
    "GoodTillCancel",
    "GoodTillDate",
    "Immediate",
    "TradingSession",
    "PreOpeningOnly",
    "Filler7",
    "WhileConnected",
};
MSET_DEFINE(TypeDrexDurationAuthorization, DrexDurationAuthorizationString, ValidDrexDurationAuthorization);

const char* const DrexOrderOriginBehaviorString[] = {
    "Auction: Use Algo2",
};
MSET_DEFINE(TypeDrexOrderOriginBehavior, DrexOrderOriginBehaviorString, ValidDrexOrderOriginBehavior);

// Filler holds position 3; the named activities are 0 to 2.
const char* const DrexActivitySetString[] = {
    "Authorized",
    "MarketMaker",
    "LegalMarketMaker",
    "Filler",
};
MSET_DEFINE(TypeDrexActivitySet, DrexActivitySetString, ValidDrexActivitySet);

const char* const DrexTradingPrivilegeSetString[] = {
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
};
MSET_DEFINE(TypeDrexTradingPrivilegeSet, DrexTradingPrivilegeSetString, ValidDrexTradingPrivilegeSet);

// Positions 15 to 20 and 22 describe a single instrument, the others mostly a group, so similar
// texts occur twice: Instrument Frozen is 17 and Frozen is 30. DrexMapGroupAction2State refers to
// these entries by number, so reordering them changes its results.
const char* const DrexGroupStateString[52] = {
    "Unknown",
    "Closing",
    "MiniBatch",
    "Start of Consultation",
    "Preopening",
    "Opening",
    "Filler1",
    "Intervention before opening",
    "Continuous trading",
    "Filler2",
    "Surveillance Intervention",
    "End of Consultation",
    "Forbidden",
    "Interrupted",
    "Filler3",
    "Instrument Reserved",
    "Instrument Suspended",
    "Instrument Frozen",
    "Instrument Forbidden",
    "Instrument Hidden",
    "Instrument Not Trading",
    "IPO",
    "Instrument Halted",
    "Maintenance",
    "Consultation only",
    "Closed",
    "Night Processing",
    "Preparatory Phase",
    "Restricted",
    "Halted",
    "Frozen",
    "Pending",
    "Auction",
    "Morning Auction",
    "Mid-day Auction",
    "Intraday Auction",
    "End of day Auction",
    "Final Auction",
    "Blind Auction",
    "Early Session",
    "Night Session",
    "Evening Session",
    "Extended Session",
    "After hour Session",
    "Late Session",
    "Pre-market Session",
    "Pre-Close",
    "Curb Session",
    "Crossing Session",
    "State1",
    "State2",
    "State3",
};

// Uses the texts of DrexGroupStateString at the same positions for 0 to 5, 7 to 14 and 23 to 51.
// Position 6 and positions 15 to 22 are events or signals here where the state table has fillers
// or instrument states, and 52 to 55 lie beyond its end. An action number can therefore not be
// used directly as a state number.
const char* const DrexGroupActionString[56] = {
    "Unknown",
    "Closing",
    "MiniBatch",
    "Start of Consultation",
    "Preopening",
    "Opening",
    "GlobalEvent",
    "Intervention before opening",
    "Continuous trading",
    "Filler2",
    "Surveillance Intervention",
    "End of Consultation",
    "Forbidden",
    "Interrupted",
    "Filler3",
    "OpenOnUnderlying",
    "OpenOnNBBO",
    "OpenOnUnderlyingNBBO",
    "ResetOpen",
    "SendReferencePrice",
    "InternalEvent",
    "Signal7",
    "Signal8",
    "Maintenance",
    "Consultation only",
    "Closed",
    "Night Processing",
    "Preparatory Phase",
    "Restricted",
    "Halted",
    "Frozen",
    "Pending",
    "Auction",
    "Morning Auction",
    "Mid-day Auction",
    "Intraday Auction",
    "End of day Auction",
    "Final Auction",
    "Blind Auction",
    "Early Session",
    "Night Session",
    "Evening Session",
    "Extended Session",
    "After hour Session",
    "Late Session",
    "Pre-market Session",
    "Pre-Close",
    "Curb Session",
    "Crossing Session",
    "State1",
    "State2",
    "State3",
    "OpenOnUnderlyingAuthorized",
    "OpenOnUnderlyingTrade",
    "OpenOnUnderlyingOpenOrTrade",
    "End of Day Trade Processing",
};

// Translates a group action into the group state it leads to, as pairs of action and state
// positions. Actions that share their meaning with a state map to the same number, for example 8
// to 8, Continuous trading. Fillers, events and signals map to 0, Unknown: 19, SendReferencePrice,
// gives 0 and not state 19, Instrument Hidden. Actions 52 to 54 have no pair of their own in the
// list.
const MXToY<TypeDrexGroupAction, TypeDrexGroupState>& DrexMapGroupAction2State()
{
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // returned reference. Being local, it also avoids depending on the order in which source files
    // initialise their globals, and the language makes the first construction happen once even
    // with concurrent callers.
    static const MXToY<TypeDrexGroupAction, TypeDrexGroupState> map(
        TypeDrexGroupState(),
        {{1, 1},   {2, 2},   {3, 3},   {4, 4},   {5, 5},   {7, 7},   {8, 8},   {10, 10}, {11, 11},
         {12, 12}, {13, 13}, {19, 0},  {0, 0},   {6, 0},   {9, 0},   {14, 0},  {15, 0},  {16, 0},
         {17, 0},  {18, 0},  {20, 0},  {21, 0},  {22, 0},  {23, 23}, {24, 24}, {25, 25}, {26, 26},
         {27, 27}, {28, 28}, {29, 29}, {30, 30}, {31, 31}, {32, 32}, {33, 33}, {34, 34}, {35, 35},
         {36, 36}, {37, 37}, {38, 38}, {39, 39}, {40, 40}, {41, 41}, {42, 42}, {43, 43}, {44, 44},
         {45, 45}, {46, 46}, {47, 47}, {48, 48}, {49, 49}, {50, 50}, {51, 51}, {55, 0}});
    return map;
}
