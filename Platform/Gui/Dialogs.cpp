/*
 * Shows the message boxes, choosers and small forms through which the program tells or asks the
 * user something. QtPromptResponder registers itself with Prompt and first looks at the state of
 * WindowLayer: while the program ends, requests are logged and answered without being shown, and
 * during the session's tick notices are queued while questions and file choosers are refused. The
 * queue of notices is held by a shared pointer that delayed calls only watch, so a call that comes
 * after the responder is gone does nothing. The colour, font and print dialogs run through
 * RunQtDialogModal, which makes the same checks.
 */
#include "Dialogs.h"

#include "DesignScale.h"

#include "StdCtrls.h"
#include "WindowLayer.h"

#include "MError.h"
#include "MSourcePath.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QVBoxLayout>

#include <QDialogButtonBox>
#include <QDir>
#include <QPushButton>

#include <algorithm>
#include <deque>
#include <dirent.h>
#include <fnmatch.h>

namespace
{
// A file chooser that takes a name typed with a double quote as it is typed: Qt's own chooser
// reads quotes as a list of names ("a" "b") and keeps only a part of it. Below the list it names
// the files of the folder that match the filter but that it cannot list, as their names are not
// in the file system's encoding (8-bit names of older programs), and says why.
class NameAsTypedChooser : public QFileDialog
{
public:
    // The filter holds pairs of a description and its patterns, parted by bars: "Text|*.txt;*.log"
    // leaves "*.txt" and "*.log" in mPatterns. A last part without a partner is skipped, and an
    // empty filter leaves no patterns, which ShowNotListed takes as matching every name.
    NameAsTypedChooser(QWidget* parent, const QString& caption, const QString& folder,
                       const std::string& filter)
        : QFileDialog(parent, caption, folder)
    {
        // Our own widgets and the typed name need Qt's own chooser.
        setOption(QFileDialog::DontUseNativeDialog, true);
        const QStringList parts = ToQ(filter).split(QLatin1Char('|'));
        for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
            for (const QString& pattern : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts))
                mPatterns.push_back(pattern.trimmed().toStdString());
        mNotListed = new QLabel(this);
        mNotListed->setObjectName(QStringLiteral("NotListedLabel"));
        mNotListed->setWordWrap(true);
        mNotListed->setTextFormat(Qt::PlainText);
        if (auto* grid = qobject_cast<QGridLayout*>(layout()))
            grid->addWidget(mNotListed, grid->rowCount(), 0, 1, grid->columnCount());
        connect(this, &QFileDialog::directoryEntered, this, [this](const QString&) { ShowNotListed(); });
        if (QLineEdit* edit = NameEdit())
            // After the chooser's own check, which judges a quoted name by a part of it.
            connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) { EnableFor(text); });
        // The signal connected above tells of later changes of folder; the folder the chooser
        // opens with needs this call.
        ShowNotListed();
    }

    // The path of a name with a double quote, taken as typed; empty for any other name.
    const QString& Typed() const { return mTyped; }

    // Names without a double quote go the chooser's usual way. One with a quote is resolved here
    // against the folder shown: a folder is entered, a missing file is reported when the mode asks
    // for an existing one, and in both cases the chooser stays open. Anything else is kept in
    // mTyped and ends the dialog.
    void accept() override
    {
        QLineEdit* edit = NameEdit();
        const QString text = edit ? edit->text() : QString();
        // The chooser may be run again after a refused overwrite, and a quoted name from the
        // earlier run must not hide the new choice.
        mTyped.clear();
        if (!text.contains(QLatin1Char('"')))
        {
            QFileDialog::accept();
            return;
        }
        const QString path = QDir::isAbsolutePath(text) ? text : directory().absoluteFilePath(text);
        const QFileInfo info(path);
        if (info.isDir())
        {
            setDirectory(path);
            // The field exists here, since without it the text would be empty and would hold no
            // quote.
            edit->clear();
            return;
        }
        if (fileMode() == QFileDialog::ExistingFile && !info.exists())
        {
            MessageBoxRequest box;
            box.text = FromQPath(path) + "\nFile not found.\nPlease verify the correct file name was given.";
            box.caption = FromQ(windowTitle());
            box.flags = MB_OK | MB_ICONWARNING;
            box.fileSystemText = true;
            Prompt::MessageBox(box);
            return;
        }
        mTyped = path;
        // Goes past QFileDialog's own accept, which would take the name apart at its quotes.
        QDialog::accept();
    }

