/*
 * Builds the set of interchangeable value editors for a filter and lends them, one at a time, to a
 * host widget elsewhere. The constructor creates the panels as children of this form and wires
 * their controls to Notify, which sends a window message to the receiver. UpdateFilterValuesPanel
 * first takes back whatever was lent, then reparents the editor that fits the operator. Control
 * values live in the widgets, so a receiver reads them from there; the messages carry at most an
 * index. Code that fills the controls has to switch notifications off around it.
 */
#include "TFilterToolsForm.h"

#include "FilterEditing.h"

namespace
{
// The font is set before adjustSize, because the label's size is computed from the bold text. The
// parent owns the label, so callers may drop the returned pointer.
TLabel* BoldText(QWidget* parent, const std::string& name, const std::string& text, int x, int y)
{
    auto* label = new TLabel(parent, name, text);
    QFont font(QStringLiteral("Arial"));
    font.setBold(true);
    label->setFont(font);
    label->move(x, y);
    label->adjustSize();
    return label;
}
} // namespace

TFilterToolsForm::TFilterToolsForm(QWidget* owner, HWND receiver)
    : TForm(owner, "TFilterToolsForm"), mReceiver(receiver)
{
    setObjectName("FilterToolsForm");
    SetCaption("FilterToolsForm");

    ValuePanel = new TPanel(this, "ValuePanel");
    ValuePanel->resize(281, 202);
    ValueLabel = new TLabel(ValuePanel, "ValueLabel", "&Value");
    ValueLabel->setGeometry(16, 8, 100, 16);
    ValueEdit = new TEdit(ValuePanel, "ValueEdit");
    ValueEdit->setGeometry(16, 24, 249, 21);
    ValueLabel->SetFocusControl(ValueEdit);
    AcceptNullValueCheckBox = new TCheckBox(ValuePanel, "AcceptNullValueCheckBox", "&Accept Null Value");
    AcceptNullValueCheckBox->setGeometry(16, 51, 200, 17);
    // The item index travels in WM_FILTER_SEARCH_OPERATOR: 0 is OR, 1 is AND.
    mpSearchOperatorRadioGroup =
        new TRadioGroup(ValuePanel, "mpSearchOperatorRadioGroup", "Search Operator", {"OR", "AND"}, 2);
    mpSearchOperatorRadioGroup->setGeometry(16, 72, 249, 57);
    NoteStaticText1 = BoldText(ValuePanel, "NoteStaticText1", "Note:", 16, 142);
    NoteStaticText2 =
        BoldText(ValuePanel, "NoteStaticText2", "In order to specify multiple values to search", 16, 158);
    NoteStaticText3 = BoldText(ValuePanel, "NoteStaticText3", "separate each value by semicolon.", 16, 174);
    NoteStaticText1->hide();
    NoteStaticText2->hide();
    NoteStaticText3->hide();

    RangePanel = new TPanel(this, "RangePanel");
    RangePanel->resize(281, 97);
    MinValueLabel = new TLabel(RangePanel, "MinValueLabel", "Mi&n Value");
    MinValueLabel->setGeometry(8, 8, 100, 16);
    MaxValueLabel = new TLabel(RangePanel, "MaxValueLabel", "Ma&x Value");
    MaxValueLabel->setGeometry(144, 8, 100, 16);
    MinValueEdit = new TEdit(RangePanel, "MinValueEdit");
    MinValueEdit->setGeometry(8, 24, 121, 21);
    MaxValueEdit = new TEdit(RangePanel, "MaxValueEdit");
    MaxValueEdit->setGeometry(144, 24, 121, 21);
    MinValueLabel->SetFocusControl(MinValueEdit);
    MaxValueLabel->SetFocusControl(MaxValueEdit);
    MinValueIncludedCheckBox = new TCheckBox(RangePanel, "MinValueIncludedCheckBox", "&Min Included");
    MinValueIncludedCheckBox->setGeometry(8, 48, 121, 17);
    MaxValueIncludedCheckBox = new TCheckBox(RangePanel, "MaxValueIncludedCheckBox", "Max Inclu&ded");
    MaxValueIncludedCheckBox->setGeometry(144, 48, 121, 17);

    // Filled in the order its column sorts its values (numbers by value, not as texts), through
    // a model: a column may hold hundreds of thousands of values.
    ValueCheckListBox = new TListView(this, "ValueCheckListBox", true);
    ValueCheckListBox->resize(281, 153);

    IsLikeValuePanel = new TPanel(this, "IsLikeValuePanel");
    IsLikeValuePanel->resize(281, 233);
    IsLikeValueLabel = new TLabel(IsLikeValuePanel, "IsLikeValueLabel", "&Value");
    IsLikeValueLabel->setGeometry(16, 8, 100, 16);
    IsLikeValueEdit = new TEdit(IsLikeValuePanel, "IsLikeValueEdit");
    IsLikeValueEdit->setGeometry(16, 24, 249, 21);
    IsLikeValueLabel->SetFocusControl(IsLikeValueEdit);
    BoldText(IsLikeValuePanel, "IsLikeNoteText", "Note:", 16, 50);
    BoldText(IsLikeValuePanel, "IsLikeHelpText", "The following mask specifiers are supported:", 16, 66);
    BoldText(IsLikeValuePanel, "SpecifierHeading", "Specifier", 16, 88);
    BoldText(IsLikeValuePanel, "MasksHeading", "Masks", 88, 88);
    auto* line = new TBevel(IsLikeValuePanel, "Bevel1");
    line->setGeometry(16, 104, 249, 2);
    // Each literal holds a single backslash on screen, as "\\0" is the C++ spelling of \0.
    static const char* const kRows[][2] = {
        {"\\0", "decimal digit character"},     {"\\9", "non decimal digit character"},
        {"\\A or \\a", "alphabetic character"}, {"\\Z or \\z", "non alphabetic character"},
        {"\\.", "any single character"},        {"\\*", "any characters (zero or many)"}};
    int y = 108;
    int n = 0;
    // The counter rises in the first call and is reused in the second, so a row's two labels share
    // a number. The six rows start at y 108 and end at y 188, inside the panel height of 233; a
    // new row needs 16 more.
    for (const auto& row : kRows)
    {
        BoldText(IsLikeValuePanel, "SpecifierText" + std::to_string(++n), row[0], 24, y);
        BoldText(IsLikeValuePanel, "MaskText" + std::to_string(n), row[1], 88, y);
        y += 16;
    }

    ColumnListBox = new TListBox(this, "ColumnListBox");
    ColumnListBox->resize(281, 153);
    // Sorting means a row's position need not be the order in which it was added, so an index from
    // this list must be resolved against this list.
    ColumnListBox->SetSorted(true);

    // The toggled row becomes the current one before the message goes out, so the list's current
    // row and wParam agree while the receiver handles it.
    ValueCheckListBox->OnClickCheck = [this](int index)
    {
        ValueCheckListBox->SetItemIndex(index);
        Notify(WM_FILTER_VALUE_CHECKED, static_cast<WPARAM>(index));
    };
    // textChanged also fires when code sets the text, unlike clicked on the check boxes, which
    // only a user action or click() raises. Filling an edit with notifications on would therefore
    // report it as an edit.
    connect(ValueEdit, &QLineEdit::textChanged, this, [this] { Notify(WM_FILTER_VALUE_CHANGED, 0); });
    connect(MinValueEdit, &QLineEdit::textChanged, this, [this] { Notify(WM_FILTER_MIN_VALUE_CHANGED, 0); });
    connect(MaxValueEdit, &QLineEdit::textChanged, this, [this] { Notify(WM_FILTER_MAX_VALUE_CHANGED, 0); });
    connect(MinValueIncludedCheckBox, &QCheckBox::clicked, this,
            [this] { Notify(WM_FILTER_MIN_VALUE_INCLUDED, 0); });
    connect(MaxValueIncludedCheckBox, &QCheckBox::clicked, this,
            [this] { Notify(WM_FILTER_MAX_VALUE_INCLUDED, 0); });
    connect(IsLikeValueEdit, &QLineEdit::textChanged, this,
            [this] { Notify(WM_FILTER_IS_LIKE_VALUE_CHANGED, 0); });
    connect(AcceptNullValueCheckBox, &QCheckBox::clicked, this,
            [this] { Notify(WM_FILTER_ACCEPT_NULL_VALUE, 0); });
    ColumnListBox->OnClick = [this]
    {
        const int index = ColumnListBox->ItemIndex();
        // Without a current row the index is negative, and the cast to the unsigned WPARAM would
        // turn it into a huge number, so nothing is sent.
        if (index >= 0)
            Notify(WM_FILTER_COLUMN_SELECTED, static_cast<WPARAM>(index));
    };
    mpSearchOperatorRadioGroup->OnClick = [this]
    { Notify(WM_FILTER_SEARCH_OPERATOR, static_cast<WPARAM>(mpSearchOperatorRadioGroup->ItemIndex())); };
    ResetFilterValuesPanel();
}

