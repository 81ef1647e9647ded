/*
 * Wraps Qt's widgets in controls that take and give std::string, converting at the border with ToQ
 * and FromQ, or with the path versions for an edit that holds a path. Much of the rest tells the
 * user's changes from the program's. List boxes set flags around Qt's event handlers, collect the
 * change signals that arrive meanwhile and then run one Click; check lists mark their own changes
 * with mSetting; check boxes and radio groups listen to click signals, which setChecked does not
 * send.
 */
#include "StdCtrls.h"

#include "Actions.h"
#include "Canvas.h"
#include "Form.h"

#include <QButtonGroup>
#include <QClipboard>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>
#include <QValidator>

#include <algorithm>

namespace
{
template <typename Widget> void Name(Widget* widget, const std::string& name)
{
    widget->setObjectName(ToQ(name));
}
} // namespace

TLabel::TLabel(QWidget* parent, const std::string& name, const std::string& caption) : QLabel(parent)
{
    Name(this, name);
    // Qt would otherwise guess the format and read a caption such as "<b>x</b>" as markup.
    setTextFormat(Qt::PlainText);
    SetCaption(caption);
}

std::string TLabel::Caption() const
{
    return FromQ(text());
}

void TLabel::SetCaption(const std::string& caption)
{
    setText(ToQ(caption));
    // Sized to its text, as a label of the designed forms is.
    if (!wordWrap())
        adjustSize();
}

namespace
{
// The first character of the text beyond Latin-1 (a pair of surrogates whole), or none.
QString FirstBeyondLatin1(const QString& text)
{
    // In "aé€" the é (0xE9) passes and the € (0x20AC) is returned. Surrogates lie above 0xFF too,
    // so a pair is caught at its first half.
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i].unicode() > 0xFF)
            return text.mid(i, text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1);
    return {};
}

// Refuses a text that holds a character beyond Latin-1 and says which one it was.
class Latin1Validator : public QValidator
{
public:
    // QLineEdit does not own its validator; as the parent, the edit frees it with itself, and
    // mEdit stays valid while the validator lives.
    explicit Latin1Validator(QLineEdit* edit) : QValidator(edit), mEdit(edit) {}

    // QLineEdit takes a typed or pasted change back on Invalid. The input is not trimmed here, so
    // a paste with one such character is refused whole.
    State validate(QString& input, int&) const override
    {
        const QString refused = FirstBeyondLatin1(input);
        if (refused.isEmpty())
            return Acceptable;
        if (!mPending)
        {
            mPending = true;
            // Told once the edit has finished its change; not at all when the edit is gone.
            QMetaObject::invokeMethod(
                const_cast<Latin1Validator*>(this), [this, refused] { Tell(refused); }, Qt::QueuedConnection);
        }
        return Invalid;
    }

private:
    // The character is named by its code point: € gives U+20AC, and toUcs4 joins a surrogate pair
    // into one number, so that D83D DE00 gives U+1F600. Shorter codes are padded to four digits,
    // 0x100 to 0100.
    void Tell(const QString& refused) const
    {
        // A password's characters are not shown, nor named.
        QString text =
            mEdit->echoMode() == QLineEdit::Normal
                ? QStringLiteral("The character \"%1\" (U+%2) cannot be used here.")
                      .arg(refused)
                      .arg(QString::number(refused.toUcs4().value(0), 16).toUpper().rightJustified(4, u'0'))
                : QStringLiteral("A character typed cannot be used here.");
        text += QStringLiteral("\nThis field takes only the letters and signs of Western European "
                               "text (Latin-1). The text stays as it was.");
        // Ready for the next refusal before the box runs its loop, after which the edit may be gone.
        mPending = false;
        MessageBoxRequest request;
        if (const TForm* form = FormOf(mEdit))
            request.owner = form->Handle();
        request.text = FromQPath(text);
        request.caption = "Character Not Allowed";
        request.flags = MB_OK | MB_ICONWARNING;
        request.fileSystemText = true;
        Prompt::MessageBox(request);
    }

