#pragma once

#include "MStaticFormat.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// Collector of the column titles of a record class (static walk).
class MTitleFormat : public MStaticFormat
{
public:
    MTitleFormat();
    ~MTitleFormat() override;

    void AddFunction(MStaticFunction& function) override;
    void ClassStart(MStaticClassFunction&) override {}
    bool ClassAttribute() override { return true; }
    void ClassEnd() override {}
    void LoopStart(MStaticClassFunction&) override {}
    bool LoopItem() override { return false; }
    void LoopEnd() override {}
    void Reset() override;

    // Adds a title, marks it visible and keeps the longest length.
    void Add(const std::string& title);

    const std::vector<std::string>& get_Titles() const { return mTitles; }
    std::map<std::string, bool>& get_TitlesVisibility() { return mVisibility; }
    uint64_t GetTitleMaxLen() const { return mMaxLen; }
    uint64_t GetSize() const { return mTitles.size(); }

protected:
    std::vector<std::string> mTitles;
    std::map<std::string, bool> mVisibility;
    std::string mCurrentPath;
    uint64_t mMaxLen = 0;
};
