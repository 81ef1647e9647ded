// The test gateway as a process: start-up, refusals, signals, kill delay, feed and journal.

#include "TgwProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

using namespace tgw;

namespace
{
// One gateway run as a table row, used by StartUpRefusalsAndSettings and
// PortsAndHostsAreCheckedWhereRead. The loops there hand xml to the folder and args and env to the
// process, then compare the exit code and look for the expected texts.
struct StartUpCase
{
    // A label for failure messages; it has no influence on the run.
    const char* name;
    // Setting elements without a <CONFIG> root, unlike the TGWX1.xml and include files that other
    // tests write whole. An empty string adds no setting.
    std::string xml;
    std::vector<std::string> args;
    // Entries of the form NAME=value, such as TGW_KILL_DELAY=0.
    std::vector<std::string> env;
    // Also steers the loop: 0 means the gateway is expected to start and then needs a SIGINT to
    // end, while 1 means it must end by itself.
    int exitCode;
    // Each text must occur somewhere in the output. Their order is not checked, and an exact line
    // is not required.
    std::vector<std::string> expected;
};
} // namespace

// Covers the three sources of a setting (file, command line, environment) and the agreement
// between the -M option and the initial technical state. A new case needs a new row and no new
// code.
TEST(Tgw, StartUpRefusalsAndSettings)
{
    // The row "manager required" is the one that leaves out -N, and so the missing manager lists
    // become an error. The two "forced" rows differ in one letter: with STANDALONE="True" an M
    // state starts as stand alone and exits 0, an S state is refused with 1. Both print the "will
    // be forced" line, so that line alone does not tell them apart.
    const StartUpCase cases[] = {
        {"event mode is case-sensitive",
         "",
         {"-t", "1", "-N", "-e", "record"},
         {},
         1,
         {"Invalid enum [record]"}},
        {"boolean yes",
         "<SELECT_NEVER_BLOCK>yes</SELECT_NEVER_BLOCK>\n",
         {"-t", "1", "-N"},
         {},
         1,
         {"XML Tag <SELECT_NEVER_BLOCK> : 'Invalid value!' Value[yes]"}},
        {"select delay in ms",
         "<SELECT_DELAY_US>10ms</SELECT_DELAY_US>\n",
         {"-t", "1", "-N"},
         {},
         1,
         {"XML Tag <SELECT_DELAY_US> : 'Invalid numeric value!' Value[10ms]"}},
        {"negative select delay",
         "",
         {"-t", "1", "-N"},
         {"TGW_SELECT_DELAY_US=-5"},
         1,
         {"Environment variable TGW_SELECT_DELAY_US : 'Negative value!' Value[-5]"}},
        {"negative kill delay",
         "<KILL_DELAY>5</KILL_DELAY>\n",
         {"-t", "1", "-N"},
         {"TGW_KILL_DELAY=-1"},
         1,
         {"Environment variable TGW_KILL_DELAY : 'Negative value!' Value[-1]"}},
        {"select delay in ms from the environment",
         "",
         {"-t", "1", "-N"},
         {"TGW_SELECT_DELAY_US=10ms"},
         1,
         {"Environment variable TGW_SELECT_DELAY_US : 'Invalid numeric value!' Value[10ms]"}},
        {"zero buffer entries",
         "<EVENT_LOG_BUFFER_ENTRIES>0</EVENT_LOG_BUFFER_ENTRIES>\n",
         {"-t", "1", "-N"},
         {},
         1,
         {"XML Tag <EVENT_LOG_BUFFER_ENTRIES> : 'Invalid null value!' Value[0]"}},
        {"manager required",
         "",
         {"-t", "1", "-e", "REPLAY"},
         {},
         1,
         {"Unable to initialize Manager client.  Mandatory XML variable 'MANAGER HOST LIST' and 'MANAGER "
          "SERVICE "
          "LIST' are not set."}},
        {"stand-alone build, other state",
         "",
         {"-t", "1", "-N", "--M"},
         {},
         1,
         {"This gateway is defined to be stand alone and cannot accept a different initial technical state"}},
        {"master/slave build, stand-alone state",
         "",
         {"-t", "1", "-N", "-M"},
         {},
         1,
         {"This gateway is defined to be master/slave and cannot accept a stand alone initial technical "
          "state"}},
        {"forced on a slave",
         "<INITTECHSTATE STANDALONE=\"True\">S</INITTECHSTATE>\n",
         {"-t", "1", "-N", "-M"},
         {},
         1,
         {"Master/slave gateway will be forced to stand alone initial technical state",
          "Only a master initial technical state can be forced to stand alone"}},
        {"base InitialiseAction skipped",
         "",
         {"-t", "1", "-N", "-I"},
         {},
         1,
         {"BaseGateway::InitialiseAction not called"}},
        {"forced on a master",
         "<INITTECHSTATE STANDALONE=\"True\">M</INITTECHSTATE>\n",
         {"-t", "1", "-N", "-M"},
         {},
         0,
         {"Master/slave gateway will be forced to stand alone initial technical state",
          "Changing from Replay to Running [StandAlone]"}},
        {"kill delay from the environment and the XML file",
         "<KILL_DELAY>3</KILL_DELAY>\n",
         {"-t", "1", "-N"},
         {"TGW_KILL_DELAY=0"},
         0,
         {" Env       [0]", "-> EnvVar [TGW_KILL_DELAY]", "BD [Kill Delay]"}},
        {"master/slave without master information",
         "<INITTECHSTATE>M</INITTECHSTATE>\n",
         {"-t", "1", "-N", "-M"},
         {},
         0,
         {"Starting master/slave gateway but master information not provided, discarding Forwarding"}},
    };
    // Rows share nothing: each has its own folder and process, so a row can be added, moved or
    // removed without touching the others.
    for (const StartUpCase& c : cases)
    {
        // Declared before the process because locals are destroyed in reverse order: the gateway
        // object goes first, then the folder it was started on.
        WorkDir dir(c.xml);
        Process gateway(dir, c.args, c.env);
        // A gateway that starts runs until it is asked to end.
        if (c.exitCode == 0 && gateway.WaitFor("Gateway is now ready to process messages"))
            gateway.Signal(SIGINT);
        // EXPECT rather than ASSERT, so a failing row does not keep the later rows from running.
        // If the ready line never came, no SIGINT was sent, and a gateway still running at the cap
        // does not yield the expected 0.
        EXPECT_EQ(gateway.Wait(kCap), c.exitCode) << c.name << "\n" << gateway.Output();
        // Taken after the end, so that lines written while shutting down are searched too.
        const std::string output = gateway.Output();
        for (const std::string& text : c.expected)
            EXPECT_NE(output.find(text), std::string::npos) << c.name << ": " << text << "\n" << output;
    }
}