    QLineEdit* mEdit;
    mutable bool mPending = false;
};
} // namespace

void RefuseBeyondLatin1(QLineEdit* edit)
{
    edit->setValidator(new Latin1Validator(edit));
}

TEdit::TEdit(QWidget* parent, const std::string& name) : QLineEdit(parent)
{
    Name(this, name);
    RefuseBeyondLatin1(this);
}

std::string TEdit::Text() const
{
    return mHoldsPath ? FromQPath(text()) : FromQ(text());
}

void TEdit::SetText(const std::string& text)
{
    setText(mHoldsPath ? ToQPath(text) : ToQ(text));
}

// Call this before SetText: it changes how Text and SetText convert, not the text already in the
// edit. A path may hold characters beyond Latin-1, so the validator is removed while the edit
// holds one and attached again with false.
void TEdit::SetHoldsPath(bool holdsPath)
{
    if (holdsPath == mHoldsPath)
        return;
    mHoldsPath = holdsPath;
    if (!holdsPath)
    {
        RefuseBeyondLatin1(this);
        return;
    }
    const QValidator* refusing = dynamic_cast<const Latin1Validator*>(validator());
    setValidator(nullptr);
    delete refusing;
}

TMemo::TMemo(QWidget* parent, const std::string& name) : QPlainTextEdit(parent)
{
    Name(this, name);
}

std::vector<std::string> TMemo::Lines() const
{
    std::vector<std::string> lines;
    const QStringList texts = toPlainText().split(QLatin1Char('\n'));
    for (const QString& line : texts)
        lines.push_back(FromQ(line));
    // One empty last line is dropped: "a\nb\n" splits into "a", "b" and "" and gives two lines,
    // and an empty memo gives none. SetLines adds no closing newline, so a list ending in an empty
    // string comes back one line shorter.
    if (!lines.empty() && lines.back().empty())
        lines.pop_back();
    return lines;
}

void TMemo::SetLines(const std::vector<std::string>& lines)
{
    QStringList texts;
    for (const std::string& line : lines)
        texts << ToQ(line);
    setPlainText(texts.join(QLatin1Char('\n')));
}

TCheckBox::TCheckBox(QWidget* parent, const std::string& name, const std::string& caption)
    : QCheckBox(ToQ(caption), parent)
{
    Name(this, name);
}

// The action must not be null, as refresh reads it at once. Caption and states flow from the
// action to the box, now and on its Changed signal; a click goes the other way, to Execute.
void TCheckBox::SetAction(TAction* action)
{
    mAction = action;
    auto refresh = [this]()
    {
        setText(ToQ(mAction->Caption()));
        setEnabled(mAction->Enabled());
        setVisible(mAction->Visible());
        setChecked(mAction->Checked());
    };
    refresh();
    connect(action, &TAction::Changed, this, refresh);
    connect(this, &QCheckBox::clicked, this,
            [this, refresh]()
            {
                mAction->Execute();
                refresh(); // the action's own state wins over the click
            });
}

TButton::TButton(QWidget* parent, const std::string& name, const std::string& caption)
    : QPushButton(ToQ(caption), parent)
{
    Name(this, name);
}

TPanel::TPanel(QWidget* parent, const std::string& name) : QFrame(parent)
{
    Name(this, name);
}

// setParent hides the widget, so its state is read before and set again after. isVisibleTo asks
// whether the panel itself was hidden; isVisible would give false in a window not yet shown and
// leave the panel hidden after the move.
void TPanel::MoveTo(QWidget* newParent)
{
    const bool visible = isVisibleTo(parentWidget());
    setParent(newParent);
    setVisible(visible);
}

TGroupBox::TGroupBox(QWidget* parent, const std::string& name, const std::string& caption)
    : QGroupBox(ToQ(caption), parent)
{
    Name(this, name);
}

