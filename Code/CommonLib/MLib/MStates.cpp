/*
 * Keeps the current technical and business state of the process and works out from per-state
 * letters whether a rule or event is open. Set stores a new index and then runs the callbacks,
 * while IsOpen reads the stored indexes when asked. The other functions build text rows whose
 * cells line up under the state titles. Letter lists take their size from the state tables when
 * they are constructed, so states defined later do not lengthen them.
 */
#include "MStates.h"

#include "MDescFormat.h"
#include "MError.h"
#include "MSourcePath.h"

#include <cstdio>
#include <cstring>

const char* const StatusByTechnicalStateString[3] = {"Close", "Open", "Open (Business State ignore)"};
const char* const StatusByBusinessStateString[2] = {"Close", "Open"};

MStateDefs MTechnicalState::mStateDef;
MCallBacks<const char*> MTechnicalState::mCallBacks;
uint64_t MTechnicalState::mState = 0;
MStateDefs MBusinessState::mStateDef;
MCallBacks<const char*> MBusinessState::mCallBacks;
uint64_t MBusinessState::mState = 0;

MStateDef::MStateDef(const std::string& title, const std::string& description)
{
    std::snprintf(mTitle, sizeof mTitle, "%s", title.c_str());
    std::snprintf(mDescription, sizeof mDescription, "%s", description.c_str());
}

void MStateDef::GetTitle(std::string& line, bool current) const
{
    if (mTitle[0] == '\0')
        return;
    // A cell is the title length plus 3, the same as in FormatStateStatus: a 6-character title
    // takes 9 characters in both rows.
    line.push_back(current ? '*' : ' ');
    line.append(mTitle);
    line.append(" |");
}

std::string MStateDefs::GetTitleLine(const char* head, uint64_t current) const
{
    std::string line = head != nullptr ? head : "";
    for (size_t i = 0; i < size(); ++i)
        (*this)[i].GetTitle(line, i == current);
    return line;
}

void MStateDefs::GetTitles(MDescFormat& out, const char* head, uint64_t current) const
{
    const std::string line = GetTitleLine(head, current);
    out.Add(line, "");
    out.Add(std::string(line.size(), '='), "");
}

namespace
{
const char* TitleAt(const MStateDefs& defs, uint64_t index)
{
    return index < defs.size() ? defs[index].mTitle : "";
}

const char* DescriptionAt(const MStateDefs& defs, uint64_t index)
{
    return index < defs.size() ? defs[index].mDescription : "";
}

void AppendCells(const MStateDefs& defs, uint64_t current, const std::vector<char>& letters,
                 std::string& line)
{
    for (size_t i = 0; i < defs.size(); ++i)
    {
        // The list can be shorter than the table; a missing letter counts as 'c', as in At.
        const char letter = i < letters.size() ? letters[i] : 'c';
        FormatStateStatus(line, letter, std::strlen(defs[i].mTitle), i == current);
    }
}
} // namespace

void MTechnicalState::Set(uint64_t index, const char* trigger)
{
    // Logged before mState changes, because the old description is looked up through it.
    MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO, "MTechnicalState: Changing from %s to %s (Triggered by %s)",
           DescriptionAt(mStateDef, mState), DescriptionAt(mStateDef, index),
           trigger != nullptr ? trigger : "");
    // Stored before the callbacks run, so that one which calls IsOpen sees the new state. The
    // index is not checked against the table; for an index beyond a letter list, At gives 'c'.
    mState = index;
    mCallBacks.Call(trigger);
}

void MTechnicalState::Clear()
{
    mStateDef.clear();
    mCallBacks.Clear();
    mState = 0;
}

void MBusinessState::Set(uint64_t index, const char* trigger)
{
    MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO, "MBusinessState: Changing from %s to %s (Triggered by %s)",
           TitleAt(mStateDef, mState), TitleAt(mStateDef, index), trigger != nullptr ? trigger : "");
    mState = index;
    mCallBacks.Call(trigger);
}

void MBusinessState::Clear()
{
    mStateDef.clear();
    mCallBacks.Clear();
    mState = 0;
}

void FormatStateStatus(std::string& line, char letter, uint64_t width, bool current)
{
    // Also keeps the unsigned width - 2 below from wrapping round.
    if (width < 2)
        return;
    line.push_back(' ');
    line.push_back(current ? '*' : ' ');
    line.push_back(letter == 'c' ? ' ' : letter);
    line.append(static_cast<size_t>(width - 2), ' ');
    line.append(" |");
}

template <class State> void MStatusByStateList<State>::AppendStatus(std::string& line) const
{
    AppendCells(State::mStateDef, State::mState, *this, line);
}

template <class State>
void MStatusByStateList<State>::GetFormatStatus(MDescFormat& out, std::string& line) const
{
    AppendStatus(line);
    out.Add(line, "");
}

// The member bodies are defined here and not in the header, so each State used elsewhere needs its
// instantiation here.
template class MStatusByStateList<MTechnicalState>;
template class MStatusByStateList<MBusinessState>;

MStatusByStates::MStatusByStates(char t0, char t1, char t2, char t3, char t4, char t5, char t6)
{
    // With nine states defined, letters 7 and 8 stay 'c'; with none defined, the list still grows
    // to seven.
    if (mTechnical.size() < 7)
        mTechnical.resize(7, 'c');
    const char letters[7] = {t0, t1, t2, t3, t4, t5, t6};
    for (size_t i = 0; i < 7; ++i)
        mTechnical[i] = letters[i];
}

bool MStatusByStates::IsOpen() const
{
    switch (mTechnical.At(MTechnicalState::mState))
    {
    case 'A':
        return true;
    case 'c':
        return false;
    case 'o':
        // With business letters 'c' and 'o', business state 0 gives closed and state 1 open; a
        // state beyond the letters gives closed.
        return mBusiness.empty() || mBusiness.At(MBusinessState::mState) == 'o';
    default:
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_CRITICAL, "Invalid Status for State");
        return false;
    }
}
