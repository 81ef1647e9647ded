/*
 * Checks that a button built from an action follows its enabled state, caption and hint, and that
 * a click closes the form with a result only if the action really ran.
 */
#include "ActionButton.h"
#include "../../Platform/Gui/QtTestApplication.h"

#include <gtest/gtest.h>

TEST(ActionButtonTest, FollowsItsActionAndGivesTheResultOnlyWhenTheActionRan)
{
    TForm form(nullptr, "TDialogForm");
    auto* actions = new TActionList(&form);
    auto* action = new TAction(actions, "OKAction");
    action->SetCaption("O&K");
    // Only the part before '|' becomes the tool tip.
    action->SetHint("Accept|Accept the entries");
    bool allowed = false;
    int runs = 0;
    action->OnUpdate = [&allowed](TAction* a) { a->SetEnabled(allowed); };
    action->OnExecute = [&runs](TAction*) { ++runs; };
    TButton* follows = ActionButton(&form, "OKButton", action, mrOk);
    TButton* own = ActionButton(&form, "ApplyButton", action, "&Apply");
    action->Update();
    EXPECT_FALSE(follows->isEnabled());
    EXPECT_EQ(follows->text(), "O&K");
    EXPECT_EQ(follows->toolTip(), "Accept");
    EXPECT_EQ(follows->ModalResult, mrOk);

    action->SetCaption("&Save");
    EXPECT_EQ(follows->text(), "&Save");
    EXPECT_EQ(own->text(), "&Apply"); // its own caption stays

    // Clicked while the action refuses: nothing runs and the form keeps no result.
    follows->setEnabled(true);
    // The button was enabled by hand, so the click gets through to the action, whose OnUpdate
    // still refuses because allowed is false.
    follows->click();
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(form.ModalResult(), mrNone);
    allowed = true;
    action->Update();
    EXPECT_TRUE(follows->isEnabled());
    EXPECT_TRUE(own->isEnabled());
    // This button was given a caption instead of a modal result, so the action runs and the form
    // stays open.
    own->click();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(form.ModalResult(), mrNone);
    follows->click();
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(form.ModalResult(), mrOk);
}
