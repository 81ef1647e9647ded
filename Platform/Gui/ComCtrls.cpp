/*
 * Status bar panels, tool bar buttons and a timer, built on the Qt widgets and QTimer. Panels are
 * labels addressed by their order of adding, and a bar without panels uses its message line as
 * panel 0. Buttons are made by Qt from an action and then looked up. The timer runs only while its
 * enabled state and its interval both allow it once either has been set.
 */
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
    // Permanent widgets stay visible while showMessage displays a text; stretch 1 lets a panel
    // without a width share the spare room.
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

void TStatusBar::SetPanelWidth(int index, int width)
{
    if (index < 0 || index >= PanelCount() || width < 0)
        return;
    // At most the width: panels wider than the bar are cut, never widen its window.
    QLabel* panel = mPanels[static_cast<std::size_t>(index)];
    // Lifts the minimum that setFixedWidth left in AddPanel, so that the panel can shrink below
    // its width.
    panel->setMinimumWidth(0);
    panel->setMaximumWidth(width);
    panel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Widths are kept by panel index, 0 where none was set here: with two panels, setting panel 1
    // to 80 gives {0, 80}.
    mWidths.resize(mPanels.size(), 0);
    mWidths[static_cast<std::size_t>(index)] = width;
}

int TStatusBar::PanelWidth(int index) const
{
    return index >= 0 && static_cast<std::size_t>(index) < mWidths.size()
               ? mWidths[static_cast<std::size_t>(index)]
               : 0;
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
    // Null when the widget Qt made for the action is no QToolButton, hence the check in
    // AddDropDownButton.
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
                // Looked up at each tick, as the handler is assigned after construction.
                if (OnTimer)
                    OnTimer();
            });
    mTimer.start();
}

void TTimer::SetInterval(int interval)
{
    mTimer.setInterval(interval);
    // Interval 0 stops the ticks but keeps mEnabled, so a later SetInterval(500) starts them
    // again.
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