private:
    // Finds the field by the object name Qt gives it. The result is null when there is no such
    // field, so callers have to check it.
    QLineEdit* NameEdit() const { return findChild<QLineEdit*>(QStringLiteral("fileNameEdit")); }

    // Only ever turns the button on. For names without a quote the chooser's own check stands.
    void EnableFor(const QString& text)
    {
        if (!text.contains(QLatin1Char('"')))
            return;
        if (auto* box = findChild<QDialogButtonBox*>(QStringLiteral("buttonBox")))
            if (QPushButton* button =
                    box->button(acceptMode() == AcceptSave ? QDialogButtonBox::Save : QDialogButtonBox::Open))
                button->setEnabled(true);
    }

    // Reads the folder through the system's own calls, as Qt's listing leaves out the very names
    // wanted here. A folder that cannot be opened gives no names, and the label is hidden.
    void ShowNotListed()
    {
        const QByteArray folder = QFile::encodeName(directory().absolutePath());
        QStringList names;
        if (DIR* dir = ::opendir(folder.constData()))
        {
            while (const dirent* entry = ::readdir(dir))
            {
                const QByteArray name(entry->d_name);
                // A name that the file system's encoding cannot carry is not listed by the chooser.
                if (QFile::encodeName(QFile::decodeName(name)) == name)
                    continue;
                const bool matches =
                    mPatterns.empty() ||
                    std::any_of(mPatterns.begin(), mPatterns.end(),
                                [&name](const std::string& pattern)
                                { return ::fnmatch(pattern.c_str(), name.constData(), FNM_CASEFOLD) == 0; });
                if (matches)
                    names << QString::fromLatin1(name);
            }
            ::closedir(dir);
        }
        names.sort();
        mNotListed->setText(
            names.isEmpty() ? QString()
                            : QStringLiteral("Not listed, as their names are not in UTF-8 (named by an older "
                                             "program, read here as Latin-1): ") +
                                  names.join(QStringLiteral(", ")) +
                                  QStringLiteral(". Rename them in UTF-8 to open them."));
        mNotListed->setVisible(!names.isEmpty());
    }

    std::vector<std::string> mPatterns;
    QLabel* mNotListed = nullptr;
    // Set only by an accept that took a quoted name; empty tells the caller to ask the chooser for
    // its selected files.
    QString mTyped;
};

// Makes a pattern match in either case: "*.Txt" becomes "*.[Tt][Xx][Tt]". Digits, signs and
// letters without case stay as they are.
QString CaseFreePattern(const QString& pattern)
{
    QString result;
    for (QChar c : pattern)
        if (c.isLetter() && c.toLower() != c.toUpper())
            result += QLatin1Char('[') + c.toUpper() + c.toLower() + QLatin1Char(']');
        else
            result += c;
    return result;
}
} // namespace

// Tabs in a row count as one, as empty cells are dropped: two tabs between a and b still give two
// cells. An empty line gives a row without cells that keeps its height.
TTabbedText::TTabbedText(QWidget* parent, const QString& text) : QWidget(parent)
{
    for (const QString& line : text.split(QLatin1Char('\n')))
        mCells.push_back(line.split(QLatin1Char('\t'), Qt::SkipEmptyParts));
    Lay();
}

