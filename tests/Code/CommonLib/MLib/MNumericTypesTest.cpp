/*
 * Checks the numeric field types along four paths: lenient text assignment, strict validation, the
 * delimited wire form and the interface object that edits a column. Assigned and Text go through
 * SetCharArray and GetCharArray, ReadError and Wire through an MMsgFormat, and the validators are
 * called directly from tables. The paths may judge the same kind of input differently, so a change
 * to one must not be assumed to hold for the others: "1x2" assigns 102 to a Long, while validation
 * refuses "1x" for a ULong.
 */
#include "AToI.h"
#include "MBool.h"
#include "MException.h"
#include "MFloat.h"
#include "MIntX.h"
#include "TInt64.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace
{
using Long = MIntX<int32_t, 2147483647, -2147483647 - 1, 0>;
using PositiveLong = MIntX<int32_t, 2147483647, 0, 0>;
using ULong = MIntX<uint32_t, 4294967295u, 0u, 0u>;
using Short = MIntX<int16_t, 9999, -9999, 0>;
using Int64 = TInt64<int64_t, 9223372036854775807ll, -9223372036854775807ll, 0ll>;
using Float3 = MFloat<3, 0>;
using Float4 = MFloat<4, 0>;
using Float7 = MFloat<7, 0>;

const std::string D(1, '\xFE');

template <class T> std::string Text(const T& value)
{
    uint64_t length = 0;
    bool terminated = false;
    const char* text = value.GetCharArray(length, terminated);
    EXPECT_TRUE(terminated);
    // Copies the characters at once, since the returned pointer may lead to a buffer shared by
    // values of the same type, as the TInt64 test shows.
    return std::string(text, length);
}

template <class T> T Assigned(const char* text)
{
    T value;
    value.SetCharArray(text, std::strlen(text), true);
    return value;
}

// Validators return null for accepted text. A std::string must not be built from a null pointer,
// so null is turned into a word the tables can compare.
std::string Str(const char* message)
{
    return message ? message : "valid";
}

// Reads one field and reports the outcome as text: "ok", or the exception's code and message
// joined by a space. The value is copied to out only on success, so a failed read leaves the
// caller's variable alone.
template <class T> std::string ReadError(const std::string& bytes, T* out = nullptr)
{
    std::string copy = bytes;
    T value;
    MMsgFormat format(copy.data(), static_cast<int32_t>(copy.size()), false);
    MTObjectFunction<T> function(&value);
    try
    {
        format.AddFunction(function);
    }
    catch (const MException& e)
    {
        return std::to_string(e.mCode) + " " + e.mText;
    }
    if (out)
        *out = value;
    return "ok";
}

template <class T> std::string Wire(const T& value)
{
    // Nothing here grows, so the text and its delimiter have to fit in 64 bytes; the longest
    // 64-bit number needs 20 characters plus one.
    char buffer[64];
    MMsgFormat format(buffer, sizeof buffer, true);
    MTObjectFunction<T> function(const_cast<T*>(&value));
    format.AddFunction(function);
    return std::string(buffer, format.GetBufferLen());
}
} // namespace

TEST(AToIBase, DigitScan)
{
    // A character that is no digit still takes up a decimal place: "1a2" is 1*100 + 0*10 + 2 =
    // 102. A sign does not affect the result, and 4294967296 wraps to 0 in 32 bits. The 21-digit
    // text gives 0 for another reason than wrapping, because an odd number is never 0 modulo 2^32.
    struct Case
    {
        const char* text;
        uint32_t expected;
    } cases[] = {{"5", 5},
                 {"+5", 5},
                 {"-5", 5},
                 {"1a2", 102},
                 {"4294967295", 4294967295u},
                 {"4294967296", 0u},
                 {"0000000012", 12},
                 {"", 0},
                 {"123456789012345678901", 0}};
    for (const Case& c : cases)
    {
        // Starts at a value no row expects, so the empty text shows that 0 is really stored.
        uint32_t value = 99;
        AToIBase<10>::GetUnsigned(value, c.text, std::strlen(c.text));
        EXPECT_EQ(value, c.expected) << c.text;
    }
    EXPECT_EQ(AToIx::GetUnsigned<uint64_t>("18446744073709551615", 20), 18446744073709551615ull);
}

