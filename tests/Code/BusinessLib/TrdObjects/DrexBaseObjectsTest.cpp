/*
 * Pins the vocabulary of these enumerations: names, codes, keys, set layouts and the map from
 * group actions to group states. The first test runs the generic table checks over lists of types,
 * and these prove that a table agrees with itself. The later tests add literal expectations, which
 * catch a table that is consistent but has changed its order, codes or storage. The tests share no
 * state and can run in any order. A new enumeration has to be entered by hand in every list that
 * fits its coding.
 */
#include "DrexBaseObjects.h"

#include "../EnumTableChecks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
TEST(DrexBaseObjects, Tables)
{
    // Counts and end names are written out rather than taken from the types, so adding, dropping
    // or moving an end entry shows up here. A swap of two middle entries passes this check. For a
    // letter-coded type the count has to agree with the number of code characters too: 5 names for
    // the call/put code go with 5 codes.
    const EnumTableRow rows[] = {
        TableRow("EnumDrexCallPutCode", DrexCallPutCodeString, 5, "Unknown", "Under"),
        TableRow("EnumDrexMatchingType", DrexMatchingTypeString, 2, "Unknown", "Fifo"),
        TableRow("EnumDrexOpeningType", DrexOpeningTypeString, 4, "Unknown", "Fifo Decreasing Volumes II"),
        TableRow("EnumDrexAuctionAlgo", DrexAuctionAlgoString, 4, "Unknown", "Disabled"),
        TableRow("EnumDrexAuctionImprovmentBehavior", DrexAuctionImprovmentBehaviorString, 4, "Unknown",
                 "Improvment Qty Guaranteed"),
        TableRow("EnumDrexMarketMakerProtectionType", DrexMarketMakerProtectionTypeString, 5, "Unknown",
                 "Advanced MarketMaker Protection"),
        TableRow("EnumDrexPriceEvalMode", DrexPriceEvalModeString, 3, "Unknown", "Percentage"),
        TableRow("EnumDrexLanguage", DrexLanguageString, 2, "English", "French"),
        TableRow("EnumDrexCpuState", DrexCpuStateString, 3, "Unknown", "Frozen"),
        TableRow("EnumDrexGroupLULDStatus", DrexGroupLULDStatusString, 3, "Normal", "PauseOn"),
        TableRow("EnumDrexPeriodState", DrexPeriodStateString, 3, "Unknown", "Suspended"),
        TableRow("EnumDrexInstrumentAuthorization", DrexInstrumentAuthorizationString, 3, "Unknown",
                 "Forbidden"),
        TableRow("EnumDrexInstrumentStatus", DrexInstrumentStatusString, 8, "Unknown", "NotActive"),
        TableRow("EnumDrexSide", DrexSideString, 3, "Unknown", "Sell"),
        TableRow("EnumDrexProtocol", DrexProtocolString, 5, "Unknown", "WispDiff"),
        TableRow("EnumDrexSavedOrderMarketType", DrexSavedOrderMarketTypeString, 5, "Unknown",
                 "ExchangeForPhysical"),
        TableRow("EnumDrexPriceType", DrexPriceTypeString, 6, "Unknown", "Commited"),
        TableRow("EnumDrexPriceTermType", DrexPriceTermTypeString, 20, "None", "IndicationOfInterest"),
        TableRow("EnumDrexQuantityTermType", DrexQuantityTermTypeString, 9, "None", "SurrenderFloorTrade"),
        TableRow("EnumDrexOrderDuration", DrexOrderDurationString, 9, "Default", "WhileConnected"),
        TableRow("EnumDrexPreOpeningProcessing", DrexPreOpeningProcessingString, 3, "Unknown",
                 "PreopeningOnly"),
        TableRow("EnumDrexCancelationMode", DrexCancelationModeString, 8, "Unknown", "OutOfLimitsOnly"),
        TableRow("EnumDrexCombinedOrderType", DrexCombinedOrderTypeString, 2, "Unknown", "Default"),
        TableRow("EnumDrexTradeMarker", DrexTradeMarkerString, 28, "Unknown", "Odd Lot"),
        TableRow("EnumDrexAccountType", DrexAccountTypeString, 14, "Default", "Shareholder NonClient"),
        TableRow("EnumDrexPositionType", DrexPositionTypeString, 25, "Default", "CloseCloseCloseOpen"),
        TableRow("EnumDrexHedgeSpec", DrexHedgeSpecString, 4, "Default", "Speculator"),
        TableRow("EnumDrexClearingMode", DrexClearingModeString, 6, "None", "Pending"),
        TableRow("EnumDrexTradingPrivilege", DrexTradingPrivilegeString, 27, "Unknown", "Z"),
        TableRow("EnumDrexInstrumentType", DrexInstrumentTypeString, 19, "Unknown", "Credit"),
        TableRow("EnumDrexStrategyType", DrexStrategyTypeString, 5, "Unknown", "DeltaNeutral"),
        TableRow("EnumDrexStrategyCode", DrexStrategyCodeString, 70, "None", "Synthetic"),
        TableRow("EnumDrexPriceValidationReference", DrexPriceValidationReferenceString, 9, "None",
                 "PreviousClosingPrice"),
        TableRow("EnumDrexCommandMsgType", DrexCommandMsgTypeString, 26, "Unknown", "TradeModification"),
        TableRow("EnumQoraClearingHouseType", QoraClearingHouseTypeString, 2, "Derivative", "Cash"),
        TableRow("EnumDrexUnderlyingPriceType", DrexUnderlyingPriceTypeString, 3, "Normal", "External"),
        TableRow("EnumDrexCircuitBreakerStatus", DrexCircuitBreakerStatusString, 3, "Disabled", "Paused"),
        SetTableRow<TypeDrexAuctionBehavior>("EnumDrexAuctionBehavior", 13, "Reject If Combined Crossed",
                                             "Enable Quality MM"),
        SetTableRow<TypeDrexExpositionBehavior>("EnumDrexExpositionBehavior", 8, "Check Combined Market",
                                                "RejectIfRefCrossLocksLocal"),
        SetTableRow<TypeDrexOrderTypeAuthorization>("EnumDrexOrderTypeAuthorization", 8, "Order",
                                                    "Contingent"),
        SetTableRow<TypeDrexIntOrderTypeAuthorization>("EnumDrexIntOrderTypeAuthorization", 9, "Order",
                                                       "Cancel"),
        SetTableRow<TypeDrexOrderAuthorization>("EnumDrexOrderAuthorization", 5, "Entry", "FlexCreation"),
        SetTableRow<TypeDrexTradeAuthorization>("EnumDrexTradeAuthorization", 2, "Entry", "Cancel"),
        SetTableRow<TypeDrexPriceTypeAuthorization>("EnumDrexPriceTypeAuthorization", 5, "Limit", "Commited"),
        SetTableRow<TypeDrexPriceTermAuthorization>("EnumDrexPriceTermAuthorization", 17, "NoTerm",
                                                    "IndicationOfInterest"),
        SetTableRow<TypeDrexQuantityTermAuthorization>("EnumDrexQuantityTermAuthorization", 8, "NoTerm",
                                                       "FloorTradeSurrender"),
        SetTableRow<TypeDrexDurationAuthorization>("EnumDrexDurationAuthorization", 9, "Day",
                                                   "WhileConnected"),
        SetTableRow<TypeDrexOrderOriginBehavior>("EnumDrexOrderOriginBehavior", 1, "Auction: Use Algo2",
                                                 "Auction: Use Algo2"),
        SetTableRow<TypeDrexActivitySet>("EnumDrexTradingActivityType", 4, "Authorized", "Filler"),
        SetTableRow<TypeDrexTradingPrivilegeSet>("EnumDrexTradingPrivileges", 26, "A", "Z"),
        TableRow("EnumDrexGroupState", DrexGroupStateString, 52, "Unknown", "State3"),
        TableRow("EnumDrexGroupAction", DrexGroupActionString, 56, "Unknown", "End of Day Trade Processing"),
    };
    // A wrong count or a null name ends the whole call, so the rows after the faulty one stay
    // unchecked until it is corrected. A wrong first or last name is reported and the loop goes
    // on.
    ExpectTables(rows);
    // Key tables run parallel to the name tables, hence the same counts, 70 and 26. Index 0 holds
    // a placeholder key, two blanks for the strategies and four question marks for the commands,
    // which fills the full key width like any other key.
    const EnumTableRow keyRows[] = {
        TableRow("EnumDrexStrategyCode keys", DrexStrategyCodeKey, 70, "  ", "YL"),
        TableRow("EnumDrexCommandMsgType keys", DrexCommandMsgTypeKey, 26, "????", "TMOD"),
    };
    ExpectTables(keyRows);
    // A type belongs in this list when it has a code string with one character per value. The
    // check takes the length of that string first, so a type whose pChar is null must stay out.
    // The language type has codes but is not listed; its two codes are checked in
    // CodesAreExactBytes.
    ExpectAlphaTables<TypeDrexCallPutCode, TypeDrexAuctionImprovmentBehavior, TypeDrexCpuState,
                      TypeDrexGroupLULDStatus, TypeDrexInstrumentAuthorization, TypeDrexInstrumentStatus,
                      TypeDrexSide, TypeDrexOrderDuration, TypeDrexPreOpeningProcessing,
                      TypeDrexCombinedOrderType, TypeDrexTradeMarker, TypeDrexAccountType,
                      TypeDrexPositionType, TypeDrexHedgeSpec, TypeDrexClearingMode, TypeDrexTradingPrivilege,
                      TypeDrexInstrumentType, TypeDrexStrategyType, TypeQoraClearingHouseType,
                      TypeDrexCircuitBreakerStatus>();
    // Index-coded, letter-coded, key-coded and set types can share this list because the check
    // needs nothing but ppStr and Count. Two equal names would leave a text that stands for two
    // values, so a name could no longer be turned back into one value.
    ExpectDistinctNamesOf<
        TypeDrexCallPutCode, TypeDrexMatchingType, TypeDrexOpeningType, TypeDrexAuctionAlgo,
        TypeDrexAuctionImprovmentBehavior, TypeDrexMarketMakerProtectionType, TypeDrexPriceEvalMode,
        TypeDrexLanguage, TypeDrexCpuState, TypeDrexGroupLULDStatus, TypeDrexPeriodState,
        TypeDrexInstrumentAuthorization, TypeDrexInstrumentStatus, TypeDrexSide, TypeDrexProtocol,
        TypeDrexSavedOrderMarketType, TypeDrexPriceType, TypeDrexPriceTermType, TypeDrexQuantityTermType,
        TypeDrexOrderDuration, TypeDrexPreOpeningProcessing, TypeDrexCancelationMode,
        TypeDrexCombinedOrderType, TypeDrexTradeMarker, TypeDrexAccountType, TypeDrexPositionType,
        TypeDrexHedgeSpec, TypeDrexClearingMode, TypeDrexTradingPrivilege, TypeDrexInstrumentType,
        TypeDrexStrategyType, TypeDrexStrategyCode, TypeDrexPriceValidationReference, TypeDrexCommandMsgType,
        TypeQoraClearingHouseType, TypeDrexUnderlyingPriceType, TypeDrexCircuitBreakerStatus,
        TypeDrexAuctionBehavior, TypeDrexExpositionBehavior, TypeDrexOrderTypeAuthorization,
        TypeDrexIntOrderTypeAuthorization, TypeDrexOrderAuthorization, TypeDrexTradeAuthorization,
        TypeDrexPriceTypeAuthorization, TypeDrexPriceTermAuthorization, TypeDrexQuantityTermAuthorization,
        TypeDrexDurationAuthorization, TypeDrexOrderOriginBehavior, TypeDrexActivitySet,
        TypeDrexTradingPrivilegeSet, TypeDrexGroupState, TypeDrexGroupAction>();
    // The lookup takes a pointer without a length, so a key shorter than KeyLength could be read
    // past its end. That is why the length of each key is asserted before it is looked up.
    ExpectKeyTables<TypeDrexStrategyCode, TypeDrexCommandMsgType>();
}

