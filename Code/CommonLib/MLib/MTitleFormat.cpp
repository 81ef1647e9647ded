#include "MTitleFormat.h"

#include "MStaticFunction.h"

MTitleFormat::MTitleFormat() = default;
MTitleFormat::~MTitleFormat() = default;

void MTitleFormat::AddFunction(MStaticFunction&) { Add(mCurrentPath); }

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
    mVisibility[title] = true;
}

void MStaticFunctionAddTitle(MTitleFormat& format, const std::string& path) { format.Add(path); }
