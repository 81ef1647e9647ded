#include "MStates.h"

#include "MDescFormat.h"

#include <cstdio>
#include <cstring>

MStateDefs MTechnicalState::mStateDef;
uint64_t MTechnicalState::mState = 0;
MStateDefs MBusinessState::mStateDef;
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
    line.push_back(current ? '*' : ' ');
    line.append(mTitle);
    line.append(" |");
}

void MStateDefs::GetTitles(MDescFormat& out, const char* head, uint64_t current) const
{
    std::string line = head ? head : "";
    for (size_t i = 0; i < size(); ++i)
        (*this)[i].GetTitle(line, i == current);
    out.Add(line, "");
    out.Add(std::string(line.size(), '='), "");
}

void MTechnicalState::Clear()
{
    mStateDef.clear();
    mState = 0;
}

void MBusinessState::Clear()
{
    mStateDef.clear();
    mState = 0;
}

void FormatStateStatus(std::string& line, char letter, uint64_t width, bool current)
{
    if (width < 2)
        return;
    line.push_back(' ');
    line.push_back(current ? '*' : ' ');
    line.push_back(letter == 'c' ? ' ' : letter);
    line.append(static_cast<size_t>(width - 2), ' ');
    line.append(" |");
}

namespace
{
void FormatStatus(const MStateDefs& defs, uint64_t current, const std::vector<char>& letters,
                  MDescFormat& out, std::string& line)
{
    for (size_t i = 0; i < defs.size(); ++i)
    {
        const size_t width = std::strlen(defs[i].mTitle);
        const char letter = i < letters.size() ? letters[i] : 'c';
        FormatStateStatus(line, letter, width, i == current);
    }
    out.Add(line, "");
}
} // namespace

MStatusByTechnicalStates::MStatusByTechnicalStates() : std::vector<char>(MTechnicalState::mStateDef.size(), 'c')
{
}

void MStatusByTechnicalStates::GetFormatStatus(MDescFormat& out, std::string& line) const
{
    FormatStatus(MTechnicalState::mStateDef, MTechnicalState::mState, *this, out, line);
}

MStatusByBusinessStates::MStatusByBusinessStates() : std::vector<char>(MBusinessState::mStateDef.size(), 'c')
{
}

void MStatusByBusinessStates::GetFormatStatus(MDescFormat& out, std::string& line) const
{
    FormatStatus(MBusinessState::mStateDef, MBusinessState::mState, *this, out, line);
}
