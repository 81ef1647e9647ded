/*
 * Builds one entry per field while a record is walked, or finds values again by the same paths.
 * ClassStart and LoopStart push a descriptor, each attribute or loop item moves on to its next
 * name through NameNext, and the matching end call pops it. AddFunction hands the current path to
 * the field, in the direction set by Initialise; Add and Retrieve are the two ends that touch the
 * text. set_Stream must come before reading, since without a string Retrieve finds nothing and Add
 * prints.
 */
#include "MDescFormat.h"

#include "MObjectClassFunction.h"
#include "MObjectFunction.h"

#include <cstdio>

MDescFormat::MDescFormat(const std::string& separator, uint64_t nameWidth, bool verbose)
    : MObjectFormat(true, true), mSeparator(separator), mVerbose(verbose), mPath('.', 200),
      mNameWidth(nameWidth)
{
}

void MDescFormat::Initialise(const std::string& root, bool import)
{
    SetImport() = import;
    mPath.Clear();
    mPath.AddCharArray(0, root.c_str());
}

void MDescFormat::Init(char* root, unsigned long long)
{
    mPath.Clear();
    mPath.AddCharArray(0, root ? root : "");
}

void MDescFormat::Reset()
{
    if (mOut)
        mOut->clear();
}

void MDescFormat::AddFunction(MObjectFunction& function)
{
    // Copied, because a nested record that calls Initialise with this root clears mPath first and
    // would lose a reference into it.
    const std::string path = mPath.mText;
    if (GetImport())
        function.GetDescFormat(*this, path);
    else
        function.SetDescFormat(*this, path);
}

void MDescFormat::ClassStart(MObjectClassFunction& descriptor)
{
    mContexts.emplace_back(&descriptor, 0);
}

void MDescFormat::LoopStart(MObjectClassFunction& descriptor)
{
    mContexts.emplace_back(&descriptor, 0);
}

void MDescFormat::ClassEnd()
{
    if (!mContexts.empty())
        mContexts.pop_back();
}

void MDescFormat::LoopEnd()
{
    if (!mContexts.empty())
        mContexts.pop_back();
}

void MDescFormat::NameNext()
{
    if (mContexts.empty())
        return;
    auto& context = mContexts.back();
    // The root sits at depth 0, so the names of the outermost class go to depth 1 and nested ones
    // deeper.
    mPath.AddCharArray(mContexts.size(), context.first->GetAttribut(context.second));
    ++context.second;
}

bool MDescFormat::ClassAttribute()
{
    NameNext();
    return true;
}

bool MDescFormat::LoopItem()
{
    NameNext();
    return true;
}

void MDescFormat::Add(const std::string& name, const std::string& value)
{
    if (!mOut)
    {
        // Standard output gets the separator after each entry, while a string gets it between
        // entries.
        std::printf("%-*s [%s]%s", static_cast<int>(mNameWidth), name.c_str(), value.c_str(),
                    mSeparator.c_str());
        return;
    }
    if (!mOut->empty() && !mSeparator.empty())
        mOut->append(mSeparator);
    // Width arithmetic is 32-bit signed: a path longer than the width gets no blanks.
    const int32_t fill =
        static_cast<int32_t>(static_cast<uint32_t>(mNameWidth) - static_cast<uint32_t>(name.size()));
    mOut->append(name);
    if (fill > 0)
        mOut->append(static_cast<size_t>(fill), ' ');
    mOut->append(" [");
    mOut->append(value);
    mOut->push_back(']');
}

namespace
{
// Whether the entry name at `at` in text is key itself: the name must end with the key (a
// padding blank or the value's '[' follows). A key that ends with '.' names a level of the
// path and takes the first entry nested under it.
bool NamesEntry(const std::string& text, size_t at, const std::string& key)
{
    if (!key.empty() && key.back() == '.')
        return true;
    // Key a.b is thus not taken for the entry a.bc.
    const size_t after = at + key.size();
    return after < text.size() && (text[after] == ' ' || text[after] == '\t' || text[after] == '[');
}
} // namespace

std::string MDescFormat::Retrieve(const std::string& key)
{
    mFound = false;
    if (!mOut)
        return std::string();
    const std::string& text = *mOut;
    // An entry starts the text or follows a separator.
    size_t start = std::string::npos;
    if (text.compare(0, key.size(), key) == 0 && NamesEntry(text, 0, key))
        start = 0;
    else
    {
        // With a separator such as a line feed in front, key b cannot match the end of path a.b.
        const std::string marker = mSeparator + key;
        for (size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + 1))
        {
            if (NamesEntry(text, at + mSeparator.size(), key))
            {
                start = at + mSeparator.size();
                break;
            }
        }
    }
    if (start == std::string::npos)
        return std::string();
    const size_t open = text.find('[', start);
    if (open == std::string::npos)
        return std::string();
    // The value ends at the first closing bracket, so from a verbose MEnum entry 2]-->[Name the
    // index 2 comes back.
    const size_t close = text.find(']', open);
    if (close == std::string::npos)
        return std::string();
    mFound = true;
    return text.substr(open + 1, close - open - 1);
}

MDescFormat DescFormat("\n", 50, true);