// Measures first and places second: each column is as wide as its widest cell in any row. With
// columns 40 and 25 wide and an average character of 6, the gap is 12, the columns start at 0 and
// 52, and the whole is 77 wide.
void TTabbedText::Lay()
{
    const QFontMetrics metrics(font());
    std::vector<int> widths;
    for (const QStringList& cells : mCells)
        for (qsizetype i = 0; i < cells.size(); ++i)
        {
            // One push is enough, as the cells of a row are visited in order and the index is at
            // most one past the end.
            if (widths.size() <= static_cast<std::size_t>(i))
                widths.push_back(0);
            widths[i] = std::max(widths[i], metrics.horizontalAdvance(cells[i]));
        }
    const int gap = 2 * metrics.averageCharWidth();
    std::vector<int> starts(widths.size(), 0);
    for (std::size_t i = 1; i < widths.size(); ++i)
        starts[i] = starts[i - 1] + widths[i - 1] + gap;
    mRects.clear();
    int y = 0;
    for (const QStringList& cells : mCells)
    {
        // A row is added for an empty line too, so that mRects and mCells keep the same indexes,
        // on which the painting relies.
        std::vector<QRect>& rects = mRects.emplace_back();
        for (qsizetype i = 0; i < cells.size(); ++i)
            rects.emplace_back(starts[i], y, metrics.horizontalAdvance(cells[i]), metrics.height());
        y += metrics.lineSpacing();
    }
    mSize = QSize(widths.empty() ? 0 : starts.back() + widths.back(), y);
    // Makes a layout that holds the widget ask for its size again, which matters when a new font
    // changed it.
    updateGeometry();
}

void TTabbedText::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    // The text is drawn from its baseline while the rectangles start at the top of the line, so
    // the ascent is added.
    const int ascent = QFontMetrics(font()).ascent();
    for (std::size_t line = 0; line < mCells.size(); ++line)
        for (std::size_t i = 0; i < mRects[line].size(); ++i)
            painter.drawText(mRects[line][i].topLeft() + QPoint(0, ascent),
                             mCells[line][static_cast<qsizetype>(i)]);
}

// The rectangles come from the font's measures, so a new font needs a new layout before the next
// painting.
void TTabbedText::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        Lay();
}

// Puts a column view in the cells of the box's own text label. It has to run after the text is
// set. A text without tabs, or a box in which Qt's label or grid is not found, stays as it is.
void LineUpTabbedText(QMessageBox& box)
{
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!label || !grid || !box.text().contains(QLatin1Char('\t')))
        return;
    const int index = grid->indexOf(label);
    if (index < 0)
        return;
    int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
    grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
    auto* text = new TTabbedText(&box, box.text());
    text->setObjectName(QStringLiteral("TabbedText"));
    grid->addWidget(text, row, column, rowSpan, columnSpan, label->alignment());
    // The label stays for the box's text, out of sight.
    label->setMaximumSize(0, 0);
    label->setVisible(false);
}

// Measured in bold, which is usually wider, to leave room. A caption of 120 pixels with a font
// height of 16 asks for 120 + 64 + 24 = 208.
int TitleBarWidth(const QWidget& window, const QString& title)
{
    QFont font = window.font();
    font.setBold(true);
    const QFontMetrics metrics(font);
    // Beside the text a title bar holds the window menu, the close box and the frame's edges.
    return metrics.horizontalAdvance(title) + 4 * metrics.height() + 24;
}

// The window title must be set before this call, as its width is read once. The spacer goes into a
// new last row across all columns and has no height, so only the width of the box is affected.
void KeepTitleWhole(QMessageBox& box)
{
    // The box sizes itself from its layout: a spacer as wide as the title bar needs keeps a
    // short message from cutting its own caption.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(TitleBarWidth(box, box.windowTitle()), 0, QSizePolicy::Minimum,
                                      QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
}

