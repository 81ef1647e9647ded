#include "Canvas.h"

#include "Form.h"

#include <QFontMetrics>
#include <QPolygon>

void TCanvas::FillRect(const QRect& rect)
{
    if (mPainter)
        mPainter->fillRect(rect, ColorToQColor(Brush.Color));
}

void TCanvas::DrawText(int x, int y, const QString& text)
{
    const QFontMetrics metrics(Font.Font);
    if (TextAlign == taRight)
        x -= metrics.horizontalAdvance(text);
    mPainter->setFont(Font.Font);
    mPainter->setPen(ColorToQColor(Font.Color));
    mPainter->drawText(x, y + metrics.ascent(), text);
}

void TCanvas::TextRect(const QRect& rect, int x, int y, const std::string& text)
{
    if (!mPainter)
        return;
    mPainter->save();
    mPainter->setClipRect(rect, Qt::IntersectClip);
    mPainter->fillRect(rect, ColorToQColor(Brush.Color));
    DrawText(x, y, ToQ(text));
    mPainter->restore();
}

void TCanvas::TextOut(int x, int y, const std::string& text)
{
    if (mPainter)
        DrawText(x, y, ToQ(text));
}

int TCanvas::TextWidth(const std::string& text) const
{
    return QFontMetrics(Font.Font).horizontalAdvance(ToQ(text));
}

int TCanvas::TextHeight(const std::string& text) const
{
    return QFontMetrics(Font.Font).height();
}

void TCanvas::Polygon(const std::vector<QPoint>& points)
{
    if (!mPainter || points.empty())
        return;
    mPainter->save();
    mPainter->setBrush(ColorToQColor(Brush.Color));
    mPainter->setPen(ColorToQColor(Pen.Color));
    mPainter->drawPolygon(points.data(), static_cast<int>(points.size()));
    mPainter->restore();
}
