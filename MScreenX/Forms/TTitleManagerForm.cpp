/*
 * Edits titles and colours in a private copy of the map, with one grid column per map entry. A
 * handler that works on one column finds its entry through Entry, changes the copy, redraws the
 * grid and calls UpdateActions so that the actions follow the flags. mTitleEdited enables Set,
 * mChanged enables OK, mTracking tells the user's typing from text put in by code, and mMayClose
 * carries the outcome of the validation from the OK handler to the close query. The manager
 * receives the copy only after that validation succeeds.
 */
#include "TTitleManagerForm.h"

#include "ActionButton.h"
#include "Dialogs.h"
#include "Prompt.h"

#include <iterator>

TTitleManagerForm::TTitleManagerForm(QWidget* owner, TitleManager* manager)
    : TForm(owner, "TTitleManagerForm"), mManager(manager)
{
    setObjectName("TitleManagerForm");
    SetCaption("Titles Edit Form");
    SetBorderStyle(bsDialog);
    SetPosition(poOwnerFormCenter);
    SetClientSize(560, 260);
    // The copy must be filled before the grid is set up, as its size gives the column count.
    // Without a manager it stays empty and the grid has only its fixed column.
    if (mManager != nullptr)
        mProperties = mManager->GetProperties();

    ActionList = new TActionList(this, "ActionList");
    const auto action =
        [this](const std::string& name, const std::string& caption, void (TTitleManagerForm::*run)(TAction*))
    {
        auto* a = new TAction(ActionList, name);
        a->SetCaption(caption);
        // The member pointer is captured by value because the handler lives on after this local
        // helper is gone.
        a->OnExecute = [this, run](TAction* self) { (this->*run)(self); };
        return a;
    };
    SetUserTitleAction = action("SetUserTitleAction", "Set", &TTitleManagerForm::SetUserTitleActionExecute);
    SetUserTitleAction->OnUpdate = [this](TAction* a) { a->SetEnabled(mTitleEdited); };
    ResetUserTitlesAction =
        action("ResetUserTitlesAction", "&Default Titles", &TTitleManagerForm::ResetUserTitlesActionExecute);
    BackgroundColorAction =
        action("BackgroundColorAction", "...", &TTitleManagerForm::BackgroundColorActionExecute);
    ForegroundColorAction =
        action("ForegroundColorAction", "...", &TTitleManagerForm::ForegroundColorActionExecute);
    ResetColumnColorsAction = action("ResetColumnColorsAction", "Default Colors",
                                     &TTitleManagerForm::ResetColumnColorsActionExecute);
    ResetUserColorsAction =
        action("ResetUserColorsAction", "Default Colors", &TTitleManagerForm::ResetUserColorsActionExecute);
    OKAction = action("OKAction", "O&K", &TTitleManagerForm::OKActionExecute);
    OKAction->OnUpdate = [this](TAction* a) { a->SetEnabled(mChanged); };

    auto* titlesLabel = new TLabel(this, "TitlesLabel", "&Titles");
    titlesLabel->setGeometry(8, 4, 100, 16);
    TitleGrid = new TDrawGrid(this, "TitleGrid");
    TitleGrid->setGeometry(8, 22, 544, 80);
    TitleGrid->SetOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goColSizing);
    TitleGrid->SetFixedRows(1);
    TitleGrid->SetFixedCols(1);
    TitleGrid->SetRowCount(2);
    // One more than the entries, for the fixed column 0, which belongs to no entry.
    TitleGrid->SetColCount(static_cast<int>(mProperties.size()) + 1);
    TitleGrid->OnDrawCell = [this](int col, int row, const QRect& rect, TGridDrawState state)
    { TitleGridDrawCell(col, row, rect, state); };
    TitleGrid->OnSelectCell = [this](int col, int row, bool& canSelect)
    { TitleGridSelectCell(col, row, canSelect); };
    titlesLabel->SetFocusControl(TitleGrid);
    CurrentColumnLabel = new TLabel(this, "CurrentColumnLabel");
    CurrentColumnLabel->setGeometry(8, 110, 400, 16);
    QFont bold = CurrentColumnLabel->font();
    bold.setBold(true);
    CurrentColumnLabel->setFont(bold);
    auto* userTitleLabel = new TLabel(this, "UserTitleLabel", "User Title");
    userTitleLabel->setGeometry(8, 134, 80, 16);
    UserTitleEdit = new TEdit(this, "UserTitleEdit");
    UserTitleEdit->setGeometry(90, 130, 250, 22);
    userTitleLabel->SetFocusControl(UserTitleEdit);
    // textChanged also fires when code sets the text, which is why the handler has to check
    // mTracking.
    connect(UserTitleEdit, &QLineEdit::textChanged, this, [this] { UserTitleEditChange(); });
    SetUserTitleButton = ActionButton(this, "SetUserTitleButton", SetUserTitleAction, "Set");
    SetUserTitleButton->setGeometry(346, 129, 60, 24);
    (new TLabel(this, "BackgroundColorLabel", "Background Color"))->setGeometry(8, 162, 110, 16);
    ActionButton(this, "BackgroundColorButton", BackgroundColorAction, "...")->setGeometry(120, 160, 24, 22);
    (new TLabel(this, "ForegroundColorLabel", "Foreground Color"))->setGeometry(160, 162, 110, 16);
    ActionButton(this, "ForegroundColorButton", ForegroundColorAction, "...")->setGeometry(272, 160, 24, 22);
    ResetColumnColorsButton =
        ActionButton(this, "ResetColumnColorsButton", ResetColumnColorsAction, "Default Colors");
    ResetColumnColorsButton->setGeometry(310, 159, 96, 24);
    auto* global = new TLabel(this, "GlobalSettingsLabel", "Global Settings");
    global->setGeometry(420, 110, 130, 16);
    global->setFont(bold);
    ActionButton(this, "ResetUserTitlesButton", ResetUserTitlesAction, "&Default Titles")
        ->setGeometry(420, 129, 130, 24);
    ActionButton(this, "ResetUserColorsButton", ResetUserColorsAction, "Default Colors")
        ->setGeometry(420, 159, 130, 24);
    OKButton = ActionButton(this, "OKButton", OKAction, "O&K");
    OKButton->setGeometry(396, 226, 75, 25);
    SetButtonModalResult(OKButton, mrOk);
    TForm::SetDefaultButton(OKButton);
    CancelButton = new TButton(this, "CancelButton", "&Cancel");
    CancelButton->setGeometry(477, 226, 75, 25);
    // Cancel must be able to close whatever an earlier OK left in the flag.
    connect(CancelButton, &QPushButton::clicked, this, [this] { mMayClose = true; });
    SetButtonModalResult(CancelButton, mrCancel);
    SetCancelButton(CancelButton);

    OnShow = [this] { FormShow(); };
    OnCloseQuery = [this](bool& canClose) { FormCloseQuery(canClose); };
    FitColumns();
}

