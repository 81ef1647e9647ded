/*
 * Lets the user pick one name from a given list and hands it back through the string the caller
 * passed in. FormShow fills and sorts the combo box and then looks for the current value in it;
 * the OK action is enabled only while an entry is chosen and writes that entry's text. The form
 * keeps a reference to the caller's string, so the string must outlive it.
 */
#include "TEnumInputForm.h"

#include "DesignScale.h"

#include "ActionButton.h"
#include "EntryValidation.h"

TEnumInputForm::TEnumInputForm(QWidget* owner, std::string& value, const std::string& title,
                               const StringVector& names)
    : TForm(owner, "TEnumInputForm"), mValue(value), mNames(names)
{
    setObjectName("EnumInputForm");
    SetCaption("Value Selection Form");
    SetBorderStyle(bsSizeable);
    SetBorderIcons(biSystemMenu);
    SetPosition(poOwnerFormCenter);
    SetClientSize(223, 121);
    SetSizeLimits(239, 159, 0, 159);

    ActionList = new TActionList(this, "ActionList");
    OkAction = new TAction(ActionList, "OkAction");
    OkAction->SetCaption("O&K");
    OkAction->OnExecute = [this](TAction* a) { OkActionExecute(a); };
    OkAction->OnUpdate = [this](TAction* a) { OkActionUpdate(a); };

    EnumInputLabel = new TLabel(this, "EnumInputLabel", "Possible Value");
    EnumInputLabel->setGeometry(8, 12, 207, 16);
    EnumInputLabel->SetCaption(title);
    EnumInputComboBox = new TComboBox(this, "EnumInputComboBox");
    EnumInputComboBox->setGeometry(8, 32, 207, 24);
    EnumInputLabel->SetFocusControl(EnumInputComboBox);
    connect(EnumInputComboBox, &QComboBox::currentIndexChanged, this,
            [this] { ActionList->UpdateActions(); });
    OkButton = ActionButton(this, "OkButton", OkAction);
    OkButton->setGeometry(60, 86, 75, 25);
    SetButtonModalResult(OkButton, mrOk);
    SetDefaultButton(OkButton);
    CancelButton = new TButton(this, "CancelButton", "&Cancel");
    CancelButton->setGeometry(140, 86, 75, 25);
    SetButtonModalResult(CancelButton, mrCancel);
    SetCancelButton(CancelButton);

    OnShow = [this] { FormShow(); };
    OnResize = [this] {
        // Keeps a margin of 8 pixels on both sides: at the design width of 223 the box is 223 - 16
        // = 207 wide.
        EnumInputComboBox->resize(ClientWidth() - DesignScale::Scaled(this, 16), EnumInputComboBox->height());
    };
}

void TEnumInputForm::FormShow()
{
    // Filled in the given order, then shown in the toolkit's sorted order.
    EnumInputComboBox->SetItems(mNames);
    EnumInputComboBox->model()->sort(0);
    // Qt selects the first entry when an empty combo box is filled; without this reset OK could be
    // enabled for a name nobody chose.
    EnumInputComboBox->SetItemIndex(-1);
    SelectComboBoxItem(EnumInputComboBox, mValue);
    ActionList->UpdateActions();
}

void TEnumInputForm::OkActionUpdate(TAction* action)
{
    action->SetEnabled(EnumInputComboBox->ItemIndex() >= 0);
}

void TEnumInputForm::OkActionExecute(TAction*)
{
    // The caller's string is written only here, so Cancel leaves it unchanged.
    mValue = EnumInputComboBox->Text();
}
