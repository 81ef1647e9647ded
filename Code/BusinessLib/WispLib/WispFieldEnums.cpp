// Name and key tables of the value vocabularies of the fields of Wisp messages.

#include "WispFieldEnums.h"

// Supplies constant text for enumerated message fields, one array per vocabulary, with no
// functions. TPR names and countries also have a key array that matches the name array position by
// position, and the account, instrument and exceeded-limit vocabularies have a companion set
// object defined after their names. Meaning hangs on position, so inserting or reordering strings
// changes what later positions say. The tables don't share one numbering: the same word often sits
// at different positions in related tables, and position 0 may be a placeholder or a real value. A
// position taken from one table must not be used in another.
const char* const WispMarketTypeString[6] = {
    "Unknown", "None", "Regular", "Stop", "OneDaySettlement", "ExchangeForPhysical",
};

const char* const WispDrexProtocolString[5] = {
    "Unknown", "Wisp", "WispForward", "WispMktCtrl", "WispDiff",
};

const char* const WispBroadcastTypeString[5] = {
    "Unknown", "BeginningOfDay", "EndOfDay", "Unscheduled", "Requested",
};

// The single entry is a real value at position 0; unlike the neighbouring tables there is no
// "Unknown" slot, so a zero reads as OpeningPrice.
const char* const WispPriceNoticeTypeString[1] = {
    "OpeningPrice",
};

const char* const WispOrderTypeString[17] = {
    "Unknown",
    "Order",
    "Quote",
    "ImprovementOrder",
    "ARBOrder",
    "InitO",
    "AuctionClient",
    "Exposed",
    "PInbound",
    "PAInbound",
    "Cross",
    "VCF",
    "SInbound",
    "ImprovementOrderOfMarketMakerPrime",
    "Contingent",
    "Implied",
    "IndicationOfInterest",
};

const char* const WispOrderQuoteActionString[4] = {
    "Unknown",
    "Shelved",
    "UnShelved",
    "QuantityUpdate",
};

// "No Flash" is the one name here with a space. Spelling styles are mixed across the tables, so
// text compared with a name has to match it exactly, spaces included.
const char* const WispIMLHandlingString[7] = {
    "Unknown",
    "NBBOControlAndOlaRouting",
    "NoNBBOControlAndNoOlaRouting",
    "NBBOFilter",
    "IB_ISO",
    "USContingent",
    "No Flash",
};

const char* const WispHandlingInstructionString[4] = {
    "None",
    "Automated execution only",
    "Automated execution with broker intervention",
    "Manual order best execution",
};

// The four auction kinds run from 4 to 7 as Guaranteed, Solicitation, Facilitation, Universal.
// WispSpecialPriceTermsString has them in the same order at 2 to 5, while WispAuctionTypeString
// has no guaranteed auction and puts the other three at 3 to 5. Facilitation is thus 6 here and 4
// in both other tables.
const char* const WispTradeTypeString[9] = {
    "Unknown",
    "Opening",
    "MarketOperation",
    "ContinuousTrading",
    "GuaranteedAuction",
    "SolicitationAuction",
    "FacilitationAuction",
    "UniversalAuction",
    "FloorTrade",
};

const char* const WispOLAExchangeDestinationString[4] = {
    "Unknown",
    "Default",
    "Carvell Exchange",
    "PellamExchange",
};

// The eliminated outcomes are not one block: they are at 3, 8 to 13, 17 to 19 and 21 to 24.
// CancelledBySupervisor (14), CancelPending (15), InTheBookAsStop (16) and Received (20) lie in
// between, so a range test on the position can't pick out eliminated orders; they have to be
// listed.
const char* const WispOrderStatusString[25] = {
    "Unknown",
    "InOrderBook",
    "Executed",
    "Eliminated",
    "TraderCancelled",
    "Exposed",
    "Triggered",
    "ToOla",
    "EliminatedOutOfLimits",
    "EliminatedByCircuitBreaker",
    "EliminatedOnDisconnection",
    "EliminatedByMarketControl",
    "EliminatedDueToUnpricedLeg",
    "EliminatedDueToTradingRestriction",
    "CancelledBySupervisor",
    "CancelPending",
    "InTheBookAsStop",
    "EliminatedDueToWashTradePrevention",
    "EliminatedDueToWashTradePreventionAgainstQuote",
    "EliminatedDueToWashTradePreventionInNonTradingState",
    "Received",
    "EliminatedDueToTradeLimitExceeded",
    "EliminatedDueToTradeActivityLimitExceeded",
    "EliminatedDueToMaximumNbTriggersLimitExceeded",
    "EliminatedDueToDrillThroughProtection",
};

