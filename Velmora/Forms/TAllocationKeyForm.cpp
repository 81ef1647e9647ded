/*
 * Drives a modal dialog that creates, copies or modifies one allocation key. The caller's key and
 * mode go in through SetData, and showing the form copies the key into the controls. From then on
 * list and check box changes are written to the key as they happen, while quick id, sub account
 * and client account number are taken up by the validation on OK. OK runs the validators in a
 * fixed order, reports the first failure and otherwise asks for confirmation. Its outcome reaches
 * the close query through mMayClose, and mShowing keeps the filling of controls from counting as
 * user edits.
 */
#include "TAllocationKeyForm.h"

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
// The sorting is for display only: a row in the resulting list is not the enumeration's code, so
// codes and rows must be converted through the name, as IndexOfName and SelectName do.
template <class E> std::vector<std::string> SortedNames()
{
    std::vector<std::string> names;
    for (std::size_t i = 0; i < E::Count; ++i)
        names.emplace_back(E::ppStr[i]);
    std::sort(names.begin(), names.end());
    return names;
}

// The index of the list's selected name among the enumeration's names; 0 when none matches.
template <class E> unsigned char IndexOfName(const TComboBox* list)
{
    // Because the list is sorted, its row number is useless as a code. With names {"B", "A"} the
    // list shows A, B; picking "A" is row 0 but gives code 1.
    const std::string name = list->Text();
    for (std::size_t i = 0; i < E::Count; ++i)
        if (name == E::ppStr[i])
            return static_cast<unsigned char>(i);
    // An empty list selection also ends here, so callers cannot tell "nothing selected" from the
    // first name.
    return 0;
}

// The inverse of IndexOfName: looks up the name of a code and selects the row with that text.
template <class E> void SelectName(TComboBox* list, unsigned code)
{
    // Clearing first means a code outside the enumeration leaves the list without a selection
    // instead of keeping the previous row.
    list->SetItemIndex(-1);
    if (code < E::Count)
        SelectComboBoxItem(list, E::ppStr[code]);
}

// Works on its own copy, taken by value, and strips blanks only at the end: "A  " gives "A", and a
// text of blanks alone gives an empty one.
std::string TrimmedRight(std::string text)
{
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

// Makes the caption of an entry whose top is y. The label spans 37 to 155, just left of the
// entries at 157, and starts 3 pixels lower so that the texts line up: an entry at 20 gets its
// label at 23.
TLabel* LabelFor(QWidget* form, const std::string& name, const std::string& caption, QWidget* control, int y)
{
    auto* label = new TLabel(form, name, caption);
    label->setGeometry(37, y + 3, 118, 16);
    // Ties the label to its entry, so that the accelerator marked by & in the caption leads to
    // that control.
    label->SetFocusControl(control);
    return label;
}
} // namespace

// Connects a control's change signal to a handler without arguments, dropping whatever value the
// signal carries; handlers read the control itself.
template <class Signal, class Sender>
void TAllocationKeyForm::Bind(Sender* sender, Signal signal, void (TAllocationKeyForm::*handler)())
{
    // Passing this as the context object makes Qt drop the connection when the form is destroyed.
    connect(sender, signal, this,
            [this, handler]
            {
                // textChanged, currentIndexChanged and toggled also fire when code sets a value.
                // The flag is tested at each signal, not at connection time, so FormShow can fill
                // controls without the handlers writing half-filled lists back into the key.
                if (!mShowing)
                    (this->*handler)();
            });
}

