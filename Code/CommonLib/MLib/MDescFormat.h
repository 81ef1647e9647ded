#pragma once
// Description text of a record: one "path [value]" entry per field, the path padded to a name
// width, entries joined by a separator, written to a caller's string (or standard output)
// and read back by path.

#include "MObjectFormat.h"
#include "MStringDepth.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class MObjectClassFunction;
class MObjectFunction;

class MDescFormat : public MObjectFormat
{
public:
    MDescFormat(const std::string& separator, uint64_t nameWidth, bool verbose);
    ~MDescFormat() override = default;

    void AddFunction(MObjectFunction& function) override;
    void ClassStart(MObjectClassFunction& descriptor) override;
    bool ClassAttribute() override;
    void ClassEnd() override;
    void LoopStart(MObjectClassFunction& descriptor) override;
    bool LoopItem() override;
    void LoopEnd() override;
    void Reset() override;
    void Init(char* root, unsigned long long length) override;
    char* GetBuffer() override { return mOut ? mOut->data() : nullptr; }
    uint64_t GetBufferLen() override { return mOut ? mOut->size() : 0; }

    // Entries go to (and are read from) the caller's string from now on.
    virtual void set_Stream(std::string& out) { mOut = &out; }
    // Writes one entry: path padded to the name width, " [", value, "]".
    virtual void Add(const std::string& name, const std::string& value);
    // Value of the first entry named key (or, for a key ending in '.', the first entry under
    // that path); sets the found flag.
    virtual std::string Retrieve(const std::string& key);

    // Prepares a walk: root path and direction (true writes entries, false reads them).
    void Initialise(const std::string& root, bool import);

    bool& Found() { return mFound; }
    bool GetFound() const { return mFound; }
    bool GetVerbose() const { return mVerbose; }
    const std::string& GetPath() const { return mPath.mText; }
    const std::string& GetSeparator() const { return mSeparator; }
    uint64_t GetNameWidth() const { return mNameWidth; }

protected:
    std::string mSeparator;
    std::string* mOut = nullptr;
    bool mFound = false;
    bool mVerbose;
    MStringDepth mPath;
    uint64_t mNameWidth;
    // Descriptor being walked and the index of its next attribute, one per open class or loop.
    std::vector<std::pair<MObjectClassFunction*, uint64_t>> mContexts;

private:
    void NameNext();
};

// Description members of a record with an ObjectIterator: the walk restarted at a root
// name, writing its entries (GetDescFormat) or reading them back (SetDescFormat).
#define M_DESC_FORMAT_MEMBERS                                                                                \
    void GetDescFormat(MDescFormat& format, const std::string& root)                                         \
    {                                                                                                        \
        format.Initialise(root, true);                                                                       \
        ObjectIterator(format);                                                                              \
    }                                                                                                        \
    void SetDescFormat(MDescFormat& format, const std::string& root)                                         \
    {                                                                                                        \
        format.Initialise(root, false);                                                                      \
        ObjectIterator(format);                                                                              \
    }

// Process-wide record dump format: line-feed separator, name width 50, verbose, standard
// output (record dumps at trace level 4 or more).
extern MDescFormat DescFormat;
