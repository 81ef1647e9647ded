/*
 * Exercises the form class by driving real Qt windows and checking what comes back: names and
 * captions, modal results, close handling, title bar flags, placement on the screen, separators
 * and status bar hints. Modal cases queue a zero timer first, because the modal call blocks and
 * only its own event loop can run the simulated clicks and keys. Window cases set size, position
 * and border before showing, then compare frames or flags. The main form case registers its form
 * for the whole application, so it has to take that back before the next case.
 */
#include "Form.h"
#include "Actions.h"
#include "ComCtrls.h"
#include "DesignScale.h"
#include "Menus.h"
#include "QtTestApplication.h"

#include "ScriptedPromptResponder.h"

#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace
{
// A dialog with an edit box, an OK (default) and a Cancel button.
struct OkCancelDialog
{
    // The widgets are children of the form, which is a member held by value, so they go when the
    // struct goes and the raw pointers are never deleted here.
    OkCancelDialog() : form(nullptr, "TOkCancelForm")
    {
        auto* layout = new QVBoxLayout(&form);
        edit = new QLineEdit(&form);
        ok = new QPushButton("OK", &form);
        cancel = new QPushButton("Cancel", &form);
        layout->addWidget(edit);
        layout->addWidget(ok);
        layout->addWidget(cancel);
        // Each button carries the result its click gives the dialog. The default and cancel roles
        // set below are separate: they decide which button Enter and Escape click.
        form.SetButtonModalResult(ok, mrOk);
        form.SetButtonModalResult(cancel, mrCancel);
        form.SetDefaultButton(ok);
        form.SetCancelButton(cancel);
    }
    TForm form;
    QLineEdit* edit;
    QPushButton* ok;
    QPushButton* cancel;
};
} // namespace

TEST(FormTest, NamesTextsAndEvents)
{
    TForm form(nullptr, "TAboutBox");
    // The object name is the class name without its leading T, while the dialog name keeps it.
    EXPECT_EQ(form.objectName(), "AboutBox");
    EXPECT_EQ(form.DialogName(), "TAboutBox");
    form.SetCaption("Caf\xE9 \x80\xFF");
    char buffer[32];
    // The caption holds C, a, f, E9, a space, 80 and FF: seven single bytes, the terminator not
    // counted. Bytes above 7F must come back unchanged, so a conversion on the way in or out that
    // loses one fails here.
    ASSERT_EQ(GetWindowText(form.Handle(), buffer, sizeof buffer), 7);
    EXPECT_STREQ(buffer, "Caf\xE9 \x80\xFF");
    int shows = 0;
    int resizes = 0;
    form.OnShow = [&shows]() { ++shows; };
    form.OnResize = [&resizes]() { ++resizes; };
    form.SetClientSize(300, 200);
    form.show();
    // Checked straight after show() with no event processing between, so the handler has to run
    // inside the call.
    EXPECT_EQ(shows, 1);
    // Designed pixels, scaled to the font at the first show; pixels after it.
    EXPECT_EQ(form.ClientWidth(), DesignScale::Scaled(300, DesignScale::Ratio(form.font())));
    // Once the form has been shown a size counts as real pixels, so 320 comes back as 320, unlike
    // the 300 above, which went through the font ratio.
    form.SetClientSize(320, 200);
    EXPECT_EQ(form.ClientWidth(), 320);
    QCoreApplication::processEvents();
    // How many resize events arrive depends on the platform, so only a lower bound is checked.
    EXPECT_GE(resizes, 1);
}