// Builds and wires the controls only; they get their contents in FormShow, once the key and mode
// are known.
TAllocationKeyForm::TAllocationKeyForm(QWidget* owner, WindowSession& session)
    : TForm(owner, "TAllocationKeyForm"), mSession(session)
{
    setObjectName("AllocationKeyForm");
    SetCaption("Allocation Key Form");
    SetBorderStyle(bsDialog);
    SetClientSize(542, 367);
    SetPosition(poOwnerFormCenter);
    QFont font("MS Sans Serif");
    // The size is given in pixels because the geometry below is in fixed pixels too; a point size
    // would grow with the screen's resolution and overrun the labels.
    font.setPixelSize(11);
    setFont(font);

    // The action has to exist before the OK button, which is made from it further down.
    ActionList = new TActionList(this, "ActionList");
    OKAction = new TAction(ActionList, "OKAction");
    OKAction->SetCaption("O&K");
    OKAction->OnExecute = [this](TAction* a) { OKActionExecute(a); };
    OKAction->OnUpdate = [this](TAction* a) { OKActionUpdate(a); };

    Bevel1 = new TBevel(this, "Bevel1");
    Bevel1->setGeometry(8, 8, 526, 316);
    QuickIdEdit = new TEdit(this, "QuickIdEdit");
    QuickIdEdit->setGeometry(157, 20, 160, 21);
    QuickIdLabel = LabelFor(this, "QuickIdLabel", "&Quick Id", QuickIdEdit, 20);
    FirmComboBox = new TComboBox(this, "FirmComboBox");
    FirmComboBox->setGeometry(157, 48, 160, 21);
    FirmLabel = LabelFor(this, "FirmLabel", "&Firm", FirmComboBox, 48);
    ClassModelComboBox = new TComboBox(this, "ClassModelComboBox");
    ClassModelComboBox->setGeometry(157, 76, 160, 21);
    ClassModelLabel = LabelFor(this, "ClassModelLabel", "Class &Model", ClassModelComboBox, 76);
    SubAccountEdit = new TEdit(this, "SubAccountEdit");
    SubAccountEdit->setGeometry(157, 116, 60, 21);
    SubAccountLabel = LabelFor(this, "SubAccountLabel", "&Sub Account", SubAccountEdit, 116);
    CMTAEdit = new TEdit(this, "CMTAEdit");
    CMTAEdit->setGeometry(157, 144, 100, 21);
    CMTALabel = LabelFor(this, "CMTALabel", "CM&TA", CMTAEdit, 144);
    GiveUpFirmComboBox = new TComboBox(this, "GiveUpFirmComboBox");
    GiveUpFirmComboBox->setGeometry(157, 172, 160, 21);
    GiveUpFirmLabel = LabelFor(this, "GiveUpFirmLabel", "&Give-Up Firm", GiveUpFirmComboBox, 172);
    ClientAccountNumberEdit = new TEdit(this, "ClientAccountNumberEdit");
    ClientAccountNumberEdit->setGeometry(157, 200, 160, 21);
    ClientAccountNumberLabel =
        LabelFor(this, "ClientAccountNumberLabel", "Client &Account Number", ClientAccountNumberEdit, 200);
    ManualAllocationCheckBox = new TCheckBox(this, "ManualAllocationCheckBox", "Ma&nual Allocation");
    // Right-to-left layout puts the box after its caption, so the box sits at the right end of the
    // row, on the side of the entry column.
    ManualAllocationCheckBox->setLayoutDirection(Qt::RightToLeft);
    ManualAllocationCheckBox->setGeometry(37, 236, 200, 17);
    ExchangeRecordCheckBox = new TCheckBox(this, "ExchangeRecordCheckBox", "&Exchange Record");
    ExchangeRecordCheckBox->setLayoutDirection(Qt::RightToLeft);
    ExchangeRecordCheckBox->setGeometry(37, 262, 200, 17);

    OverridePostingActionCheckBox =
        new TCheckBox(this, "OverridePostingActionCheckBox", "&Override Posting Action");
    OverridePostingActionCheckBox->setGeometry(333, 20, 190, 17);
    PostingActionComboBox = new TComboBox(this, "PostingActionComboBox");
    PostingActionComboBox->setGeometry(333, 42, 160, 21);
    OverrideAccountTypeCheckBox =
        new TCheckBox(this, "OverrideAccountTypeCheckBox", "O&verride Account Type");
    OverrideAccountTypeCheckBox->setGeometry(333, 80, 190, 17);
    AccountTypeComboBox = new TComboBox(this, "AccountTypeComboBox");
    AccountTypeComboBox->setGeometry(333, 102, 160, 21);
    OverrideHedgeSpecCodeCheckBox =
        new TCheckBox(this, "OverrideHedgeSpecCodeCheckBox", "Ove&rride Hedge Spec Code");
    OverrideHedgeSpecCodeCheckBox->setGeometry(333, 140, 190, 17);
    HedgeSpecCodeComboBox = new TComboBox(this, "HedgeSpecCodeComboBox");
    HedgeSpecCodeComboBox->setGeometry(333, 162, 160, 21);

    // A click both executes OKAction and sets the modal result. The result alone does not close
    // the form: the close query still refuses when OKActionExecute left mMayClose false.
    OKButton = ActionButton(this, "OKButton", OKAction);
    OKButton->setGeometry(372, 334, 75, 25);
    SetButtonModalResult(OKButton, mrOk);
    SetDefaultButton(OKButton);
    CancelButton = new TButton(this, "CancelButton", "&Cancel");
    CancelButton->setGeometry(459, 334, 75, 25);
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButtonClick(); });
    SetButtonModalResult(CancelButton, mrCancel);
    SetCancelButton(CancelButton);

    InstallKeyFilter(CMTAEdit, &TAllocationKeyForm::CMTAEditKeyPress);
    Bind(QuickIdEdit, &QLineEdit::textChanged, &TAllocationKeyForm::QuickIdEditChange);
    Bind(SubAccountEdit, &QLineEdit::textChanged, &TAllocationKeyForm::SubAccountEditChange);
    Bind(CMTAEdit, &QLineEdit::textChanged, &TAllocationKeyForm::CMTAEditChange);
    Bind(ClientAccountNumberEdit, &QLineEdit::textChanged,
         &TAllocationKeyForm::ClientAccountNumberEditChange);
    Bind(FirmComboBox, &QComboBox::currentIndexChanged, &TAllocationKeyForm::FirmComboBoxChange);
    Bind(ClassModelComboBox, &QComboBox::currentIndexChanged, &TAllocationKeyForm::ClassModelComboBoxChange);
    Bind(PostingActionComboBox, &QComboBox::currentIndexChanged,
         &TAllocationKeyForm::PostingActionComboBoxChange);
    Bind(AccountTypeComboBox, &QComboBox::currentIndexChanged,
         &TAllocationKeyForm::AccountTypeComboBoxChange);
    Bind(HedgeSpecCodeComboBox, &QComboBox::currentIndexChanged,
         &TAllocationKeyForm::HedgeSpecCodeComboBoxChange);
    Bind(GiveUpFirmComboBox, &QComboBox::currentIndexChanged, &TAllocationKeyForm::GiveUpFirmComboBoxChange);
    Bind(ManualAllocationCheckBox, &QCheckBox::toggled, &TAllocationKeyForm::ManualAllocationCheckBoxClick);
    Bind(ExchangeRecordCheckBox, &QCheckBox::toggled, &TAllocationKeyForm::ExchangeRecordCheckBoxClick);
    Bind(OverridePostingActionCheckBox, &QCheckBox::toggled,
         &TAllocationKeyForm::OverridePostingActionCheckBoxClick);
    Bind(OverrideAccountTypeCheckBox, &QCheckBox::toggled,
         &TAllocationKeyForm::OverrideAccountTypeCheckBoxClick);
    Bind(OverrideHedgeSpecCodeCheckBox, &QCheckBox::toggled,
         &TAllocationKeyForm::OverrideHedgeSpecCodeCheckBoxClick);

    OnShow = [this] { FormShow(); };
    OnCloseQuery = [this](bool& canClose) { FormCloseQuery(canClose); };
    // Runs OKActionUpdate once so that the OK button has a defined state before the form is first
    // shown.
    ActionList->UpdateActions();
}

