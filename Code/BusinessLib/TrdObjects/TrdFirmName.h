#pragma once
// Firm and trader names of the trading-system records: 8 stored characters, blank-padded. In
// messages and character arrays a firm name travels behind the firm prefix with a leading '0'
// dropped, a trader name with a '0' between its firm and trader parts; the switches of
// TrdFirmId keep the stored form. Descriptions and grid columns show the stored characters.

#include "MRPString.h"
#include "MRecord.h"

#include <cstdint>

using TrdName8 = MRPString<8, ' ', MValAccept>;

class TrdFirmName : public TrdName8
{
public:
    using TrdName8::TrdName8;
    TrdFirmName() = default;
    TrdFirmName(const TrdName8& name) : TrdName8(name) {}

    void GetMsgFormat(MMsgFormat& format) const;
    void SetMsgFormat(MMsgFormat& format);
    // Prefixed form, in a buffer shared by all calls.
    const char* GetCharArray(uint64_t& length, bool& terminated) const;
    void SetCharArray(const char* text, uint64_t length, bool terminated);
};

class TrdTraderName : public TrdName8
{
public:
    using TrdName8::TrdName8;
    TrdTraderName() = default;
    TrdTraderName(const TrdName8& name) : TrdName8(name) {}

    void GetMsgFormat(MMsgFormat& format) const;
    void SetMsgFormat(MMsgFormat& format);
    // Separated form, in a buffer shared by all calls.
    const char* GetCharArray(uint64_t& length, bool& terminated) const;
    void SetCharArray(const char* text, uint64_t length, bool terminated);
};

// Grid columns show the stored characters; static walks describe the names as the 8-character
// text.
MInterface* MNewInterface(TrdFirmName* field);
MInterface* MNewInterface(TrdTraderName* field);
template <> struct MStaticWalkType<TrdFirmName>
{
    using type = TrdName8;
};
template <> struct MStaticWalkType<TrdTraderName>
{
    using type = TrdName8;
};
