#include "MFileBaseOStream.h"

#include "MFileOpenMode.h"

bool MFileBaseOutbuf::Write(const char* data, uint64_t length)
{
    // While a write is failing its error record may be traced into this very stream: drop it
    // instead of recursing.
    if (mWriting)
        return false;
    mWriting = true;
    const bool written = mFile.WriteRaw(data, length);
    mWriting = false;
    return written;
}

MFileBaseOutbuf::int_type MFileBaseOutbuf::overflow(int_type c)
{
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return traits_type::not_eof(c);
    const char character = traits_type::to_char_type(c);
    return Write(&character, 1) ? c : traits_type::eof();
}

std::streamsize MFileBaseOutbuf::xsputn(const char* data, std::streamsize count)
{
    if (count <= 0)
        return 0;
    return Write(data, static_cast<uint64_t>(count)) ? count : 0;
}

MFileBaseOStream::MFileBaseOStream(MFileBase& file) : std::ostream(nullptr), mFile(file), mBuffer(file)
{
    rdbuf(&mBuffer);
}

void MFileBaseOStream::open(const char* name, std::ios_base::openmode /*mode*/)
{
    if (mFile.IsOpen())
        mFile.Close(true);
    // A name too long for the file is refused by the path (with its record), never cut.
    if (name == nullptr || !mFile.MFilePath::Assign(name) || !mFile.Open(EnumFileBaseOpenMode("w"), true))
    {
        setstate(std::ios_base::failbit);
        return;
    }
    clear();
}
