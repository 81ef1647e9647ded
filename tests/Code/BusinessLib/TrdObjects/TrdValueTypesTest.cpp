#include "TrdValueTypes.h"
#include "DrexBaseObjects.h"
#include "TrdBaseBusiness.h"

#include "MDescFormat.h"
#include "MMsgFormat.h"
#include "MObjectFunction.h"
#include "MTInterface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

namespace
{
const std::string kValueDelimiter = "\xfe";

template <class T> void ReadValueWire(T& value, std::string message)
{
    MMsgFormat format(message.data(), static_cast<int32_t>(message.size()), false);
    value.SetMsgFormat(format);
}

template <class T> std::string CharArrayTrdValueTypes(const T& value)
{
    uint64_t length = 0;
    bool terminated = false;
    const char* text = value.GetCharArray(length, terminated);
    return std::string(text, length);
}

template <class T> std::string CellTrdValueTypes(T& value)
{
    std::unique_ptr<MInterface> column(MNewInterface(&value));
    uint64_t length = 0;
    const char* text = column->Get(nullptr, length);
    return std::string(text, length);
}

template <class T> std::string DescriptionTrdValueTypes(T& value)
{
    std::string out;
    MDescFormat format(",", 0, false);
    format.set_Stream(out);
    format.Initialise("", true);
    value.GetDescFormat(format, "F");
    return out;
}

// Every member name joined by ",".
template <class S> std::string AllNames()
{
    std::string text;
    for (std::size_t i = 0; i < S::Count; ++i)
        text += (i ? "," : "") + std::string(S::msStr[i]);
    return text;
}
} // namespace

// A mask with bits above the members, as the wire may carry it: the text forms name the
// members only and stay within the set's buffer; the bits still travel and count.
TEST(TrdValueTypes, SetsWithBitsAboveTheirMembers)
{
    TypeTrdFirmFlagsSet flags;
    ReadValueWire(flags, "4294967295" + kValueDelimiter);
    EXPECT_EQ(flags.Get(), 4294967295u);
    const std::string all = AllNames<TypeTrdFirmFlagsSet>();
    EXPECT_EQ(CharArrayTrdValueTypes(flags), all);
    EXPECT_EQ(CellTrdValueTypes(flags), all);
    EXPECT_NE(DescriptionTrdValueTypes(flags).find("[" + all + "]"), std::string::npos);
    EXPECT_LE(all.size(), TypeTrdFirmFlagsSet::msBufferIO().mCapacity);
    EXPECT_NE(flags, TypeTrdFirmFlagsSet(TypeTrdFirmFlagsSet::msFullSet));

    // Only unnamed bits: no name at all, and not "None" (the set is not empty).
    TypeTrdCycleIdSet cycles(1u << 31);
    EXPECT_EQ(CharArrayTrdValueTypes(cycles), "");
    EXPECT_NE(cycles, TypeTrdCycleIdSet());

    // A named set keeps its member bits from the wire; bits put above them another way are
    // still not named.
    TypeDrexTradingPrivilegeSet privileges;
    ReadValueWire(privileges, "-1" + kValueDelimiter);
    EXPECT_EQ(privileges.Get(), 67108863);
    privileges.Set(-1);
    std::string text = CharArrayTrdValueTypes(privileges);
    EXPECT_LE(text.size(), 256u);
    EXPECT_EQ(text.substr(0, 2), "A,");
    EXPECT_EQ(text.find("All"), std::string::npos);
    EXPECT_EQ(std::count(text.begin(), text.end(), ','), 25);
}

// The unsigned digit reader behind grid entry of the unsigned integers, and their check.
TEST(TrdValueTypes, UnsignedReaderAndCheck)
{
    const struct
    {
        const char* text;
        uint32_t value;
    } reads[] = {
        {"5", 5},
        {"+5", 5},
        {"-5", 5},
        {"1a2", 102},
        {"4294967295", 4294967295u},
        {"4294967296", 0},
        {"", 0},
        {"123456789012345678901", 0},
        {"12345678901234567890", 3944680146u}, // twenty digits, modulo 2^32
    };
    for (const auto& r : reads)
    {
        uint32_t value = 7;
        AToIBase<10>::GetUnsigned<uint32_t>(value, r.text, std::strlen(r.text));
        EXPECT_EQ(value, r.value) << r.text;
    }

    // Grid entry: the reader, negated after a leading "-"; other first characters give 0.
    TypeTrdUInt32 key;
    std::unique_ptr<MInterface> column(MNewInterface(&key));
    const struct
    {
        const char* text;
        uint32_t value;
    } entries[] = {{"42", 42}, {"+42", 42}, {"-5", 4294967291u}, {"x5", 0}, {"1a2", 102}};
    for (const auto& e : entries)
    {
        column->Set(nullptr, e.text);
        EXPECT_EQ(key.Get(), e.value) << e.text;
    }

    const struct
    {
        const char* text;
        const char* check;
    } checks[] = {
        {"4294967295", nullptr},
        {"+", nullptr},
        {"0", nullptr},
        {"4294967296", "Value outside of the range!"},
        {"04294967295", "Value outside of the range!"},
        {"9x00000000", "Value outside of the range!"}, // the length test comes first
        {"12x", "Invalid numeric value!"},
        {"-1", "Negative value!"},
        {"", "Invalid null value!"},
        {nullptr, "Invalid null value!"},
    };
    for (const auto& c : checks)
    {
        const char* check = column->Validate(c.text);
        EXPECT_EQ(check ? std::string(check) : "", c.check ? std::string(c.check) : "")
            << (c.text ? c.text : "(none)");
    }
}
