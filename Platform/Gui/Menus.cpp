/*
 * Builds a tree of menu items over Qt's menus and keeps a QAction in step with each item below the
 * root. An item reads its caption and states from its TAction when it has one, and from its own
 * fields otherwise; a shortcut or hint of its own goes before the action's. Refresh copies these
 * values to the QAction, and runs after a setter, on the action's Changed signal and when a menu
 * is about to show. A click travels the other way, from the QAction through Click to the TAction
 * or to OnClick.
 */
#include "Menus.h"

#include "Actions.h"
#include "Form.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QStatusTipEvent>
#include <QWidget>

namespace
{
// Sends an empty hint, which empties the status bar that shows the widget's hints.
void ClearStatusTip(QWidget* widget)
{
    QStatusTipEvent tip{QString()};
    QCoreApplication::sendEvent(widget, &tip);
}
} // namespace

TMenuItem::TMenuItem(TMenuItem* parent, const std::string& name, const std::string& caption)
    : QObject(parent), mParent(parent), mCaption(caption), mQtAction(new QAction(this))
{
    setObjectName(ToQ(name));
    if (caption == "-")
        mQtAction->setSeparator(true);
    connect(mQtAction, &QAction::triggered, this, [this]() { Click(); });
    if (parent)
    {
        parent->mItems.push_back(this);
        // The parent's first child makes Container create its submenu, so an item without children
        // never gets a QMenu.
        parent->Container()->addAction(mQtAction);
    }
    Refresh();
}

// A root stands for the given bar or pop-up itself and gets no QAction, which is why Refresh
// returns early on it.
TMenuItem::TMenuItem(QObject* owner, const std::string& name, QWidget* container)
    : QObject(owner), mRootContainer(container)
{
    setObjectName(ToQ(name));
}

TMenuItem::~TMenuItem()
{
    delete mSubMenu;
}

QWidget* TMenuItem::Container()
{
    if (mRootContainer)
        return mRootContainer;
    if (mSubMenu == nullptr)
    {
        // Created without a parent, and QAction::setMenu takes no ownership, so the destructor
        // deletes it.
        mSubMenu = new QMenu();
        mSubMenu->setObjectName(objectName());
        mQtAction->setMenu(mSubMenu);
        // The update handlers run before the menu shows.
        connect(mSubMenu, &QMenu::aboutToShow, this, &TMenuItem::UpdateItems);
        // A closed menu leaves no hint of its items behind in the status bar.
        connect(mSubMenu, &QMenu::aboutToHide, this,
                [this]()
                {
                    TMenuItem* root = this;
                    while (auto* parent = qobject_cast<TMenuItem*>(root->parent()))
                        root = parent;
                    // Only a root such as a menu bar is told here; a pop-up root clears the hint
                    // through the control it is attached to (AttachTo).
                    if (root->mRootContainer && !qobject_cast<QMenu*>(root->mRootContainer))
                        ClearStatusTip(root->mRootContainer);
                });
    }
    return mSubMenu;
}

TMenuItem* TMenuItem::Add(TAction* action, const std::string& name)
{
    // Without a name, an action named "Open" gives the item "OpenMenuItem".
    auto* item = new TMenuItem(this, name.empty() ? action->Name() + "MenuItem" : name);
    item->SetAction(action);
    return item;
}

TMenuItem* TMenuItem::AddSeparator()
{
    // The number counts all items of this menu, not just separators: after three items the
    // separator is "N4". Another menu can hold the same name.
    return new TMenuItem(this, "N" + std::to_string(mItems.size() + 1), "-");
}

TMenuItem* TMenuItem::Add(const std::string& name, const std::string& caption)
{
    return new TMenuItem(this, name, caption);
}

std::string TMenuItem::Name() const
{
    return FromQ(objectName());
}

std::string TMenuItem::Caption() const
{
    return mAction ? mAction->Caption() : mCaption;
}

void TMenuItem::SetCaption(const std::string& caption)
{
    // With an action set, this text is kept but not shown, as Caption prefers the action's.
    mCaption = caption;
    Refresh();
}

void TMenuItem::SetAction(TAction* action)
{
    // Without this, the former action's changes would still refresh the item, and setting the same
    // action again would connect it twice.
    if (mAction)
        disconnect(mAction, nullptr, this, nullptr);
    mAction = action;
    if (action)
        connect(action, &TAction::Changed, this, &TMenuItem::Refresh);
    Refresh();
}

TShortCut TMenuItem::ShortCut() const
{
    // Setting scNone gives the action's shortcut back.
    if (mOwnShortCut != scNone)
        return mOwnShortCut;
    return mAction ? mAction->ShortCut() : scNone;
}

void TMenuItem::SetShortCut(TShortCut shortCut)
{
    mOwnShortCut = shortCut;
    Refresh();
}

std::string TMenuItem::Hint() const
{
    if (!mOwnHint.empty() || !mAction)
        return mOwnHint;
    return mAction->Hint();
}

void TMenuItem::SetHint(const std::string& hint)
{
    mOwnHint = hint;
    Refresh();
}

void TMenuItem::SetDefault(bool isDefault)
{
    mDefault = isDefault;
    Refresh();
}

bool TMenuItem::Enabled() const
{
    return mAction ? mAction->Enabled() : mEnabled;
}

void TMenuItem::SetEnabled(bool enabled)
{
    mEnabled = enabled;
    Refresh();
}

