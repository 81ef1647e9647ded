/*
 * Shows a label, an edit box and two buttons, and passes the text through a reference to the
 * caller's string. The string is read when the form is shown and written back only in the OK
 * handler, so Cancel leaves it unchanged. The caller's string must outlive the form.
 */
#include "TStringInputForm.h"

#include "DesignScale.h"

TStringInputForm::TStringInputForm(QWidget* owner, std::string& value, const std::string& title)
    : TForm(owner, "TStringInputForm"), mValue(value)
{
    setObjectName("StringInputForm");
    SetCaption("Default Edit Form");
    SetPosition(poOwnerFormCenter);
    SetClientSize(228, 105);
    // Only wider.
    SetSizeLimits(228, 105, 0, 105);

    StringInputLabel = new TLabel(this, "StringInputLabel", title);
    StringInputLabel->setGeometry(8, 12, 212, 16);
    StringInputEdit = new TEdit(this, "StringInputEdit");
    StringInputEdit->setGeometry(8, 32, 212, 24);
    StringInputLabel->SetFocusControl(StringInputEdit);
    OkButton = new TButton(this, "OkButton", "O&K");
    OkButton->setGeometry(64, 70, 75, 25);
    connect(OkButton, &QPushButton::clicked, this, [this] { OkButtonClick(); });
    SetButtonModalResult(OkButton, mrOk);
    SetDefaultButton(OkButton);
    CancelButton = new TButton(this, "CancelButton", "&Cancel");
    CancelButton->setGeometry(145, 70, 75, 25);
    SetButtonModalResult(CancelButton, mrCancel);
    SetCancelButton(CancelButton);

    OnShow = [this] { FormShow(); };
    // The width left after the two 8-unit side margins: at the design width, 228 - 16 = 212, the
    // width set above.
    OnResize = [this]
    { StringInputEdit->resize(ClientWidth() - DesignScale::Scaled(this, 16), StringInputEdit->height()); };
}

void TStringInputForm::FormShow()
{
    StringInputEdit->SetText(mValue);
    StringInputEdit->setFocus();
    StringInputEdit->selectAll();
}

void TStringInputForm::OkButtonClick()
{
    mValue = StringInputEdit->Text();
}
