/*
 * Wraps one character as a field value with message, text and interface forms. Assigning a text
 * keeps its first character and ignores the rest.
 */
#pragma once

#include "MDescFormat.h"
#include "MMsgFormat.h"
#include "MTInterface.h"
#include "MValueForms.h"

#include <cstdint>
#include <string>

// One character; a blank when assigned from an empty text.
class MChar : public MValueForms<MChar>
{
public:
    MChar(char value = ' ') : mValue(value) {}
    char Get() const { return mValue; }
    operator char() const { return mValue; }

    void Assign(const char* text, uint64_t length) { mValue = length ? text[0] : ' '; }

    void GetMsgFormat(MMsgFormat& format) const { format.Append(&mValue, 1); }
    void SetMsgFormat(MMsgFormat& format) { format.TakeExactly(&mValue, 1); }
    // The pointer leads to the member itself: it is valid only while the object lives, and no zero
    // byte follows, so callers must go by length.
    const char* GetCharArray(uint64_t& length, bool& terminated) const
    {
        length = 1;
        terminated = false;
        return &mValue;
    }
    void SetCharArray(const char* text, uint64_t length, bool) { Assign(text, length); }
    void Clear() { mValue = ' '; }

    bool operator==(const MChar& other) const { return mValue == other.mValue; }
    // Characters order as signed 8-bit codes: 0xE9 sorts before 'A'.
    bool operator<(const MChar& other) const
    {
        // 0xE9 becomes -23, below the 65 of 'A'. The casts keep this order even on platforms where
        // plain char is unsigned.
        return static_cast<signed char>(mValue) < static_cast<signed char>(other.mValue);
    }

    static void InterfaceSetup(MInterface& column) { SetupColumn(column, EditInterfaceText, 1); }
    void InterfaceSet(const char* text)
    {
        if (text)
            mValue = text[0];
    }
    // Returns null when the text is acceptable, otherwise the message. A null or empty text counts
    // as code 0 and is refused.
    static const char* InterfaceValidate(const char* text)
    {
        const unsigned char c = text ? static_cast<unsigned char>(text[0]) : 0;
        return c >= 0x20 && c <= 0x7E ? nullptr : "Invalid char!";
    }

private:
    char mValue;
};

// Its field descriptor is compiled once, in MObjectFunctionInstances.cpp.
extern template class MTObjectFunction<MChar>;
