/*
 * Edits the column filters and alerts of one window in a dialog, on a working copy that replaces
 * the window's filter set only when OK passes validation. FormShow fills the controls from that
 * copy; checking a column adds a filter to it, and ShowColumnData loads a filter into the operator
 * group and the value panel lent by the tools form. Edits in that panel come back as messages,
 * which ChangeSelected applies to the selected column's filter. mReacting is false while code sets
 * the operator group, and handlers that test it then return at once. mMayClose carries OK's
 * outcome to FormCloseQuery.
 */
#include "TFilterForm.h"

#include "ExecutablePath.h"
#include "FormHelpers.h"
#include "InterfaceContainer.h"
#include "Prompt.h"
#include "TFilterToolsForm.h"
#include "WaitCursor.h"

#include <QRadioButton>

#include <algorithm>
#include <unordered_set>

using FormHelpers::MakeAction;

namespace
{
// The position is relative to the parent: (16, 24) in AlertsGroupBox, itself at (16, 344), lies at
// (32, 368) on the form.
TCheckBox* CheckBox(QWidget* parent, const std::string& name, const std::string& caption, int x, int y,
                    int width = 250, int height = 17)
{
    auto* box = new TCheckBox(parent, name, caption);
    box->setGeometry(x, y, width, height);
    return box;
}
} // namespace