TEST(MIntX, TextAndLenientAssignment)
{
    EXPECT_EQ(Assigned<Long>("-12").mValue, -12);
    EXPECT_EQ(Assigned<Long>("+7").mValue, 7);
    EXPECT_EQ(Assigned<Long>("1x2").mValue, 102);
    // A leading non-digit makes the whole value 0, unlike one in the middle, which counts as a
    // zero digit.
    EXPECT_EQ(Assigned<Long>("x12").mValue, 0);
    EXPECT_EQ(Assigned<Long>("").mValue, 0);
    EXPECT_EQ(Assigned<Long>("4294967295").mValue, -1); // wraps in 32 bits
    // The sign is applied in unsigned 32-bit arithmetic: 4294967296 - 5 = 4294967291.
    EXPECT_EQ(Assigned<ULong>("-5").mValue, 4294967291u);
    // The magnitude 2147483648 does not fit in int32_t, so this text cannot be produced by simply
    // negating the value.
    EXPECT_EQ(Text(Long(-2147483647 - 1)), "-2147483648");
    EXPECT_EQ(Text(Long(0)), "0");
    EXPECT_EQ(Text(ULong(4294967295u)), "4294967295");
    EXPECT_EQ(Text(Short(-9999)), "-9999");
}

// Length is judged before content: "1234567a901" is a range error despite its letter, and
// "04294967295" is one although the number itself fits, because the leading zero counts as a
// digit. Shorter text such as "12a" gets as far as the letter. A sign on its own passes.
TEST(MIntX, StrictValidation)
{
    struct Case
    {
        // The validators of all these types share one signature, so a single table can mix them.
        const char* (*validate)(const char*);
        const char* text;
        const char* expected;
    } cases[] = {
        {Long::Validate, "2147483648", "Value outside of the range!"},
        {Long::Validate, "-2147483648", "valid"},
        {Long::Validate, "-2147483649", "Value outside of the range!"},
        {Long::Validate, "12a", "Invalid numeric value!"},
        {Long::Validate, "", "Invalid null value!"},
        {Long::Validate, nullptr, "Invalid null value!"},
        {Long::Validate, "12345678901", "Value outside of the range!"},
        {Long::Validate, "1234567a901", "Value outside of the range!"},
        {Long::Validate, "-", "valid"},
        {ULong::Validate, "-1", "Negative value!"},
        {ULong::Validate, "4294967295", "valid"},
        {ULong::Validate, "4294967296", "Value outside of the range!"},
        {ULong::Validate, "04294967295", "Value outside of the range!"},
        {ULong::Validate, "9x00000000", "Value outside of the range!"},
        {ULong::Validate, "1x", "Invalid numeric value!"},
        {ULong::Validate, "+", "valid"},
        {ULong::Validate, "+42", "valid"},
        {Short::Validate, "10000", "Value outside of the range!"},
        {Short::Validate, "-9999", "valid"},
        {Short::Validate, "32768", "Value outside of the range!"},
        {PositiveLong::Validate, "-1", "Value outside of the range!"},
        {Int64::Validate, "-9223372036854775808", "Value outside of the range!"},
        {Int64::Validate, "9223372036854775807", "valid"},
        {Int64::Validate, "9223372036854775808", "Value outside of the range!"},
        {Int64::Validate, "12345678901234567890", "Value outside of the range!"},
        {Int64::Validate, "1.5", "Invalid numeric value!"},
        {Int64::Validate, "", "Invalid null value!"},
    };
    // The text may be null, and streaming a null char pointer is undefined, hence the substitute
    // in the failure message.
    for (const Case& c : cases)
        EXPECT_EQ(Str(c.validate(c.text)), c.expected) << (c.text ? c.text : "(null)");
}

TEST(MIntX, WireForms)
{
    EXPECT_EQ(Wire(Long(-5)), "-5" + D);
    // Starts at 7 so that the 0 read from an empty field is visibly stored. Int64 and Float4
    // refuse an empty field further down.
    PositiveLong value(7);
    EXPECT_EQ(ReadError<PositiveLong>(D, &value), "ok");
    EXPECT_EQ(value.mValue, 0);
    EXPECT_EQ(ReadError<PositiveLong>("42" + D, &value), "ok");
    EXPECT_EQ(value.mValue, 42);
    // Digits that run to the end of the message are not accepted as a complete number; the
    // delimiter is required.
    EXPECT_EQ(ReadError<PositiveLong>("42"), "1 Message is too short");
    EXPECT_EQ(ReadError<PositiveLong>("x" + D), "1 Invalid integer value, no digits found");
    // Code 2 marks a number that was read but lies outside the bounds, with the message giving
    // minimum, value and maximum. Code 1 covers fields that yielded no number.
    EXPECT_EQ(ReadError<PositiveLong>("-1" + D), "2 Out of bounds integer value(0 <= -1 <= 2147483647)");
    EXPECT_EQ(ReadError<Short>("10000" + D), "2 Out of bounds integer value(-9999 <= 10000 <= 9999)");
    EXPECT_EQ(ReadError<Int64>(D), "1 Invalid integer value, no digits found");
    EXPECT_EQ(ReadError<Float4>(D), "1 Invalid integer value, no digits found");
    Int64 big;
    EXPECT_EQ(ReadError<Int64>("-9223372036854775807" + D, &big), "ok");
    EXPECT_EQ(big.mValue, -9223372036854775807ll);
    // Int64's lower bound is one above the smallest int64_t, and the value comes out at that
    // bound.
    EXPECT_EQ(Wire(Int64(-9223372036854775807ll - 1)), "-9223372036854775807" + D);
    // The wire carries the scaled integer, not the text "1.2345".
    EXPECT_EQ(Wire(Float4(12345)), "12345" + D);
}

