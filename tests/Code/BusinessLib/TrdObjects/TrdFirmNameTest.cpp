/*
 * Checks how two name types translate between their stored form and the forms used outside, on the
 * wire and as character arrays. Tables of cases run through Convert, which sets the global format
 * switches, performs one conversion on a fresh name and returns the result as text. Wire output is
 * held to 8 characters, while array output may be longer. The remaining test looks at a message
 * that ends early and at the warning for a name that is too long.
 */
#include "TrdFirmName.h"

#include "MError.h"
#include "MMsgFormat.h"
#include "TrdFirmId.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Printed as a number when a case fails: 0 for WireOut up to 3 for ArrayIn.
enum Form
{
    WireOut, // stored -> wire (8 characters)
    WireIn,  // wire -> stored
    ArrayOut,
    ArrayIn,
};

struct NameCase
{
    Form form;
    bool inputAsIs;
    bool output4Digit;
    std::string input;
    std::string expected; // stored forms as 8 characters
};

// The switches are static members of TrdFirmId and outlast a test, so the destructor clears them
// for the next case. It sets both to false instead of restoring earlier values; nested use would
// therefore end the outer setting.
struct Switches
{
    Switches(bool inputAsIs, bool output4Digit)
    {
        TrdFirmId::sMsgFormatInputAsIs = inputAsIs;
        TrdFirmId::sMsgFormatOutputIn4DigitForm = output4Digit;
    }
    ~Switches()
    {
        TrdFirmId::sMsgFormatInputAsIs = false;
        TrdFirmId::sMsgFormatOutputIn4DigitForm = false;
    }
};

template <class Name> std::string Convert(const NameCase& c, int64_t* advanced = nullptr)
{
    // Must be a named object: a temporary would be destroyed at the end of the statement and the
    // conversion would run with both switches off.
    Switches switches(c.inputAsIs, c.output4Digit);
    Name name;
    switch (c.form)
    {
    case WireOut:
    {
        name = c.input.c_str();
        std::string buffer(32, '\0');
        MMsgFormat format(buffer.data(), static_cast<int32_t>(buffer.size()), true);
        name.GetMsgFormat(format);
        // Cutting at the format's position puts the number of characters written under test too;
        // the 32-character buffer leaves room to notice an overrun of the 8.
        return buffer.substr(0, static_cast<std::size_t>(format.GetPos()));
    }
    case WireIn:
    {
        std::string message = c.input;
        MMsgFormat format(message.data(), static_cast<int32_t>(message.size()), false);
        name.SetMsgFormat(format);
        if (advanced)
            *advanced = format.GetPos();
        return std::string(name.GetBuffer(), 8);
    }
    case ArrayOut:
    {
        name = c.input.c_str();
        // Both outputs start with values that are wrong on purpose, so the call has to set them.
        // The text comes back unterminated and can be read only through its length.
        uint64_t length = 99;
        bool terminated = true;
        const char* text = name.GetCharArray(length, terminated);
        EXPECT_FALSE(terminated);
        return std::string(text, length);
    }
    case ArrayIn:
        name.SetCharArray(c.input.data(), c.input.size(), true);
        return std::string(name.GetBuffer(), 8);
    }
    return {};
}
} // namespace

TEST(TrdFirmName, Forms)
{
    // On the way out "0123" loses its leading zero and gains the prefix: "QPX123", padded to 8. On
    // the way in, the first three characters go and a short number is filled to four digits, so
    // "QPX1" becomes "0001"; "XYZ1234 " shows that the prefix need not be QPX. Array output is not
    // cut to 8: "ABCDEFGH" gives 11 characters there, but "QPXABCDE" on the wire.
    const NameCase cases[] = {
        {WireOut, false, false, "", "        "},
        {WireOut, false, false, "0123", "QPX123  "},
        {WireOut, false, false, "123", "QPX123  "},
        {WireOut, false, false, "12345", "QPX12345"},
        {WireOut, false, false, "AB", "QPXAB   "},
        {WireOut, false, false, "01234", "QPX123  "},
        {WireOut, false, true, "0123", "0123    "},
        // No prefixed form for 6 to 8 characters: still exactly 8, the first 5 kept.
        {WireOut, false, false, "ABCDEFGH", "QPXABCDE"},
        {WireOut, false, false, "123456", "QPX12345"},
        {WireIn, false, false, "        ", "        "},
        {WireIn, false, false, "QPX123  ", "0123    "},
        {WireIn, false, false, "QPX12345", "12345   "},
        {WireIn, false, false, "QPX1", "0001    "},
        {WireIn, false, false, "AB", "AB      "},
        {WireIn, false, false, "XYZ1234 ", "1234    "},
        {WireIn, true, false, "QPX123  ", "QPX123  "},
        {ArrayOut, false, false, "", ""},
        {ArrayOut, false, false, "0123", "QPX123"},
        {ArrayOut, false, false, "0001", "QPX001"},
        {ArrayOut, false, false, "12345", "QPX12345"},
        {ArrayOut, false, false, "ABCDEFGH", "QPXABCDEFGH"},
        {ArrayOut, false, true, "0123", "0123"},
        {ArrayIn, false, false, "", "        "},
        {ArrayIn, false, false, "QPX12", "0012    "},
        {ArrayIn, false, false, "QPX1234", "1234    "},
        {ArrayIn, false, false, "1234567", "1234567 "},
        {ArrayIn, false, false, "AB", "AB      "},
        {ArrayIn, false, false, "0012345", "0012345 "},
        {ArrayIn, false, false, "QPXABCDEFGHIJ", "ABCDEFGH"},
        {ArrayIn, true, false, "QPX12", "0012    "}, // the switch does not apply here
    };
    for (const NameCase& c : cases)
        EXPECT_EQ(Convert<TrdFirmName>(c), c.expected) << c.form << " [" << c.input << "]";
}

