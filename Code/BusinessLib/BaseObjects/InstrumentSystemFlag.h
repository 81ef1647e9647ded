#pragma once
// A yes/no mark on one whole instrument system, which it embeds; it has no header of its
// own.

#include "InstrumentSystem.h"
#include "MBool.h"
#include "MDescFormat.h"
#include "MRecord.h"

class InstrumentSystemFlag
{
public:
    // The embedded record walks inside this record's frame.
#define INSTRUMENTSYSTEMFLAG_FIELDS(X) X((MBool), Flag) X((::InstrumentSystem), InstrumentSystem)
    M_RECORD_FIELDS(INSTRUMENTSYSTEMFLAG_FIELDS)

    InstrumentSystemFlag() = default;
    InstrumentSystemFlag(const MBool& flag, const ::InstrumentSystem& system)
        : Flag(flag), InstrumentSystem(system)
    {
    }
    explicit InstrumentSystemFlag(const ::InstrumentSystem& system) : InstrumentSystem(system) {}

    M_RECORD_ATTRIBUTES_DECLARE
    static const char* GetTag(uint64_t)
    {
        return nullptr;
    }
    M_RECORD_WALKS_DECLARE(InstrumentSystemFlag)
    void ConstObjectIterator(MObjectFormat& format) const
    {
        const_cast<InstrumentSystemFlag*>(this)->ObjectIterator(format);
    }
    M_DESC_FORMAT_MEMBERS
};
