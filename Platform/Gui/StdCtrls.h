#pragma once

#include "Canvas.h"
#include "DateTimePicker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QButtonGroup;
class QStyledItemDelegate;

// The controls of the client's windows: Qt widgets under the names and with the few properties
// the windows use. Texts are 8-bit (Latin-1 at Qt's side); objectName is the component name.

class TLabel : public QLabel
{
    Q_OBJECT
public:
    TLabel(QWidget* parent, const std::string& name, const std::string& caption = std::string());
    std::string Caption() const;
    void SetCaption(const std::string& caption);
    // The control that its accelerator focuses.
    void SetFocusControl(QWidget* control) { setBuddy(control); }
    QWidget* FocusControl() const { return buddy(); }
};

// Refuses, where it is typed, pasted or dropped, a character that 8-bit text cannot carry (one
// beyond Latin-1): the edit's text stays as it was, and a message names the character. It is the
// edit's validator.
void RefuseBeyondLatin1(QLineEdit* edit);

// An edit box of 8-bit text, which refuses characters beyond it (RefuseBeyondLatin1); one that
// holds a path takes every character and its text is in the file system's encoding.
class TEdit : public QLineEdit
{
    Q_OBJECT
public:
    TEdit(QWidget* parent, const std::string& name);
    std::string Text() const;
    void SetText(const std::string& text);
    void SetHoldsPath(bool holdsPath);
    bool HoldsPath() const { return mHoldsPath; }

private:
    bool mHoldsPath = false;
};

// An edit box with an input mask.
class TMaskEdit : public TEdit
{
    Q_OBJECT
public:
    using TEdit::TEdit;
};

class TMemo : public QPlainTextEdit
{
    Q_OBJECT
public:
    TMemo(QWidget* parent, const std::string& name);
    std::vector<std::string> Lines() const;
    void SetLines(const std::vector<std::string>& lines);
};

class TAction;

// A check box, optionally bound to an action: its caption and enabled and checked states follow
// the action, and a click runs it.
class TCheckBox : public QCheckBox
{
    Q_OBJECT
public:
    TCheckBox(QWidget* parent, const std::string& name, const std::string& caption);
    void SetAction(TAction* action);
    bool Checked() const { return isChecked(); }
    void SetChecked(bool checked) { setChecked(checked); }

private:
    TAction* mAction = nullptr;
};

class TButton : public QPushButton
{
    Q_OBJECT
public:
    TButton(QWidget* parent, const std::string& name, const std::string& caption);
    // The modal result the button gives its form (see TForm::SetButtonModalResult).
    int ModalResult = 0;
};

// A panel that may move from one form to another with its controls.
class TPanel : public QFrame
{
    Q_OBJECT
public:
    TPanel(QWidget* parent, const std::string& name);
    void MoveTo(QWidget* newParent);
};

class TGroupBox : public QGroupBox
{
    Q_OBJECT
public:
    TGroupBox(QWidget* parent, const std::string& name, const std::string& caption);
};

class TBevel : public QFrame
{
    Q_OBJECT
public:
    TBevel(QWidget* parent, const std::string& name);
};

// Radio buttons in columns; ItemIndex -1 is none.
class TRadioGroup : public QGroupBox
{
    Q_OBJECT
public:
    TRadioGroup(QWidget* parent, const std::string& name, const std::string& caption,
                const std::vector<std::string>& items, int columns = 1);
    int ItemIndex() const;
    void SetItemIndex(int index);
    int Count() const;
    std::function<void()> OnClick;

private:
    QButtonGroup* mButtons;
};

