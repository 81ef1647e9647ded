#pragma once
// Process-wide technical and business state tables, and the per-state status letters that
// events and scheduler rules carry ('c' close, 'o' open, 'A' open whatever the business state).

#include <cstdint>
#include <string>
#include <vector>

class MDescFormat;

// One state definition: a column title (at most 40 characters) and a description.
struct MStateDef
{
    MStateDef(const std::string& title, const std::string& description);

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
};

class MTechnicalState
{
public:
    static MStateDefs mStateDef;
    static uint64_t mState;
    static void Clear();
};

class MBusinessState
{
public:
    static MStateDefs mStateDef;
    static uint64_t mState;
    static void Clear();
};

// Appends one status cell " %c%c%*s |" for a title of the given width; nothing below 2.
void FormatStateStatus(std::string& line, char letter, uint64_t width, bool current);

// One status letter per technical state; 'c' by default.
class MStatusByTechnicalStates : public std::vector<char>
{
public:
    MStatusByTechnicalStates();
    void GetFormatStatus(MDescFormat& out, std::string& line) const;
};

// One status letter per business state; 'c' by default.
class MStatusByBusinessStates : public std::vector<char>
{
public:
    MStatusByBusinessStates();
    void GetFormatStatus(MDescFormat& out, std::string& line) const;
};

// Status of an event or rule in each technical and business state.
struct MStatusByStates
{
    MStatusByTechnicalStates mTechnical;
    MStatusByBusinessStates mBusiness;
};
