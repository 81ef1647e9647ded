/*
 * Reads configuration files byte by byte into a flat list of elements found by name, expanding
 * references as each value is read. ParseFile opens one file, feeds it to a tokenizer of its own
 * and turns the outcome into a result and an error message. The tokenizer stores tags straight
 * into the parser, so a value sees the tags stored before it, and an Include calls ParseFile again
 * in the middle of the outer file. Nested reads share the tag list and the record of files read
 * and being read. Without a Clear in between, a second ParseFile adds to the tags held.
 */
#include "MXmlCfgParser.h"

#include "MCharacterClass.h"
#include "MError.h"
#include "MFileBaseText.h"
#include "MFilePath.h"
#include "MSourcePath.h"
#include "MStringUtil.h"
#include "MXmlText.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// The lookups return a reference to this when nothing is found. It outlives the call, but a caller
// cannot tell it from the value of a tag that is present and empty.
const std::string kEmpty;

// The text without the blanks at its ends and next to ',' and ';'.
std::string WithoutBlanksAroundItems(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    // Blanks are only counted until the next other byte shows whether they lie inside an item, so
    // those at the end of the text are never written. "a b , c" becomes "a b,c".
    size_t blanks = 0;
    for (const char c : text)
    {
        if (c == ' ')
            ++blanks;
        else if (c == ',' || c == ';')
        {
            blanks = 0;
            out.push_back(c);
        }
        else
        {
            if (blanks > 0 && !out.empty() && out.back() != ',' && out.back() != ';')
                out.append(blanks, ' ');
            blanks = 0;
            out.push_back(c);
        }
    }
    return out;
}
} // namespace

// Character-level reader of one configuration file; an included file gets its own.
class MXmlCfgTokenizer
{
public:
    // ParseFile turns this into a message after its read loop. IncludeFailed is kept apart because
    // that failure has already been reported where it happened.
    enum class Outcome
    {
        Ok,
        Syntax,
        Unresolved,
        IncludeFailed
    };

    // Keeps the pointer, not a copy, so the name must outlive the tokenizer. It serves to find the
    // directory that relative includes start from.
    MXmlCfgTokenizer(MXmlCfgParser& parser, const char* fileName) : mParser(parser), mFileName(fileName) {}

    // Feeds one byte; false once reading must stop.
    bool Feed(unsigned char c);
    // Why the bytes fed are not one whole element named root, or empty when they are.
    std::string ShapeProblem(const std::string& root) const;

    Outcome mOutcome = Outcome::Ok;
    std::string mElementName; // of the element being read, for the unresolved-reference record
    int mLine = 1;            // of the byte being fed

private:
    // Where the next byte falls. Nesting has no state of its own: reading comes back to Outside
    // after an end tag, a comment or a declaration, whatever the depth.
    enum class State
    {
        Outside,
        TagStart,
        CommentOpen,
        CommentOpen2,
        Comment,
        CommentDash,
        CommentClose,
        Declaration,
        TagName,
        InTag,
        AttributeName,
        AttributeEquals,
        AttributeValue,
        Content,
        EndTag
    };

    // Returns false so that Feed can set the outcome and stop in one statement.
    bool Fail(Outcome outcome)
    {
        mOutcome = outcome;
        return false;
    }
    // Both texts are filled side by side and must be emptied together, or the blank check of one
    // element would see the white space of another.
    void ClearContent()
    {
        mContent.clear();
        mWritten.clear();
    }
    // False when a start tag repeats the name of the element whose text was just stored.
    // "<Port>80<Port>" fails at the second '>', so an end tag written without its '/' is not taken
    // for a nested element.
    bool RepeatCheck() const { return mLastContentTag.empty() || mLastContentTag != mElementName; }
    // The document's shape, followed beside the tag list, which keeps no nesting.
    void OnStart(const std::string& name);
    void OnEnd();
    void Problem(const std::string& text);
    void StoreEmptyElement();
    bool EndOfContent();
    bool Include(const std::string& value);

    MXmlCfgParser& mParser;
    const char* mFileName;
    State mState = State::Outside;
    std::string mAttributeName;
    std::string mAttributeValue;
    std::string mContent;
    // The content as written, each white-space byte that the content drops kept as a blank: how
    // the element's value lost white space is told from it.
    std::string mWritten;
    std::string mLastContentTag;
    std::vector<MXmlCfgParser::MXmlCfgAttribute> mAttributes;
    int mDepth = 0;
    int mRoots = 0;
    bool mRootClosed = false;
    std::string mRootName;
    std::string mProblem; // the first thing found that is not part of one element
};