namespace
{
// One row for each button of each set. The table is read both ways: SetUpBox takes from it the
// buttons to show, and MessageBox the answer for the button clicked, so a new set needs its rows
// here and nowhere else.
struct BoxButton
{
    unsigned set;
    QMessageBox::StandardButton button;
    int answer;
};
constexpr BoxButton kBoxButtons[] = {
    {MB_OK, QMessageBox::Ok, IDOK},
    {MB_OKCANCEL, QMessageBox::Ok, IDOK},
    {MB_OKCANCEL, QMessageBox::Cancel, IDCANCEL},
    {MB_ABORTRETRYIGNORE, QMessageBox::Abort, IDABORT},
    {MB_ABORTRETRYIGNORE, QMessageBox::Retry, IDRETRY},
    {MB_ABORTRETRYIGNORE, QMessageBox::Ignore, IDIGNORE},
    {MB_YESNOCANCEL, QMessageBox::Yes, IDYES},
    {MB_YESNOCANCEL, QMessageBox::No, IDNO},
    {MB_YESNOCANCEL, QMessageBox::Cancel, IDCANCEL},
    {MB_YESNO, QMessageBox::Yes, IDYES},
    {MB_YESNO, QMessageBox::No, IDNO},
    {MB_RETRYCANCEL, QMessageBox::Retry, IDRETRY},
    {MB_RETRYCANCEL, QMessageBox::Cancel, IDCANCEL},
};

// The answer of a box closed without a button of its own (Escape, the close box, the program's
// end): OK for a box that only informs, Cancel otherwise.
int Unanswered(unsigned buttons)
{
    // A Yes/No box that is closed thus answers IDCANCEL although it has no such button; callers do
    // better to test for the answer they act on, as ConfirmOverwrite does with IDYES.
    return buttons == MB_OK ? IDOK : IDCANCEL;
}

// The text and the title are set first because the two layout helpers below read them back from
// the box.
void SetUpBox(QMessageBox& box, const MessageBoxRequest& request)
{
    // Keeps Qt from reading markup in a message, so a file name with angle brackets appears as it
    // is.
    box.setTextFormat(Qt::PlainText);
    box.setText(request.fileSystemText ? ToQPath(request.text) : ToQ(request.text));
    box.setWindowTitle(ToQ(request.caption));
    switch (request.flags & MB_ICONMASK)
    {
    case MB_ICONERROR:
        box.setIcon(QMessageBox::Critical);
        break;
    case MB_ICONQUESTION:
        box.setIcon(QMessageBox::Question);
        break;
    case MB_ICONWARNING:
        box.setIcon(QMessageBox::Warning);
        break;
    case MB_ICONINFORMATION:
        box.setIcon(QMessageBox::Information);
        break;
    default:
        break;
    }
    // After the icon: setting one lays the box out anew, which drops what was added before.
    KeepTitleWhole(box);
    LineUpTabbedText(box);
    const unsigned buttons = request.flags & MB_BUTTONMASK;
    QMessageBox::StandardButtons standard;
    for (const BoxButton& b : kBoxButtons)
        if (b.set == buttons)
            standard |= b.button;
    box.setStandardButtons(standard);
}

// Nothing is shown once the program ends without questions; what is not shown is recorded.
int AnswerWhileEnding(const std::string& what, const std::string& text, int answer)
{
    MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO, "%s not shown, the program is ending: %s", what.c_str(),
           text.c_str());
    return answer;
}
} // namespace

// The notices waiting, in the order they came, and the one on screen.
struct QtPromptResponder::Notices
{
    // Marks the boxes made here, so that the search for an owner can step over them.
    static constexpr const char* kNoticeProperty = "velmoraNotice";

    std::deque<MessageBoxRequest> waiting;
    // Turns null by itself when the box is destroyed, for instance along with its owner, so a lost
    // box cannot block the queue.
    QPointer<QMessageBox> shown;
    // True while a call is registered for the tick's end, so that several notices in one tick
    // register a single call.
    bool waitsForTick = false;

