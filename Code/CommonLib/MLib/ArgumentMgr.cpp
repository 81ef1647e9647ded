#include "ArgumentMgr.h"

#include "MBaseArgument.h"
#include "MCharacterClass.h"
#include "MError.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

MXmlCfgParser ArgumentMgr::mXmlCfgFile;

int32_t ArgumentSettingTraits<int32_t>::FromText(const std::string& text)
{
    if (text.empty())
        return 0;
    size_t i = 0;
    bool negative = false;
    if (text[0] == '-')
    {
        negative = true;
        i = 1;
    }
    else if (text[0] == '+')
        i = 1;
    else if (!IsDigit(text[0]))
        return 0;
    int64_t value = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i)
    {
        value = value * 10 + (text[i] - '0');
        if (value > static_cast<int64_t>(INT32_MAX) + 1)
            value = static_cast<int64_t>(INT32_MAX) + 1;
    }
    if (negative)
        value = -value;
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

const char* ArgumentMgr::FindEnvXml(const char* name, std::string& text)
{
    const std::string& xml = mXmlCfgFile.FindTagStringValue(name);
    if (!xml.empty())
    {
        text = xml;
        return "Xml";
    }
    if (const char* env = std::getenv(name))
    {
        text = env;
        return "Env";
    }
    return nullptr;
}

void ArgumentMgr::ShowEnvXml(const char* source, const char* name, const std::string& value,
                             const std::string& defaultText, bool recordDefault)
{
    MError::ShowSetting(source, name, name, value.c_str(), defaultText.c_str());
    std::string upper = name;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    // A password's value is never recorded.
    const bool secret = upper.find("PASSWORD") != std::string::npos;
    const std::string& recorded = recordDefault ? defaultText : value;
    MBaseArgument::AddParameter(name, secret ? "" : recorded.c_str());
}
