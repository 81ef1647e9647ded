/*
 * Lets the user enter or change one agreement and hands it back through GetData once it is checked
 * and confirmed. SetData must come before the dialog is shown, because FormShow fills the controls
 * from the stored agreement and mode. Check boxes and the class model are written to mAgreement as
 * they change, while the two firms are resolved only during validation. OKActionExecute leaves its
 * verdict in mMayClose, which FormCloseQuery then uses to allow or refuse the close.
 */
#include "TAgreementForm.h"

#include "ActionButton.h"
#include "BusinessItemCommands.h"
#include "CommandRules.h"
#include "DialogAdvice.h"
#include "EntryValidation.h"
#include "Prompt.h"
#include "WindowSession.h"

#include <algorithm>
#include <vector>

namespace
{
constexpr const char* kSelectFirm = "You have to select a firm in order to create valid agreement";
constexpr const char* kFirmNotFound = "Unable to find data of the firm you have selected";
// While editing, the firms cannot be changed: the user is told what can be done instead.
constexpr const char* kFirmFixed =
    "This agreement names no valid firm.\nThe firm cannot be changed while editing.\n"
    "Press Cancel, delete it and create it again with a firm.";
constexpr const char* kSourceFirmFixed =
    "This agreement names no valid source firm.\nThe source firm cannot be changed while editing.\n"
    "Press Cancel, delete it and create it again with a source firm.";

// The position in ppStr is the class model's code. Sorting the list loses that position, so
// ClassModelComboBoxChange finds the code again by name.
std::vector<std::string> ClassModelNames()
{
    std::vector<std::string> names;
    for (std::size_t i = 0; i < TypeClassModel::Count; ++i)
        names.emplace_back(TypeClassModel::ppStr[i]);
    return names;
}

// The list's items, sorted as the list keeps them.
void SetSortedItems(TComboBox* list, std::vector<std::string> items)
{
    std::sort(items.begin(), items.end());
    list->SetItems(items);
}
} // namespace