TitlePropertyMap::iterator TTitleManagerForm::Entry(int col)
{
    // Column 0 and columns past the last entry give end(), which callers test before using the
    // result. With 5 entries, columns 1 to 5 are valid; column 3 is begin() advanced by 2.
    if (col < 1 || col > static_cast<int>(mProperties.size()))
        return mProperties.end();
    return std::next(mProperties.begin(), col - 1);
}

void TTitleManagerForm::FitColumn(int col)
{
    const auto entry = Entry(col);
    if (entry == mProperties.end())
        return;
    TCanvas& canvas = TitleGrid->Canvas();
    // The present width takes part in the maximum, so a column grows but never shrinks here, and a
    // width the user dragged wider is kept. For example, a width of 64 with texts 40 and 70 wide
    // gives max(64, 50, 80) = 80.
    const int width = std::max({TitleGrid->ColWidth(col), canvas.TextWidth(entry->first) + kMargin,
                                canvas.TextWidth(entry->second.Title) + kMargin});
    TitleGrid->SetColWidth(col, width);
}

void TTitleManagerForm::FitColumns()
{
    for (int col = 1; col <= static_cast<int>(mProperties.size()); ++col)
        FitColumn(col);
}

void TTitleManagerForm::ShowProperties(int col)
{
    const auto entry = Entry(col);
    // Tracking is off while the edit box is filled, so that this does not count as typing and
    // enable Set. The former value is put back rather than true, because FormShow calls this
    // before tracking has started.
    const bool tracking = mTracking;
    mTracking = false;
    CurrentColumnLabel->SetCaption("Current Column: " +
                                   (entry == mProperties.end() ? std::string() : entry->first));
    UserTitleEdit->SetText(entry == mProperties.end() ? std::string() : entry->second.Title);
    mTracking = tracking;
}

// Starts tracking only after the edit box is filled, and clears mChanged so that OK stays disabled
// until something is edited.
void TTitleManagerForm::FormShow()
{
    ShowProperties(TitleGrid->Col());
    mTracking = true;
    mChanged = false;
    ActionList->UpdateActions();
}

void TTitleManagerForm::TitleGridDrawCell(int col, int row, const QRect& rect, TGridDrawState)
{
    // The fixed column has no entry, so nothing is drawn in it here.
    const auto entry = Entry(col);
    if (entry == mProperties.end())
        return;
    TCanvas& canvas = TitleGrid->Canvas();
    if (row == 0)
    {
        // The current column's title is marked: its cells below keep the column's own colours,
        // which are what the user is choosing.
        if (col == TitleGrid->Col())
        {
            canvas.Brush.Color = clHighlight;
            canvas.Font.Color = clHighlightText;
        }
        canvas.TextRect(rect, rect.left() + 3, rect.top() + 3, entry->first);
        return;
    }
    // Below the header the user title appears in the entry's own colours, which makes the cell a
    // preview of the settings.
    canvas.Brush.Color = entry->second.Background;
    canvas.Font.Color = entry->second.Foreground;
    canvas.TextRect(rect, rect.left() + 3, rect.top() + 3, entry->second.Title);
}