    // Shows the next notice unless one is on screen; inside the session's tick it waits for the
    // tick's end. Called again each time a notice closes.
    static void ShowNext(const std::weak_ptr<Notices>& weak)
    {
        const std::shared_ptr<Notices> notices = weak.lock();
        if (!notices || notices->shown)
            return;
        // The callers had their IDOK when the notices were queued, so the notices can be logged
        // and dropped without telling anyone.
        if (WindowLayer::Ending())
        {
            for (const MessageBoxRequest& request : notices->waiting)
                AnswerWhileEnding("Message box", request.text, IDOK);
            notices->waiting.clear();
            return;
        }
        if (notices->waiting.empty())
            return;
        if (WindowLayer::InSessionTick())
        {
            if (!notices->waitsForTick)
            {
                notices->waitsForTick = true;
                WindowLayer::RunAfterTick(
                    [weak]()
                    {
                        // Cleared before the next try: if that one finds itself in a tick again,
                        // it has to be able to register a new call.
                        if (const std::shared_ptr<Notices> after = weak.lock())
                            after->waitsForTick = false;
                        ShowNext(weak);
                    });
            }
            return;
        }
        MessageBoxRequest request = std::move(notices->waiting.front());
        notices->waiting.pop_front();
        // The main window owns a notice: it stays for the session, where a dialog that happens to
        // be active could be hidden and take the notice out of sight with it.
        QWidget* owner = TForm::ApplicationMainForm();
        // Without a visible main window the active one serves, and with neither the box has no
        // owner.
        if (owner == nullptr || !owner->isVisible())
        {
            owner = QApplication::activeWindow();
            // A notice that was just closed is freed soon, and would take its child along.
            while (owner != nullptr && owner->property(kNoticeProperty).toBool())
                owner = owner->parentWidget() != nullptr ? owner->parentWidget()->window() : nullptr;
        }
        auto* box = new QMessageBox(owner);
        box->setProperty(kNoticeProperty, true);
        SetUpBox(*box, request);
        // The box blocks the other windows but is shown without a loop of its own, so the code
        // that queued the notice runs on.
        box->setWindowModality(Qt::ApplicationModal);
        notices->shown = box;
        // Closed, or gone with its owner: the next one comes from the main loop.
        QObject::connect(box, &QDialog::finished, box,
                         [weak, box]()
                         {
                             // The box is compared because only the notice now on screen may free
                             // the place.
                             if (const std::shared_ptr<Notices> now = weak.lock(); now && now->shown == box)
                                 now->shown = nullptr;
                             // The box is still sending its signal here, so it is freed later by
                             // the event loop.
                             box->deleteLater();
                             ShowNextLater(weak);
                         });
        // Covers a box destroyed with its owner, which never sends finished. The application is
        // the receiver, as the box cannot be one at its own end. After a normal close both signals
        // ask for the next notice; the second request finds a box on screen or an empty queue and
        // does nothing.
        QObject::connect(box, &QObject::destroyed, QCoreApplication::instance(),
                         [weak]() { ShowNextLater(weak); });
        box->show();
    }

    // Queued, so that the next box is made from the main loop and not in the middle of the last
    // one's closing or destruction.
    static void ShowNextLater(const std::weak_ptr<Notices>& weak)
    {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [weak]() { ShowNext(weak); }, Qt::QueuedConnection);
    }
};

// Takes over as responder and keeps the one before it, which the destructor puts back. Responders
// can therefore be nested, provided they are destroyed in the reverse order.
QtPromptResponder::QtPromptResponder()
    : mPrevious(Prompt::SetResponder(this)), mNotices(std::make_shared<Notices>())
{
}

QtPromptResponder::~QtPromptResponder()
{
    Prompt::SetResponder(mPrevious);
    // Destroying the box asks for the next notice, but that call is queued and finds the queue
    // gone by then. Notices still waiting are dropped.
    delete mNotices->shown.data();
}

// Leaves out the notice on screen, which left the queue when it was shown.
std::size_t QtPromptResponder::WaitingNotices() const
{
    return mNotices->waiting.size();
}

// Answers in one of three ways: at once while the program ends, from the queue's rules during the
// session's tick, and otherwise by running the box until the user answers it.
int QtPromptResponder::MessageBox(const MessageBoxRequest& request)
{
    const unsigned buttons = request.flags & MB_BUTTONMASK;
    if (WindowLayer::Ending())
        return AnswerWhileEnding("Message box", request.text, Unanswered(buttons));
    if (WindowLayer::InSessionTick())
    {
        // A box with only an OK button has one possible answer, so it can be given now and the box
        // shown after the tick.
        if (buttons == MB_OK)
        {
            mNotices->waiting.push_back(request);
            Notices::ShowNext(mNotices);
            return IDOK;
        }
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "Question refused during the session's tick: %s",
               request.text.c_str());
        // A question cannot be answered without waiting for the user. IDNONE is no button's
        // answer, so a caller can tell a refusal from a choice.
        return IDNONE;
    }
    QMessageBox box(QApplication::activeWindow());
    SetUpBox(box, request);
    const auto clicked = static_cast<QMessageBox::StandardButton>(box.exec());
    // The set is compared along with the button, as Cancel, Yes, No and others occur in more than
    // one set.
    for (const BoxButton& b : kBoxButtons)
        if (b.set == buttons && b.button == clicked)
            return b.answer;
    return Unanswered(buttons);
}

