#pragma once

#include <cstdint>
#include <string>

// Class descriptor of an instance walk: names and tags of the attributes of the record
// (or array) being walked. Built on the walk's stack for the duration of one call.
class MObjectClassFunction
{
public:
    virtual ~MObjectClassFunction();

    virtual const char* GetAttribut(uint64_t i) = 0;
    virtual uint64_t GetAttributeLength(uint64_t) { return 0; }
    virtual const char* GetTag(uint64_t) { return nullptr; }
    virtual uint64_t GetTagLength(uint64_t) { return 0; }
    virtual std::string GetTagIndex(uint64_t) { return std::string(); }
    virtual bool IsZeroOffsetTag() { return false; }
    virtual bool UseParentContext() { return false; }
    virtual bool HasFixmlData() { return false; }
    virtual const char* GetFixmlRootElementType() { return nullptr; }
    virtual uint64_t GetFixmlRootElementTypeLength() { return 0; }
    virtual bool IsFixmlAttribute(uint64_t) { return false; }
    virtual const char* GetFixmlName(uint64_t) { return nullptr; }
    virtual uint64_t GetFixmlNameLength(uint64_t) { return 0; }
};

// Class descriptor of a static walk (no instance).
class MStaticClassFunction
{
public:
    virtual ~MStaticClassFunction();

    virtual const char* GetAttribut(uint64_t i) = 0;
    virtual const char* GetTag(uint64_t) { return nullptr; }
};

// Decimal text of i, kept for the life of the process (names of array items).
const char* MLoopIndexName(uint64_t i);

// Descriptor of record class X bound to an instance. X supplies the static tables
// GetAttribut(i) and GetTag(i).
template <class X> class MTObjectClassFunction : public MObjectClassFunction
{
public:
    explicit MTObjectClassFunction(X* object) : mObject(object) {}
    const char* GetAttribut(uint64_t i) override { return X::GetAttribut(i); }
    const char* GetTag(uint64_t i) override { return X::GetTag(i); }

protected:
    X* mObject;
};

// As MTObjectClassFunction, for classes that also give attribute lengths.
template <class X> class MTObjectClassFunctionWithLength : public MTObjectClassFunction<X>
{
public:
    using MTObjectClassFunction<X>::MTObjectClassFunction;
    uint64_t GetAttributeLength(uint64_t i) override { return X::GetAttributeLength(i); }
    uint64_t GetTagLength(uint64_t i) override
    {
        const char* tag = X::GetTag(i);
        return tag ? std::char_traits<char>::length(tag) : 0;
    }
};

template <class X> class MTStaticClassFunction : public MStaticClassFunction
{
public:
    const char* GetAttribut(uint64_t i) override { return X::GetAttribut(i); }
    const char* GetTag(uint64_t i) override { return X::GetTag(i); }
};

// Loop descriptor of a container C. A growable array names item 0 "Size" and item i by
// i; a fixed array names item i (from 0) by i. C::msHasCount tells which.
template <class C> class MTLoopObjectClassFunction : public MObjectClassFunction
{
public:
    explicit MTLoopObjectClassFunction(C* container) : mContainer(container) {}
    const char* GetAttribut(uint64_t i) override
    {
        if constexpr (C::msHasCount)
            return i == 0 ? "Size" : MLoopIndexName(i);
        else
            return MLoopIndexName(i);
    }
    bool UseParentContext() override { return true; }

private:
    C* mContainer;
};

template <class C> class MTLoopStaticClassFunction : public MStaticClassFunction
{
public:
    const char* GetAttribut(uint64_t i) override
    {
        if constexpr (C::msHasCount)
            return i == 0 ? "Size" : MLoopIndexName(i);
        else
            return MLoopIndexName(i);
    }
};