TEST(FormTest, ARefusedCloseQueryKeepsTheDialogOpenAfterOkOnce)
{
    OkCancelDialog dialog;
    int queries = 0;
    // The first query counts to 1, and 1 > 1 refuses; the second counts to 2 and allows. Each OK
    // click therefore asks exactly once.
    dialog.form.OnCloseQuery = [&queries](bool& canClose) { canClose = ++queries > 1; };
    bool openAfterFirstOk = false;
    // Starts at -1, which no step below assigns, so a timer callback that did not run can't pass
    // for a result of mrNone.
    int resultAfterFirstOk = -1;
    // Queued before RunModal, which does not return until the dialog ends; the callback runs
    // inside that loop. Both clicks happen in one callback, so the first refusal must already be
    // settled when click() returns.
    QTimer::singleShot(0,
                       [&]()
                       {
                           dialog.ok->click();
                           openAfterFirstOk = dialog.form.isVisible();
                           resultAfterFirstOk = dialog.form.ModalResult();
                           dialog.ok->click();
                       });
    EXPECT_EQ(dialog.form.RunModal(), mrOk);
    EXPECT_TRUE(openAfterFirstOk);
    // A refused close has to put the result back to mrNone. If mrOk stayed set, the dialog would
    // count as answered although it is still open.
    EXPECT_EQ(resultAfterFirstOk, mrNone);
    EXPECT_EQ(queries, 2);
    EXPECT_FALSE(dialog.form.isVisible());
}

TEST(FormTest, EnterAndEscapeClickTheDefaultAndCancelButtons)
{
    // Return and the keypad's Enter are different Qt keys, and the second comes with the keypad
    // modifier, so both are tried for the default button.
    struct Case
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int expected;
    };
    for (const Case& c :
         {Case{Qt::Key_Return, Qt::NoModifier, mrOk}, Case{Qt::Key_Enter, Qt::KeypadModifier, mrOk},
          Case{Qt::Key_Escape, Qt::NoModifier, mrCancel}})
    {
        OkCancelDialog dialog;
        QTimer::singleShot(0,
                           [&dialog, c]()
                           {
                               dialog.edit->setFocus();
                               // The key goes to the edit box, not to a button, so the form itself
                               // has to turn it into a click on the right one.
                               QTest::keyClick(dialog.edit, c.key, c.modifiers);
                               // A key that confirms nothing leaves the dialog to be ended here.
                               if (dialog.form.ModalResult() == mrNone)
                                   dialog.form.SetModalResult(mrAbort);
                           });
        EXPECT_EQ(dialog.form.RunModal(), c.expected) << c.key;
    }
}

TEST(FormTest, ShowModalGoesThroughThePromptInterface)
{
    ScriptedPromptResponder responder;
    OkCancelDialog dialog;
    // The callback plays the user: it gets the dialog that ShowModal hands to the prompt interface
    // and gives the answer.
    responder.AnswerModal(
        [](ModalDialog& shown)
        {
            // The downcast holds because the only dialog shown in this test is a TForm.
            static_cast<TForm&>(shown).SetModalResult(mrOk);
            return mrOk;
        });
    EXPECT_EQ(dialog.form.ShowModal(), mrOk);
    // The dialog is recorded under its full name, with the leading T that the object name drops.
    EXPECT_EQ(responder.ModalDialogs(), std::vector<std::string>{"TOkCancelForm"});
}

