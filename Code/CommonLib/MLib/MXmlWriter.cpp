/*
 * Turns calls that open, fill and close elements into XML text, which leaves through the
 * subclass's OutputString. A stack of open elements gives the nesting depth for the indentation
 * and the name for each end tag, and closed elements go to a pool for reuse. An opening tag stays
 * unfinished until a value, a child or the close of the element settles how it ends, so attributes
 * have to come first. Escapes come from one table built on first use and shared by all writers.
 */
#include "MXmlWriter.h"

#include <array>

namespace
{
// A length of 0 means that the byte is written as it is. The longest escapes, such as "&quot;",
// take six characters and leave the seventh zero.
struct Escape
{
    char mText[7] = {};
    uint8_t mLength = 0;
};

// The escapes by byte value, the UTF-8 byte flags and the blanks of the indentation.
struct StaticData
{
    std::array<Escape, 256> mEscapes{};
    std::array<bool, 256> mIsUnicode{};
    char mBlanks[1024];

    StaticData()
    {
        auto set = [this](unsigned char c, const char* text)
        {
            Escape& escape = mEscapes[c];
            escape.mLength = static_cast<uint8_t>(std::strlen(text));
            std::memcpy(escape.mText, text, escape.mLength);
        };
        set('&', "&amp;");
        set('<', "&lt;");
        set('>', "&gt;");
        set('"', "&quot;");
        set('\'', "&apos;");
        set('@', " ");
        // Windows-1252 letters and signs written as their two UTF-8 bytes.
        const unsigned char latin[] = {0xC0, 0xE0, 0xC2, 0xE2, 0xC6, 0xE6, 0xC7, 0xE7, 0xC8, 0xE8, 0xC9,
                                       0xE9, 0xCA, 0xEA, 0xCB, 0xEB, 0xCE, 0xEE, 0xCF, 0xEF, 0xD4, 0xF4,
                                       0xD9, 0xF9, 0xDB, 0xFB, 0xDC, 0xFC, 0xAB, 0xBB, 0x8C, 0x9C};
        for (unsigned char c : latin)
        {
            unsigned char lead;
            unsigned char second;
            if (c == 0x8C || c == 0x9C)
            {
                lead = 0xC5; // U+0152, U+0153
                second = c == 0x8C ? 0x92 : 0x93;
            }
            else if (c >= 0xC0)
            {
                lead = 0xC3;
                // The second byte of U+00C0 to U+00FF is the code less 0x40, so 0xE9 becomes 0xC3
                // 0xA9.
                second = static_cast<unsigned char>(c - 0x40);
            }
            else
            {
                lead = 0xC2;
                second = c;
            }
            const char text[3] = {static_cast<char>(lead), static_cast<char>(second), '\0'};
            set(c, text);
            mIsUnicode[lead] = true;
            mIsUnicode[second] = true;
        }
        std::memset(mBlanks, ' ', sizeof mBlanks);
    }
};

const StaticData& Data()
{
    static const StaticData data;
    return data;
}

// Sets the five XML entities apart from the other table entries, which attribute values must keep
// unchanged: '@' stays '@' there but becomes a blank in element values.
bool IsEntity(unsigned char c)
{
    return c == '&' || c == '<' || c == '>' || c == '"' || c == '\'';
}

// The escaped value, grown as needed.
std::string& EscapedBuffer()
{
    static std::string buffer;
    return buffer;
}

// The text must not point into out, which is cleared before the text is read.
void AppendEscaped(std::string& out, const MXmlWriter::String& text, bool entitiesOnly)
{
    const auto& escapes = Data().mEscapes;
    out.clear();
    out.reserve(text.mLength + 16);
    for (uint64_t i = 0; i < text.mLength; ++i)
    {
        const unsigned char c = static_cast<unsigned char>(text.mpData[i]);
        const Escape& escape = escapes[c];
        if (escape.mLength != 0 && (!entitiesOnly || IsEntity(c)))
            out.append(escape.mText, escape.mLength);
        else
            out.push_back(static_cast<char>(c));
    }
}
} // namespace

const MXmlWriter::String MXmlWriter::sString_id("id", 2);

bool MXmlWriter::Buffer::Write(const char* data, uint64_t length)
{
    // Comparing with the room left, rather than adding length to the position, cannot overflow,
    // because the position never passes the capacity.
    if (length > mCapacity - mPosition)
        return false;
    std::memcpy(mpStart + mPosition, data, length);
    mPosition += length;
    mCount += length;
    return true;
}

bool MXmlWriter::Buffer::WriteSpaces(uint64_t count)
{
    if (count > mCapacity - mPosition)
        return false;
    std::memset(mpStart + mPosition, ' ', count);
    mPosition += count;
    mCount += count;
    return true;
}

MXmlWriter::~MXmlWriter()
{
    // Moves the elements still open into the pool, so that the loop below frees them too. No end
    // tags are written for them.
    Reset();
    for (XmlElement* element : mPool)
        delete element;
}

void MXmlWriter::Reset()
{
    for (XmlElement* element : mStack)
        mPool.push_back(element);
    mStack.clear();
}