TBevel::TBevel(QWidget* parent, const std::string& name) : QFrame(parent)
{
    Name(this, name);
    setFrameShape(QFrame::Box);
    setFrameShadow(QFrame::Sunken);
}

TRadioGroup::TRadioGroup(QWidget* parent, const std::string& name, const std::string& caption,
                         const std::vector<std::string>& items, int columns)
    : QGroupBox(ToQ(caption), parent), mButtons(new QButtonGroup(this))
{
    Name(this, name);
    auto* layout = new QGridLayout(this);
    // The items share the group's height evenly, with narrow margins.
    layout->setContentsMargins(6, 0, 6, 2);
    layout->setVerticalSpacing(0);
    const int count = static_cast<int>(items.size());
    columns = std::max(columns, 1);
    // Rounded up: five items in two columns need (5 + 1) / 2 = 3 rows. Items run down the columns,
    // so item 3 goes to row 0 of column 1.
    const int rows = (count + columns - 1) / columns;
    for (int i = 0; i < count; ++i)
    {
        auto* button = new QRadioButton(ToQ(items[static_cast<std::size_t>(i)]), this);
        // The index is the button's id, so checkedId gives the item index, or -1 while none is
        // checked.
        mButtons->addButton(button, i);
        layout->addWidget(button, i % std::max(rows, 1), i / std::max(rows, 1));
    }
    connect(mButtons, &QButtonGroup::idClicked, this,
            [this](int)
            {
                if (OnClick)
                    OnClick();
            });
}

int TRadioGroup::ItemIndex() const
{
    return mButtons->checkedId();
}

void TRadioGroup::SetItemIndex(int index)
{
    if (QAbstractButton* button = mButtons->button(index))
        button->setChecked(true);
    else if (QAbstractButton* checked = mButtons->checkedButton())
    {
        // An exclusive group does not let its checked button be unchecked, so the rule is lifted
        // for this step. An index without a button, such as -1, leads here.
        mButtons->setExclusive(false);
        checked->setChecked(false);
        mButtons->setExclusive(true);
    }
}

int TRadioGroup::Count() const
{
    return static_cast<int>(mButtons->buttons().size());
}

// Hands the painting of a list's items to its OnDrawItem.
class OwnerDrawDelegate : public QStyledItemDelegate
{
public:
    explicit OwnerDrawDelegate(TListBox* list) : QStyledItemDelegate(list), mList(list) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (!mList->OnDrawItem)
        {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        // The list's one canvas borrows the painter for a single item and gives it up below, as
        // the painter is not valid after the painting. Colours and font are set before the handler
        // runs, so its changes to them do not carry over to the next row. The delegate draws
        // nothing itself here; background and text are left to the handler.
        TCanvas& canvas = mList->Canvas();
        canvas.SetPainter(painter);
        const bool selected = option.state & QStyle::State_Selected;
        canvas.Brush.Color = selected ? clHighlight : clWindow;
        canvas.Font.Color = selected ? clHighlightText : clWindowText;
        canvas.Font.Font = option.font;
        mList->OnDrawItem(index.row(), option.rect, selected);
        canvas.SetPainter(nullptr);
    }

private:
    TListBox* mList;
};

TListBox::TListBox(QWidget* parent, const std::string& name) : QListWidget(parent)
{
    Name(this, name);
    setItemDelegate(new OwnerDrawDelegate(this));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Both signals also come when the program changes the list; they count just while an input
    // handler has mInUserInput set. One input may send both, and the flag folds them into one
    // click.
    const auto changed = [this]
    {
        if (mInUserInput)
            mUserChanged = true;
    };
    connect(this, &QListWidget::currentRowChanged, this, changed);
    connect(this, &QListWidget::itemSelectionChanged, this, changed);
    connect(this, &QListWidget::itemClicked, this,
            [this]
            {
                // A release on the pressed item: one click with what the press changed.
                if (mInMouseRelease)
                    mClicked = true;
                else
                    Click();
            });
}

