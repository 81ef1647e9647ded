#pragma once

#include "MZString.h"

#include <cstdint>
#include <string>

// Trader identifier: stored as up to 8 characters, a firm part of 5 (a 4-character firm
// is stored with a leading '0') and a trader part of up to 3. The transmitted and
// displayed form drops the firm's leading '0' and puts '0' between firm and trader.
class TypeTraderIdentification : public MZString<8, MValAccept>
{
public:
    using MZString<8, MValAccept>::MZString;
    using MZString<8, MValAccept>::operator=;

    void GetMsgFormat(MMsgFormat& format) const;
    void SetMsgFormat(MMsgFormat& format);
    // Display form, in a buffer shared by the type.
    const char* GetCharArray(uint64_t& length, bool& terminated) const;
    // Assignment from the display form.
    void SetCharArray(const char* text, uint64_t length, bool terminated);

    // Conversions between the forms; each returns the number of characters written
    // (out must hold 10 characters).
    static uint64_t ToWire(const char* stored, uint64_t length, char* out);
    static uint64_t FromWire(const char* received, uint64_t length, char* out);
    static uint64_t ToDisplay(const char* stored, uint64_t length, char* out);
    static uint64_t FromDisplay(const char* text, uint64_t length, char* out);
};

// The grid column of a trader identifier is the column of its stored text.
MInterface* MNewInterface(TypeTraderIdentification* field);

// Its field descriptor is compiled once, in MObjectFunctionInstances.cpp.
extern template class MTObjectFunction<TypeTraderIdentification>;
