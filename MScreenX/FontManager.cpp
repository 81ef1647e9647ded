/*
 * Keeps one font value, moves it between memory and an ini section, and describes it as text. Set
 * and Save use the same seven keys, so what one writes the other can read; the colour is not among
 * them. The text getters read the font passed in, or the stored one when the pointer is null.
 */
#include "FontManager.h"

#include "BaseIniFile.h"

#include <cmath>
#include <cstdio>

// The fallback values repeat the initial values of FontData, so an empty section gives the default
// font; change both together. A null ini leaves the stored font as it was.
void FontManager::Set(BaseIniFile* ini, const std::string& section)
{
    if (ini == nullptr)
        return;
    FontData font; // a loaded font is always in the window text colour
    font.Charset = ini->ReadInteger(section, "Charset", 1);
    font.Height = ini->ReadInteger(section, "FontHeight", -11);
    font.Name = ini->GetKeyValue(section, "FontName", "MS Sans Serif");
    font.Bold = ini->ReadBool(section, "Bold", false);
    font.Italic = ini->ReadBool(section, "Italic", false);
    font.Underline = ini->ReadBool(section, "Underline", false);
    font.StrikeOut = ini->ReadBool(section, "StrikeOut", false);
    mFont = font;
}

void FontManager::Save(BaseIniFile* ini, const std::string& section) const
{
    if (ini == nullptr)
        return;
    ini->WriteInteger(section, "Charset", mFont.Charset);
    ini->WriteInteger(section, "FontHeight", mFont.Height);
    ini->SetKeyValue(section, "FontName", mFont.Name);
    ini->WriteBool(section, "Bold", mFont.Bold);
    ini->WriteBool(section, "Italic", mFont.Italic);
    ini->WriteBool(section, "Underline", mFont.Underline);
    ini->WriteBool(section, "StrikeOut", mFont.StrikeOut);
}

void FontManager::GetDefaultFont(FontData* font)
{
    const FontData defaults;
    if (font != nullptr)
        *font = defaults;
    mFont = defaults;
}

std::string FontManager::GetFontName(const FontData* font) const
{
    return (font != nullptr ? *font : mFont).Name;
}

std::string FontManager::GetFontStyle(const FontData* font) const
{
    const FontData& f = font != nullptr ? *font : mFont;
    std::string text = "[";
    const auto add = [&text](bool present, const char* name)
    {
        if (!present)
            return;
        // The opening bracket already counts as one character, so a size above 1 means that a name
        // is there and a comma is due: bold and underline give "[Bold, Underline]", no style gives
        // "[]".
        if (text.size() > 1)
            text += ", ";
        text += name;
    };
    add(f.Bold, "Bold");
    add(f.Italic, "Italic");
    add(f.Underline, "Underline");
    add(f.StrikeOut, "StrikeOut");
    return text + "]";
}

// The default height of -11 gives -8.25, which rounds to -8 and is negated to 8 points.
int32_t FontManager::PointSize(int32_t height)
{
    // A negative height is the character height: points = pixels * 72 / 96, rounded.
    return static_cast<int32_t>(-std::lround(static_cast<double>(height) * 72.0 / 96.0));
}

std::string FontManager::GetFontSize(const FontData* font) const
{
    char text[16];
    std::snprintf(text, sizeof text, "%i",
                  static_cast<int>(PointSize((font != nullptr ? *font : mFont).Height)));
    return text;
}
