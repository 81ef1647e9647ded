/*
 * Takes a grouped tag=value text apart into a tree of containers and then serves an object walk
 * from it. Initialize must run before the walk: it fills container 0 with the outermost fields and
 * adds one container per group element, listed under the group's tag in the parent container.
 * During the walk LoopStart, LoopItem and LoopEnd move mLevel and choose the container, while
 * ClassAttribute supplies the tag that AddFunction looks up there. Values are pointers into the
 * caller's text, which must therefore live until the walk is over.
 */
#include "MTagBulkReader.h"

#include "AToI.h"
#include "MObjectClassFunction.h"
#include "MObjectFunction.h"

#include <cstring>

namespace
{
uint32_t TagNumber(const char* text)
{
    return text != nullptr ? AToIx::GetUnsigned(text, std::strlen(text)) : 0;
}

// A number text: a leading digit reads the whole text, a leading sign the rest with the sign
// applied; `valid` is false for any other first character.
int64_t SignedNumber(const char* text, uint64_t length, bool& valid)
{
    valid = true;
    if (length == 0)
    {
        valid = false;
        return 0;
    }
    if (text[0] >= '0' && text[0] <= '9')
        return AToIx::GetUnsigned(text, length);
    if (text[0] == '+' || text[0] == '-')
    {
        const int64_t value = AToIx::GetUnsigned(text + 1, length - 1);
        return text[0] == '-' ? -value : value;
    }
    valid = false;
    return 0;
}
} // namespace

MTagBulkBase::~MTagBulkBase() = default;

bool MTagBulkBase::ClassAttribute()
{
    // A tag not yet used up is kept and the counter stands still; AddFunction, LoopItem,
    // SkipAttribute and Init are what clear it.
    if (mPendingTag == nullptr && !mContexts.empty())
    {
        ClassContext& context = mContexts.back();
        mPendingTag = context.mClass->GetTag(context.mNext++);
    }
    return true;
}

void MTagBulkBase::SkipAttribute()
{
    // The passed-over attribute is still counted, so the next one gets its own tag.
    if (!mContexts.empty())
        ++mContexts.back().mNext;
    mPendingTag = nullptr;
}

void MTagBulkBase::ClassEnd()
{
    if (!mContexts.empty())
        mContexts.pop_back();
}

const MTagBulkReader::TagData MTagBulkReader::TagData::msEmptyTagData;
const MTagBulkReader::TagContainer MTagBulkReader::TagContainer::msEmptyTagContainer;

MTagBulkReader::MTagBulkReader()
{
    Clear();
}

MTagBulkReader::~MTagBulkReader() = default;

void MTagBulkReader::Clear()
{
    mContainers.clear();
    // Container 0 is the root; a default Level points at index 0, so it has to exist before any
    // parsing.
    mContainers.push_back(std::make_unique<TagContainer>());
    for (Level& level : mLevels)
        level = Level{};
    mLevel = 0;
}

uint64_t MTagBulkReader::NewContainer()
{
    mContainers.push_back(std::make_unique<TagContainer>());
    return mContainers.size() - 1;
}

// For 3091=73;11=A;3093=1;11=B;3092=1; the root holds tag 73 with elements 1 and 2, container 1
// holds 11=A and container 2 holds 11=B. Where parsing stops early, what was read up to there
// remains.
void MTagBulkReader::Initialize(const char* text, uint64_t count)
{
    Clear();
    mPendingTag = nullptr;
    mTextEnd = text != nullptr ? text + count : nullptr;
    mBytesAfterValue = 0;
    uint64_t pos = 0;
    while (text != nullptr && pos < count)
    {
        const char* start = text + pos;
        const char* equal = static_cast<const char*>(std::memchr(start, '=', count - pos));
        // An entry without '=' or with an empty tag ends the parse, and so does one without its
        // closing semicolon.
        if (equal == nullptr || equal == start)
            break;
        const uint64_t valuePos = equal + 1 - text;
        const char* semicolon = static_cast<const char*>(std::memchr(equal + 1, ';', count - valuePos));
        if (semicolon == nullptr)
            break;
        pos = semicolon + 1 - text;
        bool valid = false;
        const int64_t tag = SignedNumber(start, equal - start, valid);
        // The position has already moved on, so an entry with a bad tag is skipped and parsing
        // goes on behind it.
        if (!valid || tag < 1 || tag > MaxTag)
            continue;
        const char* value = equal + 1;
        const uint64_t length = semicolon - value;
        if (tag == OpenGroup)
        {
            bool numeric = false;
            const int64_t group = SignedNumber(value, length, numeric);
            // Level 0 is the root, so groups nest three deep; a fourth open group ends the parse.
            if (mLevel + 1 >= LevelCount)
                break;
            const uint64_t container = NewContainer();
            Level& parent = mLevels[mLevel];
            // The parent level remembers the tag because NextElement, which carries none, adds its
            // container to the same group.
            parent.mGroupTag = static_cast<uint32_t>(numeric ? group : 0);
            mContainers[parent.mContainer]->AddBulkItem(parent.mGroupTag, container);
            mLevels[++mLevel].mContainer = container;
        }
        else if (tag == NextElement)
        {
            if (mLevel == 0)
                break;
            const uint64_t container = NewContainer();
            const Level& parent = mLevels[mLevel - 1];
            mContainers[parent.mContainer]->AddBulkItem(parent.mGroupTag, container);
            mLevels[mLevel].mContainer = container;
        }
        else if (tag == CloseGroup)
        {
            if (mLevel == 0)
                break;
            --mLevel;
        }
        else
        {
            // A tag repeated within one container keeps its last value.
            TagData& data = (*mContainers[mLevels[mLevel].mContainer])[static_cast<uint64_t>(tag)];
            data.mValue = value;
            data.mLength = length;
        }
    }
    // Groups may still be open at the end of the text, yet the walk has to start at the root.
    mLevel = 0;
}