TAgreementForm::TAgreementForm(QWidget* owner, WindowSession& session)
    : TForm(owner, "TAgreementForm"), mSession(session)
{
    setObjectName("AgreementForm");
    SetCaption("Agreement Form");
    SetBorderStyle(bsDialog);
    SetClientSize(319, 201);
    SetPosition(poOwnerFormCenter);

    ActionList = new TActionList(this, "ActionList");
    // The action exists before OKButton, which is built from it and takes part in its enabling.
    OKAction = new TAction(ActionList, "OKAction");
    OKAction->SetCaption("O&K");
    OKAction->OnExecute = [this](TAction* a) { OKActionExecute(a); };
    OKAction->OnUpdate = [this](TAction* a) { OKActionUpdate(a); };

    Bevel1 = new TBevel(this, "Bevel1");
    Bevel1->setGeometry(8, 8, 303, 150);
    ManualAllocationCheckBox = new TCheckBox(this, "ManualAllocationCheckBox", "&Manual Allocation");
    ManualAllocationCheckBox->setLayoutDirection(Qt::RightToLeft);
    ManualAllocationCheckBox->setGeometry(16, 16, 160, 17);
    ExchangeRecordCheckBox = new TCheckBox(this, "ExchangeRecordCheckBox", "&Exchange Record");
    ExchangeRecordCheckBox->setLayoutDirection(Qt::RightToLeft);
    ExchangeRecordCheckBox->setGeometry(16, 40, 160, 17);
    FirmLabel = new TLabel(this, "FirmLabel", "&Firm");
    FirmLabel->setGeometry(16, 68, 100, 16);
    FirmComboBox = new TComboBox(this, "FirmComboBox");
    FirmComboBox->setGeometry(128, 64, 170, 21);
    FirmLabel->SetFocusControl(FirmComboBox);
    SourceFirmLabel = new TLabel(this, "SourceFirmLabel", "&Source Firm");
    SourceFirmLabel->setGeometry(16, 96, 100, 16);
    SourceFirmComboBox = new TComboBox(this, "SourceFirmComboBox");
    SourceFirmComboBox->setGeometry(128, 92, 170, 21);
    SourceFirmLabel->SetFocusControl(SourceFirmComboBox);
    ClassModelLabel = new TLabel(this, "ClassModelLabel", "Class &Model");
    ClassModelLabel->setGeometry(16, 124, 100, 16);
    ClassModelComboBox = new TComboBox(this, "ClassModelComboBox");
    ClassModelComboBox->setGeometry(128, 120, 170, 21);
    ClassModelLabel->SetFocusControl(ClassModelComboBox);

    OKButton = ActionButton(this, "OKButton", OKAction);
    OKButton->setGeometry(148, 168, 75, 25);
    // The modal result asks for the close; whether it happens is decided by mMayClose, so a failed
    // check or a declined confirmation keeps the dialog open.
    SetButtonModalResult(OKButton, mrOk);
    SetDefaultButton(OKButton);
    CancelButton = new TButton(this, "CancelButton", "&Cancel");
    CancelButton->setGeometry(236, 168, 75, 25);
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButtonClick(); });
    SetButtonModalResult(CancelButton, mrCancel);
    SetCancelButton(CancelButton);

    // Qt emits these signals for changes made by code too. While FormShow fills the controls,
    // mShowing holds the handlers back; otherwise emptying the class model list could overwrite
    // the agreement's code with 0 before it is selected.
    connect(ManualAllocationCheckBox, &QCheckBox::toggled, this,
            [this] { mShowing ? void() : ManualAllocationCheckBoxClick(); });
    connect(ExchangeRecordCheckBox, &QCheckBox::toggled, this,
            [this] { mShowing ? void() : ExchangeRecordCheckBoxClick(); });
    connect(FirmComboBox, &QComboBox::currentIndexChanged, this,
            [this] { mShowing ? void() : FirmComboBoxChange(); });
    connect(SourceFirmComboBox, &QComboBox::currentIndexChanged, this,
            [this] { mShowing ? void() : SourceFirmComboBoxChange(); });
    connect(ClassModelComboBox, &QComboBox::currentIndexChanged, this,
            [this] { mShowing ? void() : ClassModelComboBoxChange(); });

    OnShow = [this] { FormShow(); };
    OnCloseQuery = [this](bool& canClose) { FormCloseQuery(canClose); };
    ActionList->UpdateActions();
}

// Takes a copy, so the caller's agreement stays as it is even when the user changes entries and
// cancels.
void TAgreementForm::SetData(const SAgreement& agreement, EditBOMode mode)
{
    mAgreement = agreement;
    mMode = mode;
}

// Loads the controls from mAgreement, with the handlers held back by mShowing. Access '3' opens
// the firm list and the exchange record box; other users keep the firm already in the agreement.
// Modify mode then locks both firm lists, for access '3' as well.
void TAgreementForm::FormShow()
{
    mShowing = true;
    const bool superUser = mSession.GetUserAccess() == '3';
    ManualAllocationCheckBox->SetChecked(mAgreement.ManualAllocation);
    ExchangeRecordCheckBox->SetChecked(mAgreement.ExchangeRecord);
    ExchangeRecordCheckBox->setEnabled(superUser);

    std::vector<TypeFirmIdentification> firms;
    mSession.GetFirmList(firms);
    const std::string own = mSession.GetUserFirm().c_str();
    std::vector<std::string> firmItems;
    std::vector<std::string> sourceItems;
    for (const TypeFirmIdentification& firm : firms)
    {
        firmItems.emplace_back(firm.c_str());
        // The user's own firm is not offered as a source. Other pairs of equal firms are caught by
        // ValidateFirms.
        if (own != firm.c_str())
            sourceItems.emplace_back(firm.c_str());
    }
    SetSortedItems(FirmComboBox, firmItems);
    SetSortedItems(SourceFirmComboBox, sourceItems);
    // Filling an empty QComboBox selects its first item. Clearing the selection first means that a
    // symbol missing from the list leaves index -1, which ResolveFirm reports, instead of silently
    // showing another firm.
    FirmComboBox->SetItemIndex(-1);
    SelectComboBoxItem(FirmComboBox, mAgreement.FirmSymbol.c_str());
    FirmComboBox->setEnabled(superUser);
    FirmLabel->setEnabled(superUser);
    SourceFirmComboBox->SetItemIndex(-1);
    SelectComboBoxItem(SourceFirmComboBox, mAgreement.SourceFirmSymbol.c_str());

    SetSortedItems(ClassModelComboBox, ClassModelNames());
    ClassModelComboBox->SetItemIndex(-1);
    SelectComboBoxItem(ClassModelComboBox, BusinessItemCommands::ClassModelText(mAgreement.ClassModel.Get()));

    // Runs after the access rules above, so it overrides the enabling done for access '3'.
    if (mMode == EditBOModify)
    {
        FirmComboBox->setEnabled(false);
        FirmLabel->setEnabled(false);
        SourceFirmComboBox->setEnabled(false);
        SourceFirmLabel->setEnabled(false);
        SetCaption("Agreement - Editing");
    }
    else
        SetCaption("Agreement - New Record Creation");
    mShowing = false;
    // OK starts disabled in each mode, so even a copy needs one change before it can be confirmed.
    // The check that follows also writes the resolved firm keys into mAgreement when the mode is a
    // copy.
    mChanged = false;
    ActionList->UpdateActions();
    // An agreement whose firms cannot be sent as they are says so at once, not only after a
    // change and OK.
    if (mMode != EditBOCreate && !(ValidateFirm() && ValidateSourceFirm()))
        AdviseWhenShown(this, mError, "Agreement - Data Validation", CancelButton);
}

