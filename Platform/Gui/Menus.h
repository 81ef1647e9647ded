#pragma once

#include "ShortCut.h"

#include <QObject>
#include <QPoint>
#include <QPointer>

#include <functional>
#include <string>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;
class TAction;

// One item of a menu: a caption ("-" is a separator), an action it shows (caption, shortcut,
// hint and states come from it unless the item sets its own shortcut or hint), a bold default
// item, and sub-items that make it a submenu.
class TMenuItem : public QObject
{
    Q_OBJECT
public:
    // An item appended to the parent's items.
    TMenuItem(TMenuItem* parent, const std::string& name, const std::string& caption = std::string());
    ~TMenuItem() override;

    // Appends a sub-item linked to the action; a separator; a plain sub-item.
    TMenuItem* Add(TAction* action, const std::string& name = std::string());
    TMenuItem* AddSeparator();
    TMenuItem* Add(const std::string& name, const std::string& caption);

    std::string Name() const;
    std::string Caption() const;
    void SetCaption(const std::string& caption);
    TAction* Action() const { return mAction; }
    void SetAction(TAction* action);
    // The item's own shortcut, shown and routed in place of the action's; 0: the action's.
    TShortCut ShortCut() const;
    void SetShortCut(TShortCut shortCut);
    std::string Hint() const;
    void SetHint(const std::string& hint);
    bool Default() const { return mDefault; }
    void SetDefault(bool isDefault);
    bool Enabled() const;
    void SetEnabled(bool enabled);
    bool Visible() const;
    void SetVisible(bool visible);
    bool IsSeparator() const { return mCaption == "-"; }

    std::function<void(TMenuItem*)> OnClick;

    const std::vector<TMenuItem*>& Items() const { return mItems; }
    TMenuItem* Find(const std::string& name);
    // Runs the item: its action (update handler first) or its click handler; true when it ran.
    bool Click();
    // Runs the update handlers of the actions of the items below this one.
    void UpdateItems();

    QAction* QtAction() const { return mQtAction; }
    // The submenu, created with the first sub-item.
    QMenu* SubMenu() const { return mSubMenu; }

protected:
    // A root item whose sub-items are shown by the given container (menu or menu bar).
    TMenuItem(QObject* owner, const std::string& name, QWidget* container);
    QWidget* mRootContainer = nullptr;

private:
    void Refresh();
    QWidget* Container();

    TMenuItem* mParent = nullptr;
    std::string mCaption;
    std::string mOwnHint;
    TShortCut mOwnShortCut = scNone;
    bool mDefault = false;
    bool mEnabled = true;
    bool mVisible = true;
    QPointer<TAction> mAction;
    QAction* mQtAction = nullptr;
    QMenu* mSubMenu = nullptr;
    std::vector<TMenuItem*> mItems;
};

// A pop-up menu of a window or control; its items are run by the key router with those of the
// window's actions.
class TPopupMenu : public TMenuItem
{
    Q_OBJECT
public:
    explicit TPopupMenu(QObject* owner, const std::string& name = "PopupMenu");
    ~TPopupMenu() override;
    QMenu* Menu() const { return mMenu; }
    // Updates the items' actions and shows the menu at the global position.
    void Popup(const QPoint& globalPosition);
    // Shows this menu on the control's context-menu request: at the mouse, or, asked from the
    // keyboard (the Menu key or Shift+F10), at the global point the function gives (the
    // control's middle without one).
    void AttachTo(QWidget* control, std::function<QPoint()> keyboardPosition = nullptr);

private:
    QMenu* mMenu;
};

// The menu bar of a window.
class TMainMenu : public TMenuItem
{
    Q_OBJECT
public:
    TMainMenu(QObject* owner, QMenuBar* bar, const std::string& name = "MainMenu");
    QMenuBar* Bar() const { return mBar; }

private:
    QMenuBar* mBar;
};
