#pragma once

#include "Colors.h"
#include "MBaseObjects.h"

#include <map>
#include <string>

class BaseIniFile;

// An optional row colour per clearing type ("Allocation", "Give-Up", "Trade"), kept in the key
// "ClearingType" of an ini section as Name(colour); items.
class ClearingTypeManager
{
public:
    static constexpr int kTypeCount = 3;

    void Reset() { mColors.clear(); }
    // Replaces the colours by those stored in the section.
    void Set(BaseIniFile* ini, const std::string& section);
    void Save(BaseIniFile* ini, const std::string& section) const;
    void SetColor(EnumClearingType type, TColor color) { mColors[type] = color; }
    TColor GetColor(EnumClearingType type, TColor defaultColor) const;
    void Erase(EnumClearingType type) { mColors.erase(type); }
    // The display name of a type; the type of a name, "Allocation" for an unknown name.
    static const char* GetName(EnumClearingType type);
    static EnumClearingType GetType(const std::string& name);

private:
    std::map<EnumClearingType, TColor> mColors;
};