// Three independent blocks, each with its own folder: no settings file, a name extended with -s,
// and the help mode.
TEST(Tgw, NameConfigurationAndHelp)
{
    {
        WorkDir dir;
        // Leaves the folder without the settings file the gateway looks for.
        // std::filesystem::remove reports a file that is not there by returning false, not by an
        // error.
        std::filesystem::remove(dir.Path() / "TGW.xml");
        Process gateway(dir, {"-t", "1", "-N"});
        // No signal is sent: the gateway has to end by itself, with 1.
        EXPECT_EQ(gateway.Wait(kCap), 1);
        EXPECT_NE(gateway.Output().find("Error opening file \"TGW.xml\""), std::string::npos)
            << gateway.Output();
        EXPECT_NE(gateway.Output().find("**** XML Error ****"), std::string::npos);
    }
    {
        WorkDir dir;
        // With "-s X1" the name TGW becomes TGWX1, and with it the settings file that is read.
        // This file is written whole, root element included, since it does not go through the
        // WorkDir constructor.
        WriteFile(dir.Path() / "TGWX1.xml", "<CONFIG>\n<KILL_DELAY>2</KILL_DELAY>\n</CONFIG>\n");
        Process gateway(dir, {"-t", "1", "-N", "-s", "X1"});
        // ASSERT, because a gateway that never got ready makes the checks after it meaningless.
        ASSERT_TRUE(gateway.WaitFor("TGWX1 Gateway is now ready to process messages")) << gateway.Output();
        gateway.Signal(SIGINT);
        EXPECT_EQ(gateway.Wait(kCap), 0);
        // The prefix of the environment variables follows the extended name: TGWX1_KILL_DELAY, not
        // TGW_KILL_DELAY.
        EXPECT_NE(gateway.Output().find("EnvVar [TGWX1_KILL_DELAY]"), std::string::npos);
        // The start-up lines are stamped with the time they happen.
        EXPECT_EQ(gateway.Output().find("1970/01/01-"), std::string::npos) << gateway.Output();
    }
    {
        // Help with a configuration file waits for one byte on standard input; its end counts.
        WorkDir dir;
        Process gateway(dir, {"-h", "-N", "-C", "TGW.xml"});
        ASSERT_TRUE(gateway.WaitFor("**** Help mode, press any key to exit ****")) << gateway.Output();
        // Wait gives -1 for a process that has not ended, so this shows that help really holds
        // until input comes or closes. The limit is short because running into it is the expected
        // result.
        EXPECT_EQ(gateway.Wait(300), -1);
        // Nothing is written before the close, so the end of input alone must release the gateway.
        // It then ends with 1, the same code as a refused start.
        gateway.CloseInput();
        EXPECT_EQ(gateway.Wait(kCap), 1);
    }
}

// A settings file that is not one whole <CONFIG> element of a regular file ends the start at
// once with the reason, which reaches standard error also without the trace.
TEST(Tgw, SettingsFilesThatAreNotAConfigurationEndTheStart)
{
    // The file's name inside each work folder. The local struct has a member called name as well:
    // c.name is the label of a case, plain name is this path.
    const std::filesystem::path name = "TGW.xml";
    // Differs from StartUpCase in that a case builds whatever stands at the settings path, which
    // need not be a file with text. The exit code is 1 throughout and so has no field.
    struct Case
    {
        const char* name;
        // Called with the full path after the previous TGW.xml is gone. It may create a file, a
        // pipe, a link or a folder, or nothing at all.
        std::function<void(const std::filesystem::path&)> make;
        std::string reason;
    };
    // Turns a text into a maker that writes it. The inner lambda captures body by value because it
    // is called long after this call has returned and its parameter is gone.
    const auto text = [](std::string body)
    { return [body](const std::filesystem::path& path) { WriteFile(path, body); }; };
    // The pipe and the link to /dev/zero need the check for a regular file before any reading:
    // opening a pipe without a writer blocks, and /dev/zero has no end. The text cases go from no
    // element at all, through text outside the root and a root that is never closed, to a
    // well-formed document with the wrong root, each with its own reason.
    const Case cases[] = {
        {"missing", [](const std::filesystem::path&) {}, "Error opening file \"TGW.xml\""},
        {"fifo", [](const std::filesystem::path& path) { ::mkfifo(path.c_str(), 0600); },
         "Xml file \"TGW.xml\" is not a regular file"},
        {"link to /dev/zero",
         [](const std::filesystem::path& path) { std::filesystem::create_symlink("/dev/zero", path); },
         "Xml file \"TGW.xml\" is not a regular file"},
        {"folder", [](const std::filesystem::path& path) { std::filesystem::create_directory(path); },
         "Xml file \"TGW.xml\" is not a regular file"},
        {"empty", text(""), "Xml file \"TGW.xml\" is not a <CONFIG> document: it holds no element"},
        {"not XML", text("KILL_DELAY=3\n"),
         "Xml file \"TGW.xml\" is not a <CONFIG> document: text outside the root element at line 1"},
        {"cut", text("<CONFIG>\n<KILL_DELAY>3</KILL_DELAY>\n<SELECT_DELAY_US>1"),
         "Xml file \"TGW.xml\" is not a <CONFIG> document: it ends before the end of its root element "
         "<CONFIG>"},
        {"other root", text("<SETTINGS><KILL_DELAY>3</KILL_DELAY></SETTINGS>\n"),
         "Xml file \"TGW.xml\" is not a <CONFIG> document: its root element is <SETTINGS>, not <CONFIG>"},
    };
    for (const Case& c : cases)
    {
        WorkDir dir;
        // The path must be free first, since mkfifo and create_symlink fail on a name that exists.
        std::filesystem::remove(dir.Path() / name);
        c.make(dir.Path() / name);
        // No -t here, so the reason has to arrive by standard error alone.
        Process gateway(dir, {"-N"});
        // The cap also catches a gateway that hangs on the pipe or keeps reading the device: it
        // would not have ended with 1 by then.
        EXPECT_EQ(gateway.Wait(kCap), 1) << c.name << "\n" << gateway.Output();
        EXPECT_NE(gateway.Output().find(c.reason), std::string::npos) << c.name << "\n" << gateway.Output();
        EXPECT_NE(gateway.Output().find("**** XML Error ****"), std::string::npos) << c.name;
    }
    // With the trace written where standard error goes, each record is written once.
    WorkDir dir;
    // The empty file again, this time with the trace on. Both ways of reporting now lead to the
    // same output, where a record written by each of them would show up twice.
    WriteFile(dir.Path() / name, "");
    Process gateway(dir, {"-t", "1", "-N"});
    EXPECT_EQ(gateway.Wait(kCap), 1) << gateway.Output();
    // Exactly one: 0 would mean that the error was lost, 2 that it was repeated.
    EXPECT_EQ(Count(gateway.Output(), "**** XML Error ****"), 1u) << gateway.Output();
}

