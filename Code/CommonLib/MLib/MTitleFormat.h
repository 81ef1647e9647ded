#pragma once
// Column titles of a record class, collected by its static walk: one dotted attribute path
// per field, with a visibility map and the longest title length. MCSVTitleFormat also names
// the element fields of loops and joins the titles into one header line.

#include "MStaticFormat.h"
#include "MStringDepth.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

class MTitleFormat : public MStaticFormat
{
public:
    MTitleFormat();
    ~MTitleFormat() override;

    void AddFunction(MStaticFunction& function) override;
    void ClassStart(MStaticClassFunction& descriptor) override;
    bool ClassAttribute() override;
    void ClassEnd() override;
    // Loops add no titles: their attribute is named but their fields are never reached.
    void LoopStart(MStaticClassFunction&) override { ++mLoopDepth; }
    bool LoopItem() override { return false; }
    void LoopEnd() override { --mLoopDepth; }
    // Empties the titles, the visibility map and the longest length.
    void Reset() override;

    // Adds a title, marks it visible and keeps the longest length.
    void Add(const std::string& title);

    const std::vector<std::string>& get_Titles() const { return mTitles; }
    std::map<std::string, bool>& get_TitlesVisibility() { return mVisibility; }
    // Characters and length of title number index; an index beyond the titles gives an
    // empty text.
    const char* get_Value(uint64_t index, uint64_t& length) const;
    // A title not yet in the map is entered as not visible.
    bool IsTitleVisible(const std::string& title) { return mVisibility[title]; }
    uint64_t GetTitleMaxLen() const { return mMaxLen; }
    uint64_t GetSize() const { return mTitles.size(); }

protected:
    // Names the next attribute of the innermost class or loop at the path level of its depth.
    void NameNext();

    std::vector<std::string> mTitles;
    std::map<std::string, bool> mVisibility;
    MStringDepth mPath;
    uint64_t mMaxLen = 0;
    uint64_t mLoopDepth = 0;
    std::vector<std::pair<MStaticClassFunction*, uint64_t>> mContexts;
};

class MCSVTitleFormat : public MTitleFormat
{
public:
    explicit MCSVTitleFormat(const std::string& separator) : mSeparator(separator) {}
    ~MCSVTitleFormat() override;

    // The one element of a loop is walked and named under the loop's first item name.
    void LoopStart(MStaticClassFunction& descriptor) override { mContexts.emplace_back(&descriptor, 0); }
    bool LoopItem() override;
    void LoopEnd() override { mContexts.pop_back(); }

    // All titles joined by the separator.
    std::string get_Titles() const;
    const std::vector<std::string>& get_TitleList() const { return mTitles; }
    const std::string& GetSeparator() const { return mSeparator; }

private:
    std::string mSeparator;
};
