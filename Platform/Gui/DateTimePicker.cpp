#include "DateTimePicker.h"

#include "Form.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QWheelEvent>

namespace
{
// The earliest and latest dates the toolkit's field holds.
const QDate kEarliestDate(100, 1, 1);
const QDate kLatestDate(9999, 12, 31);

DateTimeFields FieldsOf(const QDateTime& moment)
{
    const QDate date = moment.date();
    const QTime time = moment.time();
    return {date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second(), time.msec()};
}

QDateTime MomentOf(const DateTimeFields& fields)
{
    return QDateTime(QDate(fields.year, fields.month, fields.day),
                     QTime(fields.hour, fields.minute, fields.second, fields.msec));
}

bool IsModifierKey(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_AltGr ||
           key == Qt::Key_Meta || key == Qt::Key_Super_L || key == Qt::Key_Super_R ||
           key == Qt::Key_CapsLock || key == Qt::Key_NumLock;
}

bool IsClipboardKey(const QKeyEvent* event)
{
    return event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut) ||
           event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo);
}

// Lives from an end of typing that changed the value shown until a key or a button is pressed
// after the input that brought it: the key or click of a confirmation comes within that input,
// also where the button clicks a moment later (a mnemonic).
class UnseenCorrection : public QObject
{
public:
    explicit UnseenCorrection(QObject* owner) : QObject(owner) { qApp->installEventFilter(this); }
    bool Seen() const { return mSeen; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type())
        {
        case QEvent::KeyRelease:
            mInputOver = mInputOver || !static_cast<QKeyEvent*>(event)->isAutoRepeat();
            break;
        case QEvent::MouseButtonRelease:
            mInputOver = true;
            break;
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (mInputOver && !mSeen)
            {
                mSeen = true;
                deleteLater();
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    bool mInputOver = false;
    bool mSeen = false;
};
} // namespace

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
    setObjectName(ToQ(name));
    setDisplayFormat(kind == dtkDate ? QStringLiteral("dd/MM/yyyy") : QStringLiteral("HH:mm:ss"));
    setCalendarPopup(kind == dtkDate);
    setDateRange(kEarliestDate, kLatestDate);
    lineEdit()->installEventFilter(this);
    // A value of the program's (stepping, the calendar, a call) ends any typing.
    connect(this, &QDateTimeEdit::dateTimeChanged, this,
            [this]
            {
                if (!mShowing)
                    mEditing = mEditing.Set(FieldsOf(dateTime()));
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
    return FromQDate(minimumDate());
}

TDateTime TDateTimePicker::MaxDate() const
{
    return FromQDate(maximumDate());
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

bool TDateTimePicker::Confirm()
{
    EndTyping();
    const auto* correction = static_cast<const UnseenCorrection*>(mCorrection.data());
    const bool unseen = correction != nullptr && !correction->Seen();
    delete mCorrection;
    return !unseen;
}

bool TDateTimePicker::Edits()
{
    const QString format = displayFormat() + u'\n' + locale().name();
    if (format == mEditedFormat)
        return mEditing.Edits();
    mEditedFormat = format;
    mEditing = DateTimeEditing();
    std::optional<DateTimeFormat> parsed = DateTimeFormat::Parse(displayFormat().toStdU16String());
    if (!parsed || static_cast<int>(parsed->sections.size()) != sectionCount())
        return false;
    const QLocale names = locale();
    for (int month = 1; month <= 12; ++month)
    {
        parsed->longMonths.push_back(names.monthName(month, QLocale::LongFormat).toStdU16String());
        parsed->shortMonths.push_back(names.monthName(month, QLocale::ShortFormat).toStdU16String());
    }
    for (int day = 1; day <= 7; ++day)
    {
        parsed->longDays.push_back(names.dayName(day, QLocale::LongFormat).toStdU16String());
        parsed->shortDays.push_back(names.dayName(day, QLocale::ShortFormat).toStdU16String());
    }
    const DateTimeEditing editing(std::move(*parsed), FieldsOf(dateTime()));
    // A format whose text the editing composes otherwise than the field is left to the field.
    if (QString::fromStdU16String(editing.Text()) == QDateTimeEdit::textFromDateTime(dateTime()))
        mEditing = editing;
    return mEditing.Edits();
}

DateTimeEditing::Selection TDateTimePicker::Caret() const
{
    const QLineEdit* line = lineEdit();
    if (line->hasSelectedText())
        return {static_cast<int>(line->selectionStart()), static_cast<int>(line->selectedText().size())};
    return {line->cursorPosition(), 0};
}

DateTimeEditing::Limits TDateTimePicker::Limits() const
{
    return {FieldsOf(minimumDateTime()), FieldsOf(maximumDateTime()), static_cast<bool>(OnRefused)};
}

void TDateTimePicker::Show(const DateTimeEditing& editing, int select)
{
    mEditing = editing;
    // The field keeps the value within its limits; while the typing passes beyond them the text
    // shows what was typed.
    mShowing = true;
    setDateTime(MomentOf(editing.Value()));
    mShowing = false;
    QLineEdit* line = lineEdit();
    const QSignalBlocker block(line);
    const QString text = QString::fromStdU16String(editing.Text());
    if (line->text() != text)
        line->setText(text);
    std::optional<DateTimeEditing::Highlight> highlight = editing.Highlighted();
    if (!highlight && select >= 0)
        highlight = editing.Placed(select);
    if (highlight)
    {
        setCurrentSectionIndex(highlight->section);
        line->setSelection(highlight->start, highlight->length);
    }
}

QString TDateTimePicker::textFromDateTime(const QDateTime& dateTime) const
{
    return mShowing ? QString::fromStdU16String(mEditing.Text()) : QDateTimeEdit::textFromDateTime(dateTime);
}

void TDateTimePicker::Refused()
{
    QMetaObject::invokeMethod(
        this,
        [this]
        {
            if (OnRefused)
                OnRefused();
        },
        Qt::QueuedConnection);
}

bool TDateTimePicker::EndTyping()
{
    if (!Edits() || (!mEditing.Typing() && !mEditing.Highlighted()))
        return false;
    const std::u16string before = mEditing.Text();
    const std::optional<DateTimeEditing::Highlight> highlight = mEditing.Highlighted();
    bool refused = false;
    const DateTimeEditing ended = mEditing.Ended(Limits(), &refused);
    const bool changed = ended.Text() != before;
    // A section whose digits went shows its value, selected.
    Show(ended, changed && highlight ? highlight->section : -1);
    if (refused)
        Refused();
    if (changed)
    {
        delete mCorrection;
        mCorrection = new UnseenCorrection(this);
    }
    return changed;
}

bool TDateTimePicker::TypeKey(QKeyEvent* event)
{
    const QString text = event->text();
    const bool plain = !(event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier));
    if (event->key() == Qt::Key_Backspace)
        Erase(event->modifiers() & Qt::ControlModifier ? DateTimeEditing::Erase::BackspaceWord
                                                       : DateTimeEditing::Erase::Backspace);
    else if (event->key() == Qt::Key_Delete)
        Erase(DateTimeEditing::Erase::Delete);
    else if (plain && text.size() == 1 && text[0].isPrint())
    {
        const QChar typed = text[0].isDigit() ? QChar(u'0' + text[0].digitValue()) : text[0];
        bool refused = false;
        Show(mEditing.Typed(typed.unicode(), Caret(), Limits(), &refused));
        if (refused)
            Refused();
    }
    else
        return false;
    return true;
}

// The field's own clipboard and undo editing would change the text past the editing: Paste and
// Cut go through it, and Undo and Redo change nothing.
bool TDateTimePicker::ClipboardKey(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Paste))
        Paste();
    else if (event->matches(QKeySequence::Cut))
        CutSelection();
    else if (!event->matches(QKeySequence::Undo) && !event->matches(QKeySequence::Redo))
        return false;
    return true;
}