// mWindowFilter points into the view, so the view must outlive the form. Only the layout and the
// handlers are set up here; the contents come with FormShow.
TFilterForm::TFilterForm(QWidget* owner, InterfaceView* view, TitleManager* titles, bool alertsAllowed)
    : TForm(owner, "TFilterForm"), mView(view), mTitles(titles), mValueLists(view->GetValueListCache()),
      mAlertsAllowed(alertsAllowed), mWindowFilter(&view->GetFilter()), mWorking(view->GetFilter())
{
    setObjectName("FilterForm");
    SetCaption("Filter Definition Form");
    SetBorderStyle(bsDialog);
    SetPosition(poOwnerFormCenter);
    SetClientSize(739, 474);

    using F = TFilterForm;
    ActionList = new TActionList(this, "ActionList");
    OKAction = MakeAction(this, ActionList, "OKAction", "O&K", &F::OKActionExecute, &F::CanOK);
    ClearAllFiltersAction = MakeAction(this, ActionList, "ClearAllFiltersAction", "Cl&ear All",
                                       &F::ClearAllFiltersActionExecute, &F::CanClearAll);
    FilterNegationAction = MakeAction(this, ActionList, "FilterNegationAction", "&Filter Negation",
                                      &F::FilterNegationActionExecute, &F::CanNegate);

    Bevel1 = new TBevel(this, "Bevel1");
    Bevel1->setGeometry(16, 19, 706, 318);
    ColumnLabel = new TLabel(this, "ColumnLabel", "C&olumns");
    ColumnLabel->setGeometry(32, 30, 100, 16);
    ColumnCheckListBox = new TCheckListBox(this, "ColumnCheckListBox");
    // 12 pixels narrower than designed: the condition group beside it needs them for its caption.
    ColumnCheckListBox->setGeometry(32, 46, 278, 203);
    ColumnCheckListBox->SetSorted(true);
    ColumnLabel->SetFocusControl(ColumnCheckListBox);
    // The captions must stay in the order of OperatorId: an item's index is cast to the operator
    // when clicked, and the operator back to an index when shown. Item 2, "=", is thus
    // OperatorEqual.
    BoolOperatorsRadioGroup = new TRadioGroup(this, "BoolOperatorsRadioGroup", "Filter Con&dition",
                                              {"<", "<=", "=", ">=", ">", "Between", "Having", "Is Like"});
    BoolOperatorsRadioGroup->setGeometry(313, 46, 108, 203);
    FilterValuesPanel = new TPanel(this, "FilterValuesPanel");
    FilterValuesPanel->setGeometry(425, 46, 281, 227);
    FilterValuesPanel->setFrameShadow(QFrame::Sunken);
    NegationCheckBox = CheckBox(this, "NegationCheckBox", "&Negation", 325, 256, 96);
    CompareWithColumnValueCheckBox =
        CheckBox(this, "CompareWithColumnValueCheckBox", "Compare with other colu&mn's value", 32, 256, 280);
    DeltaNowMinusTimeValueCheckBox = CheckBox(this, "DeltaNowMinusTimeValueCheckBox",
                                              "Use delta (now - column value) for comparison", 32, 280, 280);
    Bevel2 = new TBevel(this, "Bevel2");
    Bevel2->setGeometry(32, 304, 673, 2);
    FilterNegationCheckBox = CheckBox(this, "FilterNegationCheckBox", "&Filter Negation", 32, 312, 200);
    FilterNegationCheckBox->SetAction(FilterNegationAction);

    AlertsGroupBox = new TGroupBox(this, "AlertsGroupBox", "Alerts");
    AlertsGroupBox->setGeometry(16, 344, 706, 81);
    EnableSoundAlertCheckBox =
        CheckBox(AlertsGroupBox, "EnableSoundAlertCheckBox", "Enable Sound Alert", 16, 24, 130);
    SoundFilenameLabel = new TLabel(AlertsGroupBox, "SoundFilenameLabel", "Sound filename:");
    SoundFilenameLabel->setGeometry(155, 26, 100, 16);
    SoundAlertFilenameEdit = new TEdit(AlertsGroupBox, "SoundAlertFilenameEdit");
    SoundAlertFilenameEdit->setGeometry(259, 22, 298, 21);
    SoundAlertFilenameEdit->SetHoldsPath(true);
    ChooseSoundAlertFilenameButton = new TButton(AlertsGroupBox, "ChooseSoundAlertFilenameButton", "...");
    ChooseSoundAlertFilenameButton->setGeometry(563, 21, 25, 21);
    EnablePopupAlertCheckbox =
        CheckBox(AlertsGroupBox, "EnablePopupAlertCheckbox", "Enable Popup Alert", 16, 50, 130);
    WarningMessageLabel = new TLabel(AlertsGroupBox, "WarningMessageLabel", "Warning Message:");
    WarningMessageLabel->setGeometry(155, 52, 100, 16);
    PopupAlertMessageEdit = new TEdit(AlertsGroupBox, "PopupAlertMessageEdit");
    PopupAlertMessageEdit->setGeometry(259, 48, 298, 21);

    ClearAllFiltersButton = ActionButton(this, "ClearAllFiltersButton", ClearAllFiltersAction);
    ClearAllFiltersButton->setGeometry(24, 440, 81, 25);
    OKButton = ActionButton(this, "OKButton", OKAction);
    OKButton->setGeometry(560, 440, 75, 25);
    OKButton->ModalResult = mrOk;
    SetButtonModalResult(OKButton, mrOk);
    SetDefaultButton(OKButton);
    CancelButton = new TButton(this, "CancelButton", "&Cancel");
    CancelButton->setGeometry(648, 440, 75, 25);
    CancelButton->ModalResult = mrCancel;
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButtonClick(); });
    SetButtonModalResult(CancelButton, mrCancel);
    SetCancelButton(CancelButton);

    ColumnCheckListBox->OnClickCheck = [this](int index) { ColumnCheckListBoxClickCheck(index); };
    // Fires on any change of the current row, from code too. Code that shows the column itself
    // therefore blocks the list's signals while it sets the row.
    connect(ColumnCheckListBox, &QListWidget::currentRowChanged, this, [this] { ColumnCheckListBoxClick(); });
    BoolOperatorsRadioGroup->OnClick = [this] { BoolOperatorsRadioGroupClick(); };
    // Qt emits clicked for the user's clicks but not for setChecked, so loading a filter does not
    // run these handlers. FormShow calls the two alert handlers directly because it needs their
    // effect.
    connect(NegationCheckBox, &QCheckBox::clicked, this, [this] { NegationCheckBoxClick(); });
    connect(CompareWithColumnValueCheckBox, &QCheckBox::clicked, this,
            [this] { CompareWithColumnValueCheckBoxClick(); });
    connect(DeltaNowMinusTimeValueCheckBox, &QCheckBox::clicked, this,
            [this] { DeltaNowMinusTimeValueCheckBoxClick(); });
    connect(EnableSoundAlertCheckBox, &QCheckBox::clicked, this, [this] { EnableSoundAlertCheckBoxClick(); });
    connect(EnablePopupAlertCheckbox, &QCheckBox::clicked, this, [this] { EnablePopupAlertCheckboxClick(); });
    connect(SoundAlertFilenameEdit, &QLineEdit::textEdited, this, [this] { mModified = true; });
    connect(PopupAlertMessageEdit, &QLineEdit::textEdited, this, [this] { mModified = true; });
    connect(ChooseSoundAlertFilenameButton, &QPushButton::clicked, this,
            [this] { ChooseSoundAlertFilenameButtonClick(); });

    // This and the following messages carry edits in the value panel to the selected column's
    // filter. Here the first parameter is the row whose check changed: a checked text is appended
    // to ValueList, and an unchecked one is erased at its first match, if there is one.
    SetMessageHandler(WM_FILTER_VALUE_CHECKED,
                      [this](WPARAM w, LPARAM)
                      {
                          const std::string text = mTools->ValueCheckListBox->Item(static_cast<int>(w));
                          const bool checked = mTools->ValueCheckListBox->Checked(static_cast<int>(w));
                          return ChangeSelected(
                              [&text, checked](ColumnFilter& f)
                              {
                                  if (checked)
                                      f.ValueList.push_back(text);
                                  else if (auto it = std::find(f.ValueList.begin(), f.ValueList.end(), text);
                                           it != f.ValueList.end())
                                      f.ValueList.erase(it);
                              });
                      });
    SetMessageHandler(
        WM_FILTER_VALUE_CHANGED, [this](WPARAM, LPARAM)
        { return ChangeSelected([this](ColumnFilter& f) { f.Value = mTools->ValueEdit->Text(); }); });
    SetMessageHandler(
        WM_FILTER_MIN_VALUE_CHANGED, [this](WPARAM, LPARAM)
        { return ChangeSelected([this](ColumnFilter& f) { f.Minimum = mTools->MinValueEdit->Text(); }); });
    SetMessageHandler(
        WM_FILTER_MAX_VALUE_CHANGED, [this](WPARAM, LPARAM)
        { return ChangeSelected([this](ColumnFilter& f) { f.Maximum = mTools->MaxValueEdit->Text(); }); });
    SetMessageHandler(WM_FILTER_MIN_VALUE_INCLUDED,
                      [this](WPARAM, LPARAM)
                      {
                          return ChangeSelected(
                              [this](ColumnFilter& f)
                              { f.MinimumIncluded = mTools->MinValueIncludedCheckBox->Checked(); });
                      });
    SetMessageHandler(WM_FILTER_MAX_VALUE_INCLUDED,
                      [this](WPARAM, LPARAM)
                      {
                          return ChangeSelected(
                              [this](ColumnFilter& f)
                              { f.MaximumIncluded = mTools->MaxValueIncludedCheckBox->Checked(); });
                      });
    SetMessageHandler(
        WM_FILTER_IS_LIKE_VALUE_CHANGED, [this](WPARAM, LPARAM)
        { return ChangeSelected([this](ColumnFilter& f) { f.Value = mTools->IsLikeValueEdit->Text(); }); });
    SetMessageHandler(WM_FILTER_ACCEPT_NULL_VALUE,
                      [this](WPARAM, LPARAM)
                      {
                          return ChangeSelected(
                              [this](ColumnFilter& f)
                              { f.AcceptNull = mTools->AcceptNullValueCheckBox->Checked(); });
                      });
    SetMessageHandler(
        WM_FILTER_COLUMN_SELECTED,
        [this](WPARAM w, LPARAM)
        {
            // The list shows user titles, but the filter keeps the default title, which
            // ValidateFilterData later turns into a column index.
            const std::string field = DefaultTitle(mTools->ColumnListBox->Item(static_cast<int>(w)));
            return ChangeSelected([&field](ColumnFilter& f) { f.ComparedColumnDefaultTitle = field; });
        });
    SetMessageHandler(WM_FILTER_SEARCH_OPERATOR, [this](WPARAM w, LPARAM)
                      { return ChangeSelected([w](ColumnFilter& f) { f.SearchOperator = w == 0; }); });

    OnShow = [this] { FormShow(); };
    OnCloseQuery = [this](bool& canClose) { FormCloseQuery(canClose); };
}

