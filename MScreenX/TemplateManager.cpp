/*
 * Holds one ini section's lines in memory and writes them back key by key; Set must read them
 * before Save can put them back.
 */
#include "TemplateManager.h"

#include "BaseIniFile.h"

void TemplateManager::Set(BaseIniFile* ini)
{
    mLines.clear();
    if (ini)
        ini->GetSectionValues(mSection, mLines);
}

void TemplateManager::Save(BaseIniFile* ini) const
{
    if (!ini)
        return;
    for (const auto& line : mLines)
    {
        const auto equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        ini->SetKeyValue(mSection, line.substr(0, equals), line.substr(equals + 1));
    }
}
