#pragma once

#include <cstdint>
#include <string>

class MDescFormat;
class MMsgFormat;
class MInterface;

// Field descriptor: hands one field of a record to a format. Each operation forwards to
// the value type's own code.
class MObjectFunction
{
public:
    virtual ~MObjectFunction();

    virtual void GetDescFormat(MDescFormat& format, const std::string& path) = 0;
    virtual void SetDescFormat(MDescFormat& format, const std::string& path) = 0;
    virtual void GetMsgFormat(MMsgFormat& format) = 0;
    virtual void SetMsgFormat(MMsgFormat& format) = 0;
    virtual MInterface* GetInterface() = 0;
    virtual const char* GetCharArray(uint64_t& length, bool& terminated) const = 0;
    virtual void SetCharArray(const char* text, uint64_t length, bool terminated) = 0;
    virtual void* Get() = 0;
    virtual void Set(void* value) = 0;
    virtual bool IsEqual(const void* value) = 0;
    virtual void Clear() = 0;
    virtual MObjectFunction* GetCopy() const = 0;
};

// Creates the grid column of a field (see MTInterface.h); value types whose column is
// another type's overload it.
template <class T> MInterface* MNewInterface(T* field);

// Field descriptor of value type T, bound to one field (not owned). T supplies the
// members GetDescFormat, SetDescFormat, GetMsgFormat, SetMsgFormat, GetCharArray,
// SetCharArray, Clear and operator==; kinds without them specialise this template.
template <class T> class MTObjectFunction : public MObjectFunction
{
public:
    explicit MTObjectFunction(T* value) : mValue(value) {}

    void GetDescFormat(MDescFormat& format, const std::string& path) override
    {
        mValue->GetDescFormat(format, path);
    }
    void SetDescFormat(MDescFormat& format, const std::string& path) override
    {
        mValue->SetDescFormat(format, path);
    }
    void GetMsgFormat(MMsgFormat& format) override { mValue->GetMsgFormat(format); }
    void SetMsgFormat(MMsgFormat& format) override { mValue->SetMsgFormat(format); }
    MInterface* GetInterface() override { return MNewInterface(mValue); }
    const char* GetCharArray(uint64_t& length, bool& terminated) const override
    {
        return mValue->GetCharArray(length, terminated);
    }
    void SetCharArray(const char* text, uint64_t length, bool terminated) override
    {
        mValue->SetCharArray(text, length, terminated);
    }
    void* Get() override { return mValue; }
    void Set(void* value) override { mValue = static_cast<T*>(value); }
    bool IsEqual(const void* value) override { return *mValue == *static_cast<const T*>(value); }
    void Clear() override { mValue->Clear(); }
    MObjectFunction* GetCopy() const override { return new MTObjectFunction<T>(mValue); }

private:
    T* mValue;
};