TEST(FormTest, CloseActionsAndStayOnTop)
{
    TForm form(nullptr, "TStartupForm");
    form.SetStayOnTop(true);
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Staying on top must not bring a close button along with it.
    EXPECT_FALSE(form.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    form.show();
    form.OnClose = [](TCloseAction& action) { action = caNone; };
    // An action of caNone cancels the close: Close() reports false and the form stays visible.
    EXPECT_FALSE(form.Close());
    EXPECT_TRUE(form.isVisible());
    form.OnClose = nullptr;
    // With no handler the default action applies, which closes the form by hiding it; the object
    // on the stack stays usable for the check below.
    EXPECT_TRUE(form.Close());
    EXPECT_FALSE(form.isVisible());
}

TEST(FormTest, TitleBarButtonsFollowTheBorderAndItsIcons)
{
    struct Case
    {
        TFormBorderStyle border;
        unsigned icons;
        bool close, minimise, maximise;
    };
    // Icons ask for buttons, but the border has the last word. A sizeable form with only the
    // system menu gets just the close button, and a dialog border given all three icons still
    // shows only that one. With no icons the tool window loses its title as well.
    const Case cases[] = {
        {bsSizeable, biSystemMenu | biMinimize | biMaximize, true, true, true},
        {bsSizeable, biSystemMenu, true, false, false},
        {bsSingle, biSystemMenu | biMinimize, true, true, false},
        {bsDialog, biSystemMenu | biMinimize | biMaximize, true, false, false},
        {bsToolWindow, 0, false, false, false},
    };
    for (const Case& c : cases)
    {
        TForm form(nullptr, "TDialogForm");
        form.SetBorderStyle(c.border);
        form.SetBorderIcons(c.icons);
        const Qt::WindowFlags flags = form.windowFlags();
        // Without this hint Qt adds its default title bar buttons, and the separate flags below
        // would not decide what is shown.
        EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint)) << c.border;
        EXPECT_EQ(flags.testFlag(Qt::WindowTitleHint), c.icons != 0) << c.border << ' ' << c.icons;
        EXPECT_EQ(flags.testFlag(Qt::WindowCloseButtonHint), c.close) << c.border << ' ' << c.icons;
        EXPECT_EQ(flags.testFlag(Qt::WindowMinimizeButtonHint), c.minimise) << c.border << ' ' << c.icons;
        EXPECT_EQ(flags.testFlag(Qt::WindowMaximizeButtonHint), c.maximise) << c.border << ' ' << c.icons;
    }
}

TEST(FormTest, AnAllowedCloseOfTheMainFormEndsTheEventLoop)
{
    // How the close arrives: the form's own Close() (File > Exit), or a close event (the close
    // box, Alt+F4 through the window manager); and whether the close query allows it.
    struct Case
    {
        const char* name;
        bool closeEvent;
        bool allow;
        // 0 means the allowed close ended the loop; 7 is the exit code of the fallback timer, so
        // it means the loop was still running after a refused close.
        int loopResult;
    };
    const Case cases[] = {
        {"Close() allowed", false, true, 0},
        {"close event allowed", true, true, 0},
        {"Close() refused", false, false, 7},
        {"close event refused", true, false, 7},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Freed once closed, as the client's main window is.
        QPointer<TForm> form = new TForm(nullptr, "TMainForm");
        TForm::SetApplicationMainForm(form);
        form->OnCloseQuery = [&c](bool& canClose) { canClose = c.allow; };
        // caFree deletes the form once closed, so it is made with new and watched through a
        // QPointer, which turns null when the form goes.
        form->OnClose = [](TCloseAction& action) { action = caFree; };
        form->show();
        QTimer closer;
        closer.setSingleShot(true);
        // The form is the context object, so the connection ends with it and the callback can't
        // run on a freed form.
        QObject::connect(&closer, &QTimer::timeout, form,
                         [&form, &c]() { c.closeEvent ? (void)form->close() : (void)form->Close(); });
        // Ends a loop that the close left running.
        QTimer fallback;
        fallback.setSingleShot(true);
        QObject::connect(&fallback, &QTimer::timeout, []() { QCoreApplication::exit(7); });
        // Both timers are started before exec() but fire only inside it: the close comes first,
        // and the fallback half a second later.
        closer.start(0);
        fallback.start(500);
        EXPECT_EQ(QApplication::exec(), c.loopResult);
        // The loop may have freed the closed form on its way out.
        if (!form.isNull())
        {
            EXPECT_EQ(form->isVisible(), !c.allow);
        }
        // A deferred delete is a posted event that the ending loop may not have handled, so it is
        // delivered here before the pointer is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(form.isNull(), c.allow);
        // After a refused close the form still exists and is deleted here; after an allowed one
        // the pointer is null and delete does nothing.
        delete form.data();
        // The main form is set for the whole process, so it is cleared to keep this case's form
        // out of the next one.
        TForm::SetApplicationMainForm(nullptr);
    }
}

