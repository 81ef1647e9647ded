/*
 * Keeps the state of window commands and mirrors it into a QAction for each. Setters that affect
 * the display store their value in TAction and call Refresh, which pushes the whole state to Qt
 * and emits Changed, so the stored members lead and the QAction follows. A triggered QAction and a
 * direct caller both go through Execute, which lets Update bring the states up to date first.
 * TActionList holds its actions in creation order for lookup and bulk updates.
 */
#include "Actions.h"

#include "Form.h"

#include <QAction>

std::string GetShortHint(const std::string& hint)
{
    const auto bar = hint.find('|');
    return bar == std::string::npos ? hint : hint.substr(0, bar);
}

std::string GetLongHint(const std::string& hint)
{
    // The first bar splits, so "A|B|C" has the short part "A" and the long part "B|C".
    const auto bar = hint.find('|');
    return bar == std::string::npos ? hint : hint.substr(bar + 1);
}

std::string StripHotKey(const std::string& caption)
{
    std::string text;
    text.reserve(caption.size());
    for (std::size_t i = 0; i < caption.size(); ++i)
    {
        if (caption[i] == '&')
        {
            // "R&&D &File" becomes "R&D File"; a single marker at the very end is dropped too.
            if (i + 1 < caption.size() && caption[i + 1] == '&')
                text += '&';
            else
                continue;
            ++i;
            continue;
        }
        text += caption[i];
    }
    return text;
}

TAction::TAction(TActionList* list, const std::string& name) : QObject(list), mQtAction(new QAction(this))
{
    setObjectName(ToQ(name));
    mCaption = name;
    if (list)
        list->mActions.push_back(this);
    connect(mQtAction, &QAction::triggered, this, [this]() { Execute(); });
    Refresh();
}

std::string TAction::Name() const
{
    return FromQ(objectName());
}

void TAction::SetCaption(const std::string& caption)
{
    mCaption = caption;
    Refresh();
}

void TAction::SetHint(const std::string& hint)
{
    mHint = hint;
    Refresh();
}

void TAction::SetShortCut(TShortCut shortCut)
{
    mShortCut = shortCut;
    Refresh();
}

void TAction::SetEnabled(bool enabled)
{
    if (mEnabled == enabled)
        return;
    mEnabled = enabled;
    Refresh();
}

void TAction::SetVisible(bool visible)
{
    if (mVisible == visible)
        return;
    mVisible = visible;
    Refresh();
}

void TAction::SetChecked(bool checked)
{
    if (mChecked == checked)
        return;
    mChecked = checked;
    Refresh();
}

void TAction::Refresh()
{
    mQtAction->setText(ToQ(mCaption));
    mQtAction->setIconText(ToQ(StripHotKey(mCaption)));
    mQtAction->setToolTip(ToQ(GetShortHint(mHint)));
    mQtAction->setStatusTip(ToQ(GetLongHint(mHint)));
    mQtAction->setEnabled(mEnabled);
    mQtAction->setVisible(mVisible);
    // Checkable is set before the check mark, which a QAction shows only while checkable; once
    // set, it stays on after unchecking.
    mQtAction->setCheckable(mChecked || mQtAction->isCheckable());
    mQtAction->setChecked(mChecked);
    emit Changed();
}

void TAction::Update()
{
    if (OnUpdate)
        OnUpdate(this);
    else if (!OnExecute)
        SetEnabled(false);
}

bool TAction::Execute()
{
    // OnUpdate may disable the action, so mEnabled is read only after it ran.
    Update();
    if (!mEnabled || !OnExecute)
        return false;
    OnExecute(this);
    return true;
}

TActionList::TActionList(QObject* owner, const std::string& name) : QObject(owner)
{
    setObjectName(ToQ(name));
}

TAction* TActionList::Find(const std::string& name) const
{
    for (TAction* action : mActions)
        if (action->Name() == name)
            return action;
    return nullptr;
}

void TActionList::UpdateActions()
{
    for (TAction* action : mActions)
        action->Update();
}