// Turns the bar-parted filter into Qt's form, one entry for each pair: "Logs|*.log;*.txt" becomes
// "Logs (*.[Ll][Oo][Gg] *.[Tt][Xx][Tt])".
QStringList NameFiltersOf(const std::string& filter)
{
    QStringList result;
    const QStringList parts = ToQ(filter).split(QLatin1Char('|'));
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
    {
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& pattern : patterns)
            pattern = CaseFreePattern(pattern.trimmed());
        result << parts[i] + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return result;
}

// The extension is added only when the last part of the path has no dot. With "txt" or ".txt",
// "/a.b/file" becomes "/a.b/file.txt", since its dot lies before the last slash, while
// "/a/.profile" counts as having an extension and stays.
std::string ApplyDefaultExtension(const std::string& path, const std::string& extension)
{
    if (extension.empty())
        return path;
    const auto slash = path.find_last_of('/');
    const auto dot = path.find_last_of('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        return path;
    return path + (extension[0] == '.' ? "" : ".") + extension;
}

// True means go on. That holds without a question for opening, for a request that wants no
// confirmation and for a path where nothing exists; otherwise only Yes gives true, and closing the
// box counts as No.
bool ConfirmOverwrite(const FileChooserRequest& request, const std::string& path)
{
    if (request.kind != FileChooserRequest::Kind::Save || !request.confirmOverwrite ||
        !QFileInfo::exists(ToQPath(path)))
        return true;
    MessageBoxRequest question;
    question.text = path + " already exists.\nDo you want to replace it?";
    question.caption = request.title;
    question.flags = MB_YESNO | MB_ICONWARNING;
    question.fileSystemText = true;
    return Prompt::MessageBox(question) == IDYES;
}

// Answers with the full path, the default extension included, or with nothing when the user
// cancels or no chooser may be shown.
std::optional<std::string> QtPromptResponder::ChooseFile(const FileChooserRequest& request)
{
    if (WindowLayer::InSessionTick())
        return std::nullopt;
    if (WindowLayer::Ending())
    {
        AnswerWhileEnding("File chooser", request.title, IDCANCEL);
        return std::nullopt;
    }
    const bool save = request.kind == FileChooserRequest::Kind::Save;
    // Made once, outside the loop, so that the folder and name are still there when a refused
    // overwrite brings the chooser back.
    NameAsTypedChooser dialog(QApplication::activeWindow(), ToQ(request.title),
                              ToQPath(request.initialDirectory), request.filter);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save || !request.mustExist ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // The overwrite question is ours, after the default extension is on the name.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    // The descriptions name their patterns already; the case-free patterns stay out of sight.
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    dialog.setNameFilters(NameFiltersOf(request.filter));
    if (!request.fileName.empty())
        dialog.selectFile(ToQPath(request.fileName));
    for (;;)
    {
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        // A quoted name is asked for first, as the chooser's own list would split it at the
        // quotes.
        QString chosen = dialog.Typed();
        if (chosen.isEmpty())
        {
            if (dialog.selectedFiles().isEmpty())
                return std::nullopt;
            chosen = dialog.selectedFiles().front();
        }
        // The question has to be about the final name: for "report" with the extension "txt" it is
        // report.txt that may already exist.
        const std::string path = ApplyDefaultExtension(FromQPath(chosen), request.defaultExtension);
        if (ConfirmOverwrite(request, path))
            return path;
    }
}

// Checks only for the program's end; the tick is checked in RunQtDialogModal, for the dialogs that
// run through it.
int QtPromptResponder::ShowModal(ModalDialog& dialog)
{
    if (WindowLayer::Ending())
        return AnswerWhileEnding("Modal window", dialog.DialogName(), mrCancel);
    return dialog.RunModal();
}

// Answers mrNone when refused during the tick, mrCancel when the program is ending, when the user
// cancels and when the widget is no QDialog, which is then not shown at all. Only an accepted
// dialog gives mrOk.
int RunQtDialogModal(QWidget* dialog, const std::string& name)
{
    if (WindowLayer::InSessionTick())
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "Modal window %s refused during the session's tick",
               name.c_str());
        return mrNone;
    }
    if (WindowLayer::Ending())
        return AnswerWhileEnding("Modal window", name, mrCancel);
    auto* qtDialog = qobject_cast<QDialog*>(dialog);
    return qtDialog && qtDialog->exec() == QDialog::Accepted ? mrOk : mrCancel;
}

