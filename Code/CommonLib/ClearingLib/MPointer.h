#pragma once
// An untyped pointer carried in a record: described as "Ptr:" and its low and high 32 bits,
// never written to or read from a message, read back as nothing, equal to every other
// pointer, and without a grid column.

#include "MDescFormat.h"
#include "MMsgFormat.h"
#include "MObjectFunction.h"
#include "MRecord.h"
#include "MStaticFormat.h"

#include <cstdint>
#include <cstdio>
#include <string>

class MInterface;

template <class T> class MPointer
{
public:
    MPointer(T* pointer = nullptr) : mPointer(pointer) {}
    operator T*() const { return mPointer; }
    T* Get() const { return mPointer; }

    void GetDescFormat(MDescFormat& format, const std::string& path) const
    {
        const uint64_t bits = reinterpret_cast<uintptr_t>(mPointer);
        char text[32];
        std::snprintf(text, sizeof(text), "Ptr:%u:%u", static_cast<uint32_t>(bits),
                      static_cast<uint32_t>(bits >> 32));
        format.Add(path, text);
    }
    void SetDescFormat(MDescFormat&, const std::string&) {}
    void GetMsgFormat(MMsgFormat&) const {}
    void SetMsgFormat(MMsgFormat&) {}
    const char* GetCharArray(uint64_t& length, bool& terminated) const
    {
        terminated = true;
        length = 3;
        return "Ptr";
    }
    void SetCharArray(const char*, uint64_t, bool) {}
    void Clear() {}
    bool operator==(const MPointer&) const { return true; }
    bool operator!=(const MPointer&) const { return false; }
    bool operator<(const MPointer&) const { return false; }

private:
    T* mPointer;
};

// No grid column.
template <class T> MInterface* MNewInterface(MPointer<T>*)
{
    return nullptr;
}

// Static walks count the pointer without describing it: titles have no column for it.
template <> inline void MWalkStaticValue<MPointer<const void>>(MStaticFormat& format)
{
    format.SkipAttribute();
}
