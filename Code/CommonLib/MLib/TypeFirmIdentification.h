#pragma once
// Firm code: up to 8 characters (codes built from short texts are zero-filled to 4). In
// messages and character arrays it travels behind the firm prefix "QPX" with one leading
// '0' dropped, unless the switches of TrdFirmId keep the stored form.

#include "MZString.h"

#include <cstdint>

class TypeFirmIdentification : public MZString<8, MValAccept>
{
public:
    TypeFirmIdentification() = default;
    // Empty or missing text: no firm; 1 to 3 characters: '0'-filled to 4; longer: first 8.
    explicit TypeFirmIdentification(const char* text);

    void GetMsgFormat(MMsgFormat& format) const;
    void SetMsgFormat(MMsgFormat& format);
    // Prefixed form, in a buffer shared by the type.
    const char* GetCharArray(uint64_t& length, bool& terminated) const;
    void SetCharArray(const char* text, uint64_t length, bool terminated);

    // Prefixed form of a stored code; returns its length (out holds 12 characters).
    static uint64_t ToPrefixed(const char* code, uint64_t length, char* out);
    // Stored form of a prefixed code: the first 3 characters dropped, '0'-filled to 4.
    static uint64_t FromPrefixed(const char* text, uint64_t length, char* out);
};

// The grid column of a firm code is the column of its stored text.
MInterface* MNewInterface(TypeFirmIdentification* field);

// Its field descriptor is compiled once, in MObjectFunctionInstances.cpp.
extern template class MTObjectFunction<TypeFirmIdentification>;
