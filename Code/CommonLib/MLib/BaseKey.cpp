/*
 * Writes record keys as "n:m" text, checks typed ones and issues new ones. Validation splits the
 * text and applies the number rule to each half, while NewKey advances the identifier counter
 * shared by all callers.
 */
#include "BaseKey.h"

#include "MIToA.h"
#include "MStringUtil.h"

#include <vector>

int32_t BaseKey::msCurrentSession = 0;
int32_t BaseKey::msLastIdentifier = 0;
// While this list is current, GetTag gives null for both parts; MTagClass puts its own list in
// force for one walk and then restores the previous one.
const char* const BaseKey::msDefaultTagList[2] = {nullptr, nullptr};
const char* const* BaseKey::msCurrentTagList = BaseKey::msDefaultTagList;

const char* const BaseBusiness2BaseKeyList[2] = {"630", "631"};
const char* const BaseKeyCancelList[2] = {"632", "633"};

std::string BaseKey::GetString() const
{
    uint64_t length = 0;
    const char* text = MIToA::GetWithDigit(Session.mValue, length);
    std::string result(text, length);
    result.push_back(':');
    text = MIToA::GetWithDigit(Identifier.mValue, length);
    result.append(text, length);
    return result;
}

namespace
{
const char* ValidatePart(const std::string& part)
{
    if (part.empty())
        return "Empty part (BaseKey format must be \"n:m\")";
    if (part[0] == '+' || part[0] == '-')
        return "Invalid sign character (BaseKey format must be \"n:m\")";
    return BaseKey::Part::Validate(part.c_str());
}
} // namespace

const char* BaseKey::Validate(const std::string& text)
{
    std::vector<std::string> parts;
    Split(parts, text, ':');
    if (parts.size() != 2)
        return "Invalid number of delimiters (BaseKey format must be \"n:m\")";
    // Two parts mean the text holds a ':', so back() has a character to read.
    if (text.back() == ':')
        return "Invalid trailing delimiter (BaseKey format must be \"n:m\")";
    if (const char* message = ValidatePart(parts[0]))
        return message;
    return ValidatePart(parts[1]);
}

// With session 3 and last identifier 7 the key is 3:8; with last identifier -5 it is 3:0, and the
// next call gives 3:1.
BaseKey BaseKey::NewKey()
{
    if (msLastIdentifier < 0)
        msLastIdentifier = 0;
    else if (msLastIdentifier < 2147483647)
        ++msLastIdentifier;
    return BaseKey(msCurrentSession, msLastIdentifier);
}

M_RECORD_DEFINE_ITERATORS(BaseKey, BASEKEY_FIELDS)