// Recording a problem does not stop the reading. It has an effect only when ParseFile asks
// ShapeProblem for it, which it does when a root is required.
void MXmlCfgTokenizer::Problem(const std::string& text)
{
    if (mProblem.empty())
        mProblem = text + " at line " + std::to_string(mLine);
}

// Runs when a start tag is complete, not at its '<', so comments and unfinished tags do not count
// as elements. A start at depth 0 is a root, and only the first one gives the root name.
void MXmlCfgTokenizer::OnStart(const std::string& name)
{
    if (mDepth == 0)
    {
        if (mRoots > 0)
            Problem("a second root element <" + name + ">");
        else
            mRootName = name;
        ++mRoots;
    }
    ++mDepth;
}

// Returns before the decrement at depth 0: the depth never falls below zero, and the next start
// tag still counts as a root.
void MXmlCfgTokenizer::OnEnd()
{
    if (mDepth == 0)
    {
        Problem("an end tag without its element");
        return;
    }
    if (--mDepth == 0)
        mRootClosed = true;
}

// The order of the tests decides which reason is shown. The last one catches a file that closes
// its root and then breaks off, such as "<Cfg></Cfg><!-- x".
std::string MXmlCfgTokenizer::ShapeProblem(const std::string& root) const
{
    if (!mProblem.empty())
        return mProblem;
    if (mRoots == 0)
        return "it holds no element";
    if (mRootName != root)
        return "its root element is <" + mRootName + ">, not <" + root + ">";
    if (!mRootClosed)
        return "it ends before the end of its root element <" + mRootName + ">";
    if (mState != State::Outside)
        return "it ends inside a comment, a declaration or a tag";
    return std::string();
}

// Goes the same way as an element with text, so "<A/>" after "<A>1</A>" leaves A with an empty
// value.
void MXmlCfgTokenizer::StoreEmptyElement()
{
    mParser.InsertUpdateTag(MXmlCfgParser::MXmlCfgTag(mElementName, std::string(), mAttributes));
}

