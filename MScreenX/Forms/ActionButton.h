#pragma once

#include "Actions.h"
#include "Form.h"
#include "StdCtrls.h"

#include <string>

namespace ActionButtonDetail
{
inline void Bind(TButton* button, TAction* action, bool followCaption, int modalResult)
{
    auto follow = [button, action, followCaption]
    {
        button->setEnabled(action->Enabled());
        if (followCaption)
            button->setText(ToQ(action->Caption()));
        button->setToolTip(ToQ(GetShortHint(action->Hint())));
    };
    follow();
    QObject::connect(action, &TAction::Changed, button, follow);
    button->ModalResult = modalResult;
    QObject::connect(button, &QPushButton::clicked, action,
                     [button, action, modalResult]
                     {
                         // A result closes the form only when the action ran.
                         if (action->Execute() && modalResult != 0)
                             if (TForm* form = FormOf(button))
                                 form->SetModalResult(modalResult);
                     });
}
} // namespace ActionButtonDetail

// The one way to build a button bound to an action: it shows the action's caption and short hint,
// is enabled while the action is, and a click runs the action; with a modal result, a click whose
// action ran gives the form that result.
inline TButton* ActionButton(QWidget* parent, const std::string& name, TAction* action, int modalResult = 0)
{
    auto* button = new TButton(parent, name, action->Caption());
    ActionButtonDetail::Bind(button, action, true, modalResult);
    return button;
}

// The same under a caption of its own, which the action's caption does not replace.
inline TButton* ActionButton(QWidget* parent, const std::string& name, TAction* action,
                             const std::string& caption)
{
    auto* button = new TButton(parent, name, caption);
    ActionButtonDetail::Bind(button, action, false, 0);
    return button;
}