// Takes the column from the argument, the one being selected, instead of asking the grid for its
// current one. Text typed but not applied with Set is dropped, as the edit box is refilled from
// the new entry.
void TTitleManagerForm::TitleGridSelectCell(int col, int, bool& canSelect)
{
    canSelect = true;
    mTitleEdited = false;
    ShowProperties(col);
    ActionList->UpdateActions();
}

void TTitleManagerForm::UserTitleEditChange()
{
    if (!mTracking)
        return;
    mTitleEdited = true;
    ActionList->UpdateActions();
}

void TTitleManagerForm::SetUserTitleActionExecute(TAction*)
{
    const auto entry = Entry(TitleGrid->Col());
    if (entry == mProperties.end())
        return;
    const std::string text = UserTitleEdit->Text();
    // An empty title falls back to the map key, the same value that resetting the titles gives.
    // Only the entry's value changes, so the map order and the grid columns stay as they are.
    entry->second.Title = text.empty() ? entry->first : text;
    FitColumn(TitleGrid->Col());
    TitleGrid->Invalidate();
    mChanged = true;
    mTitleEdited = false;
    ActionList->UpdateActions();
}

void TTitleManagerForm::ResetUserTitlesActionExecute(TAction*)
{
    for (auto& [key, property] : mProperties)
        property.Title = key;
    mChanged = true;
    mTitleEdited = false;
    FitColumns();
    TitleGrid->Invalidate();
    // The edit box still shows the title from before the reset, so it is filled again from the
    // current entry.
    ShowProperties(TitleGrid->Col());
    ActionList->UpdateActions();
}

void TTitleManagerForm::ChooseColor(bool background)
{
    const auto entry = Entry(TitleGrid->Col());
    if (entry == mProperties.end())
        return;
    TColorDialog dialog;
    // The dialog starts from the entry's present colour; leaving it without OK changes neither the
    // entry nor mChanged.
    dialog.Color = background ? entry->second.Background : entry->second.Foreground;
    if (Prompt::ShowModal(dialog) != mrOk)
        return;
    (background ? entry->second.Background : entry->second.Foreground) = dialog.Color;
    TitleGrid->Invalidate();
    mChanged = true;
    ActionList->UpdateActions();
}

void TTitleManagerForm::BackgroundColorActionExecute(TAction*)
{
    ChooseColor(true);
}

void TTitleManagerForm::ForegroundColorActionExecute(TAction*)
{
    ChooseColor(false);
}

void TTitleManagerForm::ResetColumnColorsActionExecute(TAction*)
{
    const auto entry = Entry(TitleGrid->Col());
    if (entry == mProperties.end())
        return;
    // These are system colours, not fixed RGB values, so the column follows the palette again.
    entry->second.Background = clWindow;
    entry->second.Foreground = clWindowText;
    TitleGrid->Invalidate();
    mChanged = true;
    ActionList->UpdateActions();
}

void TTitleManagerForm::ResetUserColorsActionExecute(TAction*)
{
    for (auto& [key, property] : mProperties)
    {
        property.Background = clWindow;
        property.Foreground = clWindowText;
    }
    TitleGrid->Invalidate();
    mChanged = true;
    ActionList->UpdateActions();
}

// Validates the whole copy, not just the current column. An empty message means valid; otherwise
// the column name filled in by the validation serves for the message box title and for finding the
// entry. The close query must come after this handler, because it reads the flag set here.
void TTitleManagerForm::OKActionExecute(TAction*)
{
    std::string column;
    const std::string message = TitleManager::ValidateTitles(mProperties, column);
    if (message.empty())
    {
        if (mManager != nullptr)
            mManager->SetProperties(mProperties);
        mMayClose = true;
        return;
    }
    mMayClose = false;
    Prompt::MessageBox(message, column + " - User Title Validation", MB_OK | MB_ICONERROR, Handle());
    const auto faulty = mProperties.find(column);
    // The reverse of Entry: an entry 2 places after begin() is grid column 3. The user is taken to
    // the title that has to be corrected.
    TitleGrid->SetCol(static_cast<int>(std::distance(mProperties.begin(), faulty)) + 1);
}

void TTitleManagerForm::FormCloseQuery(bool& canClose)
{
    // A refusal holds for one query only: the flag is set back to true, so the next attempt to
    // close succeeds unless OK fails validation again.
    canClose = mMayClose;
    mMayClose = true;
}
