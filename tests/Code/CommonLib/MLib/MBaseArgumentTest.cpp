/*
 * Drives the command-line option registry from registration to parse result. Options are created
 * with a bare new and register themselves; Parse then hands a made-up argv to the static parser,
 * which calls SetValue on the options it meets. Results are read back from gCalls, from the
 * registry's static strings and from the MTrace and MError globals. That state is shared by the
 * whole process, so the fixture resets it around each test. Command lines that end the process run
 * in death-test children, which are judged by exit status and printed text.
 */
#include "MBaseArgument.h"
#include "MError.h"
#include "MTrace.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

namespace
{
// A death-test child that registers a letter twice ends through exit() inside the option's
// constructor, before the new expression hands the object to anyone; the leak checker is not to
// count it.
void KeepOptionsPastExit()
{
#ifdef __SANITIZE_ADDRESS__
    // Allocations made after this call are left out of the leak report. There is no matching
    // enable because the child process ends shortly afterwards.
    __lsan_disable();
#endif
}

// Entries stand in the order the values arrive, so comparing the vector checks the order of
// delivery too.
std::vector<std::string> gCalls; // "letter=value" per SetValue

// An option that records what it receives and refuses the value "BAD".
class RecordingArgument : public MBaseArgument
{
public:
    RecordingArgument(char letter, const char* description, bool required, bool hasValue)
        : MBaseArgument(letter, description, required, hasValue)
    {
    }
    // A null return means the value was taken. Other text is the reason for refusing it, which the
    // parser puts behind its own message, as in "Invalid value for argument: s Rejected!".
    const char* SetValue(const char* text) override
    {
        if (text == nullptr)
            return "No argument specified!";
        if (std::strcmp(text, "BAD") == 0)
            return "Rejected!";
        // Reached only for accepted values, so a refused one leaves no trace in gCalls or in the
        // parameter list.
        gCalls.push_back(std::string(1, mLetter) + "=" + text);
        AddParameter(mLetter, text);
        return nullptr;
    }
};

// An option that counts the live instances; when asked, the last one deleted says so on stderr,
// which a death-test child can show after its exit.
class CountedArgument : public MBaseArgument
{
public:
    CountedArgument(char letter, bool hasValue) : MBaseArgument(letter, "Counted", false, hasValue)
    {
        ++msLive;
    }
    ~CountedArgument() override
    {
        // The count drops before it is tested, so with two options registered the text appears
        // after the second deletion, not the first.
        if (--msLive == 0 && msReportRelease)
        {
            // Written straight to descriptor 2, so the text does not depend on the state of the
            // streams while the process is shutting down. The size leaves out the terminating
            // zero.
            static const char text[] = "every option released\n";
            [[maybe_unused]] const ssize_t written = write(2, text, sizeof text - 1);
        }
    }
    static int msLive;
    // Set to true only inside a death-test child, so the parent process deletes its options
    // silently.
    static bool msReportRelease;
};
int CountedArgument::msLive = 0;
bool CountedArgument::msReportRelease = false;

// Takes the words by value because it puts the program name in front of them; callers list only
// what follows the name.
void Parse(std::vector<const char*> args)
{
    // The help text shows this path as plain "gw", its last component.
    args.insert(args.begin(), "/opt/bin/gw");
    MBaseArgument::ParseAllArguments(static_cast<int>(args.size()), const_cast<char**>(args.data()));
}

class MBaseArgumentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Options or parameters left over from an earlier test would otherwise collide with the
        // letters registered next.
        MBaseArgument::ClearParameters();
        gCalls.clear();
        // These three values make up the help header "App, 64-bit, version 1.2". The application
        // name is also the prefix for GetEnv, which looks up "Port" as App_Port.
        MErrorInit::mApplication = "App";
        MErrorInit::mApplicationVersion = "1.2";
        MErrorInit::mPlatform = "64-bit";
    }
    void TearDown() override
    {
        MBaseArgument::ClearParameters();
        // The trace levels and the syslog switch are changed by parsing -t or -h, so they are put
        // back for the tests that follow.
        MTrace::mTraceLevel = 0;
        MTrace::mTraceLevelBitTrace = 0;
        MError::mSyslog = true;
        MErrorInit::mApplication.clear();
        MErrorInit::mApplicationVersion = "0.0.0";
        unsetenv("App_Port");
        unsetenv("VELMORA_T_ARG");
    }
    // The options of a small gateway: s (required, value), a and b (flags), v (value).
    static void RegisterOptions()
    {
        // No pointer is kept, because the registry owns the option from here on. Since s is
        // required, a command line without -s is refused.
        new RecordingArgument('s', "Symbol name", true, true);
        new RecordingArgument('a', "All", false, false);
        new RecordingArgument('b', "Both", false, false);
        new RecordingArgument('v', "Value", false, true);
    }
};