// Each byte is handled with the state alone and nothing is read ahead, so the caller may cut the
// file into blocks at any place.
bool MXmlCfgTokenizer::Feed(unsigned char c)
{
    switch (mState)
    {
    case State::Outside:
        if (c == '<')
        {
            mElementName.clear();
            mAttributes.clear();
            mState = State::TagStart;
        }
        else if (c == '>')
            return Fail(Outcome::Syntax);
        else if (mDepth == 0 && MXmlChar::IsPrintable(c))
            Problem("text outside the root element");
        return true;
    // Reached from Outside and also from EndOfContent, which has already taken the '<'.
    case State::TagStart:
        if (c == '!')
        {
            ClearContent();
            mState = State::CommentOpen;
        }
        else if (c == '/')
        {
            mElementName.clear();
            mAttributes.clear();
            // After an end tag the same name may come again: "<A>1</A><A>2</A>" passes
            // RepeatCheck, and the second value replaces the first.
            mLastContentTag.clear();
            mState = State::EndTag;
        }
        else if (c == '?')
        {
            ClearContent();
            mState = State::Declaration;
        }
        else if (c == '>')
        {
            // The nameless tag "<>" counts for the nesting, but EndOfContent stores nothing for
            // it.
            OnStart(mElementName);
            ClearContent();
            mState = State::Content;
        }
        else if (MXmlChar::IsNameStart(c))
        {
            mElementName.assign(1, static_cast<char>(c));
            mState = State::TagName;
        }
        else if (MXmlChar::IsPrintable(c))
            return Fail(Outcome::Syntax); // '<', a digit or other punctuation
        return true;
    // Only "<!--" may follow here, so a DOCTYPE or a CDATA section is a syntax error.
    case State::CommentOpen:
        if (c != '-')
            return Fail(Outcome::Syntax);
        mState = State::CommentOpen2;
        return true;
    case State::CommentOpen2:
        if (c != '-')
            return Fail(Outcome::Syntax);
        mState = State::Comment;
        return true;
    case State::Comment:
        if (c == '-')
            mState = State::CommentDash;
        return true;
    // Two dashes must be followed by '>' at once, and a single dash must not be. "<!-- a -- b -->"
    // and an ending "--->" are both syntax errors.
    case State::CommentDash:
        if (c == '-')
            mState = State::CommentClose;
        else if (c == '>')
            return Fail(Outcome::Syntax);
        else
            mState = State::Comment;
        return true;
    case State::CommentClose:
        if (c != '>')
            return Fail(Outcome::Syntax);
        ClearContent();
        mState = State::Outside;
        return true;
    // Ends at the first '>', quoted or not. What the declaration says, an encoding included, is
    // not used.
    case State::Declaration:
        if (c == '>')
        {
            ClearContent();
            mState = State::Outside;
        }
        return true;
    case State::TagName:
        if (MXmlChar::IsNameChar(c))
            mElementName.push_back(static_cast<char>(c));
        else if (MXmlChar::IsWhiteSpace(c))
        {
            if (!RepeatCheck())
                return Fail(Outcome::Syntax);
            mAttributeName.clear();
            mState = State::InTag;
        }
        else if (c == '/')
        {
            if (!RepeatCheck())
                return Fail(Outcome::Syntax);
            // An empty element goes on to EndTag, where its '>' calls OnEnd and balances this
            // OnStart.
            OnStart(mElementName);
            mAttributes.clear();
            StoreEmptyElement();
            mElementName.clear();
            mState = State::EndTag;
        }
        else if (c == '>')
        {
            if (!RepeatCheck())
                return Fail(Outcome::Syntax);
            OnStart(mElementName);
            ClearContent();
            mState = State::Content;
        }
        else if (MXmlChar::IsPunctuation(c))
            return Fail(Outcome::Syntax);
        return true;
    // RepeatCheck is not needed here: it was made at the white space that ended the element name.
    case State::InTag:
        if (MXmlChar::IsNameStart(c))
        {
            mAttributeName.assign(1, static_cast<char>(c));
            mState = State::AttributeName;
        }
        else if (c == '/')
        {
            OnStart(mElementName);
            if (!mElementName.empty())
                StoreEmptyElement();
            mElementName.clear();
            mAttributes.clear();
            mLastContentTag.clear();
            mState = State::EndTag;
        }
        else if (c == '>')
        {
            OnStart(mElementName);
            ClearContent();
            mState = State::Content;
        }
        else if (MXmlChar::IsPrintable(c))
            return Fail(Outcome::Syntax);
        return true;
    case State::AttributeName:
        if (MXmlChar::IsNameChar(c))
            mAttributeName.push_back(static_cast<char>(c));
        else if (c == '=')
        {
            mAttributeValue.clear();
            mState = State::AttributeEquals;
        }
        else if (MXmlChar::IsPunctuation(c))
            return Fail(Outcome::Syntax);
        return true;
    case State::AttributeEquals:
        if (c == '"' || c == '\'')
        {
            mAttributeValue.clear();
            mState = State::AttributeValue;
        }
        else if (MXmlChar::IsPrintable(c))
            return Fail(Outcome::Syntax);
        return true;
    case State::AttributeValue:
        if (c == '"' || c == '\'')
        {
            // Expanded at once, while mElementName still names the element for the error report.
            // Blanks are kept here, unlike in element text. A '<' or '>' has to be written as &lt;
            // or &gt;, which the expansion turns back.
            std::string value;
            if (!mParser.ReplaceVariableByValue(mAttributeValue, true, value))
                return Fail(Outcome::Unresolved);
            mAttributes.push_back({mAttributeName, std::move(value)});
            mState = State::InTag;
        }
        else if (c == '<' || c == '>')
            return Fail(Outcome::Syntax);
        else if (MXmlChar::IsPrintable(c) || MXmlChar::IsWhiteSpace(c))
            mAttributeValue.push_back(static_cast<char>(c));
        return true;
    case State::Content:
        if (c == '<')
            return EndOfContent();
        // Line breaks stay out of mContent even between quotes, while a blank goes in and is left
        // for the expansion to judge.
        if (MXmlChar::IsPrintable(c) || c == ' ')
        {
            mContent.push_back(static_cast<char>(c));
            mWritten.push_back(static_cast<char>(c));
        }
        else if (MXmlChar::IsWhiteSpace(c))
            mWritten.push_back(' ');
        return true;
    // Also reached from the '/' of an empty element. What stands before the '>' is passed over,
    // the name included.
    case State::EndTag:
        if (c == '<')
            return Fail(Outcome::Syntax);
        if (c == '>')
        {
            OnEnd();
            ClearContent();
            mState = State::Outside;
        }
        return true;
    }
    return true;
}

