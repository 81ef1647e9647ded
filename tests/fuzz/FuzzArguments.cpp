// The argument registry: the argument line, environment references in values and the typed
// settings read from text. Options are drawn from the registered ones only, so that parsing
// goes on to the values instead of ending the process as a bad command line does.

#include "ArgumentMgr.h"
#include "FuzzInput.h"
#include "MBaseArgument.h"
#include "MError.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace
{
class AnyValue : public MBaseArgument
{
public:
    AnyValue(char letter, bool hasValue) : MBaseArgument(letter, "fuzzed", false, hasValue) {}
    const char* SetValue(const char* text) override
    {
        AddParameter(mLetter, text);
        return nullptr;
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    MError::mSyslog = false;
    FuzzInput input(data, size);
    setenv("VELMORA_FUZZ_ARG", input.Piece().c_str(), 1);

    // Any argument line is echoed without harm.
    std::vector<std::string> texts{"/opt/bin/velmora"};
    FuzzInput line(input);
    for (int i = 0; i < 16 && !line.Empty(); ++i)
        texts.push_back(line.Piece("\n"));
    std::vector<char*> argv;
    for (std::string& text : texts)
        argv.push_back(text.data());
    argv.push_back(nullptr);
    MBaseArgument::BuildArgumentLine(static_cast<int>(texts.size()), argv.data());
    ArgumentSettingTraits<int32_t>::FromText(texts.back());

    // A line of registered options: each once, values of any bytes.
    MBaseArgument::ClearParameters();
    new AnyValue('a', false);
    new AnyValue('b', false);
    new AnyValue('v', true);
    new AnyValue('w', true);
    std::vector<std::string> options{"/opt/bin/velmora"};
    std::string flags = "-";
    for (const char letter : {'a', 'b'})
        if (input.Byte() & 1)
            flags += letter;
    for (const char letter : {'v', 'w'})
    {
        if (!(input.Byte() & 1))
            continue;
        const std::string value = input.Piece("\n").c_str(); // an argument ends at a zero byte
        // A value apart that starts with '-' would be read as an option (help ends the process).
        if (value.empty())
            continue;
        if ((input.Byte() & 1) || value[0] == '-')
            options.push_back(std::string("-") + letter + value);
        else
        {
            options.push_back(std::string("-") + letter);
            options.push_back(value);
        }
    }
    if (flags.size() > 1)
        options.push_back(flags);
    std::vector<char*> optionArgv;
    for (std::string& text : options)
        optionArgv.push_back(text.data());
    optionArgv.push_back(nullptr);
    MBaseArgument::ParseAllArguments(static_cast<int>(options.size()), optionArgv.data());
    MBaseArgument::ClearParameters();
    return 0;
}
