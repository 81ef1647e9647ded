/*
 * Turns sizes designed in pixels into sizes for the font a window shows. ScaleWindow measures the
 * font, stores the ratio on the window as a property, scales the controls from the top down, then
 * the window itself, and last lets the whole tree grow from its innermost controls outwards. The
 * stored property links the calls: it stops a second scaling and gives later conversions of single
 * lengths their ratio. Growing works from the sizes it finds, so it has to follow the scaling.
 */
#include "DesignScale.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>

#include <cmath>

namespace
{
// A dynamic property of the window. Its mere presence means that the window was scaled, so nothing
// else may set it.
const char* const kRatioProperty = "designScaleRatio";

// Looks through nested layouts too, as a widget in an inner layout is no direct item of its
// parent's outer one.
bool LayoutHolds(const QLayout* layout, const QWidget* widget)
{
    for (int i = 0; i < layout->count(); ++i)
    {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == widget)
            return true;
        if (item->layout() && LayoutHolds(item->layout(), widget))
            return true;
    }
    return false;
}

// Controls that the program placed: not windows of their own, not parts Qt made for a composite
// widget, not items of a layout.
bool PlacedByProgram(const QWidget* widget)
{
    if (widget->isWindow() || widget->objectName().startsWith(QLatin1String("qt_")))
        return false;
    const QWidget* parent = widget->parentWidget();
    return !(parent && parent->layout() && LayoutHolds(parent->layout(), widget));
}

// Widgets that hold controls the program places: plain widgets, frames, panels, group boxes and
// page controls. Qt's composite widgets (scroll areas, combo boxes, buttons, labels...) place
// their own parts.
bool IsContainer(const QWidget* widget)
{
    // Walks up to the nearest class whose name starts with Q, so a class of the program counts as
    // the Qt class it extends. TDateTimePicker, for example, ends at QDateTimeEdit, which is not
    // in the list, and its parts are left alone.
    const QMetaObject* meta = widget->metaObject();
    while (meta && meta->className()[0] != 'Q')
        meta = meta->superClass();
    if (meta == nullptr)
        return false;
    const QLatin1String name(meta->className());
    return name == QLatin1String("QWidget") || name == QLatin1String("QFrame") ||
           name == QLatin1String("QGroupBox") || name == QLatin1String("QTabWidget") ||
           name == QLatin1String("QStackedWidget");
}

// With ratio 1.25, a control at 10 that is 15 wide gets the edges 13 (12.5) and 31 (31.25), so it
// is 18 wide, and its neighbour at 25 starts at 31. Scaling the width by itself would give 19 and
// an overlap of one pixel.
QRect ScaledRect(const QRect& rect, double ratio)
{
    // Edges are scaled, not widths, so that controls that touch keep touching.
    const int left = DesignScale::Scaled(rect.left(), ratio);
    const int top = DesignScale::Scaled(rect.top(), ratio);
    const int right = DesignScale::Scaled(rect.left() + rect.width(), ratio);
    const int bottom = DesignScale::Scaled(rect.top() + rect.height(), ratio);
    return QRect(left, top, right - left, bottom - top);
}

QSize ScaledSize(const QSize& size, double ratio)
{
    return QSize(DesignScale::Scaled(size.width(), ratio), DesignScale::Scaled(size.height(), ratio));
}

// Visits a container even when a layout placed it, since the controls inside may still be placed
// by the program.
void ScaleChildren(QWidget* container, double ratio)
{
    for (QObject* object : container->children())
    {
        auto* child = qobject_cast<QWidget*>(object);
        if (child == nullptr || child->isWindow())
            continue;
        if (PlacedByProgram(child))
        {
            const QSize minimum = child->minimumSize();
            const QSize maximum = child->maximumSize();
            QRect rect = ScaledRect(child->geometry(), ratio);
            // A label sized to its text already has the size of the font in use.
            if (auto* label = qobject_cast<QLabel*>(child); label && label->size() == label->sizeHint())
                rect.setSize(label->size());
            // The fixed size has to change before the geometry is set: Qt holds a geometry within
            // the limits, and the old ones would keep the old size.
            if (minimum == maximum)
                child->setFixedSize(rect.size());
            child->setGeometry(rect);
        }
        if (IsContainer(child))
            ScaleChildren(child, ratio);
    }
}

// The size a control needs to show its whole text; an empty size for controls without text.
QSize TextNeed(const QWidget* widget)
{
    if (const auto* label = qobject_cast<const QLabel*>(widget))
    {
        if (label->text().isEmpty() || label->pixmap().isNull() == false)
            return QSize();
        // Only the height may grow here. The width 0 never wins in expandedTo, so a wrapped label
        // keeps its width and gets the height its lines need at that width.
        if (label->wordWrap())
            return QSize(0, label->heightForWidth(label->width()));
        return label->sizeHint();
    }
    if (qobject_cast<const QCheckBox*>(widget) || qobject_cast<const QRadioButton*>(widget))
        return static_cast<const QAbstractButton*>(widget)->text().isEmpty() ? QSize() : widget->sizeHint();
    if (const auto* button = qobject_cast<const QPushButton*>(widget))
    {
        if (button->text().isEmpty())
            return QSize();
        // The text and the button's frame; not the style's minimum width for buttons.
        const QSize text = button->fontMetrics().size(Qt::TextShowMnemonic, button->text());
        QStyleOptionButton option;
        option.initFrom(button);
        // A button margin of 6 and a frame of 2 give 10, so a text of 40 by 16 needs 50 by 21.
        const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin, &option, button) +
                           2 * button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, button);
        return QSize(text.width() + margin, text.height() + margin / 2);
    }
    return QSize();
}

