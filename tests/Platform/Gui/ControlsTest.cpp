/*
 * Exercises the form controls the way both a form's code and a user reach them: properties are set
 * through the controls' own methods, input arrives as clicks, keys, pastes and input method
 * events, and the result is read back through the control or the Qt widget beneath it. Each test
 * builds its own controls and shares no fixture with the others. Where text may be refused, a
 * ScriptedPromptResponder is created before the input and collects the message boxes. Pending
 * events are run before its list is read, so a message that is queued rather than shown at once
 * still counts.
 */
#include "Actions.h"
#include "DrawGrid.h"
#include "Form.h"
#include "QtTestApplication.h"
#include "StdCtrls.h"

#include "ScriptedPromptResponder.h"
#include "TypeText.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

TEST(ControlsTest, CheckListsAreTriStateWithItemsEnabledOneByOne)
{
    TCheckListBox list(nullptr, "ColumnsCheckListBox");
    list.SetItems({"A", "B", "C"});
    list.SetAllowGrayed(true);
    std::vector<int> clicks;
    list.OnClickCheck = [&clicks](int index) { clicks.push_back(index); };
    list.SetState(1, cbGrayed);
    list.SetChecked(2, true);
    list.SetItemEnabled(0, false);
    EXPECT_EQ(list.State(1), cbGrayed);
    EXPECT_TRUE(list.Checked(2));
    EXPECT_FALSE(list.ItemEnabled(0));
    EXPECT_TRUE(list.ItemEnabled(1));
    EXPECT_TRUE(clicks.empty());                // changes by program are no clicks
    // Goes to the Qt item directly, past the list's setters. Item 2 was checked above, so this is
    // a real change; Qt reports nothing when an item is given the state it already has.
    list.item(2)->setCheckState(Qt::Unchecked); // as a user's click does
    EXPECT_EQ(clicks, std::vector<int>{2});
    // An index past the three items reads as empty text.
    EXPECT_EQ(list.Item(5), "");
}

