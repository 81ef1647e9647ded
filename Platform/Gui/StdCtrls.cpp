#include "StdCtrls.h"

#include "Actions.h"
#include "Canvas.h"
#include "Form.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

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

TEdit::TEdit(QWidget* parent, const std::string& name) : QLineEdit(parent)
{
    Name(this, name);
}

std::string TEdit::Text() const
{
    return FromQ(text());
}

void TEdit::SetText(const std::string& text)
{
    setText(ToQ(text));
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

TDateTimePicker::TDateTimePicker(QWidget* parent, const std::string& name, Kind kind)
    : QDateTimeEdit(parent), mKind(kind)
{
    Name(this, name);
    setDisplayFormat(kind == dtkDate ? QStringLiteral("dd/MM/yyyy") : QStringLiteral("HH:mm:ss"));
    setCalendarPopup(kind == dtkDate);
    setMinimumDate(QDate(1, 1, 1));
    setMaximumDate(QDate(9999, 12, 31));
    connect(this, &QDateTimeEdit::dateTimeChanged, this,
            [this]
            {
                if (!mApplying)
                    mWantedDay = 0;
            });
}

bool TDateTimePicker::SetMinDate(TDateTime date)
{
    const QDate value = ToQDate(date);
    if (!value.isValid() || value > maximumDate())
        return false;
    setMinimumDate(value);
    return true;
}

bool TDateTimePicker::SetMaxDate(TDateTime date)
{
    const QDate value = ToQDate(date);
    if (!value.isValid() || value < minimumDate())
        return false;
    setMaximumDate(value);
    return true;
}

TDateTime TDateTimePicker::MinDate() const
{
    return FromQDate(minimumDate());
}

TDateTime TDateTimePicker::MaxDate() const
{
    return FromQDate(maximumDate());
}

bool TDateTimePicker::SetDate(TDateTime date)
{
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

// A digit goes into the section under the caret (a weekday's name passes it on to the next
// section): the first digit after the caret was put starts the section afresh, the following
// ones add to it, and once the section can take no more the next one is selected. The value is
// worked out from the digits rather than from the field's text, whose length changes with the
// names of weekdays and months.
bool TDateTimePicker::TypeDigit(int digit)
{
    const std::vector<FormatPiece>& pieces = FormatPieces();
    if (pieces.empty() || (!mPartial && Compose(dateTime(), nullptr) != lineEdit()->text()))
        return false;
    const int sections = static_cast<int>(pieces.size()) - 1;
    int index = std::max(currentSectionIndex(), 0);
    while (index < sections && !TakesDigits(pieces[index].letter, pieces[index].count))
        ++index;
    if (index == sections)
        return true;
    if (index != mTypingSection)
        mTyped.clear();
    const QChar letter = pieces[index].letter;
    const SectionDigits limits = DigitsOf(letter, pieces[index].count);
    // A digit that the section cannot take after the others starts it afresh.
    mTyped += QChar(u'0' + digit);
    if (mTyped.toInt() > limits.maximum || mTyped.size() > limits.digits)
        mTyped = QString(QChar(u'0' + digit));
    const int value = mTyped.toInt();
    const bool full = mTyped.size() >= limits.digits || value * 10 > limits.maximum;
    const bool partial = value < limits.minimum || (letter == u'y' && !full);

    mTypingSection = index;
    mPartial = partial;
    QDateTime moment = dateTime();
    if (!partial)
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
        if (date.isValid())
        {
            moment.setDate(date);
            moment.setTime(time);
        }
    }
    mApplying = true;
    setDateTime(moment);
    mApplying = false;
    if (full && !partial)
    {
        mTyped.clear();
        mTypingSection = -1;
        int next = index + 1;
        while (next < sections && !TakesDigits(pieces[next].letter, pieces[next].count))
            ++next;
        SelectSection(next < sections ? next : index);
    }
    else
        SelectSection(index);
    return true;
}

void TDateTimePicker::SelectSection(int index)
{
    std::vector<std::pair<int, int>> positions;
    const QString text = Compose(dateTime(), &positions);
    setCurrentSectionIndex(index);
    if (text == lineEdit()->text())
        lineEdit()->setSelection(positions[index].first, positions[index].second);
}

void TDateTimePicker::EndTyping()
{
    const bool partial = mPartial;
    mTypingSection = -1;
    mTyped.clear();
    mPartial = false;
    // Digits that made no value yet are dropped: the section shows its value again.
    if (partial)
    {
        const int index = currentSectionIndex();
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

void TDateTimePicker::keyPressEvent(QKeyEvent* event)
{
    const QString text = event->text();
    const bool digit = text.size() == 1 && text[0].isDigit() &&
                       !(event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier));
    if (digit && TypeDigit(text[0].digitValue()))
    {
        event->accept();
        return;
    }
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