TFilterForm::~TFilterForm()
{
    // The panels belong to the tools form: hand them back before this form's widgets go.
    if (mTools != nullptr)
        mTools->ResetFilterValuesPanel();
}

// Turns a title shown in the list into the default title, under which the filters are kept.
// Without a title manager the two are taken to be the same.
std::string TFilterForm::DefaultTitle(const std::string& title) const
{
    return mTitles != nullptr ? mTitles->GetDefaultTitle(title) : title;
}

std::string TFilterForm::UserTitle(const std::string& field) const
{
    return mTitles != nullptr ? mTitles->GetTitle(field) : field;
}

// A column the view does not know has a negative index and gets EditInterfaceNone; the test also
// keeps -1 from becoming a huge index in the unsigned cast.
EditInterfaceType TFilterForm::KindOf(const std::string& field) const
{
    const int64_t index = mView->get_TitleIndex(field);
    return index < 0 ? EditInterfaceNone : mView->GetInterfaceType(static_cast<uint64_t>(index));
}

// Finds the filter by the selected row's title, not by its number, since the sorted list and
// mWorking.Filters may differ in order. Callers must expect null, as when no row is selected, and
// must not use the pointer after a filter is added or removed.
ColumnFilter* TFilterForm::SelectedFilter()
{
    const int row = ColumnCheckListBox->ItemIndex();
    if (row < 0)
        return nullptr;
    return FindColumnFilter(mWorking, DefaultTitle(ColumnCheckListBox->Item(row)));
}

// Common path of the value panel's messages: without a filter for the selected column nothing
// changes and mModified stays as it is. The result is 0 either way.
LRESULT TFilterForm::ChangeSelected(const std::function<void(ColumnFilter&)>& change)
{
    ColumnFilter* filter = SelectedFilter();
    if (filter == nullptr)
        return 0;
    change(*filter);
    mModified = true;
    return 0;
}

bool TFilterForm::CanClearAll() const
{
    for (int i = 0; i < ColumnCheckListBox->count(); ++i)
        if (ColumnCheckListBox->Checked(i))
            return true;
    return false;
}

// Rebuilds the column list and loads the working filters into the controls. The row to select
// comes from the first filter of the window's set, where FormCloseQuery stored it; -1 stands for
// an empty set.
void TFilterForm::FormShow()
{
    const FilterData& window = *mWindowFilter;
    const int64_t position = window.empty() ? -1 : window.Filters.front().ListPosition;
    mView->ClearAllFilterData();
    ColumnCheckListBox->clear();
    QStringList titles;
    for (const std::string& field : mView->GetTitleFormat().get_Titles())
    {
        const std::string title = UserTitle(field);
        if (!title.empty())
            titles << ToQ(title);
    }
    ColumnCheckListBox->addItems(titles);
    ColumnCheckListBox->sortItems();
    for (int i = 0; i < ColumnCheckListBox->count(); ++i)
    {
        const std::string text = ColumnCheckListBox->Item(i);
        ColumnCheckListBox->SetChecked(i, std::any_of(mWorking.Filters.begin(), mWorking.Filters.end(),
                                                      [this, &text](const ColumnFilter& f)
                                                      { return UserTitle(f.ColumnDefaultTitle) == text; }));
    }
    // ShowColumnData shows an equality test on a time difference in the single value edit, not in
    // the check list, so the first listed value is copied to Value: a ValueList of "00:05:00" and
    // "00:10:00" gives "00:05:00".
    for (ColumnFilter& filter : mWorking.Filters)
        if (filter.Operator == OperatorEqual && filter.DeltaTime && !filter.ValueList.empty())
            filter.Value = filter.ValueList.front();
    FilterNegationAction->SetChecked(mView->GetFilterNegation());
    DeltaNowMinusTimeValueCheckBox->setEnabled(false);
    EnableSoundAlertCheckBox->setChecked(mWorking.SoundAlertEnabled);
    EnablePopupAlertCheckbox->setChecked(mWorking.PopupAlertEnabled);
    SoundAlertFilenameEdit->SetText(mWorking.SoundAlertFileName);
    PopupAlertMessageEdit->SetText(mWorking.PopupAlertMessage);
    if (mAlertsAllowed)
    {
        // setChecked above did not run the click handlers, so they are called here to enable the
        // fields of an alert that is on and to empty and disable those of one that is off.
        EnableSoundAlertCheckBoxClick();
        EnablePopupAlertCheckboxClick();
    }
    else
        HideAlertsControls();
    BoolOperatorsRadioGroup->setEnabled(false);
    NegationCheckBox->setEnabled(false);
    CompareWithColumnValueCheckBox->setEnabled(false);
    mReacting = true;
    // The stored row may no longer exist: row 7 in a list of 5 columns is not set, and the column
    // controls are reset instead. Signals are blocked so that ColumnCheckListBoxClick runs once,
    // by the call below.
    if (position >= 0 && position < ColumnCheckListBox->count())
    {
        const QSignalBlocker block(ColumnCheckListBox);
        ColumnCheckListBox->SetItemIndex(static_cast<int>(position));
    }
    if (position >= 0 && position < ColumnCheckListBox->count())
        ColumnCheckListBoxClick();
    else
        ResetColumnData();
    // Cleared after the loading, because the alert handlers called above set it although the user
    // has changed nothing yet.
    mModified = false;
    ActionList->UpdateActions();
}