TEST_F(MBaseArgumentTest, ValuesFlagsAndExpansion)
{
    setenv("VELMORA_T_ARG", "/h", 1);
    // Letters can share a word as long as they are flags: "-ab" sets a and b. After a letter that
    // takes a value the rest of the word is that value, so "-vb" gives v the text "b" and leaves
    // flag b unset.
    const struct
    {
        std::vector<const char*> args;
        std::vector<std::string> calls;
    } cases[] = {
        {{"-s", "SYM"}, {"s=SYM"}},
        {{"-sSYM"}, {"s=SYM"}},
        {{"-ab", "-sX"}, {"a=true", "b=true", "s=X"}},
        {{"-vb", "-sX"}, {"v=b", "s=X"}},
        {{"-sX", "-v", "{VELMORA_T_ARG}/x"}, {"s=X", "v=/h/x"}},
        {{"-sX", "-hv", "-?"}, {"s=X"}}, // help words are skipped in the parse itself
    };
    for (const auto& c : cases)
    {
        gCalls.clear();
        MBaseArgument::ClearParameters();
        // Needed in each round, because a finished parse deletes the options and empties the list.
        RegisterOptions();
        // The size is tested first because some cases hold a single word and have no args[1].
        if (c.args.size() == 3 && std::strcmp(c.args[1], "-hv") == 0)
            MBaseArgument::mConfigFile = true; // keep the help from ending the process
        testing::internal::CaptureStdout();
        Parse(c.args);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(gCalls, c.calls);
        EXPECT_TRUE(gArgumentsList.empty());
    }
    // ClearParameters runs at the start of each round, so only the last command line is left. Each
    // word is stored with a space in front.
    EXPECT_EQ(MBaseArgument::mArguments, " -sX -hv -?");
}

TEST_F(MBaseArgumentTest, ParametersAndArgumentLine)
{
    RegisterOptions();
    Parse({"-s", "SYM", "-a"});
    // mArguments keeps the words as typed, while mParameter and mParameters hold what SetValue
    // passed to AddParameter. The flag a therefore shows up as a[true].
    EXPECT_EQ(MBaseArgument::mArguments, " -s SYM -a");
    EXPECT_EQ(MBaseArgument::mParameter, "s[SYM],a[true],");
    EXPECT_EQ(MBaseArgument::mParameters, (std::vector<std::string>{"s[SYM]", "a[true]"}));
    MBaseArgument::AddParameter("Name", "v");
    EXPECT_EQ(MBaseArgument::mParameter, "s[SYM],a[true],Name[v],");
}

TEST_F(MBaseArgumentTest, TraceSwitch)
{
    const struct
    {
        const char* arg;
        int32_t level;
    } cases[] = {{"-t1", 1}, {"-t0", 0}, {"-t", 0}};
    for (const auto& c : cases)
    {
        // Zeroed for each case, so the level 1 set by "-t1" cannot carry over into the cases that
        // expect 0.
        MTrace::mTraceLevel = 0;
        MTrace::mTraceLevelBitTrace = 0;
        MBaseArgument::ClearParameters();
        new RecordingArgument('t', "Trace", false, true);
        new RecordingArgument('x', "Other", false, true);
        Parse({c.arg, "-x1"});
        EXPECT_EQ(MTrace::mTraceLevel, c.level) << c.arg;
        EXPECT_EQ(MTrace::mTraceLevelBitTrace, c.level) << c.arg;
    }
}

TEST_F(MBaseArgumentTest, HelpWithConfigFileGoesOn)
{
    // Registered out of order on purpose of the check below: the help lists the options by
    // character code, which puts the blank first, then C, a, s and t.
    new RecordingArgument('s', "Symbol name", true, true);
    new RecordingArgument('a', "All", false, false);
    new MBaseArgument(' ', "Log Dir", false, true);
    new RecordingArgument('t', "Trace level", false, true);
    new RecordingArgument('C', "Config", false, false);
    MBaseArgument::SetUsageDescription("gw -s SYM");
    testing::internal::CaptureStdout();
    Parse({"-h", "-C", "-sX"});
    const std::string out = testing::internal::GetCapturedStdout();
    // The compile date and time change with the build, so the expected header is put together from
    // the same constants.
    const std::string header = std::string("App, 64-bit, version 1.2 (") + MBaseArgument::mCompileDate +
                               " : " + MBaseArgument::mCompileTime + ")";
    // "Log Dir" becomes LOG_DIR, in capitals with an underscore for the space. In the XML sample
    // only the blank-letter option and a appear; s, t and C are left out.
    EXPECT_EQ(out, "\nHelp for " + header +
                       "\ngw [-C] [-a] -s value [-t value]"
                       "\nXML : LOG_DIR\n-C: Config\n-a: All\n-s: Symbol name\n-t: Trace level"
                       "\n-h: Display help\n\nUSAGE:\ngw -s SYM\n\n"
                       "\n<gw>\n\n   <LOG_DIR></LOG_DIR>\n   <ALL></ALL>\n\n</gw>\n");
    // No -t was given, so the silent syslog and trace level 1 are effects of this help run.
    // Parsing then goes on and still delivers C and s.
    EXPECT_FALSE(MError::mSyslog);
    EXPECT_EQ(MTrace::mTraceLevel, 1);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"C=true", "s=X"}));
}