// Some vocabularies use one table under two names, so an edit made for one of them changes the
// other as well.
TEST(DrexBaseObjects, NameTablesSharedWithOtherVocabularies)
{
    // The address of element 0 is the address of the table's first slot, not of the text in it.
    // Equality therefore proves a single array, where two separate arrays with the same literals
    // would fail.
    EXPECT_EQ(&TrdInstrumentTypeString[0], &DrexInstrumentTypeString[0]);
    EXPECT_EQ(&TrdHedgeSpecString[0], &DrexHedgeSpecString[0]);
    // The code strings are compared by content, so two separate but equal strings would pass here.
    EXPECT_STREQ(TypeTrdInstrumentType::pChar, TypeDrexInstrumentType::pChar);
    EXPECT_EQ(&WispCpuStatusString[0], &DrexCpuStateString[0]);
    EXPECT_EQ(&WispVerbString[0], &DrexSideString[0]);
    EXPECT_EQ(&WispAccountTypeString[0], &DrexAccountTypeString[0]);
    EXPECT_EQ(&WispOpenCloseString[0], &DrexPositionTypeString[0]);
}

TEST(DrexBaseObjects, Sets)
{
    // Expected values follow the member order of SetShape: bytes, signed, maximum text, count,
    // total, check result. The total is the length of all names plus one separator between
    // neighbours: "Entry" and "Cancel" give 5 + 6 + 1 = 12, and 26 single letters give 26 + 25 =
    // 51. The auction behavior needs 318 characters, more than the 256 of the other sets, and has
    // a maximum of 1024. The sets with 17 and 26 members do not fit in 16 bits and use 4 bytes.
    const struct
    {
        const char* label;
        SetShape actual;
        SetShape expected;
    } sets[] = {
        {"DrexAuctionBehavior", ShapeOf<TypeDrexAuctionBehavior>(), {2, true, 1024, 13, 318, true}},
        {"DrexExpositionBehavior", ShapeOf<TypeDrexExpositionBehavior>(), {2, true, 256, 8, 191, true}},
        {"DrexOrderTypeAuthorization",
         ShapeOf<TypeDrexOrderTypeAuthorization>(),
         {2, true, 256, 8, 80, true}},
        {"DrexIntOrderTypeAuthorization",
         ShapeOf<TypeDrexIntOrderTypeAuthorization>(),
         {2, true, 256, 9, 87, true}},
        {"DrexOrderAuthorization", ShapeOf<TypeDrexOrderAuthorization>(), {2, true, 256, 5, 46, true}},
        {"DrexTradeAuthorization", ShapeOf<TypeDrexTradeAuthorization>(), {2, true, 256, 2, 12, true}},
        {"DrexPriceTypeAuthorization",
         ShapeOf<TypeDrexPriceTypeAuthorization>(),
         {2, true, 256, 5, 52, true}},
        {"DrexPriceTermAuthorization",
         ShapeOf<TypeDrexPriceTermAuthorization>(),
         {4, false, 256, 17, 245, true}},
        {"DrexQuantityTermAuthorization",
         ShapeOf<TypeDrexQuantityTermAuthorization>(),
         {2, true, 256, 8, 129, true}},
        {"DrexDurationAuthorization", ShapeOf<TypeDrexDurationAuthorization>(), {2, true, 256, 9, 106, true}},
        {"DrexOrderOriginBehavior", ShapeOf<TypeDrexOrderOriginBehavior>(), {2, true, 256, 1, 18, true}},
        {"DrexActivitySet", ShapeOf<TypeDrexActivitySet>(), {2, true, 256, 4, 46, true}},
        {"DrexTradingPrivilegeSet", ShapeOf<TypeDrexTradingPrivilegeSet>(), {4, true, 256, 26, 51, true}},
    };
    // Shapes are compared as a whole, and the stream operator prints all fields of both, so the
    // label is enough to find the row.
    for (const auto& s : sets)
        EXPECT_EQ(s.expected, s.actual) << s.label;
    // These sets are built over an enumeration and have no shape row above. Each is written out
    // with all bits set and read back, which ties the bit positions to the order of the names.
    ExpectEnumSets<TypeDrexCallPutCodeSet, TypeDrexGroupLULDStatusSet, TypeDrexInstrumentAuthorizationSet,
                   TypeDrexInstrumentStatusSet, TypeDrexTradeMarkerSet, TypeDrexAccountTypeSet,
                   TypeDrexInstrumentTypeSet>();
}

