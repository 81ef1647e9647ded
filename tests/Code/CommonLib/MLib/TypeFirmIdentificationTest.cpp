/*
 * Checks how a firm code changes between its stored text, its message field and its character
 * array. The four helpers of FirmCode each take one direction: Write and Read go through
 * MMsgFormat, Chars and FromChars through the character array. Two static switches of TrdFirmId
 * alter the conversions for the whole process, so tests set them in their body and TearDown puts
 * them back. The last test covers the validator that refuses control and delimiter bytes in typed
 * text.
 */
#include "TypeFirmIdentification.h"
#include "MException.h"
#include "MLPString.h"
#include "MMsgFormat.h"
#include "TrdFirmId.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace
{
class FirmCode : public ::testing::Test
{
protected:
    // Both switches are static, so a value left set would change the results of later tests.
    void TearDown() override
    {
        TrdFirmId::sMsgFormatInputAsIs = false;
        TrdFirmId::sMsgFormatOutputIn4DigitForm = false;
    }
    static std::string Write(const char* code)
    {
        TypeFirmIdentification value;
        value.Assign(code, std::strlen(code));
        char buffer[32];
        MMsgFormat format(buffer, sizeof buffer, true);
        value.GetMsgFormat(format);
        return std::string(buffer, format.GetBufferLen());
    }
    // Takes the bytes by value to have its own writable copy for MMsgFormat; the false below
    // selects reading, where Write passes true.
    static std::string Read(std::string bytes)
    {
        TypeFirmIdentification value;
        MMsgFormat format(bytes.data(), static_cast<int32_t>(bytes.size()), false);
        value.SetMsgFormat(format);
        return value.GetString();
    }
    static std::string Chars(const char* code)
    {
        TypeFirmIdentification value;
        value.Assign(code, std::strlen(code));
        uint64_t length = 0;
        bool terminated = false;
        const char* text = value.GetCharArray(length, terminated);
        return std::string(text, length);
    }
    static std::string FromChars(const char* text)
    {
        // Starts from a filled value, so that an empty text is seen to clear it and not merely to
        // leave it alone.
        TypeFirmIdentification value("9999");
        value.SetCharArray(text, std::strlen(text), true);
        return value.GetString();
    }
};
// Delimiter byte that ends a field in a message; reading a field without it throws.
const std::string D(1, '\xFE');
} // namespace

TEST_F(FirmCode, Constructor)
{
    // The constructor fills short codes with '0' on the left to four characters and cuts long ones
    // to eight; empty and null both give an empty code.
    const char* cases[][2] = {{"", ""},        {"7", "0007"},    {"12", "0012"},           {"AB", "00AB"},
                              {"123", "0123"}, {"1234", "1234"}, {"123456789", "12345678"}};
    for (auto& c : cases)
        EXPECT_STREQ(TypeFirmIdentification(c[0]).GetString(), c[1]) << c[0];
    EXPECT_STREQ(TypeFirmIdentification(nullptr).GetString(), "");
}

TEST_F(FirmCode, MessageOutputBothSwitchSettings)
{
    // The prefix QPX replaces one leading '0': "0123" goes out as QPX123, while "1234" has none to
    // lose and goes out as QPX1234. Codes such as "0000", "ABCD" and "00001234" leave the field
    // empty, with just the delimiter.
    const char* cases[][2] = {
        {"", ""},           {"0000", ""},        {"ABCD", ""},         {"00001234", ""},  {"0", ""},
        {"0123", "QPX123"}, {"1234", "QPX1234"}, {"00123", "QPX0123"}, {"0001", "QPX001"}};
    for (auto& c : cases)
        EXPECT_EQ(Write(c[0]), c[1] + D) << c[0];
    // With this switch the stored text goes out unchanged, even "0000", and the character array
    // follows the same switch.
    TrdFirmId::sMsgFormatOutputIn4DigitForm = true;
    EXPECT_EQ(Write("0123"), "0123" + D);
    EXPECT_EQ(Write("0000"), "0000" + D);
    EXPECT_EQ(Chars("0123"), "0123");
}

