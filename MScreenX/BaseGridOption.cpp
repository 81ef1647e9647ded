/*
 * Loads and stores a data window's display options, font included, as keys of one ini section.
 * Loading and saving must use the same key names and the same section, or a saved option no longer
 * reads back.
 */
#include "BaseGridOption.h"

#include "BaseIniFile.h"
#include "MError.h"
#include "MSourcePath.h"
#include "MemIniFile.h"

void BaseGridOption::Set(BaseIniFile* ini, const std::string& section)
{
    if (ini == nullptr)
        return;
    mFont.Set(ini, section);
    const std::string selection = ini->GetKeyValue(section, "GridSelection", "");
    int value = GridSelectionByRow;
    // An empty value keeps the default without a record; only a text that is not a number is
    // reported.
    if (!selection.empty() && !MemIniFile::ToInteger(selection, value))
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "GridSelection of section %s is not a number: %s",
               section.c_str(), selection.c_str());
        value = GridSelectionByRow;
    }
    mGridSelection = static_cast<GridSelectionType>(value);
    // The fallbacks 24, 3 and 3 repeat the initial values in the class and should change together
    // with them.
    mRowHeight = ini->ReadInteger(section, "RowHeight", 24);
    mCellLeftOffset = ini->ReadInteger(section, "CellLeftOffset", 3);
    mCellTopOffset = ini->ReadInteger(section, "CellTopOffset", 3);
}

void BaseGridOption::Save(BaseIniFile* ini, const std::string& section) const
{
    if (ini == nullptr)
        return;
    ini->WriteInteger(section, "GridSelection", mGridSelection);
    ini->WriteInteger(section, "RowHeight", mRowHeight);
    ini->WriteInteger(section, "CellLeftOffset", mCellLeftOffset);
    ini->WriteInteger(section, "CellTopOffset", mCellTopOffset);
    mFont.Save(ini, section);
}