// Runs at the first '<' after a start tag, whether it opens an end tag, a child or a comment, so
// the value is the text before it alone. In "<A>1<B>2</B>3</A>", A is stored as "1" before B is
// read, and the "3" is dropped.
bool MXmlCfgTokenizer::EndOfContent()
{
    if (!mElementName.empty())
    {
        std::string value;
        if (!mContent.empty() && !mParser.ReplaceVariableByValue(mContent, false, value))
            return Fail(Outcome::Unresolved);
        // The included tags enter the list before the rest of this file is read, so later elements
        // can refer to them or replace them. This element itself is not stored.
        if (mElementName == "Include")
        {
            if (!Include(value))
                return Fail(Outcome::IncludeFailed);
        }
        else
        {
            MXmlCfgParser::MXmlCfgTag tag(mElementName, std::move(value), mAttributes);
            // The value drops unquoted white space, as the dialect reads; the value with the white
            // space written inside its items is kept beside it, for readers to which "7 100" is
            // no "7100".
            std::string kept;
            // A failure of this second expansion is no error. A line break inside a name makes the
            // texts differ: "$A", a line break and "B" read as the reference AB in mContent, but
            // as A in mWritten. The tag is then stored without the form with blanks.
            if (MXmlCfgParser::BlankInside(mWritten) && mParser.ReplaceVariableByValue(mWritten, true, kept))
                tag.mValueWithBlanks = WithoutBlanksAroundItems(kept);
            mParser.InsertUpdateTag(tag);
            mLastContentTag = mElementName;
        }
    }
    // The '<' that led here already opens the next tag, so what Outside clears at a '<' is cleared
    // here instead.
    mAttributes.clear();
    mElementName.clear();
    ClearContent();
    mState = State::TagStart;
    return true;
}

// A name that starts with '/' or holds ':' is taken as it stands. Another is relative to the
// directory of the including file, not to the working directory: from "/etc/app/main.xml", "db"
// becomes "/etc/app/db.xml".
bool MXmlCfgTokenizer::Include(const std::string& value)
{
    std::string name;
    if ((!value.empty() && value[0] == '/') || value.find(':') != std::string::npos)
        name = value;
    else
        name = MXmlCfgParser::GetFullPath(mFileName) + value;
    name = MXmlCfgParser::GetFileName(name.c_str());
    // A file already read counts as success and is skipped, so its values do not replace newer
    // ones a second time.
    for (const std::string& read : mParser.mFiles)
    {
        if (read == name)
            return true;
    }
    // The same file under another name ("./TGW.xml") is read once too; one that is being read
    // makes a loop of includes, which is cut here and named.
    struct stat info
    {
    };
    // When stat fails, the error report is left to ParseFile.
    if (::stat(name.c_str(), &info) == 0)
    {
        const std::pair<uint64_t, uint64_t> id(info.st_dev, info.st_ino);
        // mFileIds[i] belongs to mFiles[i], and mReading holds such positions. Its last entry is
        // the file with this Include, and it cannot be empty here because ParseFile adds an entry
        // before it feeds a byte.
        for (size_t i = 0; i < mParser.mFileIds.size(); ++i)
        {
            if (mParser.mFileIds[i] != id)
                continue;
            bool reading = false;
            for (size_t open : mParser.mReading)
                reading = reading || open == i;
            if (reading)
                MError(M_SOURCE, __LINE__, ERROR_LEVEL_WARNING,
                       "Xml file \"%s\" includes \"%s\", which is \"%s\", being read: a loop of includes, "
                       "not read again",
                       mParser.mFiles[mParser.mReading.back()].c_str(), name.c_str(),
                       mParser.mFiles[i].c_str());
            return true;
        }
    }
    // Each file of the chain is read by a nested call: a chain without end would exhaust the stack.
    if (mParser.mReading.size() >= MXmlCfgParser::kMaxIncludeDepth)
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR,
               "Xml file \"%s\" includes \"%s\" beyond %d files read one inside another: too deep a "
               "chain of includes, not read",
               mParser.mFiles[mParser.mReading.back()].c_str(), name.c_str(),
               static_cast<int>(MXmlCfgParser::kMaxIncludeDepth));
        return false;
    }
    return mParser.ParseFile(name.c_str());
}