// Goes through the default constructor and returns the stored character, whereas the table check
// looks at the static sDefaultVal.
template <typename A> char DefaultOf()
{
    return A().Get();
}

// ExpectAlphaTable accepts whatever character stands first as long as the default agrees with it.
// The literals here fix which character that is, so moving another code to the front fails even
// when the default moves along with it.
TEST(DrexBaseObjects, DefaultsAreTheCodeOfValueZero)
{
    // Covers the same 20 types as the letter-coded list in Tables. Twelve start with '?', five
    // with a blank and three with a letter, so a blank field means value 0 for some types and a
    // different value for others.
    const struct
    {
        const char* tag;
        char actual;
        char expected;
    } cases[] = {
        {"CallPutCode", DefaultOf<TypeDrexCallPutCode>(), '?'},
        {"AuctionImprovmentBehavior", DefaultOf<TypeDrexAuctionImprovmentBehavior>(), '?'},
        {"CpuState", DefaultOf<TypeDrexCpuState>(), '?'},
        {"InstrumentAuthorization", DefaultOf<TypeDrexInstrumentAuthorization>(), '?'},
        {"InstrumentStatus", DefaultOf<TypeDrexInstrumentStatus>(), '?'},
        {"Side", DefaultOf<TypeDrexSide>(), '?'},
        {"PreOpeningProcessing", DefaultOf<TypeDrexPreOpeningProcessing>(), '?'},
        {"CombinedOrderType", DefaultOf<TypeDrexCombinedOrderType>(), '?'},
        {"TradeMarker", DefaultOf<TypeDrexTradeMarker>(), '?'},
        {"TradingPrivilege", DefaultOf<TypeDrexTradingPrivilege>(), '?'},
        {"InstrumentType", DefaultOf<TypeDrexInstrumentType>(), '?'},
        {"StrategyType", DefaultOf<TypeDrexStrategyType>(), '?'},
        {"OrderDuration", DefaultOf<TypeDrexOrderDuration>(), ' '},
        {"AccountType", DefaultOf<TypeDrexAccountType>(), ' '},
        {"PositionType", DefaultOf<TypeDrexPositionType>(), ' '},
        {"HedgeSpec", DefaultOf<TypeDrexHedgeSpec>(), ' '},
        {"ClearingMode", DefaultOf<TypeDrexClearingMode>(), ' '},
        {"GroupLULDStatus", DefaultOf<TypeDrexGroupLULDStatus>(), 'N'},
        {"QoraClearingHouseType", DefaultOf<TypeQoraClearingHouseType>(), 'D'},
        {"CircuitBreakerStatus", DefaultOf<TypeDrexCircuitBreakerStatus>(), 'H'},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, c.actual) << c.tag;
}

