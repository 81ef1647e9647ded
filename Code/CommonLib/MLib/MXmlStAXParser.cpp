/*
 * Reads XML on demand: the caller asks for an event and the parser takes bytes from a stream until
 * one is complete. GetNextEvent and PeekNextEvent go through ReadEvent, which supplies the
 * document start event and checks processing instructions; it calls ParseNextEvent, a state
 * machine whose position in mState lasts from one call to the next. mOpenElements is the stack of
 * names that end tags are matched against, and its size gives the nesting depth. An error code,
 * once set, stops further reading until Reset.
 */
#include "MXmlStAXParser.h"

#include "MFileBaseText.h"

#include <string>

namespace
{
bool SameText(const MXmlString& a, const MXmlString& b)
{
    return a == b;
}

std::string ToString(const MXmlString& text)
{
    return std::string(text.GetBuffer(), text.GetSize());
}

void AppendChar(MXmlString& text, unsigned char c)
{
    const char byte = static_cast<char>(c);
    text.Append(&byte, 1);
}
} // namespace

// Loads the first line at once, since a null mpLine marks the end of input; a file that does not
// open is left in that same state.
XmlStAXParser_FileStream::XmlStAXParser_FileStream(const char* path)
    : mpFile(new MFileBaseText(path, 262144, false)), mpLines(new MXmlFileLines(*mpFile)), mpLine(nullptr),
      mLineLength(0), mPosition(0), mHasLineEnd(false)
{
    if (mpFile->Open(EnumFileBaseOpenMode("r")))
        NextLine();
}

XmlStAXParser_FileStream::~XmlStAXParser_FileStream()
{
    if (mpFile->IsOpen())
        mpFile->Close();
    delete mpLines;
    delete mpFile;
}

void XmlStAXParser_FileStream::NextLine()
{
    mPosition = 0;
    if (!mpLines->Next(mpLine, mLineLength, mHasLineEnd))
        mpLine = nullptr;
}

// Puts back the line feed that MXmlFileLines reports as a flag. For the line ab with a line end,
// mPosition 0 and 1 give a and b, and the third call gives the feed.
unsigned char XmlStAXParser_FileStream::GetNextChar()
{
    if (mpLine == nullptr)
        return 0xFF;
    unsigned char c;
    if (mPosition < mLineLength)
        c = static_cast<unsigned char>(mpLine[mPosition++]);
    else
    {
        c = '\n';
        ++mPosition;
    }
    // The next line is fetched as soon as the last byte of this one is taken, so the end of the
    // file is known before another read.
    if (mPosition >= mLineLength + (mHasLineEnd ? 1 : 0))
        NextLine();
    return c;
}

MXmlStAXParser::MXmlStAXParser(const MZString<260, MValAccept>& fileName)
    : mpStream(new XmlStAXParser_FileStream(fileName.GetString())), mOwnsStream(true)
{
    Reset();
}

MXmlStAXParser::MXmlStAXParser(const char* buffer, uint64_t length)
    : mpStream(new XmlStAXParser_StringStream(buffer, length)), mOwnsStream(true)
{
    Reset();
}

// The caller keeps ownership of stream, which has to live as long as the parser.
MXmlStAXParser::MXmlStAXParser(XmlStAXParser_BaseStream& stream) : mpStream(&stream), mOwnsStream(false)
{
    Reset();
}

MXmlStAXParser::~MXmlStAXParser()
{
    if (mOwnsStream)
        delete mpStream;
}

// Clears the parser's own state but does not rewind the stream, so reading goes on from where the
// stream stands.
void MXmlStAXParser::Reset()
{
    mState = 0;
    mMarkup = Markup::Element;
    mErrorCode = 0;
    mErrorText.Clear();
    mLine = 0;
    mPosition = 0;
    mLastChar = 0;
    mOpenElements.clear();
    mFirstEvent = true;
    mFromStream = true;
    mStartDocumentDone = false;
    mEndDocumentDone = false;
    mSlot = 0;
    mPeeked = false;
    mpLastEvent = nullptr;
    mLastEventDepth = 0;
    mSlotDepth[0] = mSlotDepth[1] = 0;
    mNoText = true;
    mAttributeName.Clear();
    mAttributeValue.Clear();
    mEvents[0].Clear();
    mEvents[1].Clear();
    mHeldBack.Clear();
}

// Returns false so that callers can fail with it in one statement.
bool MXmlStAXParser::SetError(int32_t code, const std::string& text)
{
    mErrorCode = code;
    mErrorText = text.c_str();
    return false;
}

