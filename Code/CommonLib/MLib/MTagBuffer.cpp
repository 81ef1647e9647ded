/*
 * Keeps a table of a record class's tagged attributes in step with a text of tag=value; entries,
 * so that single values can be replaced, removed or appended in place. The static walk must fill
 * mTags first; Scan then notes where the known tags lie, and Get and Print work on those
 * positions. Entries present in the text form a chain in text order, so an edit has to move just
 * the positions behind it. The reader numbers tagged attributes the same way and hands each field
 * the characters of its entry.
 */
#include "MTagBuffer.h"

#include "MError.h"
#include "MIntX.h"
#include "MObjectClassFunction.h"
#include "MObjectFunction.h"
#include "MSourcePath.h"

#include <cstring>

namespace
{
// A tag text as a signed decimal by the integer type's lenient rules; an empty text gives `empty`.
int32_t TagOf(const char* text, uint64_t length, int32_t empty)
{
    if (length == 0)
        return empty;
    MIntX<int32_t, 2147483647, -2147483647 - 1, 0> tag;
    tag.SetCharArray(text, length, false);
    return tag.Get();
}
} // namespace

MTagBuffer::MTagBuffer() = default;

MTagBuffer::~MTagBuffer() = default;

bool MTagBuffer::ClassAttribute()
{
    // Attributes inside a loop get no entry, and they are turned away before the class counter
    // moves.
    if (mLoopDepth != 0)
        return false;
    if (mContexts.empty())
        return true;
    Context& context = mContexts.back();
    // The counter moves for untagged attributes too, because it is the attribute's index in the
    // class.
    const char* text = context.mClass->GetTag(context.mNext++);
    if (text == nullptr)
        return true;
    const int32_t tag = TagOf(text, std::strlen(text), -1);
    TagInfo info;
    info.mTag = tag;
    mTags.push_back(info);
    // A repeated tag still gets its own entry, which keeps entry numbers equal to the reader's
    // count. The index holds the first one, so Scan leaves the later one absent. Tag -1, the
    // result of an empty tag text, is not indexed.
    if (tag != -1 && !mTagIndex.emplace(tag, mTags.size() - 1).second)
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO, "Duplicate tag %d", tag);
    return true;
}

void MTagBuffer::ClassEnd()
{
    if (!mContexts.empty())
        mContexts.pop_back();
}

void MTagBuffer::LoopEnd()
{
    if (mLoopDepth != 0)
        --mLoopDepth;
}

// Links run forward, so the predecessor is found by walking from mFirst. Taking 2 out of the chain
// 0, 2, 1 leaves 0, 1; taking out the last entry moves mLast back to its predecessor, or to None.
void MTagBuffer::Unlink(uint64_t entry)
{
    const int64_t self = static_cast<int64_t>(entry);
    int64_t previous = None;
    for (int64_t i = mFirst; i != None && i != self; i = mTags[i].mNext)
        previous = i;
    if (previous == None)
    {
        if (mFirst == self)
            mFirst = mTags[entry].mNext;
    }
    else
        mTags[previous].mNext = mTags[entry].mNext;
    if (mLast == self)
        mLast = previous;
    mTags[entry].mNext = None;
}

// Appends at the end, so entries must be linked by rising text position; Shift relies on that
// order.
void MTagBuffer::Link(uint64_t entry)
{
    mTags[entry].mNext = None;
    if (mLast == None)
        mFirst = static_cast<int64_t>(entry);
    else
        mTags[mLast].mNext = static_cast<int64_t>(entry);
    mLast = static_cast<int64_t>(entry);
}

// With tags 35 and 49 known, 35=D;49=A; gives entry positions 0 and 5 and value positions 3 and 8.
// Unknown tags stay in the text without an entry, and the last entry may lack its semicolon.
void MTagBuffer::Scan(std::string& text)
{
    for (TagInfo& info : mTags)
    {
        info.mValuePos = 0;
        info.mValueLen = 0;
        info.mNext = None;
    }
    mFirst = mLast = None;
    mText = &text;
    uint64_t pos = 0;
    while (pos < text.size())
    {
        const uint64_t equal = text.find('=', pos);
        if (equal == std::string::npos)
            break;
        const uint64_t semicolon = text.find(';', equal + 1);
        const uint64_t end = semicolon == std::string::npos ? text.size() : semicolon;
        const int32_t tag = TagOf(text.data() + pos, equal - pos, 0);
        const auto found = mTagIndex.find(tag);
        if (found != mTagIndex.end())
        {
            const uint64_t entry = found->second;
            TagInfo& info = mTags[entry];
            // A tag seen again moves to its later place; the chain keeps each entry once.
            if (info.mValuePos != 0)
                Unlink(entry);
            info.mEntryPos = pos;
            // An '=' stands before the value, so this is at least 1 and 0 stays free to mean
            // absent.
            info.mValuePos = equal + 1;
            info.mValueLen = end - (equal + 1);
            Link(entry);
        }
        if (semicolon == std::string::npos)
            break;
        pos = semicolon + 1;
    }
}

