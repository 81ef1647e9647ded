/*
 * Provides the common window for splitting a trade's volume into allocations: a grid of lines
 * above an entry area. Accept runs ValidateNewAllocation, which checks the entries and stores them
 * in GridData, then the quantity left is recomputed and decides whether the entry area opens
 * again. Edit loads a line back into the entry area and sets Editing and EditedIndex, so that the
 * next Accept replaces this line instead of adding one. CanClose carries a refusal to the close
 * query. Grid rows are one higher than GridData indexes because of the title row.
 */
#include "TAllocationDialog.h"

#include "ActionButton.h"

#include "AllocationKey.h"
#include "CommandRules.h"
#include "DesignScale.h"
#include "EntryValidation.h"
#include "MStringUtil.h"
#include "Prompt.h"
#include "ShortCut.h"
#include "TradeAllocationTypes.h"

#include <QAbstractItemModel>
#include <QFont>

#include <algorithm>
#include <cstdio>
#include <map>

namespace
{
const char* const kValidationCaption = "New Allocation - Data Validation";
// Indexed by grid column. The order must match the cases of GetCellValue; column 0 holds the row
// state and has no title.
const char* const kGridTitles[] = {"",
                                   "Quantity",
                                   "Client Account Number",
                                   "Give-Up To",
                                   "Posting Action",
                                   "Account Type",
                                   "Hedge Spec Code"};

// The label shrinks or grows to its text, which makes its width usable in FitCaptions.
TLabel* Place(TLabel* label, int left, int top)
{
    label->move(left, top);
    label->adjustSize();
    return label;
}

template <class Control> Control* Place(Control* control, int left, int top, int width, int height)
{
    control->setGeometry(left, top, width, height);
    return control;
}

// Bold text is wider, so the label is measured again; otherwise its end could be cut off.
void Bold(TLabel* label)
{
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    label->adjustSize();
}

// Combo boxes keep their items sorted.
void AddSorted(TComboBox* combo, const std::string& text)
{
    combo->addItem(ToQ(text));
    combo->model()->sort(0);
}

// Codes run from 0 to the first empty name, which ends the list. The items are sorted by text, so
// an item's position is not its code. Qt selects the first item added to an empty box, hence the
// cleared selection at the end.
template <class Enum> void AddNames(TComboBox* combo)
{
    for (std::size_t i = 0; *Enum::Name(i) != '\0'; ++i)
        AddSorted(combo, Enum::Name(i));
    combo->setCurrentIndex(-1);
}

// The index of the selected name in the enumeration; -1 without a selection.
template <class Enum> int SelectedCode(const TComboBox* combo)
{
    // Keeps "nothing chosen" apart from code 0, which is a valid code. Callers must test for -1
    // before they narrow the result.
    if (combo->currentIndex() < 0)
        return -1;
    const std::string text = combo->Text();
    for (std::size_t i = 0; *Enum::Name(i) != '\0'; ++i)
        if (text == Enum::Name(i))
            return static_cast<int>(i);
    return 0;
}

} // namespace

// Makes room where a caption runs into its control. The first pass finds the largest shift each
// column needs, the second applies it. For a caption at 200 that is 90 wide, a gap of 4 and a
// control at 280, the shift is 200 + 90 + 4 - 280 = 14, and the other controls starting at 280 in
// the same parent move by 14 too. Once the captions fit, another run moves nothing.
void TAllocationDialog::FitCaptions()
{
    // Controls that start at the same place form a column, and a column moves as one.
    const int gap = DesignScale::Scaled(this, 4);
    std::map<std::pair<QWidget*, int>, int> shifts;
    for (const auto& [caption, control] : CaptionedControls)
    {
        // A new map entry starts at 0, so a column whose captions all fit gets no negative shift.
        // The parent is part of the key because x is relative to it.
        int& shift = shifts[{control->parentWidget(), control->x()}];
        shift = std::max(shift, caption->x() + caption->width() + gap - control->x());
    }
    for (const auto& [caption, control] : CaptionedControls)
    {
        // Each control is listed once and is looked up before it moves, so its x still matches the
        // key of the first pass.
        const int shift = shifts[{control->parentWidget(), control->x()}];
        if (shift <= 0)
            continue;
        // A value label moves at its full width. Other controls give up the shift from their
        // width, so their right edges stay in line.
        if (qobject_cast<TLabel*>(control))
            control->move(control->x() + shift, control->y());
        else
            control->setGeometry(control->x() + shift, control->y(), control->width() - shift,
                                 control->height());
    }
}

