#include "KeyRouter.h"

#include "Actions.h"
#include "Form.h"
#include "MdiHost.h"
#include "Menus.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

#include <vector>

namespace
{
QPointer<KeyRouter>& TheRouter()
{
    static QPointer<KeyRouter> router;
    return router;
}

// Pop-up items with a shortcut of their own, depth first.
TMenuItem* FindItem(TMenuItem* menu, TShortCut key)
{
    for (TMenuItem* item : menu->Items())
    {
        if (item->ShortCut() == key && (item->Action() == nullptr || item->Action()->ShortCut() != key))
            return item;
        if (TMenuItem* found = FindItem(item, key))
            return found;
    }
    return nullptr;
}

// The forms a key is offered to: the form of the focus, then the forms around it up to its
// window. A form that hosts MDI children offers the key to its active child first.
std::vector<TForm*> Candidates(QWidget* focus)
{
    std::vector<TForm*> forms;
    for (QWidget* widget = focus; widget; widget = widget->parentWidget())
    {
        if (auto* form = qobject_cast<TForm*>(widget))
        {
            if (auto* host = form->findChild<TMdiHost*>(); host && forms.empty())
                if (TForm* child = host->ActiveMDIChild())
                    forms.push_back(child);
            forms.push_back(form);
        }
        if (widget->isWindow())
            break;
    }
    return forms;
}
} // namespace

KeyRouter::KeyRouter(int idleUpdateMs) : mIdleTimer(new QTimer(this))
{
    connect(mIdleTimer, &QTimer::timeout, this, &KeyRouter::UpdateAllActions);
    mIdleTimer->start(idleUpdateMs);
}

KeyRouter* KeyRouter::Install(int idleUpdateMs)
{
    if (!TheRouter())
    {
        TheRouter() = new KeyRouter(idleUpdateMs);
        TheRouter()->setParent(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(TheRouter());
    }
    return TheRouter();
}

void KeyRouter::Uninstall()
{
    delete TheRouter().data();
    TheRouter() = nullptr;
}

KeyRouter* KeyRouter::Instance()
{
    return TheRouter();
}

bool KeyRouter::RouteInForm(TForm* form, TShortCut key)
{
    // Execute runs the update handler first and nothing when the action is then disabled.
    for (auto* popup : form->findChildren<TPopupMenu*>(Qt::FindDirectChildrenOnly))
        if (TMenuItem* item = FindItem(popup, key); item && item->Click())
            return true;
    for (auto* list : form->findChildren<TActionList*>(Qt::FindDirectChildrenOnly))
        for (TAction* action : list->Actions())
            if (action->ShortCut() == key && action->Execute())
                return true;
    return false;
}

bool KeyRouter::Route(QWidget* focus, TShortCut key)
{
    if (key == scNone)
        return false;
    for (TForm* form : Candidates(focus))
        if (RouteInForm(form, key))
            return true;
    return false;
}

bool KeyRouter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType() || QApplication::activePopupWidget())
        return false;
    // A key event travels up from the focus widget; only its first receiver routes it.
    auto* widget = static_cast<QWidget*>(watched);
    QWidget* focus = QApplication::focusWidget();
    if (focus ? widget != focus : !widget->isWindow())
        return false;
    auto* keyEvent = static_cast<QKeyEvent*>(event);
    return Route(widget, KeyToShortCut(keyEvent->keyCombination()));
}

void KeyRouter::UpdateAllActions()
{
    for (QWidget* window : QApplication::topLevelWidgets())
    {
        if (!window->isVisible())
            continue;
        for (auto* list : window->findChildren<TActionList*>())
            list->UpdateActions();
    }
}
