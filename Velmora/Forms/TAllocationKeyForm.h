#pragma once

#include "Actions.h"
#include "Form.h"
#include "SAllocationKey.h"
#include "StdCtrls.h"
#include "VLXClientData.h"

#include <string>

class WindowSession;

// The modal dialog of one new, copied or modified allocation key: it writes every change into
// its copy of the key, checks the fields, the firm choice and the key's uniqueness, and asks for
// confirmation before it closes with OK. It sends nothing itself.
class TAllocationKeyForm : public TForm
{
    Q_OBJECT
public:
    TAllocationKeyForm(QWidget* owner, WindowSession& session);

    void SetData(const SAllocationKey* key, EditBOMode mode);
    const SAllocationKey& GetData() const { return mKey; }

    void FormShow();
    void FormCloseQuery(bool& canClose);
    void OKActionExecute(TAction*);
    void OKActionUpdate(TAction* action);
    void CancelButtonClick();
    // Lets backspace, "*" and the digits through.
    static void CMTAEditKeyPress(QObject* sender, char& key);
    void QuickIdEditChange();
    void FirmComboBoxChange();
    void SubAccountEditChange();
    void CMTAEditChange();
    void ClientAccountNumberEditChange();
    void ClassModelComboBoxChange();
    void PostingActionComboBoxChange();
    void AccountTypeComboBoxChange();
    void HedgeSpecCodeComboBoxChange();
    void ManualAllocationCheckBoxClick();
    void ExchangeRecordCheckBoxClick();
    void OverridePostingActionCheckBoxClick();
    void OverrideAccountTypeCheckBoxClick();
    void OverrideHedgeSpecCodeCheckBoxClick();
    void GiveUpFirmComboBoxChange();

    bool ValidateAllControls();
    bool ValidateFirm();
    // The give-up firm goes out: none, the wildcard or a stored firm.
    bool ValidateGiveUpFirm();
    bool ValidateFirms();
    bool IsAllocationKeyUnique();
    bool ValidateQuickId(bool required);
    bool ValidateSubAccount(bool required);
    bool ValidateClientAccountNumber(bool required);
    bool ValidateCMTA(bool) { return true; }
    const std::string& ErrorText() const { return mError; }

    TBevel* Bevel1;
    TLabel* QuickIdLabel;
    TEdit* QuickIdEdit;
    TLabel* FirmLabel;
    TComboBox* FirmComboBox;
    TLabel* ClassModelLabel;
    TComboBox* ClassModelComboBox;
    TLabel* SubAccountLabel;
    TEdit* SubAccountEdit;
    TLabel* CMTALabel;
    TEdit* CMTAEdit;
    TLabel* GiveUpFirmLabel;
    TComboBox* GiveUpFirmComboBox;
    TLabel* ClientAccountNumberLabel;
    TEdit* ClientAccountNumberEdit;
    TCheckBox* ManualAllocationCheckBox;
    TCheckBox* ExchangeRecordCheckBox;
    TCheckBox* OverridePostingActionCheckBox;
    TComboBox* PostingActionComboBox;
    TCheckBox* OverrideAccountTypeCheckBox;
    TComboBox* AccountTypeComboBox;
    TCheckBox* OverrideHedgeSpecCodeCheckBox;
    TComboBox* HedgeSpecCodeComboBox;
    TButton* OKButton;
    TButton* CancelButton;
    TActionList* ActionList;
    TAction* OKAction;

private:
    void Changed();
    // Connects a control's change to its handler, quiet while the form fills its controls.
    template <class Signal, class Sender>
    void Bind(Sender* sender, Signal signal, void (TAllocationKeyForm::*handler)());

    WindowSession& mSession;
    SAllocationKey mKey;
    EditBOMode mMode = EditBOCreate;
    std::string mError;
    bool mMayClose = true;
    bool mChanged = false;
    bool mShowing = false;
};