TEST(TInt64, TextAndAssignment)
{
    EXPECT_EQ(Assigned<Int64>("-9223372036854775808").mValue, -9223372036854775807ll);
    EXPECT_EQ(Assigned<Int64>("+12").mValue, 12);
    EXPECT_EQ(Assigned<Int64>("a1").mValue, 0);
    EXPECT_EQ(Text(Int64(-42)), "-42");
    Int64 a(1), b(22);
    uint64_t la = 0, lb = 0;
    bool t = false;
    MTObjectFunction<Int64> fa(&a), fb(&b);
    const char* ta = fa.GetCharArray(la, t);
    // This second call overwrites the text of the first, so ta now reads "22" as well. A caller
    // that needs both texts has to copy the first before asking for the next.
    const char* tb = fb.GetCharArray(lb, t);
    EXPECT_EQ(ta, tb); // one buffer per type
    EXPECT_EQ(std::string(ta, lb), "22");
}

TEST(MFloat, TextAndAssignment)
{
    // The stored integer is the value times 10 to the number of decimals, here 12345 / 10000.
    EXPECT_EQ(Text(Float4(12345)), "1.2345");
    // The integer part is 0 and has no sign of its own, so the minus must be taken from the whole
    // value.
    EXPECT_EQ(Text(Float4(-5)), "-0.0005");
    EXPECT_EQ(Text(Float4(0)), "0.0000");
    EXPECT_EQ(Text(Float4(-9223372036854775807ll - 1)), "-922337203685477.5808");
    // Assignment accepts a comma as the decimal point and cuts surplus decimals without rounding:
    // "1.23456" becomes 12345. Missing decimals are filled, so "12" becomes 120000.
    struct Case
    {
        const char* text;
        int64_t expected;
    } cases[] = {
        {"1,5", 15000}, {"1.23456", 12345}, {"-.5", -5000},  {"abc", 0},     {"", 0},
        {".", 0},       {"12", 120000},     {"+1.5", 15000}, {"-2", -20000}, {"123456789012345678901.5", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(Assigned<Float4>(c.text).mValue, c.expected) << c.text;
    EXPECT_EQ(Assigned<Float7>("2").mValue, 20000000);
    // Outside text wraps in unsigned arithmetic, never undefined.
    EXPECT_EQ(Assigned<Float4>("99999999999999999999").mValue,
              static_cast<int64_t>(UINT64_C(7766279631452241919) * 10000ull)); // the text modulo 2^64
}

TEST(MFloat, ColumnValidation)
{
    // Float4 takes five digits before the point and four after it. The comma that assignment
    // accepts is refused here.
    struct Case
    {
        const char* text;
        const char* expected;
    } cases[] = {{"12345.6789", "valid"},
                 {"123456", "Value outside of the range!"},
                 {"1.23456", "Value outside of the range!"},
                 {"1.2.3", "Invalid numeric value!"},
                 {"1,5", "Invalid numeric value!"},
                 {"-", "valid"},
                 {"", "Invalid null value!"},
                 {nullptr, "Invalid null value!"}};
    for (const Case& c : cases)
        EXPECT_EQ(Str(Float4::InterfaceValidate(c.text)), c.expected) << (c.text ? c.text : "(null)");
}

TEST(MFloat, ValidationStopsAtTheFirstFailingCharacter)
{
    // Characters are checked in order: a digit beyond the limit before a letter reports the
    // range, a letter before the limit reports the letter.
    const char* const range = "Value outside of the range!";
    const char* const numeric = "Invalid numeric value!";
    // For "123a", Float7 stops at the third digit with a range error, while Float3 allows six and
    // reaches the letter. For "1.2345a" it is the reverse: Float3 stops at the fourth decimal and
    // Float7 reaches the letter. Signs and the point use up none of the digits, so "-999999.999"
    // fits Float3.
    struct Case
    {
        const char* text;
        const char* float7; // at most 2 digits before the point, 7 after
        const char* float3; // at most 6 before, 3 after
    } cases[] = {
        {"123a", range, numeric},     {"1234567a", range, range},
        {"12a", numeric, numeric},    {"1.2345a", numeric, range},
        {"123.4.5", range, numeric},  {"1.2.3", numeric, numeric},
        {"1,5", numeric, numeric},    {"99.9999999", "valid", range},
        {"100", range, "valid"},      {"-999999.999", range, "valid"},
        {"1.23456789", range, range}, {"+12.", "valid", "valid"},
        {"-.", "valid", "valid"},     {".", "valid", "valid"},
        {"-", "valid", "valid"},      {"", "Invalid null value!", "Invalid null value!"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Str(Float7::InterfaceValidate(c.text)), c.float7) << c.text;
        EXPECT_EQ(Str(Float3::InterfaceValidate(c.text)), c.float3) << c.text;
    }
}

TEST(MBool, Forms)
{
    EXPECT_TRUE(Assigned<MBool>("True"));
    EXPECT_TRUE(Assigned<MBool>("t"));
    EXPECT_TRUE(Assigned<MBool>("TRUE"));
    // Unknown text assigns false without complaint; refusing it is left to InterfaceValidate,
    // which also tells empty text from wrong text.
    EXPECT_FALSE(Assigned<MBool>("yes"));
    EXPECT_FALSE(Assigned<MBool>(""));
    EXPECT_EQ(Text(MBool(true)), "true");
    EXPECT_EQ(Text(MBool(false)), "false");
    EXPECT_EQ(MBool::InterfaceValidate("T"), nullptr);
    EXPECT_STREQ(MBool::InterfaceValidate("abc"), "Invalid value!");
    EXPECT_STREQ(MBool::InterfaceValidate(""), "Invalid string!");
    EXPECT_EQ(MBool::InterfaceValidate("FaLsE"), nullptr);
}

TEST(NumericColumns, SettingsAndClamping)
{
    // The interfaces below write straight into these members, so the row is declared first and
    // outlives them.
    struct Row
    {
        Long l;
        Short s;
        MIntX<int32_t, 99999999, -2147483647 - 1, 99999999> n;
        MBool b;
    } row;
    // The caller owns the returned interface. The MTObjectFunction is a temporary that dies with
    // this statement, so the interface must not depend on it afterwards.
    std::unique_ptr<MInterface> l(MTObjectFunction<Long>(&row.l).GetInterface());
    std::unique_ptr<MInterface> s(MTObjectFunction<Short>(&row.s).GetInterface());
    std::unique_ptr<MInterface> n(MTObjectFunction<decltype(row.n)>(&row.n).GetInterface());
    std::unique_ptr<MInterface> b(MTObjectFunction<MBool>(&row.b).GetInterface());
    EXPECT_EQ(l->GetInterfaceType(), EditInterfaceNumber);
    // Ten is the digit count of 2147483647; a sign is not included.
    EXPECT_EQ(l->GetMaxInputLength(), 10u);
    l->Set(nullptr, "-12");
    EXPECT_EQ(row.l.mValue, -12);
    l->Set(nullptr, "a5");
    EXPECT_EQ(row.l.mValue, 0);
    // 12345 fits in 16 bits and is clamped to the upper bound of 9999.
    s->Set(nullptr, "12345");
    EXPECT_EQ(row.s.mValue, 9999);
    // Wrapping comes before clamping: 123456 - 2*65536 = -7616, which already lies within -9999 to
    // 9999 and is therefore kept.
    s->Set(nullptr, "123456");
    EXPECT_EQ(row.s.mValue, -7616);
    // Null text stores 99999999, not 0; the type names that number both as its upper bound and as
    // its last argument.
    n->Set(nullptr, nullptr);
    EXPECT_EQ(row.n.mValue, 99999999);
    EXPECT_EQ(b->GetInterfaceType(), EditInterfaceChoice);
    EXPECT_EQ(b->GetValueList(), (StringVector{"false", "true"}));
    // Asking for the settings needs no value, so a null object is enough as long as Set is not
    // called.
    std::unique_ptr<MInterface> f(MTObjectFunction<Float4>(nullptr).GetInterface());
    EXPECT_EQ(f->GetMaxInputLength(), 32u);
    std::unique_ptr<MInterface> i64(MTObjectFunction<Int64>(nullptr).GetInterface());
    EXPECT_EQ(i64->GetMaxInputLength(), 19u);
}