TEST_F(MBaseArgumentTest, GetEnvFallsBackToDefault)
{
    std::string value;
    // The result tells whether the variable exists; the default is stored in value even when the
    // call returns false.
    EXPECT_FALSE(MBaseArgument::GetEnv("Port", value, "4000"));
    EXPECT_EQ(value, "4000");
    setenv("App_Port", "5000", 1);
    EXPECT_TRUE(MBaseArgument::GetEnv("Port", value, "4000"));
    EXPECT_EQ(value, "5000");
    EXPECT_EQ(SpaceToUnderscore(' '), '_');
    EXPECT_EQ(SpaceToUnderscore('x'), 'x');
}

// Every parse error prints the help with its message and ends the process with status 1.
TEST_F(MBaseArgumentTest, ErrorsExitWithStatusOne)
{
    const struct
    {
        std::vector<const char*> args;
        const char* message;
    } cases[] = {
        {{"-sX", "-x"}, "\nInvalid argument x\ngw"},
        {{"-sX", "word"}, "\nInvalid argument word\ngw"},
        {{"-sX", "-"}, "\nInvalid argument -\ngw"},
        {{"-sX", "-a!"}, "\nInvalid argument !\ngw"},
        {{"-sX", "-a", "-a"}, "\nDuplicate argument a\n\ngw"},
        {{"-a", "-s"}, "\nValue not found for argument: s\n\ngw"},
        {{"-sBAD"}, "\nInvalid value for argument: s Rejected!\n\ngw"},
        {{"-a"}, "\nMissing required argument: -s\n\ngw"},
        {{"-h"}, "\nHelp for App, 64-bit, version 1.2"},
    };
    for (const auto& c : cases)
    {
        // EXPECT_EXIT matches only stderr, so the child first points stdout at it to make the help
        // text visible. If Parse returned, exit(0) would miss the expected status 1 and fail the
        // case.
        EXPECT_EXIT(
            {
                dup2(2, 1);
                RegisterOptions();
                Parse(c.args);
                std::exit(0);
            },
            testing::ExitedWithCode(1), testing::HasSubstr(c.message))
            << c.message;
    }
}

TEST_F(MBaseArgumentTest, LetterRegisteredTwiceOrHelpLetterExits)
{
    // The letter a clashes with the option registered just before it, while h and ? are taken by
    // the help and clash without any such option.
    for (char letter : {'a', 'h', '?'})
    {
        EXPECT_EXIT(
            {
                dup2(2, 1);
                KeepOptionsPastExit();
                new RecordingArgument('a', "All", false, false);
                new RecordingArgument(letter, "Again", false, false);
                std::exit(0);
            },
            testing::ExitedWithCode(1),
            testing::HasSubstr(std::string("\n") + letter + "\nParms letter already defined"));
    }
}

// The registry owns its options: a finished parse and ClearParameters delete them, and so does
// the end of the process when a refused command line exits before either.
TEST_F(MBaseArgumentTest, RegistryDeletesItsOptions)
{
    const struct
    {
        const char* name;
        bool parse;
    } cases[] = {{"parse", true}, {"clear", false}};
    for (const auto& c : cases)
    {
        new CountedArgument('a', false);
        new CountedArgument('v', true);
        // Confirms that both constructors ran, so the later zero means two deletions and not two
        // options that were never counted.
        ASSERT_EQ(CountedArgument::msLive, 2) << c.name;
        if (c.parse)
            Parse({"-a", "-v", "1"});
        else
            MBaseArgument::ClearParameters();
        EXPECT_EQ(CountedArgument::msLive, 0) << c.name;
        EXPECT_TRUE(gArgumentsList.empty()) << c.name;
    }

    // Three ways to be refused: an unknown letter, a flag given twice and a value that is missing.
    for (const std::vector<const char*>& args :
         {std::vector<const char*>{"-x"}, std::vector<const char*>{"-a", "-a"},
          std::vector<const char*>{"-v"}})
    {
        // Parse does not return here, so the text can come only from the options being deleted on
        // the way out through exit().
        EXPECT_EXIT(
            {
                dup2(2, 1);
                CountedArgument::msReportRelease = true;
                new CountedArgument('a', false);
                new CountedArgument('v', true);
                Parse(args);
                std::exit(0);
            },
            testing::ExitedWithCode(1), testing::HasSubstr("every option released"))
            << args[0];
    }
}
} // namespace