// Hides the alert group and the time difference box and closes the gaps. The moves are relative to
// the present positions, so mAlertsHidden lets them happen only once; showing the form again would
// otherwise shift the controls further.
void TFilterForm::HideAlertsControls()
{
    if (mAlertsHidden)
        return;
    mAlertsHidden = true;
    // In design pixels h is first 17, the height of the hidden box: Bevel2 goes from 304 to 287
    // and Bevel1 shrinks from 318 to 301. With the group's 81 added h is 98, so the buttons go
    // from 440 to 342 and the client height from 474 to 376.
    int h = DeltaNowMinusTimeValueCheckBox->height();
    DeltaNowMinusTimeValueCheckBox->setEnabled(false);
    DeltaNowMinusTimeValueCheckBox->hide();
    Bevel2->move(Bevel2->x(), Bevel2->y() - h);
    FilterNegationCheckBox->move(FilterNegationCheckBox->x(), FilterNegationCheckBox->y() - h);
    Bevel1->resize(Bevel1->width(), Bevel1->height() - h);
    h += AlertsGroupBox->height();
    AlertsGroupBox->setEnabled(false);
    AlertsGroupBox->hide();
    for (QWidget* button : {static_cast<QWidget*>(ClearAllFiltersButton), static_cast<QWidget*>(OKButton),
                            static_cast<QWidget*>(CancelButton)})
        button->move(button->x(), button->y() - h);
    SetClientSize(ClientWidth(), ClientHeight() - h);
}

// Puts the column controls into the state for a column without a filter. mReacting is off
// meanwhile, so that clearing the operator group cannot store -1 as the selected filter's
// operator. It is true afterwards, whatever it was before the call.
void TFilterForm::ResetColumnData()
{
    mReacting = false;
    BoolOperatorsRadioGroup->SetItemIndex(-1);
    BoolOperatorsRadioGroup->setEnabled(false);
    for (TCheckBox* box : {NegationCheckBox, CompareWithColumnValueCheckBox, DeltaNowMinusTimeValueCheckBox})
    {
        box->setChecked(false);
        box->setEnabled(false);
    }
    if (mTools != nullptr)
        mTools->ResetFilterValuesPanel();
    mReacting = true;
}

// op is the button's position in the order findChildren returns them, which has to match the
// operator ids; an index outside the group is ignored.
void TFilterForm::EnableOperation(int op, bool enabled)
{
    const QList<QRadioButton*> buttons = BoolOperatorsRadioGroup->findChildren<QRadioButton*>();
    if (op >= 0 && op < buttons.size())
        buttons[op]->setEnabled(enabled);
}

void TFilterForm::EnableAllOperations()
{
    for (QRadioButton* button : BoolOperatorsRadioGroup->findChildren<QRadioButton*>())
        button->setEnabled(true);
}

