#pragma once

#include "Actions.h"
#include "Form.h"
#include "SAgreement.h"
#include "StdCtrls.h"
#include "VLXClientData.h"

#include <string>

class WindowSession;

// The modal dialog of one new, copied or modified agreement: it fills its lists from the
// session, checks the entries, asks for confirmation and closes with OK only then. It sends
// nothing itself.
class TAgreementForm : public TForm
{
    Q_OBJECT
public:
    TAgreementForm(QWidget* owner, WindowSession& session);

    void SetData(const SAgreement& agreement, EditBOMode mode);
    const SAgreement& GetData() const { return mAgreement; }

    void FormShow();
    void ManualAllocationCheckBoxClick();
    void ExchangeRecordCheckBoxClick();
    void FirmComboBoxChange();
    void SourceFirmComboBoxChange();
    void ClassModelComboBoxChange();
    void OKActionExecute(TAction*);
    void OKActionUpdate(TAction* action);
    void CancelButtonClick();
    void FormCloseQuery(bool& canClose);

    // The checks of OK in their order; the first failure keeps its message and focuses its list.
    bool ValidateAllControls();
    bool ValidateFirm();
    bool ValidateSourceFirm();
    bool ValidateClassModel();
    bool ValidateFirms();
    bool IsAgreementUnique();
    const std::string& ErrorText() const { return mError; }

    TCheckBox* ManualAllocationCheckBox;
    TCheckBox* ExchangeRecordCheckBox;
    TBevel* Bevel1;
    TLabel* FirmLabel;
    TComboBox* FirmComboBox;
    TLabel* SourceFirmLabel;
    TComboBox* SourceFirmComboBox;
    TLabel* ClassModelLabel;
    TComboBox* ClassModelComboBox;
    TButton* OKButton;
    TButton* CancelButton;
    TActionList* ActionList;
    TAction* OKAction;

private:
    // Resolves the selected firm code of a list into key and symbol; false (with the message and
    // focus) when nothing is selected or no stored firm has the code. While editing, the
    // agreement keeps its firm, and false (with the advice to cancel and delete) tells that it
    // is not among the stored firms.
    bool ResolveFirm(TComboBox* list, ::BaseKey& key, TypeFirmIdentification& symbol);
    void Changed();

    WindowSession& mSession;
    SAgreement mAgreement;
    EditBOMode mMode = EditBOCreate;
    std::string mError;
    bool mMayClose = true;
    bool mChanged = false;
    bool mShowing = false;
};