QRect ChildrenBounds(const QWidget* container)
{
    QRect bounds;
    for (QObject* object : container->children())
        if (auto* child = qobject_cast<QWidget*>(object); child && PlacedByProgram(child))
            bounds = bounds.united(child->geometry());
    return bounds;
}

// A widget of fixed size has to get new limits, as a plain resize would be held at the old size.
void Resize(QWidget* widget, const QSize& size)
{
    if (size == widget->size())
        return;
    if (widget->minimumSize() == widget->maximumSize())
        widget->setFixedSize(size);
    else
        widget->resize(size);
}

// Grows the children first, so that a container sees their final sizes. A tab widget grows what is
// inside it but keeps its own size, since TextNeed has no answer for it.
void Grow(QWidget* widget)
{
    if (IsContainer(widget) && !qobject_cast<QTabWidget*>(widget))
    {
        const QRect before = ChildrenBounds(widget);
        for (QObject* object : widget->children())
            if (auto* child = qobject_cast<QWidget*>(object); child && !child->isWindow())
                Grow(child);
        // A container grows by what its controls grew beyond it.
        const QRect after = ChildrenBounds(widget);
        QSize size = widget->size();
        // The old overhang is part of the design and is not made up for. In a container 200 wide,
        // controls that reached 180 and now reach 210 add 10; controls that reached 220 and now
        // reach 230 add 10 as well, not 30.
        const int right = std::max(before.left() + before.width(), size.width());
        const int bottom = std::max(before.top() + before.height(), size.height());
        if (!after.isEmpty())
        {
            size.rwidth() += std::max(0, after.left() + after.width() - right);
            size.rheight() += std::max(0, after.top() + after.height() - bottom);
        }
        // A group box of radio buttons grows to hold them.
        if (widget->layout() && qobject_cast<QGroupBox*>(widget))
            size = size.expandedTo(widget->minimumSizeHint());
        Resize(widget, size);
        return;
    }
    if (qobject_cast<QTabWidget*>(widget))
        for (QObject* object : widget->children())
            if (auto* child = qobject_cast<QWidget*>(object); child && !child->isWindow())
                Grow(child);
    const QSize need = TextNeed(widget);
    // The default QSize is invalid (-1 by -1) and means that there is no text to fit, whereas the
    // 0 width of a wrapped label is valid.
    if (!need.isValid())
        return;
    Resize(widget, widget->size().expandedTo(need));
}
} // namespace

double DesignScale::AverageCharWidth(const QFont& font)
{
    static const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    return QFontMetricsF(font).horizontalAdvance(letters) / letters.size();
}

// A font whose letters average 7.5 pixels gives 7.5 / 6 = 1.25.
double DesignScale::Ratio(const QFont& font)
{
    return AverageCharWidth(font) / kDesignCharWidth;
}

// Halves round away from zero: at ratio 1.5, 5 becomes 8 and -5 becomes -8.
int DesignScale::Scaled(int pixels, double ratio)
{
    return static_cast<int>(std::lround(pixels * ratio));
}

// Without a widget, or before its window was scaled, the pixels come back unchanged.
int DesignScale::Scaled(const QWidget* widget, int pixels)
{
    return Scaled(pixels, widget ? WindowRatio(widget->window()) : 1.0);
}

void DesignScale::ScaleWindow(QWidget* window)
{
    if (window->property(kRatioProperty).isValid())
        return;
    const double ratio = Ratio(window->font());
    window->setProperty(kRatioProperty, ratio);
    ScaleChildren(window, ratio);
    // A window inside an MDI frame takes its size from the frame, one never sized its size from
    // its layout.
    if (!qobject_cast<QMdiSubWindow*>(window->parentWidget()) && window->testAttribute(Qt::WA_Resized))
    {
        const QSize minimum = window->minimumSize();
        const QSize maximum = window->maximumSize();
        const QSize size = ScaledSize(window->size(), ratio);
        if (minimum == maximum)
            window->setFixedSize(size);
        else
        {
            // The limits go first, or the resize below would be held within the old ones. A
            // maximum of QWIDGETSIZE_MAX means no limit and is kept as it is.
            window->setMinimumSize(ScaledSize(minimum, ratio));
            window->setMaximumSize(
                maximum.width() >= QWIDGETSIZE_MAX ? QWIDGETSIZE_MAX : Scaled(maximum.width(), ratio),
                maximum.height() >= QWIDGETSIZE_MAX ? QWIDGETSIZE_MAX : Scaled(maximum.height(), ratio));
            window->resize(size);
        }
    }
    GrowToFit(window);
}

double DesignScale::WindowRatio(const QWidget* window)
{
    const QVariant ratio = window ? window->property(kRatioProperty) : QVariant();
    return ratio.isValid() ? ratio.toDouble() : 1.0;
}

// Never makes anything smaller and needs no stored ratio, so it can be called again after each
// change of the controls.
void DesignScale::GrowToFit(QWidget* widget)
{
    Grow(widget);
}