// Looks up names from raw code characters, with no trimming, case folding or fallback between
// similar codes.
TEST(DrexBaseObjects, CodesAreExactBytes)
{
    // A blank is a code of its own, apart from '?'.
    EXPECT_STREQ("Normal", TypeDrexInstrumentStatus(' ').Name());
    // With the line above, this shows two distinct values: '?' is value 0 of the instrument
    // status, while a blank is an ordinary status.
    EXPECT_STREQ("Unknown", TypeDrexInstrumentStatus('?').Name());
    EXPECT_STREQ("Default", TypeDrexCombinedOrderType(' ').Name());
    EXPECT_STREQ("RegularTrade", TypeDrexTradeMarker(' ').Name());
    EXPECT_STREQ("None", TypeDrexStrategyType(' ').Name());
    // Case counts.
    EXPECT_STREQ("Special Trade 3", TypeDrexTradeMarker('O').Name());
    EXPECT_STREQ("Odd Lot", TypeDrexTradeMarker('o').Name());
    // Codes need not be initials of the English names: 'A' is Buy, 'V' is Sell and 'X' is Paused.
    EXPECT_STREQ("Buy", TypeDrexSide('A').Name());
    EXPECT_STREQ("Sell", TypeDrexSide('V').Name());
    EXPECT_STREQ("Frozen", TypeDrexInstrumentStatus('G').Name());
    EXPECT_STREQ("NotTrading", TypeDrexInstrumentStatus('C').Name());
    EXPECT_STREQ("Paused", TypeDrexCircuitBreakerStatus('X').Name());
    // The language is index-coded but carries codes.
    EXPECT_EQ(1u, TypeDrexLanguage::FromCode('F'));
    // 'E' gives 0 and 'F' gives 1, the order of "English" and "French" in the name table.
    EXPECT_EQ(0u, TypeDrexLanguage::FromCode('E'));
    // A purely index-coded type has a null code string, so code that handles types generically
    // must test pChar before reading it.
    EXPECT_EQ(nullptr, TypeDrexMatchingType::pChar);
}

