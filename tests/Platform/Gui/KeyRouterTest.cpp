/*
 * Checks which action a key press reaches when a main window and a data window inside it both have
 * actions. The fixture's handlers write an update line and a run line to one shared log, so
 * comparing the log shows both the window chosen and the order of the calls. Keys are sent to the
 * focused widget, and the router has to catch them before that widget does. The router is
 * installed for the whole process, so each test that installs it also uninstalls it. The remaining
 * tests cover hints, captions and the updates made at idle.
 */
#include "KeyRouter.h"
#include "Actions.h"
#include "Form.h"
#include "MdiHost.h"
#include "Menus.h"
#include "QtTestApplication.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// A main window with its MDI area and one data window, each with actions sharing keys as the
// client's main window and data windows do.
class KeyRouterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The interval between idle updates is a minute, so they don't add lines to the log in the
        // middle of a test.
        KeyRouter::Install(60000);
        main = new TForm(nullptr, "TMainForm");
        auto* layout = new QVBoxLayout(main);
        host = new TMdiHost(main);
        layout->addWidget(host);
        auto* mainActions = new TActionList(main);
        AddAction(mainActions, "SaveWindowAsAction", 16507, "main save", true);
        AddAction(mainActions, "SortAction", 49235, "main sort", true);
        AddAction(mainActions, "SummaryAction", 118, "main summary", true);

        data = new TForm(nullptr, "TBaseGridForm");
        auto* dataLayout = new QVBoxLayout(data);
        edit = new QLineEdit(data);
        dataLayout->addWidget(edit);
        auto* dataActions = new TActionList(data);
        // The same key as the main window's sort, so a press has to choose between the two.
        AddAction(dataActions, "SortAction", 49235, "data sort", true);
        AddAction(dataActions, "SetQuickFilterAction", 16465, "data quick filter", false);
        // The action has no key of its own; the menu item below gets one, the same as the main
        // window's save. Its update disables it, which lets the key pass on.
        TAction* dynamic = AddAction(dataActions, "DynamicFilterAction", 0, "data dynamic filter", false);
        popup = new TPopupMenu(data);
        TMenuItem* filter = popup->Add("FilterMenuItem", "&Filter");
        TMenuItem* item = filter->Add(dynamic);
        item->SetShortCut(16507);
        host->AddChild(data);
        main->resize(800, 600);
        main->show();
        main->activateWindow();
        QApplication::setActiveWindow(main);
        edit->setFocus();
        QCoreApplication::processEvents();
        // Showing and activating the windows may already have run updates; each test starts from
        // an empty log.
        log.clear();
    }
    void TearDown() override
    {
        // The data window was handed to the host, which is a child of the main window, so one
        // delete covers them all.
        delete main;
        KeyRouter::Uninstall();
    }

    TAction* AddAction(TActionList* list, const std::string& name, TShortCut key, const std::string& tag,
                       bool enabled)
    {
        auto* action = new TAction(list, name);
        action->SetShortCut(key);
        // The tag and the state are captured by value, since the handler outlives this call. The
        // action is enabled or disabled only when its update runs, so a test can tell whether it
        // did.
        action->OnUpdate = [this, tag, enabled](TAction* self)
        {
            log.push_back("update " + tag);
            self->SetEnabled(enabled);
        };
        action->OnExecute = [this, tag](TAction*) { log.push_back("run " + tag); };
        return action;
    }

    // Needs a focused widget, and looks it up at each press as a real keyboard would.
    void Press(QKeyCombination key)
    {
        QTest::keyClick(QApplication::focusWidget(), key.key(), key.keyboardModifiers());
    }

    TForm* main = nullptr;
    TMdiHost* host = nullptr;
    TForm* data = nullptr;
    QLineEdit* edit = nullptr;
    TPopupMenu* popup = nullptr;
    std::vector<std::string> log;
};
} // namespace

TEST_F(KeyRouterTest, ASharedKeyRunsTheDataWindowsHandlerOnceAfterItsUpdate)
{
    // With the focus elsewhere the key would not start from the data window, and the log would say
    // nothing about the choice.
    ASSERT_EQ(QApplication::focusWidget(), edit);
    Press(ShortCutToKey(49235));
    // The main window's sort has the same key but is neither updated nor run: the data window is
    // asked first and its enabled action ends the search.
    EXPECT_EQ(log, (std::vector<std::string>{"update data sort", "run data sort"}));
}

TEST_F(KeyRouterTest, CtrlF12OverADataWindowSavesItThroughTheMainWindow)
{
    Press(ShortCutToKey(16507));
    // The pop-up item's disabled dynamic filter takes no key; the main window's save does.
    EXPECT_EQ(log,
              (std::vector<std::string>{"update data dynamic filter", "update main save", "run main save"}));
}

