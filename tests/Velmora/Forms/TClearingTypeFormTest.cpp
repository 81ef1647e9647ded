/*
 * Drives the clearing-type colour dialog against a ClearingTypeManager and checks when its edits
 * reach that manager. Select picks a list entry by its text, and an answer queued on the responder
 * stands in for the user in the colour dialog, so it has to be queued before EditAction runs. The
 * form works on its own colours: OK writes them back to the manager, while Cancel leaves the
 * manager as it was.
 */
#include "TClearingTypeForm.h"
#include "BaseIniFile.h"
#include "QtTestApplication.h"
#include "ScriptedPromptResponder.h"
#include "SessionFixture.h"

#include <QImage>

#include <gtest/gtest.h>

namespace
{
constexpr auto kAllocation = static_cast<EnumClearingType>(0);
constexpr auto kTrade = static_cast<EnumClearingType>(2);

// A name that is not in the list leaves the old selection in place, so names must match the list
// text exactly.
void Select(TClearingTypeForm& form, const std::string& name)
{
    for (int i = 0; i < form.ClearingTypeListBox->count(); ++i)
        if (form.ClearingTypeListBox->Item(i) == name)
            form.ClearingTypeListBox->SetItemIndex(i);
}

// The cast is unchecked, so this answer may only be queued for an action that opens a
// TColorDialog.
int AnswerColour(ModalDialog& dialog, TColor color)
{
    static_cast<TColorDialog&>(dialog).Color = color;
    return mrOk;
}
} // namespace

TEST(ClearingTypeForm, EditsACopyAndHandsItBackOnOk)
{
    ScriptedPromptResponder prompts;
    ClearingTypeManager manager;
    manager.SetColor(kTrade, 0x00FF00);
    TClearingTypeForm form(nullptr, manager);
    form.show();
    ASSERT_EQ(form.ClearingTypeListBox->count(), 3);
    EXPECT_EQ(form.ClearingTypeListBox->Item(0), "Allocation");
    EXPECT_EQ(form.ClearingTypeListBox->Item(2), "Trade");
    form.ActionList->UpdateActions();
    EXPECT_FALSE(form.OKAction->Enabled()); // nothing changed yet
    EXPECT_FALSE(form.EditAction->Enabled());

    Select(form, "Allocation");
    // 255 is 0x0000FF, and TColor keeps red in its low byte, so the swatch is expected as
    // QColor(255, 0, 0) below.
    prompts.AnswerModal([](ModalDialog& d) { return AnswerColour(d, 255); });
    form.EditAction->Execute();
    Select(form, "Trade");
    form.SetDefaultAction->Execute();
    EXPECT_EQ(manager.GetColor(kAllocation, -1), -1); // untouched until OK
    EXPECT_TRUE(form.OKAction->Enabled());
    form.OKButton->click();
    EXPECT_EQ(manager.GetColor(kAllocation, -1), 255);
    // The default means no stored colour: GetColor falls back to the -1 passed in, and the saved
    // entry lists Allocation alone.
    EXPECT_EQ(manager.GetColor(kTrade, -1), -1);
    SessionTempDir dir;
    BaseIniFile ini(dir / "u.ini");
    manager.Save(&ini, "VelmoraConfig");
    EXPECT_EQ(ini.GetKeyValue("VelmoraConfig", "ClearingType", ""), "Allocation(255);");

    // The swatch shows the working colour in the first tenth of the item.
    const QImage image = form.ClearingTypeListBox->viewport()->grab().toImage();
    const QRect item = form.ClearingTypeListBox->visualItemRect(form.ClearingTypeListBox->item(0));
    EXPECT_EQ(image.pixelColor(item.left() + 1, item.center().y()), QColor(255, 0, 0));
}

TEST(ClearingTypeForm, CancelAndResetAll)
{
    ScriptedPromptResponder prompts;
    ClearingTypeManager manager;
    manager.SetColor(kTrade, 5);
    {
        TClearingTypeForm form(nullptr, manager);
        form.show();
        form.ResetAllButtonClick();
        EXPECT_EQ(form.GetWorkingColours().GetColor(kTrade, -1), -1);
        form.ActionList->UpdateActions();
        EXPECT_TRUE(form.OKAction->Enabled());
        form.CancelButton->click();
    }
    // The block has destroyed the first form by now, and the manager still holds 5 although the
    // working colours were reset.
    EXPECT_EQ(manager.GetColor(kTrade, -1), 5);
    // A cancelled colour choice changes nothing.
    TClearingTypeForm form(nullptr, manager);
    form.show();
    Select(form, "Trade");
    prompts.AnswerModal([](ModalDialog&) { return static_cast<int>(mrCancel); });
    form.EditAction->Execute();
    form.ActionList->UpdateActions();
    EXPECT_FALSE(form.OKAction->Enabled());
}