// Must be called before the form is shown, because FormShow reads both the key and the mode. A
// null key leaves the form's present key as it is and changes just the mode.
void TAllocationKeyForm::SetData(const SAllocationKey* key, EditBOMode mode)
{
    if (key != nullptr)
        mKey = *key;
    mMode = mode;
}

// Fills the controls from the key, then sets what the mode and the user's access allow, and
// finally checks a stored or copied key for firms that cannot be used.
void TAllocationKeyForm::FormShow()
{
    using namespace BusinessItemCommands;
    // Set before the first control is touched. Filling a list changes its index, and a handler
    // running then would find no matching name and put code 0 in the key.
    mShowing = true;
    // Access is a character, so the comparison is with '3' and not the number 3. It decides here
    // whether the firm list and the exchange record box can be used.
    const bool superUser = mSession.GetUserAccess() == '3';
    QuickIdEdit->setMaxLength(20);
    QuickIdEdit->SetText(mKey.QuickId.c_str());
    ClassModelComboBox->SetItems(SortedNames<TypeClassModel>());
    SelectName<TypeClassModel>(ClassModelComboBox, mKey.ClassModelCode.Get());
    SubAccountEdit->setMaxLength(3);
    // Trailing blanks are removed so that they do not use up the three characters the entry
    // accepts.
    SubAccountEdit->SetText(TrimmedRight(mKey.SubAccount.GetString()));
    CMTALabel->setEnabled(false);
    CMTAEdit->setEnabled(false);

    std::vector<TypeFirmIdentification> firms;
    mSession.GetFirmList(firms);
    std::vector<std::string> codes;
    for (const TypeFirmIdentification& firm : firms)
        codes.emplace_back(firm.c_str());
    std::sort(codes.begin(), codes.end());
    // std::unique removes only neighbouring duplicates, so the sort has to come first. Codes B, A,
    // B become A, B, B and then A, B.
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    const std::string own = mSession.GetUserFirm().c_str();
    // A shown wildcard give-up stays selectable, so that it is kept unless another is picked.
    const bool wildcard =
        mMode != EditBOCreate && mKey.GiveUpFirmBaseKey.Session.Get() == kWildcardGiveUpSession;
    // Starts with the "no give-up" item, then the wildcard if the key has it, then the firms
    // without the user's own. With firms A and B and own firm A, a new key offers the "no give-up"
    // item and B.
    std::vector<std::string> giveUps{kNoGiveUpItem};
    if (wildcard)
        giveUps.emplace_back(kWildcardGiveUpItem);
    for (const std::string& code : codes)
        if (code != own)
            giveUps.push_back(code);
    GiveUpFirmComboBox->SetItems(giveUps);
    FirmComboBox->SetItems(codes);
    // With the selection cleared, a firm symbol that is not in the list leaves index -1, which
    // ValidateFirm takes as "no valid firm".
    FirmComboBox->SetItemIndex(-1);
    SelectComboBoxItem(FirmComboBox, mKey.FirmSymbol.c_str());
    FirmComboBox->setEnabled(superUser);
    FirmLabel->setEnabled(superUser);

    GiveUpFirmComboBox->SetItemIndex(-1);
    // A negative result means the key's give-up symbol is not in the list, for instance a firm
    // that is not stored, the user's own firm or the wildcard.
    if (SelectComboBoxItem(GiveUpFirmComboBox, mKey.GiveUpFirmSymbol.c_str()) < 0)
    {
        if (wildcard)
            SelectComboBoxItem(GiveUpFirmComboBox, kWildcardGiveUpItem);
        else if (mMode == EditBOCreate || mKey.GiveUpFirmBaseKey == ::BaseKey(0, 0))
        {
            // Selecting the item below does not reach GiveUpFirmComboBoxChange while mShowing is
            // set, so the key has to be updated directly to agree with what is shown.
            SetGiveUpFromItem(mSession, kNoGiveUpItem, mKey);
            SelectComboBoxItem(GiveUpFirmComboBox, kNoGiveUpItem);
        }
        // Any other give-up firm stays in the key until the user picks one: one that is not
        // stored is named at once and stops OK (ValidateGiveUpFirm).
    }

    ClientAccountNumberEdit->setMaxLength(40);
    ClientAccountNumberEdit->SetText(mKey.ClientAccountNumber.c_str());
    ManualAllocationCheckBox->SetChecked(mKey.ManualAllocation);
    ExchangeRecordCheckBox->SetChecked(mKey.ExchangeRecord);
    ExchangeRecordCheckBox->setEnabled(superUser);

    OverridePostingActionCheckBox->SetChecked(mKey.OverridePostingAction);
    // Enabled from the key itself, since the check box handler that normally does this is held
    // back during filling. The same goes for the account type and hedge lists.
    PostingActionComboBox->setEnabled(mKey.OverridePostingAction);
    PostingActionComboBox->SetItems(SortedNames<TypePostingAction>());
    SelectName<TypePostingAction>(PostingActionComboBox, mKey.PostingAction.Get());
    OverrideAccountTypeCheckBox->SetChecked(mKey.OverrideAccountType);
    AccountTypeComboBox->setEnabled(mKey.OverrideAccountType);
    AccountTypeComboBox->SetItems(SortedNames<TypeAccountType>());
    SelectName<TypeAccountType>(AccountTypeComboBox, mKey.AccountType.Get());
    OverrideHedgeSpecCodeCheckBox->SetChecked(mKey.OverrideHedgeSpecCode);
    HedgeSpecCodeComboBox->setEnabled(mKey.OverrideHedgeSpecCode);
    HedgeSpecCodeComboBox->SetItems(SortedNames<TypeHedgeSpecCode>());
    SelectName<TypeHedgeSpecCode>(HedgeSpecCodeComboBox, mKey.HedgeSpecCode.Get());

    // Has to follow the setEnabled calls above: they open the firm list to a super user, and
    // modifying must close it again together with the quick id and class model.
    if (mMode == EditBOModify)
    {
        for (QWidget* control : std::initializer_list<QWidget*>{QuickIdLabel, QuickIdEdit, ClassModelLabel,
                                                                ClassModelComboBox, FirmComboBox, FirmLabel})
            control->setEnabled(false);
        SetCaption("Allocation Key - Editing");
    }
    else
        SetCaption("Allocation Key - New Record Creation");
    mShowing = false;
    // Cleared after filling, so OK stays disabled until the user changes something. This holds for
    // a copied key too.
    mChanged = false;
    ActionList->UpdateActions();
    // A stored or copied key whose firm or give-up firm cannot be sent as it is says so at once,
    // not only after a change and OK.
    if (mMode != EditBOCreate)
    {
        // The validator does more than answer: on failure it sets mError and moves the focus, and
        // for a super user's copy it refreshes the key's firm from the list.
        const bool firmValid = ValidateFirm();
        // Focus goes where the problem can be solved: the give-up list if the firm is fine, the
        // firm list if a super user is copying, and otherwise Cancel, because the firm list is
        // disabled.
        QWidget* focus = firmValid                          ? static_cast<QWidget*>(GiveUpFirmComboBox)
                         : superUser && mMode == EditBOCopy ? static_cast<QWidget*>(FirmComboBox)
                                                            : static_cast<QWidget*>(CancelButton);
        // The give-up check is skipped when the firm failed, so mError still holds the firm's
        // message, the one to be shown first.
        if (!firmValid || !ValidateGiveUpFirm())
            AdviseWhenShown(this, mError, "Allocation Key - Data Validation", focus);
    }
}

