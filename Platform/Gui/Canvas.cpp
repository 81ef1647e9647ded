/*
 * Draws text, lines and polygons through a QPainter with the canvas's own Font, Brush and Pen. The
 * drawing methods do nothing without a painter, while measuring then falls back to the screen.
 * While mRecording is set, texts, lines and polygons are also stored with the page number before
 * they are drawn. Text goes through Prepare, which brings the painter's font and pen up to date;
 * LineTo and Polygon wrap their changes in save and restore, so they leave that state alone.
 */
#include "Canvas.h"

#include "Form.h"

#include <QFontMetrics>
#include <QPen>
#include <QPolygon>

#include <algorithm>

void TCanvas::FillRect(const QRect& rect)
{
    if (mPainter)
        mPainter->fillRect(rect, ColorToQColor(Brush.Color));
}

// Needs a painter; callers check. The font is set only when it differs from the one last set here.
void TCanvas::Prepare()
{
    if (!mFontSet || !(mPainterFont == Font.Font))
    {
        mPainter->setFont(Font.Font);
        mPainterFont = Font.Font;
        mFontSet = true;
    }
    const QColor color = ColorToQColor(Font.Color);
    if (mPainter->pen().color() != color || mPainter->pen().style() != Qt::SolidLine)
        mPainter->setPen(color);
}

void TCanvas::DrawText(int x, int y, const QString& text)
{
    Prepare();
    const QFontMetrics metrics = mPainter->fontMetrics();
    // For right alignment x is the end of the text: x 200 and a width of 60 start it at 140.
    if (TextAlign == taRight)
        x -= metrics.horizontalAdvance(text);
    // Qt places text by its baseline, while y is the top of the line: y 100 and an ascent of 12
    // give 112.
    mPainter->drawText(x, y + metrics.ascent(), text);
}

void TCanvas::TextRect(const QRect& rect, int x, int y, const std::string& text)
{
    if (!mPainter)
        return;
    mPainter->fillRect(rect, ColorToQColor(Brush.Color));
    if (text.empty())
        return;
    // Records the full text, even if it is shortened below; a rectangle without text is filled but
    // leaves no record.
    if (mRecording)
        mRecordedTexts.push_back(
            {mRecordPage, x, y, text, FromQ(Font.Font.family()), Font.Font.pointSize(), TextAlign});
    Prepare();
    // The text starts (or, aligned right, ends) at x; drawText cuts it at the box's edges.
    if (TextAlign == taRight)
    {
        // QRect::bottom() is the last row inside, hence the 1: bottom 29 and y 12 give 18 rows.
        // The width is negative when x lies left of the rectangle, so the elision below limits it
        // to 0.
        const QRect box(rect.left(), y, x - rect.left(), rect.bottom() - y + 1);
        const QString shown = ToQ(text);
        const QFontMetrics metrics = mPainter->fontMetrics();
        // A text wider than its box (a number wider than its column) keeps its start and ends in an
        // ellipsis: cut at the left, a number would read as another number.
        if (metrics.horizontalAdvance(shown) > box.width())
            mPainter->drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                               metrics.elidedText(shown, Qt::ElideRight, std::max(box.width(), 0)));
        else
            mPainter->drawText(box, Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine, shown);
    }
    else
    {
        const QRect box(x, y, rect.right() - x + 1, rect.bottom() - y + 1);
        mPainter->drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, ToQ(text));
    }
}

void TCanvas::TextOut(int x, int y, const std::string& text)
{
    if (!mPainter)
        return;
    if (mRecording)
        mRecordedTexts.push_back(
            {mRecordPage, x, y, text, FromQ(Font.Font.family()), Font.Font.pointSize(), TextAlign});
    DrawText(x, y, ToQ(text));
}

// Measured on the device painted on (a printer's pixels are not the screen's); outside a paint,
// on the screen.
int TCanvas::TextWidth(const std::string& text) const
{
    if (mPainter && mPainter->device())
        return QFontMetrics(Font.Font, mPainter->device()).horizontalAdvance(ToQ(text));
    return QFontMetrics(Font.Font).horizontalAdvance(ToQ(text));
}

// The height is that of one line of the font, whatever the text.
int TCanvas::TextHeight(const std::string&) const
{
    if (mPainter && mPainter->device())
        return QFontMetrics(Font.Font, mPainter->device()).height();
    return QFontMetrics(Font.Font).height();
}

void TCanvas::MoveTo(int x, int y)
{
    mPenPos = QPoint(x, y);
}

void TCanvas::LineTo(int x, int y)
{
    if (!mPainter)
        return;
    if (mRecording)
        mRecordedLines.push_back({mRecordPage, mPenPos.x(), mPenPos.y(), x, y});
    mPainter->save();
    mPainter->setPen(QPen(ColorToQColor(Pen.Color), Pen.Width));
    mPainter->drawLine(mPenPos, QPoint(x, y));
    mPainter->restore();
    // The end becomes the next start, so successive calls draw a connected line. Without a painter
    // the position stays where it was.
    mPenPos = QPoint(x, y);
}

void TCanvas::ClearRecords()
{
    mRecordedTexts.clear();
    mRecordedLines.clear();
    mRecordedPolygons.clear();
}

void TCanvas::Polygon(const std::vector<QPoint>& points)
{
    if (!mPainter || points.empty())
        return;
    if (mRecording)
        mRecordedPolygons.push_back({mRecordPage, points, Brush.Color});
    mPainter->save();
    mPainter->setBrush(ColorToQColor(Brush.Color));
    // The outline takes the pen's colour but not Pen.Width; drawPolygon joins the last point to
    // the first.
    mPainter->setPen(ColorToQColor(Pen.Color));
    mPainter->drawPolygon(points.data(), static_cast<int>(points.size()));
    mPainter->restore();
}