// Loads one column's filter into the operator group, the check boxes and the value panel. A column
// without a filter is shown as an empty one, and mWorking gets no entry for it.
void TFilterForm::ShowColumnData(const std::string& field)
{
    BoolOperatorsRadioGroup->setEnabled(true);
    NegationCheckBox->setEnabled(true);
    CompareWithColumnValueCheckBox->setEnabled(true);
    const ColumnFilter* found = FindColumnFilter(mWorking, field);
    // A copy, because FillValueList may prune mWorking while this runs, and the entry found points
    // to could change or go.
    ColumnFilter filter = found != nullptr ? *found : ColumnFilter();
    if (found == nullptr)
        filter.ColumnDefaultTitle = field;
    const bool hasOperator = filter.Operator >= OperatorLess && filter.Operator <= OperatorIsLike;
    mReacting = false;
    BoolOperatorsRadioGroup->SetItemIndex(hasOperator ? static_cast<int>(filter.Operator) : -1);
    NegationCheckBox->setChecked(filter.Negation);
    CompareWithColumnValueCheckBox->setChecked(filter.CompareWithColumn);
    mReacting = true;
    if (mTools == nullptr)
        return;
    // From here to ResumeNotification the panel's controls are set from the filter. No path
    // between the two returns, and a new case must keep it so, or ResumeNotification would be
    // skipped.
    mTools->StopNotification();
    mTools->UpdateFilterValuesPanel(filter.Operator, FilterValuesPanel, filter.CompareWithColumn,
                                    filter.DeltaTime);
    const EditInterfaceType kind = KindOf(field);
    if (filter.CompareWithColumn)
    {
        CompareWithColumnValueCheckBox->setEnabled(true);
        DeltaNowMinusTimeValueCheckBox->setEnabled(false);
        DeltaNowMinusTimeValueCheckBox->setChecked(false);
        TListBox* columns = mTools->ColumnListBox;
        columns->clear();
        // A column is compared only with columns of its own kind: a time column is offered the
        // time columns, itself included. A choice or set column is offered itself alone, and for a
        // column of no kind the list stays empty.
        if (kind == EditInterfaceChoice || kind == EditInterfaceSet)
            columns->AddItem(UserTitle(field));
        else if (kind != EditInterfaceNone)
            for (const std::string& other : mView->GetTitleFormat().get_Titles())
                if (KindOf(other) == kind)
                    columns->AddItem(UserTitle(other));
        columns->SetItemIndex(-1);
        for (int i = 0; i < columns->count(); ++i)
            if (DefaultTitle(columns->Item(i)) == filter.ComparedColumnDefaultTitle)
            {
                columns->SetItemIndex(i);
                break;
            }
    }
    else
    {
        mTools->ColumnListBox->SetItemIndex(-1);
        // The difference from now is offered only for the two time kinds. It and the comparison
        // with another column exclude each other, so while one is checked the other is disabled.
        DeltaNowMinusTimeValueCheckBox->setEnabled(kind == EditInterfaceTime ||
                                                   kind == EditInterfaceDateTime);
        DeltaNowMinusTimeValueCheckBox->setChecked(filter.DeltaTime);
        CompareWithColumnValueCheckBox->setEnabled(!filter.DeltaTime);
        if (filter.DeltaTime)
            CompareWithColumnValueCheckBox->setChecked(false);
        // The operator decides which controls are filled: one value for the order operators and
        // Having, two bounds with their inclusion flags for Between, a mask for Is Like and a
        // check list for equality. Equality on a time difference takes the single value instead,
        // without the choice to accept nulls.
        switch (filter.Operator)
        {
        case OperatorLess:
        case OperatorLessOrEqual:
        case OperatorGreaterOrEqual:
        case OperatorGreater:
        case OperatorHaving:
            mTools->ValueEdit->SetText(filter.Value);
            mTools->AcceptNullValueCheckBox->setVisible(true);
            mTools->AcceptNullValueCheckBox->setChecked(filter.AcceptNull);
            // Item 0 stands for true and item 1 for false; the handler of
            // WM_FILTER_SEARCH_OPERATOR reads its parameter by the same rule.
            mTools->mpSearchOperatorRadioGroup->SetItemIndex(filter.SearchOperator ? 0 : 1);
            break;
        case OperatorEqual:
            if (filter.DeltaTime)
            {
                mTools->ValueEdit->SetText(filter.Value);
                mTools->AcceptNullValueCheckBox->setVisible(false);
                mTools->AcceptNullValueCheckBox->setChecked(false);
            }
            else
                FillValueList(filter);
            break;
        case OperatorBetween:
            mTools->MinValueEdit->SetText(filter.Minimum);
            mTools->MaxValueEdit->SetText(filter.Maximum);
            mTools->MinValueIncludedCheckBox->setChecked(filter.MinimumIncluded);
            mTools->MaxValueIncludedCheckBox->setChecked(filter.MaximumIncluded);
            break;
        case OperatorIsLike:
            mTools->IsLikeValueEdit->SetText(filter.Value);
            break;
        default:
            ResetColumnData();
            break;
        }
    }
    // All operators are enabled first, to undo what an earlier column may have disabled; only then
    // are Having and Is Like taken away for a time difference. In the reverse order they would end
    // up enabled.
    EnableAllOperations();
    if (DeltaNowMinusTimeValueCheckBox->isChecked())
    {
        EnableOperation(OperatorHaving, false);
        EnableOperation(OperatorIsLike, false);
    }
    mTools->ResumeNotification();
}

// Tells FillValueList which values may stay in the equality filters when it prunes them. Except
// for choice and set columns, the result holds only values those filters ask for, so it must not
// be taken for the column's full set of values.
std::unordered_set<std::string> TFilterForm::PresentValues(const ColumnFilter& entry) const
{
    // The collected list also holds the window filter's own values, so that they can be seen and
    // unchecked; what counts for pruning is the column's data.
    const EditInterfaceType kind = KindOf(entry.ColumnDefaultTitle);
    // For these kinds the whole collected list counts as present, and no rows are read.
    if (kind == EditInterfaceChoice || kind == EditInterfaceSet)
        return std::unordered_set<std::string>(entry.ValueList.begin(), entry.ValueList.end());
    // Only the values the working filters hold on the column are sought: a column may hold
    // hundreds of thousands of texts.
    std::unordered_set<std::string> sought;
    for (const ColumnFilter& filter : mWorking.Filters)
        if (filter.Operator == OperatorEqual && filter.ColumnDefaultTitle == entry.ColumnDefaultTitle)
            sought.insert(filter.ValueList.begin(), filter.ValueList.end());
    std::unordered_set<std::string> present;
    const int64_t index = mView->get_TitleIndex(entry.ColumnDefaultTitle);
    if (index < 0 || sought.empty())
        return present;
    const uint64_t stored = mView->get_NbAllRow() - 1;
    // Rows are read from 1, and the loop ends once each sought value has turned up: with "A" and
    // "B" sought in rows A, A, B, C it stops after the third, when present holds 2 of 2. A missing
    // value costs a pass over all the rows.
    for (uint64_t n = 1; n <= stored && present.size() < sought.size(); ++n)
    {
        uint64_t length = 0;
        const char* text = mView->get_AllDataValue(static_cast<uint64_t>(index), n, length);
        // Built from the pointer and the returned length, not up to a terminating null, so a text
        // with a null inside is compared whole.
        const std::string value(text, length);
        if (sought.count(value) != 0)
            present.insert(value);
    }
    return present;
}