// A chain of includes far deeper than any real configuration ends the start with the file that
// includes one file too many, not with the stack exhausted.
TEST(Tgw, TooDeepAChainOfIncludesEndsTheStart)
{
    // Far above the 64 files named in the expected message, so the chain still goes well past the
    // limit if the limit is raised moderately.
    constexpr int kFiles = 900;
    // TGW.xml is the head of the chain and counts as its first file.
    WorkDir dir("<Include>inc1.xml</Include>\n");
    // Writes inc1.xml to inc899.xml, each including the next: inc1.xml includes inc2.xml, and
    // inc899.xml includes inc900.xml, which is written below.
    for (int i = 1; i < kFiles; ++i)
        WriteFile(dir.Path() / ("inc" + std::to_string(i) + ".xml"),
                  "<CONFIG><Include>inc" + std::to_string(i + 1) + ".xml</Include></CONFIG>\n");
    // The last file closes the chain with a plain setting, so nothing but the depth is wrong with
    // this configuration.
    WriteFile(dir.Path() / ("inc" + std::to_string(kFiles) + ".xml"),
              "<CONFIG><KILL_DELAY>1</KILL_DELAY></CONFIG>\n");
    Process gateway(dir, {"-N"});
    EXPECT_EQ(gateway.Wait(kCap), 1) << gateway.Output().substr(0, 4000);
    const std::string output = gateway.Output();
    // The message gives full paths with symbolic links resolved. Without canonical, a temporary
    // folder reached through a link would not match. The folder must exist at this point, or
    // canonical throws.
    const std::string folder = std::filesystem::canonical(dir.Path()).string() + "/";
    // TGW.xml is file 1 and inc1.xml file 2, so inc63.xml is file 64 and inc64.xml would be the
    // 65th. The message must name the including file and the one that goes too far.
    EXPECT_NE(
        output.find("Xml file \"" + folder + "inc63.xml\" includes \"" + folder +
                    "inc64.xml\" beyond 64 files read one inside another: too deep a chain of includes"),
        std::string::npos)
        << output.substr(0, 4000);
    EXPECT_NE(output.find("**** XML Error ****"), std::string::npos);
}