void TAgreementForm::Changed()
{
    mChanged = true;
    ActionList->UpdateActions();
}

void TAgreementForm::ManualAllocationCheckBoxClick()
{
    mAgreement.ManualAllocation = ManualAllocationCheckBox->Checked();
    Changed();
}

void TAgreementForm::ExchangeRecordCheckBoxClick()
{
    mAgreement.ExchangeRecord = ExchangeRecordCheckBox->Checked();
    Changed();
}

// Only marks the change: mAgreement keeps its former firm until ResolveFirm reads the list on OK.
void TAgreementForm::FirmComboBoxChange()
{
    Changed();
}

void TAgreementForm::SourceFirmComboBoxChange()
{
    Changed();
}

// Text that matches no name gives code 0. An empty selection is therefore detected by
// ValidateClassModel through the item index, not through the code.
void TAgreementForm::ClassModelComboBoxChange()
{
    const std::string name = ClassModelComboBox->Text();
    unsigned char code = 0;
    for (std::size_t i = 0; i < TypeClassModel::Count; ++i)
        if (name == TypeClassModel::ppStr[i])
            code = static_cast<unsigned char>(i);
    mAgreement.ClassModel.Set(code);
    Changed();
}

// Writes key and symbol together and only on success, so a failed lookup leaves the agreement's
// firm as it was.
bool TAgreementForm::ResolveFirm(TComboBox* list, ::BaseKey& key, TypeFirmIdentification& symbol)
{
    if (mMode == EditBOModify)
    {
        // The lists are disabled while editing: the agreement keeps its firms, which must be
        // among the stored firms (shown selected); otherwise only Cancel is left in this dialog.
        if (list->ItemIndex() >= 0)
            return true;
        mError = list == FirmComboBox ? kFirmFixed : kSourceFirmFixed;
        SetControlFocus(CancelButton);
        return false;
    }
    // Without a selection the session is not asked; the empty code and the key (0, 0) stand in
    // until the test below returns.
    const TypeFirmIdentification code(list->ItemIndex() < 0 ? "" : list->Text().c_str());
    const ::BaseKey found = list->ItemIndex() < 0 ? ::BaseKey(0, 0) : mSession.GetFirmBaseKey(code.c_str());
    if (list->ItemIndex() < 0)
    {
        mError = kSelectFirm;
        SetControlFocus(list);
        return false;
    }
    // The key (0, 0) is the session's answer for a code it does not know.
    if (found == ::BaseKey(0, 0))
    {
        mError = kFirmNotFound;
        SetControlFocus(list);
        return false;
    }
    key = found;
    symbol = code;
    return true;
}