const std::string& MXmlCfgParser::MXmlCfgTag::FindAttrStringValue(const char* name) const
{
    for (const MXmlCfgAttribute& attribute : mAttributes)
    {
        if (attribute.mName == name)
            return attribute.mValue;
    }
    return kEmpty;
}

// A ".xml" anywhere in the name is enough: "a.xml.bak" stays as it is, "db" becomes "db.xml", and
// null gives ".xml".
std::string MXmlCfgParser::GetFileName(const char* fileName)
{
    std::string name(fileName != nullptr ? fileName : "");
    if (name.find(".xml") == std::string::npos)
        name.append(".xml");
    return name;
}

// A relative name is joined to the working directory: with "/srv" as that directory, "conf/a.xml"
// gives "/srv/conf/". Any ".." or link in the name stays in the result.
std::string MXmlCfgParser::GetFullPath(const char* fileName)
{
    std::string full;
    if (fileName != nullptr && fileName[0] == '/')
        full = fileName;
    else
    {
        char directory[4096];
        if (::getcwd(directory, sizeof directory) == nullptr)
            return std::string();
        full = directory;
        full.push_back('/');
        full.append(fileName != nullptr ? fileName : "");
    }
    const size_t slash = full.rfind('/');
    return slash == std::string::npos ? std::string() : full.substr(0, slash + 1);
}

// The file lists refer to each other by position and are emptied together. If mFiles kept its
// names, a reload would skip the includes already recorded. The required root stays set.
void MXmlCfgParser::Clear()
{
    ClearTags();
    mFiles.clear();
    mFileIds.clear();
    mReading.clear();
}

// The file lists are left alone, so after a failed read the names of the files opened so far are
// still recorded.
void MXmlCfgParser::ClearTags()
{
    mTags.clear();
    mTagIndex.clear();
}

size_t MXmlCfgParser::TagPosition(const std::string& name) const
{
    // A hit counts only if the tag at that position still has the name, and a miss only while
    // index and list are of equal size. Otherwise the index is rebuilt below.
    const auto found = mTagIndex.find(name);
    if (found != mTagIndex.end() && found->second < mTags.size() && mTags[found->second].mName == name)
        return found->second;
    if (found == mTagIndex.end() && mTagIndex.size() == mTags.size())
        return mTags.size();
    // mTags was changed from outside: the index is built again.
    mTagIndex.clear();
    // emplace does not overwrite, so of two tags with one name the first is the one found.
    for (size_t i = 0; i < mTags.size(); ++i)
        mTagIndex.emplace(mTags[i].mName, i);
    const auto again = mTagIndex.find(name);
    return again != mTagIndex.end() ? again->second : mTags.size();
}

