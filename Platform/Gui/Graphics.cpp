/*
 * Translates the client's colour and cursor numbers to Qt's. ColorToQColor asks SystemColorRole
 * first: a real role is looked up in the application's palette, and NoRole means the number itself
 * holds the colour. QColorToColor packs a Qt colour back into such a plain number.
 */
#include "Graphics.h"

#include <QGuiApplication>

QPalette::ColorRole SystemColorRole(TColor color)
{
    if ((color & clSystemColor) == 0)
        return QPalette::NoRole;
    // Only the low byte picks the role: clBtnShadow carries index 16 and gives Mid.
    switch (color & 0xFF)
    {
    case 0:  // scroll bar
    case 15: // button face
        return QPalette::Button;
    case 1: // desktop
    case 4: // menu
        return QPalette::Window;
    case 2:  // active caption
    case 13: // highlight
        return QPalette::Highlight;
    case 3:  // inactive caption
    case 16: // button shadow
        return QPalette::Mid;
    case 5: // window
        return QPalette::Base;
    case 6: // window frame
        return QPalette::Shadow;
    case 7: // menu text
        return QPalette::WindowText;
    case 8: // window text
        return QPalette::Text;
    case 9:  // caption text
    case 14: // highlight text
        return QPalette::HighlightedText;
    case 17: // grey text
        return QPalette::PlaceholderText;
    case 18: // button text
        return QPalette::ButtonText;
    case 20: // button highlight
        return QPalette::Light;
    case 23:
        return QPalette::ToolTipText;
    case 24:
        return QPalette::ToolTipBase;
    // An index without a case, such as 19, still gets a real role, so NoRole keeps meaning "plain
    // colour" for ColorToQColor.
    default:
        return QPalette::Window;
    }
}

QColor ColorToQColor(TColor color)
{
    const QPalette::ColorRole role = SystemColorRole(color);
    if (role != QPalette::NoRole)
        return QGuiApplication::palette().color(QPalette::Active, role);
    // Red sits in the lowest byte and blue in the third: clNavy, 0x800000, becomes QColor(0, 0,
    // 128).
    const auto value = static_cast<std::uint32_t>(color);
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

TColor QColorToColor(const QColor& color)
{
    // Red 0, green 128 and blue 128 give 0x808000, which is clTeal.
    return static_cast<TColor>(color.red() | (color.green() << 8) | (color.blue() << 16));
}

Qt::CursorShape CursorShapeOf(TCursor cursor)
{
    switch (cursor)
    {
    case crCross:
        return Qt::CrossCursor;
    case crIBeam:
        return Qt::IBeamCursor;
    case crSizeWE:
        return Qt::SizeHorCursor;
    case crHourGlass:
        return Qt::WaitCursor;
    case crDrag:
        return Qt::DragCopyCursor;
    case crNo:
        return Qt::ForbiddenCursor;
    case crAppStart:
        return Qt::BusyCursor;
    case crHandPoint:
        return Qt::PointingHandCursor;
    // crDefault, crArrow and unlisted numbers end here.
    default:
        return Qt::ArrowCursor;
    }
}
