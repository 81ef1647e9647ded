/*
 * Runs enum and enum-set values through the ways a field is used: message text, display text, the
 * bracketed description and the grid column. Four small enums get their names and codes from
 * MEnumDef specialisations, and the aliases built on them differ in what they store: an index, a
 * letter, a two-character key or a bit mask. MTObjectFunction wraps a value by pointer, so each
 * test changes it through one route and checks it through another. Much of the checking concerns
 * input that matches no entry, which the kinds treat differently.
 */
#include "FieldTestSupport.h"
#include "MDescFormat.h"
#include "MEnum.h"
#include "MEnumAlpha.h"
#include "MEnumSet.h"
#include "MEnumString.h"
#include "MException.h"
#include "MInterface.h"
#include "MMsgFormat.h"
#include "MObjectFunction.h"
#include "MSet.h"
#include "MTInterface.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace
{
// The enums have no enumerators, but the fixed underlying type int makes every int a legal value,
// so table indexes can be converted to them.
enum FieldGroupState : int
{
};
enum FieldMarker : int
{
};
enum FieldCountry : int
{
};
enum FieldFlags : int
{
};
const char* const GroupStateNames[11] = {"ConsultationStartOfDay",
                                         "Preopening",
                                         "Opening",
                                         "Transient",
                                         "NoCancel",
                                         "ContinuousTrading",
                                         "InterventionAfterOpening",
                                         "SurveillanceIntervention",
                                         "ConsultationEndOfDay",
                                         "Forbidden",
                                         "Interrupted"};
const char* const MarkerNames[3] = {"New", "Acknowledged", "Rejected"};
const char* const CountryNames[3] = {"NotSpecified", "Canada", "UnitedStates"};
const char* const CountryKeys[3] = {"??", "CA", "US"};
const char* const FlagNames[2] = {"ApsEligible", "ApsLocked"};
} // namespace

// The unnamed namespace is closed here because a template can be specialised only in a scope that
// encloses it. The specialisations must also come before the first use that would instantiate
// MEnumDef for these enums.
template <> struct MEnumDef<FieldGroupState>
{
    static constexpr const char* const* ppStr = GroupStateNames;
    static constexpr const char* pChar = nullptr;
};
template <> struct MEnumDef<FieldMarker>
{
    static constexpr const char* const* ppStr = MarkerNames;
    // Letters and names pair up by position: 'A' at index 1 stands for "Acknowledged". A letter
    // inserted here needs a name at the same place.
    static constexpr const char* pChar = "NAR";
};
template <> struct MEnumDef<FieldCountry>
{
    static constexpr const char* const* ppStr = CountryNames;
    static constexpr const char* const* ppKey = CountryKeys;
};
template <> struct MEnumDef<FieldFlags>
{
    static constexpr const char* const* ppStr = FlagNames;
    static constexpr std::size_t count = 2;
    static constexpr const char* label = "FieldFlagSet";
    static constexpr const char* file = "tests/MEnumFieldTest";
    static constexpr int line = 1;
};

