/*
 * Checks that MException::Raise formats its text, cuts it at 2047 characters, writes a trace line
 * when tracing is on and throws an object carrying code and text. The tests catch it through one
 * helper and inspect the returned copy.
 */
#include "MException.h"
#include "MTrace.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace
{
class MExceptionTest : public ::testing::Test
{
protected:
    void SetUp() override { tttt = &mTraceOut; }
    void TearDown() override
    {
        MTrace::mTraceLevel = 0;
        tttt = &std::cout;
    }
    std::ostringstream mTraceOut;
};

// If nothing is thrown, the returned code -1 matches no expected code, so the calling test fails.
MException Caught(int32_t code, const char* format, const char* text)
{
    try
    {
        MException::Raise(code, format, text);
    }
    catch (const MException& e)
    {
        return e;
    }
    return MException(-1, "not raised");
}

TEST_F(MExceptionTest, RaiseKeepsCodeAndTextSilentlyAtLevelZero)
{
    MException e = Caught(1, "%s", "Invalid integer value, no digits found");
    EXPECT_EQ(e.mCode, 1);
    EXPECT_EQ(e.mText, "Invalid integer value, no digits found");
    EXPECT_EQ(mTraceOut.str(), "");
}

TEST_F(MExceptionTest, RaiseCutsTextTo2047Characters)
{
    std::string longText(3000, 'z');
    MException e = Caught(3, "%s", longText.c_str());
    EXPECT_EQ(e.mText, std::string(2047, 'z'));
}

TEST_F(MExceptionTest, RaiseTracesWhenTracingIsOn)
{
    MTrace::mTraceLevel = 1;
    MException e = Caught(2, "Out of %s", "bounds");
    EXPECT_EQ(mTraceOut.str(), "Raising MException(2,Out of bounds)\n");
}

TEST(MException, ConstructorsCopyTheText)
{
    std::string text = "Message is too short";
    MException a(1, text);
    MException b(1, text.c_str());
    // Changing the source afterwards proves that both constructors hold their own copy.
    text[0] = 'X';
    EXPECT_EQ(a.mText, "Message is too short");
    EXPECT_EQ(b.mText, "Message is too short");
}
} // namespace
