// The message splitter: results, counted reports of short messages and the statistics.

#include "MVirtualObjects.h"
#include "GlobalTimeGuard.h"
#include "MDescFormat.h"
#include "MGlobalTime.h"
#include "MMsgData.h"
#include "MTrace.h"
#include "RecordCapture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
// A view of a two-byte message type "AB".
class TwoByteView : public MVirtualObject
{
public:
    // Keeps the pointer without copying, so the view is good only while the caller's block lives.
    void Assign(const char* data, uint64_t length) override
    {
        mData = data;
        mLength = length;
    }
    // The two key bytes and four more; "AB1" with its 3 bytes is therefore reported as too short.
    uint64_t GetSize(uint64_t) const override { return 6; }
    void GetDescFormat(MDescFormat&, const std::string&) override {}
    const char* GetMsgType() const override { return mKey; }
    const char* GetTitle() const override { return "Test"; }
    // Public and writable so that a test can switch to a longer key.
    const char* mKey = "AB";
    const char* mData = nullptr;
    uint64_t mLength = 0;
};

// Fills the splitter's table with one entry, code 'A', and a closing row of 0 and nullptr. The
// code is what Assign returns when a block matches the view.
class Splitter : public MVirtualObjects
{
public:
    Splitter(MMsgData& source, MVirtualObject& view, uint64_t keyLength)
        : MVirtualObjects("VoTest", source, {{'A', &view}, {0, nullptr}})
    {
        mKeyLength = keyLength;
    }
};

// Sets both trace variables for one scope and restores them afterwards. The level keeps only the
// low three bits of the mask: 9 would give level 1 and bit mask 9.
struct TraceLevel
{
    explicit TraceLevel(int32_t mask) : mLevel(MTrace::mTraceLevel), mBits(MTrace::mTraceLevelBitTrace)
    {
        MTrace::mTraceLevel = mask & 7;
        MTrace::mTraceLevelBitTrace = mask;
    }
    ~TraceLevel()
    {
        MTrace::mTraceLevel = mLevel;
        MTrace::mTraceLevelBitTrace = mBits;
    }
    int32_t mLevel, mBits;
};

// The short-key filter is process-wide: a test that feeds it leaves it reset, as it starts.
struct ShortKeyFilterGuard
{
    ~ShortKeyFilterGuard() { MVirtualObjects::ShortKeyFilter().Reset(); }
};
} // namespace

TEST(MVirtualObjects, ResultsOfABlock)
{
    MMsgData source;
    TwoByteView view;
    Splitter splitter(source, view, 2);
    RecordCapture records;
    ShortKeyFilterGuard filter;
    // Negative results tell the failures apart: -2 for an empty block, -1 for a key without an
    // entry, -3 for a block shorter than the key.
    EXPECT_EQ(splitter.Assign("", 0), -2);
    EXPECT_EQ(splitter.Assign("XY1234", 6), -1);
    EXPECT_EQ(splitter.GetCurrentEntry(), nullptr);
    EXPECT_EQ(splitter.Assign("X", 1), -3);
    EXPECT_TRUE(records.Contains("Length of msg[VoTest] is incorrect (Actual: 1, Minimum expected: 2)"));
    EXPECT_EQ(splitter.Assign("AB1234", 6), 'A');
    EXPECT_EQ(view.mLength, 6u);
    // A short message is reported but still delivered and counted, which is why mCount reaches 2.
    EXPECT_EQ(splitter.Assign("AB1", 3), 'A');
    EXPECT_TRUE(records.Contains("Length of msg[AB] Test is too short (Actual: 3, Expected: 6)"));
    EXPECT_EQ(splitter.GetEntries()[0].mCount, 2u);
    // No entry has the code 'Z', so there is nothing to change.
    EXPECT_FALSE(splitter.ChangeVirtualObject('Z', &view));
    EXPECT_EQ(splitter.GetControls().size(), 1u);
    EXPECT_EQ(splitter.GetControls()[0]->GetName(), "MessageStatisticVoTest");
}

TEST(MVirtualObjects, MessagesShorterThanTheKeyAreReportedOnceInFiveThousand)
{
    MMsgData source;
    TwoByteView view;
    view.mKey = "ABCD";
    Splitter splitter(source, view, 4);
    ShortKeyFilterGuard filter;
    RecordCapture records;
    for (int i = 0; i < 6000; ++i)
        ASSERT_EQ(splitter.Assign("AB", 2), -3);
    // The first short block is logged at once and the second record follows after 5000 more; 6000
    // blocks are too few for a third.
    EXPECT_EQ(records.Count("Length of msg[VoTest] is incorrect"), 2);
    EXPECT_EQ(
        records.Count("(5000 occurrences of this error have been seen since the last logged occurrence.)"),
        1);
}

TEST(MVirtualObjects, StatisticsOfAWindow)
{
    MMsgData source;
    TwoByteView view;
    Splitter splitter(source, view, 2);
    const TraceLevel trace(1);
    // The block starts with "AA", which matches no view, yet it counts towards the bytes and the
    // two messages expected below.
    const std::string block(3000000, 'A');
    const int64_t start = 1710495005000000000LL;
    GlobalTimeGuard clock;
    MGlobalTime::SetTimeNow(start);
    splitter.Assign(block.data(), block.size());
    // Moving the clock by hand makes the window exactly one second, whatever the speed of the
    // machine.
    MGlobalTime::SetTimeNow(start + 1000000000LL);
    splitter.Assign("AB1234", 6);
    std::string text;
    MDescFormat out("\n", 50, false);
    out.set_Stream(text);
    EXPECT_TRUE(splitter.Statistic("", out));
    // 3000000 x 8 / 1048576 = 22.888, so a megabit here is 2^20 bits; the 6 bytes of the second
    // message do not reach the third decimal.
    EXPECT_NE(text.find("MBit/Sec   : 22.888 @ "), std::string::npos) << text;
    EXPECT_NE(text.find("2 Message\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Test"), std::string::npos);
}