// Strategy keys are two characters wide and command keys four, with blanks as part of the key. A
// sample from both tables fixes the index of selected keys, including the last strategy, "YL" at
// 69.
TEST(DrexBaseObjects, KeyLayouts)
{
    // The marker is the unsigned int ~0u widened to size_t, so the comparison in the loop must
    // spell it the same way. A plain ~0 would widen to a different number where size_t has 64
    // bits, and the row would be sent to the wrong table.
    const struct
    {
        const char* key;
        std::size_t strategy; // index in EnumDrexStrategyCode, or ~0 when the key is a command type
        std::size_t command;
    } cases[] = {
        {"  ", 0, ~0u},   {"20", 1, ~0u},   {"3X", 5, ~0u},    {"YL", 69, ~0u},   {"????", ~0u, 0},
        {"CFG ", ~0u, 1}, {"GR S", ~0u, 8}, {"RP S", ~0u, 10}, {"HB  ", ~0u, 21}, {"LULD", ~0u, 24},
    };
    for (const auto& c : cases)
    {
        // A row is looked up in one table: "3X" has strategy 5 and is sought among the strategies,
        // "CFG " carries the marker there and is sought among the commands, giving 1.
        if (c.strategy != ~0u)
            EXPECT_EQ(c.strategy, TypeDrexStrategyCode::FindKeyExactLength(c.key)) << c.key;
        else
            EXPECT_EQ(c.command, TypeDrexCommandMsgType::FindKeyExactLength(c.key)) << c.key;
    }
    // Key and name of an entry can differ completely: index 24 has the key "LULD" and the name
    // "InternalEvent".
    EXPECT_STREQ("InternalEvent", DrexCommandMsgTypeString[24]);
    EXPECT_EQ(0u, TypeDrexCommandMsgType::FindKeyExactLength("CFG_"));
    EXPECT_EQ(0u, TypeDrexCommandMsgType::FindKeyExactLength("cfg "));
}

