/*
 * Exercises message boxes, file, colour, font, find and print dialogs, the printer canvas and the
 * clipboard. Requests go through the Prompt functions or a dialog's RunModal; a responder object
 * declared in the test decides whether scripted answers or real Qt windows reply. Because a real
 * dialog blocks its caller, the code that answers it is queued first, with a zero timer or
 * OnNextModal, and runs inside the dialog's own event loop. WindowLayer and SessionTickScope hold
 * state beyond a single call: the layer is installed before the part that needs it and uninstalled
 * afterwards, and a tick scope marks the time in which no dialog may block.
 */
#include "Dialogs.h"
#include "Printers.h"
#include "QtTestApplication.h"
#include "StdCtrls.h"
#include "TestDialogs.h"
#include "WindowLayer.h"

#include "ScriptedPromptResponder.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

TEST(DialogsTest, FileFiltersMatchAnyCaseAndNamesGetTheDefaultExtension)
{
    const QStringList filters = NameFiltersOf("Workspace files (*.WRK)|*.WRK|All files (*.*)|*.*");
    ASSERT_EQ(filters.size(), 2);
    // Every letter of the pattern becomes a class of both its cases, so WRK turns into
    // [Ww][Rr][Kk], while the description in front keeps its own "(*.WRK)" unchanged.
    EXPECT_EQ(filters[0], "Workspace files (*.WRK) (*.[Ww][Rr][Kk])");
    QTemporaryDir dir;
    for (const char* name : {"a.wrk", "b.WRK", "c.Wrk", "d.txt"})
        QFile(dir.filePath(name)).open(QIODevice::WriteOnly);
    const QStringList found =
        QDir(dir.path()).entryList(QStringList{QStringLiteral("*.[Ww][Rr][Kk]")}, QDir::Files, QDir::Name);
    EXPECT_EQ(found, (QStringList{"a.wrk", "b.WRK", "c.Wrk"}));

    EXPECT_EQ(ApplyDefaultExtension("/tmp/space", "WRK"), "/tmp/space.WRK");
    // A name that already has the extension in another case is left as it is, so no
    // "space.wrk.WRK" results.
    EXPECT_EQ(ApplyDefaultExtension("/tmp/space.wrk", "WRK"), "/tmp/space.wrk");
    // The dot in "dir.d" belongs to the folder and does not count as an extension of the file, and
    // the leading dot of ".WRK" is not doubled.
    EXPECT_EQ(ApplyDefaultExtension("/tmp/dir.d/space", ".WRK"), "/tmp/dir.d/space.WRK");
}

TEST(DialogsTest, AnExistingFileIsReplacedOnlyAfterYes)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("x.WRK").toStdString();
    FileChooserRequest request;
    request.kind = FileChooserRequest::Kind::Save;
    request.title = "Save Workspace As";
    request.confirmOverwrite = true;
    ScriptedPromptResponder responder;
    EXPECT_TRUE(ConfirmOverwrite(request, path)); // no file yet: no question
    QFile(QString::fromStdString(path)).open(QIODevice::WriteOnly);
    // Each scripted answer is queued just before the call that uses it up. The first call above
    // needed none.
    responder.AnswerMessageBox(IDNO);
    EXPECT_FALSE(ConfirmOverwrite(request, path));
    responder.AnswerMessageBox(IDYES);
    EXPECT_TRUE(ConfirmOverwrite(request, path));
    // Three calls but two boxes: the call made before the file existed must not have asked.
    ASSERT_EQ(responder.MessageBoxes().size(), 2u);
    EXPECT_EQ(responder.MessageBoxes()[0].flags, MB_YESNO | MB_ICONWARNING);
}