TEST(FormTest, CentredOnItsOwner)
{
    TForm owner(nullptr, "TMainForm");
    owner.setGeometry(100, 100, 600, 400);
    owner.show();
    auto* dialog = new TForm(&owner, "TChildForm");
    dialog->SetClientSize(200, 100);
    dialog->SetPosition(poOwnerFormCenter);
    dialog->show();
    // Two pixels of slack, across and down together: QRect centres are whole numbers, so centring
    // an even size on an odd one can be off by one each way.
    EXPECT_LE((dialog->frameGeometry().center() - owner.frameGeometry().center()).manhattanLength(), 2);
}

TEST(FormTest, DialogsOfTheApplicationCentreOnTheActiveWindowOrTheScreen)
{
    TForm main(nullptr, "TMainForm");
    main.setGeometry(60, 80, 700, 500);
    main.show();
    main.activateWindow();
    // The dialogs below name no owner and rely on the active window, so nothing after this line
    // means much unless the main window really is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    const QRect screen = main.screen()->availableGeometry();
    struct Case
    {
        TPosition position;
        QPoint centre;
    };
    const Case cases[] = {
        {poOwnerFormCenter, main.frameGeometry().center()},
        {poScreenCenter, screen.center()},
    };
    for (const Case& c : cases)
    {
        TForm dialog(nullptr, "TDialogForm");
        dialog.SetClientSize(200, 100);
        dialog.SetPosition(c.position);
        dialog.show();
        EXPECT_LE((dialog.frameGeometry().center() - c.centre).manhattanLength(), 2)
            << c.position << " at " << dialog.frameGeometry().x() << "," << dialog.frameGeometry().y();
    }
    // With no window to centre on, the screen's centre.
    main.hide();
    TForm dialog(nullptr, "TDialogForm");
    dialog.SetClientSize(200, 100);
    dialog.SetPosition(poOwnerFormCenter);
    dialog.show();
    // The position is still poOwnerFormCenter, so this is the fallback and not the poScreenCenter
    // case again.
    EXPECT_LE((dialog.frameGeometry().center() - screen.center()).manhattanLength(), 2);
}

// A dialog centred on a window near an edge of the screen stays whole on the screen; one larger
// than the screen keeps its top left corner there.
TEST(FormTest, DialogsCentredOnAWindowStayOnTheScreen)
{
    // Never shown; it only tells which part of the screen is free for windows.
    TForm probe(nullptr, "TProbe");
    const QRect screen = probe.screen()->availableGeometry();
    struct Case
    {
        const char* name;
        QRect window;
        QSize dialog;
    };
    // In the first case the window starts 150 above the bottom and is 200 high, so its centre lies
    // 50 above the edge. A dialog 350 high centred there would reach 175 down, about 125 past the
    // edge, and has to be moved up.
    const Case cases[] = {
        {"at the bottom", QRect(100, screen.bottom() - 150, 400, 200), QSize(300, 350)},
        {"at the right", QRect(screen.right() - 150, 100, 400, 200), QSize(300, 150)},
        {"above and left", QRect(screen.left() - 300, screen.top() - 200, 400, 260), QSize(300, 250)},
        {"in a corner", QRect(screen.right() - 100, screen.bottom() - 80, 400, 300), QSize(260, 200)},
        {"larger than the screen", QRect(100, 100, 400, 300), screen.size() + QSize(200, 100)},
    };
    for (const Case& c : cases)
    {
        TForm window(nullptr, "TDataForm");
        window.setGeometry(c.window);
        window.show();
        TForm dialog(nullptr, "TDialogForm");
        dialog.resize(c.dialog);
        dialog.SetPosition(poOwnerFormCenter);
        // Names the window to centre on directly, so this test does not depend on which window is
        // active.
        dialog.SetCentreOn(&window);
        dialog.show();
        const QRect frame = dialog.frameGeometry();
        // Only the last case is wider than the screen. It can't be contained, so just its corner
        // is checked.
        if (c.dialog.width() < screen.width())
        {
            EXPECT_TRUE(screen.contains(frame)) << c.name << ": " << frame.x() << "," << frame.y();
        }
        else
        {
            EXPECT_EQ(frame.topLeft(), screen.topLeft()) << c.name;
        }
    }
}