void HideFontEffects(QFontDialog& dialog)
{
    // Qt's own dialog, whose effects group (underline, strike-out) can be found and hidden.
    dialog.setOption(QFontDialog::DontUseNativeDialog, true);
    // The group is recognised by the check boxes in it, not by its title, which Qt may translate.
    for (QGroupBox* group : dialog.findChildren<QGroupBox*>())
        if (!group->findChildren<QCheckBox*>().isEmpty())
            group->hide();
}

// Color is both the colour the dialog opens with and the result; it changes only on mrOk.
int TColorDialog::RunModal()
{
    QColorDialog dialog(ColorToQColor(Color), QApplication::activeWindow());
    const int result = RunQtDialogModal(&dialog, DialogName());
    if (result == mrOk)
        Color = QColorToColor(dialog.selectedColor());
    return result;
}

int TFontDialog::RunModal()
{
    QFontDialog dialog(Font, QApplication::activeWindow());
    HideFontEffects(dialog);
    const int result = RunQtDialogModal(&dialog, DialogName());
    if (result == mrOk)
    {
        // The font passed in may carry effects that the dialog has no visible control for, so they
        // are taken off the result.
        Font = dialog.selectedFont();
        Font.setUnderline(false);
        Font.setStrikeOut(false);
    }
    return result;
}

// The proposed name is used only while the printer has no output file yet, so a file chosen
// earlier is kept. If the field is not found, Qt's own proposal stands.
int TPrintDialog::RunModal()
{
    QPrintDialog dialog(mPrinter, QApplication::activeWindow());
    // The toolkit's dialog proposes a file in the home or working folder: ours goes into its
    // file name field.
    if (!mProposedFile.empty() && mPrinter->outputFileName().isEmpty())
        if (auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("filename")))
            name->setText(ToQPath(mProposedFile));
    return RunQtDialogModal(&dialog, DialogName());
}

// Builds a form that stays open between searches: Find Next calls OnFind and leaves the form as it
// is. The handlers are looked up when they are needed, so an owner can set them after
// construction.
TFindDialog::TFindDialog(QWidget* owner, const std::string& name) : TForm(owner, name)
{
    SetCaption("Find");
    SetBorderStyle(bsDialog);
    auto* layout = new QGridLayout(this);
    auto* label = new TLabel(this, "FindWhatLabel", "Fi&nd what:");
    mText = new TEdit(this, "FindTextEdit");
    label->SetFocusControl(mText);
    mMatchCase = new QCheckBox(QStringLiteral("Match &case"), this);
    mWholeWord = new QCheckBox(QStringLiteral("Match &whole word only"), this);
    auto* direction = new QGroupBox(QStringLiteral("Direction"), this);
    auto* directionLayout = new QVBoxLayout(direction);
    mUp = new QRadioButton(QStringLiteral("&Up"), direction);
    mDown = new QRadioButton(QStringLiteral("&Down"), direction);
    mDown->setChecked(true);
    directionLayout->addWidget(mUp);
    directionLayout->addWidget(mDown);
    mFindNext = new TButton(this, "FindNextButton", "&Find Next");
    auto* cancel = new TButton(this, "CancelButton", "Cancel");
    layout->addWidget(label, 0, 0);
    layout->addWidget(mText, 0, 1);
    layout->addWidget(mFindNext, 0, 2);
    layout->addWidget(mWholeWord, 1, 0, 1, 2);
    layout->addWidget(cancel, 1, 2);
    layout->addWidget(mMatchCase, 2, 0);
    layout->addWidget(direction, 2, 1);
    SetDefaultButton(mFindNext);
    SetCancelButton(cancel);
    connect(mFindNext, &QPushButton::clicked, this,
            [this]()
            {
                if (OnFind)
                    OnFind(this);
            });
    connect(cancel, &QPushButton::clicked, this, [this]() { CloseDialog(); });
    // The form's closing is passed on here, so an owner that sets OnCloseDialog should leave
    // OnClose alone; replacing it would cut the link.
    OnClose = [this](TCloseAction&)
    {
        if (OnCloseDialog)
            OnCloseDialog(this);
    };
}

