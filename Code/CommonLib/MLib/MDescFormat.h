#pragma once

#include "MObjectFormat.h"

#include <cstdint>
#include <string>

// Description text of a record: one entry per field, "path [value]", entries joined by a
// separator, into a caller's string or to the standard output. The value types call Add
// (writing) and Retrieve (reading) and read the verbose flag.
class MDescFormat : public MObjectFormat
{
public:
    MDescFormat(const std::string& separator, uint64_t nameWidth, bool verbose);
    ~MDescFormat() override;

    void AddFunction(MObjectFunction& function) override;
    void Reset() override;
    char* GetBuffer() override;
    uint64_t GetBufferLen() override;

    virtual void set_Stream(std::string& output);
    // Appends one entry: the path padded to the name width, " [", the value, "]".
    virtual void Add(const std::string& path, const std::string& value);
    // Value of the first entry whose path begins with path; empty when there is none.
    virtual std::string Retrieve(const std::string& path);

    // Sets the direction and makes root the first level of the path.
    void Initialise(const std::string& root, bool import);

    bool GetVerbose() const { return mVerbose; }
    bool GetFound() const { return mFound; }
    bool& SetFound() { return mFound; }
    const std::string& GetSeparator() const { return mSeparator; }
    uint64_t GetNameWidth() const { return mNameWidth; }
    const std::string& GetCurrentPath() const { return mCurrentPath; }

protected:
    std::string mSeparator;
    std::string* mOutput = nullptr;
    bool mFound = false;
    bool mVerbose;
    std::string mCurrentPath;
    uint64_t mNameWidth;
};
