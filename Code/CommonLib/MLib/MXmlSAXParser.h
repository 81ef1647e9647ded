/*
 * Splits XML text into handler calls with a state machine that takes one byte at a time and keeps
 * its place between chunks. Both Parse overloads push bytes through Feed, which moves mState and
 * gathers names, text and attribute values in members until a delimiter completes them; Finish
 * then decides between done and more to come. A value of 0 in mLine marks that no document is
 * under way, which makes Feed announce a new one. Open elements are counted but end tag names are
 * not compared, so the handler has to check that they match.
 */
#pragma once

#include "MFileBaseText.h"
#include "MVal.h"
#include "MXmlText.h"
#include "MXmlWriter.h"
#include "MZString.h"

#include <cstdint>
#include <string>

// A push parser over a handler: takes a document in chunks and calls the handler's
// OnStartDocument, OnStartElement (name), OnAttribute (name, value), OnElementValue (text),
// OnEndElement (name) and OnEndDocument. Parse returns 0 once the root element has closed, 1
// while more input is expected, 2 on an error; after 0 and 2 it is ready for a new document.
// Entity references in texts and attribute values are decoded.
template <class Handler> class MXmlSAXParser
{
public:
    // The handler is kept by reference and has to outlive the parser.
    explicit MXmlSAXParser(Handler& handler) : mHandler(handler) { ResetParser(); }
    MXmlSAXParser(const MXmlSAXParser&) = delete;
    MXmlSAXParser& operator=(const MXmlSAXParser&) = delete;

    // A tag may be cut between calls: "<ab" returns 1 with ab in mTagName, and "c/>" then
    // completes the name abc and returns 0.
    int Parse(const char* buffer, uint64_t length)
    {
        if (!Feed(buffer, length))
            return 2;
        return Finish();
    }

    // Feeds a text file's lines, each with its line feed, as one document; 2 when the file does
    // not open.
    int Parse(const MZString<260, MValAccept>& fileName)
    {
        MFileBaseText file(fileName.GetString(), 262144, false);
        if (!file.Open(EnumFileBaseOpenMode("r")))
            return 2;
        // Drops what an unfinished earlier document left behind; buffer chunks, by contrast, carry
        // on where the last one stopped.
        ResetParser();
        MXmlFileLines lines(file);
        const char* data = nullptr;
        uint64_t length = 0;
        bool hasLineEnd = false;
        bool fed = true;
        // Stops at the first error: Feed has then reset the parser, and a further line would be
        // taken as the start of a new document.
        while (fed && lines.Next(data, length, hasLineEnd))
        {
            fed = Feed(data, length);
            if (fed && hasLineEnd)
                fed = Feed("\n", 1);
        }
        file.Close();
        if (!fed)
            return 2;
        return Finish();
    }

    // The text of the last invalid-character error.
    const MXmlString& GetErrorText() const { return mErrorText; }

private:
    // mErrorText is not touched, since Invalid fills it just before Fail comes here.
    void ResetParser()
    {
        mLine = 0;
        mPosition = 0;
        mState = 0;
        mComplete = false;
        mNoText = true;
        mDepth = 0;
        mRootName.Clear();
        mTagName.Clear();
        mContent.Clear();
        mAttributeName.Clear();
        mAttributeValue.Clear();
        mInstruction.Clear();
        mComment.Clear();
    }

    void ResetContent()
    {
        mContent.Clear();
        mNoText = true;
    }

    static void Append(MXmlString& text, unsigned char c)
    {
        const char byte = static_cast<char>(c);
        text.Append(&byte, 1);
    }

    bool Fail()
    {
        ResetParser();
        return false;
    }

    // The message has to be built before Fail, which sets mLine and mPosition back to 0.
    bool Invalid(unsigned char c)
    {
        const std::string text = "Invalid or misplaced character [" + std::string(1, static_cast<char>(c)) +
                                 "] in line " + std::to_string(mLine) + " at position " +
                                 std::to_string(mPosition) + "!";
        mErrorText = text.c_str();
        return Fail();
    }

    // Runs as soon as the tag name ends, so the handler gets OnStartElement first and the
    // attributes after it.
    void StartElement()
    {
        if (mRootName.GetSize() == 0)
            mRootName = mTagName;
        ++mDepth;
        mHandler.OnStartElement(mTagName);
    }

    // A stray end tag at depth 0 is still reported, but the unsigned mDepth is not taken below 0.
    void EndElement(const MXmlString& name)
    {
        mHandler.OnEndElement(name);
        // The document is complete when its root element itself closes.
        if (mDepth > 0 && --mDepth == 0)
            mComplete = true;
    }

    // After a result of 0 the next bytes passed in open a new document, even a lone line feed,
    // because mLine is 0 again.
    int Finish()
    {
        if (!mComplete)
            return 1;
        mHandler.OnEndDocument();
        ResetParser();
        return 0;
    }

    // Reads the bytes in order; false (the parser reset) on an error.
    bool Feed(const char* buffer, uint64_t length)
    {
        using namespace MXmlChar;
        if (mLine == 0)
        {
            mErrorText.Clear();
            mHandler.OnStartDocument();
            mLine = 1;
            mPosition = 0;
        }
        // For <a x="1">hi</a> mState runs 0, 8, 9, 13, 14, 15, 16, 13, 12, 8, 10, 0, and the calls
        // are OnStartElement a, OnAttribute x 1, OnElementValue hi and OnEndElement a.
        for (uint64_t i = 0; i < length; ++i)
        {
            const unsigned char c = static_cast<unsigned char>(buffer[i]);
            ++mPosition;
            switch (mState)
            {
            // After an end tag, comment or instruction, bytes other than '<' and '>' are passed
            // over; text is gathered in state 12.
            case 0:
                if (c == '<')
                {
                    mTagName.Clear();
                    mState = 8;
                }
                else if (c == '>')
                    return Invalid(c);
                break;
            // Two dashes are required after "<!", so a <!DOCTYPE> declaration fails at its D.
            case 1:
            case 2:
                if (c != '-')
                    return Invalid(c);
                Append(mComment, c);
                mState = mState == 1 ? 2 : 4;
                break;
            case 4:
                Append(mComment, c);
                if (c == '-')
                    mState = 5;
                break;
            // One dash seen: a second may end the comment, while another character, such as the b
            // in a-b, leads back to state 4.
            case 5:
                if (c == '>')
                    return Invalid(c);
                Append(mComment, c);
                mState = c == '-' ? 6 : 4;
                break;
            // Two dashes have to be followed by '>', as XML does not allow them inside a comment.
            case 6:
                if (c != '>')
                    return Invalid(c);
                mComment.Clear(); // comments are not reported
                ResetContent();
                mState = 0;
                break;
            case 7:
                Append(mInstruction, c);
                if (c == '>')
                    mState = 0; // instructions are not reported
                break;
            case 8:
                if (c == '!')
                {
                    ResetContent();
                    mComment = "<!";
                    mState = 1;
                }
                else if (c == '/')
                {
                    mTagName.Clear();
                    mState = 10;
                }
                else if (c == '?')
                {
                    ResetContent();
                    mInstruction = "<?";
                    mState = 7;
                }
                else if (c == '>')
                {
                    ResetContent();
                    mState = 12;
                }
                else if (IsNameStart(c))
                {
                    mTagName.Clear();
                    Append(mTagName, c);
                    mState = 9;
                }
                else if (IsPrintable(c))
                    return Invalid(c);
                break;
            case 9:
                if (IsNameChar(c))
                    Append(mTagName, c);
                else if (IsWhiteSpace(c))
                {
                    StartElement();
                    mAttributeName.Clear();
                    mState = 13;
                }
                else if (c == '/')
                {
                    StartElement();
                    // mTagName still holds the name here and is cleared afterwards; the '>' is
                    // checked in state 11.
                    EndElement(mTagName);
                    mTagName.Clear();
                    mState = 11;
                }
                else if (c == '>')
                {
                    StartElement();
                    ResetContent();
                    mState = 12;
                }
                else if (IsPunctuation(c))
                    return Invalid(c);
                break;
            // No white space is accepted before the '>', so </a > fails.
            case 10:
                if (IsNameChar(c))
                    Append(mTagName, c);
                else if (c == '>')
                {
                    EndElement(mTagName);
                    ResetContent();
                    mState = 0;
                }
                else
                    return Invalid(c);
                break;
            case 11:
                if (c != '>')
                    return Invalid(c);
                ResetContent();
                mState = 0;
                break;
            case 12:
                if (c == '<')
                {
                    // Spaces alone leave mNoText set, so a run of blanks between two tags is not
                    // reported.
                    if (!mNoText)
                    {
                        const int code = MXmlDecodeEntities(mContent);
                        mHandler.OnElementValue(mContent);
                        if (code != 0)
                            return Fail();
                    }
                    mTagName.Clear();
                    ResetContent();
                    mState = 8;
                }
                else if (IsPrintable(c) || (c >= 0x80 && MXmlWriter::IsUnicode(c)))
                {
                    Append(mContent, c);
                    mNoText = false;
                }
                else if (c == ' ')
                    Append(mContent, c);
                break;
            case 13:
                if (IsNameStart(c))
                {
                    mAttributeName.Clear();
                    Append(mAttributeName, c);
                    mState = 14;
                }
                else if (c == '/')
                {
                    // The attribute states leave mTagName alone, so it still names the element
                    // being closed.
                    EndElement(mTagName);
                    mTagName.Clear();
                    mState = 11;
                }
                else if (c == '>')
                {
                    ResetContent();
                    mState = 12;
                }
                else if (IsPrintable(c))
                    return Invalid(c);
                break;
            // The '=' has to follow the name directly; a space before it is an error.
            case 14:
                if (c == '=')
                {
                    mAttributeValue.Clear();
                    mState = 15;
                }
                else if (c == ' ' || c == '"' || c == '\'' || c == '/' || c == '<' || c == '>')
                    return Invalid(c);
                else
                    Append(mAttributeName, c);
                break;
            case 15:
                if (c == '"' || c == '\'')
                {
                    mAttributeValue.Clear();
                    mState = c == '"' ? 16 : 17;
                }
                else if (IsPrintable(c))
                    return Invalid(c);
                break;
            case 16:
            case 17:
                // The state remembers which quote opened the value, so the other kind can stand
                // inside it, as in a="it's".
                if (c == (mState == 16 ? '"' : '\''))
                {
                    if (MXmlDecodeEntities(mAttributeValue) != 0)
                        return Fail();
                    mHandler.OnAttribute(mAttributeName, mAttributeValue);
                    mState = 13;
                }
                else if (c == '<' || c == '>')
                    return Invalid(c);
                else if (IsPrintable(c) || IsWhiteSpace(c))
                    Append(mAttributeValue, c);
                break;
            default:
                break;
            }
            // Counted after the switch, so an error raised by the line feed itself names the line
            // it ends.
            if (c == '\n')
            {
                ++mLine;
                mPosition = 0;
            }
        }
        return true;
    }

    Handler& mHandler;
    uint64_t mLine; // 0: no document started
    uint64_t mPosition;
    // Place in the grammar: 0 between tags, 1 to 6 comment, 7 instruction, 8 to 11 tags, 12 text,
    // 13 to 17 attributes.
    int mState;
    bool mComplete; // the root element has ended
    // True while mContent holds nothing but spaces.
    bool mNoText;
    uint64_t mDepth; // open elements
    MXmlString mRootName;
    MXmlString mTagName;
    MXmlString mContent;
    MXmlString mAttributeName;
    MXmlString mAttributeValue;
    MXmlString mInstruction;
    MXmlString mComment;
    MXmlString mErrorText;
};