// The common end of the change handlers: refreshing the actions at once lets OK become enabled
// with the first edit.
void TAllocationKeyForm::Changed()
{
    mChanged = true;
    ActionList->UpdateActions();
}

void TAllocationKeyForm::CMTAEditKeyPress(QObject*, char& key)
{
    // Lets through backspace (8), the asterisk and digits; any other character is replaced by 0,
    // the VCL's way of discarding a key press.
    if (key != 8 && key != '*' && (key < '0' || key > '9'))
        key = 0;
}

// Only marks the form as changed. The typed text is not copied to the key here; ValidateQuickId
// handles it on OK.
void TAllocationKeyForm::QuickIdEditChange()
{
    Changed();
}
void TAllocationKeyForm::FirmComboBoxChange()
{
    Changed();
}
void TAllocationKeyForm::SubAccountEditChange()
{
    Changed();
}
void TAllocationKeyForm::CMTAEditChange()
{
    Changed();
}
void TAllocationKeyForm::ClientAccountNumberEditChange()
{
    Changed();
}

void TAllocationKeyForm::ClassModelComboBoxChange()
{
    mKey.ClassModelCode.Set(IndexOfName<TypeClassModel>(ClassModelComboBox));
    Changed();
}

void TAllocationKeyForm::PostingActionComboBoxChange()
{
    // Compares with the one name that matters: "Closing" gives 1, and any other text, including an
    // empty selection, gives 0.
    mKey.PostingAction.Set(PostingActionComboBox->Text() == "Closing" ? 1 : 0);
    Changed();
}

