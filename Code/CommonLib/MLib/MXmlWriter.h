#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// Writes XML element by element: keeps the stack of open elements, closes opening tags with '>'
// or elements with '/>', indents nested elements and escapes values. A subclass says where the
// characters go (OutputString).
class MXmlWriter
{
public:
    // Characters of the caller's: pointer and length, not owned.
    struct String
    {
        String() = default;
        String(const char* data, uint64_t length) : mpData(data), mLength(length) {}
        String(const char* text) : mpData(text), mLength(text != nullptr ? std::strlen(text) : 0) {}
        String(const std::string& text) : mpData(text.data()), mLength(text.size()) {}
        const char* mpData = nullptr;
        uint64_t mLength = 0;
    };

    struct XmlElement
    {
        String mName; // must stay valid until the element is closed
        bool mOpeningTagClosed = false;
        bool mHasChildren = false;
    };

    // A character buffer of a fixed capacity; writes that would pass it are refused.
    class Buffer
    {
    public:
        Buffer(char* storage, uint64_t capacity) : mpStart(storage), mCapacity(capacity), mOwned(false) {}
        explicit Buffer(uint64_t capacity) : mpStart(new char[capacity]), mCapacity(capacity), mOwned(true) {}
        ~Buffer()
        {
            if (mOwned)
                delete[] mpStart;
        }
        Buffer(const Buffer&) = delete;
        Buffer& operator=(const Buffer&) = delete;

        void Reset()
        {
            mPosition = 0;
            mCount = 0;
        }
        // False, writing nothing, when the characters do not fit.
        bool Write(const char* data, uint64_t length);
        bool WriteSpaces(uint64_t count);

        const char* GetData() const { return mpStart; }
        uint64_t GetCount() const { return mCount; }
        uint64_t GetCapacity() const { return mCapacity; }

    private:
        char* mpStart;
        uint64_t mCapacity;
        bool mOwned;
        uint64_t mPosition = 0;
        uint64_t mCount = 0;
    };

    MXmlWriter() = default;
    MXmlWriter(const MXmlWriter&) = delete;
    MXmlWriter& operator=(const MXmlWriter&) = delete;
    virtual ~MXmlWriter();

    // Forgets the open elements; the indentation settings stay.
    void Reset();

    void OpenElement(const String& name);
    // Only while the opening tag is open; the value is written with the five XML entities.
    void AddAttribute(const String& name, const String& value);
    // Only while the opening tag is open (once, before any child); the value is escaped.
    void SetElementValue(const String& value);
    void CloseElement();
    void AddElement(const String& name, const String& value);
    void OpenHeader();
    void AddHeaderAttribute(const String& name, const String& value);
    void CloseHeader();

    // The text with every byte that has an escape replaced; valid until the next call.
    static const std::string& EscapeString(const String& text);
    // True for the bytes of the UTF-8 forms the escapes produce.
    static bool IsUnicode(unsigned char c);

    bool CloseElementOpeningTag(XmlElement& element);
    void OutputIndentation();
    XmlElement* GetFreeElement();

    void SetIndentation(bool on) { mIndentation = on; }
    void SetIndentationWidth(uint64_t width) { mIndentationWidth = width; }
    uint64_t GetDepth() const { return mStack.size(); }

    static const String sString_id;

protected:
    virtual void OutputString(const char* data, uint64_t length) = 0;
    virtual void OutputChar(char c) { OutputString(&c, 1); }

private:
    void OutputBlanks(uint64_t count);
    // Writes the text, the bytes that need it replaced by their escapes (all five XML entities
    // only, or the whole table).
    void OutputEscaped(const String& text, bool entitiesOnly);

    bool mIndentation = true;
    uint64_t mIndentationWidth = 3;
    std::vector<XmlElement*> mPool;
    std::vector<XmlElement*> mStack;
};
