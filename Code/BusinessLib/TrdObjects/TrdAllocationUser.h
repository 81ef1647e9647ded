#pragma once
// Allocation user: the user's firm and trader, name, password and access mode.

#include "MZString.h"
#include "TrdBaseBusiness.h"
#include "TrdBaseObject.h"
#include "TrdFirmName.h"

#include <cstring>
#include <string>

// A password of at most 20 characters. The wire carries it; every text form (description,
// grid cell, character array, CSV and tag=value) shows one constant mask instead, and reading
// the mask back leaves the password unchanged.
class TrdPassword : public MZString<20, MValAccept>
{
public:
    using MZString::MZString;
    TrdPassword() = default;

    static constexpr const char* kMask = "********";

    const char* GetCharArray(uint64_t& length, bool& terminated) const
    {
        length = std::strlen(kMask);
        terminated = true;
        return kMask;
    }
    void SetCharArray(const char* text, uint64_t length, bool)
    {
        if (length == std::strlen(kMask) && std::memcmp(text, kMask, length) == 0)
            return;
        Assign(text, length);
    }
    void GetDescFormat(MDescFormat& format, const std::string& path) const { format.Add(path, kMask); }
    void SetDescFormat(MDescFormat& format, const std::string& path)
    {
        const std::string text = format.Retrieve(path);
        SetCharArray(text.data(), text.size(), true);
    }
    void InterfaceSet(const char* text)
    {
        if (text)
            SetCharArray(text, std::strlen(text), true);
    }
};

// Column titles describe the password as the text it stores.
template <> struct MStaticWalkType<TrdPassword>
{
    using type = MZString<20, MValAccept>;
};

class TrdAllocationUser : public TrdBaseObject
{
public:
#define TRDALLOCATIONUSER_FIELDS(X)                                                                          \
    X((TrdFirmName), FirmName, "109")                                                                        \
    X((::MemTblIdentifier), FirmUniqueId, nullptr)                                                           \
    X((TrdTraderName), TraderName, "76")                                                                     \
    X((::MemTblIdentifier), TraderUniqueId, nullptr)                                                         \
    X((MRPString<10, ' ', MValAccept>), UserName, "2141")                                                    \
    X((TrdPassword), Password, nullptr)                                                                      \
    X((TypeTrdAccessMode), AccessMode, "5078")
    M_TRD_DEFAULT_CONSTRUCTOR(TrdAllocationUser)
    M_TRD_RECORD(TrdAllocationUser, TRDALLOCATIONUSER_FIELDS, MTObjectClassFunction)
#undef TRDALLOCATIONUSER_FIELDS
};