const MTagBulkReader::TagContainer& MTagBulkReader::ContainerAt(uint64_t index) const
{
    // NoContainer is the largest index, so it ends up at the empty container.
    return index < mContainers.size() ? *mContainers[index] : TagContainer::msEmptyTagContainer;
}

const MTagBulkReader::TagContainer& MTagBulkReader::GetCurrentTagContainer() const
{
    if (mLevel >= LevelCount)
        return TagContainer::msEmptyTagContainer;
    return ContainerAt(mLevels[mLevel].mContainer);
}

const MTagBulkReader::TagContainer& MTagBulkReader::GetParentTagContainer() const
{
    if (mLevel == 0 || mLevel >= LevelCount)
        return TagContainer::msEmptyTagContainer;
    return ContainerAt(mLevels[mLevel - 1].mContainer);
}

const MTagBulkReader::TagData& MTagBulkReader::GetParentTagData() const
{
    if (mLevel == 0 || mLevel >= LevelCount)
        return TagData::msEmptyTagData;
    const TagContainer& parent = ContainerAt(mLevels[mLevel - 1].mContainer);
    const auto found = parent.find(mLevels[mLevel - 1].mGroupTag);
    return found != parent.end() ? found->second : TagData::msEmptyTagData;
}

// Keeps the number as well as the pending text, because LoopStart needs it to name the group.
bool MTagBulkReader::ClassAttribute()
{
    MTagBulkBase::ClassAttribute();
    if (mPendingTag != nullptr)
        mCurrentAttributeTag = TagNumber(mPendingTag);
    return true;
}

void MTagBulkReader::AddFunction(MObjectFunction& function)
{
    // A field without a tag is left untouched, as is one whose tag the container lacks.
    if (mPendingTag == nullptr)
        return;
    const TagContainer& container = GetCurrentTagContainer();
    const auto found = container.find(TagNumber(mPendingTag));
    mBytesAfterValue = 0;
    if (found != container.end() && found->second.mValue != nullptr)
    {
        function.SetCharArray(found->second.mValue, found->second.mLength, false);
        // For 73=2;11=A; the value of 73 ends at 4 of 10 characters, which leaves 6 as the loop
        // count limit.
        mBytesAfterValue = static_cast<uint64_t>(mTextEnd - (found->second.mValue + found->second.mLength));
    }
    mPendingTag = nullptr;
}

void MTagBulkReader::LoopStart(MObjectClassFunction& descriptor)
{
    MTagBulkBase::LoopStart(descriptor);
    if (mLevel < LevelCount)
        mLevels[mLevel].mGroupTag = mCurrentAttributeTag;
    // Counted even beyond the last level, so that each LoopEnd finds its match.
    ++mLevel;
    if (mLevel >= LevelCount)
        return; // deeper loops read from no container
    Level& level = mLevels[mLevel];
    // LoopItem increments before use, so the first item is element 0.
    level.mElement = -1;
    const TagData& group = GetParentTagData();
    // The first element is chosen already here: the tag is still pending, and T=count was stored
    // in that container, so a count read before the first LoopItem is found.
    level.mContainer = group.mElements.empty() ? NoContainer : group.mElements.front();
}

bool MTagBulkReader::LoopItem()
{
    MTagBulkBase::LoopItem();
    if (mLevel == 0 || mLevel >= LevelCount)
        return false;
    Level& level = mLevels[mLevel];
    ++level.mElement;
    const TagData& group = GetParentTagData();
    if (static_cast<uint64_t>(level.mElement) < group.mElements.size())
    {
        level.mContainer = group.mElements[level.mElement];
        return true;
    }
    level.mContainer = NoContainer;
    return false;
}

void MTagBulkReader::LoopEnd()
{
    MTagBulkBase::LoopEnd();
    if (mLevel > 0)
        --mLevel;
}
