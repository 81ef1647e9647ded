#include "MDescFormat.h"

#include "MObjectFunction.h"

#include <cstdio>

MDescFormat::MDescFormat(const std::string& separator, uint64_t nameWidth, bool verbose)
    : MObjectFormat(true, true), mSeparator(separator), mVerbose(verbose), mNameWidth(nameWidth)
{
}

MDescFormat::~MDescFormat() = default;

void MDescFormat::AddFunction(MObjectFunction& function)
{
    if (mImport)
        function.GetDescFormat(*this, mCurrentPath);
    else
        function.SetDescFormat(*this, mCurrentPath);
}

void MDescFormat::Reset()
{
    if (mOutput)
        mOutput->clear();
}

char* MDescFormat::GetBuffer() { return mOutput ? mOutput->data() : nullptr; }

uint64_t MDescFormat::GetBufferLen() { return mOutput ? mOutput->size() : 0; }

void MDescFormat::set_Stream(std::string& output) { mOutput = &output; }

void MDescFormat::Initialise(const std::string& root, bool import)
{
    mImport = import;
    mCurrentPath = root;
}

void MDescFormat::Add(const std::string& path, const std::string& value)
{
    if (!mOutput)
    {
        std::printf("%-*s [%s]%s", static_cast<int>(mNameWidth), path.c_str(), value.c_str(), mSeparator.c_str());
        return;
    }
    if (!mOutput->empty() && !mSeparator.empty())
        mOutput->append(mSeparator);
    mOutput->append(path);
    const int64_t fill = static_cast<int64_t>(mNameWidth) - static_cast<int64_t>(path.size());
    if (fill > 0)
        mOutput->append(static_cast<size_t>(fill), ' ');
    mOutput->append(" [");
    mOutput->append(value);
    mOutput->append("]");
}

std::string MDescFormat::Retrieve(const std::string& path)
{
    mFound = false;
    if (!mOutput)
        return std::string();
    size_t start = 0;
    if (mOutput->compare(0, path.size(), path) != 0)
    {
        const size_t at = mOutput->find(mSeparator + path);
        if (at == std::string::npos)
            return std::string();
        start = at + mSeparator.size();
    }
    const size_t open = mOutput->find('[', start);
    if (open == std::string::npos)
        return std::string();
    const size_t close = mOutput->find(']', open);
    if (close == std::string::npos)
        return std::string();
    mFound = true;
    return mOutput->substr(open + 1, close - open - 1);
}