void TDateTimePicker::CutSelection()
{
    if (isReadOnly() || !lineEdit()->hasSelectedText() || !Edits())
        return;
    std::u16string removed;
    const DateTimeEditing cut = mEditing.Cut(Caret(), removed);
    if (removed.empty())
        return;
    QGuiApplication::clipboard()->setText(QString::fromStdU16String(removed));
    Show(cut);
}

void TDateTimePicker::Paste(QClipboard::Mode mode)
{
    if (isReadOnly() || !Edits())
        return;
    bool refused = false;
    Show(mEditing.Pasted(QGuiApplication::clipboard()->text(mode).toStdU16String(), Caret(), Limits(),
                         &refused));
    if (refused)
        Refused();
}

void TDateTimePicker::Erase(DateTimeEditing::Erase erase)
{
    if (!isReadOnly() && Edits())
        Show(mEditing.Erased(erase, Caret()));
}

int TDateTimePicker::SectionAt(int position)
{
    for (int i = 0; i < sectionCount(); ++i)
    {
        const DateTimeEditing::Highlight placed = mEditing.Placed(i);
        if (placed.start <= position && position <= placed.start + placed.length)
            return i;
    }
    return -1;
}

void TDateTimePicker::AimSteps()
{
    if (!Edits())
        return;
    const std::optional<DateTimeEditing::Highlight> highlight = mEditing.Highlighted();
    EndTyping();
    QLineEdit* line = lineEdit();
    const int section = highlight
                            ? highlight->section
                            : SectionAt(line->hasSelectedText() ? static_cast<int>(line->selectionStart())
                                                                : line->cursorPosition());
    if (section < 0)
        return;
    // The toolkit takes its section from the caret's moves, which Show makes unseen: the caret is
    // moved to the section once more where the toolkit sees it, the text now being its own.
    const DateTimeEditing::Highlight placed = mEditing.Placed(section);
    {
        const QSignalBlocker block(line);
        line->setCursorPosition(placed.start + placed.length == line->text().size() ? 0
                                                                                    : line->text().size());
    }
    setCurrentSectionIndex(section);
    const QSignalBlocker block(line);
    line->setSelection(placed.start, placed.length);
}

