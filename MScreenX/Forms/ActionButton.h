#pragma once

#include "Actions.h"
#include "StdCtrls.h"

#include <string>

// A button that shows an action under a caption of its own: a click runs the action, and the
// button is enabled while the action is.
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

// The same under the action's caption.
inline TButton* ActionButton(QWidget* parent, const std::string& name, TAction* action)
{
    return ActionButton(parent, name, action, action->Caption());
}
