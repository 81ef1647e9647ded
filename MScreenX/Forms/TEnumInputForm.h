#pragma once

#include "Actions.h"
#include "Form.h"
#include "MInterface.h"
#include "StdCtrls.h"

#include <string>

// Asks for one name of a value list; OK needs a chosen entry and writes it to the caller's text.
class TEnumInputForm : public TForm
{
    Q_OBJECT
public:
    TEnumInputForm(QWidget* owner, std::string& value, const std::string& title, const StringVector& names);

    void FormShow();
    void OkActionExecute(TAction*);
    void OkActionUpdate(TAction*);

    TLabel* EnumInputLabel;
    TComboBox* EnumInputComboBox;
    TButton* OkButton;
    TButton* CancelButton;
    TActionList* ActionList;
    TAction* OkAction;

private:
    std::string& mValue;
    StringVector mNames;
};
