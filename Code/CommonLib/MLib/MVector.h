#pragma once

#include "MIntX.h"
#include "MObjectClassFunction.h"
#include "MRecord.h"

#include <cstdint>
#include <vector>

// Element count of a growable array on the wire. Reading checks the count against what
// the message still holds (every element takes at least one character), so a corrupt
// count raises "Message is too short" instead of allocating.
class MVectorCount : public MIntX<uint32_t, 4294967295u, 0u, 0u>
{
public:
    using MIntX::MIntX;
    void SetMsgFormat(MMsgFormat& format)
    {
        MIntX::SetMsgFormat(format);
        if (static_cast<int64_t>(mValue) > format.Available())
        {
            mValue = 0;
            MMsgFormat::RaiseTooShort();
        }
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