void MTagBuffer::Shift(int64_t from, int64_t delta)
{
    for (int64_t i = from; i != None; i = mTags[i].mNext)
    {
        mTags[i].mEntryPos = static_cast<uint64_t>(static_cast<int64_t>(mTags[i].mEntryPos) + delta);
        mTags[i].mValuePos = static_cast<uint64_t>(static_cast<int64_t>(mTags[i].mValuePos) + delta);
    }
}

void MTagBuffer::Get(MObjectFunction& function, uint64_t entry)
{
    if (mText == nullptr || entry >= mTags.size())
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "Tag entry %llu unknown, value not written",
               static_cast<unsigned long long>(entry));
        return;
    }
    uint64_t length = 0;
    bool terminated = false;
    const char* value = function.GetCharArray(length, terminated);
    if (value == nullptr)
        length = 0;
    // A value of nothing but spaces shrinks to length 0 here and so removes the entry.
    while (length > 0 && *value == ' ')
    {
        ++value;
        --length;
    }
    TagInfo& info = mTags[entry];
    if (length > 0 && std::memchr(value, ';', length) != nullptr)
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "Tag %d value holds ';', value not written", info.mTag);
        return;
    }
    std::string& text = *mText;
    if (length == 0)
    {
        if (info.mValuePos == 0)
            return;
        // The semicolon goes with the entry: removing 35 from 35=D;49=A; erases 5 characters, and
        // the entry position of 49 drops from 5 to 0.
        uint64_t end = info.mValuePos + info.mValueLen;
        if (end < text.size() && text[end] == ';')
            ++end;
        const uint64_t removed = end - info.mEntryPos;
        text.erase(info.mEntryPos, removed);
        // Read before Unlink, which resets mNext.
        const int64_t next = info.mNext;
        Unlink(entry);
        Shift(next, -static_cast<int64_t>(removed));
        info.mValuePos = 0;
        info.mValueLen = 0;
        return;
    }
    if (info.mValuePos != 0)
    {
        text.replace(info.mValuePos, info.mValueLen, value, length);
        // Replacing D by ABC gives 2, added to the positions of the entries behind this one.
        const int64_t delta = static_cast<int64_t>(length) - static_cast<int64_t>(info.mValueLen);
        info.mValueLen = length;
        Shift(info.mNext, delta);
        return;
    }
    // A last entry without its ';' gets one, so that the new entry stays apart.
    if (!text.empty() && text.back() != ';')
        text.push_back(';');
    info.mEntryPos = text.size();
    text.append(std::to_string(info.mTag)).push_back('=');
    info.mValuePos = text.size();
    info.mValueLen = length;
    text.append(value, length).push_back(';');
    Link(entry);
}

void MTagBuffer::Print(std::ostream& out) const
{
    for (const TagInfo& info : mTags)
    {
        out << info.mTag << '[';
        if (info.mValuePos != 0 && mText != nullptr)
            out.write(mText->data() + info.mValuePos, static_cast<std::streamsize>(info.mValueLen));
        out << "] ";
    }
    out << '\n';
}

MTagReader::MTagReader() : MObjectFormat(true, false) {}

MTagReader::~MTagReader() = default;

void MTagReader::ClassEnd()
{
    if (!mContexts.empty())
        mContexts.pop_back();
}

bool MTagReader::ClassAttribute()
{
    mPendingEntry = MTagBuffer::None;
    if (mContexts.empty())
        return true;
    Context& context = mContexts.back();
    if (context.mClass->GetTag(context.mNext++) != nullptr)
        mPendingEntry = static_cast<int64_t>(mNextEntry++);
    return true;
}

void MTagReader::AddFunction(MObjectFunction& function)
{
    // One field uses the entry up; another field before the next ClassAttribute gets an empty
    // text.
    const int64_t entry = mPendingEntry;
    mPendingEntry = MTagBuffer::None;
    const auto& tags = mBuffer.GetTags();
    const std::string* text = mBuffer.GetText();
    const uint64_t index = static_cast<uint64_t>(entry);
    if (entry != MTagBuffer::None && index < tags.size() && tags[index].mValuePos != 0 && text != nullptr)
        function.SetCharArray(text->data() + tags[index].mValuePos, tags[index].mValueLen, false);
    else
        function.SetCharArray("", 0, false);
}