TEST(TrdFirmName, ShortMessageAndOverlongWarning)
{
    int64_t advanced = 0;
    EXPECT_EQ(Convert<TrdFirmName>({WireIn, false, false, "QPX12", ""}, &advanced), "0012    ");
    // The position stops at the end of the 5-character message instead of moving on by the full 8.
    EXPECT_EQ(advanced, 5);

    // Only the message is cleared: the record's prefix, once written, stays in front of it.
    MErrorBuffer& warning = MError::mLastWarning;
    // The buffer is shared, and the "ABCDEFGH" case of the test above contains the text searched
    // for below; a message left from there would let the search succeed. The pointer can be null
    // as long as nothing has been written.
    if (warning.mMessage != nullptr)
        warning.mMessage[0] = '\0';
    Convert<TrdFirmName>({WireOut, false, false, "ABCDEFG", ""});
    ASSERT_NE(warning.mMessage, nullptr);
    EXPECT_NE(std::string(warning.mMessage).find("ABCDEFG"), std::string::npos);
}

TEST(TrdTraderName, Forms)
{
    // On the way out a leading zero moves behind the next four characters: "0ABCDXYZ" becomes
    // "ABCD0XYZ". A five-character start such as "ABC1D" gets a zero inserted before the rest,
    // which makes nine characters, so the wire drops the last one ("ABC1D0XY") and the array keeps
    // it ("ABC1D0XYZ"). Reading reverses this. Unlike TrdFirmName, array input obeys the as-is
    // switch here.
    const NameCase cases[] = {
        {WireOut, false, false, "", "        "},
        {WireOut, false, false, "0ABCDXYZ", "ABCD0XYZ"},
        {WireOut, false, false, "0ABCDX", "ABCD0X  "},
        {WireOut, false, false, "ABC1DXY", "ABC1D0XY"},
        {WireOut, false, false, "ABC1DXYZ", "ABC1D0XY"},
        {WireOut, false, false, "0ABCD", "ABCD    "},
        {WireOut, false, false, "ABC1D", "ABC1D   "},
        {WireOut, false, true, "0ABCDXYZ", "0ABCDXYZ"},
        {WireIn, false, false, "ABCD0XYZ", "0ABCDXYZ"},
        {WireIn, false, false, "ABC1D0XY", "ABC1DXY "},
        {WireIn, false, false, "ABCDE0XY", "ABCDEXY "},
        {WireIn, false, false, "ABCD    ", "ABCD    "},
        {WireIn, false, false, "12340567", "12340567"},
        {WireIn, true, false, "ABCD0XYZ", "ABCD0XYZ"},
        {ArrayOut, false, false, "0ABCD", "ABCD"},
        {ArrayOut, false, false, "ABC1D", "ABC1D"},
        {ArrayOut, false, false, "ABC", "ABC"},
        {ArrayOut, false, false, "ABC1DXYZ", "ABC1D0XYZ"},
        {ArrayOut, false, false, "0ABCDXYZ", "ABCD0XYZ"},
        {ArrayOut, false, true, "0ABCDXYZ", "0ABCDXYZ"},
        {ArrayIn, false, false, "ABCD0XYZ", "0ABCDXYZ"},
        {ArrayIn, false, false, "ABCD0", "0ABCD   "},
        {ArrayIn, false, false, "ABC1D0XYZ", "ABC1DXYZ"},
        {ArrayIn, false, false, "ABCDE0XYZ", "0ABCD0XY"},
        {ArrayIn, false, false, "ABC1D0XYZ0123456789A", "ABC1DXYZ"},
        {ArrayIn, true, false, "ABCD0XYZ", "ABCD0XYZ"},
    };
    for (const NameCase& c : cases)
        EXPECT_EQ(Convert<TrdTraderName>(c), c.expected) << c.form << " [" << c.input << "]";
}
