#include "ApplicationLook.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace
{
// A rounded navy square with a white V.
QPixmap DrawIcon(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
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
    return pixmap;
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
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64})
        icon.addPixmap(DrawIcon(size));
    return icon;
}
} // namespace ApplicationLook