// Does not consult mFiles: skipping files already read is the work of Include, and a direct call
// reads its file again.
bool MXmlCfgParser::ParseFile(const char* fileName)
{
    const std::string name = GetFileName(fileName);
    if (!MFilePath::Fits(name.c_str()))
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR,
               "Xml file name \"%.60s...\" is longer than %d characters", name.c_str(),
               static_cast<int>(MFilePath::kMaxLength));
        return false;
    }
    MFileBaseText file(name.c_str(), 1, false);
    // Only a regular file of a bounded size is read: the name is opened without blocking, so that
    // a FIFO or a device never holds the start up, and checked on what was opened.
    const int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
    {
        // Worded from this open's own error: opening the name again could block or succeed.
        const int error = errno;
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "Error opening file \"%s\" in mode \"r\": %s",
               name.c_str(), std::strerror(error));
        return false;
    }
    struct stat info
    {
    };
    const char* refusal = nullptr;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        refusal = "is not a regular file";
    else if (static_cast<uint64_t>(info.st_size) > kMaxFileSize)
        refusal = "is larger than 16 MiB";
    FILE* stream = nullptr;
    if (refusal == nullptr)
    {
        // The non-blocking flag was wanted for the open alone and is taken off before stdio reads.
        // The chain stops at the first call that fails, which leaves stream null.
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags == -1 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == -1 ||
            (stream = ::fdopen(fd, "r")) == nullptr)
            refusal = "cannot be read";
    }
    // On this path stream is null, so nothing else owns the descriptor. After a successful fdopen
    // it belongs to the stream and must not be closed separately.
    if (refusal != nullptr)
    {
        ::close(fd);
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "Xml file \"%s\" %s", name.c_str(), refusal);
        return false;
    }
    file.Set(stream);
    // Recorded once the file is open but before its first byte is fed, since Include needs these
    // entries to recognise a file that includes itself.
    mFiles.push_back(name);
    mFileIds.emplace_back(info.st_dev, info.st_ino);
    mReading.push_back(mFiles.size() - 1);
    // Takes this file off the chain on each return below. Nested calls have removed their own
    // entries by then, so the last one is this file's.
    struct Reading
    {
        std::vector<size_t>& mStack;
        ~Reading() { mStack.pop_back(); }
    } readingGuard{mReading};

    MXmlCfgTokenizer tokenizer(*this, fileName);
    int line = 1;
    uint64_t total = 0;
    char block[4096];
    bool reading = true;
    bool tooLarge = false;
    while (reading)
    {
        const int64_t count = file.ReadRaw(block, sizeof block);
        if (count <= 0)
            break;
        // The file may grow after it was checked.
        total += static_cast<uint64_t>(count);
        // The block that passes the limit is not fed, but tags from earlier blocks are already
        // stored, which is why the list is emptied after the loop.
        if (total > kMaxFileSize)
        {
            tooLarge = true;
            break;
        }
        for (int64_t i = 0; i < count; ++i)
        {
            const unsigned char c = static_cast<unsigned char>(block[i]);
            tokenizer.mLine = line;
            const bool goOn = tokenizer.Feed(c);
            if (c == '\n')
                ++line;
            if (!goOn)
            {
                reading = false;
                break;
            }
        }
    }
    file.Close();
    if (tooLarge)
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "Xml file \"%s\" is larger than 16 MiB", name.c_str());
        ClearTags();
        return false;
    }

    switch (tokenizer.mOutcome)
    {
    case MXmlCfgTokenizer::Outcome::Ok:
        if (!mRequiredRoot.empty())
        {
            // The shape is known only at the end, when the tags are already in the list. A refusal
            // therefore empties the whole list, tags from files read earlier included.
            const std::string problem = tokenizer.ShapeProblem(mRequiredRoot);
            if (!problem.empty())
            {
                MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "Xml file \"%s\" is not a <%s> document: %s",
                       name.c_str(), mRequiredRoot.c_str(), problem.c_str());
                ClearTags();
                return false;
            }
        }
        return true;
    case MXmlCfgTokenizer::Outcome::Syntax:
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "Syntax Error in Xml file \"%s\" at Line %d",
               name.c_str(), line);
        ClearTags();
        return false;
    case MXmlCfgTokenizer::Outcome::Unresolved:
        // Only the reference that failed is shown: the text expanded before it may hold secrets.
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR,
               "Undefined Variable \"%s\" for Tag \"%s\" in Xml File \"%s\" at Line %d",
               mFailedReference.c_str(), tokenizer.mElementName.c_str(), name.c_str(), line);
        ClearTags();
        return false;
    // Include or the nested ParseFile has reported the cause. The list is not emptied here: if the
    // included file did not open, the tags read before it remain, so a caller must go by the
    // result and not by the list.
    case MXmlCfgTokenizer::Outcome::IncludeFailed:
        return false;
    }
    return false;
}

// The pointer leads into mTags, and adding a tag can move the elements. It holds only until the
// next insertion, as do the string references that the lookups below return.
const MXmlCfgParser::MXmlCfgTag* MXmlCfgParser::FindTag(const char* tagName) const
{
    const size_t position = TagPosition(tagName);
    return position < mTags.size() ? &mTags[position] : nullptr;
}

const std::string& MXmlCfgParser::FindTagStringValue(const char* tagName) const
{
    const MXmlCfgTag* tag = FindTag(tagName);
    return tag != nullptr ? tag->mValue : kEmpty;
}