void TListBox::Click()
{
    if (OnClick)
        OnClick();
}

// Runs OnClick at most once for a key, after Qt has handled it and mInUserInput is put back, so
// that changes OnClick makes to the list are not taken for the user's. A nested key press leaves
// that flag to the outer one, which is still inside Qt's handler.
void TListBox::keyPressEvent(QKeyEvent* event)
{
    const bool outer = !mInUserInput;
    mInUserInput = true;
    mUserChanged = false;
    QListWidget::keyPressEvent(event);
    const bool changed = mUserChanged;
    if (outer)
        mInUserInput = false;
    mUserChanged = false;
    if (changed)
        Click();
}

void TListBox::focusInEvent(QFocusEvent* event)
{
    // A list without a current item keeps none when it takes the focus, so that the first Down
    // (or Home) chooses the first item, as a click on it would.
    const bool none = currentRow() < 0;
    QListWidget::focusInEvent(event);
    // Qt's handler makes the first item current without selecting it; that is undone here, and
    // NoUpdate leaves the selection alone.
    if (none && currentRow() >= 0 && selectedItems().isEmpty())
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
}

// No click yet: what the press changed is kept in mMouseChanged until the release, so that OnClick
// runs once, with the button up.
void TListBox::mousePressEvent(QMouseEvent* event)
{
    mInUserInput = true;
    mUserChanged = false;
    QListWidget::mousePressEvent(event);
    mInUserInput = false;
    mMouseChanged = mUserChanged;
    mUserChanged = false;
}

void TListBox::mouseMoveEvent(QMouseEvent* event)
{
    mInUserInput = true;
    mUserChanged = false;
    QListWidget::mouseMoveEvent(event);
    mInUserInput = false;
    // A drag adds to what the press changed, so dragging over further rows still ends in one
    // click.
    if (event->buttons() != Qt::NoButton)
        mMouseChanged = mMouseChanged || mUserChanged;
    mUserChanged = false;
}

// Two ways lead to a click: itemClicked, which comes also when the pressed item was already
// selected, and a change kept from the press or drag. Pressing and releasing on a new row gives
// both, yet Click runs once.
void TListBox::mouseReleaseEvent(QMouseEvent* event)
{
    mInMouseRelease = true;
    mClicked = false;
    QListWidget::mouseReleaseEvent(event);
    mInMouseRelease = false;
    // A press that changed the list and was released elsewhere (a drag) is a click too.
    const bool click = mClicked || mMouseChanged;
    // Put back before Click, since OnClick may open a window that lets further mouse events arrive
    // before it returns.
    mClicked = false;
    mMouseChanged = false;
    if (click)
        Click();
}

// Made on first use with the list's font, so that text can be measured before anything is painted.
// Owner drawing later sets the font to that of the item drawn.
TCanvas& TListBox::Canvas()
{
    if (!mCanvas)
    {
        mCanvas = std::make_unique<TCanvas>();
        mCanvas->Font.Font = font();
    }
    return *mCanvas;
}

void TListBox::SetSorted(bool sorted)
{
    // The flag places items added from now on; those already in the list need the sort below.
    setSortingEnabled(sorted);
    if (sorted)
        sortItems();
}

