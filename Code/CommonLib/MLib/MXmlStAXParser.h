#pragma once

#include "MVal.h"
#include "MXmlText.h"
#include "MZString.h"

#include <cstdint>
#include <deque>
#include <vector>

class MFileBaseText;

// Kinds of the pull parser's events.
enum EnumXmlStAXParserEventType : int32_t
{
    XmlStAXEventNone = 0,
    XmlStAXEventStartElement = 1,
    XmlStAXEventEndElement = 2,
    XmlStAXEventText = 3,
    XmlStAXEventComment = 4,
    XmlStAXEventStartDocument = 5,
    XmlStAXEventEndDocument = 6,
    XmlStAXEventProcessingInstruction = 7
};

struct XmlStAXParser_XmlAttribute
{
    MXmlString mName;
    MXmlString mValue;
};

// One event: a start element with its attributes, an end element, a text (entities decoded), a
// comment, a processing instruction, or the start or end of the document.
struct XmlStAXParser_XmlEvent
{
    EnumXmlStAXParserEventType mType = XmlStAXEventNone;
    MXmlString mName;
    MXmlString mValue;
    std::vector<XmlStAXParser_XmlAttribute> mAttributes; // in document order, duplicates kept

    void Clear()
    {
        mType = XmlStAXEventNone;
        mName.Clear();
        mValue.Clear();
        mAttributes.clear();
    }
};

// The characters of a document, one at a time; 0xFF when none is left.
class XmlStAXParser_BaseStream
{
public:
    virtual ~XmlStAXParser_BaseStream() = default;
    virtual unsigned char GetNextChar() = 0;
    virtual bool IsReady() const = 0;
};

// A caller's buffer, not copied: it must outlive the stream.
class XmlStAXParser_StringStream : public XmlStAXParser_BaseStream
{
public:
    XmlStAXParser_StringStream(const char* buffer, uint64_t length)
        : mpStart(buffer), mPosition(0), mLength(length)
    {
    }
    unsigned char GetNextChar() override
    {
        return mPosition < mLength ? static_cast<unsigned char>(mpStart[mPosition++]) : 0xFF;
    }
    bool IsReady() const override { return mPosition < mLength; }

private:
    const char* mpStart;
    uint64_t mPosition;
    uint64_t mLength;
};

// A text file read line by line: each line followed by a line feed, empty lines included, and a
// last line without a line end as it is. A file that does not open is never ready.
class XmlStAXParser_FileStream : public XmlStAXParser_BaseStream
{
public:
    explicit XmlStAXParser_FileStream(const char* path);
    ~XmlStAXParser_FileStream() override;
    XmlStAXParser_FileStream(const XmlStAXParser_FileStream&) = delete;
    XmlStAXParser_FileStream& operator=(const XmlStAXParser_FileStream&) = delete;

    unsigned char GetNextChar() override;
    bool IsReady() const override { return mpLine != nullptr; }

private:
    void NextLine();

    MFileBaseText* mpFile;
    MXmlFileLines* mpLines;
    const char* mpLine; // none once the file is read
    uint64_t mLineLength;
    uint64_t mPosition;
    bool mHasLineEnd;
};

// A pull parser: hands out the events of a document one by one, checks that end tags match,
// decodes entity references in texts and attribute values, and stops at the first error with
// a code (2 tag mismatch, 3 premature end, 4 misplaced declaration, 5 invalid character or
// reference) and a text naming the line and position.
class MXmlStAXParser
{
public:
    explicit MXmlStAXParser(const MZString<260, MValAccept>& fileName);
    MXmlStAXParser(const char* buffer, uint64_t length);
    // Uses the caller's stream without owning it.
    explicit MXmlStAXParser(XmlStAXParser_BaseStream& stream);
    ~MXmlStAXParser();
    MXmlStAXParser(const MXmlStAXParser&) = delete;
    MXmlStAXParser& operator=(const MXmlStAXParser&) = delete;

    // Back to the start of a document; the stream is not rewound.
    void Reset();

    // Fills the caller's emptied event; false at an error or after the end document event.
    bool GetNextEvent(XmlStAXParser_XmlEvent& event);
    // The next event in one of two slots, valid until the call after next; none at the end.
    XmlStAXParser_XmlEvent* GetNextEvent();
    // The event the next GetNextEvent () hands out, parsed now when needed.
    XmlStAXParser_XmlEvent* PeekNextEvent();
    bool HasNext() { return PeekNextEvent() != nullptr; }
    // Reads events until one of the type (0: any); false when the events end first.
    bool GetFilteredNextEvent(XmlStAXParser_XmlEvent& event, EnumXmlStAXParserEventType type);
    // After a start element from GetNextEvent (): skips to its end element.
    bool SkipCurrentStartTag();

    // Reads characters until one raw event is complete.
    bool ParseNextEvent(XmlStAXParser_XmlEvent& event);
    // Decodes entity references in place: 0, or 5.
    static int ReplaceSpecialXmlChar(MXmlString& text) { return MXmlDecodeEntities(text); }

    int32_t GetErrorCode() const { return mErrorCode; }
    const MXmlString& GetErrorText() const { return mErrorText; }
    uint64_t GetLine() const { return mLine; }
    uint64_t GetPosition() const { return mPosition; }

private:
    enum class Markup
    {
        Element,
        ProcessingInstruction
    };

    bool ReadEvent(XmlStAXParser_XmlEvent& event);
    bool EndOfStream(XmlStAXParser_XmlEvent& event);
    bool InvalidCharacter(unsigned char c);
    bool TagMismatch(const MXmlString& endTag);
    bool StartElement(XmlStAXParser_XmlEvent& event, int nextState);
    bool SetError(int32_t code, const std::string& text);

    XmlStAXParser_BaseStream* mpStream;
    bool mOwnsStream;
    int mState;
    Markup mMarkup;
    bool mNoText;
    MXmlString mAttributeName;
    MXmlString mAttributeValue;
    int32_t mErrorCode;
    MXmlString mErrorText;
    uint64_t mLine;
    uint64_t mPosition;
    unsigned char mLastChar;
    XmlStAXParser_XmlEvent mEvents[2];
    XmlStAXParser_XmlEvent mHeldBack;
    uint64_t mSlotDepth[2];
    uint64_t mSlot; // the slot to fill next
    bool mPeeked;   // the slot to fill next holds the next event already
    XmlStAXParser_XmlEvent* mpLastEvent;
    uint64_t mLastEventDepth;
    std::deque<MXmlString> mOpenElements;
    bool mFirstEvent;
    bool mFromStream; // false: hand out the held-back start element
    bool mStartDocumentDone;
    bool mEndDocumentDone;
};
