#pragma once
// Small builders the dialogs of the grid windows share.

#include "ActionButton.h"
#include "Actions.h"
#include "StdCtrls.h"

#include <string>

namespace FormHelpers
{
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