void TAllocationKeyForm::AccountTypeComboBoxChange()
{
    mKey.AccountType.Set(IndexOfName<TypeAccountType>(AccountTypeComboBox));
    Changed();
}

void TAllocationKeyForm::HedgeSpecCodeComboBoxChange()
{
    mKey.HedgeSpecCode.Set(IndexOfName<TypeHedgeSpecCode>(HedgeSpecCodeComboBox));
    Changed();
}

void TAllocationKeyForm::ManualAllocationCheckBoxClick()
{
    mKey.ManualAllocation = ManualAllocationCheckBox->Checked();
    Changed();
}

void TAllocationKeyForm::ExchangeRecordCheckBoxClick()
{
    mKey.ExchangeRecord = ExchangeRecordCheckBox->Checked();
    Changed();
}

// Switches the flag and the list together. Clearing the box leaves the posting code in the key
// untouched, so ticking it again finds the list and the key as they were.
void TAllocationKeyForm::OverridePostingActionCheckBoxClick()
{
    mKey.OverridePostingAction = OverridePostingActionCheckBox->Checked();
    PostingActionComboBox->setEnabled(OverridePostingActionCheckBox->Checked());
    Changed();
}

void TAllocationKeyForm::OverrideAccountTypeCheckBoxClick()
{
    mKey.OverrideAccountType = OverrideAccountTypeCheckBox->Checked();
    AccountTypeComboBox->setEnabled(OverrideAccountTypeCheckBox->Checked());
    Changed();
}

