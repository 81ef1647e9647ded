#pragma once

#include "ShortCut.h"

#include <QObject>

#include <functional>
#include <string>
#include <vector>

class QAction;
class TActionList;

// The short part of a hint "short|long" (the tool tip) and its long part (the status text); a
// hint without a bar is both.
std::string GetShortHint(const std::string& hint);
std::string GetLongHint(const std::string& hint);
// The caption without its accelerator markers ("&&" stays one "&").
std::string StripHotKey(const std::string& caption);

// A command of a window: caption, hint, shortcut value and states, an execute handler and an
// update handler that sets the states. Menu items and tool buttons show it; the key router runs
// it. Qt never sees its shortcut, so two actions on one key never block each other.
class TAction : public QObject
{
    Q_OBJECT
public:
    TAction(TActionList* list, const std::string& name);

    std::string Name() const;
    const std::string& Caption() const { return mCaption; }
    void SetCaption(const std::string& caption);
    const std::string& Hint() const { return mHint; }
    void SetHint(const std::string& hint);
    TShortCut ShortCut() const { return mShortCut; }
    void SetShortCut(TShortCut shortCut);
    const std::string& Category() const { return mCategory; }
    void SetCategory(const std::string& category) { mCategory = category; }
    bool Enabled() const { return mEnabled; }
    void SetEnabled(bool enabled);
    bool Visible() const { return mVisible; }
    void SetVisible(bool visible);
    bool Checked() const { return mChecked; }
    void SetChecked(bool checked);
    int Tag = 0;

    std::function<void(TAction*)> OnExecute;
    std::function<void(TAction*)> OnUpdate;

    // Runs the update handler; an action with neither handler is disabled.
    void Update();
    // Runs the update handler, then the execute handler when the action is enabled; true when it
    // ran.
    bool Execute();

    // The Qt action that tool bars show (tool tip: short hint, status tip: long hint); it carries
    // no shortcut of its own.
    QAction* QtAction() const { return mQtAction; }

signals:
    void Changed();

private:
    void Refresh();

    std::string mCaption;
    std::string mHint;
    std::string mCategory;
    TShortCut mShortCut = scNone;
    bool mEnabled = true;
    bool mVisible = true;
    bool mChecked = false;
    QAction* mQtAction;
};

// The actions of a window, in creation order.
class TActionList : public QObject
{
    Q_OBJECT
public:
    explicit TActionList(QObject* owner, const std::string& name = "ActionList");
    const std::vector<TAction*>& Actions() const { return mActions; }
    TAction* Find(const std::string& name) const;
    // Runs every action's update handler.
    void UpdateActions();

private:
    friend class TAction;
    std::vector<TAction*> mActions;
};
