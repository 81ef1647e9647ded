#pragma once
// Small builders the dialogs of the grid windows share.

#include "Actions.h"
#include "StdCtrls.h"

#include <string>

namespace FormHelpers
{
// A button bound to an action: a click runs it, its enabled state follows the action.
inline TButton* ActionButton(QWidget* parent, const std::string& name, TAction* action,
                             const std::string& caption)
{
    auto* button = new TButton(parent, name, caption);
    QObject::connect(button, &QPushButton::clicked, action, [action] { action->Execute(); });
    QObject::connect(action, &TAction::Changed, button,
                     [button, action] { button->setEnabled(action->Enabled()); });
    button->setEnabled(action->Enabled());
    return button;
}

// An action of a dialog's list with its caption, execute and update handlers.
template <typename Form>
TAction* MakeAction(Form* form, TActionList* list, const std::string& name, const std::string& caption,
                    void (Form::*execute)(TAction*), bool (Form::*enabled)() const)
{
    auto* action = new TAction(list, name);
    action->SetCaption(caption);
    if (execute != nullptr)
        action->OnExecute = [form, execute](TAction* sender) { (form->*execute)(sender); };
    if (enabled != nullptr)
        action->OnUpdate = [form, enabled](TAction* sender) { sender->SetEnabled((form->*enabled)()); };
    return action;
}
} // namespace FormHelpers