std::string TFindDialog::FindText() const
{
    return mText->Text();
}

void TFindDialog::SetFindText(const std::string& text)
{
    mText->SetText(text);
}

// The direction is a single bit: frDown for down, and its absence for up.
unsigned TFindDialog::Options() const
{
    return (mDown->isChecked() ? frDown : 0u) | (mMatchCase->isChecked() ? frMatchCase : 0u) |
           (mWholeWord->isChecked() ? frWholeWord : 0u);
}

void TFindDialog::SetOptions(unsigned options)
{
    // Both radio buttons are set because Qt ignores unchecking the checked one of an exclusive
    // pair. From Down to Up, the first line has no effect and checking Up in the second is what
    // clears Down; from Up to Down the first line does the work.
    mDown->setChecked(options & frDown);
    mUp->setChecked(!(options & frDown));
    mMatchCase->setChecked(options & frMatchCase);
    mWholeWord->setChecked(options & frWholeWord);
}

// Returns at once, with the form left open. When it is open already, it is brought to the front
// and gets the focus.
void TFindDialog::Execute()
{
    show();
    raise();
    activateWindow();
    mText->setFocus();
    // The kept text is selected, so that typing a new term replaces it.
    mText->selectAll();
}

void TFindDialog::CloseDialog()
{
    Close();
}

TInputQueryForm::TInputQueryForm(const std::string& caption, const std::string& prompt,
                                 const std::string& value)
    : TForm(QApplication::activeWindow(), "TInputQueryForm")
{
    SetCaption(caption);
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    auto* layout = new QGridLayout(this);
    auto* label = new TLabel(this, "PromptLabel", prompt);
    mEdit = new TEdit(this, "ValueEdit");
    mEdit->SetText(value);
    // Wide enough for the value it opens with (a window title is often long), at least as wide
    // as the designed box, at most as wide as a screen of the designed size.
    constexpr int kDesignedEditWidth = 246;
    constexpr int kWidestEdit = 760;
    const double ratio = DesignScale::Ratio(font());
    // Four average characters are added so that the text does not fill the field to its edges.
    const int text =
        mEdit->fontMetrics().horizontalAdvance(mEdit->text()) + 4 * mEdit->fontMetrics().averageCharWidth();
    // At ratio 1.25 the bounds are 308 (307.5) and 950: a text that needs 132 pixels gets 308, and
    // one that needs 1200 gets 950 and scrolls. The lower bound must not exceed the upper one,
    // which std::clamp requires.
    mEdit->setMinimumWidth(std::clamp(text, DesignScale::Scaled(kDesignedEditWidth, ratio),
                                      DesignScale::Scaled(kWidestEdit, ratio)));
    label->SetFocusControl(mEdit);
    auto* ok = new TButton(this, "OKButton", "OK");
    auto* cancel = new TButton(this, "CancelButton", "Cancel");
    layout->addWidget(label, 0, 0, 1, 2);
    layout->addWidget(mEdit, 1, 0, 1, 2);
    layout->addWidget(ok, 2, 0);
    layout->addWidget(cancel, 2, 1);
    // These results are what ShowModal answers with, and InputQuery tells OK from everything else
    // by them.
    SetButtonModalResult(ok, mrOk);
    SetButtonModalResult(cancel, mrCancel);
    SetDefaultButton(ok);
    SetCancelButton(cancel);
}

// The value is written only after OK; on any other end the caller's text is untouched.
bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value)
{
    TInputQueryForm form(caption, prompt, value);
    if (form.ShowModal() != mrOk)
        return false;
    value = form.Edit()->Text();
    return true;
}

// The answer of InputQuery can be ignored, as the value still holds the default after a cancel. A
// caller that has to tell a cancel from an accepted default needs InputQuery itself.
std::string InputBox(const std::string& caption, const std::string& prompt, const std::string& defaultValue)
{
    std::string value = defaultValue;
    InputQuery(caption, prompt, value);
    return value;
}
