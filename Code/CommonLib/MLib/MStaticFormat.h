/*
 * Declares the callbacks that a class walk makes: the class, attribute and loop steps must be
 * implemented, while the others default to doing nothing or to returning null or 0.
 */
#pragma once

#include <cstdint>

// Forward declarations are enough here, because the callbacks take these types only by reference.
class MStaticFunction;
class MStaticClassFunction;

// Visitor that a record's class walk (StaticIterator) drives, without an instance.
class MStaticFormat
{
public:
    virtual ~MStaticFormat();

    virtual void AddFunction(MStaticFunction&) {}
    virtual void ClassStart(MStaticClassFunction&) = 0;
    virtual bool ClassAttribute() = 0;
    virtual void SkipAttribute() {}
    virtual void ClassEnd() = 0;
    virtual void LoopStart(MStaticClassFunction&) = 0;
    virtual bool LoopItem() = 0;
    virtual void LoopEnd() = 0;
    virtual void Reset() {}
    virtual void Init(char*, unsigned long long) {}
    virtual void EndRecord() {}
    virtual char* GetBuffer() { return nullptr; }
    virtual uint64_t GetBufferLen() { return 0; }
};
