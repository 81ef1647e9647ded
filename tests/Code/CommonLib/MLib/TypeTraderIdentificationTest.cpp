/*
 * Checks the conversions of a trader code of up to eight characters, whose stored text is a
 * five-character firm followed by the trader. A four-character firm is stored with a leading '0',
 * while in messages and on display that '0' stands behind the firm. Send and Receive cover the
 * message field, Display and FromDisplay the character array. The static switches of TrdFirmId
 * turn the conversions off, so SwitchGuard resets them.
 */
#include "TypeTraderIdentification.h"
#include "TrdFirmId.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
const std::string D(1, '\xFE');

struct SwitchGuard
{
    // Runs on every way out of a test, also when an assertion returns early.
    ~SwitchGuard()
    {
        TrdFirmId::sMsgFormatInputAsIs = false;
        TrdFirmId::sMsgFormatOutputIn4DigitForm = false;
    }
};

std::string Send(const char* stored)
{
    TypeTraderIdentification value(stored);
    char buffer[32];
    MMsgFormat format(buffer, sizeof buffer, true);
    value.GetMsgFormat(format);
    return std::string(buffer, format.GetBufferLen());
}

std::string Receive(const std::string& wire)
{
    std::string bytes = wire + D;
    TypeTraderIdentification value;
    MMsgFormat format(bytes.data(), static_cast<int32_t>(bytes.size()), false);
    value.SetMsgFormat(format);
    return value.GetString();
}

std::string Display(const char* stored)
{
    TypeTraderIdentification value(stored);
    uint64_t length = 0;
    bool terminated = false;
    const char* text = value.GetCharArray(length, terminated);
    EXPECT_TRUE(terminated);
    return std::string(text, length);
}

std::string FromDisplay(const std::string& text)
{
    TypeTraderIdentification value;
    // The text is passed by length, hence false for terminated.
    value.SetCharArray(text.data(), text.size(), false);
    return value.GetString();
}
} // namespace

TEST(TypeTraderIdentification, Conversions)
{
    SwitchGuard guard;
    // The leading '0' of a four-character firm moves behind it: 0 1234 ABC becomes 1234 0 ABC.
    EXPECT_EQ(Send("01234ABC"), "12340ABC" + D);
    // A five-character firm gets a '0' put in behind it, and the cut to eight characters then
    // loses the Z. Display has room for nine and keeps it.
    EXPECT_EQ(Send("ABCDEXYZ"), "ABCDE0XY" + D);
    EXPECT_EQ(Send("ABCD"), "ABCD" + D);
    EXPECT_EQ(Send(""), D);
    EXPECT_EQ(Receive("ABCD0XYZ"), "0ABCDXYZ");
    // A '0' at position 5 is a mere separator and is dropped; at position 4, as in the line above,
    // it moves to the front.
    EXPECT_EQ(Receive("ABCDE0XY"), "ABCDEXY");
    EXPECT_EQ(Receive("ABC"), "ABC");
    EXPECT_EQ(Receive("12345678"), "12345678");
    EXPECT_EQ(Display("ABCDEXYZ"), "ABCDE0XYZ");
    EXPECT_EQ(Display("ABCDE"), "ABCDE");
    EXPECT_EQ(Display("01234"), "1234");
    EXPECT_EQ(Display("0ABCDXY"), "ABCD0XY");
    EXPECT_EQ(FromDisplay("12345012"), "1234512");
    EXPECT_EQ(FromDisplay("123450"), "12345");
    // The firm is ABCD; the character at position 4 is skipped and the next three, "0XY", become
    // the trader.
    EXPECT_EQ(FromDisplay("ABCDE0XYZ"), "0ABCD0XY"); // a letter at position 4: four-character firm
    EXPECT_EQ(FromDisplay("ABCD0XY"), "0ABCDXY");
    EXPECT_EQ(FromDisplay("12345"), "12345");
    EXPECT_EQ(FromDisplay("ABC"), "ABC");
    EXPECT_EQ(FromDisplay("ABCD0XYZWW"), "0ABCDXYZ");
}

TEST(TypeTraderIdentification, Switches)
{
    SwitchGuard guard;
    TrdFirmId::sMsgFormatInputAsIs = true;
    EXPECT_EQ(Receive("ABCD0XYZ"), "ABCD0XYZ");
    // One switch governs both the message field and the display text.
    TrdFirmId::sMsgFormatOutputIn4DigitForm = true;
    EXPECT_EQ(Send("01234ABC"), "01234ABC" + D);
    EXPECT_EQ(Display("01234ABC"), "01234ABC");
}

TEST(TypeTraderIdentification, ColumnIsTheStoredText)
{
    TypeTraderIdentification value("0ABCDXY");
    MTObjectFunction<TypeTraderIdentification> function(&value);
    std::unique_ptr<MInterface> column(function.GetInterface());
    EXPECT_EQ(column->GetInterfaceType(), EditInterfaceText);
    EXPECT_EQ(column->GetMaxInputLength(), 8u);
    uint64_t length = 0;
    EXPECT_STREQ(column->Get(nullptr, length), "0ABCDXY");
}