bool TMenuItem::Visible() const
{
    return mAction ? mAction->Visible() : mVisible;
}

void TMenuItem::SetVisible(bool visible)
{
    mVisible = visible;
    Refresh();
}

void TMenuItem::Refresh()
{
    if (mQtAction == nullptr)
        return;
    // A separator is a plain line: no caption, hint or font of its own.
    if (IsSeparator())
    {
        mQtAction->setVisible(Visible());
        return;
    }
    QString text = ToQ(Caption());
    if (const TShortCut shortCut = ShortCut(); shortCut != scNone)
        text += QLatin1Char('\t') + ShortCutToText(shortCut); // shown only, never a Qt shortcut
    mQtAction->setText(text);
    mQtAction->setStatusTip(ToQ(GetLongHint(Hint())));
    mQtAction->setToolTip(ToQ(GetShortHint(Hint())));
    mQtAction->setEnabled(Enabled());
    mQtAction->setVisible(Visible());
    if (mAction && mAction->Checked())
    {
        // Once checkable, the QAction stays so, and Qt flips its mark on a click; each refresh
        // sets the mark back to the action's state.
        mQtAction->setCheckable(true);
        mQtAction->setChecked(true);
    }
    else
        mQtAction->setChecked(false);
    QFont font = mQtAction->font();
    font.setBold(mDefault);
    mQtAction->setFont(font);
}

// Searches depth first, each item before its own children and without testing this item itself;
// the first match wins, null if there is none.
TMenuItem* TMenuItem::Find(const std::string& name)
{
    for (TMenuItem* item : mItems)
    {
        if (item->Name() == name)
            return item;
        if (TMenuItem* found = item->Find(name))
            return found;
    }
    return nullptr;
}

bool TMenuItem::Click()
{
    // With an action set, neither OnClick nor the item's own enabled flag is consulted.
    if (mAction)
        return mAction->Execute();
    if (!mEnabled || !OnClick)
        return false;
    OnClick(this);
    return true;
}

// Covers the direct children only: a submenu updates its own items when it is about to show. The
// action updates before the refresh, so that the refresh reads the new state.
void TMenuItem::UpdateItems()
{
    for (TMenuItem* item : mItems)
    {
        if (item->mAction)
            item->mAction->Update();
        item->Refresh();
    }
}

namespace
{
QMenu* NewPopup(const std::string& name)
{
    auto* menu = new QMenu();
    menu->setObjectName(ToQ(name));
    return menu;
}

// Opens a control's pop-up menu asked for from the keyboard: the Menu key arrives as a
// keyboard context-menu event, Shift+F10 as a plain key.
class KeyboardPopupFilter : public QObject
{
public:
    KeyboardPopupFilter(QWidget* control, std::function<void()> open)
        : QObject(control), mOpen(std::move(open))
    {
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        bool asked = false;
        if (event->type() == QEvent::KeyPress)
        {
            const auto* key = static_cast<QKeyEvent*>(event);
            // The keypad flag is ignored, but any further modifier, as in Ctrl+Shift+F10, does not
            // match.
            asked =
                key->key() == Qt::Key_F10 && (key->modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier;
        }
        else if (event->type() == QEvent::ContextMenu)
            asked = static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard;
        if (asked)
            mOpen();
        // Consuming the event keeps the control from also raising customContextMenuRequested for
        // the Menu key, which would open the menu a second time. Mouse requests pass through to
        // that signal.
        return asked;
    }

private:
    std::function<void()> mOpen;
};
} // namespace

TPopupMenu::TPopupMenu(QObject* owner, const std::string& name)
    : TMenuItem(owner, name, NewPopup(name)), mMenu(static_cast<QMenu*>(mRootContainer))
{
    // Container connects only the submenus it creates, so the root's own QMenu needs this
    // connection.
    connect(mMenu, &QMenu::aboutToShow, this, &TMenuItem::UpdateItems);
}

TPopupMenu::~TPopupMenu()
{
    // The base destructor leaves the root container alone, so the pop-up's QMenu is deleted here.
    delete mMenu;
}

void TPopupMenu::Popup(const QPoint& globalPosition)
{
    mMenu->popup(globalPosition);
}

void TPopupMenu::AttachTo(QWidget* control, std::function<QPoint()> keyboardPosition)
{
    // A pop-up is a window of its own: its items' long hints go to the control's window.
    connect(mMenu, &QMenu::hovered, control,
            [control](QAction* item)
            {
                QStatusTipEvent tip(item->statusTip());
                QCoreApplication::sendEvent(control, &tip);
            });
    connect(mMenu, &QMenu::aboutToHide, control, [control]() { ClearStatusTip(control); });
    control->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(control, &QWidget::customContextMenuRequested, this,
            [this, control](const QPoint& position) { Popup(control->mapToGlobal(position)); });
    // A keyboard request has no mouse position to open at, so the control's centre serves by
    // default.
    if (!keyboardPosition)
        keyboardPosition = [control]() { return control->mapToGlobal(control->rect().center()); };
    control->installEventFilter(
        new KeyboardPopupFilter(control, [this, keyboardPosition]() { Popup(keyboardPosition()); }));
}

// The bar is passed in and only referred to: the first level of items is added straight to it.
TMainMenu::TMainMenu(QObject* owner, QMenuBar* bar, const std::string& name)
    : TMenuItem(owner, name, bar), mBar(bar)
{
}