// Fills the check list of an equality filter and checks the filter's values. The values come from
// the container when there is one, otherwise from the cached lists, which are collected only if
// the column has no entry or an empty one. Only such a collection is followed by pruning; a cached
// list is used as it is.
void TFilterForm::FillValueList(const ColumnFilter& filter)
{
    TListView* list = mTools->ValueCheckListBox;
    list->clear();
    const auto findEntry = [this, &filter]() -> const ColumnFilter*
    {
        for (const ColumnFilter& entry : mValueLists.Filters)
            if (entry.ColumnDefaultTitle == filter.ColumnDefaultTitle)
                return &entry;
        return nullptr;
    };
    StringVector containerValues;
    const StringVector* values = &containerValues;
    if (mContainer != nullptr)
    {
        WaitCursor wait;
        mContainer->GetColumnValues(static_cast<int32_t>(mView->get_TitleIndex(filter.ColumnDefaultTitle)),
                                    containerValues);
    }
    else
    {
        const ColumnFilter* entry = findEntry();
        if (entry == nullptr || entry->ValueList.empty())
        {
            WaitCursor wait;
            mView->SetAllFilterData(filter.ColumnDefaultTitle);
            // Searched again because collecting may have added or filled the entry; the earlier
            // result was null or an entry without values.
            entry = findEntry();
            if (entry != nullptr)
                PruneEqualFilters(mWorking, filter.ColumnDefaultTitle, PresentValues(*entry));
        }
        // The list was cleared at the start, so it stays empty when the column still has no entry.
        if (entry == nullptr)
            return;
        values = &entry->ValueList;
    }
    // Shown through the list's model in one step, in the data source's order (the column's own):
    // a column may hold hundreds of thousands of distinct values.
    list->SetItems(*values);
    // The filter may have lost values in the pruning: check what is left of it.
    const ColumnFilter* current = FindColumnFilter(mWorking, filter.ColumnDefaultTitle);
    const StringVector& checked = current != nullptr ? current->ValueList : filter.ValueList;
    list->CheckItems(std::unordered_set<std::string>(checked.begin(), checked.end()));
}

// Only a checked column has its filter loaded; selecting an unchecked one resets the controls and
// leaves the working set alone.
void TFilterForm::ColumnCheckListBoxClick()
{
    const int row = ColumnCheckListBox->ItemIndex();
    if (row >= 0 && ColumnCheckListBox->Checked(row))
        ShowColumnData(DefaultTitle(ColumnCheckListBox->Item(row)));
    else
        ResetColumnData();
}

// Checking a column adds an empty filter for it, and unchecking removes the filter with its
// operator and values, so checking it again starts afresh.
void TFilterForm::ColumnCheckListBoxClickCheck(int index)
{
    if (index < 0 || index >= ColumnCheckListBox->count())
        return;
    {
        // SelectedFilter goes by the selected row, so the row just toggled has to become the
        // current one. Signals are blocked because the handler of the row change would otherwise
        // show the column before its filter is in mWorking.
        const QSignalBlocker block(ColumnCheckListBox);
        ColumnCheckListBox->SetItemIndex(index);
    }
    const std::string field = DefaultTitle(ColumnCheckListBox->Item(index));
    if (ColumnCheckListBox->Checked(index))
    {
        ColumnFilter filter;
        filter.ColumnDefaultTitle = field;
        filter.ColumnIndex = mView->get_TitleIndex(field);
        mWorking.Filters.push_back(std::move(filter));
        ShowColumnData(field);
    }
    else
    {
        RemoveColumnFilter(mWorking, field);
        ResetColumnData();
    }
    mModified = true;
}

// Stores the clicked operator in the selected filter and reloads the column, since the value
// controls depend on the operator. Without the tools form, or when its panel update returns false,
// the column controls are reset instead.
void TFilterForm::BoolOperatorsRadioGroupClick()
{
    if (!mReacting)
        return;
    ColumnFilter* filter = SelectedFilter();
    if (filter == nullptr)
        return;
    filter->Operator = static_cast<OperatorId>(BoolOperatorsRadioGroup->ItemIndex());
    // A copy, because ShowColumnData may prune mWorking and with it the entry that filter points
    // to.
    const std::string field = filter->ColumnDefaultTitle;
    if (mTools == nullptr || !mTools->UpdateFilterValuesPanel(filter->Operator, FilterValuesPanel,
                                                              filter->CompareWithColumn, filter->DeltaTime))
        ResetColumnData();
    else
        ShowColumnData(field);
    mModified = true;
}

void TFilterForm::NegationCheckBoxClick()
{
    if (!mReacting)
        return;
    if (ColumnFilter* filter = SelectedFilter())
    {
        filter->Negation = NegationCheckBox->isChecked();
        mModified = true;
    }
}

