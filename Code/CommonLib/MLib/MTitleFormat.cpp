/*
 * Builds titles from the callbacks of a class walk. ClassStart pushes a context whose attribute
 * counter starts at 0, NameNext writes the next attribute name into mPath, AddFunction stores the
 * resulting path text, and ClassEnd pops the context.
 */
#include "MTitleFormat.h"

#include "MObjectClassFunction.h"
#include "MStaticFunction.h"

MTitleFormat::MTitleFormat() : mPath('.', 200) {}
MTitleFormat::~MTitleFormat() = default;
MCSVTitleFormat::~MCSVTitleFormat() = default;

void MTitleFormat::AddFunction(MStaticFunction&)
{
    Add(mPath.mText);
}

void MTitleFormat::ClassStart(MStaticClassFunction& descriptor)
{
    mContexts.emplace_back(&descriptor, 0);
}

void MTitleFormat::ClassEnd()
{
    if (!mContexts.empty())
        mContexts.pop_back();
}

void MTitleFormat::NameNext()
{
    if (mContexts.empty())
        return;
    auto& context = mContexts.back();
    // The stack depth is the path level, so with two open contexts the name goes in at level 2.
    mPath.AddCharArray(mContexts.size(), context.first->GetAttribut(context.second));
    ++context.second;
}

bool MTitleFormat::ClassAttribute()
{
    // MCSVTitleFormat's loop overrides leave mLoopDepth at 0, so there attributes inside loops
    // pass this test.
    if (mLoopDepth != 0)
        return false;
    NameNext();
    return true;
}

void MTitleFormat::Reset()
{
    mTitles.clear();
    mVisibility.clear();
    mMaxLen = 0;
}

void MTitleFormat::Add(const std::string& title)
{
    mTitles.push_back(title);
    if (title.size() > mMaxLen)
        mMaxLen = title.size();
    // A repeated title is listed twice but shares one map entry.
    mVisibility[title] = true;
}

const char* MTitleFormat::get_Value(uint64_t index, uint64_t& length) const
{
    if (index >= mTitles.size())
    {
        length = 0;
        return "";
    }
    length = mTitles[index].size();
    return mTitles[index].c_str();
}

bool MCSVTitleFormat::LoopItem()
{
    NameNext();
    return true;
}

std::string MCSVTitleFormat::get_Titles() const
{
    std::string line;
    for (const std::string& title : mTitles)
    {
        if (!line.empty() && !mSeparator.empty())
            line += mSeparator;
        line += title;
    }
    return line;
}

void MStaticFunctionAddTitle(MTitleFormat& format, const std::string& path)
{
    format.Add(path);
}
