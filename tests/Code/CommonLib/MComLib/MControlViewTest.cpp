/*
 * Exercises the named views and the process-wide registry that finds them by title. Small controls
 * bound to local strings stand behind the views, so a test can send a text request through the
 * static calls and then read the string, the SetData count and the captured output lines. A
 * request line names a view and a control, followed by the new value in brackets. One test runs in
 * a child process because it checks what happens during program exit.
 */
#include "MControlView.h"
#include "MonitorControl.h"

#include "RecordCapture.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <cstdlib>
#include <memory>

namespace
{
// Control over a text value; counts its SetData calls.
class TextControl : public MControl
{
public:
    TextControl(const std::string& name, bool readOnly, std::string& value,
                MControlTrigger* trigger = nullptr)
        : MControl(name, readOnly, trigger), mValue(value)
    {
    }
    void GetDescFormat(MDescFormat& out, const std::string& path) override
    {
        out.Add(path + "." + mName, mValue);
    }
    void SetData(const std::string& text) override
    {
        mValue = text;
        ++mSets;
    }
    // Bound to the test's own string, which must outlive the control; a change made through the
    // view is visible there directly.
    std::string& mValue;
    int mSets = 0;
};

class EchoTrigger : public MControlTrigger
{
public:
    // The returned string is what the requester sees as its reply line, while mValue keeps the
    // argument for the test to check.
    std::string Call(const std::string& value, MControlDescFormat&) override
    {
        mValue = value;
        return "Success";
    }
    std::string mValue;
};

class LineOutput : public MControlOutput
{
public:
    void Write(const char* data, size_t length) override { mLines.emplace_back(data, length); }
    std::vector<std::string> mLines;
};
class QuietControl : public MonitorControl
{
public:
    void SendUpdate(bool) override {}
};

// Built before main, before any registry: the views it holds leave their registries
// when it is destroyed at exit, after the registries would be if they were statics.
struct LateViews
{
    std::unique_ptr<MControlView> mView;
    std::unique_ptr<QuietControl> mControl;
} gLateViews;
} // namespace