// Parsing takes a pointer and a length, so the counts in these calls must match the literals
// exactly.
TEST(DrexBaseObjects, SetTexts)
{
    // Names with blanks are whole names; a blank after the comma spoils the next one.
    TypeDrexAccountTypeSet accounts;
    EXPECT_TRUE(accounts.ParseString("Insider Client,Firm", 19));
    // "Insider Client" is value 6 and "Firm" is value 2, so the bits are 64 + 4 = 68. The order of
    // the names in the text does not matter to the result.
    EXPECT_EQ((1u << 6) | (1u << 2), accounts.Get());
    EXPECT_FALSE(accounts.ParseString("Insider Client, Firm", 20));
    // A failed parse still changes the set. Bit 2 from the previous call is gone and bit 6 has
    // been read again, so the old content was dropped and the names before the bad one were kept.
    // Callers must look at the return value before using the set.
    EXPECT_EQ(1u << 6, accounts.Get());

    // One-member set: "All" is the member, "None" the empty set.
    TypeDrexOrderOriginBehavior origin;
    EXPECT_TRUE(origin.ParseString("All", 3));
    // Plain signed literals fit here because this set's word is a signed 2-byte type, as its shape
    // in the Sets test shows.
    EXPECT_EQ(1, origin.Get());
    EXPECT_EQ("Auction: Use Algo2", origin.GetString());
    EXPECT_TRUE(origin.ParseString("None", 4));
    EXPECT_EQ(0, origin.Get());

    // The privilege set's member i is the privilege value i + 1.
    for (std::size_t i = 0; i < TypeDrexTradingPrivilegeSet::Count; ++i)
        EXPECT_STREQ(DrexTradingPrivilegeString[i + 1], DrexTradingPrivilegeSetString[i]);
    // The internal order types repeat the eight ordinary ones in the same positions and add
    // "Cancel" as the ninth. A mask of bits 0 to 7 therefore means the same in both sets, which an
    // insertion in one of them would break.
    for (std::size_t i = 0; i < 8; ++i)
        EXPECT_STREQ(DrexOrderTypeAuthorizationString[i], DrexIntOrderTypeAuthorizationString[i]);
    EXPECT_STREQ("Cancel", DrexIntOrderTypeAuthorizationString[8]);
    // All 28 trade markers have a bit, value 0 included, unlike the privilege set above, which
    // leaves out its value 0.
    EXPECT_EQ((1u << 28) - 1, TypeDrexTradeMarkerSet::msFullSet);
}

