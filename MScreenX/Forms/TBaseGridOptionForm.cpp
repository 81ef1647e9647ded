/*
 * Edits grid options on a private copy, mWorking, and writes that copy back to the caller's object
 * when the OK action runs. The constructor builds three pages and loads the number boxes; FormShow
 * and the page change signal then refresh whichever page comes into view from mWorking. User input
 * passes through the click and change handlers, which store the new value and set mChanged, the
 * flag that CanOK reports to the OK action. While mTracking is false, the radio group and number
 * box handlers ignore events, so code can fill those controls without the result counting as an
 * edit.
 */
#include "TBaseGridOptionForm.h"

#include "FormHelpers.h"

#include <QPlainTextEdit>

#include <charconv>
#include <cmath>
#include <string>

namespace
{
// A whole number in decimal; nothing for any other text.
std::optional<int> ReadInteger(const std::string& text)
{
    // Worked example: " +42 " is trimmed to "+42", the plus is skipped and 42 is returned. Only
    // spaces are trimmed, so a tab makes the text fail.
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && text[begin] == ' ')
        ++begin;
    while (end > begin && text[end - 1] == ' ')
        --end;
    // from_chars accepts a leading minus but not a plus, so the plus has to be stepped over here.
    if (begin < end && text[begin] == '+')
        ++begin;
    int value = 0;
    const auto [ptr, ec] = std::from_chars(text.data() + begin, text.data() + end, value);
    // from_chars stops at the first character it can't use, so "12a" parses as 12 and is refused
    // only because ptr falls short of the end. A number too large for int is refused through ec.
    if (ec != std::errc() || ptr != text.data() + end || begin == end)
        return std::nullopt;
    return value;
}
} // namespace