TEST_F(FirmCode, MessageInputBothSwitchSettings)
{
    // With the prefix, the rest is filled to four characters and cut to five: QPX1 gives "0001"
    // and QPX1234567 gives "12345". Without it the text is taken as it is, so "123" is not filled.
    const char* cases[][2] = {
        {"QPX123", "0123"},      {"QPX1234", "1234"}, {"QPX1", "0001"}, {"QPX12345", "12345"},
        {"QPX1234567", "12345"}, {"123", "123"},      {"", ""}};
    for (auto& c : cases)
        EXPECT_EQ(Read(c[1] == std::string() ? D : c[0] + D), c[1]) << c[0];
    // Round trip: a code loses one '0' on the way out and is filled to 4 on the way in.
    EXPECT_EQ(Read(Write("0123")), "0123");
    // A fifth character does not survive the trip: "00123" goes out as QPX0123 and comes back as
    // "0123".
    EXPECT_EQ(Read(Write("00123")), "0123");
    TrdFirmId::sMsgFormatInputAsIs = true;
    EXPECT_EQ(Read("QPX123" + D), "QPX123");
    EXPECT_THROW(Read("QPX123"), MException); // no delimiter: message too short
}

TEST_F(FirmCode, CharacterArrayForms)
{
    // Unlike the message field, which stays empty for "0000", the character array shows the code
    // with one '0' replaced by the prefix.
    EXPECT_EQ(Chars("0000"), "QPX000");
    EXPECT_EQ(Chars(""), "");
    EXPECT_EQ(Chars("1234"), "QPX1234");
    // A text that starts with a letter loses its first three characters, whatever they are: "A123"
    // keeps "3", which is filled to "0003". A text of digits is not filled, and both kinds are cut
    // to eight characters.
    const char* cases[][2] = {{"12", "12"},
                              {"1234", "1234"},
                              {"QPX1", "0001"},
                              {"A123", "0003"},
                              {"QPX12", "0012"},
                              {"", ""},
                              {"QPX123456789", "12345678"},
                              {"123456789", "12345678"}};
    for (auto& c : cases)
        EXPECT_EQ(FromChars(c[0]), c[1]) << c[0];
    TrdFirmId::sMsgFormatInputAsIs = true; // plays no part here
    EXPECT_EQ(FromChars("QPX1"), "0001");
}

TEST_F(FirmCode, FieldFunctionAndColumn)
{
    TypeFirmIdentification code("0123");
    MTObjectFunction<TypeFirmIdentification> function(&code);
    std::unique_ptr<MInterface> column(function.GetInterface());
    EXPECT_EQ(column->GetInterfaceType(), EditInterfaceText);
    EXPECT_EQ(column->GetMaxInputLength(), 8u);
    uint64_t length = 0;
    // The null argument does no harm here: the column still shows the text of code, the object
    // that function was built on.
    const char* shown = column->Get(nullptr, length);
    EXPECT_EQ(std::string(shown, length), "0123"); // stored text, no prefix
    bool terminated = false;
    const char* text = function.GetCharArray(length, terminated);
    EXPECT_EQ(std::string(text, length), "QPX123");
    EXPECT_TRUE(terminated);
    // The copy works on the same object as the original, so its Clear below empties code itself.
    // IsEqual compares contents, as other is a separate object.
    std::unique_ptr<MObjectFunction> copy(function.GetCopy());
    TypeFirmIdentification other("0123");
    EXPECT_TRUE(copy->IsEqual(&other));
    copy->Clear();
    EXPECT_STREQ(code.GetString(), "");
}

// Typed text goes into wire fields: bytes that delimit fields or frames are refused.
TEST(MValAcceptTypedText, RefusesDelimiterAndControlBytes)
{
    // A null result means the text is accepted; otherwise the result is the message to show.
    EXPECT_EQ(MValidateText<MValAccept>("USER 01"), nullptr);
    // Bytes above 0x7F are allowed as letters; of these the loop below refuses 0xFE and 0xFF.
    EXPECT_EQ(MValidateText<MValAccept>("\xE9t\xE9"), nullptr);
    for (const char* bad : {"A\x01", "A\x02", "A\x03", "\x1F", "A\nB", "A\tB", "A\xFE", "\xFF"})
        EXPECT_STREQ(MValidateText<MValAccept>(bad), "Invalid character in string") << bad;
    MTInterface<MZString<10, MValAccept>> user(nullptr);
    // The literal is split because a hex escape takes in every hex digit that follows, and the E
    // of "ER" is one.
    EXPECT_STREQ(user.Validate("US\xFE"
                               "ER"),
                 "Invalid character in string");
    MTInterface<MLPString<9, '0', MValAccept>> client(nullptr);
    EXPECT_STREQ(client.Validate("12\x03"), "Invalid character in string");
    EXPECT_EQ(client.Validate("12"), nullptr);
}