// Every setting that names a port or a host is checked where it is read: one that a needed
// function cannot work with ends the start, naming the setting, its value and why; one of an
// optional service says that service is off and why. The gateways run without the trace, so the
// reason is read from standard error.
TEST(Tgw, PortsAndHostsAreCheckedWhereRead)
{
    // One port serves the whole table, since the rows run one after the other. The row "monitor
    // port with a blank inside" splits its text after two digits, so 40123 becomes "40 123"; the
    // port must have more than two digits for that.
    const std::string port = std::to_string(FreePort());
    // A usable link address, for rows that need a link but test another setting.
    const std::string link = "<MASTER_ADDR_SERVICE>127.0.0.1," + port + "</MASTER_ADDR_SERVICE>\n";
    // Rows with a link carry this so that the check of the link time-out passes and the setting
    // under test is the one refused. The constant must therefore be no less than 6 seconds, the
    // limit quoted in the time-out rows.
    const std::string timeOut =
        "<TIMEOUT_FOR_MASTERSLAVELINK>" + std::to_string(kLinkTimeOut) + "</TIMEOUT_FOR_MASTERSLAVELINK>\n";
    // The start of a master's settings, without an address: each row adds its own
    // MASTER_ADDR_SERVICE, either the usable link or the faulty one it tests.
    const std::string master = "<INITTECHSTATE>M</INITTECHSTATE>\n" + timeOut;
    // The top-level domain .invalid is reserved and never resolves, so the result does not depend
    // on the network. It is a plain pointer, hence the std::string around it where it would
    // otherwise be added directly to a literal.
    const char* const unresolvable = "no-such-host.invalid";
    const std::string doesNotResolve = "the host does not resolve to an IPv4 address";
    // The tail for settings the gateway cannot do without; rows that use it expect exit code 1.
    // Optional services end their reason differently, as in "no monitor console", and expect 0.
    const std::string cannotStart = "; the gateway cannot start";
    // The same kind of error can be fatal or not: a bad manager service ends the start without -N,
    // is tolerated with -N, but ends it again for a slave despite -N. The reason depends on the
    // text: 80abc begins with a digit and is "not a port", abc could be a name and is "neither a
    // port nor a known service name". The link limit is 3 x 2 = 6 seconds, so 5.5 is refused as
    // well as 2.
    const StartUpCase cases[] = {
        {"a slave's manager port",
         "<INITTECHSTATE>S</INITTECHSTATE>\n<MANAGER_HOST_LIST>127.0.0.1</MANAGER_HOST_LIST>\n"
         "<MANAGER_SERVICE_LIST>70000</MANAGER_SERVICE_LIST>\n" +
             link + timeOut,
         {"-N", "-M"},
         {},
         1,
         {"Setting MANAGER_SERVICE_LIST [70000]: not a port from 1 to 65535" + cannotStart}},
        {"a required manager's host",
         "<MANAGER_HOST_LIST>" + std::string(unresolvable) +
             "</MANAGER_HOST_LIST>\n<MANAGER_SERVICE_LIST>7300</MANAGER_SERVICE_LIST>\n",
         {},
         {},
         1,
         {"Setting MANAGER_HOST_LIST [no-such-host.invalid]: " + doesNotResolve + cannotStart}},
        {"an optional manager's service",
         "<MANAGER_HOST_LIST>127.0.0.1</MANAGER_HOST_LIST>\n<MANAGER_SERVICE_LIST>abc</"
         "MANAGER_SERVICE_LIST>\n",
         {"-t", "1", "-N"},
         {},
         0,
         {"Setting MANAGER_SERVICE_LIST [abc]: neither a port from 1 to 65535 nor a known service name; no "
          "manager connection"}},
        {"link port in the address list",
         master + "<MASTER_ADDR_SERVICE>127.0.0.1,99999</MASTER_ADDR_SERVICE>\n",
         {"-N", "-M"},
         {},
         1,
         {"Setting MASTER_ADDR_SERVICE [99999]: not a port from 1 to 65535" + cannotStart}},
        {"link address without its port",
         master + "<MASTER_ADDR_SERVICE>127.0.0.1,</MASTER_ADDR_SERVICE>\n",
         {"-N", "-M"},
         {},
         1,
         {"Setting MASTER_ADDR_SERVICE [127.0.0.1,]: not a host and a port separated by a comma" +
          cannotStart}},
        {"slave's link address without its host",
         "<INITTECHSTATE>S</INITTECHSTATE>\n" + timeOut +
             "<MASTER_ADDR_SERVICE>,7100</MASTER_ADDR_SERVICE>\n",
         {"-N", "-M"},
         {},
         1,
         {"Setting MASTER_ADDR_SERVICE [,7100]: not a host and a port separated by a comma" + cannotStart}},
        {"link port with letters after its digits",
         master + "<MASTER_ADDR_SERVICE>127.0.0.1,80abc</MASTER_ADDR_SERVICE>\n",
         {"-N", "-M"},
         {},
         1,
         {"Setting MASTER_ADDR_SERVICE [80abc]: not a port from 1 to 65535" + cannotStart}},
        {"manager port with letters after its digits",
         "<MANAGER_HOST_LIST>127.0.0.1</MANAGER_HOST_LIST>\n<MANAGER_SERVICE_LIST>80abc</"
         "MANAGER_SERVICE_LIST>\n",
         {},
         {},
         1,
         {"Setting MANAGER_SERVICE_LIST [80abc]: not a port from 1 to 65535" + cannotStart}},
        {"monitor port with letters after its digits",
         "<MONITOR_SERVICE>80abc</MONITOR_SERVICE>\n",
         {"-t", "1", "-N"},
         {},
         0,
         {"Setting MONITOR_SERVICE [80abc]: not a port from 1 to 65535; no monitor console"}},
        {"link port in its attribute",
         master + "<MASTER_ADDR_SERVICE SERVICE=\"-1\">127.0.0.1," + port + "</MASTER_ADDR_SERVICE>\n",
         {"-N", "-M"},
         {},
         1,
         {"Setting MASTER_ADDR_SERVICE/SERVICE [-1]: not a port from 1 to 65535" + cannotStart}},
        {"master's host",
         master + "<MASTER_ADDR_SERVICE SERVICE=\"" + port + "\" CLIENT_ADDRESS_LIST=\"" + unresolvable +
             ";" + port + "\">x</MASTER_ADDR_SERVICE>\n",
         {"-N", "-M"},
         {},
         1,
         {"Setting MASTER_ADDR_SERVICE/CLIENT_ADDRESS_LIST [no-such-host.invalid;" + port +
          "]: " + doesNotResolve + cannotStart}},
        {"link server's host",
         master + link + "<MASTER_LINK_HOST>" + unresolvable + "</MASTER_LINK_HOST>\n",
         {"-N", "-M"},
         {},
         1,
         {"Setting MASTER_LINK_HOST [no-such-host.invalid]: " + doesNotResolve + cannotStart}},
        {"link server's host that resolves",
         master + link + "<MASTER_LINK_HOST>127.0.0.2</MASTER_LINK_HOST>\n",
         {"-t", "1", "-N", "-M"},
         {},
         0,
         {"Start server on service 127.0.0.2/" + port + "/tcp"}},
        {"slave's allowed host",
         master + link + "<SLAVE_ALLOWED_HOSTS>127.0.0.1,gw2</SLAVE_ALLOWED_HOSTS>\n",
         {"-N", "-M"},
         {},
         1,
         {"Setting SLAVE_ALLOWED_HOSTS [gw2]: not an IPv4 address" + cannotStart}},
        {"link time-out shorter than three heartbeats",
         "<INITTECHSTATE>S</INITTECHSTATE>\n<TIMEOUT_FOR_MASTERSLAVELINK>2</TIMEOUT_FOR_MASTERSLAVELINK>\n" +
             link,
         {"-N", "-M"},
         {},
         1,
         {"Setting TIMEOUT_FOR_MASTERSLAVELINK [2]: shorter than 6 seconds, three periods of the link's "
          "2-second heartbeat" +
          cannotStart}},
        {"link connection time-out shorter than three heartbeats",
         master + "<MASTER_ADDR_SERVICE CONNECTION_TIMEOUT=\"00:00:05.500\">127.0.0.1," + port +
             "</MASTER_ADDR_SERVICE>\n",
         {"-N", "-M"},
         {},
         1,
         {"Setting MASTER_ADDR_SERVICE/CONNECTION_TIMEOUT [00:00:05.500]: shorter than 6 seconds"}},
        {"monitor port",
         "<MONITOR_SERVICE>70000</MONITOR_SERVICE>\n",
         {"-t", "1", "-N"},
         {},
         0,
         {"Setting MONITOR_SERVICE [70000]: not a port from 1 to 65535; no monitor console"}},
        {"monitor option",
         "",
         {"-t", "1", "-N", "-m", "abc"},
         {},
         0,
         {"Option -m [abc]: neither a port from 1 to 65535 nor a '#' local service; no monitor console"}},
        {"monitor option beside a usable setting",
         "<MONITOR_SERVICE>" + port + "</MONITOR_SERVICE>\n",
         {"-t", "1", "-N", "-m", "0"},
         {},
         0,
         {"Option -m [0]: not a port from 1 to 65535; ignored"}},
        {"monitor host",
         "<MONITOR_HOST>" + std::string(unresolvable) + "</MONITOR_HOST>\n",
         {"-t", "1", "-N", "-m", port},
         {},
         0,
         {"Setting MONITOR_HOST [no-such-host.invalid]: " + doesNotResolve + "; no monitor console"}},
        {"watcher port",
         "<WATCHER_ADDRESS>127.0.0.1</WATCHER_ADDRESS>\n<WATCHER_SERVICE>0</WATCHER_SERVICE>\n",
         {"-t", "1", "-N"},
         {},
         0,
         {"Setting WATCHER_SERVICE [0]: not a port from 1 to 65535; no watcher link"}},
        // A value is read as written: a blank inside one of its items stays in it.
        {"link port with a blank inside",
         master + "<MASTER_ADDR_SERVICE>127.0.0.1,7 100</MASTER_ADDR_SERVICE>\n",
         {"-N", "-M"},
         {},
         1,
         {"Setting MASTER_ADDR_SERVICE [7 100]: not a port from 1 to 65535" + cannotStart}},
        {"slave's link port with a line break inside",
         "<INITTECHSTATE>S</INITTECHSTATE>\n" + timeOut +
             "<MASTER_ADDR_SERVICE>127.0.0.1,7\n100</MASTER_ADDR_SERVICE>\n",
         {"-N", "-M"},
         {},
         1,
         {"Setting MASTER_ADDR_SERVICE [7 100]: not a port from 1 to 65535" + cannotStart}},
        {"manager port with a blank inside",
         "<MANAGER_HOST_LIST>127.0.0.1</MANAGER_HOST_LIST>\n<MANAGER_SERVICE_LIST>P 7101</"
         "MANAGER_SERVICE_LIST>\n",
         {},
         {},
         1,
         {"Setting MANAGER_SERVICE_LIST [P 7101]: neither a port from 1 to 65535 nor a known service name" +
          cannotStart}},
        {"monitor port with a blank inside",
         "<MONITOR_SERVICE>" + port.substr(0, 2) + " " + port.substr(2) + "</MONITOR_SERVICE>\n",
         {"-t", "1", "-N"},
         {},
         0,
         {"Setting MONITOR_SERVICE [" + port.substr(0, 2) + " " + port.substr(2) +
          "]: not a port from 1 to 65535; no monitor console"}},
        {"blanks around the items of the link address",
         master + "<MASTER_ADDR_SERVICE>\n  127.0.0.1 ,\n  " + port + "\n</MASTER_ADDR_SERVICE>\n",
         {"-t", "1", "-N", "-M"},
         {},
         0,
         {"Start server on service 127.0.0.1/" + port + "/tcp"}},
        // Given, but with nothing in it: refused, not taken for no link information.
        {"empty link address",
         master + "<MASTER_ADDR_SERVICE></MASTER_ADDR_SERVICE>\n",
         {"-N", "-M"},
         {},
         1,
         {"Setting MASTER_ADDR_SERVICE []: empty, not a host and a port separated by a comma" + cannotStart}},
        {"slave's blank link address",
         "<INITTECHSTATE>S</INITTECHSTATE>\n" + timeOut + "<MASTER_ADDR_SERVICE>   </MASTER_ADDR_SERVICE>\n",
         {"-N", "-M"},
         {},
         1,
         {"Setting MASTER_ADDR_SERVICE []: empty, not a host and a port separated by a comma" + cannotStart}},
        {"blank link address from the environment",
         master,
         {"-N", "-M"},
         {"TGW_MASTER_ADDR_SERVICE=  "},
         1,
         {"Setting MASTER_ADDR_SERVICE [  ]: empty, not a host and a port separated by a comma" +
          cannotStart}},
        {"link address with its attributes only",
         master + "<MASTER_ADDR_SERVICE SERVICE=\"" + port + "\"/>\n",
         {"-N", "-M"},
         {},
         1,
         {"Setting MASTER_ADDR_SERVICE []: empty, not a host and a port separated by a comma" + cannotStart}},
        // The link server's address must be one of this host on a master; a slave's may come to
        // its host with the master role (a floating address): it starts, saying so.
        {"link server's host not of this host",
         master + link + "<MASTER_LINK_HOST>192.0.2.1</MASTER_LINK_HOST>\n",
         {"-N", "-M"},
         {},
         1,
         {"Setting MASTER_LINK_HOST [192.0.2.1]: not an address of this host" + cannotStart}},
        {"slave's link server's host not of this host",
         "<INITTECHSTATE>S</INITTECHSTATE>\n" + timeOut + link +
             "<MASTER_LINK_HOST>192.0.2.1</MASTER_LINK_HOST>\n",
         {"-t", "1", "-N", "-M"},
         {},
         0,
         {"Setting MASTER_LINK_HOST [192.0.2.1]: not an address of this host; this slave can serve slaves as "
          "master only once the address is on this host"}},
        {"slave's link server always open on a host not of this host",
         "<INITTECHSTATE>S</INITTECHSTATE>\n" + timeOut +
             "<MASTER_ADDR_SERVICE SLAVE_SERVER_ALWAYS_OPEN=\"True\">" + "127.0.0.1," + port +
             "</MASTER_ADDR_SERVICE>\n<MASTER_LINK_HOST>192.0.2.1</MASTER_LINK_HOST>\n",
         {"-N", "-M"},
         {},
         1,
         {"Setting MASTER_LINK_HOST [192.0.2.1]: not an address of this host" + cannotStart}},
        {"monitor host not of this host",
         "<MONITOR_HOST>192.0.2.1</MONITOR_HOST>\n",
         {"-t", "1", "-N", "-m", port},
         {},
         0,
         {"Setting MONITOR_HOST [192.0.2.1]: not an address of this host; no monitor console"}},
        // The link port is the port the link server listens on: a number, not a service name.
        {"link port as a service name",
         master + "<MASTER_ADDR_SERVICE>127.0.0.1,http-alt</MASTER_ADDR_SERVICE>\n",
         {"-N", "-M"},
         {},
         1,
         {"Setting MASTER_ADDR_SERVICE [http-alt]: a service name, not a port from 1 to 65535: a port to "
          "listen on is given by its number" +
          cannotStart}},
    };
    // Works like the loop in StartUpRefusalsAndSettings, with a fresh folder and process for each
    // row.
    for (const StartUpCase& c : cases)
    {
        WorkDir dir(c.xml);
        Process gateway(dir, c.args, c.env);
        // Waits for the ready line with the full cap instead of the default limit. A row such as
        // "monitor host" involves a name lookup, whose duration depends on the resolver.
        if (c.exitCode == 0 && gateway.WaitFor("Gateway is now ready to process messages", kCap))
            gateway.Signal(SIGINT);
        // For the rows with a faulty optional service, 0 matters as much as the text: the gateway
        // must go on without that service and still end normally when asked.
        EXPECT_EQ(gateway.Wait(kCap), c.exitCode) << c.name << "\n" << gateway.Output();
        const std::string output = gateway.Output();
        for (const std::string& text : c.expected)
            EXPECT_NE(output.find(text), std::string::npos) << c.name << ": " << text << "\n" << output;
    }
}