void TAllocationKeyForm::OverrideHedgeSpecCodeCheckBoxClick()
{
    mKey.OverrideHedgeSpecCode = OverrideHedgeSpecCodeCheckBox->Checked();
    HedgeSpecCodeComboBox->setEnabled(OverrideHedgeSpecCodeCheckBox->Checked());
    Changed();
}

// Hands over the item's text, which may be one of the fixed items rather than a firm code;
// FormShow uses the same call for "no give-up".
void TAllocationKeyForm::GiveUpFirmComboBoxChange()
{
    BusinessItemCommands::SetGiveUpFromItem(mSession, GiveUpFirmComboBox->Text(), mKey);
    Changed();
}

bool TAllocationKeyForm::ValidateQuickId(bool required)
{
    return ValidateEditEntry(mKey.QuickId, QuickIdEdit, QuickIdLabel, "You have to provide valid quick id.",
                             mError, required);
}

bool TAllocationKeyForm::ValidateSubAccount(bool required)
{
    return ValidateEditEntry(mKey.SubAccount, SubAccountEdit, SubAccountLabel,
                             "You have to provide valid subaccount.", mError, required);
}

bool TAllocationKeyForm::ValidateClientAccountNumber(bool required)
{
    return ValidateEditEntry(mKey.ClientAccountNumber, ClientAccountNumberEdit, ClientAccountNumberLabel,
                             "You have to provide valid client account number.", mError, required);
}

// Three cases: an ordinary user's firm is only checked, a super user's firm is only checked while
// modifying, and for a new or copied key it is looked up from the list and written to the key.
bool TAllocationKeyForm::ValidateFirm()
{
    if (mSession.GetUserAccess() != '3')
    {
        // The key keeps the firm preset by the window or taken by the copy: the user's own,
        // which must be stored; a key of another firm is not the user's to change.
        if (!mSession.IsFirmStored(mKey.FirmBaseKey))
            mError = CommandRules::UnstoredFirmAdvice(mSession, "firm", mKey.FirmBaseKey) +
                     ".\nNo command can be sent for this allocation key: press Cancel.";
        else if (!BusinessItemCommands::IsOwnFirm(mSession, mKey.FirmBaseKey))
            mError = "This allocation key belongs to " + CommandRules::FirmText(mSession, mKey.FirmBaseKey) +
                     ".\nOnly the keys of your own firm can be changed: press Cancel.";
        else
            return true;
        SetControlFocus(CancelButton);
        return false;
    }
    if (mMode == EditBOModify)
    {
        // The firm list is disabled while editing, and the key keeps its firm, which must be
        // among the stored firms (shown selected): otherwise the user is told what can be done
        // instead.
        if (FirmComboBox->ItemIndex() >= 0)
            return true;
        mError = "This allocation key names no valid firm.\nThe firm cannot be changed while editing.\n"
                 "Press Cancel, delete it and create it again with a firm.";
        SetControlFocus(CancelButton);
        return false;
    }
    if (FirmComboBox->ItemIndex() < 0)
    {
        mError = "You have to select a firm in order to create valid allocation key";
        SetControlFocus(FirmComboBox);
        return false;
    }
    // The lookup uses the converted code, the same value that is later stored as the symbol, so
    // symbol and base key describe the same firm.
    const TypeFirmIdentification code(FirmComboBox->Text().c_str());
    const ::BaseKey found = mSession.GetFirmBaseKey(code.c_str());
    if (found == ::BaseKey(0, 0))
    {
        mError = "Unable to find data of the firm you have selected";
        SetControlFocus(FirmComboBox);
        return false;
    }
    // Base key and symbol are replaced together and only after the lookup succeeded; a failure
    // above leaves the key's previous firm in place.
    mKey.FirmBaseKey = found;
    mKey.FirmSymbol = code;
    return true;
}

