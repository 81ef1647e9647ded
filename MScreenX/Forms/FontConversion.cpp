/*
 * Converts between the grid options' font value, whose height counts pixels, and a QFont.
 */
#include "FontConversion.h"

#include "Form.h"

#include <algorithm>
#include <cmath>

QFont FontDataToQFont(const FontData& data)
{
    QFont font(QString::fromLatin1(data.Name.c_str()));
    // Height -13 and 13 both give 13 pixels; 0 becomes 1, as Qt refuses a pixel size of 0.
    font.setPixelSize(data.Height < 0 ? -data.Height : std::max(1, data.Height));
    font.setBold(data.Bold);
    font.setItalic(data.Italic);
    font.setUnderline(data.Underline);
    font.setStrikeOut(data.StrikeOut);
    return font;
}

FontData QFontToFontData(const QFont& font, const FontData& base)
{
    FontData data = base;
    data.Name = FromQ(font.family());
    // A size in points converts at 96 pixels to the inch: 10 pt gives 13.33, kept as -13.
    if (font.pixelSize() > 0)
        data.Height = -font.pixelSize();
    else if (font.pointSizeF() > 0)
        data.Height = -static_cast<int32_t>(std::lround(font.pointSizeF() * 96.0 / 72.0));
    data.Bold = font.bold();
    data.Italic = font.italic();
    data.Underline = false;
    data.StrikeOut = false;
    return data;
}
