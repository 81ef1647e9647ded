#pragma once

#include "FontManager.h"

#include <cstdint>
#include <string>

class BaseIniFile;

// How a data window's selection behaves when its rows change.
enum GridSelectionType : int32_t
{
    // The selection follows the record.
    GridSelectionByData = 0,
    // The selection stays on the row number.
    GridSelectionByRow = 1,
};

// The display options of one data window, kept as keys of its section.
class BaseGridOption
{
public:
    // Loads the font, then the options; a "GridSelection" that is not a number is recorded and
    // read as 1.
    void Set(BaseIniFile* ini, const std::string& section);
    void Save(BaseIniFile* ini, const std::string& section) const;

    GridSelectionType GetGridSelection() const { return mGridSelection; }
    void SetGridSelection(GridSelectionType selection) { mGridSelection = selection; }
    int32_t GetRowHeight() const { return mRowHeight; }
    void SetRowHeight(int32_t height) { mRowHeight = height; }
    int32_t GetCellLeftOffset() const { return mCellLeftOffset; }
    void SetCellLeftOffset(int32_t offset) { mCellLeftOffset = offset; }
    int32_t GetCellTopOffset() const { return mCellTopOffset; }
    void SetCellTopOffset(int32_t offset) { mCellTopOffset = offset; }
    FontData& GetFont() { return mFont.GetFont(); }
    const FontData& GetFont() const { return mFont.GetFont(); }
    void SetFont(const FontData* font) { mFont.SetFont(font); }
    void GetDefaultFont(FontData* font) { mFont.GetDefaultFont(font); }
    std::string GetFontName(const FontData* font = nullptr) const { return mFont.GetFontName(font); }
    std::string GetFontStyle(const FontData* font = nullptr) const { return mFont.GetFontStyle(font); }
    std::string GetFontSize(const FontData* font = nullptr) const { return mFont.GetFontSize(font); }

private:
    GridSelectionType mGridSelection = GridSelectionByRow;
    FontManager mFont;
    int32_t mRowHeight = 24;
    int32_t mCellLeftOffset = 3;
    int32_t mCellTopOffset = 3;
};
