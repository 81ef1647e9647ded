#pragma once
// Description text of an object: one "name [value]" entry per field, entries joined by a
// separator, written to a caller's string (or standard output) and read back by name.

#include "MObjectFormat.h"

#include <cstdint>
#include <string>

// A record visitor: the field descriptors call Add (writing) or Retrieve (reading) and read
// the verbose flag. Naming of attribute paths from the class descriptors comes with the full
// description walk; until then fields are handed the current path.
class MDescFormat : public MObjectFormat
{
public:
    MDescFormat(const std::string& separator, uint64_t nameWidth, bool verbose);
    ~MDescFormat() override;

    void AddFunction(MObjectFunction& function) override;
    // Empties the caller's string, if one is set.
    void Reset() override;
    char* GetBuffer() override { return mOut ? mOut->data() : nullptr; }
    uint64_t GetBufferLen() override { return mOut ? mOut->size() : 0; }

    // Entries go to (and are read from) the caller's string from now on.
    virtual void set_Stream(std::string& out) { mOut = &out; }
    // Writes one entry: name padded to the name width, " [", value, "]".
    virtual void Add(const std::string& name, const std::string& value);
    // Value of the first entry whose name starts with key; sets the found flag.
    virtual std::string Retrieve(const std::string& key);

    // Prepares a walk: root path and direction (true writes entries, false reads them).
    void Initialise(const std::string& root, bool import);

    bool& Found() { return mFound; }
    bool GetFound() const { return mFound; }
    bool GetVerbose() const { return mVerbose; }
    const std::string& GetRoot() const { return mRoot; }
    const std::string& GetSeparator() const { return mSeparator; }
    uint64_t GetNameWidth() const { return mNameWidth; }

protected:
    std::string mSeparator;
    std::string* mOut = nullptr;
    bool mFound = false;
    bool mVerbose;
    std::string mRoot;
    uint64_t mNameWidth;
};