void TFilterForm::CompareWithColumnValueCheckBoxClick()
{
    if (!mReacting)
        return;
    ColumnFilter* filter = SelectedFilter();
    if (filter == nullptr)
        return;
    const bool compare = CompareWithColumnValueCheckBox->isChecked();
    filter->ClearData();
    // Set after ClearData, so that whatever this resets cannot undo the new choice.
    filter->CompareWithColumn = compare;
    const std::string field = filter->ColumnDefaultTitle;
    const int op = BoolOperatorsRadioGroup->ItemIndex();
    if (mTools == nullptr ||
        !mTools->UpdateFilterValuesPanel(static_cast<OperatorId>(op), FilterValuesPanel, compare,
                                         DeltaNowMinusTimeValueCheckBox->isChecked()))
        ResetColumnData();
    DeltaNowMinusTimeValueCheckBox->setEnabled(!compare);
    DeltaNowMinusTimeValueCheckBox->setChecked(false);
    ShowColumnData(field);
}

void TFilterForm::DeltaNowMinusTimeValueCheckBoxClick()
{
    ColumnFilter* filter = SelectedFilter();
    if (filter == nullptr)
        return;
    const bool delta = DeltaNowMinusTimeValueCheckBox->isChecked();
    filter->DeltaTime = delta;
    mModified = true;
    // Only empty texts get the default: with a Value of "00:05:00" and no bounds, Value stays and
    // both bounds become "00:01:00". All three are filled, so a later change from "<" to Between
    // finds its texts in place.
    if (delta)
        for (std::string* text : {&filter->Value, &filter->Minimum, &filter->Maximum})
            if (text->empty())
                *text = "00:01:00";
    if (delta)
    {
        EnableOperation(OperatorHaving, false);
        EnableOperation(OperatorIsLike, false);
        CompareWithColumnValueCheckBox->setEnabled(false);
    }
    else
    {
        EnableAllOperations();
        CompareWithColumnValueCheckBox->setEnabled(true);
    }
    CompareWithColumnValueCheckBox->setChecked(false);
    ShowColumnData(filter->ColumnDefaultTitle);
}

// Switching the alert off also empties the file name, so switching it on again needs a new one.
void TFilterForm::EnableSoundAlertCheckBoxClick()
{
    mModified = true;
    const bool on = EnableSoundAlertCheckBox->isChecked();
    if (!on)
        SoundAlertFilenameEdit->clear();
    SoundFilenameLabel->setEnabled(on);
    SoundAlertFilenameEdit->setEnabled(on);
    ChooseSoundAlertFilenameButton->setEnabled(on);
}

void TFilterForm::EnablePopupAlertCheckboxClick()
{
    mModified = true;
    const bool on = EnablePopupAlertCheckbox->isChecked();
    if (!on)
        PopupAlertMessageEdit->clear();
    WarningMessageLabel->setEnabled(on);
    PopupAlertMessageEdit->setEnabled(on);
}

void TFilterForm::ChooseSoundAlertFilenameButtonClick()
{
    FileChooserRequest request;
    request.kind = FileChooserRequest::Kind::Open;
    request.title = "Alert Sound File";
    request.filter = "Alert Sound Files (*.wav)|*.wav";
    request.defaultExtension = "wav";
    // The chooser opens in the program's folder: "/opt/screen/app" becomes "/opt/screen". A path
    // without a slash is kept whole.
    std::string folder = ExecutablePath::Get();
    if (const size_t slash = folder.find_last_of('/'); slash != std::string::npos)
        folder.erase(slash);
    request.initialDirectory = folder;
    request.mustExist = true;
    const std::optional<std::string> file = Prompt::ChooseFile(request);
    if (!file)
        return;
    mWorking.SoundAlertEnabled = true;
    SoundAlertFilenameEdit->SetText(*file);
    mModified = true;
}

// Does by hand what the two click handlers do for an alert that is off, as setChecked does not run
// them.
void TFilterForm::ResetAlertData()
{
    EnableSoundAlertCheckBox->setChecked(false);
    EnablePopupAlertCheckbox->setChecked(false);
    for (QWidget* control :
         {static_cast<QWidget*>(SoundFilenameLabel), static_cast<QWidget*>(WarningMessageLabel),
          static_cast<QWidget*>(SoundAlertFilenameEdit), static_cast<QWidget*>(PopupAlertMessageEdit),
          static_cast<QWidget*>(ChooseSoundAlertFilenameButton)})
        control->setEnabled(false);
    SoundAlertFilenameEdit->clear();
    PopupAlertMessageEdit->clear();
}

// Empties only the working set and the controls. The window keeps its filters until OK copies the
// empty set over them, so Cancel can still drop the clearing.
void TFilterForm::ClearAllFiltersActionExecute(TAction*)
{
    mWorking.ClearAlert();
    mWorking.Filters.clear();
    for (int i = 0; i < ColumnCheckListBox->count(); ++i)
        ColumnCheckListBox->SetChecked(i, false);
    FilterNegationAction->SetChecked(false);
    ResetColumnData();
    ResetAlertData();
    mModified = true;
}

void TFilterForm::FilterNegationActionExecute(TAction* action)
{
    action->SetChecked(!action->Checked());
    mModified = true;
}

// The focus is set after the message box returns, so that the user lands in the field to correct.
// With a null focus it is left where it is.
void TFilterForm::ShowError(const std::string& text, QWidget* focus)
{
    Prompt::MessageBox(text, "Invalid Filter Data", MB_OK | MB_ICONERROR, Handle());
    if (focus != nullptr)
        focus->setFocus();
}