// SendMessage returns only after the receiver has handled the message, so its reaction runs inside
// the control's own signal. While notifications are off, messages are dropped, not queued for
// later.
void TFilterToolsForm::Notify(UINT message, WPARAM wParam)
{
    if (mNotifying)
        SendMessage(mReceiver, message, wParam, 0);
}

// Reparenting hides a widget in Qt, hence the show at the end. The geometry is taken once and does
// not follow a later resize of the host. While lent, the panel is a child of the host and would be
// destroyed with it, so it has to be taken back first.
void TFilterToolsForm::Place(QWidget* panel, QWidget* host)
{
    panel->setParent(host);
    panel->setGeometry(host->contentsRect());
    panel->show();
}

void TFilterToolsForm::ResetFilterValuesPanel()
{
    // The casts give the braced list one element type; the pointers have different classes and it
    // could not be deduced otherwise.
    for (QWidget* panel : {static_cast<QWidget*>(ValuePanel), static_cast<QWidget*>(RangePanel),
                           static_cast<QWidget*>(ValueCheckListBox), static_cast<QWidget*>(IsLikeValuePanel),
                           static_cast<QWidget*>(ColumnListBox)})
    {
        if (panel->parentWidget() != this)
            panel->setParent(this);
        // Needed for panels that never left, as on the call from the constructor: an explicit hide
        // keeps them hidden even when the form itself is shown.
        panel->hide();
    }
}

