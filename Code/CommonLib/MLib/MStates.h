#pragma once
// Process-wide technical and business state tables, and the per-state status letters that
// events and scheduler rules carry ('c' close, 'o' open, 'A' open whatever the business state).

#include "MCallBack.h"
#include "MEnumAlpha.h"

#include <cstdint>
#include <string>
#include <vector>

class MDescFormat;

// Status letter of a rule or event in one technical state.
MENUM_TABLE(EnumStatusByTechnicalStateTag, StatusByTechnicalStateString, 3, "coA");
using EnumStatusByTechnicalState = MEnumAlpha<EnumStatusByTechnicalStateTag, 3>;

// Status letter of a rule or event in one business state.
MENUM_TABLE(EnumStatusByBusinessStateTag, StatusByBusinessStateString, 2, "co");
using EnumStatusByBusinessState = MEnumAlpha<EnumStatusByBusinessStateTag, 2>;

// One state definition: a column title (at most 40 characters) and a description (at most 255).
struct MStateDef
{
    MStateDef(const std::string& title, const std::string& description);

    const char* GetTitle() const { return mTitle; }
    const char* GetDescription() const { return mDescription; }
    // Appends "%c%s |" ('*' for the current state) when the title is not empty.
    void GetTitle(std::string& line, bool current) const;

    char mTitle[41];
    char mDescription[256];
};

// The ordered state definitions; a state's index is its position.
class MStateDefs : public std::vector<MStateDef>
{
public:
    // Title row (head, then one cell per titled state) and its '=' underline.
    void GetTitles(MDescFormat& out, const char* head, uint64_t current) const;
    // The title row alone.
    std::string GetTitleLine(const char* head, uint64_t current) const;
};

// The technical state of the process: definitions, current index and the callbacks told of a change.
class MTechnicalState
{
public:
    static MStateDefs mStateDef;
    static MCallBacks<const char*> mCallBacks;
    static uint64_t mState;

    // Logs the change, makes index current and tells the callbacks the trigger text.
    static void Set(uint64_t index, const char* trigger);
    static void Clear();
};

// The business state of the process, when business states are defined.
class MBusinessState
{
public:
    static MStateDefs mStateDef;
    static MCallBacks<const char*> mCallBacks;
    static uint64_t mState;

    static void Set(uint64_t index, const char* trigger);
    static void Clear();
};

// Appends one status cell " %c%c%*s |" for a title of the given width; nothing below 2.
void FormatStateStatus(std::string& line, char letter, uint64_t width, bool current);

// One status letter per state of State (MTechnicalState or MBusinessState); 'c' by default.
template <class State> class MStatusByStateList : public std::vector<char>
{
public:
    MStatusByStateList() : std::vector<char>(State::mStateDef.size(), 'c') {}
    // The letter at index; 'c' beyond the list.
    char At(uint64_t index) const { return index < size() ? (*this)[index] : 'c'; }
    // Appends one status cell per titled state and adds the line to out.
    void GetFormatStatus(MDescFormat& out, std::string& line) const;
    void AppendStatus(std::string& line) const;
};
using MStatusByTechnicalStates = MStatusByStateList<MTechnicalState>;
using MStatusByBusinessStates = MStatusByStateList<MBusinessState>;

// Status of an event or rule in each technical and business state.
struct MStatusByStates
{
    MStatusByStates() = default;
    // One 'c' per defined state (at least seven technical letters), then the first seven
    // technical letters as given.
    MStatusByStates(char t0, char t1, char t2, char t3, char t4, char t5, char t6);

    // Active in the current states: 'A' always, 'o' when there are no business letters or the
    // business letter is 'o'; false (with a critical record) for any letter but 'c'.
    bool IsOpen() const;

    MStatusByTechnicalStates mTechnical;
    MStatusByBusinessStates mBusiness;
};