void TDateTimePicker::stepBy(int steps)
{
    AimSteps();
    QDateTimeEdit::stepBy(steps);
}

void TDateTimePicker::wheelEvent(QWheelEvent* event)
{
    AimSteps();
    QDateTimeEdit::wheelEvent(event);
}

bool TDateTimePicker::event(QEvent* event)
{
    // A shortcut may read the value: the typing ends first. Keys that type, and modifiers on
    // their own, keep it going.
    if (event->type() == QEvent::ShortcutOverride)
    {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool typing = key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete ||
                            IsClipboardKey(key) ||
                            (!key->text().isEmpty() && key->text()[0].isPrint() &&
                             !(key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)));
        if (!IsModifierKey(key->key()) && !typing)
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
    // The text field's own paste of the selection by a middle click would change the text past the
    // editing: it goes through the editing as the clipboard's does.
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton &&
        QGuiApplication::clipboard()->supportsSelection() && Edits())
    {
        Paste(QClipboard::Selection);
        return true;
    }
    return QDateTimeEdit::eventFilter(watched, event);
}

void TDateTimePicker::keyPressEvent(QKeyEvent* event)
{
    if (Edits() && !isReadOnly() && (ClipboardKey(event) || TypeKey(event)))
    {
        event->accept();
        return;
    }
    // A modifier on its own (Shift for a digit on some keyboards) keeps the typing going. The
    // steps go to the section shown highlighted, which the toolkit checks before it steps.
    const int key = event->key();
    if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown)
        AimSteps();
    else if (!IsModifierKey(key))
        EndTyping();
    QDateTimeEdit::keyPressEvent(event);
}

// The usual text menu, whose edits go through the editing.
void TDateTimePicker::contextMenuEvent(QContextMenuEvent* event)
{
    if (!Edits())
    {
        QDateTimeEdit::contextMenuEvent(event);
        return;
    }
    EndTyping();
    const bool selected = lineEdit()->hasSelectedText();
    const bool editable = !isReadOnly();
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    auto add = [menu](const char* text, QKeySequence::StandardKey key, bool enabled, auto run)
    {
        QAction* action = menu->addAction(QString::fromLatin1(text));
        if (key != QKeySequence::UnknownKey)
            action->setShortcut(key);
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, menu, run);
    };
    add("Cu&t", QKeySequence::Cut, editable && selected, [this] { CutSelection(); });
    add("&Copy", QKeySequence::Copy, selected, [this] { lineEdit()->copy(); });
    add("&Paste", QKeySequence::Paste, editable && !QGuiApplication::clipboard()->text().isEmpty(),
        [this] { Paste(); });
    add("Delete", QKeySequence::UnknownKey, editable && selected,
        [this] { Erase(DateTimeEditing::Erase::Delete); });
    menu->addSeparator();
    add("Select All", QKeySequence::SelectAll, !lineEdit()->text().isEmpty(),
        [this] { lineEdit()->selectAll(); });
    menu->addSeparator();
    add("&Step up", QKeySequence::UnknownKey, editable && (stepEnabled() & StepUpEnabled),
        [this] { stepBy(1); });
    add("Step &down", QKeySequence::UnknownKey, editable && (stepEnabled() & StepDownEnabled),
        [this] { stepBy(-1); });
    menu->popup(event->globalPos());
    event->accept();
}

void TDateTimePicker::mousePressEvent(QMouseEvent* event)
{
    // A press on the field itself (not its text): a step button, which steps what is highlighted,
    // or the calendar's.
    AimSteps();
    QDateTimeEdit::mousePressEvent(event);
}

void TDateTimePicker::focusInEvent(QFocusEvent* event)
{
    // Typing begins afresh: a day kept for the month typed after it is forgotten.
    if (Edits())
        mEditing = mEditing.Set(FieldsOf(dateTime()));
    QDateTimeEdit::focusInEvent(event);
}

void TDateTimePicker::focusOutEvent(QFocusEvent* event)
{
    EndTyping();
    QDateTimeEdit::focusOutEvent(event);
}
