#pragma once
// Reader of a whole record, loops included, from grouped tag=value text: 3091=T opens the group of
// the loop attribute tagged T (T=count follows), 3093 starts its next element and 3092 closes it.
// The text is first taken apart into a tree of tag containers; the object walk then reads each
// tagged field from the container of its level. Values point into the caller's text.

#include "MObjectFormat.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

// The walk's class and loop contexts and the tag of the attribute about to be read.
class MTagBulkBase : public MObjectFormat
{
public:
    struct ClassContext
    {
        MObjectClassFunction* mClass;
        uint64_t mNext;
    };

    MTagBulkBase() : MObjectFormat(true, false) {}
    ~MTagBulkBase() override;

    void ClassStart(MObjectClassFunction& descriptor) override { mContexts.push_back({&descriptor, 0}); }
    bool ClassAttribute() override;
    void SkipAttribute() override;
    void ClassEnd() override;
    void LoopStart(MObjectClassFunction& descriptor) override { mContexts.push_back({&descriptor, 0}); }
    bool LoopItem() override
    {
        mPendingTag = nullptr;
        return true;
    }
    void LoopEnd() override { ClassEnd(); }
    void Init(char*, unsigned long long) override { mPendingTag = nullptr; }

    virtual void Initialize(const char* text, uint64_t count) = 0;

protected:
    const char* mPendingTag = nullptr;
    std::vector<ClassContext> mContexts;
};

class MTagBulkReader : public MTagBulkBase
{
public:
    static constexpr uint32_t OpenGroup = 3091;
    static constexpr uint32_t CloseGroup = 3092;
    static constexpr uint32_t NextElement = 3093;
    static constexpr uint32_t MaxTag = 20100;
    static constexpr uint32_t LevelCount = 4;
    static constexpr uint64_t NoContainer = ~uint64_t(0);

    struct TagData
    {
        virtual ~TagData() = default;
        const char* mValue = nullptr; // none when the tag had no value entry
        uint64_t mLength = 0;
        std::vector<uint64_t> mElements; // containers of the group's elements, in text order
        static const TagData msEmptyTagData;
    };
    class TagContainer : public std::map<uint64_t, TagData>
    {
    public:
        void AddBulkItem(uint64_t tag, uint64_t container) { (*this)[tag].mElements.push_back(container); }
        static const TagContainer msEmptyTagContainer;
    };
    struct Level
    {
        uint64_t mContainer = 0;
        uint32_t mGroupTag = 0;
        int32_t mElement = 0;
    };

    MTagBulkReader();
    ~MTagBulkReader() override;

    void Clear();
    void Initialize(const char* text, uint64_t count) override;

    bool ClassAttribute() override;
    void AddFunction(MObjectFunction& function) override;
    void LoopStart(MObjectClassFunction& descriptor) override;
    bool LoopItem() override;
    void LoopEnd() override;
    // The bytes of the text after the value read last.
    uint64_t LoopCountLimit() const override { return mBytesAfterValue; }

    const TagContainer& GetCurrentTagContainer() const;
    const TagContainer& GetParentTagContainer() const;
    const TagData& GetParentTagData() const;
    uint32_t GetCurrentLevel() const { return mLevel; }

private:
    const TagContainer& ContainerAt(uint64_t index) const;
    uint64_t NewContainer();

    std::vector<std::unique_ptr<TagContainer>> mContainers;
    Level mLevels[LevelCount];
    uint32_t mLevel = 0; // may pass the last level entry in a walk; such levels read nothing
    uint32_t mCurrentAttributeTag = 0;
    const char* mTextEnd = nullptr;
    uint64_t mBytesAfterValue = 0;
};
