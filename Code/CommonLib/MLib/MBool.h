/*
 * Wraps a boolean so that message formats, text cells and interface columns can read and write it,
 * with one stored byte that each setter here normalises to 0 or 1.
 */
#pragma once

#include "MDescFormat.h"
#include "MMsgFormat.h"
#include "MTInterface.h"
#include "MValueForms.h"

#include <cstdint>
#include <string>

// Boolean held in one byte; text "true" or "false", wire "1" or "0".
class MBool : public MValueForms<MBool>
{
public:
    MBool(bool value = false) : mValue(value ? 1 : 0) {}
    operator bool() const { return mValue != 0; }
    MBool& operator=(bool value)
    {
        mValue = value ? 1 : 0;
        return *this;
    }

    // Setting bit 0x20 folds 'T' (0x54) to 't' (0x74), so only the first letter decides. "1" gives
    // false, and a zero length gives false without reading the text.
    void Assign(const char* text, uint64_t length) { mValue = length && (text[0] | 0x20) == 't' ? 1 : 0; }

    void GetMsgFormat(MMsgFormat& format) const { format.Append(mValue ? "1" : "0", 1); }
    // The length is checked before the byte is read; a byte other than '1' counts as false.
    void SetMsgFormat(MMsgFormat& format)
    {
        if (format.Available() < 1)
            MMsgFormat::RaiseTooShort();
        mValue = *format.Current() == '1' ? 1 : 0;
        format.Skip(1);
    }
    const char* GetCharArray(uint64_t& length, bool& terminated) const
    {
        // The lengths leave out the terminating zero, and the returned literals stay valid for the
        // whole run.
        terminated = true;
        length = mValue ? 4 : 5;
        return mValue ? "true" : "false";
    }
    void SetCharArray(const char* text, uint64_t length, bool) { Assign(text, length); }
    void Clear() { mValue = 0; }

    bool operator==(const MBool& other) const { return mValue == other.mValue; }
    bool operator<(const MBool& other) const { return (mValue != 0) < (other.mValue != 0); }

    static void InterfaceSetup(MInterface& column);
    void InterfaceSet(const char* text) { mValue = text && (text[0] == 't' || text[0] == 'T') ? 1 : 0; }
    static const char* InterfaceValidate(const char* text);

private:
    unsigned char mValue;
};

// Its field descriptor is compiled once, in MObjectFunctionInstances.cpp.
extern template class MTObjectFunction<MBool>;
