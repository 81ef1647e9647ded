#pragma once

#include "Graphics.h"

#include <QFont>
#include <QPainter>
#include <QPoint>
#include <QRect>

#include <string>
#include <vector>

// Text alignment of a canvas: the x of a text output is its left end or its right end.
enum TTextAlign
{
    taLeft,
    taRight,
};

// Drawing on a window while it paints: a brush that fills, a pen that outlines, a font with its
// colour, clipped texts and polygons. Texts are 8-bit, shown as Latin-1.
class TCanvas
{
public:
    struct TBrush
    {
        TColor Color = clWhite;
    };
    struct TPen
    {
        TColor Color = clBlack;
    };
    struct TFont
    {
        TColor Color = clWindowText;
        QFont Font;
    };

    TBrush Brush;
    TPen Pen;
    TFont Font;
    TTextAlign TextAlign = taLeft;

    // The painter of the current paint; outside a paint only measurements work.
    void SetPainter(QPainter* painter)
    {
        mPainter = painter;
        mFontSet = false;
    }
    QPainter* Painter() const { return mPainter; }

    void FillRect(const QRect& rect);
    // Fills the rectangle with the brush and draws the text at x, y (the top of the text), cut
    // at the rectangle's edges; with taRight, x is where the text ends.
    void TextRect(const QRect& rect, int x, int y, const std::string& text);
    void TextOut(int x, int y, const std::string& text);
    int TextWidth(const std::string& text) const;
    int TextHeight(const std::string& text) const;
    // A polygon filled with the brush and outlined with the pen.
    void Polygon(const std::vector<QPoint>& points);

private:
    // Hands font and font colour to the painter when they changed.
    void Prepare();
    void DrawText(int x, int y, const QString& text);

    QPainter* mPainter = nullptr;
    QFont mPainterFont;
    bool mFontSet = false;
};