// Plain Stop is at 1, but its bid and ask forms are at 9 and 10, apart from it. The touched forms
// are together at 6 to 8. Code that wants every stop term must name all three positions.
const char* const WispSpecialPriceTermsString[21] = {
    "None",
    "Stop",
    "Guaranteed Auction",
    "Solicitation Auction",
    "Facilitation Auction",
    "Universal Auction",
    "If Touched",
    "If Bid Touched",
    "If Ask Touched",
    "Stop on Bid",
    "Stop on Ask",
    "Contingent Same Side",
    "Contingent Opposite Side",
    "Cross",
    "Exchange For Physical",
    "Exchange For Risk",
    "Basis Cross",
    "Directed Order",
    "Preferenced Order",
    "FloorTrade",
    "Indication Of Interest",
};

// After Default, Opening and Closing come the mixed sequences of two, three and four parts, each
// length in binary order with Open as 0 and Close as 1. The position is that binary value plus 2,
// 4 or 10 for lengths two, three and four. CloseOpenClose is 101, or 5, and sits at 4 + 5 = 9;
// CloseCloseCloseOpen is 1110, or 14, and sits at 10 + 14 = 24. Sequences of all Open or all Close
// have no entry, which is why the lengths give 2, 6 and 14 names.
const char* const WispOpenCloseString[25] = {
    "Default",
    "Opening",
    "Closing",
    "OpenClose",
    "CloseOpen",
    "OpenOpenClose",
    "OpenCloseOpen",
    "OpenCloseClose",
    "CloseOpenOpen",
    "CloseOpenClose",
    "CloseCloseOpen",
    "OpenOpenOpenClose",
    "OpenOpenCloseOpen",
    "OpenOpenCloseClose",
    "OpenCloseOpenOpen",
    "OpenCloseOpenClose",
    "OpenCloseCloseOpen",
    "OpenCloseCloseClose",
    "CloseOpenOpenOpen",
    "CloseOpenOpenClose",
    "CloseOpenCloseOpen",
    "CloseOpenCloseClose",
    "CloseCloseOpenOpen",
    "CloseCloseOpenClose",
    "CloseCloseCloseOpen",
};

const char* const WispLinkedQuoteOrderString[3] = {
    "None",
    "Quote",
    "Order",
};

const char* const WispHedgeSpecString[3] = {
    "Default",
    "Hedger",
    "Speculator",
};