TEST_F(KeyRouterTest, ADisabledActionsKeyDoesNothing)
{
    Press(ShortCutToKey(16465));
    // The update runs first and disables the action, so no run line follows. Unlike the save key
    // above, no other action has this key to take over.
    EXPECT_EQ(log, std::vector<std::string>{"update data quick filter"});
    EXPECT_EQ(edit->text(), QString()); // the key did not reach the edit box either as a letter
}

TEST_F(KeyRouterTest, KeysNotInTheDataWindowGoToTheMainWindowAndOthersToTheFocus)
{
    Press(ShortCutToKey(118));
    // No data window line appears, because none of its actions has this key.
    EXPECT_EQ(log, (std::vector<std::string>{"update main summary", "run main summary"}));
    log.clear();
    QTest::keyClicks(edit, "ab");
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(edit->text(), "ab");
}

TEST_F(KeyRouterTest, MenusShowActionStatesAfterTheirUpdateAndTheDefaultItemBold)
{
    TMenuItem* filter = popup->Find("FilterMenuItem");
    ASSERT_NE(filter, nullptr);
    TMenuItem* item = filter->Items().front();
    item->SetDefault(true);
    // Enabled by hand first, so that finding it disabled after the menu is about to show proves
    // that the update ran.
    item->Action()->SetEnabled(true);
    EXPECT_TRUE(item->QtAction()->isEnabled());
    // No caption was set, so the action's name stands in for it. The key is only text after a tab,
    // which Qt menus draw in the shortcut column.
    EXPECT_EQ(item->QtAction()->text(), "DynamicFilterAction\tCtrl+F12");
    EXPECT_TRUE(item->QtAction()->font().bold());
    // Runs the updates as opening the menu would, without putting it on the screen.
    emit filter->SubMenu()->aboutToShow();
    EXPECT_EQ(log, std::vector<std::string>{"update data dynamic filter"});
    EXPECT_FALSE(item->QtAction()->isEnabled());
    EXPECT_TRUE(item->QtAction()->shortcut().isEmpty()); // Qt holds no shortcut of ours
}

TEST(ActionTest, HintsCaptionsAndHandlers)
{
    EXPECT_EQ(GetShortHint("Login|Provide login information"), "Login");
    EXPECT_EQ(GetLongHint("Login|Provide login information"), "Provide login information");
    EXPECT_EQ(GetShortHint("Define data filter"), "Define data filter");
    // Without a bar the whole text serves as both the short and the long hint.
    EXPECT_EQ(GetLongHint("Define data filter"), "Define data filter");
    // A single ampersand marks the hot key and is dropped; a doubled one stands for a real
    // ampersand and leaves one.
    EXPECT_EQ(StripHotKey("Sor&t && Filter"), "Sort & Filter");
    TActionList list(nullptr);
    // Declared after its list, so it is destroyed before it.
    TAction action(&list, "RemoveDynamicFilterAction");
    action.Update();
    EXPECT_FALSE(action.Enabled()); // neither handler: disabled
    // Execute reports false when there is nothing to run.
    EXPECT_FALSE(action.Execute());
    action.SetHint("Log|Allow to log all client activities");
    EXPECT_EQ(action.QtAction()->toolTip(), "Log");
    EXPECT_EQ(action.QtAction()->statusTip(), "Allow to log all client activities");
    EXPECT_EQ(list.Find("RemoveDynamicFilterAction"), &action);
}

TEST(ActionTest, UpdateHandlersRunAtIdleForVisibleWindowsOnly)
{
    KeyRouter::Install(5);
    int shownUpdates = 0;
    int hiddenUpdates = 0;
    TForm shown(nullptr, "TMainForm");
    TForm hidden(nullptr, "TOtherForm");
    auto* shownAction = new TAction(new TActionList(&shown), "LoginAction");
    shownAction->OnUpdate = [&shownUpdates](TAction*) { ++shownUpdates; };
    auto* hiddenAction = new TAction(new TActionList(&hidden), "LoginAction");
    hiddenAction->OnUpdate = [&hiddenUpdates](TAction*) { ++hiddenUpdates; };
    QElapsedTimer elapsed;
    // Started before the window is shown, so the elapsed time covers every update counted.
    elapsed.start();
    shown.show();
    QTest::qWait(60);
    // On a busy machine the first idle pass can come later.
    for (int i = 0; i < 200 && shownUpdates == 0; ++i)
        QTest::qWait(10);
    EXPECT_GT(shownUpdates, 0);
    // The bound is loose on purpose: in 60 ms a 5 ms interval leaves room for about 12 updates,
    // while 60 / 2 + 1 allows up to 30. Updates running on every turn of the loop would go past
    // it.
    EXPECT_LT(shownUpdates, elapsed.elapsed() / 2 + 1); // throttled by the 5 ms interval
    EXPECT_EQ(hiddenUpdates, 0);
    KeyRouter::Uninstall();
}
