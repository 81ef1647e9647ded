#pragma once

#include "Form.h"
#include "StdCtrls.h"

#include <string>

// Asks for a free text; OK writes the edit box's text to the caller's text as typed.
class TStringInputForm : public TForm
{
    Q_OBJECT
public:
    TStringInputForm(QWidget* owner, std::string& value, const std::string& title);

    void FormShow();
    void OkButtonClick();

    TLabel* StringInputLabel;
    TEdit* StringInputEdit;
    TButton* OkButton;
    TButton* CancelButton;

private:
    std::string& mValue;
};