// Three blocks: two signals without a delay, a second signal during a delay, and a stream of
// signals up to the exit of the process.
TEST(Tgw, SignalsAndKillDelay)
{
    {
        WorkDir dir;
        Process gateway(dir, {"-t", "1", "-N"});
        // Signals are sent only after this line, so they meet a gateway that is up and not one
        // still starting.
        ASSERT_TRUE(gateway.WaitFor("StandAlone mode, gateway time is")) << gateway.Output();
        gateway.Signal(SIGINT);
        // Two equal signals in quick succession may be delivered as one, because a pending
        // standard signal is not queued again. The checks below have to hold in both cases.
        gateway.Signal(SIGINT);
        EXPECT_EQ(gateway.Wait(kCap), 0);
        const std::string output = gateway.Output();
        // However many signals arrive, the end is requested once and carried out once.
        EXPECT_EQ(Count(output, "Time Process Kill: "), 1u) << output;
        EXPECT_EQ(Count(output, "Time Execute Kill "), 1u);
        // At least one, not two, since the second SIGINT may have merged with the first.
        EXPECT_GE(Count(output, "Receive Signal to kill application"), 1u);
        // The signal that cuts a wait short is no failure of the wait.
        EXPECT_EQ(output.find("Cannot select with sockets"), std::string::npos);
        EXPECT_NE(output.find("TGW Gateway is terminating ..."), std::string::npos);
    }
    {
        WorkDir dir("<KILL_DELAY>5</KILL_DELAY>\n");
        Process gateway(dir, {"-t", "1", "-N"});
        ASSERT_TRUE(gateway.WaitFor("StandAlone mode, gateway time is")) << gateway.Output();
        // Taken before the signal is sent, so the measured time cannot come out shorter than the
        // delay itself. It also includes the delivery of the signal and the shutdown.
        const auto start = std::chrono::steady_clock::now();
        gateway.Signal(SIGTERM);
        // The first request must be registered before the second is sent; otherwise SIGHUP might
        // arrive before the delay has begun and test nothing.
        ASSERT_TRUE(gateway.WaitFor("Time Process Kill: ")) << gateway.Output();
        gateway.Signal(SIGHUP); // a second request while the delay runs does nothing
        EXPECT_EQ(gateway.Wait(kCap), 0) << gateway.Output();
        const auto elapsed = std::chrono::steady_clock::now() - start;
        // The delay of 5 counts in seconds; 100 ms are allowed for the precision of timers.
        EXPECT_GE(elapsed, std::chrono::milliseconds(4900));
        // Leaves 4 seconds for the shutdown on a slow machine, yet a delay served twice, 5 + 5 =
        // 10 seconds, would still fail.
        EXPECT_LT(elapsed, std::chrono::milliseconds(9000));
        // The SIGHUP sent during the delay must not add a second request, nor a second execution
        // below.
        EXPECT_EQ(Count(gateway.Output(), "Time Process Kill: "), 1u);
        EXPECT_EQ(Count(gateway.Output(), "Time Execute Kill "), 1u);
    }
    {
        // Ctrl+C held down: signals keep coming through the whole end, the gateway's destruction
        // and the process's exit included, and none cuts it short.
        WorkDir dir;
        Process gateway(dir, {"-t", "1", "-N"});
        ASSERT_TRUE(gateway.WaitFor("StandAlone mode, gateway time is")) << gateway.Output();
        // Declared outside the loop because the failure message after it reports the number.
        int sent = 0;
        // Wait(0) only looks whether the process has ended and gives -1 while it runs. The time
        // limit stops the loop if the gateway never ends, and the check after it then fails.
        for (const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kCap);
             gateway.Wait(0) == -1 && std::chrono::steady_clock::now() < end; ++sent)
        {
            gateway.Signal(SIGINT);
            // A pause of 200 microseconds gives at most about 5000 signals a second, dense enough
            // to reach the short phases at the very end.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        // The default action of SIGINT ends a process. If it came back into force at any time
        // before the exit, one of these signals would end the gateway without its normal code 0.
        EXPECT_EQ(gateway.Wait(kCap), 0) << sent << " signals\n" << gateway.Output();
        EXPECT_NE(gateway.Output().find("TGW Gateway is terminating ..."), std::string::npos);
    }
}