TEST(FormTest, SeparatorsAreBareLines)
{
    TForm form(nullptr, "TMainForm");
    auto* actions = new TActionList(&form);
    auto* action = new TAction(actions, "RefreshAction");
    action->SetCaption("&Refresh");
    auto* popup = new TPopupMenu(&form, "PopupMenu");
    popup->Add(action);
    // There are two ways to a separator: asking for one, and a caption of a single dash. Both must
    // end as a Qt separator, and the dash must not remain as text.
    TMenuItem* separator = popup->AddSeparator();
    TMenuItem* byCaption = popup->Add("N9", "-");
    for (TMenuItem* item : {separator, byCaption})
    {
        EXPECT_TRUE(item->IsSeparator());
        EXPECT_TRUE(item->QtAction()->isSeparator());
        EXPECT_TRUE(item->QtAction()->text().isEmpty()) << item->QtAction()->text().toStdString();
    }
    EXPECT_EQ(popup->Items().front()->QtAction()->text(), "&Refresh");
}

TEST(FormTest, LongHintsGoToTheFirstStatusPanel)
{
    TForm form(nullptr, "TMainForm");
    auto* bar = new TStatusBar(&form);
    bar->AddPanel(200);
    bar->AddPanel(0);
    form.SetHintStatusBar(bar);
    auto* child = new QWidget(&form);
    QStatusTipEvent tip(QStringLiteral("long text"));
    // Qt passes a status tip up through the parents until one accepts it, so sending it to a plain
    // child shows that the form catches tips from anything inside it.
    QCoreApplication::sendEvent(child, &tip);
    EXPECT_EQ(bar->PanelText(0), "long text");

    // A pop-up item's and a tool button's hints.
    auto* actions = new TActionList(&form);
    auto* filter = new TAction(actions, "SetQuickFilterAction");
    filter->SetHint("Set Quick Filter|Modify filter definition with a value of currently selected cell");
    // An action with neither handler is disabled by its update; the empty one here gives it
    // something to execute.
    filter->OnExecute = [](TAction*) {};
    auto* popup = new TPopupMenu(&form, "QuickFilterPopupMenu");
    TMenuItem* item = popup->Add(filter);
    popup->AttachTo(child);
    // Emitted by hand in place of a mouse over the item. The panel gets the part of the hint after
    // the bar.
    emit popup->Menu()->hovered(item->QtAction());
    EXPECT_EQ(bar->PanelText(0), "Modify filter definition with a value of currently selected cell");
    // A closed menu leaves no hint behind: the pop-up, and a menu of the menu bar.
    popup->Menu()->popup(QPoint(10, 10));
    popup->Menu()->hide();
    EXPECT_EQ(bar->PanelText(0), "");
    auto* menuBar = new QMenuBar(&form);
    auto* mainMenu = new TMainMenu(&form, menuBar);
    TMenuItem* tools = mainMenu->Add("ToolsMenuItem", "&Tools");
    tools->Add(filter);
    QStatusTipEvent shown(QStringLiteral("Tools related commands"));
    QCoreApplication::sendEvent(menuBar, &shown);
    // The text has to be there first, or the empty panel expected after the menu closes would
    // prove nothing.
    ASSERT_EQ(bar->PanelText(0), "Tools related commands");
    QMenu* toolsMenu = tools->QtAction()->menu();
    ASSERT_NE(toolsMenu, nullptr);
    toolsMenu->popup(QPoint(10, 10));
    toolsMenu->hide();
    EXPECT_EQ(bar->PanelText(0), "");
    auto* toolBar = new TToolBar(&form);
    QToolButton* button = toolBar->AddDropDownButton(filter, popup);
    ASSERT_NE(button, nullptr);
    // The tool tip takes the part of the hint before the bar, and the button opens the pop-up's
    // own menu, not a copy.
    EXPECT_EQ(button->toolTip(), "Set Quick Filter");
    EXPECT_EQ(button->menu(), popup->Menu());
    EXPECT_EQ(toolBar->AddDivider("SummaryDivider")->objectName(), "SummaryDivider");
}
