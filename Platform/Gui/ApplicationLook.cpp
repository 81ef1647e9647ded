#include "ApplicationLook.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <algorithm>
#include <initializer_list>

namespace
{
// An icon of the sizes, each a transparent square that draw paints, antialiased, given its size.
QIcon PaintedIcon(std::initializer_list<int> sizes, void (*draw)(QPainter& painter, qreal s))
{
    QIcon icon;
    for (int size : sizes)
    {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        {
            QPainter painter(&pixmap);
            painter.setRenderHint(QPainter::Antialiasing);
            draw(painter, size);
        }
        icon.addPixmap(pixmap);
    }
    return icon;
}

// A rounded navy square with a white V.
void DrawIcon(QPainter& painter, qreal s)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x1F, 0x3A, 0x68));
    painter.drawRoundedRect(QRectF(0, 0, s, s), s * 0.18, s * 0.18);
    QPainterPath v;
    v.moveTo(s * 0.18, s * 0.2);
    v.lineTo(s * 0.5, s * 0.82);
    v.lineTo(s * 0.82, s * 0.2);
    QPen pen(Qt::white, s * 0.14, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(v);
}

// A grey printer: a sheet going in at the top, the body, and the printed sheet coming out.
void DrawPrinter(QPainter& painter, qreal s)
{
    const QPen outline(QColor(0x40, 0x40, 0x40), std::max<qreal>(1.0, s / 16));
    painter.setPen(outline);
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(s * 0.28, s * 0.06, s * 0.44, s * 0.34));
    painter.setBrush(QColor(0x9A, 0x9A, 0x9A));
    painter.drawRoundedRect(QRectF(s * 0.06, s * 0.36, s * 0.88, s * 0.38), s * 0.08, s * 0.08);
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(s * 0.24, s * 0.6, s * 0.52, s * 0.34));
    painter.setPen(QPen(QColor(0x70, 0x70, 0x70), std::max<qreal>(1.0, s / 20)));
    painter.drawLine(QPointF(s * 0.32, s * 0.72), QPointF(s * 0.68, s * 0.72));
    painter.drawLine(QPointF(s * 0.32, s * 0.84), QPointF(s * 0.6, s * 0.84));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x3C, 0xB0, 0x3C));
    painter.drawEllipse(QPointF(s * 0.8, s * 0.47), s * 0.05, s * 0.05);
}
} // namespace

namespace ApplicationLook
{
void Install(const std::string& name)
{
    QCoreApplication::setApplicationName(QString::fromLatin1(name.c_str()));
    // No display name: with one, Qt appends it to every caption, which names the application
    // in its own words already.
    QApplication::setWindowIcon(Icon());
}

QIcon Icon()
{
    return PaintedIcon({16, 24, 32, 48, 64}, DrawIcon);
}

QIcon PrinterIcon()
{
    return PaintedIcon({16, 24, 32}, DrawPrinter);
}
} // namespace ApplicationLook