TEST(MControlView, RegistriesOutliveStaticClients)
{
    // The threadsafe style runs the test binary again for the child, so static construction
    // happens afresh there and gLateViews in the parent stays empty. The child exits with 0 if the
    // lookup found the view and with 2 if not; a crash while the statics are destroyed ends it by
    // a signal, which fails the check as well.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            // Freed memory is overwritten, so a destroyed registry is noticed.
            mallopt(M_PERTURB, 0x5A);
            gLateViews.mView = std::make_unique<MControlView>("LateView");
            gLateViews.mControl = std::make_unique<QuietControl>();
            // Fill the allocator's per-thread cache for the registries' node sizes, so the
            // nodes freed at exit are overwritten too.
            void* blocks[16];
            for (const size_t size : {48, 72})
            {
                // All sixteen blocks are taken before one is given back, so they are distinct.
                // Freeing each right after its allocation could hand out the same block again and
                // leave the cache nearly empty.
                for (void*& block : blocks)
                    block = std::malloc(size);
                for (void* block : blocks)
                    std::free(block);
            }
            std::exit(MControlView::Find("LateView") == gLateViews.mView.get() ? 0 : 2);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(MControlView, DuplicateTitlesGetTheRunningSuffix)
{
    MControlView first("ViewDup");
    MControlView second("ViewDup");
    MControlView third("ViewDup");
    EXPECT_EQ(first.GetTitle(), "ViewDup");
    // The exact suffix is left open: the title must start with the requested name, differ between
    // the two duplicates and lead back to the right view.
    EXPECT_EQ(second.GetTitle().rfind("ViewDup", 0), 0u);
    EXPECT_NE(second.GetTitle(), third.GetTitle());
    EXPECT_EQ(MControlView::Find(second.GetTitle()), &second);
    EXPECT_EQ(MControlView::Find(third.GetTitle()), &third);
    // Retitling with the own title keeps the registration.
    first.SetTitle("ViewDup");
    EXPECT_EQ(first.GetTitle(), "ViewDup");
    EXPECT_TRUE(first.IsRegistered());
    EXPECT_EQ(MControlView::Find("ViewDup"), &first);
}

TEST(MControlView, DestroyedViewLeavesTheRegistry)
{
    {
        MControlView view("ViewGone");
        EXPECT_EQ(MControlView::Find("ViewGone"), &view);
    }
    // The view went out of scope above, so its address must no longer be handed out.
    EXPECT_EQ(MControlView::Find("ViewGone"), nullptr);
}

TEST(MControlView, ListingUsesTheFiftyCharacterLines)
{
    std::string a = "12", b = "x";
    MControlView view("ViewList");
    view.AddControl(new TextControl("Alpha", false, a));
    view.AddControl(new TextControl("Beta", true, b));
    LineOutput output;
    MControlDescFormat request("\r\n");
    request.SetOutput(&output);
    MControlView::ControlGetDescFormat("ViewList", request, "GW");
    EXPECT_TRUE(request.GetFound());
    ASSERT_EQ(output.mLines.size(), 2u);
    // The path takes 17 characters, so 33 spaces bring it to 50; the shorter Beta path below has
    // 16 and gets 34.
    EXPECT_EQ(output.mLines[0], "GW.ViewList.Alpha" + std::string(50 - 17, ' ') + " [12]");
    EXPECT_EQ(output.mLines[1], "GW.ViewList.Beta" + std::string(50 - 16, ' ') + " [x]");
    // The same output is used again, and Write appends, so the old lines must go before the next
    // count.
    output.mLines.clear();
    MControlView::ControlGetDescriptions("ViewList", "GW", request);
    ASSERT_EQ(output.mLines.size(), 2u);
    EXPECT_NE(output.mLines[1].find("[(ReadOnly)]"), std::string::npos);
    // The request still says found from the listing before, so this also shows that a failed
    // lookup takes the flag back.
    MControlView::ControlGetDescFormat("NoSuchView", request, "GW");
    EXPECT_FALSE(request.GetFound());
}

TEST(MControlView, ChangeRequestsChangeWritableControlsOnly)
{
    std::string writable = "old", readOnly = "fixed", other = "keep";
    MControlView view("Event_R03");
    auto* w = new TextControl("Delay", false, writable);
    auto* r = new TextControl("Last", true, readOnly);
    // The read-only control is added first although the request names it last, so the result does
    // not rest on both orders agreeing.
    view.AddControl(r);
    view.AddControl(w);
    MControlView otherView("Event_R04");
    // Has a control of the same name, so a match on Delay alone, without the view title, would
    // change this string too.
    otherView.AddControl(new TextControl("Delay", false, other));

    std::string text = "Event_R03.Delay [new]\r\nEvent_R03.Last [changed]";
    MControlDescFormat request("\r\n");
    request.set_Stream(text);
    EXPECT_TRUE(MControlView::AllSetDescFormat(request));
    EXPECT_EQ(writable, "new");
    EXPECT_EQ(readOnly, "fixed");
    EXPECT_EQ(other, "keep");
    // The count shows that the value was written once, which the string alone cannot tell.
    EXPECT_EQ(w->mSets, 1);
    EXPECT_EQ(r->mSets, 0);

    // Only a read-only control named: nothing changes, yet the view took the request.
    std::string onlyReadOnly = "Event_R03.Last [changed]";
    MControlDescFormat second("\r\n");
    second.set_Stream(onlyReadOnly);
    MControlView::ControlSetDescFormat("Event_R03", second);
    EXPECT_EQ(readOnly, "fixed");
    EXPECT_EQ(w->mSets, 1);
    EXPECT_TRUE(second.GetFound());
}

TEST(MControlView, TriggerRunsInsteadOfSetData)
{
    std::string value = "-";
    // Declared before the view, as is the string, so both are destroyed after the view and the
    // control that refers to them.
    EchoTrigger trigger;
    MControlView view("ViewTrig");
    auto* control = new TextControl("Disconnect", false, value, &trigger);
    view.AddControl(control);
    EXPECT_EQ(control->GetDescription(), "(ReadWrite,Trigger)");
    std::string text = "ViewTrig.Disconnect [now]";
    LineOutput output;
    MControlDescFormat request("\r\n");
    request.set_Stream(text);
    request.SetOutput(&output);
    EXPECT_TRUE(MControlView::AllSetDescFormat(request));
    EXPECT_EQ(trigger.mValue, "now");
    // The dash is still there: the new text went to the trigger and SetData was left out.
    EXPECT_EQ(value, "-");
    ASSERT_EQ(output.mLines.size(), 1u);
    EXPECT_EQ(output.mLines[0], "Success");
}
