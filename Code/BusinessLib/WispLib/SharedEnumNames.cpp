// Name tables that vocabularies of more than one library have in common.

#include "SharedEnumNames.h"

// Holds constant string tables and no logic. The arrays get external linkage only because the
// included header declares them extern first; a const array at namespace scope is otherwise
// private to its translation unit. Each bound is written both here and in the header, so adding a
// name means changing both. Too many strings fail to compile, but too few leave null pointers at
// the end without an error.
const char* const CallPutNames[4] = {
    "Call",
    "Put",
    "Over",
    "Under",
};

const char* const OpeningClosingNames[2] = {
    "Opening",
    "Closing",
};

const char* const NoneIntermediateFinalNames[3] = {
    "None",
    "Intermediate",
    "Final",
};

// Position 3, the closed exchange, is written as two adjacent literals that the compiler joins
// into one string. A comma between them would give 38 strings for 37 slots; a comma lost elsewhere
// would merge two reasons and shift those after them. "Other" is at 35, not last.
const char* const OLAOrderRejectReasonNames[37] = {
    "None",
    "Broker option (Admission of non- compliance)",
    "Unknown, invalid or ineligible (for linkage) symbol (series, expiration, strike)",
    "Exchange closed (An executing participant's order handling system receives an order when the market is "
    "closed.)",
    "Order exceeds limit",
    "Too late to enter",
    "Unknown Order",
    "Duplicate Order (e. g. dupe ClOrdID)",
    "Stale Order (Time- to- live of received order has expired.)",
    "Instrument state is invalid for Linkage (The receiver is in Rotation)*",
    "Instrument state is invalid for Linkage (The receiver is in Non- firm mode)*",
    "Instrument state is invalid for Linkage (The receiver has the instrument halted)*",
    "Not at NBBO",
    "Reference Price is out of bound",
    "Unknown clearing firm",
    "Sub- Account ID missing",
    "Invalid Auto- Ex value",
    "Account missing",
    "TimeInForce missing/ invalid",
    "OpenClose missing/ invalid",
    "ExecBroker missing",
    "ClearingAccount missing",
    "ExecutionInformation missing",
    "Order received too soon (does not meet Gate requirement)",
    "OrderCapacity missing/ invalid",
    "Late print to OPRA Tape",
    "Communications delays to OPRA",
    "Manual (Crowd) Trade",
    "Processing problems at the Market Center",
    "Complex order",
    "Trade rejected",
    "Trade busted/ corrected",
    "Original order rejected",
    "Cancel due to non- block trade",
    "Rejected linkage trade",
    "Other",
    "Traded at NBBO",
};

const char* const OLACancelRejectReasonNames[5] = {
    "Unknown", "Too late to cancel", "Unknown order", "Broker option", "Already in pending cancel",
};

const char* const OLAPartialCancelReasonNames[4] = {
    "None",
    "Satisfied as specified",
    "Pro rata satisfaction distribution (partial cancellation of Satisfaction order)",
    "Satisfaction order requested size is greater than trade-through size",
};

const char* const OLACancelExecutionReasonNames[8] = {
    "Unknown",         "UnknownSymbol",     "WrongSide",      "QuantityExceedsOrder",
    "NoMatchingOrder", "PriceExceedsLimit", "StaleExecution", "Other",
};

const char* const GlobalEventNames[24] = {
    "None",
    "DiffusionStart",
    "DiffusionEnd",
    "DiffusionRetransEnd",
    "DiffusionSummary",
    "StartCnxFe",
    "StartCnxDc",
    "StartCnxPt",
    "StartCnxKyv",
    "StartAlloc",
    "StartGiveUp",
    "StartSummary",
    "EndGiveup",
    "EndCltAlloc",
    "EndExchAlloc",
    "EndOfPricing",
    "EndOfTrading",
    "EndDay",
    "KyvMktMitig",
    "AutoAlloc",
    "SendPrice",
    "Generic",
    "HistoricalRequest",
    "EndPostTrading",
};

// Pairs by position with GlobalEventNames, so both tables must change together. Case is
// significant: "EP" (15) is EndOfPricing but "Ep" (23) EndPostTrading, "DS" DiffusionStart but
// "Ds" DiffusionSummary, "SP" StartCnxPt but "sP" SendPrice. None is two spaces, which keeps the
// key two characters wide.
const char* const GlobalEventKeys[24] = {
    "  ", "DS", "DE", "DR", "Ds", "SF", "SD", "SP", "ST", "SA", "SG", "SS",
    "EG", "EA", "EE", "EP", "ET", "ED", "TM", "AA", "sP", "G1", "HR", "Ep",
};
