#include "StdCtrls.h"

#include "Actions.h"
#include "Canvas.h"
#include "Form.h"

#include <QButtonGroup>
#include <QClipboard>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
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
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i].unicode() > 0xFF)
            return text.mid(i, text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1);
    return {};
}

// Refuses a text that holds a character beyond Latin-1 and says which one it was.
class Latin1Validator : public QValidator
{
public:
    explicit Latin1Validator(QLineEdit* edit) : QValidator(edit), mEdit(edit) {}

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
    const int rows = (count + columns - 1) / columns;
    for (int i = 0; i < count; ++i)
    {
        auto* button = new QRadioButton(ToQ(items[static_cast<std::size_t>(i)]), this);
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
}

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
    setSortingEnabled(sorted);
    if (sorted)
        sortItems();
}

void TListBox::SetMultiSelect(bool multiSelect)
{
    setSelectionMode(multiSelect ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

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
    addTab(sheet, ToQ(sheet->Caption()));
}

TProgressBar::TProgressBar(QWidget* parent, const std::string& name) : QProgressBar(parent)
{
    Name(this, name);
}

QDate ToQDate(TDateTime date)
{
    int year;
    int month;
    int day;
    date.DecodeDate(year, month, day);
    return QDate(year, month, day);
}

QTime ToQTime(TDateTime time)
{
    int hour;
    int minute;
    int second;
    int msec;
    time.DecodeTime(hour, minute, second, msec);
    return QTime(hour, minute, second, msec);
}

TDateTime FromQDate(const QDate& date)
{
    return TDateTime::EncodeDate(date.year(), date.month(), date.day());
}

TDateTime FromQTime(const QTime& time)
{
    return TDateTime::EncodeTime(time.hour(), time.minute(), time.second(), time.msec());
}

namespace
{
// What Target answers for a key that the field's own typing serves.
constexpr int kLeftToTheField = -2;

// The earliest and latest dates the toolkit's field holds.
const QDate kEarliestDate(100, 1, 1);
const QDate kLatestDate(9999, 12, 31);
} // namespace

TDateTimePicker::TDateTimePicker(QWidget* parent, const std::string& name, Kind kind)
    : QDateTimeEdit(parent), mKind(kind)
{
    Name(this, name);
    setDisplayFormat(kind == dtkDate ? QStringLiteral("dd/MM/yyyy") : QStringLiteral("HH:mm:ss"));
    setCalendarPopup(kind == dtkDate);
    setDateRange(kEarliestDate, kLatestDate);
    lineEdit()->installEventFilter(this);
    connect(this, &QDateTimeEdit::dateTimeChanged, this,
            [this]
            {
                if (!mApplying)
                    mWantedDay = 0;
            });
}

bool TDateTimePicker::SetMinDate(TDateTime date)
{
    EndTyping();
    const QDate value = ToQDate(date);
    if (!value.isValid() || value < kEarliestDate || value > maximumDate())
        return false;
    setMinimumDate(value);
    return true;
}

bool TDateTimePicker::SetMaxDate(TDateTime date)
{
    EndTyping();
    const QDate value = ToQDate(date);
    if (!value.isValid() || value < minimumDate() || value > kLatestDate)
        return false;
    setMaximumDate(value);
    return true;
}

TDateTime TDateTimePicker::MinDate() const
{
    return FromQDate(mLimitsHeld ? mHeldMinimum.date() : minimumDate());
}

TDateTime TDateTimePicker::MaxDate() const
{
    return FromQDate(mLimitsHeld ? mHeldMaximum.date() : maximumDate());
}

bool TDateTimePicker::SetDate(TDateTime date)
{
    EndTyping();
    const QDate value = ToQDate(date);
    if (!value.isValid() || value < minimumDate() || value > maximumDate())
        return false;
    setDate(value);
    return true;
}

TDateTime TDateTimePicker::Date() const
{
    return FromQDate(date());
}

void TDateTimePicker::SetTime(TDateTime time)
{
    EndTyping();
    setTime(ToQTime(time));
}

TDateTime TDateTimePicker::Time() const
{
    return FromQTime(time());
}

namespace
{
// What digits typed into a section of a date or time make: its smallest and largest value and
// the most digits it takes.
struct SectionDigits
{
    int minimum;
    int maximum;
    int digits;
};

// Names of weekdays take no digits; a month shown by its name takes its number.
bool TakesDigits(QChar letter, int count)
{
    return !(letter == u'd' && count > 2);
}

SectionDigits DigitsOf(QChar letter, int count)
{
    switch (letter.unicode())
    {
    case u'd':
        return {1, 31, 2};
    case u'M':
        return {1, 12, 2};
    case u'y':
        return count == 4 ? SectionDigits{1, 9999, 4} : SectionDigits{0, 99, 2};
    case u'H':
    case u'h':
        return {0, 23, 2};
    case u'm':
    case u's':
        return {0, 59, 2};
    default: // 'z', milliseconds
        return {0, 999, 3};
    }
}

bool IsModifierKey(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_AltGr ||
           key == Qt::Key_Meta || key == Qt::Key_Super_L || key == Qt::Key_Super_R ||
           key == Qt::Key_CapsLock || key == Qt::Key_NumLock;
}

// How many times the letter at the start of the text repeats, up to the most.
int Repeat(QStringView text, int most)
{
    int count = 1;
    while (count < most && count < text.size() && text[count] == text[0])
        ++count;
    return count;
}
} // namespace

const std::vector<TDateTimePicker::FormatPiece>& TDateTimePicker::FormatPieces() const
{
    const QString format = displayFormat();
    if (format == mParsedFormat)
        return mPieces;
    mParsedFormat = format;
    mPieces.clear();
    // The sections as the field reads the format: letters repeated up to their longest form,
    // texts between single quotes and other characters literal.
    std::vector<FormatPiece> pieces(1);
    bool supported = true;
    for (qsizetype i = 0; i < format.size();)
    {
        const QChar c = format[i];
        if (c == u'\'')
        {
            if (i + 1 < format.size() && format[i + 1] == u'\'')
            {
                pieces.back().literal += u'\'';
                i += 2;
                continue;
            }
            qsizetype end = ++i;
            while (end < format.size())
            {
                if (format[end] == u'\'' && end + 1 < format.size() && format[end + 1] == u'\'')
                {
                    pieces.back().literal += u'\'';
                    end += 2;
                }
                else if (format[end] == u'\'')
                    break;
                else
                    pieces.back().literal += format[end++];
            }
            i = end + 1;
            continue;
        }
        int count = 0;
        switch (c.unicode())
        {
        case u'd':
        case u'M':
            count = Repeat(QStringView(format).mid(i), 4);
            break;
        case u'H':
        case u'h':
        case u'm':
        case u's':
            count = Repeat(QStringView(format).mid(i), 2);
            break;
        case u'y':
            count = Repeat(QStringView(format).mid(i), 4);
            supported = supported && count > 1;
            count = count == 4 ? 4 : 2;
            break;
        case u'z':
            count = Repeat(QStringView(format).mid(i), 3) == 3 ? 3 : 1;
            supported = supported && count == 3;
            break;
        case u'a':
        case u'A':
        case u't':
            // Twelve-hour times and time zones are typed as the field itself does.
            supported = false;
            break;
        default:
            break;
        }
        if (count == 0)
        {
            pieces.back().literal += c;
            ++i;
            continue;
        }
        pieces.back().letter = c;
        pieces.back().count = count;
        pieces.emplace_back();
        i += count;
    }
    if (supported && static_cast<int>(pieces.size()) - 1 == sectionCount())
        mPieces = std::move(pieces);
    return mPieces;
}

QString TDateTimePicker::Compose(const QDateTime& dateTime, std::vector<std::pair<int, int>>* positions) const
{
    QString text;
    const std::vector<FormatPiece>& pieces = FormatPieces();
    for (size_t index = 0; index < pieces.size(); ++index)
    {
        const FormatPiece& piece = pieces[index];
        text += piece.literal;
        if (piece.count == 0)
            break;
        const QString section = mPartial && static_cast<int>(index) == mTypingSection
                                    ? mTyped
                                    : locale().toString(dateTime, QString(piece.count, piece.letter));
        if (positions)
            positions->emplace_back(static_cast<int>(text.size()), static_cast<int>(section.size()));
        text += section;
    }
    return text;
}

QString TDateTimePicker::textFromDateTime(const QDateTime& dateTime) const
{
    return mPartial ? Compose(dateTime, nullptr) : QDateTimeEdit::textFromDateTime(dateTime);
}

int TDateTimePicker::Target(Edit edit, QString& kept)
{
    const std::vector<FormatPiece>& pieces = FormatPieces();
    const int sections = static_cast<int>(pieces.size()) - 1;
    if (mFilledSection >= 0 && (edit == Edit::Backspace || edit == Edit::BackspaceWord))
    {
        // Backspace right after a section was typed full goes back into it.
        const int index = mFilledSection;
        std::vector<std::pair<int, int>> positions;
        const QString text = Compose(dateTime(), &positions);
        const bool name = pieces[index].letter == u'M' && pieces[index].count > 2;
        kept = name || edit == Edit::BackspaceWord
                   ? QString()
                   : text.mid(positions[index].first, positions[index].second - 1);
        return index;
    }
    if (mTypingSection >= 0)
    {
        kept = edit == Edit::Backspace ? mTyped.chopped(std::min<qsizetype>(1, mTyped.size()))
               : edit == Edit::Digit   ? mTyped
                                       : QString();
        return mTypingSection;
    }
    QLineEdit* line = lineEdit();
    std::vector<std::pair<int, int>> positions;
    if (Compose(dateTime(), &positions) != line->text())
    {
        // Something other than this picker's typing changed the text (a paste from the context
        // menu): the value is shown again first, the caret where it was.
        const int caret = line->cursorPosition();
        mApplying = true;
        setDateTime(dateTime());
        mApplying = false;
        positions.clear();
        const QString text = Compose(dateTime(), &positions);
        // Sections shown otherwise than this picker composes them are left to the field.
        if (text != line->text())
            return kLeftToTheField;
        line->setCursorPosition(std::min(caret, static_cast<int>(text.size())));
    }
    const bool selection = line->hasSelectedText();
    const int from = selection ? static_cast<int>(line->selectionStart()) : line->cursorPosition();
    auto holds = [&](int index, int at)
    { return at >= positions[index].first && at < positions[index].first + positions[index].second; };
    auto ends = [&](int index) { return positions[index].first + positions[index].second; };
    int index = -1;
    if (selection)
    {
        // The first section the selection touches, or the first after it.
        for (int i = 0; i < sections && index < 0; ++i)
            if (ends(i) > from)
                index = i;
    }
    else if (edit == Edit::Backspace || edit == Edit::BackspaceWord)
    {
        // The section of the character before the caret, else the last one before the caret.
        for (int i = sections - 1; i >= 0 && index < 0; --i)
            if (holds(i, from - 1) || ends(i) <= from - 1)
                index = i;
    }
    else
    {
        // The section of the character after the caret; a digit continues the section the caret
        // ends; else the first section after the caret.
        for (int i = 0; i < sections && index < 0; ++i)
            if (holds(i, from) || (edit == Edit::Digit && ends(i) == from) || positions[i].first > from)
                index = i;
    }
    if (index < 0)
        return -1;
    if (!TakesDigits(pieces[index].letter, pieces[index].count))
    {
        // A weekday's name passes digits, and a selection, on to the next section that takes them.
        if (edit != Edit::Digit && !selection)
            return -1;
        while (index < sections && !TakesDigits(pieces[index].letter, pieces[index].count))
            ++index;
        kept.clear();
        return index < sections ? index : -1;
    }
    // A digit typed at a caret put into a section starts it afresh.
    const bool afresh = (edit == Edit::Digit && !selection) || edit == Edit::BackspaceWord ||
                        (pieces[index].letter == u'M' && pieces[index].count > 2);
    const int before = std::clamp(from - positions[index].first, 0, positions[index].second);
    kept = afresh ? QString() : line->text().mid(positions[index].first, before);
    if (edit == Edit::Backspace && !selection)
        kept.chop(1);
    return index;
}

// Enters the key into the section it works on; false for a key the picker leaves to the field.
bool TDateTimePicker::TypeKey(QKeyEvent* event)
{
    const std::vector<FormatPiece>& pieces = FormatPieces();
    if (pieces.empty() || isReadOnly())
        return false;
    const QString text = event->text();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const bool plain = !(modifiers & ~(Qt::ShiftModifier | Qt::KeypadModifier));
    Edit edit;
    if (event->key() == Qt::Key_Backspace)
        edit = modifiers & Qt::ControlModifier ? Edit::BackspaceWord : Edit::Backspace;
    else if (event->key() == Qt::Key_Delete)
        edit = Edit::Delete;
    else if (plain && text.size() == 1 && text[0].isDigit())
        edit = Edit::Digit;
    else if (plain && !text.isEmpty() && text[0].isPrint())
    {
        // A separator right after a full section passed the caret on is the one already passed.
        const int current = std::max(currentSectionIndex(), 0);
        const bool passed = mFilledSection >= 0 && pieces[current].literal.contains(text);
        // Another separator moves on to the next section, which the field does without typing;
        // any other character is not taken.
        const int sections = static_cast<int>(pieces.size()) - 1;
        const bool moves = current + 1 < sections && pieces[current + 1].literal.contains(text);
        mFilledSection = -1;
        return passed || !moves;
    }
    else
        return false;
    QString digits;
    const int index = Target(edit, digits);
    mFilledSection = -1;
    if (index == kLeftToTheField)
        return false;
    if (index < 0)
        return true;
    if (edit == Edit::Digit)
    {
        const int digit = text[0].digitValue();
        const SectionDigits limits = DigitsOf(pieces[index].letter, pieces[index].count);
        digits += QChar(u'0' + digit);
        if (digits.toInt() > limits.maximum || digits.size() > limits.digits)
            digits = QString(QChar(u'0' + digit));
    }
    Enter(index, digits, edit == Edit::Digit);
    return true;
}

// The value is worked out from the digits rather than from the field's text, whose length
// changes with the names of weekdays and months.
void TDateTimePicker::Enter(int index, const QString& digits, bool typed)
{
    const std::vector<FormatPiece>& pieces = FormatPieces();
    const int sections = static_cast<int>(pieces.size()) - 1;
    const QChar letter = pieces[index].letter;
    const SectionDigits limits = DigitsOf(letter, pieces[index].count);
    const int value = digits.toInt();
    const bool complete = digits.size() >= limits.digits || value * 10 > limits.maximum;
    bool partial = digits.isEmpty() || value < limits.minimum || (letter == u'y' && !complete);

    BeginTyping();
    if (index != mTypingSection)
    {
        mBefore = dateTime();
        mWantedBefore = mWantedDay;
    }
    mTypingSection = index;
    mTyped = digits;
    mBeforeAll = false;
    QDateTime moment = dateTime();
    if (partial)
    {
        moment = mBefore;
        mWantedDay = mWantedBefore;
    }
    else
    {
        QDate date = moment.date();
        QTime time = moment.time();
        int year = date.year();
        int month = date.month();
        int day = mWantedDay ? mWantedDay : date.day();
        switch (letter.unicode())
        {
        case u'd':
            day = mWantedDay = value;
            break;
        case u'M':
            month = value;
            break;
        case u'y':
            year = limits.digits == 4 ? value : year - year % 100 + value;
            break;
        case u'H':
        case u'h':
            time = QTime(value, time.minute(), time.second(), time.msec());
            break;
        case u'm':
            time = QTime(time.hour(), value, time.second(), time.msec());
            break;
        case u's':
            time = QTime(time.hour(), time.minute(), value, time.msec());
            break;
        default:
            time = QTime(time.hour(), time.minute(), time.second(), value);
            break;
        }
        date = QDate(year, month, std::min(day, QDate(year, month, 1).daysInMonth()));
        if (date < kEarliestDate)
            partial = mBeforeAll = true;
        else
        {
            moment.setDate(date);
            moment.setTime(time);
        }
    }
    mPartial = partial;
    mApplying = true;
    setDateTime(moment);
    mApplying = false;
    if (!typed || !complete || (partial && !mBeforeAll))
    {
        SelectSection(index);
        return;
    }
    int next = index + 1;
    while (next < sections && !TakesDigits(pieces[next].letter, pieces[next].count))
        ++next;
    if (next < sections && !mBeforeAll)
    {
        mTyped.clear();
        mTypingSection = -1;
        mFilledSection = index;
        SelectSection(next);
        return;
    }
    // The last section, or a date before any the field holds: the entry is complete.
    EndTyping();
    mFilledSection = index;
    SelectSection(index);
}

void TDateTimePicker::SelectSection(int index)
{
    std::vector<std::pair<int, int>> positions;
    const QString text = Compose(dateTime(), &positions);
    setCurrentSectionIndex(index);
    if (text == lineEdit()->text())
        lineEdit()->setSelection(positions[index].first, positions[index].second);
}

// Dates are typed within all the field holds; the picker's own limits wait for the end.
void TDateTimePicker::BeginTyping()
{
    if (mLimitsHeld || !(displayedSections() & DateSections_Mask))
        return;
    mHeldMinimum = minimumDateTime();
    mHeldMaximum = maximumDateTime();
    mLimitsHeld = true;
    mApplying = true;
    setDateTimeRange(QDateTime(kEarliestDate, QTime(0, 0)), QDateTime(kLatestDate, QTime(23, 59, 59, 999)));
    mApplying = false;
}

void TDateTimePicker::EndTyping()
{
    const bool partial = mPartial;
    const bool beforeAll = mBeforeAll;
    mTypingSection = -1;
    mTyped.clear();
    mPartial = false;
    mBeforeAll = false;
    mFilledSection = -1;
    const int index = currentSectionIndex();
    if (mLimitsHeld)
    {
        // A date beyond the limits becomes the nearest one.
        mLimitsHeld = false;
        setDateTimeRange(mHeldMinimum, mHeldMaximum);
        if (beforeAll)
            setDate(minimumDate());
    }
    // Digits that made no value yet are dropped: the section shows its value again.
    if (partial)
    {
        mApplying = true;
        setDateTime(dateTime());
        mApplying = false;
        SelectSection(index);
    }
}

void TDateTimePicker::stepBy(int steps)
{
    EndTyping();
    mWantedDay = 0;
    QDateTimeEdit::stepBy(steps);
}

bool TDateTimePicker::event(QEvent* event)
{
    // A shortcut may read the value: the typing ends first. Keys that type, and modifiers on
    // their own, keep it going.
    if (event->type() == QEvent::ShortcutOverride)
    {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool modifier = IsModifierKey(key->key());
        const bool typing = key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete ||
                            (IsClipboardKey(key) && !FormatPieces().empty()) ||
                            (!key->text().isEmpty() && key->text()[0].isPrint() &&
                             !(key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)));
        if (!modifier && !typing)
            EndTyping();
    }
    return QDateTimeEdit::event(event);
}

