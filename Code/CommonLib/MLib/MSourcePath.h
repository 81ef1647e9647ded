#pragma once

#include <cstddef>

// The source path that a log record carries: the reporting module's path
// relative to the repository root, without extension
// ("Code/CommonLib/MLib/MError"). The build maps the repository root out of
// __FILE__ (-fmacro-prefix-map, root CMakeLists.txt); the extension is cut at
// compile time, so the text is constant data of the calling file.
//
//     MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "Cannot open %s", path);
#define M_SOURCE                                                                                             \
    (                                                                                                        \
        []() -> const char*                                                                                  \
        {                                                                                                    \
            static constexpr auto sourcePath = ::MSourcePath::Strip(__FILE__);                               \
            return sourcePath.mText;                                                                         \
        }())

namespace MSourcePath
{
// A path without its extension, as constant data.
template <size_t N> struct Stripped
{
    char mText[N] = {};
};

// Cuts the extension (from the last '.' of the last path element) off a path.
template <size_t N> consteval Stripped<N> Strip(const char (&path)[N])
{
    Stripped<N> result;
    size_t end = N - 1;
    for (size_t i = N - 1; i > 0; --i)
    {
        char c = path[i - 1];
        if (c == '/')
            break;
        if (c == '.')
        {
            end = i - 1;
            break;
        }
    }
    // A compiler cache that hands the compiler paths relative to the build
    // folder leaves "../" (or "./") in front of the root-relative path.
    size_t begin = 0;
    while (true)
    {
        if (begin + 3 <= end && path[begin] == '.' && path[begin + 1] == '.' && path[begin + 2] == '/')
            begin += 3;
        else if (begin + 2 <= end && path[begin] == '.' && path[begin + 1] == '/')
            begin += 2;
        else
            break;
    }
    for (size_t i = begin; i < end; ++i)
        result.mText[i - begin] = path[i];
    return result;
}
} // namespace MSourcePath