TBaseGridOptionForm::TBaseGridOptionForm(QWidget* owner, BaseGridOption* options)
    : TForm(owner, "TBaseGridOptionForm"), mOptions(options)
{
    setObjectName("BaseGridOptionForm");
    SetCaption("Application Grid Options");
    SetBorderStyle(bsDialog);
    SetPosition(poOwnerFormCenter);
    SetClientSize(353, 300);
    // With null options the form still works on a default BaseGridOption, and OK then has nowhere
    // to write.
    if (mOptions != nullptr)
        mWorking = *mOptions;

    ActionList = new TActionList(this, "ActionList");
    OKAction = FormHelpers::MakeAction(this, ActionList, "OKAction", "O&K",
                                       &TBaseGridOptionForm::OKActionExecute, &TBaseGridOptionForm::CanOK);

    PageControl = new TPageControl(this, "PageControl");
    PageControl->setGeometry(8, 8, 337, 246);
    SelectionSheet = new TTabSheet(PageControl, "SelectionSheet", "&Selection");
    FontsSheet = new TTabSheet(PageControl, "FontsSheet", "&Fonts");
    DisplaySheet = new TTabSheet(PageControl, "DisplaySheet", "Displa&y");
    PageControl->AddSheet(SelectionSheet);
    PageControl->AddSheet(FontsSheet);
    PageControl->AddSheet(DisplaySheet);

    GridSelectionRadioGroup = new TRadioGroup(SelectionSheet, "GridSelectionRadioGroup", "Grid Selection",
                                              {"Based on d&ata", "Based on row &number"});
    GridSelectionRadioGroup->setGeometry(16, 16, 297, 81);
    GridSelectionRadioGroup->OnClick = [this] { GridSelectionRadioGroupClick(); };

    const auto label = [](QWidget* parent, const std::string& name, const std::string& caption, int x, int y)
    {
        auto* l = new TLabel(parent, name, caption);
        l->move(x, y);
        return l;
    };
    label(FontsSheet, "NameLabel", "Name", 16, 16);
    label(FontsSheet, "StyleLabel", "Style", 16, 36);
    label(FontsSheet, "SizeLabel", "Size", 16, 56);
    FontNameValueLabel = label(FontsSheet, "FontNameValueLabel", "", 64, 16);
    FontStyleValueLabel = label(FontsSheet, "FontStyleValueLabel", "", 64, 36);
    FontSizeValueLabel = label(FontsSheet, "FontSizeValueLabel", "", 64, 56);
    SampleMemo = new TMemo(FontsSheet, "SampleMemo");
    SampleMemo->setGeometry(16, 80, 297, 80);
    SampleMemo->setReadOnly(true);
    SampleMemo->SetLines({"abcdefghijklmnopqrstuvwxyz", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "0123456789"});
    ChangeFontButton = new TButton(FontsSheet, "ChangeFontButton", "C&hange");
    ChangeFontButton->setGeometry(16, 170, 75, 25);
    connect(ChangeFontButton, &QPushButton::clicked, this, [this] { ChangeFontButtonClick(); });
    DefaultFontButton = new TButton(FontsSheet, "DefaultFontButton", "&Default");
    DefaultFontButton->setGeometry(100, 170, 75, 25);
    connect(DefaultFontButton, &QPushButton::clicked, this, [this] { DefaultFontButtonClick(); });

    // Builds one number box with its label and up-down control. The up-down goes out through the
    // reference, while the edit member is assigned only after the return. Until then the handlers
    // can't tell the boxes apart, and mTracking, false from the start, keeps NumberEditChange from
    // trying.
    const auto number =
        [this, &label](const std::string& name, const std::string& caption, int y, TUpDown*& upDown)
    {
        TLabel* editLabel = label(DisplaySheet, name + "Label", caption, 16, y + 3);
        auto* edit = new TEdit(DisplaySheet, name + "Edit");
        editLabel->SetFocusControl(edit);
        edit->setGeometry(120, y, 49, 21);
        upDown = new TUpDown(DisplaySheet, name + "UpDown");
        upDown->setGeometry(169, y, 16, 21);
        upDown->SetAssociate(edit);
        // textChanged also fires when code sets the text, unlike textEdited, which is why
        // NumberEditChange needs the mTracking guard.
        connect(edit, &QLineEdit::textChanged, this, [this, edit] { NumberEditChange(edit); });
        connect(edit, &QLineEdit::editingFinished, this, [this, edit] { NumberEditExit(edit); });
        return edit;
    };
    RowHeightEdit = number("RowHeight", "Row &Height", 16, RowHeightUpDown);
    CellLeftOffsetEdit = number("CellLeftOffset", "Cell &Left Offset", 44, CellLeftOffsetUpDown);
    CellTopOffsetEdit = number("CellTopOffset", "Cell &Top Offset", 72, CellTopOffsetUpDown);
    SampleGrid = new TDrawGrid(DisplaySheet, "SampleGrid");
    SampleGrid->setGeometry(16, 100, 297, 110);
    SampleGrid->SetColCount(5);
    SampleGrid->SetRowCount(5);
    SampleGrid->ShowCurrentCell = false; // a sample of the look, no cell to act on
    SampleGrid->OnDrawCell = [this](int col, int row, const QRect& rect, TGridDrawState state)
    { SampleGridDrawCell(col, row, rect, state); };

    OKButton = ActionButton(this, "OKButton", OKAction);
    OKButton->setGeometry(184, 264, 75, 25);
    OKButton->ModalResult = mrOk;
    SetButtonModalResult(OKButton, mrOk);
    SetDefaultButton(OKButton);
    CancelButton = new TButton(this, "CancelButton", "&Cancel");
    CancelButton->setGeometry(268, 264, 75, 25);
    CancelButton->ModalResult = mrCancel;
    SetButtonModalResult(CancelButton, mrCancel);
    SetCancelButton(CancelButton);

    // A QFont carries no colour, so the colour is handed to the dialog separately.
    FontDialog.Font = FontDataToQFont(mWorking.GetFont());
    FontDialog.Color = mWorking.GetFont().Color;
    // Loading the stored values must not count as an edit, or OK would be available before the
    // user had changed anything. The limits below must agree with the ranges clamped in
    // NumberEditChange.
    mTracking = false;
    RowHeightUpDown->SetLimits(2, 100);
    RowHeightUpDown->SetPosition(mWorking.GetRowHeight());
    CellLeftOffsetUpDown->SetLimits(0, 10);
    CellLeftOffsetUpDown->SetPosition(mWorking.GetCellLeftOffset());
    CellTopOffsetUpDown->SetLimits(0, 10);
    CellTopOffsetUpDown->SetPosition(mWorking.GetCellTopOffset());
    mTracking = true;

    connect(PageControl, &QTabWidget::currentChanged, this,
            [this](int index)
            {
                if (index == 0)
                    SelectionSheetShow();
                else if (index == 1)
                    FontsSheetShow();
                else if (index == 2)
                    DisplaySheetShow();
            });
    OnShow = [this] { FormShow(); };
}

void TBaseGridOptionForm::FormShow()
{
    // QTabWidget sends currentChanged only when the index really changes, so a first page that is
    // already current has to be filled directly.
    if (PageControl->ActivePageIndex() == 0)
        SelectionSheetShow();
    else
        PageControl->SetActivePageIndex(0);
}

void TBaseGridOptionForm::SelectionSheetShow()
{
    mTracking = false;
    // The enum value serves as the item index, here and in the click handler, so the captions must
    // stay in the order of GridSelectionType.
    GridSelectionRadioGroup->SetItemIndex(static_cast<int>(mWorking.GetGridSelection()));
    mTracking = true;
}

void TBaseGridOptionForm::FontsSheetShow()
{
    ShowFontDetails(mWorking.GetFont());
}

// A font chosen on the Fonts page reaches the sample grid here, since the font handlers don't
// update the grid themselves.
void TBaseGridOptionForm::DisplaySheetShow()
{
    ApplySample();
}

