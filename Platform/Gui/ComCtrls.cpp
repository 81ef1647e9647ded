#include "ComCtrls.h"

#include "Actions.h"
#include "Form.h"
#include "Menus.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

TStatusBar::TStatusBar(QWidget* parent, const std::string& name) : QStatusBar(parent)
{
    setObjectName(ToQ(name));
    setSizeGripEnabled(false);
}

void TStatusBar::AddPanel(int width)
{
    auto* panel = new QLabel(this);
    panel->setTextFormat(Qt::PlainText);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    if (width > 0)
        panel->setFixedWidth(width);
    addPermanentWidget(panel, width > 0 ? 0 : 1);
    mPanels.push_back(panel);
}

void TStatusBar::SetPanelText(int index, const std::string& text)
{
    if (index >= 0 && index < PanelCount())
        mPanels[static_cast<std::size_t>(index)]->setText(ToQ(text));
    else if (index == 0)
        showMessage(ToQ(text));
}

std::string TStatusBar::PanelText(int index) const
{
    if (index >= 0 && index < PanelCount())
        return FromQ(mPanels[static_cast<std::size_t>(index)]->text());
    return index == 0 ? FromQ(currentMessage()) : std::string();
}

TToolBar::TToolBar(QWidget* parent, const std::string& name) : QToolBar(parent)
{
    setObjectName(ToQ(name));
    setMovable(false);
    setFloatable(false);
}

QToolButton* TToolBar::AddButton(TAction* action)
{
    addAction(action->QtAction());
    return qobject_cast<QToolButton*>(widgetForAction(action->QtAction()));
}

QAction* TToolBar::AddDivider(const std::string& name)
{
    QAction* divider = addSeparator();
    divider->setObjectName(ToQ(name));
    return divider;
}

QToolButton* TToolBar::AddDropDownButton(TAction* action, TPopupMenu* menu)
{
    QToolButton* button = AddButton(action);
    if (button)
    {
        button->setMenu(menu->Menu());
        button->setPopupMode(QToolButton::MenuButtonPopup);
    }
    return button;
}

TTimer::TTimer(QObject* owner, const std::string& name, int interval) : QObject(owner)
{
    setObjectName(ToQ(name));
    mTimer.setInterval(interval);
    connect(&mTimer, &QTimer::timeout, this,
            [this]()
            {
                if (OnTimer)
                    OnTimer();
            });
    mTimer.start();
}

void TTimer::SetInterval(int interval)
{
    mTimer.setInterval(interval);
    if (mEnabled && interval > 0)
        mTimer.start();
    else
        mTimer.stop();
}

void TTimer::SetEnabled(bool enabled)
{
    mEnabled = enabled;
    if (enabled && mTimer.interval() > 0)
        mTimer.start();
    else
        mTimer.stop();
}
