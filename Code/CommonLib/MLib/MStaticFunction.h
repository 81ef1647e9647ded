#pragma once

#include <string>

class MTitleFormat;

// Static field descriptor: describes a field of a class without an instance.
class MStaticFunction
{
public:
    virtual ~MStaticFunction();
    virtual void GetTitleFormat(MTitleFormat& format, const std::string& path) = 0;
};

// Adds the path as a column title (defined with MTitleFormat).
void MStaticFunctionAddTitle(MTitleFormat& format, const std::string& path);

// The value type plays no part in a static walk; T only keeps descriptors apart.
template <class T> class MTStaticFunction : public MStaticFunction
{
public:
    void GetTitleFormat(MTitleFormat& format, const std::string& path) override
    {
        MStaticFunctionAddTitle(format, path);
    }
};
