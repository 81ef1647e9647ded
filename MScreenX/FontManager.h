#pragma once

#include "Colors.h"

#include <cstdint>
#include <string>

class BaseIniFile;

// A font as a value: what the window layer builds its font from.
struct FontData
{
    bool operator==(const FontData&) const = default;

    int32_t Charset = 1;
    TColor Color = clWindowText;
    // Negative: character height in pixels without internal leading.
    int32_t Height = -11;
    std::string Name = "MS Sans Serif";
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
};

// Holds one font and turns it into ini keys of a section and back.
class FontManager
{
public:
    void Set(BaseIniFile* ini, const std::string& section);
    void Save(BaseIniFile* ini, const std::string& section) const;
    FontData& GetFont() { return mFont; }
    const FontData& GetFont() const { return mFont; }
    void SetFont(const FontData* font)
    {
        if (font != nullptr)
            mFont = *font;
    }
    // Sets the given font (when any) and the manager's own to the default font.
    void GetDefaultFont(FontData* font);
    // Name, style ("[Bold, Italic]", "[]") and point size of the given font, or of the own one.
    std::string GetFontName(const FontData* font = nullptr) const;
    std::string GetFontStyle(const FontData* font = nullptr) const;
    std::string GetFontSize(const FontData* font = nullptr) const;
    // Point size of a font height at 96 pixels per inch.
    static int32_t PointSize(int32_t height);

private:
    FontData mFont;
};