namespace
{
using GroupState = MEnum<unsigned char, FieldGroupState, 11>;
using Marker = MEnumAlpha<FieldMarker, 3>;
using Country = MEnumString<2, FieldCountry, 3>;
using Flags = MSet<uint32_t, FieldFlags, 2, 1024, EnumSetAllBehavior(1)>;
using GroupSet = MEnumSet<GroupState, 11, EnumSetAllBehavior(1)>;

template <class T> void ReadDescription(T& value, const std::string& text)
{
    // The formatter attaches to a modifiable string, so the constant text is copied first; the
    // copy must outlive the SetDescFormat call that reads entry "F".
    std::string in = text;
    MDescFormat format(",", 0, false);
    format.set_Stream(in);
    MTObjectFunction<T> field(&value);
    field.SetDescFormat(format, "F");
}

std::string Text(MObjectFunction& field)
{
    uint64_t length = 0;
    bool terminated = false;
    const char* text = field.GetCharArray(length, terminated);
    EXPECT_TRUE(terminated);
    return std::string(text, length);
}

// This byte ends the number of a set in a message.
const std::string D(1, '\xFE');

TEST(MEnumField, IndexOutsideTheTable)
{
    GroupState state;
    // '0' + 11 is one past the last index, 10. The read takes one character and keeps 11, which
    // has no name but is written back unchanged, so a message can pass through without loss.
    EXPECT_EQ(1, Read(state, std::string(1, char('0' + 11)) + "x"));
    EXPECT_EQ(11, state.Get());
    MTObjectFunction<GroupState> field(&state);
    EXPECT_EQ("", Text(field));
    EXPECT_EQ(std::string(1, char('0' + 11)), Write(state));
    EXPECT_EQ("F [11]-->[]", Describe(state, true));

    // A text that is no name gives index 0 instead of an error or the old value.
    field.SetCharArray("Nothing", 7, false);
    EXPECT_EQ(0, state.Get());
    field.SetCharArray("Forbidden", 9, false);
    EXPECT_EQ(9, state.Get());
    EXPECT_EQ("9", Write(state));
    EXPECT_EQ("F [Forbidden]", Describe(state, false));
    EXPECT_EQ("F [9]-->[Forbidden]", Describe(state, true));
    ReadDescription(state, "F [Opening]");
    EXPECT_EQ(2, state.Get());
    field.Clear();
    EXPECT_EQ(0, state.Get());

    try
    {
        // An index field needs one character, so empty input throws; the letter-coded kind below
        // takes empty input and falls back to its first letter.
        Read(state, "");
        FAIL() << "no exception";
    }
    catch (const MException& e)
    {
        EXPECT_EQ(1, e.mCode);
    }
}

TEST(MEnumField, LetterCoded)
{
    Marker marker;
    MTObjectFunction<Marker> field(&marker);
    field.SetCharArray("A", 1, false);
    EXPECT_EQ('A', marker.Get());
    field.SetCharArray("Rejected", 8, false);
    EXPECT_EQ('R', marker.Get());
    field.SetCharArray("Word", 4, false);
    EXPECT_EQ('N', marker.Get());
    EXPECT_EQ("New", Text(field));

    // An unknown letter is kept as read and written back, while the display text falls back to the
    // first name.
    EXPECT_EQ(1, Read(marker, "Zy"));
    EXPECT_EQ('Z', marker.Get());
    EXPECT_EQ("New", Text(field)); // no code: the name of value 0
    EXPECT_EQ("Z", Write(marker));
    EXPECT_EQ("F [Z]", Describe(marker, false));
    // Empty input uses up no characters and sets the default letter 'N'.
    EXPECT_EQ(0, Read(marker, ""));
    EXPECT_EQ('N', marker.Get());
    marker.Set('A');
    EXPECT_EQ("F [A]-->[Acknowledged]", Describe(marker, true));
    ReadDescription(marker, "F [R]");
    EXPECT_EQ('R', marker.Get());
}

TEST(MEnumField, KeyCoded)
{
    Country country;
    MTObjectFunction<Country> field(&country);
    EXPECT_EQ("??", Write(country));
    field.SetCharArray("Canada", 6, false);
    EXPECT_EQ("CA", Write(country));
    EXPECT_EQ("F [CA]-->[Canada]", Describe(country, true));
    // The key has a fixed width of two, so the read stops before 'x'.
    EXPECT_EQ(2, Read(country, "USx"));
    EXPECT_EQ("UnitedStates", Text(field));
    // One character is too short for a key; the read throws before it touches the value, which is
    // why the old country is still there.
    EXPECT_THROW(Read(country, "U"), MException);
    EXPECT_EQ("UnitedStates", Text(field)); // nothing copied
}

TEST(MEnumField, SetsOnTheWire)
{
    Flags flags(3);
    EXPECT_EQ("3" + D, Write(flags));
    // The return value 3 counts "-2" and the end byte. In two's complement -2 ends in the bits 10,
    // and masking to the two named flags leaves 2.
    EXPECT_EQ(3, Read(flags, "-2" + D + "x"));
    EXPECT_EQ(2u, flags.Get()); // only the two low bits remain
    // With no digits before the end byte the set becomes empty, and the following "1" is left
    // unread.
    EXPECT_EQ(1, Read(flags, D + "1"));
    EXPECT_EQ(0u, flags.Get());
    EXPECT_EQ("F [2]-->[ApsLocked]", Describe(flags = Flags(2), true));
    EXPECT_EQ("F [ApsLocked]", Describe(flags, false));
    ReadDescription(flags, "F [All]");
    EXPECT_EQ(3u, flags.Get());
    MTObjectFunction<Flags> field(&flags);
    EXPECT_EQ("ApsEligible,ApsLocked", Text(field));
    field.Clear();
    EXPECT_EQ("None", Text(field));

    GroupSet groups(1u << 10 | 1u);
    EXPECT_EQ("1025" + D, Write(groups));
    // 4096 is bit 12, beyond the 11 names, yet it stays; this kind of set does not mask unknown
    // bits the way Flags does.
    EXPECT_EQ(5, Read(groups, "4096" + D));
    EXPECT_EQ(4096u, groups.Get());
    // 1025 is bit 10 plus bit 0, the last and first names. The description carries no raw number
    // here even though it is asked for, unlike that of Flags.
    EXPECT_EQ("F [ConsultationStartOfDay,Interrupted]", Describe(groups = GroupSet(1025), true));
}

TEST(MEnumField, GridColumns)
{
    GroupState state(5);
    // The caller owns the returned column. The wrapper it came from is a temporary that is gone
    // after this statement, so the column has to reach the state without it.
    std::unique_ptr<MInterface> column(MTObjectFunction<GroupState>(&state).GetInterface());
    EXPECT_EQ(EditInterfaceChoice, column->GetInterfaceType());
    const StringVector names = column->GetValueList();
    ASSERT_EQ(11u, names.size());
    EXPECT_EQ("ConsultationStartOfDay", names[0]);
    EXPECT_EQ("Interrupted", names[10]);
    // The longest names have 24 characters, and the column reports one more.
    EXPECT_EQ(25u, column->GetMaxInputLength());
    uint64_t length = 0;
    EXPECT_STREQ("ContinuousTrading", column->Get(nullptr, length));
    column->Set(nullptr, "Opening");
    EXPECT_EQ(2, state.Get());
    // A null text sets index 0, the same as an unknown name.
    column->Set(nullptr, nullptr);
    EXPECT_EQ(0, state.Get());
    EXPECT_STREQ("Invalid enum [opening]", column->Validate("opening"));
    EXPECT_EQ(nullptr, column->Validate("Opening"));

    Marker marker;
    std::unique_ptr<MInterface> markerColumn(MTObjectFunction<Marker>(&marker).GetInterface());
    EXPECT_EQ(EditInterfaceChoice, markerColumn->GetInterfaceType());
    markerColumn->Set(nullptr, "R");
    EXPECT_EQ('R', marker.Get());

    Country country;
    std::unique_ptr<MInterface> countryColumn(MTObjectFunction<Country>(&country).GetInterface());
    EXPECT_EQ(3u, countryColumn->GetValueList().size());
    // Validate takes names only and refuses the key "CA", although Set accepts a key just below.
    EXPECT_STREQ("Invalid value!", countryColumn->Validate("CA"));
    countryColumn->Set(nullptr, "US");
    EXPECT_EQ("US", Write(country));

    Flags flags;
    std::unique_ptr<MInterface> setColumn(MTObjectFunction<Flags>(&flags).GetInterface());
    EXPECT_EQ(EditInterfaceSet, setColumn->GetInterfaceType());
    EXPECT_EQ(2u, setColumn->GetValueList().size());
    EXPECT_STREQ("All", setColumn->GetAll_SetItem());
    EXPECT_STREQ("None", setColumn->GetNone_SetItem());
    EXPECT_EQ(',', setColumn->GetSeparator_SetItem());
    // One unknown name is enough to reject the whole list.
    EXPECT_STREQ("Invalid value!", setColumn->Validate("ApsLocked,Other"));
    setColumn->Set(nullptr, "ApsLocked");
    EXPECT_EQ(2u, flags.Get());

    GroupSet groups;
    std::unique_ptr<MInterface> groupColumn(MTObjectFunction<GroupSet>(&groups).GetInterface());
    EXPECT_EQ(EditInterfaceSet, groupColumn->GetInterfaceType());
    EXPECT_EQ(11u, groupColumn->GetValueList().size());
}
} // namespace