bool MXmlStAXParser::InvalidCharacter(unsigned char c)
{
    return SetError(5, "Invalid or misplaced character [" + std::string(1, static_cast<char>(c)) +
                           "] in line " + std::to_string(mLine) + " at position " +
                           std::to_string(mPosition) + ".");
}

bool MXmlStAXParser::TagMismatch(const MXmlString& endTag)
{
    // With no element open the end tag read is named.
    const MXmlString& name = mOpenElements.empty() ? endTag : mOpenElements.back();
    return SetError(2, "Xml tag mismatch detected for tag [" + ToString(name) + "].");
}

bool MXmlStAXParser::StartElement(XmlStAXParser_XmlEvent& event, int nextState)
{
    event.mType = XmlStAXEventStartElement;
    mOpenElements.push_back(event.mName);
    mState = nextState;
    return true;
}

// Running out of input is the normal end as long as no element is open; for <a><b> it is error 3,
// naming b as the innermost one.
bool MXmlStAXParser::EndOfStream(XmlStAXParser_XmlEvent& event)
{
    if (mErrorCode != 0)
        return false;
    if (mOpenElements.empty())
    {
        event.mType = XmlStAXEventEndDocument;
        return true;
    }
    return SetError(3, "Premature End of Document.  Next tag to match is [" + ToString(mOpenElements.back()) +
                           "].");
}

