/*
 * Wraps a reference to one field value and drives it through short-lived MTObjectFunction objects,
 * so a test can write, read, describe, show or check the value in a single expression. The wire
 * and description helpers put a format object over a local buffer, while the cell helpers go
 * through a column made for that one call. The wrapper's only state is the reference, so the value
 * must outlive it.
 */
#pragma once
// Every representation of one field value, reached as the records reach it: through its
// field descriptor (wire, description, character array) and its grid column.

#include "MDescFormat.h"
#include "MInterface.h"
#include "MMsgFormat.h"
#include "MObjectFunction.h"
#include "MTInterface.h"

#include <cstdint>
#include <memory>
#include <string>

template <class T> struct ValueForms
{
    T& mValue;

    explicit ValueForms(T& value) : mValue(value) {}

    std::string Wire() const
    {
        char buffer[512];
        MMsgFormat format(buffer, sizeof buffer, false);
        MTObjectFunction<T> function(&mValue);
        function.GetMsgFormat(format);
        // The length comes from the write position, so the text needs no terminator.
        return std::string(buffer, static_cast<std::size_t>(format.GetPos()));
    }
    // Reads the value from a message; answers how many characters were consumed.
    int64_t ReadWire(const std::string& message) const
    {
        // The copy gives the format a writable buffer and leaves the caller's message untouched.
        std::string copy = message;
        MMsgFormat format(copy.data(), static_cast<int32_t>(copy.size()), true);
        MTObjectFunction<T> function(&mValue);
        function.SetMsgFormat(format);
        return format.GetPos();
    }
    // The text between the brackets of the value's description entry.
    std::string Desc(bool verbose = false) const
    {
        std::string out;
        MDescFormat format(";", 0, verbose);
        format.set_Stream(out);
        format.Initialise("", true);
        MTObjectFunction<T> function(&mValue);
        function.GetDescFormat(format, "F");
        const std::size_t open = out.find('[');
        // The entry has to end in its closing bracket: for "F [Y]" the size is 5 and the bracket
        // is at 2, so one character is taken from position 3. Without a bracket the whole text is
        // returned.
        return open == std::string::npos ? out : out.substr(open + 1, out.size() - open - 2);
    }
    void SetDesc(const std::string& text) const
    {
        // Puts back the name and brackets that Desc cuts off.
        std::string in = "F [" + text + "]";
        MDescFormat format(";", 0, false);
        format.set_Stream(in);
        format.Initialise("", false);
        MTObjectFunction<T> function(&mValue);
        function.SetDescFormat(format, "F");
    }
    std::string Chars(bool* terminated = nullptr) const
    {
        MTObjectFunction<T> function(&mValue);
        uint64_t length = 0;
        bool flag = false;
        const char* text = function.GetCharArray(length, flag);
        if (terminated)
            *terminated = flag;
        return std::string(text, length);
    }
    void SetChars(const std::string& text) const
    {
        MTObjectFunction<T> function(&mValue);
        function.SetCharArray(text.data(), text.size(), false);
    }
    std::unique_ptr<MInterface> Column() const
    {
        MTObjectFunction<T> function(&mValue);
        // The caller owns the column, which is deleted with the pointer.
        return std::unique_ptr<MInterface>(function.GetInterface());
    }
    std::string Cell() const
    {
        uint64_t length = 0;
        const char* text = Column()->Get(nullptr, length);
        return std::string(text, length);
    }
    void SetCell(const char* text) const { Column()->Set(nullptr, text); }
    std::string Validate(const char* text) const
    {
        const char* message = Column()->Validate(text);
        return message ? message : "";
    }
};

template <class T> ValueForms<T> Forms(T& value)
{
    return ValueForms<T>(value);
}

// The message delimiter as text.
inline const std::string kDelim(1, static_cast<char>(0xFE));
