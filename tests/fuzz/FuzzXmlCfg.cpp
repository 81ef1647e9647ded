// XML configuration with includes: a main file and two files it may include, references
// between their values and to the environment.

#include "FuzzInput.h"
#include "FuzzTempDir.h"
#include "MError.h"
#include "MXmlCfgParser.h"

#include <cstdlib>

// Takes the main file, the two included files and the environment value from the input in that
// order, then parses and queries each tag.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    MError::mSyslog = false;
    FuzzInput input(data, size);
    const std::string main = input.Piece();
    FuzzWriteFile("a.xml", input.Piece());
    FuzzWriteFile("b.xml", input.Piece());
    // Set before parsing, so that an $Env reference in the files can find it; the value ends at
    // its first zero byte.
    setenv("VELMORA_FUZZ_XML", std::string(input.Rest()).c_str(), 1);
    const std::string path = FuzzWriteFile("cfg.xml", main);

    MXmlCfgParser parser;
    parser.ParseFile(path.c_str());
    for (size_t i = 0; i < parser.mTags.size(); ++i)
    {
        const std::string name = parser.GetTagStringName(static_cast<uint32_t>(i));
        parser.FindTagStringValue(name.c_str());
        parser.GetNbTagAttr(name.c_str());
        parser.GetTagAttrStringValue(static_cast<uint32_t>(i), 0);
        parser.GetTagAttrStringName(static_cast<uint32_t>(i), 0);
        // Expansion may multiply text, so a value is held to the parser's limit plus the input's
        // size.
        if (parser.mTags[i].mValue.size() > MXmlCfgParser::kMaxExpandedSize + size)
            std::abort();
    }
    return 0;
}
