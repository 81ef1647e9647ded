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
        int Width = 1;
    };
    // A text or a line drawn while recording, in the canvas's pixels; Page is the printer's page.
    struct TRecordedText
    {
        int Page = 0;
        int X = 0;
        int Y = 0;
        std::string Text;
        std::string FontName;
        int FontSize = 0;
        TTextAlign Align = taLeft; // with taRight, X is where the text ends
    };
    struct TRecordedLine
    {
        int Page = 0;
        int X1 = 0;
        int Y1 = 0;
        int X2 = 0;
        int Y2 = 0;
    };
    // A polygon drawn while recording: its corners and the brush that filled it.
    struct TRecordedPolygon
    {
        int Page = 0;
        std::vector<QPoint> Points;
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
    // A line with the pen from the pen position to x, y, which becomes the pen position.
    void MoveTo(int x, int y);
    void LineTo(int x, int y);

    // While recording, TextOut, TextRect, LineTo and Polygon keep what they draw, so that tests read
    // texts, marks and positions back; the page number goes with each entry.
    void SetRecording(bool recording) { mRecording = recording; }
    void SetRecordPage(int page) { mRecordPage = page; }
    void ClearRecords();
    const std::vector<TRecordedText>& RecordedTexts() const { return mRecordedTexts; }
    const std::vector<TRecordedLine>& RecordedLines() const { return mRecordedLines; }
    const std::vector<TRecordedPolygon>& RecordedPolygons() const { return mRecordedPolygons; }

private:
    // Hands font and font colour to the painter when they changed.
    void Prepare();
    void DrawText(int x, int y, const QString& text);

    QPainter* mPainter = nullptr;
    QFont mPainterFont;
    bool mFontSet = false;
    QPoint mPenPos;
    bool mRecording = false;
    int mRecordPage = 0;
    std::vector<TRecordedText> mRecordedTexts;
    std::vector<TRecordedLine> mRecordedLines;
    std::vector<TRecordedPolygon> mRecordedPolygons;
};
