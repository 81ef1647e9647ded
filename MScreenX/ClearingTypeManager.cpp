/*
 * Keeps an optional colour per clearing type and carries it to and from one ini value. Set turns
 * stored names into types with GetType, and Save turns types back with GetName; both use the same
 * name table. A type without a map entry has no colour of its own, and GetColor then returns the
 * caller's default.
 */
#include "ClearingTypeManager.h"

#include "BaseIniFile.h"
#include "MemIniFile.h"

#include <cstdio>
#include <vector>

namespace
{
const char* const kKey = "ClearingType";
} // namespace

const char* ClearingTypeManager::GetName(EnumClearingType type)
{
    const int index = static_cast<int>(type);
    return index >= 0 && index < kTypeCount ? ClearingTypeString[index] : ClearingTypeString[0];
}

EnumClearingType ClearingTypeManager::GetType(const std::string& name)
{
    for (int index = 0; index < kTypeCount; ++index)
        if (name == ClearingTypeString[index])
            return static_cast<EnumClearingType>(index);
    // In Set, an unknown name therefore claims type 0, and a later item of that type is ignored.
    return static_cast<EnumClearingType>(0);
}

void ClearingTypeManager::Set(BaseIniFile* ini, const std::string& section)
{
    // Comes before the null test, so a null ini also leaves the map empty.
    Reset();
    if (ini == nullptr)
        return;
    std::vector<Key1ValueData> items;
    ini->GetKey1ValueData(section, kKey, ";", "(", ")", items);
    for (const Key1ValueData& item : items)
    {
        const EnumClearingType type = GetType(item.Key);
        int color = 0;
        // The first item of a type wins; a colour that is not a number is skipped.
        if (mColors.count(type) == 0 && MemIniFile::ToInteger(item.Value, color))
            mColors[type] = color;
    }
}

void ClearingTypeManager::Save(BaseIniFile* ini, const std::string& section) const
{
    if (ini == nullptr)
        return;
    std::string value;
    // Items follow the order of the enumeration values; colour 255 for "Trade" gives
    // "Trade(255);".
    for (const auto& [type, color] : mColors)
    {
        char text[16];
        std::snprintf(text, sizeof text, "%i", static_cast<int>(color));
        value.append(GetName(type)).append("(").append(text).append(");");
    }
    ini->SetKeyValue(section, kKey, value);
}

TColor ClearingTypeManager::GetColor(EnumClearingType type, TColor defaultColor) const
{
    const auto found = mColors.find(type);
    return found == mColors.end() ? defaultColor : found->second;
}
