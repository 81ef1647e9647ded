#pragma once

#include <cstdint>

class MObjectFunction;
class MObjectClassFunction;

// Visitor that a record's instance walk (ObjectIterator) drives: every field is handed
// over through a field descriptor, every record and array through a class descriptor.
class MObjectFormat
{
public:
    MObjectFormat(bool clearAtEnd, bool import) : mClearAtEnd(clearAtEnd), mImport(import) {}
    virtual ~MObjectFormat();

    virtual void AddFunction(MObjectFunction&) {}
    virtual void ClassStart(MObjectClassFunction&) {}
    virtual bool ClassAttribute() { return true; }
    virtual void SkipAttribute() {}
    virtual void ClassEnd() {}
    virtual void LoopStart(MObjectClassFunction&) {}
    virtual bool LoopItem() { return true; }
    virtual void LoopEnd() {}
    virtual void LoopItemStart(MObjectClassFunction&) {}
    virtual void LoopItemEnd(MObjectClassFunction&) {}
    virtual void Reset() {}
    virtual void Init(char*, unsigned long long) {}
    virtual void EndRecord() {}
    virtual char* GetBuffer() { return nullptr; }
    virtual uint64_t GetBufferLen() { return 0; }
    virtual bool GetClearAtEnd() const { return mClearAtEnd; }
    virtual bool& SetClearAtEnd() { return mClearAtEnd; }
    virtual bool GetImport() const { return mImport; }
    virtual bool& SetImport() { return mImport; }
    // The most elements that a loop count just read may ask for: a reader of text bounds it by
    // the input left after the count. No bound by default.
    virtual uint64_t LoopCountLimit() const { return UINT64_MAX; }

protected:
    // true: remaining fields are cleared when a read source ends early.
    bool mClearAtEnd;
    // true: values go out of the record (writers); false: into it (readers).
    bool mImport;
};
