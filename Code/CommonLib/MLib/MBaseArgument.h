#pragma once

#include <string>
#include <vector>

// One single-letter command-line option of the process-wide argument registry. An option
// registers itself when constructed and is created with new: the registry owns it.
// ParseAllArguments hands each value to its object, ends the process with a help text on bad
// input and deletes every registered object.
class MBaseArgument
{
public:
    MBaseArgument();
    MBaseArgument(char letter, const char* description, bool required, bool hasValue);
    MBaseArgument(const MBaseArgument& other);
    MBaseArgument& operator=(const MBaseArgument&) = delete;
    virtual ~MBaseArgument();

    // Receives the option's value ("true" for a flag); returns an error text, or null when accepted.
    virtual const char* SetValue(const char* text);

    void Set(char letter, const char* description, bool required, bool hasValue, bool seen);
    // Appends the letter, ": " and the description.
    void GetDescription(std::string& text) const;
    // Whether the description names a password (any letter case): its value is masked in the
    // argument line and the parameter list.
    bool IsSecretDescription() const;

    static void ParseAllArguments(int argc, char** argv);
    // Every argument after the program name, each preceded by a blank; values of password
    // options are replaced by "****".
    static void BuildArgumentLine(int argc, char** argv);
    static const std::string& GetHelpDescriptionHeader();
    static void AddParameter(char letter, const char* value);
    static void AddParameter(const char* name, const char* value);
    static void SetUsageDescription(const char* text);
    // Empties the parameter texts and deletes every registered option.
    static void ClearParameters();
    // Reads <application>_<name> from the environment; the default when unset (result false).
    static bool GetEnv(const char* name, std::string& value, const char* defaultValue);

    char mLetter;
    std::string mDescription;
    bool mRequired;
    bool mHasValue;
    bool mSeen;
    // The XML tag of the setting the option gives on the command line, when it is not the
    // normalised description (used by a configuration template).
    std::string mSetting;

    static std::string mArguments;
    static std::string mDescriptionHeader;
    static std::string mParameter;
    static std::vector<std::string> mParameters;
    static std::string mUsageDescription;
    // When set, the help's XML template is a configuration file of that root element: one element
    // per option that takes a value, named by its setting's tag and holding "DEFAULT" (which
    // stands for the setting's default), so that the template is accepted as it is printed.
    static std::string mTemplateRoot;
    static bool mHelpRequired;
    static bool mConfigFile;
    static const char* const mCompileDate;
    static const char* const mCompileTime;

private:
    void Register();
};

// The registered arguments in registration order. The list owns them: it deletes them when it is
// emptied and when the process ends, so that an exit during start-up leaves none behind.
class MArgumentList
{
public:
    using iterator = std::vector<MBaseArgument*>::iterator;
    using const_iterator = std::vector<MBaseArgument*>::const_iterator;

    constexpr MArgumentList() = default;
    MArgumentList(const MArgumentList&) = delete;
    MArgumentList& operator=(const MArgumentList&) = delete;
    ~MArgumentList() { DeleteAll(); }

    void Add(MBaseArgument* argument) { mArguments.push_back(argument); }
    // Takes the option out of the list without deleting it.
    void Forget(const MBaseArgument* argument);
    void DeleteAll();

    bool empty() const { return mArguments.empty(); }
    size_t size() const { return mArguments.size(); }
    iterator begin() { return mArguments.begin(); }
    iterator end() { return mArguments.end(); }
    const_iterator begin() const { return mArguments.begin(); }
    const_iterator end() const { return mArguments.end(); }

private:
    std::vector<MBaseArgument*> mArguments;
};

extern MArgumentList gArgumentsList;

char SpaceToUnderscore(char c);
