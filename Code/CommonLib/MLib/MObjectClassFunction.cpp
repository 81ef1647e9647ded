#include "MObjectClassFunction.h"

#include <deque>

MObjectClassFunction::~MObjectClassFunction() = default;
MStaticClassFunction::~MStaticClassFunction() = default;

const char* MLoopIndexName(uint64_t i)
{
    // Names are handed out as C strings that outlive the walk; a deque keeps them in place.
    static std::deque<std::string> names;
    while (names.size() <= i)
        names.push_back(std::to_string(names.size()));
    return names[i].c_str();
}
