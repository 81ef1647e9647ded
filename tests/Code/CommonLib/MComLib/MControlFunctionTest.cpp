/*
 * Checks a member-function trigger from end to end. The trigger member adds itself to its owner
 * view as a control, is listed with a dash in place of a value, and turns a change request into a
 * call on the owner with the bracketed text. The output lines then show how the owner answered.
 */
#include "MControlFunction.h"

#include <gtest/gtest.h>

namespace
{
class Owner : public MControlView
{
public:
    Owner() : MControlView("OwnerView"), mTrigger(*this, "Disconnect", &Owner::Disconnect) {}
    bool Disconnect(const std::string& value, MDescFormat& request)
    {
        mCalls.push_back(value);
        if (value == "no")
        {
            // This text becomes the reply line in place of Success. The cast is unchecked, so the
            // request must really be an MControlDescFormat.
            static_cast<MControlDescFormat&>(request).SetResult("Refused");
            return false;
        }
        return true;
    }
    MTControlTriggerCall<Owner> mTrigger;
    std::vector<std::string> mCalls;
};

class LineOutput : public MControlOutput
{
public:
    void Write(const char* data, size_t length) override { mLines.emplace_back(data, length); }
    std::vector<std::string> mLines;
};
} // namespace

TEST(MControlFunction, ListsADashAndRepliesThroughItsTrigger)
{
    Owner owner;
    ASSERT_EQ(owner.GetControls().size(), 1u);
    EXPECT_EQ(owner.GetControls()[0]->GetDescription(), "(ReadWrite,Trigger)");
    LineOutput output;
    MControlDescFormat request("\r\n");
    request.SetOutput(&output);
    owner.GetDescFormat(request, "GW");
    ASSERT_EQ(output.mLines.size(), 1u);
    // The path has 23 characters, so 27 spaces fill it to 50.
    EXPECT_EQ(output.mLines[0], "GW.OwnerView.Disconnect" + std::string(50 - 23, ' ') + " [-]");

    output.mLines.clear();
    std::string text = "OwnerView.Disconnect [now]\r\n";
    request.set_Stream(text);
    owner.SetDescFormat(request);
    text = "OwnerView.Disconnect [no]";
    owner.SetDescFormat(request);
    EXPECT_EQ(owner.mCalls, (std::vector<std::string>{"now", "no"}));
    EXPECT_EQ(output.mLines, (std::vector<std::string>{"Success", "Refused"}));
}