bool TFilterToolsForm::UpdateFilterValuesPanel(OperatorId op, QWidget* host, bool compareWithColumn,
                                               bool deltaTime)
{
    ResetFilterValuesPanel();
    // Comparison with a column outranks the operator: the column list is shown whatever op is,
    // even one that the switch below does not know.
    if (compareWithColumn)
    {
        Place(ColumnListBox, host);
        return true;
    }
    ValueLabel->SetCaption(op == OperatorHaving ? "&Value(s)" : "&Value");
    const bool having = op == OperatorHaving;
    switch (op)
    {
    case OperatorEqual:
        // Equality normally picks from the check list. With a time delta it falls through to the
        // single edit, where having is false and the extra controls stay hidden.
        if (!deltaTime)
        {
            Place(ValueCheckListBox, host);
            return true;
        }
        [[fallthrough]];
    case OperatorLess:
    case OperatorLessOrEqual:
    case OperatorGreaterOrEqual:
    case OperatorGreater:
    case OperatorHaving:
        Place(ValuePanel, host);
        // Six cases share this panel, so the extras are set on every call; otherwise those shown
        // for OperatorHaving would remain for the next operator.
        AcceptNullValueCheckBox->setVisible(having);
        NoteStaticText1->setVisible(having);
        NoteStaticText2->setVisible(having);
        NoteStaticText3->setVisible(having);
        mpSearchOperatorRadioGroup->setVisible(having);
        return true;
    case OperatorBetween:
        Place(RangePanel, host);
        return true;
    case OperatorIsLike:
        Place(IsLikeValuePanel, host);
        return true;
    default:
        // The reset above has already run, so the host is left without a panel.
        return false;
    }
}

std::string TFilterToolsForm::ValidateIsLikeValue(const std::string& mask) const
{
    // The leading :: selects the free function; without it the method would call itself endlessly.
    return ::ValidateIsLikeValue(mask);
}
