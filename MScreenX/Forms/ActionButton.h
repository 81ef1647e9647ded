#pragma once

#include "Actions.h"
#include "StdCtrls.h"

#include <string>

// A button that shows an action: a click runs it, and it is enabled while the action is.
inline TButton* ActionButton(QWidget* parent, const std::string& name, TAction* action)
{
    auto* button = new TButton(parent, name, action->Caption());
    QObject::connect(button, &QPushButton::clicked, action, [action] { action->Execute(); });
    QObject::connect(action, &TAction::Changed, button,
                     [button, action] { button->setEnabled(action->Enabled()); });
    button->setEnabled(action->Enabled());
    return button;
}
