/*
 * Runs tables of texts through the validators, both as objects behind the MVal interface and as
 * template arguments. A validator answers null for a valid text and an error message otherwise,
 * and the tests compare these answers. A separate test covers how a number's length is adjusted.
 */
#include "MVal.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
// A null text is passed on with length 0, because strlen must not be given null and the validators
// have their own answer to it.
const char* Check(const MVal& validator, const char* text)
{
    return validator.Validate(text, text ? std::strlen(text) : 0);
}

// Turns the null answer into "valid", since a std::string must not be built from null. Comparing
// strings also checks the wording and not the address.
std::string ValStr(const char* message)
{
    return message ? message : "valid";
}
} // namespace

TEST(MVal, ObjectValidators)
{
    const char* choices[] = {"BUY", "SELL"};
    MValList list(choices, 2);
    // With a count of 0 even a text that stands in the array is refused.
    MValList none(choices, 0);
    MValLen len(2, 4);
    // The false forbids a minus sign, though "+12" passes. "1.234" has more than the 2 decimals
    // allowed, and "123456" exceeds the last limit, 5, with its six digits.
    MValFloat number(1, 10, false, 2, 5);
    MValTagLog tagLog;
    MValWithoutSpace withoutSpace;
    MValBase36 base36;
    MValIsin isin;
    // Both parts must accept the text: 21 letters fail on the length, while "AB_1" has a good
    // length and fails on its underscore.
    MValAnd<MTValLen<0, 20>, MValAlphaNumeric> alnum20;
    MValStringBuffer<MValAlpha> buffer(1, 3);
    struct Case
    {
        const MVal& validator;
        const char* text;
        const char* expected;
    } cases[] = {
        {list, "BUY", "valid"},
        {list, "BU", "This choice is not valid"},
        {list, "BUYX", "This choice is not valid"},
        {none, "BUY", "This choice is not valid"},
        {len, "A", "Invalid length"},
        {len, "ABCD", "valid"},
        {len, "ABCDE", "Invalid length"},
        {number, "12.5", "valid"},
        {number, "-1", "Invalid signed value"},
        {number, "1.2.3", "Invalid value"},
        {number, "1a", "Invalid value!"},
        {number, "123456", "Value outside of the range!"},
        {number, "1.234", "Value outside of the range!"},
        {number, "+12", "valid"},
        {number, "", "Invalid length"},
        {tagLog, "a=b", "Invalid character in string"},
        {tagLog, "a b", "valid"},
        {tagLog, nullptr, "valid"},
        {withoutSpace, "a b", "Invalid character in string"},
        {withoutSpace, "a,b", "Invalid character in string"},
        {base36, "0A9Z", "valid"},
        {base36, "0a9z", "Invalid character in string"},
        {base36, nullptr, "No argument specified!"},
        {isin, "DE0001234567", "valid"},
        {isin, "DE00012345a7", "valid"},
        {isin, "DEa001234567", "Invalid Char"},
        {isin, "DE000123456", "Invalid Char"},
        {isin, "DE0001234567xyz", "valid"},
        {alnum20, nullptr, "No argument specified!"},
        {alnum20, "ABCDEFGHIJKLMNOPQRSTU", "Invalid length"},
        {alnum20, "AB-1.x", "valid"},
        {alnum20, "AB_1", "Invalid character in string"},
        {buffer, "ABCD", "Invalid length"},
        {buffer, "A1", "Invalid character in string"},
        {buffer, "Ab", "valid"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ValStr(Check(c.validator, c.text)), c.expected) << (c.text ? c.text : "(null)");
}

TEST(MVal, FloatAdapt)
{
    MValFloat number(1, 10, false, 2, 5);
    struct Case
    {
        const char* text;
        uint64_t expected;
    } cases[] = {{"1.50", 3}, {"1.5000", 4}, {"150", 3}, {"1.5", 3}};
    // The result is given through the length: "1.5000" comes back with 4, which leaves "1.50",
    // while "150", without a decimal point, keeps its zero.
    for (const Case& c : cases)
    {
        uint64_t length = std::strlen(c.text);
        EXPECT_EQ(number.Adapt(c.text, length), c.text);
        EXPECT_EQ(length, c.expected) << c.text;
    }
}

TEST(MVal, TemplateValidatorsOnText)
{
    // Null and empty differ: this validator takes the empty text but not a missing one.
    EXPECT_STREQ(MValidateText<MValAccept>(nullptr), "No argument specified!");
    EXPECT_EQ(MValidateText<MValAccept>(""), nullptr);
    EXPECT_EQ(MValidateText<MValAlphaDigitWithSpace>("a 1-."), nullptr);
    EXPECT_STREQ(MValidateText<MValAlpha>("ab1"), "Invalid character in string");
}