TEST(DialogsTest, MessageBoxesShowPlainTextAndWaitForTheTick)
{
    WindowLayer::Install();
    QtPromptResponder responder;
    QString shownText;
    // Starts at a format other than the expected one, so the check fails if the callback never
    // reads the box.
    Qt::TextFormat shownFormat = Qt::AutoText;
    // The shot is queued before the blocking call below and fires inside the box's event loop;
    // queued afterwards it could never answer the box.
    QTimer::singleShot(0,
                       [&]()
                       {
                           auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                           ASSERT_NE(box, nullptr);
                           shownText = box->text();
                           shownFormat = box->textFormat();
                           box->button(QMessageBox::No)->click();
                       });
    // The text holds markup and a single byte E9. The markup must appear literally, as server text
    // is not to be rendered, and the byte must be read as Latin-1, since alone it is not valid
    // UTF-8.
    EXPECT_EQ(Prompt::MessageBox("<b>Server</b> \xE9", "Server Message", MB_YESNO), IDNO);
    EXPECT_EQ(shownText, QString::fromLatin1("<b>Server</b> \xE9"));
    EXPECT_EQ(shownFormat, Qt::PlainText);

    {
        SessionTickScope tick;
        EXPECT_EQ(Prompt::MessageBox("later", "Info", MB_OK), IDOK); // shown after the tick
        // Inside a tick nothing may wait for the user. A notice with only OK has a known answer,
        // so it returns IDOK at once and is shown later; a question has none, so it returns IDNONE
        // and is not kept.
        EXPECT_EQ(Prompt::MessageBox("now?", "Question", MB_YESNO), IDNONE);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
    bool shownAfter = false;
    // The notice was requested before this shot was queued, so its box is expected to be up when
    // the shot runs.
    QTimer::singleShot(0,
                       [&]()
                       {
                           if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                           {
                               shownAfter = box->text() == "later";
                               box->button(QMessageBox::Ok)->click();
                           }
                       });
    QCoreApplication::processEvents();
    EXPECT_TRUE(shownAfter);
    WindowLayer::Uninstall();
}

// Notices that come in many ticks, most while one is on screen, are read in the order they came:
// one box at a time, without a loop of its own, while the session's ticks go on.
TEST(DialogsTest, NoticesAreShownOneAtATimeInTheOrderTheyCame)
{
    WindowLayer::Install();
    QtPromptResponder responder;
    constexpr int kTicks = 6;
    constexpr int kPerTick = 7;
    constexpr int kTotal = kTicks * kPerTick;
    int sent = 0;
    int ticksWhileShown = 0;
    // The session: each shot is a tick whose messages ask for notices.
    QTimer session;
    QObject::connect(&session, &QTimer::timeout,
                     [&]()
                     {
                         // Counted before the check for the end of the messages, so ticks that
                         // come after the last notice was sent count too. It proves that an open
                         // box does not hold up the timer.
                         if (QApplication::activeModalWidget() != nullptr)
                             ++ticksWhileShown;
                         if (sent == kTotal)
                             return;
                         SessionTickScope tick;
                         for (int i = 0; i < kPerTick; ++i, ++sent)
                             EXPECT_EQ(Prompt::MessageBox("cycle " + std::to_string(sent) + " started",
                                                          "Server Message", MB_OK | MB_ICONINFORMATION),
                                       IDOK);
                     });
    // The user: once every notice has come, answers the box on top, noting what it says, how many
    // boxes are on screen and how deep the event loops are nested.
    std::vector<std::string> read;
    int mostOnScreen = 0;
    int deepestLoop = 0;
    // Depth is measured against the level at the start, since the test itself may already run
    // inside a loop. A box run by exec() would add a level; one merely shown adds none.
    const int loopLevel = QThread::currentThread()->loopLevel();
    QTimer user;
    QObject::connect(&user, &QTimer::timeout,
                     [&]()
                     {
                         auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                         // Waiting for all 42 notices makes the backlog as long as it can get: one
                         // on screen and 41 queued. The box is null for a moment between one
                         // notice and the next.
                         if (sent < kTotal || box == nullptr)
                             return;
                         int onScreen = 0;
                         for (QWidget* window : QApplication::topLevelWidgets())
                             onScreen += qobject_cast<QMessageBox*>(window) && window->isVisible() ? 1 : 0;
                         mostOnScreen = std::max(mostOnScreen, onScreen);
                         deepestLoop =
                             std::max(deepestLoop, QThread::currentThread()->loopLevel() - loopLevel);
                         // The text is noted before the click, because answering closes the box.
                         read.push_back(box->text().toStdString());
                         box->button(QMessageBox::Ok)->click();
                     });
    session.start(2);
    user.start(2);
    // The limit of 60 seconds keeps a lost notice from hanging the run; the number read so far is
    // printed if it runs out.
    EXPECT_TRUE(QTest::qWaitFor([&]() { return read.size() >= kTotal; }, 60000)) << read.size();
    session.stop();
    user.stop();
    std::vector<std::string> expected;
    for (int i = 0; i < kTotal; ++i)
        expected.push_back("cycle " + std::to_string(i) + " started");
    EXPECT_EQ(read, expected);
    EXPECT_EQ(mostOnScreen, 1);
    EXPECT_EQ(deepestLoop, 0);
    EXPECT_GT(ticksWhileShown, 0);
    EXPECT_EQ(responder.WaitingNotices(), 0u);
    WindowLayer::Uninstall();
}

// The program's end without questions closes what is open as cancelled, drops the notices still
// waiting and shows nothing more.
TEST(DialogsTest, TheEndWithoutQuestionsClosesWhatIsOpenAndShowsNothingMore)
{
    WindowLayer::Install();
    QtPromptResponder responder;
    {
        SessionTickScope tick;
        for (const char* text : {"first", "second", "third"})
            Prompt::MessageBox(text, "Server Message", MB_OK);
    }
    ASSERT_TRUE(QTest::qWaitFor([]() { return QApplication::activeModalWidget() != nullptr; }, 10000));
    // Three notices came in the tick; one is on screen and two are waiting behind it.
    EXPECT_EQ(responder.WaitingNotices(), 2u);

    // A question in a modal form's run, and the end while it is asked.
    TForm form(nullptr, "TDialogForm");
    int answer = -1;
    // Three steps nest here. The outer shot runs in the form's modal loop and queues the inner
    // shot, then blocks in the question's loop, where the inner shot ends everything. Both loops
    // must return for ShowModal to come back.
    QTimer::singleShot(0,
                       [&answer]()
                       {
                           QTimer::singleShot(0, []() { WindowLayer::EndWithoutQuestions(); });
                           answer = Prompt::MessageBox("Save it?", "Question", MB_YESNO | MB_ICONQUESTION);
                       });
    EXPECT_EQ(form.ShowModal(), mrCancel);
    // The question offers only Yes and No, yet the forced end reports IDCANCEL, so a caller can
    // tell it from a real No.
    EXPECT_EQ(answer, IDCANCEL);
    EXPECT_TRUE(WindowLayer::Ending());
    EXPECT_FALSE(form.isVisible());
    // Gives the two waiting notices a chance to appear, had they not been dropped.
    QCoreApplication::processEvents();
    EXPECT_EQ(responder.WaitingNotices(), 0u);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // From now on every question is answered as cancelled without being shown.
    TForm other(nullptr, "TOtherForm");
    EXPECT_EQ(other.ShowModal(), mrCancel);
    EXPECT_FALSE(other.isVisible());
    // A box with only OK still returns IDOK, as there is nothing to cancel; the question below
    // returns IDCANCEL.
    EXPECT_EQ(Prompt::MessageBox("informs", "Info", MB_OK), IDOK);
    EXPECT_EQ(Prompt::MessageBox("asks", "Question", MB_YESNOCANCEL), IDCANCEL);
    EXPECT_EQ(Prompt::ChooseFile(FileChooserRequest{}), std::nullopt);
    TColorDialog colour;
    EXPECT_EQ(Prompt::ShowModal(colour), mrCancel);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    {
        // A notice from a tick would normally be queued for later. Once the end has begun it must
        // be neither shown nor kept.
        SessionTickScope tick;
        Prompt::MessageBox("late", "Server Message", MB_OK);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(responder.WaitingNotices(), 0u);

    WindowLayer::Uninstall();
    // Ending stays set until the layer is uninstalled; without that, every later test would have
    // its questions cancelled unseen.
    EXPECT_FALSE(WindowLayer::Ending());
    // The end asked every loop to return: the application's own loop, run once, takes that back
    // for the tests that follow.
    QTimer::singleShot(0, []() { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}

TEST(DialogsTest, AMessageBoxIsWideEnoughForItsTitle)
{
    for (const char* title : {"Login Validation", "Invalid Filter Definition", "Logging Directory Missing"})
    {
        QMessageBox box;
        box.setText("No.");
        box.setWindowTitle(title);
        // Called before show(), while the box can still choose its width. The text "No." is so
        // short that the title alone decides how wide the box must be.
        KeepTitleWhole(box);
        box.show();
        EXPECT_GE(box.width(), TitleBarWidth(box, box.windowTitle())) << title;
        // The title bar needs more than the bare width of its text, so a box only as wide as the
        // text would still cut the title.
        EXPECT_GT(TitleBarWidth(box, box.windowTitle()), box.fontMetrics().horizontalAdvance(title));
    }
}

// Shown through the prompt interface with an icon, a short message still leaves room for its
// whole caption.
TEST(DialogsTest, AMessageBoxWithAnIconIsWideEnoughForItsTitle)
{
    WindowLayer::Install();
    QtPromptResponder responder;
    // The last value adds no icon flag, which covers the plain box too. The casts give the list
    // one element type.
    for (unsigned icon : {unsigned(MB_ICONINFORMATION), unsigned(MB_ICONERROR), 0u})
    {
        int width = 0;
        int needed = 0;
        QTimer::singleShot(0,
                           [&]()
                           {
                               auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                               ASSERT_NE(box, nullptr);
                               // Both widths are taken while the box is open, since it is gone
                               // when Prompt::MessageBox returns. They stay 0 and 0 if the
                               // callback never runs, but then the call would not return either.
                               width = box->width();
                               needed = TitleBarWidth(*box, box->windowTitle());
                               box->button(QMessageBox::Ok)->click();
                           });
        Prompt::MessageBox("ZZZ - not found.", "Search BaseKey.Identifier", MB_OK | icon);
        EXPECT_GE(width, needed) << icon;
    }
    WindowLayer::Uninstall();
}

TEST(DialogsTest, InputQueryAndTheFindDialog)
{
    ScriptedPromptResponder responder;
    responder.AnswerModal(
        [](ModalDialog& dialog)
        {
            // The script receives the dialog as its base type. The cast holds because the next
            // modal dialog is the one InputQuery opens, a TInputQueryForm.
            static_cast<TInputQueryForm&>(dialog).Edit()->SetText("New title");
            return static_cast<int>(mrOk);
        });
    std::string value = "Old title";
    EXPECT_TRUE(InputQuery("Window Title", "Title:", value));
    EXPECT_EQ(value, "New title");
    // The one queued answer has been used up, so this call counts as cancelled and gives back the
    // value passed in.
    EXPECT_EQ(InputBox("Window Title", "Title:", "kept"), "kept"); // cancelled

    TFindDialog find(nullptr);
    find.SetFindText("abc");
    find.SetOptions(frMatchCase);
    std::vector<unsigned> found;
    // The handler reads the options from the dialog it is given, so the test sees what a real
    // search would see at the moment of the click.
    find.OnFind = [&found](TFindDialog* dialog) { found.push_back(dialog->Options()); };
    find.Execute();
    EXPECT_TRUE(find.IsOpen());
    find.FindNextButton()->click();
    // The options equal frMatchCase alone. Without a flag for searching down, the search goes up.
    EXPECT_EQ(found, std::vector<unsigned>{frMatchCase}); // searching up, case matched
    find.CloseDialog();
    EXPECT_FALSE(find.IsOpen());

    // Opened again, the kept term is selected: typing replaces it.
    find.Execute();
    // The keys go to the line edit as typed input, not through SetFindText. Were the old term not
    // selected, the result would hold "abc" as well as "ACC30".
    QTest::keyClicks(find.findChild<QLineEdit*>("FindTextEdit"), "ACC30");
    EXPECT_EQ(find.FindText(), "ACC30");
    find.CloseDialog();
}

// The box opens wide enough to show the whole value it edits, short or long.
TEST(DialogsTest, InputQueryShowsItsWholeValue)
{
    for (const std::string& value :
         {std::string("Trades"),
          std::string("Trade Allocations - Live Data - all firms of the clearing member")})
    {
        TInputQueryForm form("Window Title - Editing", "Title", value);
        form.show();
        const QLineEdit* edit = form.Edit();
        // Two average characters beyond the text leave room for the edit's margins and the cursor,
        // so the value does not scroll.
        EXPECT_GE(edit->width(), edit->fontMetrics().horizontalAdvance(edit->text()) +
                                     2 * edit->fontMetrics().averageCharWidth())
            << value;
        form.hide();
    }
}

TEST(PrinterTest, LandscapePagesIntoAPdfFile)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("print.pdf").toStdString();
    TPrinter printer;
    printer.SetOutputFile(path);
    // Orientation, file and title are set before BeginDoc, which starts the document; the page
    // size read below already reflects the orientation.
    printer.SetLandscape(true);
    printer.SetTitle("Trade Allocation Data Window: 1");
    ASSERT_TRUE(printer.BeginDoc());
    EXPECT_GT(printer.PageWidth(), printer.PageHeight());
    printer.Canvas().TextOut(100, 100, "page one \xE9");
    printer.NewPage();
    printer.Canvas().TextOut(100, 100, "page two");
    // Pages count from 1, so one NewPage leads to page 2.
    EXPECT_EQ(printer.PageNumber(), 2);
    printer.EndDoc();
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    // The page tree of a PDF states its number of pages as /Count, so this reads the total from
    // the file and not from the printer object.
    EXPECT_TRUE(pdf.contains("/Count 2"));
    // Every page lies on its side: wider than high.
    const QRegularExpression mediaBox(QStringLiteral("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]"));
    int pages = 0;
    // Latin-1 maps each byte to one character, so the binary parts of the file cannot upset the
    // search. Each match is one page's box, and the loop counts them to show that no page was
    // skipped.
    for (auto match = mediaBox.globalMatch(QString::fromLatin1(pdf)); match.hasNext(); ++pages)
    {
        const QRegularExpressionMatch box = match.next();
        EXPECT_GT(box.captured(1).toDouble(), box.captured(2).toDouble());
    }
    EXPECT_EQ(pages, 2);
}

TEST(PrinterTest, CanvasRecordsTextsAndLinesWithTheirPage)
{
    QTemporaryDir dir;
    TPrinter printer;
    printer.SetOutputFile(dir.filePath("record.pdf").toStdString());
    TCanvas& canvas = printer.Canvas();
    canvas.TextOut(1, 1, "not painting"); // outside a job nothing is drawn or kept
    // Recording is switched on before the job begins, so the first page is recorded as well.
    canvas.SetRecording(true);
    ASSERT_TRUE(printer.BeginDoc());
    canvas.Font.Font.setFamily("Arial");
    canvas.Font.Font.setPointSize(12);
    canvas.TextOut(65, 70, "title");
    canvas.MoveTo(65, 300);
    canvas.LineTo(900, 300);
    printer.NewPage();
    // The alignment is state of the canvas. Each record takes the value in force when the text is
    // drawn, so the earlier "title" stays taLeft after this change.
    canvas.TextAlign = taRight;
    canvas.TextRect(QRect(0, 0, 500, 100), 400, 10, "cell");
    // An empty cell leaves no record, which is why three texts drawn in the job give two records.
    canvas.TextRect(QRect(0, 0, 500, 100), 400, 10, "");
    printer.EndDoc();

    const auto& texts = canvas.RecordedTexts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].Page, 1);
    EXPECT_EQ(texts[0].X, 65);
    EXPECT_EQ(texts[0].Y, 70);
    EXPECT_EQ(texts[0].Text, "title");
    EXPECT_EQ(texts[0].FontName, "Arial");
    EXPECT_EQ(texts[0].FontSize, 12);
    EXPECT_EQ(texts[0].Align, taLeft);
    EXPECT_EQ(texts[1].Page, 2);
    EXPECT_EQ(texts[1].Text, "cell");
    EXPECT_EQ(texts[1].Align, taRight);
    // MoveTo only sets the starting point; the single record comes from LineTo and joins both
    // points.
    ASSERT_EQ(canvas.RecordedLines().size(), 1u);
    const auto& line = canvas.RecordedLines()[0];
    EXPECT_EQ(std::vector<int>({line.Page, line.X1, line.Y1, line.X2, line.Y2}),
              std::vector<int>({1, 65, 300, 900, 300}));
    // The records outlast EndDoc, so they can be read after the job, and go only when cleared.
    canvas.ClearRecords();
    EXPECT_TRUE(canvas.RecordedTexts().empty());
    EXPECT_TRUE(canvas.RecordedLines().empty());
}

TEST(ClipboardTest, KeepsEveryByte)
{
    std::string text;
    // The counter is an int, because a char could not pass 0xFF to end the loop. All 128 bytes
    // above ASCII are tried, most of which are not valid UTF-8 in this order, so a detour through
    // UTF-8 would lose them.
    for (int c = 0x80; c <= 0xFF; ++c)
        text += static_cast<char>(c);
    text += "\tend\r\n";
    ClipboardSetText(text);
    EXPECT_EQ(ClipboardText(), text);
}

TEST(DialogsTest, SaveChooserAddsTheExtensionAndAsksBeforeReplacing)
{
    QTemporaryDir dir;
    QFile(dir.filePath("space.WRK")).open(QIODevice::WriteOnly);
    QtPromptResponder responder;
    FileChooserRequest request;
    request.kind = FileChooserRequest::Kind::Save;
    request.title = "Save Workspace As";
    request.filter = "Workspace files (*.WRK)|*.WRK";
    request.defaultExtension = "WRK";
    request.initialDirectory = dir.path().toStdString();
    request.confirmOverwrite = true;
    bool asked = false;
    QString shownFilter;
    OnNextModal<QFileDialog>(
        [&](QFileDialog* chooser)
        {
            if (auto* types = chooser->findChild<QComboBox*>("fileTypeCombo"))
                shownFilter = types->currentText();
            // The name has no extension. The chooser must first make it "space.WRK" and only then
            // look for an existing file, or the question would never come.
            chooser->selectFile(dir.filePath("space"));
            // Registered before accept is called, because the question opens inside that call and
            // blocks it until answered.
            OnNextModal<QMessageBox>(
                [&](QMessageBox* box)
                {
                    asked = box->text().endsWith("Do you want to replace it?");
                    box->button(QMessageBox::Yes)->click();
                });
            // QFileDialog::accept is protected, so it is called by name through the meta-object.
            QMetaObject::invokeMethod(chooser, "accept");
        });
    const std::optional<std::string> path = Prompt::ChooseFile(request);
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(*path, dir.filePath("space.WRK").toStdString());
    EXPECT_TRUE(asked);
    // The description as written, without the case-free patterns behind it.
    EXPECT_EQ(shownFilter, "Workspace files (*.WRK)");

    // A chooser closed without a choice gives an empty result, not an empty path.
    OnNextModal<QFileDialog>([](QFileDialog* chooser) { chooser->reject(); });
    EXPECT_FALSE(Prompt::ChooseFile(request).has_value());
}

TEST(DialogsTest, ColourAndFontChoosersWithoutEffects)
{
    TColorDialog colour;
    colour.Color = 0xD77924;
    OnNextModal<QColorDialog>([](QColorDialog* dialog) { dialog->accept(); });
    // Accepted untouched, the chooser must hand back the same number, so the conversion to Qt's
    // colour and back changes nothing.
    EXPECT_EQ(colour.RunModal(), mrOk);
    EXPECT_EQ(colour.Color, 0xD77924);

    TFontDialog font;
    font.Font.setFamily("Sans Serif");
    // The callback sets this to 0 before counting, so a -1 left at the end means that the font
    // dialog never appeared.
    int shownEffects = -1;
    OnNextModal<QFontDialog>(
        [&shownEffects](QFontDialog* dialog)
        {
            shownEffects = 0;
            for (QCheckBox* effect : dialog->findChildren<QCheckBox*>())
                shownEffects += effect->isVisibleTo(dialog) ? 1 : 0;
            QFont chosen = dialog->currentFont();
            // Effects are forced onto the dialog's font although their boxes are hidden. They must
            // still be dropped from the result, which the checks after RunModal prove.
            chosen.setUnderline(true);
            chosen.setStrikeOut(true);
            dialog->setCurrentFont(chosen);
            dialog->accept();
        });
    EXPECT_EQ(font.RunModal(), mrOk);
    EXPECT_FALSE(font.Font.underline());
    EXPECT_FALSE(font.Font.strikeOut());
    EXPECT_EQ(shownEffects, 0);

    WindowLayer::Install();
    {
        SessionTickScope tick;
        EXPECT_EQ(colour.RunModal(), mrNone); // no modal loop inside the tick
    }
    WindowLayer::Uninstall();
}

TEST(DialogsTest, TabbedColumnsOfAMessageLineUp)
{
    QtPromptResponder responder;
    // The rows mix single and double tabs, as a writer would to line up names of different
    // lengths. A run of tabs counts as one column break, so each row has two cells and no empty
    // one between them.
    const std::string text = "2026/03/03 is Tuesday\t\t2026/11/03 is Tuesday\n"
                             "2026/03/04 is Wednesday\t2026/11/04 is Wednesday\n"
                             "2026/03/05 is Thursday\t\t2026/11/05 is Thursday\n"
                             "2026/03/06 is Friday\t\t2026/11/06 is Friday\n"
                             "\nDST is configured properly\n";
    std::vector<std::vector<QRect>> cells;
    QString kept;
    OnNextModal<QMessageBox>(
        [&](QMessageBox* box)
        {
            kept = box->text();
            if (auto* tabbed = box->findChild<TTabbedText*>())
            {
                cells = tabbed->CellRects();
                // The tabbed widget draws the text, while the box itself keeps the message
                // unchanged, tabs included.
                EXPECT_TRUE(tabbed->isVisibleTo(box));
                EXPECT_GE(tabbed->width(), tabbed->sizeHint().width());
            }
            box->button(QMessageBox::Ok)->click();
        });
    EXPECT_EQ(Prompt::MessageBox(text, "Velmora", MB_OK), IDOK);
    EXPECT_EQ(kept, QString::fromStdString(text));
    // Six line breaks give seven lines: four rows, a blank one, the DST line and the empty rest
    // after the last break.
    ASSERT_EQ(cells.size(), 7u);
    int firstRight = 0;
    for (std::size_t line = 0; line < 4; ++line)
    {
        ASSERT_EQ(cells[line].size(), 2u) << line;
        firstRight = std::max(firstRight, cells[line][0].right());
        EXPECT_EQ(cells[line][1].left(), cells[0][1].left()) << line;
    }
    // The second column must start to the right of the widest first cell, or the longest weekday
    // would run into it.
    EXPECT_GT(cells[0][1].left(), firstRight);
    EXPECT_EQ(cells[5].size(), 1u);
}

TEST(DialogsTest, PrintingToAFileProposesTheGivenFileUnlessThePrinterNamesOne)
{
    QPrinter printer;
    const struct
    {
        QString printerFile;
        QString shown;
    } cases[] = {
        {QString(), "/data/desk/print.pdf"},
        {"/data/kept.pdf", "/data/kept.pdf"},
    };
    for (const auto& c : cases)
    {
        printer.setOutputFileName(c.printerFile);
        TPrintDialog dialog(&printer);
        dialog.SetProposedFile("/data/desk/print.pdf");
        QString shown;
        OnNextModal<QPrintDialog>(
            [&shown](QPrintDialog* box)
            {
                if (auto* name = box->findChild<QLineEdit*>("filename"))
                    shown = name->text();
                box->reject();
            });
        EXPECT_EQ(dialog.RunModal(), mrCancel);
        EXPECT_EQ(shown, c.shown);
    }
}

// The folder a chooser opens in, the names chosen or typed in it and the question before a file
// is replaced are in the file system's encoding: a name with accented letters is written, listed
// and opened again as it was typed.
TEST(DialogsTest, ChoosersNameFilesAsTheyAreNamed)
{
    QTemporaryDir temp;
    const std::string folder = temp.path().toStdString() + "/espace \xC3\xA9";
    // The folder is made from raw bytes with mkdir, so Qt's own handling of names has no part in
    // the setup. C3 A9 is the UTF-8 form of the accented e.
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    const std::string existing = folder + "/caf\xC3\xA9.wrk";
    std::ofstream(existing) << "[Application]\n";
    QtPromptResponder responder;
    // Ends the question's wait where no question came.
    QObject scope;
    FileChooserRequest request;
    request.title = "Workspace";
    request.filter = "Workspace files (*.wrk)|*.WRK";
    request.defaultExtension = "wrk";
    request.initialDirectory = folder;

    struct Seen
    {
        QString folder;
        bool listed = false;
        QString question;
    };
    // Types the name into the chooser and accepts it, answering Yes to a question.
    const auto choose = [&scope](const QString& typed, Seen& seen)
    {
        OnNextModal<QFileDialog>(
            [typed, &seen, &scope](QFileDialog* chooser)
            {
                seen.folder = chooser->directory().absolutePath();
                seen.listed = ChooserLists(chooser, QString::fromUtf8("caf\u00E9.wrk"));
                OnNextModal<QMessageBox>(
                    [&seen](QMessageBox* box)
                    {
                        seen.question = box->text();
                        box->button(QMessageBox::Yes)->click();
                    },
                    &scope);
                chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(typed);
                QMetaObject::invokeMethod(chooser, "accept");
            });
    };
    const QString shownFolder = QString::fromUtf8(folder);

    // Opened in the folder, which lists the file; an absolute path typed opens it.
    request.kind = FileChooserRequest::Kind::Open;
    request.mustExist = true;
    Seen open;
    choose(shownFolder + QString::fromUtf8("/caf\u00E9.wrk"), open);
    // Compared byte for byte with the path written at the start, so a name converted to Latin-1 on
    // the way would fail here.
    EXPECT_EQ(Prompt::ChooseFile(request), existing);
    EXPECT_EQ(open.folder.toStdString(), folder);
    EXPECT_TRUE(open.listed);

    // Saved onto the file of the name typed: asked first, naming it as it is named.
    request.kind = FileChooserRequest::Kind::Save;
    request.mustExist = false;
    request.confirmOverwrite = true;
    Seen replace;
    // Typed without an extension, the name becomes the existing file once "wrk" is added, and
    // therefore raises the question.
    choose(QString::fromUtf8("caf\u00E9"), replace);
    EXPECT_EQ(Prompt::ChooseFile(request), existing);
    EXPECT_EQ(replace.question.toStdString(), existing + " already exists.\nDo you want to replace it?");

    // A new name beyond Latin-1 too.
    Seen fresh;
    // The euro sign does not exist in Latin-1 and takes three bytes in UTF-8, E2 82 AC. A route
    // through Latin-1 would lose it even if it kept the accented e.
    choose(QString::fromUtf8("ws \u00E9\u20AC"), fresh);
    EXPECT_EQ(Prompt::ChooseFile(request), folder + "/ws \xC3\xA9\xE2\x82\xAC.wrk");
    EXPECT_TRUE(fresh.question.isEmpty());
}

// A name typed with a double quote is taken as it is typed, and the overwrite question names the
// file of that name. Files of the folder that the chooser cannot list, as their names are 8-bit
// (an older client's), are named below the list with the reason.
TEST(DialogsTest, ANameWithAQuoteIsTakenAsTypedAndUnlistableNamesAreSaid)
{
    QTemporaryDir temp;
    const std::string folder = temp.path().toStdString();
    std::ofstream(folder + "/b.wrk") << "[Application]\n";
    // A lone E9 byte is not valid UTF-8, so this name has no exact form as a QString and cannot be
    // offered in the list.
    std::ofstream(folder + "/caf\xE9.wrk") << "[Application]\n";
    // It has the same kind of name but does not match the filter, so the label below the list must
    // not mention it.
    std::ofstream(folder + "/note\xE9.txt") << "";
    QtPromptResponder responder;
    QObject scope;
    FileChooserRequest request;
    request.title = "Workspace";
    request.filter = "Workspace files (*.wrk)|*.WRK";
    request.defaultExtension = "wrk";
    request.initialDirectory = folder;

    struct Seen
    {
        QString question;
        QString notListed;
    };
    // Types the name and accepts it, answering a question with Yes (or, for a box with OK only,
    // OK and then closing the chooser).
    const auto choose = [&scope](const QString& typed, Seen& seen)
    {
        OnNextModal<QFileDialog>(
            [typed, &seen, &scope](QFileDialog* chooser)
            {
                // Typed where the user types: into the name while it has the focus.
                auto* edit = chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                chooser->activateWindow();
                edit->setFocus();
                // The focus arrives through events, so the test waits for it; text set earlier
                // would not be in an edit that has the focus.
                EXPECT_TRUE(QTest::qWaitFor([edit] { return edit->hasFocus(); }, 5000));
                if (auto* label = chooser->findChild<QLabel*>(QStringLiteral("NotListedLabel")))
                    seen.notListed = label->text();
                OnNextModal<QMessageBox>(
                    [&seen, chooser](QMessageBox* box)
                    {
                        seen.question = box->text();
                        // A box without a Yes button is a notice and leaves the chooser open after
                        // OK. The chooser is then rejected from a later shot, once the box's loop
                        // has returned; with the chooser as context, the shot is dropped if the
                        // chooser goes first.
                        if (QAbstractButton* yes = box->button(QMessageBox::Yes))
                            yes->click();
                        else
                        {
                            box->button(QMessageBox::Ok)->click();
                            QTimer::singleShot(0, chooser, [chooser] { chooser->reject(); });
                        }
                    },
                    &scope);
                edit->setText(typed);
                QMetaObject::invokeMethod(chooser, "accept");
            });
    };

    request.kind = FileChooserRequest::Kind::Save;
    request.confirmOverwrite = true;
    Seen quoted;
    // Quotes, brackets, braces and spaces mean something in filters or lists of names. Here they
    // must all reach the file name unchanged, with the extension added.
    choose(QString::fromUtf8("q'uo\"te [br] {x} (y)"), quoted);
    EXPECT_EQ(Prompt::ChooseFile(request), folder + "/q'uo\"te [br] {x} (y).wrk");
    EXPECT_TRUE(quoted.question.isEmpty()) << quoted.question.toStdString();

    Seen part;
    choose(QStringLiteral("a\"b"), part);
    EXPECT_EQ(Prompt::ChooseFile(request), folder + "/a\"b.wrk");
    EXPECT_TRUE(part.question.isEmpty()) << part.question.toStdString();
    // Now the file exists, so the same typed name must bring the question. Before, its absence
    // showed that no other file was mistaken for it.
    std::ofstream(folder + "/a\"b.wrk") << "[Application]\n";
    Seen again;
    choose(QStringLiteral("a\"b"), again);
    EXPECT_EQ(Prompt::ChooseFile(request), folder + "/a\"b.wrk");
    EXPECT_EQ(again.question.toStdString(), folder + "/a\"b.wrk already exists.\nDo you want to replace it?");

    // Opened as typed; a name that is not there is said, and nothing is opened.
    request.kind = FileChooserRequest::Kind::Open;
    request.mustExist = true;
    request.confirmOverwrite = false;
    Seen open;
    choose(QStringLiteral("a\"b.wrk"), open);
    EXPECT_EQ(Prompt::ChooseFile(request), folder + "/a\"b.wrk");
    EXPECT_TRUE(open.question.isEmpty());
    EXPECT_EQ(
        open.notListed.toStdString(),
        "Not listed, as their names are not in UTF-8 (named by an older program, read here as Latin-1): "
        "caf\xC3\xA9.wrk. Rename them in UTF-8 to open them.");
    Seen missing;
    choose(QStringLiteral("c\"d.wrk"), missing);
    EXPECT_EQ(Prompt::ChooseFile(request), std::nullopt);
    // The notice names the full path that was tried, so the user sees that the quote was kept and
    // not cut off.
    EXPECT_EQ(missing.question.toStdString(),
              folder + "/c\"d.wrk\nFile not found.\nPlease verify the correct file name was given.");
}

// Printing to a file proposes the file and writes it under the names as they are named.
TEST(PrinterTest, PrintingToAFileNamesItAsItIsNamed)
{
    QTemporaryDir temp;
    const std::string path = temp.path().toStdString() + "/impression \xC3\xA9.pdf";
    TPrinter printer;
    // The dialog works on the QPrinter inside the TPrinter. It is rejected below, so the output
    // file is set directly for the print itself.
    TPrintDialog dialog(&printer.Printer());
    dialog.SetProposedFile(path);
    QString proposed;
    OnNextModal<QPrintDialog>(
        [&proposed](QPrintDialog* box)
        {
            if (auto* name = box->findChild<QLineEdit*>("filename"))
                proposed = name->text();
            box->reject();
        });
    dialog.RunModal();
    EXPECT_EQ(proposed.toStdString(), path);

    printer.SetOutputFile(path);
    ASSERT_TRUE(printer.BeginDoc());
    printer.Canvas().TextOut(100, 100, "page");
    printer.EndDoc();
    // Asks the system with the raw bytes of the path, so a file written under a differently
    // encoded name is not found.
    EXPECT_EQ(::access(path.c_str(), F_OK), 0);
}

// Printing over an existing PDF keeps what the file has, as every file replaced whole does: its
// mode, and its other hard link, which shows the new pages too. A new PDF is the user's alone.
TEST(PrinterTest, PrintingOverAFileKeepsItsModeAndLinks)
{
    QTemporaryDir temp;
    const std::string path = temp.path().toStdString() + "/report.pdf";
    const std::string shared = temp.path().toStdString() + "/shared-copy.pdf";
    const auto print = [](const std::string& to)
    {
        // Each print uses a fresh printer, so nothing is carried over from the first job to the
        // second. The result is true only if the job both began and ended well.
        TPrinter printer;
        printer.SetOutputFile(to);
        if (!printer.BeginDoc())
            return false;
        printer.Canvas().TextOut(100, 100, "page");
        return printer.EndDoc();
    };
    ASSERT_TRUE(print(path));
    // The keyword struct is needed, as the function stat hides the type of the same name.
    struct stat info
    {
    };
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // The mask drops the bits for the file type and leaves the permissions: read and write for the
    // owner, nothing for others.
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    // The old content is replaced by "old", so the PDF header found at the end can come only from
    // the second print.
    std::ofstream(path, std::ios::trunc) << "old";
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    ASSERT_EQ(::link(path.c_str(), shared.c_str()), 0);
    ASSERT_TRUE(print(path));
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0644u);
    // Both names must still lead to one file. Had a new file been moved over the path, the count
    // would be 1 and the second name would still hold "old".
    EXPECT_EQ(info.st_nlink, 2u);
    QFile copy(QString::fromStdString(shared));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_TRUE(copy.readAll().startsWith("%PDF"));
}
