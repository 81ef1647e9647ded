#pragma once
// Tag=value text: entries of a decimal tag, "=", the value and ";". MTagBuffer learns the tagged
// attributes of a record class from its static walk, finds their entries in a text and writes
// values into it; MTagReader reads a record's tagged fields from the entries, in walk order.

#include "MObjectFormat.h"
#include "MStaticFormat.h"

#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>

class MObjectFunction;

class MTagBuffer : public MStaticFormat
{
public:
    static constexpr int64_t None = -1;

    struct Context
    {
        MStaticClassFunction* mClass;
        uint64_t mNext;
    };
    struct TagInfo
    {
        int32_t mTag;
        uint64_t mEntryPos = 0; // start of the tag text
        uint64_t mValuePos = 0; // 0: absent from the text
        uint64_t mValueLen = 0;
        int64_t mNext = None; // the entry that follows in the text
    };

    MTagBuffer();
    ~MTagBuffer() override;

    void ClassStart(MStaticClassFunction& descriptor) override { mContexts.push_back({&descriptor, 0}); }
    bool ClassAttribute() override;
    void ClassEnd() override;
    void LoopStart(MStaticClassFunction&) override { ++mLoopDepth; }
    bool LoopItem() override { return false; }
    void LoopEnd() override;

    // Locates the entries of the known tags in the text, which must outlive the buffer's use.
    void Scan(std::string& text);
    // Writes the field's value into the text as the entry of registered entry `entry`; a blank value
    // removes the entry. A value holding ';' or an unknown entry is refused with an error record.
    void Get(MObjectFunction& function, uint64_t entry);
    // Each entry as tag "[" value "] ", then a line feed.
    void Print(std::ostream& out) const;

    const std::vector<TagInfo>& GetTags() const { return mTags; }
    const std::string* GetText() const { return mText; }

private:
    void Unlink(uint64_t entry);
    void Link(uint64_t entry);
    void Shift(int64_t from, int64_t delta);

    std::vector<Context> mContexts;
    std::vector<TagInfo> mTags;
    std::map<int32_t, uint64_t> mTagIndex;
    uint64_t mLoopDepth = 0;
    int64_t mFirst = None;
    int64_t mLast = None;
    std::string* mText = nullptr;
};

// Reads one record: the n-th tagged attribute of the walk takes the value of the buffer's n-th
// entry. Attributes are counted where the walk names them (ClassAttribute), as the buffer's static
// walk counts them, so a nested record or a passed-over attribute keeps later fields in step.
class MTagReader : public MObjectFormat
{
public:
    struct Context
    {
        MObjectClassFunction* mClass;
        uint64_t mNext;
    };

    MTagReader();
    ~MTagReader() override;

    void ClassStart(MObjectClassFunction& descriptor) override { mContexts.push_back({&descriptor, 0}); }
    bool ClassAttribute() override;
    void ClassEnd() override;
    void AddFunction(MObjectFunction& function) override;

    // Walk the record class into it, then Scan the text, before the record is walked into the reader.
    MTagBuffer& GetTagBuffer() { return mBuffer; }

private:
    std::vector<Context> mContexts;
    uint64_t mNextEntry = 0;
    // Entry of the attribute just named, for the field that follows; None when it has no tag.
    int64_t mPendingEntry = MTagBuffer::None;
    MTagBuffer mBuffer;
};
