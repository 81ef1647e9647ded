#include "MdiHost.h"

#include "Form.h"

#include <QLayout>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

TMdiHost::TMdiHost(QWidget* parent) : QMdiArea(parent)
{
    setObjectName(QStringLiteral("ClientArea"));
    // A window left outside a smaller main window stays within reach.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

TMdiHost::~TMdiHost()
{
    for (TForm* form : mChildren)
        form->mMdiHost = nullptr;
    mChildren.clear();
}

void TMdiHost::AddChild(TForm* form)
{
    // An area that shows a maximised window shows the new one maximised in its place, as the
    // only maximised one: the other is restored under it, as a window among the others.
    QMdiSubWindow* maximised = nullptr;
    for (TForm* child : mChildren)
        if (auto* f = qobject_cast<QMdiSubWindow*>(child->parentWidget());
            f && f->isVisible() && f->isMaximized())
            maximised = f;
    if (maximised != nullptr)
        maximised->showNormal();
    // The place follows the last window still shown as a window.
    QWidget* last = nullptr;
    for (auto it = mChildren.rbegin(); it != mChildren.rend() && last == nullptr; ++it)
        if (QWidget* f = (*it)->parentWidget(); f && f->isVisible() && !f->isMinimized() && !f->isMaximized())
            last = f;
    const QSize client = form->size();
    QMdiSubWindow* frame = addSubWindow(form);
    frame->setAttribute(Qt::WA_DeleteOnClose, false);
    form->mMdiHost = this;
    mChildren.push_back(form);
    form->show();
    frame->show();
    // Shown beside a maximised window, the frame may have been maximised by the area before it
    // had a size of its own: it gets its own size and place first, for when it is restored.
    if (frame->isMaximized())
        frame->showNormal();
    // The frame takes its size from its contents' hint, which a form built in code does not
    // give: the frame is sized around the form's client size.
    if (frame->layout())
        frame->layout()->activate();
    const QSize size = client + (frame->size() - form->size());
    QPoint place(0, 0);
    if (form->mRequestedMdiFrame)
    {
        frame->setGeometry(PlaceRestored(*form->mRequestedMdiFrame, frame));
        form->mRequestedMdiFrame.reset();
    }
    else
    {
        if (last != nullptr)
        {
            const int step = CascadeStep(frame);
            place = last->pos() + QPoint(step, step);
            const QRect area = viewport()->rect();
            if (place.x() + size.width() > area.width() || place.y() + size.height() > area.height())
                place = QPoint(0, 0);
        }
        frame->setGeometry(QRect(place, size));
    }
    if (maximised != nullptr)
        frame->showMaximized();
    setActiveSubWindow(frame);
    // A window that opens on top raises nothing that was there.
    mStacking = StackingOrder();
}

QRect TMdiHost::InReach(const QRect& frame, const QWidget* window) const
{
    QSize room;
    return InReach(frame, window, room);
}

QRect TMdiHost::InReach(const QRect& frame, const QWidget* window, QSize& room) const
{
    const QSize whole = maximumViewportSize();
    room = whole;
    if (whole.width() <= 1 || whole.height() <= 1)
        return frame;
    // The scroll bars take their room from the visible area: those shown for what lies beyond the
    // edge already, and those that this window shows where it reaches past the edge itself.
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    // The title bar's row, and as much of its left end as a user needs to see and take it by.
    const int row = CascadeStep(window);
    const int grip = 4 * row;
    bool across = horizontalScrollBar()->isVisible();
    bool down = verticalScrollBar()->isVisible();
    QRect place = frame;
    for (int pass = 0; pass < 3; ++pass)
    {
        room = whole - QSize(down ? bar : 0, across ? bar : 0);
        const int left =
            std::clamp(frame.left(), 0, std::max(room.width() - std::min(frame.width(), grip), 0));
        const int top = std::clamp(frame.top(), 0, std::max(room.height() - row, 0));
        place = QRect(QPoint(left, top), frame.size());
        const bool wider = left + frame.width() > room.width();
        const bool taller = top + frame.height() > room.height();
        if ((across || !wider) && (down || !taller))
            break;
        across = across || wider;
        down = down || taller;
    }
    return place;
}

QRect TMdiHost::PlaceRestored(const QRect& saved, const QWidget* frame) const
{
    if (viewport()->width() <= 1 || viewport()->height() <= 1)
        return saved;
    std::vector<QRect> others;
    for (TForm* form : mChildren)
        if (const QWidget* other = form->parentWidget(); form->PlacedFromFile() && other && other != frame &&
                                                         !other->isHidden() && !other->isMinimized() &&
                                                         !other->isMaximized())
            others.push_back(other->geometry());
    const QPoint scrolled(horizontalScrollBar()->value(), verticalScrollBar()->value());
    QSize room;
    const QRect place = InReach(saved.translated(-scrolled), frame, room);
    const auto free = [&others](const QRect& r)
    { return std::find(others.begin(), others.end(), r) == others.end(); };
    // A window within reach where it was saved stays there, also on a rectangle that another
    // window holds (windows cascaded onto one place are saved so): a workspace opened and saved
    // again keeps its places.
    if (place == saved.translated(-scrolled) || free(place))
        return place;
    // Brought within reach onto another window's rectangle, two windows would look like one: the
    // later one moves on by cascade steps until it lies on none, as far inside the area as the
    // place it moves from.
    const int step = std::max(CascadeStep(frame), 1);
    const int right = std::max(room.width() - place.width(), place.left());
    const int bottom = std::max(room.height() - place.height(), place.top());
    const QPoint directions[] = {{1, 1}, {-1, -1}, {0, 1}, {0, -1}, {1, 0}, {-1, 0}, {1, -1}, {-1, 1}};
    for (const QPoint& direction : directions)
        for (QRect next = place.translated(direction * step);
             next.left() >= 0 && next.top() >= 0 && next.left() <= right && next.top() <= bottom;
             next.translate(direction * step))
            if (free(next))
                return next;
    return place;
}

QRect TMdiHost::PlaceOf(const QWidget* frame) const
{
    // A minimised or maximised frame's geometry is its icon's or the whole area's: its place is
    // the one it had as a window, and has again when restored.
    const auto* subWindow = qobject_cast<const QMdiSubWindow*>(frame);
    if (subWindow != nullptr && (frame->isMinimized() || frame->isMaximized()))
        if (const auto found = mNormalPlaces.find(qobject_cast<const TForm*>(subWindow->widget()));
            found != mNormalPlaces.end())
            return found->second;
    return frame->geometry().translated(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

std::vector<TForm*> TMdiHost::StackingOrder() const
{
    std::vector<TForm*> forms;
    for (QMdiSubWindow* frame : subWindowList(QMdiArea::StackingOrder))
        if (auto* form = qobject_cast<TForm*>(frame->widget());
            form && std::find(mChildren.begin(), mChildren.end(), form) != mChildren.end())
            forms.push_back(form);
    return forms;
}

bool TMdiHost::eventFilter(QObject* object, QEvent* event)
{
    const bool handled = QMdiArea::eventFilter(object, event);
    if (event->type() != QEvent::Move && event->type() != QEvent::Resize &&
        event->type() != QEvent::ZOrderChange)
        return handled;
    auto* frame = qobject_cast<QMdiSubWindow*>(object);
    auto* form = frame ? qobject_cast<TForm*>(frame->widget()) : nullptr;
    if (form == nullptr || form->mMdiHost != this)
        return handled;
    // The place of the frame as a window, kept while it is minimised or maximised (PlaceOf).
    if (event->type() != QEvent::ZOrderChange && !frame->isMinimized() && !frame->isMaximized())
        mNormalPlaces[form] =
            frame->geometry().translated(horizontalScrollBar()->value(), verticalScrollBar()->value());
    if (event->type() == QEvent::Resize)
        return handled;
    if (event->type() == QEvent::ZOrderChange)
    {
        // Brought above another window: the stacking order that a workspace keeps has changed.
        if (std::vector<TForm*> order = StackingOrder(); order != mStacking)
        {
            mStacking = std::move(order);
            if (form->OnMove)
                form->OnMove();
        }
        return handled;
    }
    // One move may arrive here more than once.
    if (const QPoint place = PlaceOf(frame).topLeft(); place != form->mMdiPlace)
    {
        form->mMdiPlace = place;
        if (form->OnMove)
            form->OnMove();
    }
    return handled;
}

QRect TMdiHost::ArrangeArea()
{
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
    return QRect(QPoint(0, 0), maximumViewportSize());
}

int TMdiHost::CascadeStep(const QWidget* frame) const
{
    return frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, frame) +
           frame->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, frame);
}

void TMdiHost::Forget(TForm* form)
{
    mChildren.erase(std::remove(mChildren.begin(), mChildren.end(), form), mChildren.end());
    mStacking.erase(std::remove(mStacking.begin(), mStacking.end(), form), mStacking.end());
    mNormalPlaces.erase(form);
}

TForm* TMdiHost::ActiveMDIChild() const
{
    QMdiSubWindow* frame = activeSubWindow();
    if (frame == nullptr)
        frame = currentSubWindow();
    return frame ? qobject_cast<TForm*>(frame->widget()) : nullptr;
}

void TMdiHost::BringToFront(TForm* form)
{
    if (auto* frame = qobject_cast<QMdiSubWindow*>(form->parentWidget()))
    {
        if (frame->isMinimized())
            frame->showNormal();
        setActiveSubWindow(frame);
        frame->raise();
    }
}

// The frames of the children that are shown and not minimised, in the order they were added.
std::vector<QMdiSubWindow*> TMdiHost::ShownFrames() const
{
    std::vector<QMdiSubWindow*> frames;
    for (TForm* form : mChildren)
        if (auto* frame = qobject_cast<QMdiSubWindow*>(form->parentWidget());
            frame && frame->isVisible() && !frame->isMinimized())
            frames.push_back(frame);
    return frames;
}

void TMdiHost::Cascade()
{
    const std::vector<QMdiSubWindow*> frames = ShownFrames();
    if (frames.empty())
        return;
    const QRect area = ArrangeArea();
    const int step = std::max(CascadeStep(frames.front()), 1);
    const int count = static_cast<int>(frames.size());
    // As large as the steps leave room for, never under two thirds of the area; when the steps
    // run out of room they start again at the top left.
    const int width = std::max(area.width() - (count - 1) * step, area.width() * 2 / 3);
    const int height = std::max(area.height() - (count - 1) * step, area.height() * 2 / 3);
    const int places =
        std::max(std::min((area.width() - width) / step, (area.height() - height) / step) + 1, 1);
    for (int i = 0; i < count; ++i)
    {
        if (frames[i]->isMaximized())
            frames[i]->showNormal();
        const int offset = (i % places) * step;
        frames[i]->setGeometry(offset, offset, width, height);
        frames[i]->raise();
    }
    setActiveSubWindow(frames.back());
}

void TMdiHost::Tile(bool rows)
{
    const std::vector<QMdiSubWindow*> frames = ShownFrames();
    if (frames.empty())
        return;
    const QRect area = ArrangeArea();
    const int count = static_cast<int>(frames.size());
    for (int i = 0; i < count; ++i)
    {
        if (frames[i]->isMaximized())
            frames[i]->showNormal();
        if (rows)
        {
            const int top = area.height() * i / count;
            frames[i]->setGeometry(0, top, area.width(), area.height() * (i + 1) / count - top);
        }
        else
        {
            const int left = area.width() * i / count;
            frames[i]->setGeometry(left, 0, area.width() * (i + 1) / count - left, area.height());
        }
    }
}

void TMdiHost::TileHorizontal()
{
    Tile(true);
}

void TMdiHost::TileVertical()
{
    Tile(false);
}

void TMdiHost::MinimizeAll()
{
    for (TForm* form : mChildren)
        if (auto* frame = qobject_cast<QMdiSubWindow*>(form->parentWidget()))
            frame->showMinimized();
}

void TMdiHost::ArrangeIcons()
{
    const QRect area = viewport()->rect();
    int left = 0;
    for (TForm* form : mChildren)
    {
        auto* frame = qobject_cast<QMdiSubWindow*>(form->parentWidget());
        if (frame == nullptr || !frame->isMinimized())
            continue;
        const QSize size = frame->size();
        frame->move(left, area.height() - size.height());
        left += size.width();
    }
}

void TMdiHost::SetWindowMenu(QMenu* menu)
{
    mWindowMenu = menu;
    connect(menu, &QMenu::aboutToShow, this, &TMdiHost::RefreshWindowMenu);
}

void TMdiHost::RefreshWindowMenu()
{
    for (QAction* item : mWindowItems)
    {
        mWindowMenu->removeAction(item);
        item->deleteLater();
    }
    mWindowItems.clear();
    if (mChildren.empty())
        return;
    mWindowItems.push_back(mWindowMenu->addSeparator());
    TForm* active = ActiveMDIChild();
    int number = 1;
    for (TForm* form : mChildren)
    {
        QAction* item = mWindowMenu->addAction(QStringLiteral("&%1 %2").arg(number++).arg(
            QString(form->windowTitle()).replace(QLatin1Char('&'), QStringLiteral("&&"))));
        item->setCheckable(true);
        item->setChecked(form == active);
        connect(item, &QAction::triggered, this, [this, form]() { BringToFront(form); });
        mWindowItems.push_back(item);
    }
}