// Formats a price kept as an integer with the given number of decimals, and cuts the surplus
// digits without rounding. With value -12345, decimals 4 and shown 2, scale is 10000 and cut is
// 100: 12345 / 10000 gives 1, 2345 / 100 gives 23, and the text is "-1.23".
std::string AllocationPriceText(int64_t value, int decimals, int shown)
{
    uint64_t scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    uint64_t cut = 1;
    for (int i = shown; i < decimals; ++i)
        cut *= 10;
    // Negating as unsigned also works for the smallest int64_t, whose positive counterpart does
    // not fit the signed type.
    const uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    char text[48];
    // The padding keeps leading zeros of the fraction: 10500 with 4 decimals and 2 shown leaves 5,
    // printed as "1.05".
    std::snprintf(text, sizeof text, "%s%llu.%0*llu", value < 0 ? "-" : "",
                  static_cast<unsigned long long>(magnitude / scale), shown,
                  static_cast<unsigned long long>((magnitude % scale) / cut));
    return text;
}

// Builds the controls at fixed design positions. Only the window's height and the Save and Cancel
// buttons depend on clientHeight; these buttons sit 51 above the bottom edge.
TAllocationDialog::TAllocationDialog(QWidget* owner, const std::string& className, HWND ownerWindow,
                                     WindowSession& session, int clientHeight)
    : TForm(owner, className), OwnerWindow(ownerWindow), mSession(session)
{
    SetBorderStyle(bsDialog);
    SetPosition(poOwnerFormCenter);
    SetClientSize(705, clientHeight);
    QFont font("MS Sans Serif");
    font.setPixelSize(11);
    setFont(font);

    TradeDetailsPanel = Place(new TPanel(this, "TradeDetailsPanel"), 0, 0, 705, 65);
    TradeDetailsPanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    TradeDetailsLabel = Place(new TLabel(TradeDetailsPanel, "TradeDetailsLabel", "Trade Details"), 29, 8);
    Bold(TradeDetailsLabel);
    SymbolLabel = Place(new TLabel(TradeDetailsPanel, "SymbolLabel", "Symbol"), 72, 24);
    SymbolValueLabel = Place(new TLabel(TradeDetailsPanel, "SymbolValueLabel"), 115, 24);
    TradeVolumeLabel = Place(new TLabel(TradeDetailsPanel, "TradeVolumeLabel", "Allocation Volume"), 238, 24);
    TradeVolumeValueLabel = Place(new TLabel(TradeDetailsPanel, "TradeVolumeValueLabel"), 331, 24);
    TradePriceLabel = Place(new TLabel(TradeDetailsPanel, "TradePriceLabel", "Allocation Price"), 249, 40);
    TradePriceValueLabel = Place(new TLabel(TradeDetailsPanel, "TradePriceValueLabel"), 331, 40);
    VerbLabel = Place(new TLabel(TradeDetailsPanel, "VerbLabel", "Verb"), 538, 24);
    VerbValueLabel = Place(new TLabel(TradeDetailsPanel, "VerbValueLabel"), 566, 24);

    AllocationGrid = Place(new TDrawGrid(this, "AllocationGrid"), 0, 65, 705, 264);
    AllocationGrid->SetDefaultColWidth(96);
    AllocationGrid->SetColCount(ColumnCount);
    // A title wider than its column (the account number's, in most fonts) widens the column, and
    // the row-state column gives up what its longest state does not need, so that every column
    // stays in view.
    for (int col = 1; col < ColumnCount; ++col)
        AllocationGrid->SetColWidth(col, std::max(AllocationGrid->ColWidth(col),
                                                  AllocationGrid->Canvas().TextWidth(kGridTitles[col]) + 8));
    AllocationGrid->SetColWidth(
        0, std::min(AllocationGrid->ColWidth(0), AllocationGrid->Canvas().TextWidth("New - Edited") + 8));
    AllocationGrid->SetOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goColSizing);
    AllocationGrid->SetFixedCols(1);
    AllocationGrid->SetFixedRows(1);
    // Cell texts are not stored in the grid but fetched from GridData on each paint, so a change
    // to the data needs an Invalidate to show.
    AllocationGrid->OnDrawCell = [this](int col, int row, const QRect& rect, TGridDrawState)
    { AllocationGrid->Canvas().TextRect(rect, rect.left() + 3, rect.top() + 3, GetCellValue(col, row)); };

    ActionList = new TActionList(this);
    auto makeAction = [this](const char* name, const char* caption, TShortCut shortCut, const char* hint)
    {
        auto* action = new TAction(ActionList, name);
        action->SetCaption(caption);
        action->SetShortCut(shortCut);
        action->SetHint(hint);
        return action;
    };
    // VK_F1 + 1 is the F2 key.
    EditAllocationAction = makeAction("EditAllocationAction", "&Edit", ShortCut(VK_F1 + 1, 0),
                                      "Edit|Edit currently selected allocation");
    DeleteAllocationAction = makeAction("DeleteAllocationAction", "&Delete", ShortCut(VK_DELETE, scCtrl),
                                        "Delete|Delete currently selected allocation");
    AcceptAllocationAction = makeAction("AcceptAllocationAction", "&Accept", scNone, "");
    SaveAndExitAction = makeAction("SaveAndExitAction", "&Save && Exit", scNone, "");
    ResetAction = makeAction("ResetAction", "&Reset", scNone, "");
    EditAllocationAction->OnExecute = [this](TAction*) { EditAllocationActionExecute(); };
    AcceptAllocationAction->OnExecute = [this](TAction*) { AcceptAllocationActionExecute(); };
    ResetAction->OnExecute = [this](TAction*) { ResetActionExecute(); };
    // Edit needs a current line in the state New and a user who is not a super user.
    EditAllocationAction->OnUpdate = [this](TAction* action)
    {
        const int index = CurrentIndex();
        action->SetEnabled(index >= 0 && !mSession.IsSuperUser() &&
                           GridData[index].RowState == GridEntry::New);
    };

    auto makeButton = [this](TAction* action, const char* name, int left, int top, int width)
    { return Place(ActionButton(this, name, action), left, top, width, 25); };
    EditAllocationButton = makeButton(EditAllocationAction, "EditAllocationButton", 448, 336, 75);
    DeleteAllocationButton = makeButton(DeleteAllocationAction, "DeleteAllocationButton", 528, 336, 75);
    PopupMenu = new TPopupMenu(this, "PopupMenu");
    PopupMenu->Add(EditAllocationAction, "EditMenuItem");
    PopupMenu->Add(DeleteAllocationAction, "DeleteMenuItem");
    PopupMenu->AttachTo(AllocationGrid);

    QuantityLeftLabel = Place(new TLabel(this, "QuantityLeftLabel", "Left to Allocate"), 18, 361);
    LeftValueLabel = Place(new TLabel(this, "LeftValueLabel"), 115, 361);
    Bold(QuantityLeftLabel);
    Bold(LeftValueLabel);
    Bevel1 = Place(new TBevel(this, "Bevel1"), 18, 382, 663, 171);
    QuickIdLabel = Place(new TLabel(this, "QuickIdLabel", "&Quick Id"), 35, 387);
    QuickIdListBox = Place(new TListBox(this, "QuickIdListBox"), 35, 402, 121, 109);
    QuickIdListBox->SetSorted(true);
    QuickIdListBox->OnClick = [this] { QuickIdListBoxClick(); };
    ClientAccountNumberLabel =
        Place(new TLabel(this, "ClientAccountNumberLabel", "Clie&nt Account"), 200, 402);
    ClientAccountNumberEdit = Place(new TEdit(this, "ClientAccountNumberEdit"), 280, 402, 124, 21);
    SubAccountLabel = Place(new TLabel(this, "SubAccountLabel", "Su&b Account"), 200, 424);
    SubAccountEdit = Place(new TEdit(this, "SubAccountEdit"), 280, 424, 124, 21);
    CMTALabel = Place(new TLabel(this, "CMTALabel", "CM&TA"), 200, 446);
    CMTAEdit = Place(new TEdit(this, "CMTAEdit"), 280, 446, 124, 21);
    // Lets only digits be typed.
    InstallKeyFilter(CMTAEdit, OnlyDigitKey);
    GiveUpToLabel = Place(new TLabel(this, "GiveUpToLabel", "&Give-Up To"), 200, 468);
    GiveUpToComboBox = Place(new TComboBox(this, "GiveUpToComboBox"), 280, 468, 124, 21);
    QuantityLabel = Place(new TLabel(this, "QuantityLabel", "Q&uantity"), 200, 490);
    QuantityEdit = Place(new TEdit(this, "QuantityEdit"), 280, 490, 73, 21);
    PostingActionLabel = Place(new TLabel(this, "PostingActionLabel", "&Posting Action"), 417, 402);
    PostingActionComboBox = Place(new TComboBox(this, "PostingActionComboBox"), 515, 402, 153, 21);
    AccountTypeLabel = Place(new TLabel(this, "AccountTypeLabel", "Acc&ount Type"), 417, 424);
    AccountTypeComboBox = Place(new TComboBox(this, "AccountTypeComboBox"), 515, 424, 153, 21);
    HedgeSpecCodeLabel = Place(new TLabel(this, "HedgeSpecCodeLabel", "&Hedge Spec Code"), 417, 446);
    HedgeSpecCodeComboBox = Place(new TComboBox(this, "HedgeSpecCodeComboBox"), 515, 446, 153, 21);
    // Links each caption to its control, so that the caption's access key moves the focus there.
    QuickIdLabel->SetFocusControl(QuickIdListBox);
    ClientAccountNumberLabel->SetFocusControl(ClientAccountNumberEdit);
    SubAccountLabel->SetFocusControl(SubAccountEdit);
    CMTALabel->SetFocusControl(CMTAEdit);
    GiveUpToLabel->SetFocusControl(GiveUpToComboBox);
    QuantityLabel->SetFocusControl(QuantityEdit);
    PostingActionLabel->SetFocusControl(PostingActionComboBox);
    AccountTypeLabel->SetFocusControl(AccountTypeComboBox);
    HedgeSpecCodeLabel->SetFocusControl(HedgeSpecCodeComboBox);
    // Pairs a caption with the control to its right, for FitCaptions. Quick Id is left out because
    // its caption stands above its list.
    CaptionedControls = {{SymbolLabel, SymbolValueLabel},
                         {TradeVolumeLabel, TradeVolumeValueLabel},
                         {TradePriceLabel, TradePriceValueLabel},
                         {VerbLabel, VerbValueLabel},
                         {QuantityLeftLabel, LeftValueLabel},
                         {ClientAccountNumberLabel, ClientAccountNumberEdit},
                         {SubAccountLabel, SubAccountEdit},
                         {CMTALabel, CMTAEdit},
                         {GiveUpToLabel, GiveUpToComboBox},
                         {QuantityLabel, QuantityEdit},
                         {PostingActionLabel, PostingActionComboBox},
                         {AccountTypeLabel, AccountTypeComboBox},
                         {HedgeSpecCodeLabel, HedgeSpecCodeComboBox}};
    AcceptButton = makeButton(AcceptAllocationAction, "AcceptButton", 515, 511, 70);
    ResetButton = makeButton(ResetAction, "ResetButton", 598, 511, 70);
    // Save runs its action first; the modal result OK then closes when the close query allows.
    SaveButton =
        Place(ActionButton(this, "SaveButton", SaveAndExitAction, mrOk), 523, clientHeight - 51, 75, 25);
    CancelButton = Place(new TButton(this, "CancelButton", "&Cancel"), 608, clientHeight - 51, 75, 25);
    connect(CancelButton, &QAbstractButton::clicked, this,
            [this]()
            {
                // Overrides a refusal that may still be pending, so Cancel is not held back by it.
                CanClose = true;
                SetModalResult(mrCancel);
            });
    // Enter accepts the current entry; it does not save and leave the dialog.
    SetDefaultButton(AcceptButton);
    SetCancelButton(CancelButton);
    ClientAccountNumberEdit->setMaxLength(40);
    SubAccountEdit->setMaxLength(3);
    CMTAEdit->setMaxLength(5);
    QuantityEdit->setMaxLength(10);
    // A refusal counts for one attempt only: the flag is set back at once, so the next close goes
    // through unless it is refused anew.
    OnCloseQuery = [this](bool& canClose)
    {
        canClose = CanClose;
        CanClose = true;
    };
}