// Where an action leads to a state, both have the same index and the same name. The other actions
// give state 0, so 0 is the answer for "no state" as well as for action 0 itself.
TEST(DrexBaseObjects, GroupActionToState)
{
    const auto& map = DrexMapGroupAction2State();
    // The map must have one entry per action name, 56 as in the Tables test. The assertion stops
    // the test before the loop relies on that size.
    ASSERT_EQ(56u, map.Size());
    for (unsigned char action = 0; action < 56; ++action)
    {
        // Fifteen actions have no state: 6, 9, 14, the eight from 15 to 22, and the four from 52
        // to 55. The last four could not map to their own index anyway, since the state table has
        // 52 names and ends at 51.
        const bool none =
            action == 6 || action == 9 || action == 14 || (action >= 15 && action <= 22) || action >= 52;
        const unsigned char state = map.Get(TypeDrexGroupAction(action)).Get();
        // Action 5 must give state 5, action 15 must give 0. The cast to int makes a failure print
        // the action's number instead of a raw character.
        EXPECT_EQ(none ? 0 : action, state) << int(action);
        if (!none)
        {
            // Equal indexes would mean little if the two name tables drifted apart, so the texts
            // are compared too. Inserting a state or an action in the middle of one table fails
            // here.
            EXPECT_STREQ(DrexGroupActionString[action], DrexGroupStateString[state]);
        }
    }
    // An action beyond the table answers the default.
    EXPECT_EQ(0, map.Get(TypeDrexGroupAction(static_cast<unsigned char>(200))).Get());
}
} // namespace
