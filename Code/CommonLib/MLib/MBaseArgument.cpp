/*
 * Keeps the process-wide list of single-letter options and turns the command line into calls on
 * them. Options enter the list from their constructors, so they must exist before
 * ParseAllArguments runs. The parse first builds a masked copy of the line, then looks for the
 * help, configuration and trace switches, then hands each value to its option and last checks the
 * required ones. Bad input prints the help and ends the process. A completed parse deletes the
 * options, so what remains is the static texts and whatever the options' SetValue stored.
 */
#include "MBaseArgument.h"

#include "ArgumentMgr.h"
#include "MError.h"
#include "MSourcePath.h"
#include "MStringUtil.h"
#include "MTrace.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
// Explicit ASCII ranges keep the result independent of the locale. '?' is not among them, so it is
// accepted as help only directly after the dash.
bool IsOptionCharacter(char c)
{
    const unsigned char u = static_cast<unsigned char>(c);
    return (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || c == '-' ||
           c == '_' || c == '@';
}

// Forms a tag from a description: "Host name" becomes "HOST_NAME".
std::string UpperUnderscore(const std::string& text)
{
    std::string name(text);
    for (char& c : name)
        c = c == ' ' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

// Prints the usage line, one line per option and an XML template. It sorts the registry itself and
// not a copy, so the registration order is gone afterwards.
void PrintHelp(const char* message, const char* title)
{
    std::printf("\n%s\n%s", message, title);
    // Stable, because several options may share the blank letter and these keep their order among
    // themselves. The blank sorts ahead of letters and digits.
    std::stable_sort(
        gArgumentsList.begin(), gArgumentsList.end(),
        [](const MBaseArgument* a, const MBaseArgument* b)
        { return static_cast<unsigned char>(a->mLetter) < static_cast<unsigned char>(b->mLetter); });
    for (const MBaseArgument* argument : gArgumentsList)
    {
        if (argument->mLetter != ' ')
            std::printf("%s%c%s%s", argument->mRequired ? " -" : " [-", argument->mLetter,
                        argument->mHasValue ? " value" : "", argument->mRequired ? "" : "]");
    }
    for (const MBaseArgument* argument : gArgumentsList)
    {
        std::string description;
        argument->GetDescription(description);
        if (argument->mLetter != ' ')
        {
            std::printf("\n-%s", description.c_str());
            continue;
        }
        // The text starts with the blank letter and ": ", so the description begins at index 3 and
        // the blanks before it must stay. " : Host name" is printed as "XML : HOST_NAME".
        for (size_t i = 0; i < description.size(); ++i)
        {
            char& c = description[i];
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            if (i >= 3 && c == ' ')
                c = '_';
        }
        std::printf("\nXML%s", description.c_str());
    }
    std::printf("\n-h: Display help\n\n");
    if (!MBaseArgument::mUsageDescription.empty())
        std::printf("USAGE:\n%s\n\n", MBaseArgument::mUsageDescription.c_str());
    if (!MBaseArgument::mTemplateRoot.empty())
    {
        const char* root = MBaseArgument::mTemplateRoot.c_str();
        std::printf("\n<%s>\n\n", root);
        // strchr also finds the terminating zero of its string, hence the extra test for a zero
        // letter. Options with the blank letter are listed even when they take no value.
        for (const MBaseArgument* argument : gArgumentsList)
        {
            // A flag has no setting.
            if ((std::strchr("etsRC", argument->mLetter) != nullptr && argument->mLetter != '\0') ||
                (argument->mLetter != ' ' && !argument->mHasValue))
                continue;
            const std::string name = argument->mSetting.empty()
                                         ? MEnvVar(argument->mDescription.c_str()).str()
                                         : argument->mSetting;
            if (!name.empty())
                std::printf("   <%s>DEFAULT</%s>\n", name.c_str(), name.c_str());
        }
        std::printf("\n</%s>\n", root);
        std::fflush(stdout);
        return;
    }
    std::printf("\n<%s>\n\n", title);
    // Unlike the configuration template above, this one includes flags, leaves its elements empty
    // and names them from the description alone, ignoring mSetting.
    for (const MBaseArgument* argument : gArgumentsList)
    {
        if (std::strchr("etsRC", argument->mLetter) != nullptr && argument->mLetter != '\0')
            continue;
        const std::string name = UpperUnderscore(argument->mDescription);
        std::printf("   <%s></%s>\n", name.c_str(), name.c_str());
    }
    std::printf("\n</%s>\n", title);
    std::fflush(stdout);
}

// Prints the help with the message, logs it as critical and ends the process. An option whose
// construction is cut short is shown in the help but leaves the list before the exit, as the list
// never owned it.
[[noreturn]] void EndWithHelp(const char* message, const char* title, const MBaseArgument* unfinished)
{
    PrintHelp(message, title);
    // exit destroys the static list, which deletes whatever it still holds; an object whose
    // constructor has not finished must not be among that.
    if (unfinished != nullptr)
        gArgumentsList.Forget(unfinished);
    MError(M_SOURCE, __LINE__, ERROR_LEVEL_CRITICAL, "%s", message);
    std::fflush(stdout);
    std::exit(1);
}

// Prints the help with the formatted message, logs it as critical and ends the process.
[[noreturn]] void Fail(const char* title, const char* format, ...)
{
    // A longer message is cut to 1007 characters, since vsnprintf keeps one byte for the
    // terminating zero.
    char message[1008];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    EndWithHelp(message, title, nullptr);
}

// Returns the part after the last '/'. A backslash is tried only when there is no '/', so
// "C:\tools\app.exe" gives "app.exe". A null path gives an empty name.
std::string ProgramName(const char* path)
{
    if (path == nullptr)
        return std::string();
    const char* slash = std::strrchr(path, '/');
    if (slash == nullptr)
        slash = std::strrchr(path, '\\');
    return slash == nullptr ? std::string(path) : std::string(slash + 1);
}

void SwitchTraceOn()
{
    MTrace::mTraceLevel = 1;
    MTrace::mTraceLevelBitTrace = 1;
}
} // namespace

// Constant initialisation makes the list usable before any dynamic initialiser runs, so options
// constructed during start-up can register whatever the order of the source files.
constinit MArgumentList gArgumentsList;

// Keeps the order of the remaining options; a pointer that is not in the list is ignored.
void MArgumentList::Forget(const MBaseArgument* argument)
{
    auto it = std::find(mArguments.begin(), mArguments.end(), argument);
    if (it != mArguments.end())
        mArguments.erase(it);
}

void MArgumentList::DeleteAll()
{
    // Taken out first: an option's destructor never sees a half-emptied list.
    std::vector<MBaseArgument*> arguments;
    // The swap leaves the member empty, so a repeated call finds nothing to delete.
    arguments.swap(mArguments);
    for (MBaseArgument* argument : arguments)
        delete argument;
}

std::string MBaseArgument::mArguments;
std::string MBaseArgument::mDescriptionHeader;
std::string MBaseArgument::mParameter;
std::vector<std::string> MBaseArgument::mParameters;
std::string MBaseArgument::mUsageDescription;
std::string MBaseArgument::mTemplateRoot;
bool MBaseArgument::mHelpRequired = false;
bool MBaseArgument::mConfigFile = false;
// Both stamps are fixed when this source file is compiled; a build that does not recompile it
// keeps the old values.
const char* const MBaseArgument::mCompileDate = __DATE__;
const char* const MBaseArgument::mCompileTime = __TIME__;

// The blank letter is exempt from the uniqueness check in Register, so any number of such options
// can exist.
MBaseArgument::MBaseArgument() : MBaseArgument(' ', "", false, false) {}

MBaseArgument::MBaseArgument(char letter, const char* description, bool required, bool hasValue)
    : mLetter(letter), mDescription(description != nullptr ? description : ""), mRequired(required),
      mHasValue(hasValue), mSeen(false)
{
    Register();
}

// A copy registers as an option of its own. Copying an option with a real letter while the
// original is still listed therefore ends the process, as the letter is taken.
MBaseArgument::MBaseArgument(const MBaseArgument& other)
    : mLetter(other.mLetter), mDescription(other.mDescription), mRequired(other.mRequired),
      mHasValue(other.mHasValue), mSeen(other.mSeen), mSetting(other.mSetting)
{
    Register();
}

MBaseArgument::~MBaseArgument() = default;

// Refuses a letter that another option holds, and 'h' and '?', which ParseAllArguments handles
// itself as help.
void MBaseArgument::Register()
{
    if (mLetter != ' ')
    {
        bool taken = mLetter == 'h' || mLetter == '?';
        for (const MBaseArgument* argument : gArgumentsList)
            taken = taken || argument->mLetter == mLetter;
        if (taken)
        {
            // Listed first so that the help also shows the clashing option. EndWithHelp does not
            // return, so the Add at the end is not reached for it.
            gArgumentsList.Add(this);
            const char message[2] = {mLetter, '\0'};
            EndWithHelp(message, "Parms letter already defined", this);
        }
    }
    gArgumentsList.Add(this);
}

// The base option accepts any text and keeps none of it; derived classes override this to store
// the value.
const char* MBaseArgument::SetValue(const char*)
{
    return nullptr;
}

// Changes the option in place without the check for a taken letter made by Register, so the caller
// must keep letters unique: lookups stop at the first match. mSetting is left as it was.
void MBaseArgument::Set(char letter, const char* description, bool required, bool hasValue, bool seen)
{
    mLetter = letter;
    mDescription = description != nullptr ? description : "";
    mRequired = required;
    mHasValue = hasValue;
    mSeen = seen;
}

void MBaseArgument::GetDescription(std::string& text) const
{
    text.push_back(mLetter);
    text.append(": ");
    text.append(mDescription);
}

bool MBaseArgument::IsSecretDescription() const
{
    return strcasestr(mDescription.c_str(), "password") != nullptr;
}

// Rebuilds mArguments for logging. With -v a flag and -p a password option that takes a value,
// "-vpabc" is shown as "-vp****" and "-p abc" as "-p ****". It needs the options still registered,
// since it looks up each letter to know where a value starts.
void MBaseArgument::BuildArgumentLine(int argc, char** argv)
{
    auto find = [](char letter) -> const MBaseArgument*
    {
        for (const MBaseArgument* argument : gArgumentsList)
        {
            if (argument->mLetter == letter)
                return argument;
        }
        return nullptr;
    };
    mArguments.clear();
    bool maskNext = false;
    for (int i = 1; i < argc; ++i)
    {
        mArguments.push_back(' ');
        const char* arg = argv[i];
        // The argument after a password letter is masked even if it begins with a dash, because
        // the parse takes it as the value too.
        if (maskNext)
        {
            mArguments.append("****");
            maskNext = false;
            continue;
        }
        if (arg[0] == '-' && arg[1] != '\0')
        {
            // Walk the letters as the parse does: the first letter that takes a value takes the
            // rest of the argument or the next one.
            std::string shown("-");
            const char* p = arg + 1;
            for (; *p != '\0'; ++p)
            {
                shown.push_back(*p);
                // An unknown letter is shown and the walk goes on; reporting it is left to the
                // parse.
                const MBaseArgument* option = find(*p);
                if (option == nullptr || !option->mHasValue)
                    continue;
                if (option->IsSecretDescription())
                {
                    if (p[1] != '\0')
                        shown.append("****");
                    else
                        maskNext = true;
                }
                else
                    shown.append(p + 1);
                break;
            }
            mArguments.append(shown);
            continue;
        }
        mArguments.append(arg);
    }
}

// The reference is to one shared static text, which the next call rebuilds and ClearParameters
// empties.
const std::string& MBaseArgument::GetHelpDescriptionHeader()
{
    mDescriptionHeader = MErrorInit::mApplication;
    mDescriptionHeader.append(", ");
    mDescriptionHeader.append(MErrorInit::mPlatform);
    mDescriptionHeader.append(", version ");
    mDescriptionHeader.append(MErrorInit::mApplicationVersion);
    mDescriptionHeader.append(" (");
    mDescriptionHeader.append(mCompileDate);
    mDescriptionHeader.append(" : ");
    mDescriptionHeader.append(mCompileTime);
    mDescriptionHeader.append(")");
    return mDescriptionHeader;
}

void MBaseArgument::AddParameter(char letter, const char* value)
{
    const char name[2] = {letter, '\0'};
    AddParameter(name, value);
}

// Records the pair twice: for name "n" and value "80" the list gets "n[80]" and the joined text
// gets "n[80],", trailing comma included. Null is taken as an empty text.
void MBaseArgument::AddParameter(const char* name, const char* value)
{
    std::string item(name != nullptr ? name : "");
    item.push_back('[');
    item.append(value != nullptr ? value : "");
    item.push_back(']');
    mParameter.append(item);
    mParameter.push_back(',');
    mParameters.push_back(std::move(item));
}

void MBaseArgument::SetUsageDescription(const char* text)
{
    mUsageDescription = text != nullptr ? text : "";
}

// Also resets the help and configuration switches. ParseAllArguments sets them but does not reset
// them, so they would otherwise carry over into a second parse.
void MBaseArgument::ClearParameters()
{
    mArguments.clear();
    mDescriptionHeader.clear();
    mParameter.clear();
    mParameters.clear();
    mUsageDescription.clear();
    mTemplateRoot.clear();
    mHelpRequired = false;
    mConfigFile = false;
    gArgumentsList.DeleteAll();
}

// With application "App" and name "PORT" the variable read is "App_PORT". A variable that is set
// but empty counts as found: the value is empty, the default is not used and the result is true.
bool MBaseArgument::GetEnv(const char* name, std::string& value, const char* defaultValue)
{
    std::string envName(MErrorInit::mApplication);
    envName.push_back('_');
    envName.append(name);
    const char* def = defaultValue != nullptr ? defaultValue : "";
    if (const char* found = std::getenv(envName.c_str()))
    {
        value = found;
        MError::ShowSetting("Env", name, envName.c_str(), value.c_str(), def);
        return true;
    }
    value = def;
    MError::ShowSetting("Not Found", name, envName.c_str(), value.c_str(), def);
    return false;
}

void MBaseArgument::ParseAllArguments(int argc, char** argv)
{
    const std::string program = ProgramName(argc > 0 ? argv[0] : nullptr);
    BuildArgumentLine(argc, argv);

    // This pass runs ahead of the real parse so that help and tracing take effect before any value
    // is handled. It looks only at the character after the dash and does not know which arguments
    // are values of other options.
    for (int i = 1; i < argc; ++i)
    {
        const char* arg = argv[i];
        if (arg[0] != '-' || arg[1] == '\0')
            continue;
        // Tracing needs the level attached to the letter: "-t1" switches it on, while "-t0" does
        // not, nor does "-t 1", where the third character is the terminating zero.
        if (arg[1] == 'C')
            mConfigFile = true;
        else if (arg[1] == 'h' || arg[1] == '?')
            mHelpRequired = true;
        else if (arg[1] == 't' && arg[2] > '0')
            SwitchTraceOn();
    }

    if (mHelpRequired)
    {
        MError::mSyslog = false;
        std::string message("Help for ");
        message.append(GetHelpDescriptionHeader());
        PrintHelp(message.c_str(), program.c_str());
        // Requested help ends the process with code 1, unless -C was found too; then the parse
        // goes on with tracing switched on.
        if (!mConfigFile)
            std::exit(1);
        SwitchTraceOn();
    }

    // Does not come back, as Fail ends the process, so the checks below need no else branch. The
    // line it logs is the masked one from BuildArgumentLine.
    auto failParse = [&](const char* format, auto... values)
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO, "Command-line arguments:%s", mArguments.c_str());
        Fail(program.c_str(), format, values...);
    };

    // Flags can be grouped, and the first letter that takes a value ends the group. With -v a flag
    // and -n taking a value, both "-vn80" and "-v -n 80" give "true" to v and "80" to n.
    for (int i = 1; i < argc; ++i)
    {
        const char* arg = argv[i];
        // A bare word is valid only as the value of the option before it, and in that case i has
        // already moved past it.
        if (arg[0] != '-' || arg[1] == '\0')
            failParse("Invalid argument %s", arg);
        // Reached only when mConfigFile is set, since help without it has ended the process above.
        if (arg[1] == 'h' || arg[1] == '?')
            continue;
        for (const char* p = arg + 1; *p != '\0'; ++p)
        {
            const char letter = *p;
            if (!IsOptionCharacter(letter))
                failParse("Invalid argument %c", letter);
            auto it = std::find_if(gArgumentsList.begin(), gArgumentsList.end(),
                                   [letter](const MBaseArgument* a) { return a->mLetter == letter; });
            if (it == gArgumentsList.end())
                failParse("Invalid argument %c", letter);
            MBaseArgument& argument = **it;
            if (argument.mSeen)
                failParse("Duplicate argument %c\n", letter);
            // Marked on first use; the duplicate check above and the check for required options
            // below both rely on it.
            argument.mSeen = true;
            if (argument.mHasValue)
            {
                std::string value;
                if (p[1] != '\0')
                    value = p + 1;
                else if (i + 1 < argc)
                    value = argv[++i];
                else
                    failParse("Value not found for argument: %c\n", letter);
                // Done before SetValue, so the option validates the text as this call leaves it.
                ReplaceVariableEnvironment(value);
                if (const char* error = argument.SetValue(value.c_str()))
                    failParse("Invalid value for argument: %c %s\n", letter, error);
                // The value used up the rest of this argument or the next one; walking on would
                // read its characters as option letters.
                break;
            }
            if (const char* error = argument.SetValue("true"))
                failParse("Invalid value for argument: %c %s\n", letter, error);
        }
    }

    // A blank-letter option cannot be matched by the parse, so one marked as required fails here
    // unless its mSeen was set by other means.
    for (const MBaseArgument* argument : gArgumentsList)
    {
        if (argument->mRequired && !argument->mSeen)
            Fail(program.c_str(), "Missing required argument: -%c\n", argument->mLetter);
    }

    // Pointers to options kept elsewhere are invalid from here on, and another parse needs newly
    // constructed options.
    gArgumentsList.DeleteAll();
}

char SpaceToUnderscore(char c)
{
    return c == ' ' ? '_' : c;
}