// A list of texts: sorted or not, single or multiple selection, owner-drawn on request, with a
// horizontal extent that gives it a horizontal scroll bar.
class TListBox : public QListWidget
{
    Q_OBJECT
public:
    TListBox(QWidget* parent, const std::string& name);
    void SetSorted(bool sorted);
    void SetMultiSelect(bool multiSelect);
    void SetHorizontalExtent(int width);
    int HorizontalExtent() const { return mExtent; }
    void SetItems(const std::vector<std::string>& items);
    int AddItem(const std::string& text);
    std::string Item(int index) const;
    void SetItem(int index, const std::string& text);
    int ItemIndex() const { return currentRow(); }
    void SetItemIndex(int index);
    bool Selected(int index) const;
    void SetSelected(int index, bool selected);
    // Draws the items itself (index, rectangle, selected); the canvas is valid in the call.
    std::function<void(int index, const QRect& rect, bool selected)> OnDrawItem;
    TCanvas& Canvas();
    // The list's click: a click on an item, and every change of the current item or of the
    // selection that the user makes with the keyboard (arrows, Home, End, PageUp, PageDown, a
    // typed letter) or by dragging the mouse; once per key or click. A change made by the
    // program is no click.
    std::function<void()> OnClick;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    friend class OwnerDrawDelegate;
    void Click();
    int mExtent = 0;
    std::unique_ptr<TCanvas> mCanvas;
    // Within a key press or a mouse press: the user's change of the current item or selection.
    bool mInUserInput = false;
    bool mUserChanged = false;
    // Between a mouse press and its release: whether the press changed the list.
    bool mMouseChanged = false;
    bool mInMouseRelease = false;
    bool mClicked = false;
};

// Check states of a check list.
enum TCheckBoxState
{
    cbUnchecked,
    cbChecked,
    cbGrayed,
};

// A list of texts with check boxes: tri-state when AllowGrayed, items enabled one by one.
class TCheckListBox : public TListBox
{
    Q_OBJECT
public:
    TCheckListBox(QWidget* parent, const std::string& name);
    void SetAllowGrayed(bool allow) { mAllowGrayed = allow; }
    bool Checked(int index) const;
    void SetChecked(int index, bool checked);
    TCheckBoxState State(int index) const;
    void SetState(int index, TCheckBoxState state);
    bool ItemEnabled(int index) const;
    void SetItemEnabled(int index, bool enabled);
    // After the user changed an item's check box.
    std::function<void(int index)> OnClickCheck;

private:
    bool mAllowGrayed = false;
    bool mSetting = false;
};

class TComboBox : public QComboBox
{
    Q_OBJECT
public:
    TComboBox(QWidget* parent, const std::string& name);
    void SetItems(const std::vector<std::string>& items);
    std::string Item(int index) const;
    int ItemIndex() const { return currentIndex(); }
    void SetItemIndex(int index) { setCurrentIndex(index); }
    std::string Text() const;
    // An editable list's edit box refuses what 8-bit text cannot carry, as TEdit does.
    void SetEditable(bool editable);
};

// An up-down beside an edit box: its arrows step the number in the box between the limits; what
// the user typed stays as typed until an arrow is pressed.
class TUpDown : public QWidget
{
    Q_OBJECT
public:
    TUpDown(QWidget* parent, const std::string& name);
    QAbstractButton* UpButton() const { return mUp; }
    QAbstractButton* DownButton() const { return mDown; }
    void SetAssociate(QLineEdit* edit) { mEdit = edit; }
    void SetLimits(int min, int max);
    int Position() const { return mPosition; }
    void SetPosition(int position);
    // One step up (+1) or down (-1) from the number in the edit box.
    void Step(int direction);

private:
    QLineEdit* mEdit = nullptr;
    QAbstractButton* mUp;
    QAbstractButton* mDown;
    int mMin = 0;
    int mMax = 100;
    int mPosition = 0;
};

class TTabSheet : public QWidget
{
    Q_OBJECT
public:
    TTabSheet(QWidget* parent, const std::string& name, const std::string& caption);
    std::string Caption() const { return mCaption; }
    // The index of this sheet in its page control; -1 outside one.
    int PageIndex() const;

private:
    std::string mCaption;
};

class TPageControl : public QTabWidget
{
    Q_OBJECT
public:
    TPageControl(QWidget* parent, const std::string& name);
    void AddSheet(TTabSheet* sheet);
    int ActivePageIndex() const { return currentIndex(); }
    void SetActivePageIndex(int index) { setCurrentIndex(index); }
};

class TProgressBar : public QProgressBar
{
    Q_OBJECT
public:
    TProgressBar(QWidget* parent, const std::string& name);
};
