#include "MdiHost.h"

#include "Form.h"

#include <QMdiSubWindow>
#include <QMenu>

#include <algorithm>

TMdiHost::TMdiHost(QWidget* parent) : QMdiArea(parent)
{
    setObjectName(QStringLiteral("ClientArea"));
}

TMdiHost::~TMdiHost()
{
    for (TForm* form : mChildren)
        form->mMdiHost = nullptr;
    mChildren.clear();
}

void TMdiHost::AddChild(TForm* form)
{
    QMdiSubWindow* frame = addSubWindow(form);
    frame->setAttribute(Qt::WA_DeleteOnClose, false);
    form->mMdiHost = this;
    mChildren.push_back(form);
    form->show();
    frame->show();
    setActiveSubWindow(frame);
}

void TMdiHost::Forget(TForm* form)
{
    mChildren.erase(std::remove(mChildren.begin(), mChildren.end(), form), mChildren.end());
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

void TMdiHost::Cascade()
{
    cascadeSubWindows();
}

void TMdiHost::Tile(bool rows)
{
    std::vector<QMdiSubWindow*> frames;
    for (TForm* form : mChildren)
        if (auto* frame = qobject_cast<QMdiSubWindow*>(form->parentWidget());
            frame && frame->isVisible() && !frame->isMinimized())
            frames.push_back(frame);
    if (frames.empty())
        return;
    const QRect area = viewport()->rect();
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