bool TAllocationKeyForm::ValidateGiveUpFirm()
{
    // Checks the key and not the list, because a give-up firm missing from the list stays in the
    // key while the list shows no selection.
    if (CommandRules::IsGiveUpSendable(mSession, mKey.GiveUpFirmBaseKey))
        return true;
    mError = CommandRules::UnstoredFirmAdvice(mSession, "give-up firm", mKey.GiveUpFirmBaseKey) +
             ".\nChoose a give-up firm in the list, or press Cancel.";
    SetControlFocus(GiveUpFirmComboBox);
    return false;
}

bool TAllocationKeyForm::ValidateFirms()
{
    // Turning one side into a std::string makes this a comparison of the characters; two c_str()
    // results would be compared as pointers.
    if (std::string(mKey.FirmSymbol.c_str()) != mKey.GiveUpFirmSymbol.c_str())
        return true;
    mError = "Give-up firm and firm have to be different in order to create valid allocation key";
    SetControlFocus(GiveUpFirmComboBox);
    return false;
}

// Asks the session about the whole key, so quick id and firm must already have been validated into
// it.
bool TAllocationKeyForm::IsAllocationKeyUnique()
{
    if (mSession.IsAllocationKeyUnique(mKey))
        return true;
    mError = "Allocation key is already defined.";
    SetControlFocus(QuickIdEdit);
    return false;
}

// The order matters: ValidateFirms and IsAllocationKeyUnique read values that the earlier checks
// bring up to date. && stops at the first failure, so mError and the focus belong to that one.
bool TAllocationKeyForm::ValidateAllControls()
{
    // Drops a message left by an earlier OK or by the checks made in FormShow.
    mError.clear();
    // While modifying, quick id and class model are disabled, so the quick id and uniqueness
    // checks are left to creating and copying.
    if (mMode == EditBOModify ? !(ValidateFirm() && ValidateGiveUpFirm())
                              : !(ValidateQuickId(true) && ValidateFirm() && ValidateGiveUpFirm() &&
                                  ValidateFirms() && IsAllocationKeyUnique()))
        return false;
    // Both entries are optional, hence false for required.
    return ValidateSubAccount(false) && ValidateClientAccountNumber(false);
}

void TAllocationKeyForm::OKActionExecute(TAction*)
{
    if (!ValidateAllControls())
    {
        Prompt::MessageBox(mError, "Allocation Key - Data Validation", MB_OK | MB_ICONERROR, Handle());
        // Keeps the dialog open for correction, although the button's modal result asks for
        // closing.
        mMayClose = false;
        return;
    }
    const bool modify = mMode == EditBOModify;
    // The parentheses around each ?: are needed, since + binds more tightly and would otherwise
    // pull the preceding text into the condition.
    const std::string text =
        std::string("You are about to ") + (modify ? "change data" : "create new record") +
        "\nAllocation Key: QuickId(" + mKey.QuickId.c_str() + ") - Class Model(" +
        BusinessItemCommands::ClassModelText(mKey.ClassModelCode.Get()) +
        ")\n\nPress OK button to proceed with the " + (modify ? "modification." : "creation.");
    // Anything but OK in the confirmation refuses the close, which returns the user to the form
    // with the entries intact.
    mMayClose =
        Prompt::MessageBox(text, std::string("Allocation Key ") + (modify ? "Modification" : "Creation"),
                           MB_OKCANCEL | MB_ICONINFORMATION, Handle()) == IDOK;
}

void TAllocationKeyForm::OKActionUpdate(TAction* action)
{
    action->SetEnabled(mChanged);
}

// Overrides a refusal left in the flag, so cancelling does not depend on the entries being valid.
void TAllocationKeyForm::CancelButtonClick()
{
    mMayClose = true;
}

// A refusal counts for one attempt. After a failed OK the flag is false, this close is refused,
// and the flag returns to true, so closing the window by other means then works.
void TAllocationKeyForm::FormCloseQuery(bool& canClose)
{
    canClose = mMayClose;
    mMayClose = true;
}