void TAllocationDialog::UpdateActions()
{
    for (TAction* action :
         {EditAllocationAction, DeleteAllocationAction, AcceptAllocationAction, SaveAndExitAction})
        action->Update();
}

// Maps the grid's row to an index in GridData. The result is -1 on the title row and on the empty
// row of an empty grid: row 1 gives 0, which is not below a size of 0.
int TAllocationDialog::CurrentIndex() const
{
    const int index = AllocationGrid->Row() - 1;
    return index >= 0 && index < static_cast<int>(GridData.size()) ? index : -1;
}

// Fits the grid to GridData and must run after lines are added or removed. Three lines give four
// rows, including the titles.
void TAllocationDialog::InitAllocationGrid()
{
    AllocationGrid->SetColCount(ColumnCount);
    AllocationGrid->SetRowCount(GridData.empty() ? EmptyRowCount : static_cast<int>(GridData.size()) + 1);
    // The empty row that stands in for no rows is nothing to edit or delete: no current cell shows.
    AllocationGrid->ShowCurrentCell = !GridData.empty();
    AllocationGrid->Invalidate();
}

// Computed afresh from the total and the lines, so replacing an edited line needs no difference
// worked out. Run it after each change to GridData and before PrepareNewAllocationAction, which
// tests the result.
void TAllocationDialog::UpdateQtyToAllocate()
{
    QtyToAllocate = AllocationVolumes::LeftToAllocate(TotalVolume(), GridData);
    LeftValueLabel->SetCaption(std::to_string(QtyToAllocate));
    LeftValueLabel->adjustSize();
}

