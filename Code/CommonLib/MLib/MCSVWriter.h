#pragma once
// One record as one line of values, each value text followed by the separator; no quoting.

#include "MObjectFormat.h"

#include <cstdint>
#include <string>

class MCSVWriter : public MObjectFormat
{
public:
    MCSVWriter(std::string& line, const std::string& separator);
    ~MCSVWriter() override;

    void AddFunction(MObjectFunction& function) override;
    void Reset() override { mLine.clear(); }
    void Init(char*, unsigned long long) override { mLine.clear(); }
    char* GetBuffer() override { return mLine.data(); }
    uint64_t GetBufferLen() override { return mLine.size(); }

    // Empties the line before the next record.
    void Initialise() { mLine.clear(); }
    std::string GetFieldSep() const { return mSeparator; }

private:
    std::string mSeparator;
    std::string& mLine;
};
