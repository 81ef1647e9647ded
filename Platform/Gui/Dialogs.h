#pragma once

#include "Form.h"
#include "Graphics.h"

#include "Prompt.h"

#include <QFont>
#include <QStringList>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QFontDialog;
class QMessageBox;
class QPrinter;
class QRadioButton;
class TButton;
class TEdit;

// The prompt interface on Qt: message boxes (texts always plain), file choosers and modal runs.
// Inside the session's tick no modal loop starts: a box that only informs (OK only) answers IDOK
// at once and waits as a notice; any other box is refused (IDNONE) with an error record. Notices
// are shown in the order they came, one at a time, each once the one before is closed: a box
// modal to the application that runs no loop of its own, so the session goes on meanwhile.
// Once the program ends without questions (WindowLayer::Ending) nothing is shown: a box answers
// IDOK when it only informs and IDCANCEL otherwise, a chooser nothing, a dialog mrCancel, and the
// notices still waiting are dropped.
class QtPromptResponder : public PromptResponder
{
public:
    // Installed for its lifetime; the responder installed before comes back afterwards.
    QtPromptResponder();
    ~QtPromptResponder() override;
    QtPromptResponder(const QtPromptResponder&) = delete;
    QtPromptResponder& operator=(const QtPromptResponder&) = delete;

    int MessageBox(const MessageBoxRequest& request) override;
    std::optional<std::string> ChooseFile(const FileChooserRequest& request) override;
    int ShowModal(ModalDialog& dialog) override;

    // The notices not yet shown, the one on screen left out.
    std::size_t WaitingNotices() const;

    struct Notices;

private:
    PromptResponder* mPrevious;
    std::shared_ptr<Notices> mNotices;
};

// Text whose lines are cells separated by tabs, drawn as columns that line up in any font: a run
// of tabs ends a cell, and each column starts after the widest cell of the column before it.
// Message boxes show a text with tabs this way.
class TTabbedText : public QWidget
{
    Q_OBJECT
public:
    TTabbedText(QWidget* parent, const QString& text);
    // Where each cell of each line is drawn.
    const std::vector<std::vector<QRect>>& CellRects() const { return mRects; }
    QSize sizeHint() const override { return mSize; }
    QSize minimumSizeHint() const override { return mSize; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void Lay();
    std::vector<QStringList> mCells;
    std::vector<std::vector<QRect>> mRects;
    QSize mSize;
};

// Shows the box's text through TTabbedText when it holds tabs.
void LineUpTabbedText(QMessageBox& box);

// The width a window needs for its title bar to show the whole title.
int TitleBarWidth(const QWidget& window, const QString& title);
// Widens a message box to the width its title bar needs.
void KeepTitleWhole(QMessageBox& box);
// Hides the font dialog's effects group (underline and strike-out).
void HideFontEffects(QFontDialog& dialog);

// Qt's name filters of a filter "Description (*.ext)|*.ext|...": the patterns match any case of
// the letters ("*.WRK" also finds "a.wrk").
QStringList NameFiltersOf(const std::string& filter);
// The path with the default extension when it has none.
std::string ApplyDefaultExtension(const std::string& path, const std::string& extension);
// For a save that must not silently replace a file: asks through the prompt interface whether an
// existing file may be replaced; true to go on.
bool ConfirmOverwrite(const FileChooserRequest& request, const std::string& path);

// Runs a Qt dialog's modal loop, unless the session's tick runs (then mrNone with an error record).
int RunQtDialogModal(QWidget* dialog, const std::string& name);

// The colour chooser: Color in and out.
class TColorDialog : public ModalDialog
{
public:
    TColor Color = clBlack;
    std::string DialogName() const override { return "TColorDialog"; }
    int RunModal() override;
};

// The font chooser without effects (underline and strike-out are dropped); Color in and out.
class TFontDialog : public ModalDialog
{
public:
    QFont Font;
    TColor Color = clWindowText;
    std::string DialogName() const override { return "TFontDialog"; }
    int RunModal() override;
};

// The print set-up on a printer.
class TPrintDialog : public ModalDialog
{
public:
    explicit TPrintDialog(QPrinter* printer) : mPrinter(printer) {}
    QPrinter* Printer() const { return mPrinter; }
    // The file that printing to a PDF file proposes while the printer names none of its own.
    void SetProposedFile(const std::string& path) { mProposedFile = path; }
    const std::string& ProposedFile() const { return mProposedFile; }
    std::string DialogName() const override { return "TPrintDialog"; }
    int RunModal() override;

private:
    QPrinter* mPrinter;
    std::string mProposedFile;
};

// Options of the find dialog.
enum TFindOption : unsigned
{
    frDown = 1u << 0,
    frMatchCase = 1u << 1,
    frWholeWord = 1u << 2,
};

// The modeless find dialog: text, match case, whole word, direction; "Find Next" calls OnFind.
class TFindDialog : public TForm
{
    Q_OBJECT
public:
    TFindDialog(QWidget* owner, const std::string& name = "TFindDialog");
    std::string FindText() const;
    void SetFindText(const std::string& text);
    unsigned Options() const;
    void SetOptions(unsigned options);
    // Shows the dialog (or brings it to the front when it is open).
    void Execute();
    void CloseDialog();
    bool IsOpen() const { return isVisible(); }
    std::function<void(TFindDialog*)> OnFind;
    std::function<void(TFindDialog*)> OnCloseDialog;

    TButton* FindNextButton() const { return mFindNext; }

private:
    TEdit* mText;
    QCheckBox* mMatchCase;
    QCheckBox* mWholeWord;
    QRadioButton* mUp;
    QRadioButton* mDown;
    TButton* mFindNext;
};

// A one-line question: the value is changed only when the user answers OK.
bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value);
// The value typed, or the default when the user cancels.
std::string InputBox(const std::string& caption, const std::string& prompt, const std::string& defaultValue);

// The form InputQuery shows.
class TInputQueryForm : public TForm
{
    Q_OBJECT
public:
    TInputQueryForm(const std::string& caption, const std::string& prompt, const std::string& value);
    TEdit* Edit() const { return mEdit; }

private:
    TEdit* mEdit;
};