// Turns one cell into text from the stored command. Columns and rows outside the data give an
// empty text, which also covers the blank row of an empty grid.
std::string TAllocationDialog::GetCellValue(int col, int row) const
{
    if (row == 0)
        return col >= 0 && col < 7 ? kGridTitles[col] : "";
    if (row - 1 >= static_cast<int>(GridData.size()) || col < 1)
        return "";
    const CommandNewAllocation& command = GridData[row - 1].NewAllocation;
    switch (col)
    {
    case 1:
        return std::to_string(command.Volume.Get());
    case 2:
        return command.ClientAccountNumber.GetString();
    case 3:
        // The command holds the firm's key only; the symbol is looked up in the session.
        return mSession.GetFirmSymbol(command.GiveUpFirmBaseKey).GetString();
    case 4:
        return TypePostingAction::Name(command.PostingAction.Get());
    case 5:
        return TypeAccountType::Name(command.AccountType.Get());
    case 6:
        return TypeHedgeSpecCode::Name(command.HedgeSpec.Get());
    default:
        return "";
    }
}

// Adds to the lists without clearing them, so a second call would repeat the items. With
// giveUpRows set, firms named by the caller are added to those from the agreements, so that lines
// giving up to them can show their firm when edited.
void TAllocationDialog::FillLists(bool giveUpRows, const std::vector<std::string>& giveUpFirms)
{
    AddNames<TypePostingAction>(PostingActionComboBox);
    AddNames<TypeAccountType>(AccountTypeComboBox);
    AddNames<TypeHedgeSpecCode>(HedgeSpecCodeComboBox);
    QuickIdListBox->AddItem("<none>");
    std::vector<std::string> quickIds;
    mSession.GetQuickIdList(quickIds);
    for (const std::string& quickId : quickIds)
        QuickIdListBox->AddItem(quickId);
    GiveUpToComboBox->addItem("<none>");
    std::vector<TypeFirmIdentification> firms;
    mSession.GetAgreementFirmList(firms);
    const std::string own = mSession.GetUserFirm().GetString();
    // The user's own firm is not offered as a give-up.
    for (const TypeFirmIdentification& firm : firms)
        if (own != firm.GetString())
            GiveUpToComboBox->addItem(ToQ(firm.GetString()));
    if (giveUpRows)
        for (const std::string& firm : giveUpFirms)
            if (GiveUpToComboBox->findText(ToQ(firm), Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
                GiveUpToComboBox->addItem(ToQ(firm));
    GiveUpToComboBox->model()->sort(0);
    // Adding and sorting can leave an item selected; the box starts without a choice.
    GiveUpToComboBox->setCurrentIndex(-1);
}

// Takes codes, not list positions, and selects by name because the lists are sorted.
void TAllocationDialog::SelectCodes(int hedge, int posting, int account)
{
    SelectComboBoxItem(HedgeSpecCodeComboBox, TypeHedgeSpecCode::Name(static_cast<std::size_t>(hedge)));
    SelectComboBoxItem(PostingActionComboBox, TypePostingAction::Name(static_cast<std::size_t>(posting)));
    SelectComboBoxItem(AccountTypeComboBox, TypeAccountType::Name(static_cast<std::size_t>(account)));
}

// Readies the entry area for the next line, or closes it for a super user or when nothing is left
// to allocate.
void TAllocationDialog::PrepareNewAllocationAction()
{
    // An edit ends here whether the area opens or closes: a line left "Edited" behind a closed,
    // empty entry area could be neither accepted nor saved.
    if (Editing)
    {
        Editing = false;
        EditedIndex = 0;
        AllocationGrid->Invalidate();
    }
    if (mSession.IsSuperUser() || QtyToAllocate == 0)
    {
        DisableAllocationControls();
        return;
    }
    // Enabled first, because a disabled control cannot take the focus.
    EnableAllocationControls();
    ShowDefaultAllocationData();
    SetControlFocus(QuickIdListBox);
}

std::string TAllocationDialog::SelectedQuickId() const
{
    const int index = QuickIdListBox->ItemIndex();
    return index < 0 ? std::string() : QuickIdListBox->Item(index).substr(0, 20);
}

void TAllocationDialog::QuickIdListBoxClick()
{
    const std::string quickId = SelectedQuickId();
    if (IsNone(quickId))
    {
        ShowDefaultAllocationData();
        return;
    }
    AllocationKey key;
    if (!mSession.GetAllocationKey(key, quickId))
        return;
    if (key.OverrideClientAccountNumber())
        ClientAccountNumberEdit->SetText(key.ClientAccountNumber.GetString());
    if (key.OverrideSubAccount())
        SubAccountEdit->SetText(TrimRightBlanks(key.SubAccount.GetString()));
    // Cleared first, so the give-up of a previously chosen key cannot remain. The list holds
    // symbols, so each one is resolved and compared by key.
    GiveUpToComboBox->setCurrentIndex(-1);
    int found = -1;
    for (int i = 0; i < GiveUpToComboBox->count() && found < 0; ++i)
        if (mSession.GetFirmBaseKey(GiveUpToComboBox->Item(i)) == key.GiveUpFirmBaseKey)
            found = i;
    // A give-up firm that is not stored leaves Give-Up To unchosen, without a box: a user going
    // down the list is not stopped at the key, and the focus stays in the list. The give-up is
    // still never dropped without a word: Accept asks for one (ValidateNewAllocation). A stored
    // firm that the list does not hold, and the wildcard (any firm, which no item is), show
    // "<none>", and Accept asks whether to allocate without the give-up.
    if (found >= 0)
        GiveUpToComboBox->setCurrentIndex(found);
    else if (CommandRules::IsGiveUpSendable(mSession, key.GiveUpFirmBaseKey))
        SelectComboBoxItem(GiveUpToComboBox, "<none>");
    if (key.OverrideHedgeSpecCode)
        SelectComboBoxItem(HedgeSpecCodeComboBox, TypeHedgeSpecCode::Name(key.HedgeSpecCode.Get()));
    if (key.OverridePostingAction)
        SelectComboBoxItem(PostingActionComboBox, TypePostingAction::Name(key.PostingAction.Get()));
    if (key.OverrideAccountType)
        SelectComboBoxItem(AccountTypeComboBox, TypeAccountType::Name(key.AccountType.Get()));
}

// Loads the current line into the entry area. The line stays in GridData unchanged until
// ValidateNewAllocation replaces it, so Reset can drop the edit without restoring anything.
void TAllocationDialog::EditAllocationActionExecute()
{
    const int index = CurrentIndex();
    if (index < 0 || GridData[index].IsNew != 1)
        return;
    const CommandNewAllocation& row = GridData[index].NewAllocation;
    EnableAllocationControls();
    if (!(row.AllocationKeyBaseKey == BaseKey()))
    {
        SelectListBoxItem(QuickIdListBox, mSession.GetQuickId(row.AllocationKeyBaseKey));
        if (QuickIdListBox->ItemIndex() < 0)
            SelectListBoxItem(QuickIdListBox, "<none>");
    }
    ClientAccountNumberEdit->SetText(row.ClientAccountNumber.GetString());
    SubAccountEdit->SetText(TrimRightBlanks(row.SubAccount.GetString()));
    if (SelectComboBoxItem(GiveUpToComboBox, mSession.GetFirmSymbol(row.GiveUpFirmBaseKey).GetString()) < 0 ||
        row.GiveUpFirmBaseKey == BaseKey())
        SelectComboBoxItem(GiveUpToComboBox, "<none>");
    SelectCodes(row.HedgeSpec.Get(), row.PostingAction.Get(), row.AccountType.Get());
    QuantityEdit->SetText(std::to_string(row.Volume.Get()));
    // From here on Accept replaces this line. EditedIndex has a meaning only while Editing is
    // true.
    Editing = true;
    EditedIndex = index;
    AllocationGrid->Invalidate();
}

// Ends a running edit and leaves the line with its stored values.
void TAllocationDialog::ResetActionExecute()
{
    if (Editing)
    {
        Editing = false;
        EditedIndex = 0;
        InitAllocationGrid();
    }
    EnableAllocationControls();
}

// ValidateNewAllocation also stores the line. The order then matters: the quantity left must be
// current before PrepareNewAllocationAction tests it, since a line that leaves 0 closes the entry
// area.
void TAllocationDialog::AcceptAllocationActionExecute()
{
    if (!ValidateNewAllocation())
        return;
    InitAllocationGrid();
    UpdateQtyToAllocate();
    PrepareNewAllocationAction();
}

std::string TAllocationDialog::UnsendableGiveUpAdvice(const std::string& quickId,
                                                      const AllocationKey& key) const
{
    return "Allocation key " + quickId + ": " +
           CommandRules::UnstoredFirmAdvice(mSession, "give-up firm", key.GiveUpFirmBaseKey) +
           ".\nChoose a give-up firm.";
}

std::string TAllocationDialog::GiveUpNotSentQuestion(const std::string& quickId) const
{
    AllocationKey key;
    if (!mSession.GetAllocationKey(key, quickId))
        return std::string();
    const BaseKey& firm = key.GiveUpFirmBaseKey;
    if (CommandRules::IsAnyGiveUpFirm(firm))
        return CommandRules::AnyGiveUpFirmText(quickId) +
               ", so no give-up is sent with this allocation.\nAccept the allocation without a give-up?";
    // None, the user's own firm (sent as none) and a firm that is not stored (Accept asks for a
    // choice first) are not this case.
    if (firm == BaseKey() || firm == mSession.GetUserFirmBaseKey() || !mSession.IsFirmStored(firm))
        return std::string();
    for (int i = 0; i < GiveUpToComboBox->count(); ++i)
        if (mSession.GetFirmBaseKey(GiveUpToComboBox->Item(i)) == firm)
            return std::string(); // in the list: "<none>" there is the user's choice
    return "Allocation key " + quickId + " gives up to the " + CommandRules::FirmText(mSession, firm) +
           ", which is not in the Give-Up To list, so no give-up is sent with this allocation.\nAccept the "
           "allocation without a give-up?";
}

// With a null focus the focus stays where it is. Otherwise it is set before the box opens, so the
// user returns to the control in question.
void TAllocationDialog::Warn(const std::string& text, QWidget* focus)
{
    if (focus)
        SetControlFocus(focus);
    Prompt::MessageBox(text, kValidationCaption, MB_OK | MB_ICONERROR, Handle());
}

// Builds a command from the entry area and stores it in GridData, as a new line or in place of the
// edited one. The checks stop at the first failure with a message, and until all have passed
// GridData and Editing stay untouched, so the user can correct the entry and accept again.
bool TAllocationDialog::ValidateNewAllocation()
{
    CommandNewAllocation command;
    bool valid =
        ValidateEditEntry(command.ClientAccountNumber, ClientAccountNumberEdit, ClientAccountNumberLabel,
                          "You have to provide valid client account number.", ErrorText, false);
    if (valid)
        valid = ValidateEditEntry(command.SubAccount, SubAccountEdit, SubAccountLabel,
                                  "You have to provide valid sub account.", ErrorText, SubAccountRequired());
    if (valid)
    {
        // The entry check and CheckQuantity share ErrorText, so the quantity counts as valid when
        // that text is empty, whatever the entry check returned.
        ValidateEditEntry(command.Volume, QuantityEdit, QuantityLabel,
                          "You have to provide a valid allocated quantity.", ErrorText, true);
        CheckQuantity(command);
        valid = ErrorText.empty();
    }
    if (!valid)
    {
        Warn(ErrorText, nullptr);
        return false;
    }
    command.FirmBaseKey = mSession.GetUserFirmBaseKey();
    const std::string quickId = SelectedQuickId();
    if (!quickId.empty() && !IsNone(quickId))
    {
        // The command keeps both the key's identity and the quick id as text.
        command.AllocationKeyBaseKey = mSession.GetAllocationKeyBaseKey(quickId);
        command.QuickId = quickId.c_str();
        AllocationKey key;
        // An empty Give-Up To box is refused here only when the key names a firm that cannot be
        // sent. This is the stop that QuickIdListBoxClick puts off.
        if (GiveUpToComboBox->currentIndex() < 0 && mSession.GetAllocationKey(key, quickId) &&
            !CommandRules::IsGiveUpSendable(mSession, key.GiveUpFirmBaseKey))
        {
            Warn(UnsendableGiveUpAdvice(quickId, key), GiveUpToComboBox);
            return false;
        }
    }
    const int posting = SelectedCode<TypePostingAction>(PostingActionComboBox);
    // Tested before the cast, which would turn -1 into 255.
    if (posting < 0)
    {
        Warn("You have to select a posting action", PostingActionComboBox);
        return false;
    }
    command.PostingAction.Set(static_cast<unsigned char>(posting));
    const int account = SelectedCode<TypeAccountType>(AccountTypeComboBox);
    if (account < 0)
    {
        Warn("You have to select an account type", AccountTypeComboBox);
        return false;
    }
    command.AccountType.Set(static_cast<unsigned char>(account));
    // Without a real choice the key keeps its default value, which the test further down reads as
    // "no give-up".
    if (GiveUpToComboBox->currentIndex() >= 0 && !IsNone(GiveUpToComboBox->Text()))
        command.GiveUpFirmBaseKey = mSession.GetFirmBaseKey(GiveUpToComboBox->Text());
    const int hedge = SelectedCode<TypeHedgeSpecCode>(HedgeSpecCodeComboBox);
    if (hedge < 0)
    {
        Warn("You have to select a hedge spec code", HedgeSpecCodeComboBox);
        return false;
    }
    command.HedgeSpec.Set(static_cast<unsigned char>(hedge));
    // A key giving up to a firm the list does not hold, or to any firm, leaves "<none>": the
    // allocation would go without the key's give-up. Said here, and the user decides.
    if (command.GiveUpFirmBaseKey == BaseKey() && !quickId.empty() && !IsNone(quickId))
        if (const std::string question = GiveUpNotSentQuestion(quickId);
            !question.empty() &&
            Prompt::MessageBox(question, kValidationCaption, MB_YESNO | MB_ICONWARNING, Handle()) != IDYES)
        {
            // Any answer but Yes stores nothing and leads back to the give-up choice.
            SetControlFocus(GiveUpToComboBox);
            return false;
        }
    // Runs once all the checks have passed and before the command is copied into the grid's data.
    CompleteCommand(command);
    if (Editing)
    {
        // The edited line keeps its place. Both edit fields are reset, so the next Accept adds a
        // line.
        GridData[static_cast<std::size_t>(EditedIndex)] = GridEntry(command);
        Editing = false;
        EditedIndex = 0;
    }
    else
        GridData.emplace_back(command);
    return true;
}

// Settles an open edit and returns true when the caller may go on. Yes stores the edit through
// ValidateNewAllocation, No drops it and keeps the line as it was. It does not recompute the
// quantity left or rebuild the grid.
bool TAllocationDialog::ApplyPendingEdit()
{
    if (!Editing)
        return true;
    const int answer =
        Prompt::MessageBox("You have started to edit an allocation.\nDo you want to apply the changes ?",
                           "Allocation - Data Validation", MB_YESNO | MB_ICONQUESTION, Handle());
    if (answer == IDYES && !ValidateNewAllocation())
    {
        // The entry was refused: the pending close is stopped through CanClose, and Editing stays
        // true so that the user can correct the line.
        CanClose = false;
        return false;
    }
    // Needed for the answer No; after a successful Yes the edit has already ended.
    Editing = false;
    EditedIndex = 0;
    return true;
}