// Positions 0 to 11 match WispGroupActionString, but the tables part at 12, where this one has
// Maintenance, a state with no action of that name. From "Consultation only" (13) on, the same
// name is five places further along in the action table.
const char* const WispGroupStateString[41] = {
    "Unknown",
    "Start of Consultation",
    "Preopening",
    "Opening",
    "Continuous trading",
    "EndOfConsultation",
    "Surveillance Intervention",
    "MiniBatch",
    "PostSession",
    "Forbidden",
    "Interrupted",
    "Intervention before opening",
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

// Repeats the group states around six actions that are not states, OpenOnUnderlying (12) to
// GlobalEvent (17). These six replace the one state Maintenance, so later names move by five:
// Halted is state 18 but action 23, and State3 is state 40 but action 45. A state added to both
// tables must keep that offset, or code relying on it would pick the wrong name.
const char* const WispGroupActionString[46] = {
    "Unknown",
    "Start of Consultation",
    "Preopening",
    "Opening",
    "Continuous trading",
    "EndOfConsultation",
    "Surveillance Intervention",
    "MiniBatch",
    "PostSession",
    "Forbidden",
    "Interrupted",
    "Intervention before opening",
    "OpenOnUnderlying",
    "OpenOnNBBO",
    "OpenOnUnderlyingNBBO",
    "ResetOpen",
    "SendReferencePrice",
    "GlobalEvent",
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

// The dealer and client forms of a reason are not always neighbours: the plain unrelated pair is
// at 2 and 7, the implied pair at 14 and 15.
const char* const WispEndingReasonString[16] = {
    "Unknown",
    "Normal Termination",
    "Unrelated on Dealer Side",
    "FQR Update Denied",
    "FQR Cancel Denied",
    "FQR Match Denied",
    "Start Exposition Denied",
    "Unrelated on Client Side",
    "Eliminated",
    "Trader Cancelled",
    "Cancelled By CFO",
    "Completely Traded by Sweep",
    "Cannot trade thru",
    "Constraints not respected",
    "Unrelated Implied on Dealer Side",
    "Unrelated Implied on Client Side",
};

const char* const WispClearingOperationModeString[6] = {
    "None", "CMTA", "Flip", "GiveUp", "Instruction", "Pending",
};

// Solicitation, Facilitation and Universal fall at 3, 4 and 5 here but at 5, 6 and 7 in
// WispTradeTypeString, so an auction type needs an explicit mapping to a trade type.
const char* const WispAuctionTypeString[8] = {
    "Unknown", "Pip", "Exposition", "Solicitation", "Facilitation", "Universal", "Cross", "FloorTrade",
};

const char* const WispActionCodeString[3] = {
    "Unknown",
    "New",
    "Modification",
};

// The four basic kinds, Client to NonClient at 1 to 4, return in the same order as insider kinds
// at 6 to 9 and shareholder kinds at 10 to 13. A basic position plus 5 gives the insider form and
// plus 9 the shareholder form: Firm is 2, Insider Firm 7, Shareholder Firm 11. MarketMaker (5) and
// Default (0) have no such forms, so the offsets don't apply to them.
const char* const WispAccountTypeString[14] = {
    "Default",
    "Client",
    "Firm",
    "Pro",
    "NonClient",
    "MarketMaker",
    "Insider Client",
    "Insider Firm",
    "Insider Pro",
    "Insider NonClient",
    "Shareholder Client",
    "Shareholder Firm",
    "Shareholder Pro",
    "Shareholder NonClient",
};
// No initialiser is given, so the value comes wholly from the default constructor of the type. If
// that constructor runs at program start, its order against objects in other translation units is
// not fixed by the language, and their own static initialisers must not depend on this set being
// ready.
const MEnumSetInit<TypeWispAccountTypeSet> ValidWispAccountTypeSetWispAccountType;

const char* const WispQuantitySignString[4] = {
    "Unknown",
    "Increase",
    "Decrease",
    "Absolute",
};

const char* const WispDurationTypeString[7] = {
    "Unknown", "Day", "GoodTillDate", "GoodTillCancel", "FillAndKill", "PreOpeningOnly", "WhileConnected",
};

const char* const WispQuantityTermString[7] = {
    "Unknown", "Minimum", "Disclosed", "Surrender", "MaximumImprovPrice", "StepAheadPrice", "AllOrNone",
};

// There is no neutral entry: position 0 already states a reason, the normal state time updated by
// MOC. Absence of a reason can't be expressed by any name here.
const char* const WispInstrumentStateChangeReasonString[10] = {
    "NormalStateTimeUpdatedByMOC",
    "NormalStateTimeCancelledByMOC",
    "AutomaticReservationAtOpening",
    "InitialInsrumentState",
    "ReservedByMOC",
    "ReturnToNormalState",
    "InstrumentAuthorized",
    "InstrumentForbidden",
    "SuspendedByCircuitBreakerY",
    "SuspendedByCircuitBreakerZ",
};

// Rows hold two names and read across, so MMProtectionNbTrades is at 3. The MMProtection reasons
// fill 3 to 7, with a sixth, PercentOfQuote, apart at 14. Many reasons also occur in
// WispOrderStatusString under other positions: CancelPending is 13 here and 15 there, the
// drill-through elimination 17 here and 24 there. EliminatedOutOfLimits is 8 in both, which is no
// sign of a common numbering.
const char* const WispQuoteCancelReasonString[18] = {
    "CancelledBySystem",          "CancelledByMarketControl",
    "CancelledByTrader",          "MMProtectionNbTrades",
    "MMProtectionVolume",         "MMProtectionValue",
    "MMProtectionDeltaVolume",    "MMProtectionDeltaValue",
    "EliminatedOutOfLimits",      "EliminatedOnDisconnection",
    "CancelledByCircuitBreaker",  "CancelledDueToUnpricedLeg",
    "CancelledBySupervisor",      "CancelPending",
    "MMProtectionPercentOfQuote", "TAPLimitExceeded",
    "MTPLimitExceeded",           "EliminatedDueToDrillThroughProtection",
};

// Not interchangeable with group states: Forbidden is 2 here and 9 there, and this table writes
// "PreOpening" where the group tables write "Preopening", which a case-sensitive comparison treats
// as different.
const char* const WispInstrumentStateString[7] = {
    "Unknown", "Normal", "Forbidden", "PreOpening", "NotTrading", "Hidden", "Suspended",
};

const char* const WispVerbString[3] = {
    "Unknown",
    "Buy",
    "Sell",
};

const char* const WispPriceTypeString[6] = {
    "Unknown", "Limit", "MarketOnOpening", "Market", "USMarketOrder", "Committed",
};

const char* const WispProtectionTypeString[4] = {
    "Unknown",
    "Normal",
    "Advanced",
    "Connection Level",
};

// Names read across the rows: StopOrdersOnly is 4, MarketOrdersOnly 5, IcebergOrdersOnly 6 and
// StopMarketOrders 7.
const char* const WispCancellationTypeString[9] = {
    "Unknown",           "All",
    "QuotesOnly",        "OrdersOnly",
    "StopOrdersOnly",    "MarketOrdersOnly",
    "IcebergOrdersOnly", "StopMarketOrders",
    "LockOut",
};

const char* const WispDisconnectionCancelInstructionString[4] = {
    "Unknown",
    "CancelQuotes",
    "CancelOrders",
    "CancelARBOrders",
};

// Three-valued, so positions don't follow bool: Yes is 1, but No is 2 and 0 is None. Converting
// false to 0 would read as None, and testing for non-zero would take No as Yes.
const char* const WispEWispYNString[3] = {
    "None",
    "Yes",
    "No",
};

// The numbered entries are regular within their runs: ExchangeGranted1 and 2 are at 11 and 12, and
// Special Trade n is at 19 + n, so Special Trade 5 is at 24. BasisOnClose follows directly at 25,
// leaving no room for a sixth without moving the last three names.
const char* const WispSpecialTradeIndicatorString[28] = {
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
    "BasisOnClose",
    "Trade Correction",
    "Odd Lot",
};

const char* const WispCpuStatusString[3] = {
    "Unknown",
    "Active",
    "Frozen",
};

const char* const WispOlaExecTypeString[7] = {
    "Unknown",  "Original order not known", "Partial fill", "Fill", "Cancelled",
    "Rejected", "CancelledConfirm",
};

// Severity rises with position, from Ok at 0 to Alarm at 2. WispNotificationLevelString runs the
// other way, so a comparison such as "at least Warning" has to be turned round between the two.
const char* const WispMMAlertLevelString[3] = {
    "Ok",
    "Warning",
    "Alarm",
};

// Missing prices and small quantities each take three places in the order general, bid, ask: 1 to
// 3 for prices and 5 to 7 for quantities. The spread alert lies between them at 4 and the RFQ
// alert ends the table at 8.
const char* const WispMMAlertTypeString[9] = {
    "",
    "Prices missing",
    "Bid price missing",
    "Ask price missing",
    "Price spread too big",
    "Quantities too small",
    "Bid quantity too small",
    "Ask quantity too small",
    "RFQ not responded",
};

const char* const WispMMMonitoringModeString[3] = {
    "Automatic",
    "Disabled",
    "Forced",
};

const char* const WispMMMonitoredActivitiesString[2] = {
    "Quoting",
    "RFQ",
};

const char* const WispOrderTradingModeString[5] = {
    "Unknown", "Normal", "Exposition", "NonGuaranteedAuction", "Auction",
};

const char* const WispFeHeartbeatTypeString[4] = {
    "Unknown",
    "Normal",
    "Startup",
    "BecomeMaster",
};

const char* const WispLiquidityStatusString[5] = {
    "None", "Maker", "Taker", "Yes", "No",
};

// The first eight names combine two of None, Maker and Taker, but MakerMaker is absent. Counting
// the parts as 0, 1 and 2, three times the first plus the second gives the position only up to
// MakerNone (3). After the gap it is one too high: MakerTaker gives 5 but sits at 4, TakerTaker
// gives 8 but sits at 7. Unknown is at 8, not at 0 as in many other tables, and is followed by
// plain Buy and Sell.
const char* const WispLiquiditySideString[11] = {
    "NoneNone",   "NoneMaker",  "NoneTaker", "MakerNone", "MakerTaker", "TakerNone",
    "TakerMaker", "TakerTaker", "Unknown",   "Buy",       "Sell",
};

const char* const WispSubsystemTypeString[3] = {
    "Trading",
    "Diffusion",
    "PostTrading",
};

const char* const WispLoopbackTypeString[1] = {
    "InstrumentCreation",
};

const char* const WispInstrumentCreationStatusString[3] = {
    "CreatedAsSpecified",
    "CreatedWithModification",
    "AlreadyExists",
};

const char* const WispTprNameString[3] = {
    "Undefined",
    "TPRInteractiveBrokers",
    "TPRWolverine",
};
// Matches WispTprNameString by position, so an entry must be added to both at the same place. Each
// key is five characters long.
const char* const WispTprNameKey[3] = {
    "UNDEF",
    "TPRIB",
    "TPRWX",
};

// Ordered by the two-letter key, not by name: Switzerland (CH, position 43) stands between Congo
// (CG) and CoteIvoire (CI). A country added here needs its key at the same position in
// WispCountryCodeKey and both bounds raised. Placing a name by its own spelling would leave every
// country between the two places with its neighbour's key.
const char* const WispCountryCodeString[247] = {
    "NotSpecified",
    "Andorra",
    "UnitedArabEmirates",
    "Afghanistan",
    "AntiguaBarbuda",
    "Anguilla",
    "Albania",
    "Armenia",
    "NetherlandsAntilles",
    "Angola",
    "Antarctica",
    "Argentina",
    "AmericanSamoa",
    "Austria",
    "Australia",
    "Aruba",
    "AlandIslands",
    "Azerbaijan",
    "BosniaHerzegovina",
    "Barbados",
    "Bangladesh",
    "Belgium",
    "BurkinaFaso",
    "Bulgaria",
    "Bahrain",
    "Burundi",
    "Benin",
    "SaintBarthelemy",
    "Bermuda",
    "BruneiDarussalam",
    "Bolivia",
    "Brazil",
    "Bahamas",
    "Bhutan",
    "BouvetIsland",
    "Botswana",
    "Belarus",
    "Belize",
    "Canada",
    "CocosIslands",
    "CongoDemocraticRepublic",
    "CentralAfricanRepublic",
    "Congo",
    "Switzerland",
    "CoteIvoire",
    "CookIslands",
    "Chile",
    "Cameroon",
    "China",
    "Colombia",
    "CostaRica",
    "Cuba",
    "CapeVerde",
    "ChristmasIsland",
    "Cyprus",
    "CzechRepublic",
    "Germany",
    "Djibouti",
    "Denmark",
    "Dominica",
    "DominicanRepublic",
    "Algeria",
    "Ecuador",
    "Estonia",
    "Egypt",
    "WesternSahara",
    "Eritrea",
    "Spain",
    "Ethiopia",
    "Finland",
    "Fiji",
    "FalklandIslands",
    "Micronesia",
    "FaroeIslands",
    "France",
    "Gabon",
    "UnitedKingdom",
    "Grenada",
    "Georgia",
    "FrenchGuiana",
    "Guernsey",
    "Ghana",
    "Gibraltar",
    "Greenland",
    "Gambia",
    "Guinea",
    "Guadeloupe",
    "EquatorialGuinea",
    "Greece",
    "SouthGeorgia",
    "Guatemala",
    "Guam",
    "GuineaBissau",
    "Guyana",
    "HongKong",
    "HeardIslandMcDonaldIslands",
    "Honduras",
    "Croatia",
    "Haiti",
    "Hungary",
    "Indonesia",
    "Ireland",
    "Israel",
    "IsleOfMan",
    "India",
    "BritishIndianOceanTerritory",
    "Iraq",
    "Iran",
    "Iceland",
    "Italy",
    "Jersey",
    "Jamaica",
    "Jordan",
    "Japan",
    "Kenya",
    "Kyrgyzstan",
    "Cambodia",
    "Kiribati",
    "Comoros",
    "SaintKittsNevis",
    "NorthKorea",
    "SouthKorea",
    "Kuwait",
    "CaymanIslands",
    "Kazakhstan",
    "Lao",
    "Lebanon",
    "SaintLucia",
    "Liechtenstein",
    "SriLanka",
    "Liberia",
    "Lesotho",
    "Lithuania",
    "Luxembourg",
    "Latvia",
    "LibyanArabJamahiriya",
    "Morocco",
    "Monaco",
    "Moldova",
    "Montenegro",
    "SaintMartin",
    "Madagascar",
    "MarshallIslands",
    "Macedonia",
    "Mali",
    "Myanmar",
    "Mongolia",
    "Macao",
    "NorthernMarianaIslands",
    "Martinique",
    "Mauritania",
    "Montserrat",
    "Malta",
    "Mauritius",
    "Maldives",
    "Malawi",
    "Mexico",
    "Malaysia",
    "Mozambique",
    "Namibia",
    "NewCaledonia",
    "Niger",
    "Norfolk Island",
    "Nigeria",
    "Nicaragua",
    "Netherlands",
    "Norway",
    "Nepal",
    "Nauru",
    "Niue",
    "NewZealand",
    "Oman",
    "Panama",
    "Peru",
    "FrenchPolynesia",
    "PapuaNewGuinea",
    "Philippines",
    "Pakistan",
    "Poland",
    "SaintPierreMiquelon",
    "Pitcairn",
    "PuertoRico",
    "PalestinianTerritory",
    "Portugal",
    "Palau",
    "Paraguay",
    "Qatar",
    "Reunion",
    "Romania",
    "Serbia",
    "RussianFederation",
    "Rwanda",
    "SaudiArabia",
    "SolomonIslands",
    "Seychelles",
    "Sudan",
    "Sweden",
    "Singapore",
    "SaintHelena",
    "Slovenia",
    "SvalbardJanMayen",
    "Slovakia",
    "SierraLeone",
    "SanMarino",
    "Senegal",
    "Somalia",
    "Suriname",
    "SaoTomePrincipe",
    "ElSalvador",
    "SyrianArabRepublic",
    "Swaziland",
    "TurksCaicosIslands",
    "Chad",
    "FrenchSouthernTerritories",
    "Togo",
    "Thailand",
    "Tajikistan",
    "Tokelau",
    "TimorLeste",
    "Turkmenistan",
    "Tunisia",
    "Tonga",
    "Turkey",
    "Trinidad and Tobago",
    "Tuvalu",
    "Taiwan",
    "Tanzania",
    "Ukraine",
    "Uganda",
    "UnitedStatesMinorOutlyingIslands",
    "UnitedStates",
    "Uruguay",
    "Uzbekistan",
    "Vatican",
    "SaintVincentGrenadines",
    "Venezuela",
    "VirginIslandsBritish",
    "VirginIslandsUS",
    "VietNam",
    "Vanuatu",
    "WallisFutuna",
    "Samoa",
    "Yemen",
    "Mayotte",
    "SouthAfrica",
    "Zambia",
    "Zimbabwe",
};
const char* const WispCountryCodeKey[247] = {
    "??", "AD", "AE", "AF", "AG", "AI", "AL", "AM", "AN", "AO", "AQ", "AR", "AS", "AT", "AU", "AW", "AX",
    "AZ", "BA", "BB", "BD", "BE", "BF", "BG", "BH", "BI", "BJ", "BL", "BM", "BN", "BO", "BR", "BS", "BT",
    "BV", "BW", "BY", "BZ", "CA", "CC", "CD", "CF", "CG", "CH", "CI", "CK", "CL", "CM", "CN", "CO", "CR",
    "CU", "CV", "CX", "CY", "CZ", "DE", "DJ", "DK", "DM", "DO", "DZ", "EC", "EE", "EG", "EH", "ER", "ES",
    "ET", "FI", "FJ", "FK", "FM", "FO", "FR", "GA", "GB", "GD", "GE", "GF", "GG", "GH", "GI", "GL", "GM",
    "GN", "GP", "GQ", "GR", "GS", "GT", "GU", "GW", "GY", "HK", "HM", "HN", "HR", "HT", "HU", "ID", "IE",
    "IL", "IM", "IN", "IO", "IQ", "IR", "IS", "IT", "JE", "JM", "JO", "JP", "KE", "KG", "KH", "KI", "KM",
    "KN", "KP", "KR", "KW", "KY", "KZ", "LA", "LB", "LC", "LI", "LK", "LR", "LS", "LT", "LU", "LV", "LY",
    "MA", "MC", "MD", "ME", "MF", "MG", "MH", "MK", "ML", "MM", "MN", "MO", "MP", "MQ", "MR", "MS", "MT",
    "MU", "MV", "MW", "MX", "MY", "MZ", "NA", "NC", "NE", "NF", "NG", "NI", "NL", "NO", "NP", "NR", "NU",
    "NZ", "OM", "PA", "PE", "PF", "PG", "PH", "PK", "PL", "PM", "PN", "PR", "PS", "PT", "PW", "PY", "QA",
    "RE", "RO", "RS", "RU", "RW", "SA", "SB", "SC", "SD", "SE", "SG", "SH", "SI", "SJ", "SK", "SL", "SM",
    "SN", "SO", "SR", "ST", "SV", "SY", "SZ", "TC", "TD", "TF", "TG", "TH", "TJ", "TK", "TL", "TM", "TN",
    "TO", "TR", "TT", "TV", "TW", "TZ", "UA", "UG", "UM", "US", "UY", "UZ", "VA", "VC", "VE", "VG", "VI",
    "VN", "VU", "WF", "WS", "YE", "YT", "ZA", "ZM", "ZW",
};

const char* const WispProductTypeString[3] = {
    "Option",
    "Future",
    "Binary",
};

// The letters are not in alphabetical order, so a position can't be worked out from the letter: Q
// is at 3 and G at 6. Going from text to position takes a search of the table.
const char* const WispCorporateActionString[9] = {
    "X", "Y", "Z", "Q", "R", "S", "G", "U", "V",
};

// Holds the names of CallPutNames behind a leading None, so each is one place later: Put is 1
// there and 2 here. The shared table can't stand in for this one without a shift.
const char* const WispInstrumentCallPutCodeString[5] = {
    "None", "Call", "Put", "Over", "Under",
};

const char* const WispPeriodStatusString[8] = {
    "End Of Trading Activities",
    "End Of Clearing Activities",
    "End Of Activities",
    "End Of Adjusted Series",
    "End Of Instrument Creation Activities",
    "End Of MM Quotation Statistics",
    "End of Market Data Requests",
    "End of Pricing Activities",
};

const char* const WispOptionStyleString[2] = {
    "American",
    "European",
};

const char* const WispUnderlyingPriceTypeString[4] = {
    "Normal",
    "Closing",
    "External",
    "OpeningTrade",
};

const char* const WispActivityFlagTypeString[2] = {
    "None",
    "ExternalIsinRemoved",
};

// Positions don't follow the progress of a session. LoggedOut (3) and LogonRefused (4) come after
// LogonAccepted (2), so a test for "LogonAccepted or higher" would also take in connections that
// are not logged on.
const char* const WispConnectionStatusString[6] = {
    "Disconnected", "Connected", "LogonAccepted", "LoggedOut", "LogonRefused", "Unlocked",
};

// Position 0 is the successful outcome; the other five say why no assignment took place.
const char* const WispIsinAssignationStatusString[6] = {
    "IsinAssigned",      "DuplicateIsin",    "InstrumentIsinIsAlreadySet",
    "UnknownInstrument", "ActionNotAllowed", "TechnicalError",
};

// The opening triggers are in the reverse order of WispGroupActionString: here
// OpenOnUnderlyingNBBO is 6, OpenOnNBBO 7 and OpenOnUnderlying 8, while the actions run 14, 13 and
// 12. No single offset converts one to the other. Events about the underlying are also scattered,
// at 0 to 4, 10 to 15 and 28 to 33, so they can't be selected by one range.
const char* const WispEventString[41] = {
    "UnderlyingNoConnection",
    "UnderlyingError",
    "UnderlyingOpened",
    "UnderlyingHalted",
    "UnderlyingClosed",
    "NBBOOpened",
    "OpenOnUnderlyingNBBO",
    "OpenOnNBBO",
    "OpenOnUnderlying",
    "ResetOpen",
    "UnderlyingRegistered",
    "UnderlyingResumed",
    "UnderlyingLULDOn",
    "UnderlyingLULDOff",
    "UnderlyingPauseOn",
    "UnderlyingPauseOff",
    "TradingMarketOrdForbidden",
    "TradingMarketOrdAllowed",
    "ReferenceCalculation",
    "PAICalculation",
    "ReferencePreviewOff",
    "ReferencePreviewBase",
    "ReferencePreviewFast",
    "PriceReferentialCapture",
    "Custom1",
    "Custom2",
    "ControlPriceFullCalculation",
    "ControlPricePartialCalculation",
    "UnderlyingAuthorized",
    "UnderlyingInhibited",
    "UnderlyingFrozen",
    "UnderlyingDelayed",
    "UnderlyingPreOpen",
    "UnderlyingTraded",
    "OpenOnUnderlyingAuthorized",
    "OpenOnUnderlyingTrade",
    "OpenOnUnderlyingOpenOrTrade",
    "InstrumentCreation",
    "ReferenceTWAPStart",
    "ReferenceTWAPEnd",
    "ReferencePricing",
};

const char* const WispEventTypeString[5] = {
    "Underlying", "NBBO", "Period", "Trading", "MOC",
};

const char* const WispEventCodeString[2] = {
    "Unknown",
    "MaxRtfQuoteID",
};

const char* const WispMonitoringActivityTypeString[2] = {
    "IntraFirmTradingRestriction",
    "SelfMatchPrevention",
};

const char* const WispDeliveryTypeString[2] = {
    "Cash",
    "Physical",
};

// Five names to a row, read across. Option is 6 here but 0 in WispProductTypeString, while Future
// is 1 in both, so agreement on futures does not show that the tables match. The names ending in
// Option occupy 4 to 7.
const char* const WispInstrumentTypeString[18] = {
    "Equity",       "Future", "Index",           "Strategy",           "EquityOption",
    "FutureOption", "Option", "SponsoredOption", "ExchangeTradedFund", "Differential",
    "Warrant",      "Bond",   "FixedIncome",     "InterestRate",       "Currency",
    "Commodity",    "Swap",   "Credit",
};
const MEnumSetInit<TypeWispInstrumentTypeSet> ValidWispInstrumentTypeSetWispInstrumentType;

// NotSet (0) and None (1) are separate values, so a check for "no action" that looks only at 0
// misses an explicit None.
const char* const WispRiskActionTypeString[4] = {
    "NotSet",
    "None",
    "WarnOnly",
    "Enforce",
};

const char* const WispRiskLimitUsageStatusTypeString[4] = {
    "Info",
    "Warning",
    "Order Rejected",
    "Limit",
};

const char* const WispRiskLimitTypeString[11] = {
    "NetExposure",    "LongExposure",   "ShortExposure",       "NetPosition",
    "LongPosition",   "ShortPosition",  "MaxNumberOfTrades",   "MaxTradedVolume",
    "MaxTradedValue", "DeltaMaxVolume", "MaxNumberOfTriggers",
};

// The bound is taken from the initialiser, nine names here. GlobalNetExposure comes first, so the
// six exposure and position limits stand one place later than in WispRiskLimitTypeString:
// NetPosition is 4 here and 3 there. After ShortPosition (6) the two tables have different names
// and the shift no longer helps.
const char* const WispExceededLimitTypeSetString[] = {
    "GlobalNetExposure", "NetExposure",   "LongExposure",   "ShortExposure",  "NetPosition",
    "LongPosition",      "ShortPosition", "TradedActivity", "MaximumTrigger",
};
// Must stay below the name table it is given: the array's size is known only once its initialiser
// has been seen.
MSET_DEFINE(TypeWispExceededLimitTypeSet, WispExceededLimitTypeSetString, ValidWispExceededLimitTypeSet);

// Off and on are at 0 and 2 with a cancel option between them, so the position can't be treated as
// a bool or tested by order.
const char* const WispRiskNettingOptionString[4] = {
    "NettingOff",
    "CancelPostTraderNetting",
    "NettingOn",
    "CancelPostNetting",
};

// The last position is the sum of the two before it: cancelling the inbound order is 1, the
// resting order 2 and both 3. WispMarketSideString has the same pattern with Buy, Sell and Both. A
// new entry put before the last one would break it.
const char* const WispAntiWashInstructionString[4] = {
    "None",
    "CancelInboundOrder",
    "CancelOppositeRestingOrder",
    "CancelBothInboundOrderAndOppositeRestingOrder",
};

const char* const WispMarketSideString[4] = {
    "None",
    "Buy",
    "Sell",
    "Both",
};

const char* const WispConfigActionString[3] = {
    "Add",
    "Update",
    "Delete",
};

// Alphabetical, ignoring case, only as far as User (55); the seven names from MarketPricingParams
// (56) to PricingAlgoCascade (62) are in no such order. A binary search over the whole table would
// therefore miss entries, and putting a new name in its alphabetical place would shift all
// positions after it.
const char* const WispConfigElementString[63] = {
    "AllocationUser",
    "AtrParticipant",
    "BoardLotItem",
    "BoardLotTable",
    "Calendar",
    "CircuitBreakerItem",
    "CircuitBreakerTable",
    "ClearingApiUser",
    "ContractAndPriceAdjustment",
    "Cpu",
    "DoDisableRouting",
    "DoRouting",
    "Exchange",
    "ExpiryDateCreationItem",
    "ExpiryDateCreationTable",
    "FeGateway",
    "Firm",
    "FirmUnit",
    "FlexCreation",
    "Group",
    "GroupSet",
    "Instrument",
    "InstrumentCreationItem",
    "InstrumentCreationTable",
    "InstrumentPreview",
    "InterfacePrivileges",
    "MarketMakerObligationItem",
    "MarketMakerObligationSpreadItem",
    "MarketMakerObligationSpreadTable",
    "MarketMakerObligationTable",
    "MarketRulesByState",
    "MarketRuleTable",
    "OeParticipant",
    "OlaExchange",
    "OrderOriginAuths",
    "PaRoutingPriority",
    "Participant",
    "ParticipantProfile",
    "Period",
    "ReceptionFilteringRule",
    "RiskLimits",
    "Schedule",
    "SpecialDay",
    "StrategyControlItem",
    "StrategyControlTable",
    "StrategyCreationItem",
    "StrategyProfile",
    "StrikePriceCodeItem",
    "StrikePriceCodeTable",
    "StrikePriceCreationTable",
    "SystemRule",
    "TickItem",
    "TickTable",
    "Trader",
    "TraderGroup",
    "User",
    "MarketPricingParams",
    "Password",
    "InstrumentSpecialDates",
    "RecordDeactivation",
    "TraderParticipant",
    "ParticipantInDropCopy",
    "PricingAlgoCascade",
};

// Most severe first: Alert is 0 and Informational 5, so "Error or worse" means a position of 2 or
// less.
const char* const WispNotificationLevelString[6] = {
    "Alert", "Critical", "Error", "Warning", "Notice", "Informational",
};

const char* const WispNotificationTypeString[3] = {
    "PreTrade Validation",
    "Real-Time Alert",
    "Pricing Calculation",
};

const char* const WispNotificationSubTypeString[6] = {
    "Price Control Measure", "Activity Based Control", "Kill Switch Protection", "LockOut",
    "Margin Rate Variation", "Settlement Price",
};

const char* const WispNotificationStateString[2] = {
    "New",
    "Acknowledged",
};

// Unchanged takes position 0, so Locked is 1 and Unlocked 2. Zero says nothing about the lock and
// must not be read as unlocked.
const char* const WispTraderLockStatusString[3] = {
    "Unchanged",
    "Locked",
    "Unlocked",
};

// As with the trader lock, 0 is Unchanged and not a state of the breaker; Disabled is 2, and
// Paused (3) is distinct from it.
const char* const WispCircuitBreakerStatusString[4] = {
    "Unchanged",
    "Enabled",
    "Disabled",
    "Paused",
};

const char* const WispPriceUpdateTypeString[3] = {
    "None",
    "Underlying",
    "External",
};

const char* const WispPTIMarkerString[4] = {
    "Unknown",
    "GiveUp",
    "CMTA",
    "OpenClose",
};