// For access '3' the firm comes from the list. For other users the list is disabled and not read:
// the key already in the agreement must be stored and must be the user's own. As they cannot
// correct it here, the focus goes to Cancel.
bool TAgreementForm::ValidateFirm()
{
    if (mSession.GetUserAccess() != '3')
    {
        // The agreement keeps the firm preset by the window or taken by the copy: the user's
        // own, which must be stored.
        if (!mSession.IsFirmStored(mAgreement.FirmBaseKey))
            mError = CommandRules::UnstoredFirmAdvice(mSession, "firm", mAgreement.FirmBaseKey) +
                     ".\nNo command can be sent for this agreement: press Cancel.";
        else if (!BusinessItemCommands::IsOwnFirm(mSession, mAgreement.FirmBaseKey))
            mError = "This agreement belongs to " + CommandRules::FirmText(mSession, mAgreement.FirmBaseKey) +
                     ".\nOnly the agreements of your own firm can be changed: press Cancel.";
        else
            return true;
        SetControlFocus(CancelButton);
        return false;
    }
    return ResolveFirm(FirmComboBox, mAgreement.FirmBaseKey, mAgreement.FirmSymbol);
}

bool TAgreementForm::ValidateSourceFirm()
{
    return ResolveFirm(SourceFirmComboBox, mAgreement.SourceFirmBaseKey, mAgreement.SourceFirmSymbol);
}

bool TAgreementForm::ValidateClassModel()
{
    if (ClassModelComboBox->ItemIndex() >= 0)
        return true;
    mError = "You have to select a class model in order to create valid agreement";
    SetControlFocus(ClassModelComboBox);
    return false;
}

// Compares the symbols in mAgreement, not the lists, so it must run after both firms have been
// resolved.
bool TAgreementForm::ValidateFirms()
{
    if (std::string(mAgreement.FirmSymbol.c_str()) != mAgreement.SourceFirmSymbol.c_str())
        return true;
    mError = "You have to select two different firms in order to create valid agreement";
    SetControlFocus(FirmComboBox);
    return false;
}

// The session compares the whole agreement, so the firms and the class model must already be in
// place.
bool TAgreementForm::IsAgreementUnique()
{
    if (mSession.IsAgreementUnique(mAgreement))
        return true;
    mError = "Agreement is already defined.";
    SetControlFocus(SourceFirmComboBox);
    return false;
}

// The && chain stops at the first failure, which keeps that check's message and focus. Its order
// matters too, since the later checks read what the firm checks have written.
bool TAgreementForm::ValidateAllControls()
{
    mError.clear();
    return ValidateFirm() && ValidateSourceFirm() && ValidateClassModel() && ValidateFirms() &&
           IsAgreementUnique();
}

void TAgreementForm::OKActionExecute(TAction*)
{
    if (!ValidateAllControls())
    {
        Prompt::MessageBox(mError, "Agreement - Data Validation", MB_OK | MB_ICONERROR, Handle());
        mMayClose = false;
        return;
    }
    const bool modify = mMode == EditBOModify;
    const std::string text = std::string("You are about to ") +
                             (modify ? "change data" : "create new record") +
                             "\nAgreement between: " + mAgreement.SourceFirmSymbol.c_str() + " and " +
                             mAgreement.FirmSymbol.c_str() + "\n\nPress OK button to proceed with the " +
                             (modify ? "modification." : "creation.");
    // Anything but OK in the confirmation refuses the close, and the user returns to the entries
    // with nothing lost.
    mMayClose = Prompt::MessageBox(text, std::string("Agreement ") + (modify ? "Modification" : "Creation"),
                                   MB_OKCANCEL | MB_ICONINFORMATION, Handle()) == IDOK;
}

void TAgreementForm::OKActionUpdate(TAction* action)
{
    action->SetEnabled(mChanged);
}

void TAgreementForm::CancelButtonClick()
{
    mMayClose = true;
}

// A refusal holds for one attempt. After a failed OK the flag is true again, so closing the window
// by other means is not blocked.
void TAgreementForm::FormCloseQuery(bool& canClose)
{
    canClose = mMayClose;
    mMayClose = true;
}
