#pragma once

#include "MCharacterClass.h"
#include "MException.h"
#include "MIntX.h"
#include "MMsgFormat.h"
#include "MObjectClassFunction.h"
#include "MRecord.h"

#include <cstdint>
#include <cstring>
#include <vector>

// Element count of a growable array on the wire. Reading checks the count against what
// the message still holds (every element takes at least one character), so a corrupt
// count raises "Message is too short" instead of allocating. A count text above
// 4294967295 is refused (code 2) rather than read wrapped to a small count.
class MVectorCount : public MIntX<uint32_t, 4294967295u, 0u, 0u>
{
public:
    using MIntX::MIntX;
    void SetMsgFormat(MMsgFormat& format)
    {
        RefuseAboveRange(format.Current(), format.Available());
        MIntX::SetMsgFormat(format);
        if (static_cast<int64_t>(mValue) > format.Available())
        {
            mValue = 0;
            MMsgFormat::RaiseTooShort();
        }
    }

private:
    static void RefuseAboveRange(const char* text, int64_t available)
    {
        int64_t start = 0;
        while (start < available && text[start] == '0')
            ++start;
        int64_t end = start;
        while (end < available && IsDigit(text[end]))
            ++end;
        const int64_t digits = end - start;
        if (digits > 10 || (digits == 10 && std::memcmp(text + start, "4294967295", 10) > 0))
            MException::Raise(2, "Out of bounds integer value(0 <= %.*s <= 4294967295)",
                              static_cast<int>(digits), text + start);
    }
};

// Growable array: walked as a loop led by its element count ("Size"); reading grows it
// in steps of 256 elements.
template <class T> class MVector : public std::vector<T>
{
public:
    static constexpr bool msHasCount = true;
    static constexpr uint32_t msGrowStep = 256;

    using std::vector<T>::vector;

    void ObjectIterator(MObjectFormat& format)
    {
        MTLoopObjectClassFunction<MVector> descriptor(this);
        format.LoopStart(descriptor);
        MVectorCount count(static_cast<uint32_t>(this->size()));
        if (format.ClassAttribute())
        {
            MTObjectFunction<MVectorCount> function(&count);
            format.AddFunction(function);
        }
        const uint64_t wanted = count.mValue;
        // Every element takes at least a byte of the input: a larger count is refused
        // instead of growing the array to it.
        if (wanted > this->size() && wanted > format.LoopCountLimit())
            MMsgFormat::RaiseTooShort();
        if (wanted < this->size())
            this->resize(wanted);
        for (uint64_t i = 0; i < wanted; ++i)
        {
            if (i == this->size())
            {
                const uint64_t grown = this->size() + msGrowStep;
                this->resize(grown < wanted ? grown : wanted);
            }
            if (format.LoopItem())
                MWalkValue(format, (*this)[i]);
        }
        format.LoopEnd();
    }
    static void StaticIterator(MStaticFormat& format)
    {
        MTLoopStaticClassFunction<MVector> descriptor;
        format.LoopStart(descriptor);
        if (format.LoopItem())
            MWalkStaticValue<T>(format);
        format.LoopEnd();
    }
};
