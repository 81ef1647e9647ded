#pragma once
// Splits a fuzz input into parts: a byte, or a piece of bytes up to the next separator.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class FuzzInput
{
public:
    FuzzInput(const uint8_t* data, size_t size) : mText(reinterpret_cast<const char*>(data), size) {}

    bool Empty() const { return mText.empty(); }
    std::string_view Rest() const { return mText; }
    // The next byte, 0 at the end.
    uint8_t Byte()
    {
        if (mText.empty())
            return 0;
        const uint8_t c = static_cast<uint8_t>(mText.front());
        mText.remove_prefix(1);
        return c;
    }
    // Bytes up to (not including) the next separator, which is skipped; the rest when none.
    std::string Piece(std::string_view separator = kSeparator)
    {
        const size_t end = mText.find(separator);
        std::string piece(mText.substr(0, end));
        mText.remove_prefix(end == std::string_view::npos ? mText.size() : end + separator.size());
        return piece;
    }

    // Separates the pieces of the seed files.
    static constexpr std::string_view kSeparator = "\n--8<--\n";

private:
    std::string_view mText;
};