// Follows two messages from the feed to both places where they show: the values on the monitor
// console and the journal file.
TEST(Tgw, FeedMessagesReachTheJournalAndTheConsole)
{
    // Created before the settings are written, because its port goes into FEED_SERVICE.
    Feeder feeder;
    const int port = FreePort();
    WorkDir dir("<FEED_SERVICE>" + std::to_string(feeder.Port()) + "</FEED_SERVICE>\n");
    Process gateway(dir, {"-t", "1", "-N", "-m", std::to_string(port)});
    // The gateway connects to the feeder, not the other way round, so the connection must be
    // accepted before anything can be sent.
    ASSERT_TRUE(feeder.Accept()) << gateway.Output();
    feeder.Send("first");
    feeder.Send("second");
    Console console(port);
    ASSERT_TRUE(console.Connected());
    // Takes the one line the console sends on connecting. Left unread, it would be taken for the
    // first line of the answer below.
    ASSERT_EQ(console.Lines(1).size(), 1u);
    std::vector<std::string> lines;
    // Messages are handled while the test runs on, so the count may still be 0 or 1 at first. The
    // question is repeated up to 50 times with 50 ms between, about 2.5 seconds plus the reading.
    for (int attempt = 0; attempt < 50; ++attempt)
    {
        console.Send("val Tgw");
        // Reads both lines of the answer, so that the next attempt does not start with a leftover
        // from this one.
        lines = console.Lines(2);
        if (lines.size() == 2 && lines[0].find("[2]") != std::string::npos)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // Needed before the indexing below: the loop also ends when the attempts are used up, possibly
    // with fewer lines.
    ASSERT_EQ(lines.size(), 2u);
    // The gap is a fixed 40 blanks after the name, not a common column: the value field starts
    // after 10 + 40 = 50 characters here, but after 11 + 40 = 51 for the digest.
    EXPECT_EQ(lines[0], ".Tgw.Count" + std::string(40, ' ') + " [2]");
    // Compares the name and the gap only, 51 characters in all; the digest value itself is not
    // checked.
    EXPECT_EQ(lines[1].substr(0, 51), ".Tgw.Digest" + std::string(40, ' '));
    // Read without polling, as the console has already shown a count of 2. The comparison is
    // exact: one line for each message, in the order sent.
    EXPECT_EQ(ReadFile(dir.Path() / "TGW.journal"), "first\nsecond\n");
    // The mask with perms::all drops the set-id and sticky bits, leaving the nine access bits to
    // equal 0600.
    EXPECT_EQ(std::filesystem::status(dir.Path() / "TGW.journal").permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    gateway.Signal(SIGINT);
    EXPECT_EQ(gateway.Wait(kCap), 0);
}

// The blocks depend on each other: they run in one folder, and each gateway starts from the event
// log and journal its predecessor left. Their order cannot be changed.
TEST(Tgw, RestartReplaysTheEventLogThenRecords)
{
    // Outlives the single gateways. Each run that takes messages connects anew and needs its own
    // Accept.
    Feeder feeder;
    const int port = FreePort();
    WorkDir dir("<FEED_SERVICE>" + std::to_string(feeder.Port()) + "</FEED_SERVICE>\n");
    const std::filesystem::path journal = dir.Path() / "TGW.journal";
    // Polls for up to 500 x 10 ms = 5 seconds, then returns what the journal holds instead of a
    // yes or no, so a failing comparison prints the actual content.
    auto waitForJournal = [&journal](const std::string& text)
    {
        for (int attempt = 0; attempt < 500 && ReadFile(journal) != text; ++attempt)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return ReadFile(journal);
    };
    {
        Process gateway(dir, {"-t", "1", "-N", "-e", "RECORD", "-m", std::to_string(port)});
        ASSERT_TRUE(feeder.Accept()) << gateway.Output();
        feeder.Send("first");
        feeder.Send("second");
        // Both messages must be through before SIGINT is sent, or the event log might lack one and
        // the replays below would come out short.
        EXPECT_EQ(waitForJournal("first\nsecond\n"), "first\nsecond\n");
        gateway.Signal(SIGINT);
        EXPECT_EQ(gateway.Wait(kCap), 0) << gateway.Output();
    }
    // The event log: created 0600, the start-up lines as log-only entries of 4094 first.
    std::filesystem::path logFile;
    // The name is found by its prefix because the rest of it is not fixed here; rfind with
    // position 0 tests whether the name starts with "TGW.log".
    for (const auto& item : std::filesystem::directory_iterator(dir.Path()))
    {
        if (item.path().filename().string().rfind("TGW.log", 0) == 0)
            logFile = item.path();
    }
    // ReadFile and status below need a real path, so the test stops here if no log was found.
    ASSERT_FALSE(logFile.empty());
    EXPECT_EQ(std::filesystem::status(logFile).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    const std::string log = ReadFile(logFile);
    const size_t starting = log.find("Starting ");
    const size_t first = log.find("first");
    // Checked on its own first: npos is the largest size_t, and the comparison below would then
    // fail without saying why.
    ASSERT_NE(starting, std::string::npos) << log;
    EXPECT_LT(starting, first);
    for (const char* line : {"Current Date: ", "Command-line arguments: ", "Argument: "})
        EXPECT_NE(log.find(line), std::string::npos) << line;
    EXPECT_NE(log.find("FFEJ"), std::string::npos) << log;

    // REPLAY rebuilds the journal and ends.
    {
        // Neither a feed connection is accepted nor a signal sent: the messages come from the
        // event log, and the gateway ends by itself when they are done.
        Process gateway(dir, {"-t", "1", "-N", "-e", "REPLAY"});
        EXPECT_EQ(gateway.Wait(kCap), 0) << gateway.Output();
        EXPECT_NE(gateway.Output().find("TGW Gateway is terminating, replay is done"), std::string::npos)
            << gateway.Output();
        // The same two lines and not four: the replay writes the journal anew and does not append
        // to the old one.
        EXPECT_EQ(ReadFile(journal), "first\nsecond\n");
    }
    // REPLAY_AND_CONTINUE rebuilds the same journal, then records what comes next.
    {
        // No -e is given, so this also shows that REPLAY_AND_CONTINUE is the default mode.
        Process gateway(dir, {"-t", "1", "-N", "-m", std::to_string(port)});
        ASSERT_TRUE(feeder.Accept()) << gateway.Output();
        // May pass at once on the content left by the previous run, so it does not prove that the
        // replay is over. The wait for the change of mode below does that.
        EXPECT_EQ(waitForJournal("first\nsecond\n"), "first\nsecond\n");
        // The third message must not be sent before this change, since it has to be handled as a
        // new message and recorded.
        ASSERT_TRUE(gateway.WaitFor("TGW Gateway is changing mode from replay to record"))
            << gateway.Output();
        feeder.Send("third");
        EXPECT_EQ(waitForJournal("first\nsecond\nthird\n"), "first\nsecond\nthird\n");
        gateway.Signal(SIGINT);
        EXPECT_EQ(gateway.Wait(kCap), 0) << gateway.Output();
    }
    {
        // A replay of both recordings: "third" appears only if the continued run added it to the
        // event log behind the first two messages.
        Process gateway(dir, {"-t", "1", "-N", "-e", "REPLAY"});
        EXPECT_EQ(gateway.Wait(kCap), 0) << gateway.Output();
        EXPECT_EQ(ReadFile(journal), "first\nsecond\nthird\n");
    }
    // Without an event log the gateway records at once and replays nothing.
    {
        // With nolog there is nothing to replay, so the mode asked for by -e gives way to RECORD,
        // and the gateway stays up until it is told to end.
        Process gateway(dir, {"-t", "1", "-N", "-e", "REPLAY", "-l", "TGW,nolog"});
        ASSERT_TRUE(gateway.WaitFor("StandAlone mode, gateway time is")) << gateway.Output();
        EXPECT_EQ(gateway.Output().find("replay is done"), std::string::npos);
        EXPECT_NE(gateway.Output().find("InitialLogMode=RECORD"), std::string::npos) << gateway.Output();
        // The three lines of the earlier runs are gone: nothing was replayed, and the feeder sent
        // nothing in this block.
        EXPECT_EQ(ReadFile(journal), "");
        gateway.Signal(SIGINT);
        EXPECT_EQ(gateway.Wait(kCap), 0);
    }
}

// Looks at the files the log options produce: a compressed log, daily logs starting today and
// three days ago, and a size that is refused. Each block has its own folder, so files can be
// counted.
TEST(Tgw, EventLogForms)
{
    // Returns bare names, in whatever order the directory gives them. The callers expect exactly
    // one, so the order does not matter to them.
    auto logFiles = [](const WorkDir& dir)
    {
        std::vector<std::string> names;
        for (const auto& item : std::filesystem::directory_iterator(dir.Path()))
        {
            const std::string name = item.path().filename().string();
            if (name.rfind("TGW.log", 0) == 0)
                names.push_back(name);
        }
        return names;
    };
    {
        // Option words in lower case: a gzip file.
        WorkDir dir;
        Process gateway(dir, {"-t", "1", "-N", "-l", "TGW,gzip,size_meg:100"});
        ASSERT_TRUE(gateway.WaitFor("StandAlone mode, gateway time is")) << gateway.Output();
        gateway.Signal(SIGINT);
        // The log is read only after the gateway has ended, when it writes no more to it.
        EXPECT_EQ(gateway.Wait(kCap), 0);
        const std::vector<std::string> names = logFiles(dir);
        // Guards names[0] and at the same time excludes a second file.
        ASSERT_EQ(names.size(), 1u);
        const std::string log = ReadFile(dir.Path() / names[0]);
        ASSERT_GE(log.size(), 2u);
        // The bytes 1f 8b open every gzip file, so this tells a compressed log from a plain one
        // without unpacking it.
        EXPECT_EQ(log.substr(0, 2), "\x1f\x8b");
    }
    {
        // A daily log starts at "Start Daily Log Date": its date names the file.
        const std::time_t now = std::time(nullptr);
        std::tm today{};
        ::localtime_r(&now, &today);
        char date[32], name[16];
        // The setting takes the date with slashes and a time, 19 characters, while the file name
        // takes eight digits without separators. Both fit their buffers with the closing zero.
        std::strftime(date, sizeof date, "%Y/%m/%d 00:00:00", &today);
        std::strftime(name, sizeof name, "%Y%m%d", &today);
        WorkDir dir("<TGW_DAILY_LOG>True</TGW_DAILY_LOG>\n<START_DAILY_LOG_DATE>" + std::string(date) +
                    "</START_DAILY_LOG_DATE>\n");
        Process gateway(dir, {"-t", "1", "-N"});
        ASSERT_TRUE(gateway.WaitFor("StandAlone mode, gateway time is")) << gateway.Output();
        gateway.Signal(SIGINT);
        EXPECT_EQ(gateway.Wait(kCap), 0);
        EXPECT_NE(gateway.Output().find("Start Daily Log Date"), std::string::npos);
        const std::vector<std::string> names = logFiles(dir);
        ASSERT_EQ(names.size(), 1u);
        // The name is the prefix, the day and a final A, joined without separators.
        EXPECT_EQ(names[0], "TGW.log" + std::string(name) + "A");
    }
    {
        // A start date three days back: recording goes straight to today's file, and the midnight
        // rule catching up on the missed midnights opens no file for them.
        const std::time_t now = std::time(nullptr);
        std::tm today{};
        ::localtime_r(&now, &today);
        std::tm start = today;
        // May leave the valid range: on the 2nd of a month it gives -1. mktime below turns that
        // into the last day but one of the month before.
        start.tm_mday -= 3;
        // Lets mktime find out whether summer time applied on that day. Keeping today's flag could
        // shift the time by an hour across a change of clocks, and near midnight that changes the
        // date.
        start.tm_isdst = -1;
        // Called for its side effect of bringing the fields of start into range; strftime would
        // otherwise format an impossible day.
        std::mktime(&start);
        char date[32], name[16];
        std::strftime(date, sizeof date, "%Y/%m/%d 00:00:00", &start);
        // Made from today and not from start: the file expected at the end is today's.
        std::strftime(name, sizeof name, "%Y%m%d", &today);
        WorkDir dir("<TGW_DAILY_LOG>True</TGW_DAILY_LOG>\n<START_DAILY_LOG_DATE>" + std::string(date) +
                    "</START_DAILY_LOG_DATE>\n");
        Process gateway(dir, {"-t", "1", "-N"});
        ASSERT_TRUE(gateway.WaitFor("StandAlone mode, gateway time is")) << gateway.Output();
        // Counts how often the midnight action has been reported so far. Each call takes a fresh
        // copy of the output, and the search resumes one character after a match so that none is
        // counted twice.
        const auto firings = [&gateway]
        {
            const std::string output = gateway.Output();
            int count = 0;
            for (size_t at = output.find("Done Action [LMPRMidnightProcess]"); at != std::string::npos;
                 at = output.find("Done Action [LMPRMidnightProcess]", at + 1))
                ++count;
            return count;
        };
        // The start lies at midnight three days ago, so three more midnights follow up to today's.
        // They are caught up while the gateway runs, hence the polling for up to 5 seconds.
        for (int wait = 0; wait < 500 && firings() < 3; ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // At least three: the test does not depend on whether the midnight of the start date
        // itself counts as well.
        EXPECT_GE(firings(), 3) << gateway.Output();
        gateway.Signal(SIGINT);
        EXPECT_EQ(gateway.Wait(kCap), 0);
        // Compares the whole list, so one extra file for a missed day fails as surely as a wrong
        // name.
        EXPECT_EQ(logFiles(dir), std::vector<std::string>{"TGW.log" + std::string(name) + "A"});
    }
    {
        // A negative size would size the memory log: refused at start-up.
        WorkDir dir;
        Process gateway(dir, {"-t", "1", "-N", "-l", "TGW,RAM_MEG:-1"});
        // The gateway must end by itself with 1; no signal is sent.
        EXPECT_EQ(gateway.Wait(kCap), 1) << gateway.Output();
        // The size was given with -l, yet the message names the LOG_FILE_PREFIX tag, so that is
        // the text to look for.
        EXPECT_NE(gateway.Output().find("XML Tag <LOG_FILE_PREFIX> : 'Negative value!' Value[-1]"),
                  std::string::npos)
            << gateway.Output();
    }
}