bool TDateTimePicker::eventFilter(QObject* watched, QEvent* event)
{
    // A click into the text puts the caret somewhere else: the typing there ends.
    if (watched == lineEdit() &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick))
        EndTyping();
    return QDateTimeEdit::eventFilter(watched, event);
}

bool TDateTimePicker::IsClipboardKey(const QKeyEvent* event)
{
    return event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut) ||
           event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo);
}

// The field's own clipboard and undo editing would change the text past the picker: Paste
// types the clipboard's characters as keys, Cut copies the selection and takes it off as Delete
// does, and Undo and Redo change nothing.
void TDateTimePicker::ClipboardKey(const QKeyEvent* event)
{
    if (isReadOnly())
        return;
    if (event->matches(QKeySequence::Cut))
    {
        const QString selected = lineEdit()->selectedText();
        if (selected.isEmpty())
            return;
        QGuiApplication::clipboard()->setText(selected);
        QKeyEvent remove(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        keyPressEvent(&remove);
    }
    else if (event->matches(QKeySequence::Paste))
        for (const QChar letter : QGuiApplication::clipboard()->text())
        {
            if (!letter.isPrint())
                continue;
            const int key = letter.isDigit() ? Qt::Key_0 + letter.digitValue() : letter.toUpper().unicode();
            QKeyEvent typed(QEvent::KeyPress, key, Qt::NoModifier, QString(letter));
            keyPressEvent(&typed);
        }
}

void TDateTimePicker::contextMenuEvent(QContextMenuEvent* event)
{
    // The text menu edits past the picker; where the picker types itself, it has none.
    if (FormatPieces().empty())
        QDateTimeEdit::contextMenuEvent(event);
    else
        event->accept();
}

void TDateTimePicker::keyPressEvent(QKeyEvent* event)
{
    if (IsClipboardKey(event) && !FormatPieces().empty())
    {
        ClipboardKey(event);
        event->accept();
        return;
    }
    if (TypeKey(event))
    {
        event->accept();
        return;
    }
    // A modifier on its own (Shift for a digit on some keyboards) keeps the typing going.
    if (!IsModifierKey(event->key()))
        EndTyping();
    QDateTimeEdit::keyPressEvent(event);
}

void TDateTimePicker::mousePressEvent(QMouseEvent* event)
{
    EndTyping();
    QDateTimeEdit::mousePressEvent(event);
}

void TDateTimePicker::focusInEvent(QFocusEvent* event)
{
    EndTyping();
    mWantedDay = 0;
    QDateTimeEdit::focusInEvent(event);
}

void TDateTimePicker::focusOutEvent(QFocusEvent* event)
{
    EndTyping();
    QDateTimeEdit::focusOutEvent(event);
}
