// File readers: lines of a plain file (two readers, small buffers so lines cross them), a gzip
// file of any bytes, and a CSV header line written back and decoded again.

#include "FuzzInput.h"
#include "FuzzTempDir.h"
#include "MCSVHeader.h"
#include "MError.h"
#include "MFile.h"
#include "MFileBaseText.h"
#include "MFileBasegz.h"

#include <cstdlib>
#include <string>

// The first input byte picks one of four cases by its remainder modulo 4 and also sets a size
// argument or the header's separator; the other bytes are the content. The file cases drop what
// they read, while the header case aborts on a mismatch.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    MError::mSyslog = false;
    FuzzInput input(data, size);
    const uint8_t mode = input.Byte();
    const std::string bytes(input.Rest());
    const std::string path = FuzzWriteFile("fuzz.dat", bytes);

    switch (mode % 4)
    {
    case 0:
    {
        MFile file(path.c_str(), false);
        if (file.Open(EnumFileOpenMode("r")))
        {
            char line[64];
            while (file.ReadLine(line, sizeof line))
            {
            }
        }
        break;
    }
    case 1:
    {
        // The mode is 1, 5 and so on up to 253 here, so this argument runs from 17 to 269.
        MFileBaseText file(path.c_str(), 16 + mode);
        if (file.Open(EnumFileOpenMode("r"), true))
        {
            uint64_t length = 0;
            while (file.ReadLine(length) != nullptr)
            {
            }
        }
        break;
    }
    case 2:
    {
        MFileBasegz file(path.c_str(), 16 + mode, false);
        if (file.Open(EnumFileOpenMode("r"), true))
        {
            uint64_t length = 0;
            // A few compressed bytes can unpack to a great many lines, so the cap bounds the time
            // spent on one input.
            for (int i = 0; i < 100000 && file.ReadLine(length) != nullptr; ++i)
            {
            }
        }
        break;
    }
    case 3:
    {
        MCSVHeader header(mode & 4 ? ';' : ',');
        header.DecodeHeader(bytes.data(), bytes.size());
        // The input may differ from its rebuilt form, so the first build is the reference for the
        // second.
        const std::string built = header.BuildHeader();
        MCSVHeader again(mode & 4 ? ';' : ',');
        again.DecodeHeader(built.data(), built.size());
        if (again.BuildHeader() != built)
            std::abort();
        break;
    }
    }
    return 0;
}