bool MXmlWriter::IsUnicode(unsigned char c)
{
    return Data().mIsUnicode[c];
}

const std::string& MXmlWriter::EscapeString(const String& text)
{
    static std::string lsReturnValue;
    AppendEscaped(lsReturnValue, text, false);
    return lsReturnValue;
}

MXmlWriter::XmlElement* MXmlWriter::GetFreeElement()
{
    XmlElement* element;
    if (mPool.empty())
        element = new XmlElement;
    else
    {
        // A reused element still carries the name and flags of its last use, so it is set back to
        // the defaults.
        element = mPool.back();
        mPool.pop_back();
        *element = XmlElement();
    }
    mStack.push_back(element);
    return element;
}

bool MXmlWriter::CloseElementOpeningTag(XmlElement& element)
{
    // The result tells callers whether this call wrote the '>'. OpenElement breaks the line only
    // then, and SetElementValue drops its value otherwise.
    if (element.mOpeningTagClosed)
        return false;
    OutputChar('>');
    element.mOpeningTagClosed = true;
    return true;
}

void MXmlWriter::OutputBlanks(uint64_t count)
{
    const char* blanks = Data().mBlanks;
    // Counts beyond the prepared blanks go out in pieces: 2500 is written as 1024, 1024 and 452.
    while (count > 0)
    {
        const uint64_t piece = count < sizeof(StaticData::mBlanks) ? count : sizeof(StaticData::mBlanks);
        OutputString(blanks, piece);
        count -= piece;
    }
}

void MXmlWriter::OutputIndentation()
{
    if (mIndentation)
        OutputBlanks(mStack.size() * mIndentationWidth);
}

void MXmlWriter::OutputEscaped(const String& text, bool entitiesOnly)
{
    const auto& escapes = Data().mEscapes;
    uint64_t first = 0;
    // Looks for the first byte to escape, so that a text without one goes out directly and is not
    // copied.
    for (; first < text.mLength; ++first)
    {
        const unsigned char c = static_cast<unsigned char>(text.mpData[first]);
        if (escapes[c].mLength != 0 && (!entitiesOnly || IsEntity(c)))
            break;
    }
    if (first == text.mLength)
    {
        OutputString(text.mpData, text.mLength);
        return;
    }
    std::string& buffer = EscapedBuffer();
    AppendEscaped(buffer, text, entitiesOnly);
    OutputString(buffer.data(), buffer.size());
}

void MXmlWriter::OpenElement(const String& name)
{
    if (!mStack.empty())
    {
        XmlElement& parent = *mStack.back();
        // Only the first child needs this line feed; later ones start on a new line because
        // CloseElement ended the one before.
        if (CloseElementOpeningTag(parent) && mIndentation)
            OutputChar('\n');
        parent.mHasChildren = true;
    }
    // Has to run before the element joins the stack, as the depth counts only its ancestors. With
    // a width of 3, the root gets no blanks and its child gets three.
    OutputIndentation();
    XmlElement* element = GetFreeElement();
    element->mName = name;
    OutputChar('<');
    OutputString(name.mpData, name.mLength);
}

void MXmlWriter::AddAttribute(const String& name, const String& value)
{
    if (mStack.empty() || mStack.back()->mOpeningTagClosed)
        return;
    OutputChar(' ');
    OutputString(name.mpData, name.mLength);
    OutputString("=\"", 2);
    OutputEscaped(value, true);
    OutputChar('"');
}

void MXmlWriter::SetElementValue(const String& value)
{
    // Even an empty value closes the opening tag, so the element ends as "<a></a>" instead of
    // "<a/>".
    if (mStack.empty() || !CloseElementOpeningTag(*mStack.back()))
        return;
    OutputEscaped(value, false);
}

void MXmlWriter::CloseElement()
{
    if (mStack.empty())
        return;
    XmlElement* element = mStack.back();
    // Popping before the indentation below gives the end tag the same depth as its opening tag.
    // The pooled element stays readable here, since nothing reuses it before the next OpenElement.
    mStack.pop_back();
    mPool.push_back(element);
    if (!element->mOpeningTagClosed)
        OutputString("/>", 2);
    else
    {
        // Without children the end tag follows the value directly; blanks here would become part
        // of the text.
        if (element->mHasChildren)
            OutputIndentation();
        OutputString("</", 2);
        OutputString(element->mName.mpData, element->mName.mLength);
        OutputChar('>');
    }
    if (mIndentation)
        OutputChar('\n');
}

void MXmlWriter::AddElement(const String& name, const String& value)
{
    OpenElement(name);
    SetElementValue(value);
    CloseElement();
}

void MXmlWriter::OpenHeader()
{
    OutputString("<?xml", 5);
}

// Unlike AddAttribute, this checks no state, so the caller must place it between OpenHeader and
// CloseHeader.
void MXmlWriter::AddHeaderAttribute(const String& name, const String& value)
{
    OutputChar(' ');
    OutputString(name.mpData, name.mLength);
    OutputString("=\"", 2);
    OutputEscaped(value, true);
    OutputChar('"');
}

void MXmlWriter::CloseHeader()
{
    OutputString("?>", 2);
    if (mIndentation)
        OutputChar('\n');
}
