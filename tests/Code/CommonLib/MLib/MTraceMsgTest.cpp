/*
 * Checks the exact text that the message tracer and its ASCII converter produce. The fixture swaps
 * the global trace stream for a string, so the expectations see the bytes written so far. A tracer
 * built with true writes each line at once; one built with false holds its lines until a flush,
 * its destruction or a line that no longer fits.
 */
#include "MTraceMsg.h"
#include "MTrace.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace
{
// Points the trace stream at a string for the test.
class MTraceMsgTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mSaved = tttt;
        tttt = &mOut;
    }
    void TearDown() override { tttt = mSaved; }

    std::ostringstream mOut;
    std::ostream* mSaved = nullptr;
};

TEST_F(MTraceMsgTest, LinesShowDirectionLabelHeaderAndBody)
{
    MTraceMsg tracer(true);
    tracer.ShowMsgIn(5, "AB", 2, nullptr, 0);
    // Byte 1 becomes ';' and 127 passes unchanged, while 10, 200, 0 and 31 become their hex code
    // between dollar signs, so 200 gives $C8$.
    const char body[] = {'x', 1, 10, static_cast<char>(200), 127, 0, 31};
    tracer.ShowMsgOut(0xABC, nullptr, 0, body, sizeof body);
    tracer.ShowMsgOut("Gw\x02", "H", 1, "B", 1);
    // Numeric labels have three hex digits: 5 gives 005, and 4095, the largest value that fits,
    // gives FFF.
    tracer.ShowMsgIn(4095, nullptr, 0, nullptr, 0);
    EXPECT_EQ(mOut.str(), ">M[005]AB\n"
                          "<M[ABC]x;$0A$$C8$\x7f$00$$1F$\n"
                          "<M[Gw$02$]HB\n"
                          ">M[FFF]\n");
}

TEST_F(MTraceMsgTest, BufferedLinesWaitForFlushOrDestruction)
{
    {
        MTraceMsg tracer(false);
        tracer.ShowMsgIn(1, "A", 1, nullptr, 0);
        tracer.ShowMsgIn(2, "B", 1, nullptr, 0);
        EXPECT_EQ(mOut.str(), "");
        tracer.Flush();
        EXPECT_EQ(mOut.str(), ">M[001]A\n>M[002]B\n");
        tracer.ShowMsgOut(3, "C", 1, nullptr, 0);
    }
    EXPECT_EQ(mOut.str(), ">M[001]A\n>M[002]B\n<M[003]C\n");
}

TEST_F(MTraceMsgTest, LineBeyondTheBufferWritesTheOverflowTextOnly)
{
    MTraceMsg tracer(true);
    // Label 3 + 5 = 8: a body of 131064 printable bytes gives 131072 (fits), one more overflows.
    std::string body(MTraceMsg::kLineBufferSize - 8, 'a');
    // The 8 bytes around the body are ">M[", the three label digits, "]" and the newline.
    tracer.ShowMsgIn(1, nullptr, 0, body.data(), body.size());
    EXPECT_EQ(mOut.str().size(), MTraceMsg::kLineBufferSize);
    mOut.str("");
    body.push_back('a');
    tracer.ShowMsgIn(1, nullptr, 0, body.data(), body.size());
    EXPECT_EQ(mOut.str(), "TraceMsg-Buffer overflow\n");
    // Four characters per non-printable byte count against the buffer.
    mOut.str("");
    // 32768 bytes of four characters each fill all 131072, which leaves no room for the label and
    // the newline.
    const std::string binary(MTraceMsg::kLineBufferSize / 4, '\n');
    tracer.ShowMsgIn(1, nullptr, 0, binary.data(), binary.size());
    EXPECT_EQ(mOut.str(), "TraceMsg-Buffer overflow\n");
}

TEST_F(MTraceMsgTest, PendingBytesAreWrittenBeforeALineThatWouldNotFit)
{
    MTraceMsg tracer(false);
    // Each line takes 70008 bytes. Two need 140016, more than the 131072 of the buffer, so the
    // second pushes the first out.
    const std::string big(70000, 'b');
    tracer.ShowMsgIn(1, big.data(), big.size(), nullptr, 0);
    EXPECT_EQ(mOut.str(), "");
    tracer.ShowMsgIn(2, big.data(), big.size(), nullptr, 0);
    EXPECT_EQ(mOut.str(), ">M[001]" + big + "\n");
    tracer.Flush();
    EXPECT_EQ(mOut.str(), ">M[001]" + big + "\n>M[002]" + big + "\n");
}

TEST(MTraceMsgToAscii, GrowsToFourTimesTheCountAndKeepsItsBuffer)
{
    MTraceMsgToAscii converter;
    uint64_t length = 0;
    const char* first = converter.ToAscii("\x01\x02", 2, length);
    EXPECT_EQ(std::string(first, length), ";$02$");
    const char* second = converter.ToAscii("z", 1, length);
    // The buffer is reused, so the text behind the first pointer is overwritten by the second
    // call. Callers must copy a result they want to keep.
    EXPECT_EQ(first, second);
    EXPECT_EQ(std::string(second, length), "z");
}

TEST(MTrace, ProcessWideTracerIsReachable)
{
    EXPECT_EQ(&MTrace::GetTraceMsg(), &MTrace::mTraceMsg);
}
} // namespace
