#pragma once

#include "DateTimeEditing.h"
#include "TDateTime.h"

#include <QClipboard>
#include <QDateTimeEdit>
#include <QPointer>

#include <functional>
#include <string>

// A date picker (kind date) or a time picker (kind time) with limits.
//
// In the formats the client shows (numbers, names of months and weekdays, 24-hour times) the
// editing of the text is DateTimeEditing's: the picker forwards the keys, the caret, the clipboard
// and the values the program sets, and shows the text, the highlight and the value it answers.
// Any other format is typed as the toolkit's field does. The limits are the field's date range;
// they apply when the typing ends (a full last section, another key, a click, focus leaving, a
// shortcut). A read-only picker takes no typing.
class TDateTimePicker : public QDateTimeEdit
{
    Q_OBJECT
public:
    enum Kind
    {
        dtkDate,
        dtkTime,
    };
    TDateTimePicker(QWidget* parent, const std::string& name, Kind kind = dtkDate);
    Kind PickerKind() const { return mKind; }
    // A limit beyond the other one, or a date outside the limits, is refused (false, nothing
    // changed), as the toolkit raises an error there; a new limit moves the date inside it.
    bool SetMinDate(TDateTime date);
    bool SetMaxDate(TDateTime date);
    TDateTime MinDate() const;
    TDateTime MaxDate() const;
    bool SetDate(TDateTime date);
    TDateTime Date() const;
    void SetTime(TDateTime time);
    TDateTime Time() const;

    // For a confirmation that uses the value (OK, Add): ends the typing, and answers false when
    // that, or the end of the typing by the key or click that brought the confirmation, changed the
    // value shown. The confirmation then waits, and the user sees the value it would use.
    bool Confirm();

    // Set by an owner whose limits are the dates the value it fills can hold: a date typed beyond
    // them is refused, the date before the typing comes back, and this is called after the event
    // that ended the typing. Without it such a date becomes the nearest limit.
    std::function<void()> OnRefused;

    void stepBy(int steps) override;

protected:
    QString textFromDateTime(const QDateTime& dateTime) const override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // The editing for the current format and locale; false where the field's own typing serves.
    bool Edits();
    DateTimeEditing::Selection Caret() const;
    DateTimeEditing::Limits Limits() const;
    // Takes the editing and shows it; the section to select when it highlights none (-1: none).
    void Show(const DateTimeEditing& editing, int select = -1);
    void Refused();
    // Ends the typing; true when that changed the text shown.
    bool EndTyping();
    bool TypeKey(QKeyEvent* event);
    bool ClipboardKey(QKeyEvent* event);
    void CutSelection();
    // The clipboard's text, or the selection's (a middle click on X11), through the editing.
    void Paste(QClipboard::Mode mode = QClipboard::Clipboard);
    void Erase(DateTimeEditing::Erase erase);
    // The section whose text holds the position (a caret at its end too), or -1.
    int SectionAt(int position);
    // Ends the typing, and makes the section shown highlighted (else the one at the caret) the
    // one that Up, Down, the wheel and the menu's steps step.
    void AimSteps();

    Kind mKind;
    DateTimeEditing mEditing;
    // The format and locale the editing was made for.
    QString mEditedFormat;
    // The value shown is being set: not a value of the program's.
    bool mShowing = false;
    // While an end of typing that changed the value shown may not have been seen: until a key or a
    // button is pressed after the input that brought it.
    QPointer<QObject> mCorrection;
};

// Conversions between the windows' date value and Qt's.
QDate ToQDate(TDateTime date);
QTime ToQTime(TDateTime time);
TDateTime FromQDate(const QDate& date);
TDateTime FromQTime(const QTime& time);