bool MXmlCfgParser::HasTag(const char* tagName) const
{
    return FindTag(tagName) != nullptr;
}

const std::string& MXmlCfgParser::FindTagValueWithBlanks(const char* tagName) const
{
    const MXmlCfgTag* tag = FindTag(tagName);
    return tag != nullptr ? tag->mValueWithBlanks : kEmpty;
}

// In "7 100" the blank after '7' sets gap, and the '1' that follows gives true. In "a , b" the ','
// resets both flags, so the result is false.
bool MXmlCfgParser::BlankInside(const std::string& text)
{
    bool quoted = false;
    bool inItem = false; // a character of the current item was seen
    bool gap = false;    // white space followed it
    for (const char c : text)
    {
        if (quoted)
        {
            quoted = c != '"';
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f')
        {
            // Copied from inItem, so white space at the start or after a separator opens no gap,
            // and further white space leaves an open gap as it is.
            gap = inItem;
            continue;
        }
        if (c == ',' || c == ';')
        {
            inItem = false;
            gap = false;
            continue;
        }
        if (gap)
            return true;
        inItem = true;
        // The opening quote has already counted as a character of the item: a "b" has a gap before
        // the quote, while "a b" in quotes has none.
        quoted = c == '"';
    }
    return false;
}

const std::string& MXmlCfgParser::FindTagAttrStringValue(const char* tagName, const char* attributeName) const
{
    const MXmlCfgTag* tag = FindTag(tagName);
    return tag != nullptr ? tag->FindAttrStringValue(attributeName) : kEmpty;
}

uint32_t MXmlCfgParser::GetNbTagAttr(const char* tagName) const
{
    const MXmlCfgTag* tag = FindTag(tagName);
    return tag != nullptr ? static_cast<uint32_t>(tag->mAttributes.size()) : 0;
}

// The forms with an index serve to walk the list from 0, in the order in which the names first
// appeared. An index past the end gives 0 or an empty string.
uint32_t MXmlCfgParser::GetNbTagAttr(uint32_t tagIndex) const
{
    return tagIndex < mTags.size() ? static_cast<uint32_t>(mTags[tagIndex].mAttributes.size()) : 0;
}

const std::string& MXmlCfgParser::GetTagStringName(uint32_t tagIndex) const
{
    return tagIndex < mTags.size() ? mTags[tagIndex].mName : kEmpty;
}

const std::string& MXmlCfgParser::GetTagStringValue(uint32_t tagIndex) const
{
    return tagIndex < mTags.size() ? mTags[tagIndex].mValue : kEmpty;
}

const std::string& MXmlCfgParser::GetTagAttrStringName(uint32_t tagIndex, uint32_t attributeIndex) const
{
    if (tagIndex >= mTags.size() || attributeIndex >= mTags[tagIndex].mAttributes.size())
        return kEmpty;
    return mTags[tagIndex].mAttributes[attributeIndex].mName;
}

const std::string& MXmlCfgParser::GetTagAttrStringValue(uint32_t tagIndex, uint32_t attributeIndex) const
{
    if (tagIndex >= mTags.size() || attributeIndex >= mTags[tagIndex].mAttributes.size())
        return kEmpty;
    return mTags[tagIndex].mAttributes[attributeIndex].mValue;
}

// A known name is updated in place and keeps its position. Value, attributes and the form with
// blanks are replaced as a whole, so no attribute of the earlier element survives.
void MXmlCfgParser::InsertUpdateTag(const MXmlCfgTag& tag)
{
    const size_t position = TagPosition(tag.mName);
    if (position < mTags.size())
    {
        mTags[position].mValue = tag.mValue;
        mTags[position].mAttributes = tag.mAttributes;
        mTags[position].mValueWithBlanks = tag.mValueWithBlanks;
        return;
    }
    mTags.push_back(tag);
    // TagPosition has just brought the index in line with the list, so adding this one entry keeps
    // them equal.
    mTagIndex.emplace(tag.mName, mTags.size() - 1);
}

// "{A}" and plain "A" give A as both tag and environment name, "Var{A}" the tag alone and "Env{A}"
// the environment alone. The length test asks for at least one character between the braces:
// "Var{}" is taken whole as a name.
void MXmlCfgParser::GetVarName(const std::string& reference, std::string& tagName, std::string& envName)
{
    const size_t length = reference.size();
    const bool closed = length >= 2 && reference[length - 1] == '}';
    if (closed && reference[0] == '{')
    {
        tagName = reference.substr(1, length - 2);
        envName = tagName;
    }
    else if (closed && length > 5 && reference.compare(0, 4, "Var{") == 0)
    {
        tagName = reference.substr(4, length - 5);
        envName.clear();
    }
    else if (closed && length > 5 && reference.compare(0, 4, "Env{") == 0)
    {
        tagName.clear();
        envName = reference.substr(4, length - 5);
    }
    else
    {
        tagName = reference;
        envName = reference;
    }
}

// A tag comes before an environment variable. A tag with an empty value counts as not set, so the
// environment is tried next, and "Var{A}" fails. An environment variable that is set but empty
// resolves to empty text.
bool MXmlCfgParser::GetVariableValue(const std::string& reference, std::string& output, int depth)
{
    output.clear();
    if (reference.empty() || depth >= kMaxReferenceDepth)
        return false;
    std::string tagName;
    std::string envName;
    GetVarName(reference, tagName, envName);
    if (!tagName.empty())
    {
        const std::string& stored = FindTagStringValue(tagName.c_str());
        if (!stored.empty())
        {
            const std::string copy(stored); // the stored text may move while it is replaced
            // The stored text was expanded when it was read, but can still hold a '$' that quotes
            // protected then. That reference is resolved now, one level deeper.
            return ReplaceVariableByValue(copy, false, output, depth + 1);
        }
    }
    if (!envName.empty())
    {
        if (const char* value = std::getenv(envName.c_str()))
        {
            // Taken as it is: a '$' in an environment value is not expanded.
            output = value;
            return true;
        }
    }
    return false;
}

bool MXmlCfgParser::ReplaceVariableByValue(const std::string& input, bool keepBlanks, std::string& output,
                                           int depth)
{
    std::string text(input);
    // Only these two entities are decoded, before the scan. Others, such as &amp;, stay as
    // written.
    Replace(text, "&lt;", "<", 1, 32767);
    Replace(text, "&gt;", ">", 1, 32767);

    bool quoted = false;
    bool inReference = false;
    std::string reference;
    // Resolves the reference that just ended; terminator is the byte that ended it (0: none).
    auto endReference = [&](char terminator) -> bool
    {
        std::string value;
        if (!GetVariableValue(reference, value, depth) || output.size() + value.size() > kMaxExpandedSize)
        {
            output.push_back('$');
            output.append(reference);
            // Each level of a nested expansion writes over the name set by the level inside it, so
            // the report shows the reference as it stands in the text being read.
            mFailedReference = "$" + reference;
            return false;
        }
        output.append(value);
        // With A as "x" and B as "y", "$A+$B" gives "xy", because '+' only ends the name, while
        // "$A/b" gives "x/b", because the '/' is text. A quote that ends a name also opens a
        // quoted run.
        if (terminator == '"')
            quoted = true;
        else if (terminator != '\0' && terminator != '}' && terminator != '+')
            output.push_back(terminator);
        reference.clear();
        inReference = false;
        return true;
    };

    for (const char c : text)
    {
        const unsigned char u = static_cast<unsigned char>(c);
        if (inReference)
        {
            // Braces are collected with the name, as GetVarName tells the forms apart by them:
            // "$Env{HOME}" is handed on as "Env{HOME}".
            if (MXmlChar::IsNameChar(u) || c == '{')
                reference.push_back(c);
            else if (c == '}')
            {
                reference.push_back(c);
                if (!endReference('}'))
                    return false;
            }
            else if (!endReference(c))
                return false;
            continue;
        }
        // Between quotes a '$' or a blank is copied like other bytes. The quotes themselves are
        // not written.
        if (quoted)
        {
            if (c == '"')
                quoted = false;
            else
                output.push_back(c);
            continue;
        }
        if (c == '"')
            quoted = true;
        else if (c == '$')
        {
            inReference = true;
            reference.clear();
        }
        else if (MXmlChar::IsPrintable(u) || (c == ' ' && keepBlanks))
            output.push_back(c);
    }
    // A reference at the end of the text has no byte after it to end it, so it is resolved here. A
    // lone '$' in last place is dropped.
    if (inReference && !reference.empty())
        return endReference('\0');
    return true;
}