// Font and row height are pushed into the grid, but the cell offsets are not: SampleGridDrawCell
// reads them from mWorking at each paint, so the repaint is enough for them.
void TBaseGridOptionForm::ApplySample()
{
    SampleGrid->SetGridFont(FontDataToQFont(mWorking.GetFont()));
    SampleGrid->SetDefaultRowHeight(mWorking.GetRowHeight());
    SampleGrid->Invalidate();
}

void TBaseGridOptionForm::GridSelectionRadioGroupClick()
{
    if (!mTracking)
        return;
    mWorking.SetGridSelection(static_cast<GridSelectionType>(GridSelectionRadioGroup->ItemIndex()));
    mChanged = true;
}

void TBaseGridOptionForm::ShowFontDetails(const FontData& font)
{
    FontNameValueLabel->SetCaption(mWorking.GetFontName(&font));
    // A font without a style reads "[Regular]" rather than an empty "[]".
    const std::string style = mWorking.GetFontStyle(&font);
    FontStyleValueLabel->SetCaption(style == "[]" ? "[Regular]" : style);
    FontSizeValueLabel->SetCaption(mWorking.GetFontSize(&font));
    SampleMemo->setFont(FontDataToQFont(font));
}

void TBaseGridOptionForm::ChangeFontButtonClick()
{
    // Any result but mrOk leaves the working font and mChanged untouched.
    if (Prompt::ShowModal(FontDialog) != mrOk)
        return;
    mChanged = true;
    FontData chosen = QFontToFontData(FontDialog.Font, mWorking.GetFont());
    chosen.Color = FontDialog.Color;
    mWorking.SetFont(&chosen);
    ShowFontDetails(chosen);
}

void TBaseGridOptionForm::DefaultFontButtonClick()
{
    FontData font;
    mWorking.GetDefaultFont(&font);
    FontDialog.Font = FontDataToQFont(font);
    FontDialog.Color = font.Color;
    ShowFontDetails(mWorking.GetFont());
    mChanged = true;
}

// Any edit other than the first two is taken as the top offset box, so a fourth box would need its
// own case here and in both number handlers.
TUpDown* TBaseGridOptionForm::UpDownOf(TEdit* edit) const
{
    return edit == RowHeightEdit        ? RowHeightUpDown
           : edit == CellLeftOffsetEdit ? CellLeftOffsetUpDown
                                        : CellTopOffsetUpDown;
}

void TBaseGridOptionForm::NumberEditChange(TEdit* edit)
{
    if (!mTracking)
        return;
    // Text that is no whole number leaves the working value as it was.
    const std::optional<int> typed = ReadInteger(edit->Text());
    if (!typed)
        return;
    // Only the stored value is clamped, not the text, because correcting the box during typing
    // would turn the "1" of "15" into "2". Typing "150" as row height stores 2, then 15, then 100,
    // while the box still reads 150.
    const int value = edit == RowHeightEdit ? std::clamp(*typed, 2, 100) : std::clamp(*typed, 0, 10);
    if (edit == RowHeightEdit)
        mWorking.SetRowHeight(value);
    else if (edit == CellLeftOffsetEdit)
        mWorking.SetCellLeftOffset(value);
    else
        mWorking.SetCellTopOffset(value);
    ApplySample();
    mChanged = true;
}

void TBaseGridOptionForm::NumberEditExit(TEdit* edit)
{
    const int value = edit == RowHeightEdit        ? mWorking.GetRowHeight()
                      : edit == CellLeftOffsetEdit ? mWorking.GetCellLeftOffset()
                                                   : mWorking.GetCellTopOffset();
    // The text can differ from the stored value after out-of-range, unreadable or oddly spaced
    // input: "150" becomes 100, and "abc" gives way to the last accepted number.
    if (edit->Text() == std::to_string(value))
        return;
    // The earlier state is put back rather than plain true, so a call made while tracking is off
    // doesn't switch it on.
    const bool tracking = mTracking;
    mTracking = false;
    UpDownOf(edit)->SetPosition(value);
    mTracking = tracking;
}

void TBaseGridOptionForm::SampleGridDrawCell(int col, int row, const QRect& rect, TGridDrawState)
{
    std::string text;
    if (col == 0 && row == 0)
        text.clear();
    else if (row == 0)
        text = "Col" + std::to_string(col);
    else if (col == 0)
        text = "Row" + std::to_string(row);
    else
        text = "Row" + std::to_string(row) + "Col" + std::to_string(col);
    // The offsets count from the cell's top left corner: with a left offset of 3, text in a cell
    // starting at x = 60 begins at 63.
    SampleGrid->Canvas().TextRect(rect, rect.left() + mWorking.GetCellLeftOffset(),
                                  rect.top() + mWorking.GetCellTopOffset(), text);
}

void TBaseGridOptionForm::OKActionExecute(TAction*)
{
    // The whole working copy is assigned at once, so the caller's object stays unchanged until
    // this point and must outlive the form.
    if (mOptions != nullptr)
        *mOptions = mWorking;
}