void TListBox::SetMultiSelect(bool multiSelect)
{
    setSelectionMode(multiSelect ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

// The bar may show when the width exceeds the viewport: 300 in a viewport of 200 gives a range of
// 0 to 100, the pixels that stick out. Scrolling per pixel makes the bar's value a pixel offset.
void TListBox::SetHorizontalExtent(int width)
{
    mExtent = width;
    setHorizontalScrollBarPolicy(width > viewport()->width() ? Qt::ScrollBarAsNeeded
                                                             : Qt::ScrollBarAlwaysOff);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    horizontalScrollBar()->setRange(0, std::max(width - viewport()->width(), 0));
}

void TListBox::SetItems(const std::vector<std::string>& items)
{
    clear();
    for (const std::string& item : items)
        AddItem(item);
}

int TListBox::AddItem(const std::string& text)
{
    auto* item = new QListWidgetItem(ToQ(text));
    addItem(item);
    // The row is looked up because a sorted list may insert the item before the end.
    return row(item);
}

std::string TListBox::Item(int index) const
{
    const QListWidgetItem* it = item(index);
    return it ? FromQ(it->text()) : std::string();
}

void TListBox::SetItem(int index, const std::string& text)
{
    if (QListWidgetItem* it = item(index))
        it->setText(ToQ(text));
}

void TListBox::SetItemIndex(int index)
{
    if (index < 0)
    {
        // Qt keeps the current row and the selection apart, so both are cleared.
        setCurrentRow(-1);
        clearSelection();
    }
    else
        setCurrentRow(index);
}

bool TListBox::Selected(int index) const
{
    const QListWidgetItem* it = item(index);
    return it && it->isSelected();
}

void TListBox::SetSelected(int index, bool selected)
{
    if (QListWidgetItem* it = item(index))
        it->setSelected(selected);
}

TCheckListBox::TCheckListBox(QWidget* parent, const std::string& name) : TListBox(parent, name)
{
    // Qt draws a check box for items that have a check state, so a new row is given one as it
    // comes in, whichever method added it. mSetting marks these changes as the program's.
    connect(model(), &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last)
            {
                for (int i = first; i <= last; ++i)
                {
                    QListWidgetItem* it = item(i);
                    mSetting = true;
                    it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
                    it->setCheckState(Qt::Unchecked);
                    mSetting = false;
                }
            });
    // itemChanged reports changes by the user and by the program alike; mSetting holds back those
    // made under it. When OnClickCheck runs, the item already has its new state.
    connect(this, &QListWidget::itemChanged, this,
            [this](QListWidgetItem* it)
            {
                if (mSetting)
                    return;
                // A grey state is reached by program only unless grey is allowed.
                if (!mAllowGrayed && it->checkState() == Qt::PartiallyChecked)
                {
                    mSetting = true;
                    it->setCheckState(Qt::Checked);
                    mSetting = false;
                }
                if (OnClickCheck)
                    OnClickCheck(row(it));
            });
}

bool TCheckListBox::Checked(int index) const
{
    return State(index) == cbChecked;
}

void TCheckListBox::SetChecked(int index, bool checked)
{
    SetState(index, checked ? cbChecked : cbUnchecked);
}

TCheckBoxState TCheckListBox::State(int index) const
{
    const QListWidgetItem* it = item(index);
    if (!it)
        return cbUnchecked;
    switch (it->checkState())
    {
    case Qt::Checked:
        return cbChecked;
    case Qt::PartiallyChecked:
        return cbGrayed;
    default:
        return cbUnchecked;
    }
}

// mSetting keeps OnClickCheck from running and also lets cbGrayed through when mAllowGrayed is
// off, since the itemChanged handler returns before it turns grey into checked.
void TCheckListBox::SetState(int index, TCheckBoxState state)
{
    QListWidgetItem* it = item(index);
    if (!it)
        return;
    mSetting = true;
    it->setCheckState(state == cbChecked  ? Qt::Checked
                      : state == cbGrayed ? Qt::PartiallyChecked
                                          : Qt::Unchecked);
    mSetting = false;
}

bool TCheckListBox::ItemEnabled(int index) const
{
    const QListWidgetItem* it = item(index);
    return it && (it->flags() & Qt::ItemIsEnabled);
}

void TCheckListBox::SetItemEnabled(int index, bool enabled)
{
    if (QListWidgetItem* it = item(index))
    {
        // A change of flags sends itemChanged too, which without mSetting would count as a click
        // on the check box.
        mSetting = true;
        it->setFlags(enabled ? it->flags() | Qt::ItemIsEnabled : it->flags() & ~Qt::ItemIsEnabled);
        mSetting = false;
    }
}

TComboBox::TComboBox(QWidget* parent, const std::string& name) : QComboBox(parent)
{
    Name(this, name);
}

void TComboBox::SetItems(const std::vector<std::string>& items)
{
    clear();
    for (const std::string& item : items)
        addItem(ToQ(item));
}

std::string TComboBox::Item(int index) const
{
    return index >= 0 && index < count() ? FromQ(itemText(index)) : std::string();
}

std::string TComboBox::Text() const
{
    return FromQ(currentText());
}

void TComboBox::SetEditable(bool editable)
{
    setEditable(editable);
    // The line edit exists just while the box is editable, so the validator can be attached no
    // earlier than this.
    if (editable)
        RefuseBeyondLatin1(lineEdit());
}

TUpDown::TUpDown(QWidget* parent, const std::string& name)
    : QWidget(parent), mUp(new QToolButton(this)), mDown(new QToolButton(this))
{
    Name(this, name);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    static_cast<QToolButton*>(mUp)->setArrowType(Qt::UpArrow);
    static_cast<QToolButton*>(mDown)->setArrowType(Qt::DownArrow);
    static_cast<QToolButton*>(mUp)->setAutoRepeat(true);
    static_cast<QToolButton*>(mDown)->setAutoRepeat(true);
    layout->addWidget(mUp);
    layout->addWidget(mDown);
    connect(mUp, &QAbstractButton::clicked, this, [this]() { Step(+1); });
    connect(mDown, &QAbstractButton::clicked, this, [this]() { Step(-1); });
}

// A maximum below the minimum is raised to it, as std::clamp needs ordered bounds: 5 and 2 give 5
// to 5. The edit's text is not rewritten here.
void TUpDown::SetLimits(int min, int max)
{
    mMin = min;
    mMax = std::max(min, max);
    mPosition = std::clamp(mPosition, mMin, mMax);
}

void TUpDown::SetPosition(int position)
{
    mPosition = std::clamp(position, mMin, mMax);
    if (mEdit)
        mEdit->setText(QString::number(mPosition));
}

void TUpDown::Step(int direction)
{
    if (mEdit)
    {
        bool ok = false;
        // A typed number counts before the step: with limits 0 to 10, a typed 25 becomes 10 and
        // the down arrow gives 9. Text that is no number is passed over; the step starts from the
        // last position and overwrites the text.
        const int typed = mEdit->text().trimmed().toInt(&ok);
        if (ok)
            mPosition = std::clamp(typed, mMin, mMax);
    }
    SetPosition(mPosition + (direction < 0 ? -1 : 1));
}

TTabSheet::TTabSheet(QWidget* parent, const std::string& name, const std::string& caption)
    : QWidget(parent), mCaption(caption)
{
    Name(this, name);
}

// A tab widget puts its pages into an inner stacked widget, so it is not their direct parent and
// the search climbs to the nearest one. The result is -1 until the sheet has been added.
int TTabSheet::PageIndex() const
{
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* pages = qobject_cast<QTabWidget*>(w))
            return pages->indexOf(const_cast<TTabSheet*>(this));
    return -1;
}

TPageControl::TPageControl(QWidget* parent, const std::string& name) : QTabWidget(parent)
{
    Name(this, name);
}

void TPageControl::AddSheet(TTabSheet* sheet)
{
    // The tab shows the caption as it is at this moment, and the tab widget takes the sheet over
    // as its child.
    addTab(sheet, ToQ(sheet->Caption()));
}

TProgressBar::TProgressBar(QWidget* parent, const std::string& name) : QProgressBar(parent)
{
    Name(this, name);
}