// event has to arrive cleared, because names and attributes are appended to it. With <a></a> and
// the name a left over from the start event, the end tag would read as aa and not match.
bool MXmlStAXParser::ParseNextEvent(XmlStAXParser_XmlEvent& event)
{
    for (;;)
    {
        if (!mpStream->IsReady())
            return EndOfStream(event);
        const unsigned char c = mpStream->GetNextChar();
        // The line number moves on with the first character after a line feed, and positions count
        // from 0: in "<a" the a is at position 1.
        if (mLine == 0 || mLastChar == '\n')
        {
            ++mLine;
            mPosition = 0;
        }
        else
            ++mPosition;
        mLastChar = c;
        const bool isElement = mMarkup == Markup::Element;
        switch (mState)
        {
        // Text that follows an end tag, comment or instruction lands here and is passed over up to
        // the next '<'.
        case 0:
            if (c == '<')
            {
                mMarkup = Markup::Element;
                event.mValue.Clear();
                mNoText = true;
                mState = 7;
            }
            else if (c == '>')
                return InvalidCharacter(c);
            break;
        case 1:
        case 2:
            if (c != '-')
                return InvalidCharacter(c);
            AppendChar(event.mValue, c);
            mState = mState == 1 ? 2 : 4;
            break;
        case 4:
            AppendChar(event.mValue, c);
            if (c == '-')
                mState = 5;
            break;
        case 5:
            AppendChar(event.mValue, c);
            if (c == '>')
                return InvalidCharacter(c);
            mState = c == '-' ? 6 : 4;
            break;
        case 6:
            if (c != '>')
                return InvalidCharacter(c); // a comment may not contain "--"
            AppendChar(event.mValue, c);
            event.mType = XmlStAXEventComment;
            mState = 0;
            return true;
        case 7:
            if (c == '!')
            {
                event.mValue = "<!";
                mNoText = true;
                mState = 1;
            }
            else if (c == '/')
            {
                if (!isElement)
                    return InvalidCharacter(c);
                mState = 9;
            }
            else if (c == '?')
            {
                // State 7 stays in force so that the next character can start the target name;
                // that branch clears mName, so the '?' does not end up in it.
                AppendChar(event.mName, c);
                mMarkup = Markup::ProcessingInstruction;
                mNoText = true;
            }
            else if (c == '>')
            {
                event.mValue.Clear();
                mNoText = true;
                mState = 11;
            }
            else if (MXmlChar::IsNameStart(c))
            {
                event.mName.Clear();
                AppendChar(event.mName, c);
                mState = 8;
            }
            else if (MXmlChar::IsPrintable(c))
                return InvalidCharacter(c); // '<', a digit or other punctuation
            break;
        case 8:
        case 12:
            if (mState == 8 && MXmlChar::IsNameChar(c))
                AppendChar(event.mName, c);
            else if (mState == 12 && MXmlChar::IsNameStart(c))
            {
                mAttributeName.Clear();
                AppendChar(mAttributeName, c);
                mState = 13;
            }
            else if (mState == 8 && MXmlChar::IsWhiteSpace(c))
            {
                mAttributeName.Clear();
                mState = 12;
            }
            else if (c == '/')
            {
                // The start event of an empty element goes out at the '/'; the next call meets the
                // '>' in state 10 and makes the end event there.
                if (isElement)
                    return StartElement(event, 10);
            }
            else if (c == '>')
            {
                // A processing instruction ends with "?>".
                if (!isElement)
                    return InvalidCharacter(c);
                event.mValue.Clear();
                mNoText = true;
                return StartElement(event, 11);
            }
            else if (c == '?')
            {
                if (isElement)
                    return InvalidCharacter(c);
                mState = 10;
            }
            else if (MXmlChar::IsPrintable(c))
                return InvalidCharacter(c);
            break;
        case 9:
            if (MXmlChar::IsNameChar(c))
                AppendChar(event.mName, c);
            else if (c == '>')
            {
                event.mValue.Clear();
                mNoText = true;
                mState = 0;
                event.mType = XmlStAXEventEndElement;
                if (mOpenElements.empty() || !SameText(mOpenElements.back(), event.mName))
                    return TagMismatch(event.mName);
                mOpenElements.pop_back();
                return true;
            }
            else
                return InvalidCharacter(c);
            break;
        case 10:
            if (c != '>')
                return InvalidCharacter(c);
            event.mValue.Clear();
            mNoText = true;
            mState = 0;
            if (!isElement)
            {
                event.mType = XmlStAXEventProcessingInstruction;
                return true;
            }
            event.mType = XmlStAXEventEndElement;
            // A cleared event has no name at this point; the end event of an empty element takes
            // its name from the stack.
            if (mOpenElements.empty() || event.mName.GetSize() != 0)
                return TagMismatch(event.mName);
            event.mName = mOpenElements.back();
            mOpenElements.pop_back();
            return true;
        case 11:
            if (c == '<')
            {
                mMarkup = Markup::Element;
                // The '<' is already consumed, so reading has to resume in state 7 whether or not
                // a text event goes out now.
                mState = 7;
                if (mNoText)
                {
                    event.mValue.Clear();
                    break;
                }
                const int code = ReplaceSpecialXmlChar(event.mValue);
                // A bad entity does not hold back this text: the event is delivered, and the
                // stored code makes the next ReadEvent fail.
                if (code != 0)
                    mErrorCode = code;
                event.mType = XmlStAXEventText;
                return true;
            }
            // Spaces are kept in the value but do not clear mNoText, so text of blanks alone gives
            // no event.
            if (MXmlChar::IsPrintable(c))
            {
                AppendChar(event.mValue, c);
                mNoText = false;
            }
            else if (c == ' ')
                AppendChar(event.mValue, c);
            break;
        case 13:
            if (c == '=')
            {
                mAttributeValue.Clear();
                mState = 14;
            }
            else if (c == ' ' || c == '"' || c == '\'' || c == '/' || c == '<' || c == '>')
                return InvalidCharacter(c);
            else
                AppendChar(mAttributeName, c);
            break;
        case 14:
            if (c == '"' || c == '\'')
            {
                mAttributeValue.Clear();
                mState = c == '"' ? 15 : 16;
            }
            else if (MXmlChar::IsPrintable(c))
                return InvalidCharacter(c);
            break;
        case 15:
        case 16:
            if (c == (mState == 15 ? '"' : '\''))
            {
                // Attribute values are decoded as texts are.
                if (ReplaceSpecialXmlChar(mAttributeValue) != 0)
                {
                    mErrorCode = 5;
                    return false;
                }
                // Attributes gather on the event before it is returned, so a start event carries
                // its full list, unlike in a push parser that reports them one by one.
                event.mAttributes.push_back({mAttributeName, mAttributeValue});
                mState = 12;
            }
            else if (c == '<' || c == '>')
                return InvalidCharacter(c);
            else if (MXmlChar::IsPrintable(c) || MXmlChar::IsWhiteSpace(c))
                AppendChar(mAttributeValue, c);
            break;
        default:
            break;
        }
    }
}

