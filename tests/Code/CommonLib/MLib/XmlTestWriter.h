#pragma once
// An XML writer into a string, for the writer and DOM tests.

#include "MXmlWriter.h"

#include <string>

class StringXmlWriter : public MXmlWriter
{
public:
    std::string mText;
    int mOutputs = 0;

protected:
    void OutputString(const char* data, uint64_t length) override
    {
        mText.append(data, length);
        ++mOutputs;
    }
};