TEST(ControlsTest, ListBoxesSortSelectAndDrawThemselves)
{
    TListBox list(nullptr, "ItemsListBox");
    list.SetSorted(true);
    list.SetItems({"b", "c", "a"});
    EXPECT_EQ(list.Item(0), "a");
    list.SetMultiSelect(true);
    // Indexes count in sorted order, so 0 and 2 are "a" and "c". With multiple selection on, the
    // second call adds to the first.
    list.SetSelected(0, true);
    list.SetSelected(2, true);
    EXPECT_TRUE(list.Selected(0));
    EXPECT_FALSE(list.Selected(1));
    EXPECT_TRUE(list.Selected(2));
    int drawn = 0;
    list.OnDrawItem = [&list, &drawn](int index, const QRect& rect, bool)
    {
        ++drawn;
        list.Canvas().TextRect(rect, rect.left(), rect.top(), list.Item(index));
    };
    list.resize(100, 100);
    list.show();
    // Renders at once, without waiting for the event loop. The height set above has to leave room
    // for all three rows, as one handler call for each item is expected.
    list.grab();
    EXPECT_EQ(drawn, 3);
    list.SetHorizontalExtent(400);
    EXPECT_EQ(list.HorizontalExtent(), 400);
    EXPECT_EQ(list.horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
}

TEST(ControlsTest, AnUpDownKeepsTypedTextUntilAnArrow)
{
    TEdit edit(nullptr, "CountEdit");
    TUpDown upDown(nullptr, "CountUpDown");
    upDown.SetAssociate(&edit);
    upDown.SetLimits(1, 10);
    upDown.SetPosition(3);
    EXPECT_EQ(edit.Text(), "3");
    edit.SetText("7x");
    EXPECT_EQ(edit.Text(), "7x"); // typed text stays
    // "7x" is no number, so the step starts from the position set before: 3 + 1 = 4.
    upDown.Step(+1);
    EXPECT_EQ(edit.Text(), "4"); // not a number: from the last position
    // A number typed is the start of the next step: 9 goes to 10, and the second click stays at
    // the upper limit of 10.
    edit.SetText("9");
    upDown.UpButton()->click();
    upDown.UpButton()->click();
    EXPECT_EQ(edit.Text(), "10");
    upDown.DownButton()->click();
    EXPECT_EQ(edit.Text(), "9");
}

TEST(ControlsTest, PagesRadioGroupsLabelsPanelsAndPickers)
{
    TForm form(nullptr, "TOptionsForm");
    TForm other(nullptr, "TOtherForm");
    auto* pages = new TPageControl(&form, "PageControl");
    auto* first = new TTabSheet(nullptr, "FirstTabSheet", "First");
    auto* second = new TTabSheet(nullptr, "SecondTabSheet", "Second");
    pages->AddSheet(first);
    pages->AddSheet(second);
    EXPECT_EQ(second->PageIndex(), 1);
    // The first sheet added becomes the active one, and adding another leaves it so.
    EXPECT_EQ(pages->ActivePageIndex(), 0);

    auto* group =
        new TRadioGroup(&form, "ScopeRadioGroup", "&Show", {"&Displayed Only", "All &Trades", "&Both"}, 3);
    // -1 stands for no button chosen, which is the state until an index is set.
    EXPECT_EQ(group->ItemIndex(), -1);
    group->SetItemIndex(2);
    EXPECT_EQ(group->ItemIndex(), 2);
    EXPECT_EQ(group->Count(), 3);

    auto* edit = new TEdit(&form, "FirmEdit");
    auto* label = new TLabel(&form, "FirmLabel", "&Firm:");
    label->SetFocusControl(edit);
    EXPECT_EQ(label->Caption(), "&Firm:");
    EXPECT_EQ(label->FocusControl(), edit);

    auto* panel = new TPanel(&form, "ButtonPanel");
    new TButton(panel, "OKButton", "OK");
    // The button goes along as the panel's child. From here Qt deletes both with the other form.
    panel->MoveTo(&other);
    EXPECT_EQ(panel->parentWidget(), &other);
    EXPECT_NE(other.findChild<TButton*>("OKButton"), nullptr);

    TDateTimePicker picker(nullptr, "DatePicker");
    ASSERT_TRUE(picker.SetDate(TDateTime::EncodeDate(2024, 5, 1)));
    EXPECT_TRUE(picker.SetMinDate(TDateTime::EncodeDate(2024, 1, 1)));
    EXPECT_TRUE(picker.SetMaxDate(TDateTime::EncodeDate(2024, 12, 31)));
    // A date outside the limits is refused and the old one stays, unlike a limit moved past the
    // date, which takes the date with it: below, a minimum of 1 June turns 1 May into 1 June.
    EXPECT_FALSE(picker.SetDate(TDateTime::EncodeDate(2025, 1, 1)));
    EXPECT_EQ(picker.Date(), TDateTime::EncodeDate(2024, 5, 1));
    EXPECT_FALSE(picker.SetMinDate(TDateTime::EncodeDate(2025, 6, 1))); // beyond the maximum
    EXPECT_TRUE(picker.SetMinDate(TDateTime::EncodeDate(2024, 6, 1)));
    EXPECT_EQ(picker.Date(), TDateTime::EncodeDate(2024, 6, 1)); // moved inside
    TDateTimePicker time(nullptr, "TimePicker", TDateTimePicker::dtkTime);
    time.SetTime(TDateTime::EncodeTime(13, 14, 15, 0));
    EXPECT_EQ(time.Time(), TDateTime::EncodeTime(13, 14, 15, 0));
}

TEST(ControlsTest, StringGridsKeepTheirTextsAndCheckBoxesFollowTheirAction)
{
    TStringGrid grid(nullptr, "FilterEntryStringGrid");
    grid.SetColCount(3);
    grid.SetRowCount(2);
    // One byte, the Latin-1 code of the letter, must come back unchanged; in UTF-8 it would be
    // two.
    grid.SetCell(2, 1, "Caf\xE9");
    EXPECT_EQ(grid.Cell(2, 1), "Caf\xE9");
    // A cell outside the 3 by 2 grid reads as empty.
    EXPECT_EQ(grid.Cell(9, 9), "");
    EXPECT_FALSE(grid.CanEdit());
    grid.resize(400, 100);
    grid.show();
    const QImage before = grid.grab().toImage();
    grid.SetCell(0, 1, "WWWW");
    EXPECT_NE(grid.grab().toImage(), before); // drawn without a handler

    TActionList actions(nullptr);
    TAction negation(&actions, "FilterNegationAction");
    negation.SetCaption("&Filter Negation");
    int runs = 0;
    negation.OnExecute = [&runs](TAction* self)
    {
        ++runs;
        self->SetChecked(!self->Checked());
    };
    // Created without a caption, so the text checked below can only come from the action.
    TCheckBox box(nullptr, "FilterNegationCheckBox", "");
    box.SetAction(&negation);
    EXPECT_EQ(box.text(), "&Filter Negation");
    // The click runs the action, whose handler flips its own checked state; the box has to end up
    // showing that state, after exactly one run.
    box.click();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(box.Checked());
    negation.SetEnabled(false);
    EXPECT_FALSE(box.isEnabled());
}

// Business text is 8-bit: a character beyond Latin-1 is refused however it comes into an edit
// box, and the message that follows names it; Latin-1 letters pass.
TEST(ControlsTest, AnEditRefusesWhatEightBitTextCannotCarryAndSaysWhich)
{
    // An input method delivers its whole string in one event, and sendEvent handles it before
    // returning.
    const auto commit = [](QWidget& edit, const QString& text)
    {
        QInputMethodEvent event;
        event.setCommitString(text);
        QCoreApplication::sendEvent(&edit, &event);
    };
    // Typing loses only the refused character, so "abc" becomes "abcxy". A paste is refused whole,
    // and even its letters that would fit are dropped, leaving "abc".
    const struct
    {
        const char* way;
        std::function<void(TEdit&)> enter;
        std::string text;    // what the edit holds after
        const char* refused; // the character named (UTF-8), or none
    } cases[] = {
        {"typed", [](TEdit& e) { TypeText(&e, QString::fromUtf8("x\u20ACy")); }, "abcxy", "\u20AC"},
        {"pasted with Ctrl+V",
         [](TEdit& e)
         {
             QGuiApplication::clipboard()->setText(QString::fromUtf8("x\u20ACy"));
             QTest::keyClick(&e, Qt::Key_V, Qt::ControlModifier);
         },
         "abc", "\u20AC"},
        {"pasted from the menu",
         [](TEdit& e)
         {
             // Two of the four letters are beyond Latin-1; the message names the first.
             QGuiApplication::clipboard()->setText(QString::fromUtf8("\u0141\u00F3d\u017A"));
             e.paste();
         },
         "abc", "\u0141"},
        {"composed beyond the basic plane", [&](TEdit& e) { commit(e, QString::fromUtf8("\U0001F600")); },
         "abc", "\U0001F600"},
        {"typed in Latin-1", [](TEdit& e) { TypeText(&e, QString::fromUtf8("\u00E9\u00FF")); }, "abc\xE9\xFF",
         nullptr},
    };
    for (const auto& c : cases)
    {
        ScriptedPromptResponder prompts;
        TEdit edit(nullptr, "ValueEdit");
        edit.SetText("abc");
        c.enter(edit);
        QCoreApplication::processEvents();
        EXPECT_EQ(edit.Text(), c.text) << c.way;
        if (!c.refused)
        {
            EXPECT_TRUE(prompts.MessageBoxes().empty()) << c.way;
            continue;
        }
        // Stops the test here if the count is wrong, since the next line reads the first element.
        ASSERT_EQ(prompts.MessageBoxes().size(), 1u) << c.way;
        const MessageBoxRequest& box = prompts.MessageBoxes()[0];
        // The character named does not fit 8-bit text, so the message is marked as file system
        // text and searched for the character's UTF-8 bytes in quotes.
        EXPECT_TRUE(box.fileSystemText) << c.way;
        EXPECT_NE(box.text.find(std::string("\"") + c.refused + "\""), std::string::npos)
            << c.way << ": " << box.text;
        EXPECT_EQ(box.flags, MB_OK | MB_ICONWARNING) << c.way;
    }

    // A password's character is refused without being shown.
    ScriptedPromptResponder prompts;
    TEdit password(nullptr, "PasswordEdit");
    password.setEchoMode(QLineEdit::Password);
    TypeText(&password, QString::fromUtf8("p\u20AC"));
    QCoreApplication::processEvents();
    EXPECT_EQ(password.Text(), "p");
    ASSERT_EQ(prompts.MessageBoxes().size(), 1u);
    EXPECT_EQ(prompts.MessageBoxes()[0].text.find("\u20AC"), std::string::npos);

    // An editable list's edit box refuses as well.
    TComboBox frequency(nullptr, "FrequencyComboBox");
    frequency.SetEditable(true);
    TypeText(frequency.lineEdit(), QString::fromUtf8("5\u20AC"));
    QCoreApplication::processEvents();
    EXPECT_EQ(frequency.Text(), "5");
    // The responder has been counting since the password field: one message from there, one from
    // here.
    EXPECT_EQ(prompts.MessageBoxes().size(), 2u);
}

// An edit box of a path takes any character and holds it in the file system's encoding.
TEST(ControlsTest, AnEditOfAPathHoldsItInTheFileSystemsEncoding)
{
    ScriptedPromptResponder prompts;
    TEdit edit(nullptr, "SoundAlertFilenameEdit");
    // Comes before the text because it decides how the bytes are read: C3 A9 is one letter in
    // UTF-8 but two characters in Latin-1.
    edit.SetHoldsPath(true);
    edit.SetText("/data/caf\xC3\xA9");
    EXPECT_EQ(edit.text().toStdString(), "/data/caf\u00E9");
    TypeText(&edit, QString::fromUtf8("/\u20AC.wav"));
    QCoreApplication::processEvents();
    // The euro sign typed comes back as its three UTF-8 bytes, with no message.
    EXPECT_EQ(edit.Text(), "/data/caf\xC3\xA9/\xE2\x82\xAC.wav");
    EXPECT_TRUE(prompts.MessageBoxes().empty());
    // Back to 8-bit text, it refuses again.
    edit.SetHoldsPath(false);
    // Emptied first, so that the text checked below is only what the refused key leaves.
    edit.clear();
    TypeText(&edit, QString::fromUtf8("\u20AC"));
    QCoreApplication::processEvents();
    EXPECT_EQ(edit.Text(), "");
    EXPECT_EQ(prompts.MessageBoxes().size(), 1u);
}