// Checks the filters first and then the alerts, and returns false at the first error. The alert
// settings are taken from the controls here, so those in mWorking may be out of date until this
// has run.
bool TFilterForm::ValidateFilterData()
{
    // Indices are looked up from the titles before any check, so that no index stored earlier is
    // relied on. ComparedColumnIndex is set only for a filter that compares with a column.
    for (ColumnFilter& filter : mWorking.Filters)
    {
        filter.ColumnIndex = mView->get_TitleIndex(filter.ColumnDefaultTitle);
        if (filter.CompareWithColumn)
            filter.ComparedColumnIndex = mView->get_TitleIndex(filter.ComparedColumnDefaultTitle);
    }
    // The index moves on only past a valid filter. After a removal the check starts over: with
    // three filters, removing the one at index 1 leaves two, and both are checked from index 0.
    for (size_t i = 0; i < mWorking.Filters.size();)
    {
        ColumnFilter& filter = mWorking.Filters[i];
        const FilterCheck check = CheckColumnFilter(filter, *mView);
        if (check.outcome == FilterCheck::Valid)
        {
            ++i;
            continue;
        }
        if (check.outcome == FilterCheck::RemoveAndRestart)
        {
            mWorking.Filters.erase(mWorking.Filters.begin() + static_cast<std::ptrdiff_t>(i));
            i = 0;
            continue;
        }
        // A filter without an operator ends the check without a message, but OK is refused all the
        // same.
        if (check.outcome == FilterCheck::NoOperator)
        {
            ResetColumnData();
            return false;
        }
        const std::string field = filter.ColumnDefaultTitle;
        int row = -1;
        for (int r = 0; r < ColumnCheckListBox->count() && row < 0; ++r)
            if (DefaultTitle(ColumnCheckListBox->Item(r)) == field)
                row = r;
        {
            // ShowColumnData is called below, so the row change must not load the column a second
            // time. row stays -1 if the list has no such column.
            const QSignalBlocker block(ColumnCheckListBox);
            ColumnCheckListBox->SetItemIndex(row);
        }
        ShowColumnData(field);
        QWidget* focus = nullptr;
        switch (check.focus)
        {
        case FilterFocus::OperatorGroup:
            focus = BoolOperatorsRadioGroup;
            break;
        case FilterFocus::ComparedColumnList:
            focus = mTools != nullptr ? mTools->ColumnListBox : nullptr;
            break;
        case FilterFocus::MaskEdit:
            focus = mTools != nullptr ? mTools->IsLikeValueEdit : nullptr;
            break;
        case FilterFocus::ValueEdit:
            focus = mTools != nullptr ? mTools->ValueEdit : nullptr;
            break;
        case FilterFocus::MinimumEdit:
            if (mTools != nullptr)
                mTools->MinValueEdit->setFocus();
            break;
        case FilterFocus::None:
            break;
        }
        ShowError(check.error, focus);
        return false;
    }
    // Cleared first, so that an alert switched off leaves no old message in the set; the sound
    // file name below is treated the same way.
    mWorking.PopupAlertMessage.clear();
    mWorking.PopupAlertEnabled = EnablePopupAlertCheckbox->isChecked();
    if (mWorking.PopupAlertEnabled)
    {
        if (PopupAlertMessageEdit->Text().empty())
        {
            ShowError("You have to provide valid alert's warning message", PopupAlertMessageEdit);
            return false;
        }
        mWorking.PopupAlertMessage = PopupAlertMessageEdit->Text();
    }
    mWorking.SoundAlertFileName.clear();
    mWorking.SoundAlertEnabled = EnableSoundAlertCheckBox->isChecked();
    if (mWorking.SoundAlertEnabled)
    {
        if (SoundAlertFilenameEdit->Text().empty())
        {
            ShowError("You have to provide alert's sound file", SoundAlertFilenameEdit);
            return false;
        }
        mWorking.SoundAlertFileName = SoundAlertFilenameEdit->Text();
    }
    // Comes after the filter checks because these can remove filters: a set that lost its last one
    // has nothing left to raise an alert.
    if ((mWorking.PopupAlertEnabled || mWorking.SoundAlertEnabled) && mWorking.empty())
    {
        ShowError("You have to provide valid filter definition to set an alert", ColumnCheckListBox);
        return false;
    }
    return true;
}

// The negation is passed on only with at least one filter: an empty set sends false even if the
// action is checked. A failed check leaves the window's filters alone and makes FormCloseQuery
// refuse the close.
void TFilterForm::OKActionExecute(TAction*)
{
    if (ValidateFilterData())
    {
        mView->SetFilterNegation(!mWorking.empty() && FilterNegationAction->Checked());
        *mWindowFilter = mWorking;
        mMayClose = true;
    }
    else
        mMayClose = false;
}

void TFilterForm::CancelButtonClick()
{
    // Cancel leaves the window's filter set and its negation as they were.
    mMayClose = true;
}

// The selected row is stored in the window's first filter even after Cancel, for FormShow to
// select again. With no row selected -1 is stored, which FormShow takes as nothing to select.
void TFilterForm::FormCloseQuery(bool& canClose)
{
    if (!mWindowFilter->empty())
        mWindowFilter->Filters.front().ListPosition = ColumnCheckListBox->ItemIndex();
    canClose = mMayClose;
    // Back to true, so that a refused OK blocks only this attempt and the next close, by the title
    // bar for example, goes through.
    mMayClose = true;
}