// For <a/> the results are StartDocument, StartElement a, EndElement a and EndDocument, after
// which calls return false with mErrorCode still 0.
bool MXmlStAXParser::ReadEvent(XmlStAXParser_XmlEvent& event)
{
    if (mErrorCode != 0 || mEndDocumentDone)
        return false;
    if (!mFromStream)
    {
        event = mHeldBack;
        mFromStream = true;
    }
    else if (!ParseNextEvent(event))
        return false;

    if (event.mType == XmlStAXEventStartElement && !mStartDocumentDone)
    {
        // The start tag has been read already, so it waits in mHeldBack for the next call.
        // mStartDocumentDone must be set by then, or the same event would be held back again.
        mHeldBack = event;
        mFromStream = false;
        event.Clear();
        event.mType = XmlStAXEventStartDocument;
        mStartDocumentDone = true;
    }
    else if (event.mType == XmlStAXEventEndDocument)
        mEndDocumentDone = true;
    else if (event.mType == XmlStAXEventProcessingInstruction)
    {
        std::string target = ToString(event.mName);
        for (char& ch : target)
            ch = static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch);
        const bool isXml = target == "xml";
        // An xml instruction, in upper or lower case, is accepted only as the very first event and
        // becomes the document start with its attributes; even a comment ahead of it leads to
        // error 4. Other targets pass as ordinary instruction events once some event has come
        // before them.
        if (mFirstEvent)
        {
            if (!isXml)
                return SetError(
                    4, "XmlDocument only accept tag 'xml' as first ProcessingInstruction.  Invalid tag " +
                           ToString(event.mName) + " at line " + std::to_string(mLine) + ".");
            event.mType = XmlStAXEventStartDocument;
            mStartDocumentDone = true;
        }
        else if (isXml)
            return SetError(
                4, "If ProcessingInstruction 'xml' is defined it needs to be on first line. Error at line " +
                       std::to_string(mLine) + ".");
    }
    mFirstEvent = false;
    return true;
}

// Pass in a cleared event, as parsing appends to it. This overload does not update mpLastEvent, so
// SkipCurrentStartTag does not refer to events read through it.
bool MXmlStAXParser::GetNextEvent(XmlStAXParser_XmlEvent& event)
{
    if (mPeeked)
    {
        event = mEvents[mSlot];
        mPeeked = false;
        return true;
    }
    return ReadEvent(event);
}

// Repeated calls return the same event until it is taken. Null means the end or an error, told
// apart by mErrorCode.
XmlStAXParser_XmlEvent* MXmlStAXParser::PeekNextEvent()
{
    if (mPeeked)
        return &mEvents[mSlot];
    XmlStAXParser_XmlEvent& event = mEvents[mSlot];
    event.Clear();
    if (!ReadEvent(event))
        return nullptr;
    // Stored with the event because a later peek changes the stack. In <a><b/></a> the depths are
    // 1 for the start of a, 2 and 1 for the start and end of b, and 0 for the end of a.
    mSlotDepth[mSlot] = mOpenElements.size();
    mPeeked = true;
    return &event;
}

XmlStAXParser_XmlEvent* MXmlStAXParser::GetNextEvent()
{
    XmlStAXParser_XmlEvent* event = PeekNextEvent();
    if (event == nullptr)
        return nullptr;
    mPeeked = false;
    mpLastEvent = event;
    mLastEventDepth = mSlotDepth[mSlot];
    // The two slots alternate, so a returned event survives a peek at the next one; it may be
    // overwritten when the event after that is read.
    mSlot ^= 1;
    return event;
}

bool MXmlStAXParser::GetFilteredNextEvent(XmlStAXParser_XmlEvent& event, EnumXmlStAXParserEventType type)
{
    for (;;)
    {
        // Cleared on each round, because parsing appends to what the event already holds.
        event.Clear();
        if (!GetNextEvent(event))
            return false;
        if (type == XmlStAXEventNone || event.mType == type)
            return true;
    }
}

bool MXmlStAXParser::SkipCurrentStartTag()
{
    if (mpLastEvent == nullptr || mpLastEvent->mType != XmlStAXEventStartElement)
        return false;
    // A copy, since the loop reuses the slot mpLastEvent points to.
    const MXmlString name = mpLastEvent->mName;
    // The matching end event has the depth outside the element. For the outer b in
    // <a><b><b/></b></a> the start depth is 2, so 1 is sought; the inner b ends at depth 2 and is
    // passed over.
    const uint64_t depth = mLastEventDepth == 0 ? 0 : mLastEventDepth - 1;
    while (XmlStAXParser_XmlEvent* event = GetNextEvent())
    {
        if (event->mType == XmlStAXEventEndElement && event->mName == name && mLastEventDepth == depth)
            return true;
    }
    // Also true when the events run out or fail first; the next read then returns null.
    return true;
}
