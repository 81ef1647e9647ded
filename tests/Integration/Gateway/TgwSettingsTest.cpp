// Settings the test gateway must not start with, and settings it must serve as written: each value
// the start accepts works (proven with traffic), each refused one ends the start with status 1
// and a record on standard error that names the setting.

#include "TgwProcess.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/resource.h>
#include <vector>

using namespace tgw;

namespace
{
// One row of a table that a test walks through: the configuration text, the arguments and the
// environment for one gateway process, and the texts it must write. The texts are searched as
// parts of the output, so a row may give only the start of a long message. In the table of refused
// settings they are looked for on standard error; the table of accepted forms looks for them with
// WaitFor. A row with no expected text checks only how the gateway starts and ends.
struct SettingCase
{
    // Appears only in failure messages. All rows of a table run inside one test, so this is what
    // tells which row failed.
    const char* name;
    // Handed to the row's WorkDir. It is empty where the setting comes from the command line or
    // the environment.
    std::string xml;
    std::vector<std::string> args;
    std::vector<std::string> env;
    // What standard error must hold: the setting and why.
    std::vector<std::string> expected;
};

// A std::string and not a character array, so that a row can append it to a literal with +.
// Adjacent literals are joined before the + applies, so a message split over several lines is
// complete when this is added.
const std::string kSettingCannotStart = "; the gateway cannot start";

// The row "time-out in seconds" expects 00:00:06 from this element, so that row holds only while
// kLinkTimeOut is 6. That is also the lowest value of the range 6 to 86399 that the refusal texts
// name.
std::string SettingTimeOut()
{
    return "<TIMEOUT_FOR_MASTERSLAVELINK>" + std::to_string(kLinkTimeOut) +
           "</TIMEOUT_FOR_MASTERSLAVELINK>\n";
}

// A master of the link on 127.0.0.1 and the port, with the extra attributes of MASTER_ADDR_SERVICE.
std::string SettingMasterXml(int port, const std::string& attributes = "")
{
    // The attributes go straight behind the element name, so a caller must begin them with a
    // blank: " NB_MESSAGE=\"100\"" gives <MASTER_ADDR_SERVICE NB_MESSAGE="100">. Without the blank
    // the text would run into the name and make another element.
    return "<INITTECHSTATE>M</INITTECHSTATE>\n" + SettingTimeOut() + "<MASTER_ADDR_SERVICE" + attributes +
           ">127.0.0.1," + std::to_string(port) + "</MASTER_ADDR_SERVICE>\n";
}

// A raw connection from one loopback address to another.
int SettingConnectFrom(const char* from, const char* to, int port)
{
    // Close-on-exec keeps the connection out of programs this process starts later. A copy held
    // there would keep the connection open after the test closes its own.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    ::inet_pton(AF_INET, from, &local.sin_addr);
    ::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local);
    sockaddr_in remote{};
    remote.sin_family = AF_INET;
    // Socket addresses hold the port in network byte order, whatever the order of the machine.
    remote.sin_port = htons(static_cast<uint16_t>(port));
    ::inet_pton(AF_INET, to, &remote.sin_addr);
    // The descriptor is closed before the failure is reported, so the loop that tries again does
    // not gather open sockets. On success the caller owns the descriptor and must close it.
    if (::connect(fd, reinterpret_cast<sockaddr*>(&remote), sizeof remote) != 0)
    {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The same, tried until the server listens or the time runs out.
int SettingConnectWhenListening(const char* from, const char* to, int port)
{
    // The steady clock cannot be set back or forward, so a change of the system time neither
    // shortens nor lengthens the wait.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kCap);
    int fd = SettingConnectFrom(from, to, port);
    while (fd < 0 && std::chrono::steady_clock::now() < end)
    {
        // A refused connection on loopback fails at once, so without a pause the loop would spin
        // until the server is up.
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
        fd = SettingConnectFrom(from, to, port);
    }
    // Still -1 if no attempt succeeded in time; callers check for that before they use it.
    return fd;
}

// Everything the peer sends until it closes or the time runs out.
std::string SettingReadAll(int fd, int milliseconds, size_t enough)
{
    std::string data;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    // Reaching enough ends the reading but does not cut the data: one read takes up to 4096 bytes,
    // so the result can be longer than asked for. A caller that wants to see the close asks for
    // more bytes than it expects to get.
    while (data.size() < enough)
    {
        // Worked out anew in each round, so that all waits together stay within the time given,
        // however many small pieces arrive. The cast rounds towards zero, so less than a whole
        // millisecond left counts as none.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        pollfd p{fd, POLLIN, 0};
        // The time left is tested first because poll takes a negative time-out as a wait without
        // end. When the time runs out or poll fails, the data so far is returned without the
        // closing mark, so callers can tell silence from a close.
        if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0)
            break;
        char buffer[4096];
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        // 0 is an orderly close by the peer, a negative value an error such as a reset. Both add
        // the same mark after whatever came before, so a result of exactly "<closed>" proves that
        // the peer sent nothing first.
        if (n <= 0)
        {
            data += "<closed>";
            break;
        }
        data.append(buffer, static_cast<size_t>(n));
    }
    return data;
}

// The machine's memory in MB, as the gateway reads it.
uint64_t SettingMachineMegabytes()
{
    // The product is formed before the shift, so this is bytes divided by 2^20 and rounded down:
    // 4194304 pages of 4096 bytes are 17179869184 bytes, or 16384 MB. Both factors are widened to
    // 64 bits first, so the product does not depend on the width of long.
    return static_cast<uint64_t>(::sysconf(_SC_PHYS_PAGES)) *
               static_cast<uint64_t>(::sysconf(_SC_PAGE_SIZE)) >>
           20;
}

// The link frame of a message: its length (4 bytes, little-endian), the message, 0x03, blanks.
std::string SettingFrame(const std::string& message)
{
    // The part after the length is the message and its 0x03, rounded up to a multiple of 4, so
    // there is room for the 0x03 even when the message already fills whole groups. A message of 19
    // bytes gives (19 + 4) & ~3 = 20: message and 0x03, no blanks. One of 20 bytes gives 24:
    // message, 0x03 and three blanks. The blanks are already in place from the construction.
    std::string frame(4 + ((message.size() + 4) & ~size_t(3)), ' ');
    // Lowest byte first, by shifts, so the result is the same on a machine of any byte order. The
    // length is that of the message alone, without 0x03 and blanks: 300 is written as the bytes 2C
    // 01 00 00 in hexadecimal.
    for (int i = 0; i < 4; ++i)
        frame[static_cast<size_t>(i)] = static_cast<char>((message.size() >> (8 * i)) & 0xFF);
    // Replaces as many characters as it inserts, so the frame keeps its size and the next line
    // hits the byte right behind the message.
    frame.replace(4, message.size(), message);
    frame[4 + message.size()] = '\x03';
    return frame;
}
} // namespace

// Each setting that names something the gateway cannot serve is refused at start, whichever of
// the command line, the environment and the XML file gives it.
TEST(TgwSettings, RefusedAtStartNamingTheSetting)
{
    // One port is enough for the whole table, because the gateways run one after another and each
    // is waited for before the next begins.
    const int port = FreePort();
    // A complete master configuration, for the rows whose wrong setting is a further element or a
    // variable beside the link. With the link itself in order, the expected message can only be
    // about what the row adds.
    const std::string link = SettingMasterXml(port);
    // The start of an expected text also checks which source the gateway blames: "XML Tag",
    // "Environment variable" or "Option". Several values sit where a narrower number would hide
    // the mistake: 4294967297 cut to 32 bits would be 1, an acceptable size, and 4294967296 would
    // be 0. Others lie just past a limit: 672 hours are 28 days or 2419200 seconds, so 672:00:01
    // is one second too long, and the memory log asks for one MB more than the machine has.
    const SettingCase cases[] = {
        // The event log: what a restart replays.
        {"log in a missing folder",
         "<LOG_FILE_PREFIX>/nonexistent-tgw-folder/TGW</LOG_FILE_PREFIX>\n",
         {"-N"},
         {},
         {"Setting LOG_FILE_PREFIX [/nonexistent-tgw-folder/TGW]: its folder /nonexistent-tgw-folder cannot "
          "be "
          "used: No such file or directory" +
          kSettingCannotStart}},
        {"log option in a missing folder",
         "",
         {"-N", "-l", "/nonexistent-tgw-folder/TGW,gzip"},
         {},
         {"Option -l [/nonexistent-tgw-folder/TGW,gzip]: its folder /nonexistent-tgw-folder cannot be used"}},
        {"log in a file taken for a folder",
         "<LOG_FILE_PREFIX>TGW.xml/TGW</LOG_FILE_PREFIX>\n",
         {"-N"},
         {},
         {"Setting LOG_FILE_PREFIX [TGW.xml/TGW]: its folder TGW.xml "}},
        {"log named empty in the environment",
         "",
         {"-N"},
         {"TGW_LOG_FILE_PREFIX="},
         {"Setting LOG_FILE_PREFIX []: no file name: the first item of the list is empty" +
          kSettingCannotStart}},
        {"log option given empty", "", {"-N", "-l", ""}, {}, {"Option -l []: no file name"}},
        {"log size of 0",
         "<LOG_FILE_PREFIX>TGW,SIZE_MEG:0</LOG_FILE_PREFIX>\n",
         {"-N"},
         {},
         {"Setting LOG_FILE_PREFIX [TGW,SIZE_MEG:0]: a size in MB of the log is 0" + kSettingCannotStart}},
        {"memory log size of 2^32 + 1",
         "<LOG_FILE_PREFIX>TGW,RAM_MEG:4294967297</LOG_FILE_PREFIX>\n",
         {"-N"},
         {},
         {"Setting LOG_FILE_PREFIX [TGW,RAM_MEG:4294967297]: a size in MB of the log is above 2147483647"}},
        {"memory log larger than the machine",
         "<LOG_FILE_PREFIX>TGW,RAM_MEG:" + std::to_string(SettingMachineMegabytes() + 1) +
             "</LOG_FILE_PREFIX>\n",
         {"-N"},
         {},
         {"Setting LOG_FILE_PREFIX [TGW,RAM_MEG:" + std::to_string(SettingMachineMegabytes() + 1) +
          "]: an in-memory log of " + std::to_string(SettingMachineMegabytes() + 1) +
          " MB is more than this machine's memory (" + std::to_string(SettingMachineMegabytes()) + " MB)" +
          kSettingCannotStart}},
        {"log option word written wrong",
         "<LOG_FILE_PREFIX>TGW,GZIPP</LOG_FILE_PREFIX>\n",
         {"-N"},
         {},
         {"Setting LOG_FILE_PREFIX [TGW,GZIPP]: its item [GZIPP] is no option word (NUL, NOLOG, RAM, GZIP, "
          "SETASIS, NO_SETASIS, SIZE_MEG:n, RAM_MEG:n, PIPE:command, BIN:text)" +
          kSettingCannotStart}},
        // The event loop's buffer fill.
        {"a billion buffer entries",
         "<EVENT_LOG_BUFFER_ENTRIES>1000000000</EVENT_LOG_BUFFER_ENTRIES>\n",
         {"-N"},
         {},
         {"XML Tag <EVENT_LOG_BUFFER_ENTRIES> : 'Value outside of the range! (1 to 1000000)' "
          "Value[1000000000]"}},
        {"2^32 buffer entries from the environment",
         "",
         {"-N"},
         {"TGW_EVENT_LOG_BUFFER_ENTRIES=4294967296"},
         {"Environment variable TGW_EVENT_LOG_BUFFER_ENTRIES : 'Value outside of the range! (1 to 1000000)' "
          "Value[4294967296]"}},
        {"2^31 buffer bytes",
         "<EVENT_LOG_BUFFER_BYTES>2147483648</EVENT_LOG_BUFFER_BYTES>\n",
         {"-N"},
         {},
         {"XML Tag <EVENT_LOG_BUFFER_BYTES> : 'Value outside of the range! (1 to 1073741824)'"}},
        {"buffer bytes with letters after the digits",
         "<EVENT_LOG_BUFFER_BYTES>16k</EVENT_LOG_BUFFER_BYTES>\n",
         {"-N"},
         {},
         {"XML Tag <EVENT_LOG_BUFFER_BYTES> : 'Invalid numeric value!' Value[16k]"}},
        {"a flag that is no Boolean",
         "<EVENT_LOG_OUTPUT>yes</EVENT_LOG_OUTPUT>\n",
         {"-N"},
         {},
         {"XML Tag <EVENT_LOG_OUTPUT> : 'Invalid value!' Value[yes]"}},
        // The link's ring queue.
        {"ring queue blocks of 0 KB",
         SettingMasterXml(port, " BUFFER_SIZE_KB=\"0\""),
         {"-N", "-M"},
         {},
         {"Setting MASTER_ADDR_SERVICE/BUFFER_SIZE_KB [0]: not a size from 64 to 1048576 KB" +
          std::string()}},
        {"ring queue blocks of 2^31 KB",
         SettingMasterXml(port, " BUFFER_SIZE_KB=\"2147483648\""),
         {"-N", "-M"},
         {},
         {"Setting MASTER_ADDR_SERVICE/BUFFER_SIZE_KB [2147483648]: not a size from 64 to 1048576 KB"}},
        {"link time-out of 2^31 - 1 seconds",
         "<INITTECHSTATE>S</INITTECHSTATE>\n<TIMEOUT_FOR_MASTERSLAVELINK>2147483647</"
         "TIMEOUT_FOR_MASTERSLAVELINK>\n"
         "<MASTER_ADDR_SERVICE>127.0.0.1," +
             std::to_string(port) + "</MASTER_ADDR_SERVICE>\n",
         {"-N", "-M"},
         {},
         {"XML Tag <TIMEOUT_FOR_MASTERSLAVELINK> : 'Value outside of the range! (6 to 86399)' "
          "Value[2147483647]"}},
        // Durations: read as written or refused, never cut ("700:00:00" is no 70 hours).
        {"connection time-out of 99999 hours",
         "<INITTECHSTATE>S</INITTECHSTATE>\n" + SettingTimeOut() +
             "<MASTER_ADDR_SERVICE CONNECTION_TIMEOUT=\"99999:00:00\">127.0.0.1," + std::to_string(port) +
             "</MASTER_ADDR_SERVICE>\n",
         {"-N", "-M"},
         {},
         {"XML Tag <MASTER_ADDR_SERVICE> Attribute <CONNECTION_TIMEOUT>: 'Value outside of the range! (at "
          "most 672:00:00)' Value[99999:00:00]"}},
        {"connection time-out of 700 hours",
         SettingMasterXml(port, " CONNECTION_TIMEOUT=\"700:00:00\""),
         {"-N", "-M"},
         {},
         {"XML Tag <MASTER_ADDR_SERVICE> Attribute <CONNECTION_TIMEOUT>: 'Value outside of the range! (at "
          "most 672:00:00)' Value[700:00:00]"}},
        {"connection time-out of hours and minutes",
         SettingMasterXml(port, " CONNECTION_TIMEOUT=\"00:30\""),
         {"-N", "-M"},
         {},
         {"XML Tag <MASTER_ADDR_SERVICE> Attribute <CONNECTION_TIMEOUT>: 'Invalid duration! (H:MM:SS with "
          "minutes and seconds under 60, a fraction of a second after '.', or HHMMSS)' Value[00:30]"}},
        {"connection time-out of 75 seconds",
         SettingMasterXml(port, " CONNECTION_TIMEOUT=\"00:00:75\""),
         {"-N", "-M"},
         {},
         {"XML Tag <MASTER_ADDR_SERVICE> Attribute <CONNECTION_TIMEOUT>: 'Invalid duration!"}},
        {"trace file switch period of 700 hours",
         "",
         {"-N", "-t", "1,SWITCH:700:00:00"},
         {},
         {"Option -t [1,SWITCH:700:00:00]: its SWITCH: period: Value outside of the range! (at most "
          "672:00:00)" +
          kSettingCannotStart}},
        // The suspend time: a date as written, never a later one.
        {"suspend time in a 13th month",
         "<SUSPEND_TIME>2026/13/45 00:00:00</SUSPEND_TIME>\n",
         {"-N"},
         {},
         {"XML Tag <SUSPEND_TIME> : 'Invalid date! (YYYY/MM/DD or YYYYMMDD, then optionally a blank "
          "and H:MM:SS[.mmm] or HHMMSS[mmm], each field in its range)' Value[2026/13/45 00:00:00]"}},
        {"suspend time with text after it",
         "<SUSPEND_TIME>20270101 junk</SUSPEND_TIME>\n",
         {"-N"},
         {},
         {"XML Tag <SUSPEND_TIME> : 'Invalid date!"}},
        {"kill delay past 28 days",
         "<KILL_DELAY>2147483647</KILL_DELAY>\n",
         {"-N"},
         {},
         {"XML Tag <KILL_DELAY> : 'Value outside of the range! (0 to 2419200)' Value[2147483647]"}},
        // The ring queue's message count: it recycles once it holds that many.
        {"ring queue of no message",
         SettingMasterXml(port, " NB_MESSAGE=\"0\""),
         {"-N", "-M"},
         {},
         {"Setting MASTER_ADDR_SERVICE/NB_MESSAGE [0]: not a count from 100 to 16777216" + std::string()}},
        {"ring queue that never recycles",
         SettingMasterXml(port, " NB_MESSAGE=\"4294967295\""),
         {"-N", "-M"},
         {},
         {"Setting MASTER_ADDR_SERVICE/NB_MESSAGE [4294967295]: not a count from 100 to 16777216"}},
        // The link server's socket buffers.
        {"receive buffer that is no number",
         link + "<SrvMasterSlave_RECV_BUF>abc</SrvMasterSlave_RECV_BUF>\n",
         {"-N", "-M"},
         {},
         {"Setting SrvMasterSlave_RECV_BUF [abc]: not a size in KB from 0 (the system's size) to 2097151" +
          kSettingCannotStart}},
        {"negative send buffer from the environment",
         link,
         {"-N", "-M"},
         {"SrvMasterSlave_SEND_BUF=-1"},
         {"Setting SrvMasterSlave_SEND_BUF [-1]: not a size in KB"}},
        {"send buffer of 2^31 KB",
         link + "<SrvMasterSlave_SEND_BUF>2147483648</SrvMasterSlave_SEND_BUF>\n",
         {"-N", "-M"},
         {},
         {"Setting SrvMasterSlave_SEND_BUF [2147483648]: not a size in KB"}},
        // Peers: no connection comes from 0.0.0.0.
        {"slaves allowed from 0.0.0.0",
         link + "<SLAVE_ALLOWED_HOSTS>0.0.0.0</SLAVE_ALLOWED_HOSTS>\n",
         {"-N", "-M"},
         {},
         {"Setting SLAVE_ALLOWED_HOSTS [0.0.0.0]: not the address of a peer: no connection comes from it" +
          kSettingCannotStart}},
        {"a slave's managers without their services",
         "<INITTECHSTATE>S</INITTECHSTATE>\n" + SettingTimeOut() + "<MASTER_ADDR_SERVICE>127.0.0.1," +
             std::to_string(port) +
             "</MASTER_ADDR_SERVICE>\n<MANAGER_HOST_LIST>127.0.0.1,127.0.0.2</MANAGER_HOST_LIST>\n"
             "<MANAGER_SERVICE_LIST>5000</MANAGER_SERVICE_LIST>\n",
         {"-N", "-M"},
         {},
         {"Setting MANAGER_HOST_LIST/MANAGER_SERVICE_LIST [127.0.0.1,127.0.0.2/5000]: hosts: 2, services: 1: "
          "each host needs the service in its place" +
          kSettingCannotStart}},
        {"virtual service that is no port",
         "<WATCHER_ADDRESS>127.0.0.1</WATCHER_ADDRESS>\n<WATCHER_SERVICE>5001</WATCHER_SERVICE>\n"
         "<VIRTUAL_ADDRESS_LIST>10.0.0.9</VIRTUAL_ADDRESS_LIST>\n<VIRTUAL_SERVICE_LIST>http</"
         "VIRTUAL_SERVICE_LIST>\n",
         {"-N"},
         {},
         {"Setting VIRTUAL_SERVICE_LIST [http]: not a port from 1 to 65535" + kSettingCannotStart}},
        {"swap files in a missing folder",
         SettingMasterXml(port, " SWAP_FILE_NAME=\"/nonexistent-tgw-folder/queue\""),
         {"-N", "-M"},
         {},
         {"Setting MASTER_ADDR_SERVICE/SWAP_FILE_NAME [/nonexistent-tgw-folder/queue]: its folder "
          "/nonexistent-tgw-folder cannot be used: No such file or directory" +
          kSettingCannotStart}},
        // The role: only the documented letters, from every source.
        {"state in lower case",
         "<INITTECHSTATE>m</INITTECHSTATE>\n",
         {"-N", "-M"},
         {},
         {"XML Tag <INITTECHSTATE> : 'Invalid value! One of A (StandAlone), M (Master), S (Slave), L "
          "(LinkedSlave)' Value[m]"}},
        {"state of another letter from the environment",
         "",
         {"-N", "-M"},
         {"TGW_INITTECHSTATE=X"},
         {"Environment variable TGW_INITTECHSTATE : 'Invalid value! One of A (StandAlone), M (Master), S "
          "(Slave), L (LinkedSlave)' Value[X]"}},
        {"state as a word",
         "<INITTECHSTATE>Standalone</INITTECHSTATE>\n",
         {"-N", "-M"},
         {},
         {"XML Tag <INITTECHSTATE> : 'Invalid value!"}},
        {"state option in lower case",
         "",
         {"-N", "-M", "--", "m"},
         {},
         {"Invalid value for argument: - Invalid value! One of A (StandAlone), M (Master), S (Slave), L "
          "(LinkedSlave)"}},
        // The link address: given empty on the command line as in the file.
        {"empty link address option",
         "<INITTECHSTATE>M</INITTECHSTATE>\n" + SettingTimeOut() + "<MASTER_ADDR_SERVICE>127.0.0.1," +
             std::to_string(port) + "</MASTER_ADDR_SERVICE>\n",
         {"-N", "-M", "-_", ""},
         {},
         {"Setting MASTER_ADDR_SERVICE []: empty, not a host and a port separated by a comma" +
          kSettingCannotStart}},
        {"link server on an IPv6 address",
         link + "<MASTER_LINK_HOST>::1</MASTER_LINK_HOST>\n",
         {"-N", "-M"},
         {},
         {"Setting MASTER_LINK_HOST [::1]: the host does not resolve to an IPv4 address" +
          kSettingCannotStart}},
        // The kill-on-silence delay: the form the README gives only.
        {"kill delay in plain seconds",
         "<KILL_APPLICATION_DELAY>30</KILL_APPLICATION_DELAY>\n",
         {"-N"},
         {},
         {"Setting KILL_APPLICATION_DELAY [30]: not a duration H:MM:SS of whole seconds (for example "
          "00:00:30) "
          "of at most 672:00:00" +
          kSettingCannotStart}},
        {"kill delay with a unit",
         "<KILL_APPLICATION_DELAY>30s</KILL_APPLICATION_DELAY>\n",
         {"-N"},
         {},
         {"Setting KILL_APPLICATION_DELAY [30s]: not a duration H:MM:SS"}},
        {"kill delay in days from the environment",
         "",
         {"-N"},
         {"KILL_APPLICATION_DELAY=1d"},
         {"Setting KILL_APPLICATION_DELAY [1d]: not a duration H:MM:SS"}},
        {"kill delay with a blank inside",
         "<KILL_APPLICATION_DELAY>00:00:5 0</KILL_APPLICATION_DELAY>\n",
         {"-N"},
         {},
         {"Setting KILL_APPLICATION_DELAY [00:00:5 0]: not a duration H:MM:SS"}},
        {"kill-on-silence delay past 28 days",
         "<KILL_APPLICATION_DELAY>672:00:01</KILL_APPLICATION_DELAY>\n",
         {"-N"},
         {},
         {"Setting KILL_APPLICATION_DELAY [672:00:01]: not a duration H:MM:SS"}},
        {"kill-on-silence delay of 700 hours",
         "<KILL_APPLICATION_DELAY>700:00:00</KILL_APPLICATION_DELAY>\n",
         {"-N"},
         {},
         {"Setting KILL_APPLICATION_DELAY [700:00:00]: not a duration H:MM:SS"}},
        {"kill-on-silence delay with a fraction of a second",
         "<KILL_APPLICATION_DELAY>00:00:30.5</KILL_APPLICATION_DELAY>\n",
         {"-N"},
         {},
         {"Setting KILL_APPLICATION_DELAY [00:00:30.5]: not a duration H:MM:SS of whole seconds"}},
        // The loop's longest wait, between two runs of its timers.
        {"select wait of 30 seconds",
         "<SELECT_DELAY_US>30000000</SELECT_DELAY_US>\n",
         {"-N"},
         {},
         {"XML Tag <SELECT_DELAY_US> : 'Value outside of the range! (0 to 1000000)' Value[30000000]"}},
        {"reference year that would wrap",
         "",
         {"-N"},
         {"TGW_DATE_REFERENCE_YEAR=4294967295"},
         {"Environment variable TGW_DATE_REFERENCE_YEAR : 'Value outside of the range! (0 to 9999)'"}},
        // The shared-memory channel, which this build does not have.
        {"shared-memory link",
         link + "<MASTER_SISCI>True</MASTER_SISCI>\n",
         {"-N", "-M"},
         {},
         {"Setting MASTER_SISCI [True]: SISCI not initialized - Required for MasterSlave" +
          kSettingCannotStart}},
    };
    // Failures in this loop do not end the test, so one run reports every row that goes wrong.
    for (const SettingCase& c : cases)
    {
        // Each row has its own folder, so no log or configuration of one row reaches the next. It
        // is declared before the process and therefore destroyed after it.
        WorkDir dir(c.xml);
        // The tests here that read ErrorOutput() pass true as the fourth argument; keep the two
        // together when adding a check on standard error.
        Process gateway(dir, c.args, c.env, true);
        // Any result but 1 counts as not refused, a normal end with status 0 included.
        if (gateway.Wait(kCap) != 1)
        {
            ADD_FAILURE() << c.name << ": not refused\n" << gateway.Output() << gateway.ErrorOutput();
            // A gateway that did start would otherwise run on, and could hold the port that the
            // following rows use. The expected texts are skipped for such a row, since the missing
            // refusal is already reported.
            gateway.Signal(SIGKILL);
            continue;
        }
        // Taken once after the process has ended, so each expected text is searched in the same,
        // complete output.
        const std::string errors = gateway.ErrorOutput();
        // Each text is searched on its own from the beginning, so their order in the output is not
        // checked.
        for (const std::string& text : c.expected)
            EXPECT_NE(errors.find(text), std::string::npos) << c.name << ": " << text << "\n" << errors;
    }
}

// The same values, written as the README gives them, start the gateway.
TEST(TgwSettings, TheFormsTheReadmeGivesStart)
{
    // Shared by all rows, as each gateway is stopped and waited for before the next one starts.
    const int port = FreePort();
    // Several rows sit on the very edge of a range: 64 KB blocks, 100 and 16777216 messages,
    // 1000000 buffer entries. Others vary the writing: blanks around a value, a plus sign, TRUE in
    // capitals. The digits 000030250 read as 00 hours, 00 minutes, 30 seconds and 250
    // milliseconds, hence 00:00:30.25, and 100:00:00 must come out as 360000 seconds, which shows
    // that a third digit of the hours is not dropped.
    const SettingCase cases[] = {
        {"kill delay",
         "<KILL_APPLICATION_DELAY>00:00:30</KILL_APPLICATION_DELAY>\n",
         {"-t", "1", "-N"},
         {},
         {"Activation if Kill application service when not responding for 30 seconds"}},
        {"buffer bounds",
         "<EVENT_LOG_BUFFER_ENTRIES> 1000000 </EVENT_LOG_BUFFER_ENTRIES>\n"
         "<EVENT_LOG_BUFFER_BYTES>+65536</EVENT_LOG_BUFFER_BYTES>\n<EVENT_LOG_OUTPUT>TRUE</"
         "EVENT_LOG_OUTPUT>\n",
         {"-t", "1", "-N"},
         {},
         {}},
        {"state with blanks around it",
         "",
         {"-t", "1", "-N", "-M"},
         {"TGW_INITTECHSTATE= M "},
         {"Changing from Replay to Running [Master]"}},
        {"smallest ring blocks",
         SettingMasterXml(port, " BUFFER_SIZE_KB=\"64\""),
         {"-t", "1", "-N", "-M"},
         {},
         {}},
        {"smallest ring queue count",
         SettingMasterXml(port, " NB_MESSAGE=\"100\""),
         {"-t", "1", "-N", "-M"},
         {},
         {}},
        {"largest ring queue count",
         SettingMasterXml(port, " NB_MESSAGE=\"16777216\""),
         {"-t", "1", "-N", "-M"},
         {},
         {}},
        // Each form of a duration, read as written.
        {"time-out of one-digit parts",
         SettingMasterXml(port, " CONNECTION_TIMEOUT=\"0:0:30\""),
         {"-t", "1", "-N", "-M"},
         {},
         {"Master/slave link time-out 00:00:30 (MASTER_ADDR_SERVICE/CONNECTION_TIMEOUT)"}},
        {"time-out with a fraction of a second",
         SettingMasterXml(port, " CONNECTION_TIMEOUT=\" 00:00:30.5 \""),
         {"-t", "1", "-N", "-M"},
         {},
         {"Master/slave link time-out 00:00:30.5 (MASTER_ADDR_SERVICE/CONNECTION_TIMEOUT)"}},
        {"time-out of 100 hours",
         SettingMasterXml(port, " CONNECTION_TIMEOUT=\"100:00:00\""),
         {"-t", "1", "-N", "-M"},
         {},
         {"Master/slave link time-out 100:00:00 (MASTER_ADDR_SERVICE/CONNECTION_TIMEOUT)"}},
        {"time-out as digits",
         SettingMasterXml(port, " CONNECTION_TIMEOUT=\"000030250\""),
         {"-t", "1", "-N", "-M"},
         {},
         {"Master/slave link time-out 00:00:30.25 (MASTER_ADDR_SERVICE/CONNECTION_TIMEOUT)"}},
        {"time-out in seconds",
         SettingMasterXml(port),
         {"-t", "1", "-N", "-M"},
         {},
         {"Master/slave link time-out 00:00:06 (TIMEOUT_FOR_MASTERSLAVELINK)"}},
        {"kill-on-silence delay of one-digit parts",
         "<KILL_APPLICATION_DELAY>0:0:30</KILL_APPLICATION_DELAY>\n",
         {"-t", "1", "-N"},
         {},
         {"Activation if Kill application service when not responding for 30 seconds"}},
        {"kill-on-silence delay of 100 hours",
         "<KILL_APPLICATION_DELAY>100:00:00</KILL_APPLICATION_DELAY>\n",
         {"-t", "1", "-N"},
         {},
         {"Activation if Kill application service when not responding for 360000 seconds"}},
        {"trace file switch period of 100 hours",
         "",
         {"-t", "1,SWITCH:100:00:00", "-N"},
         {},
         {"Command-line arguments: -t 1,SWITCH:100:00:00 -N"}},
        {"memory log",
         "<LOG_FILE_PREFIX>TGW,RAM_MEG:16</LOG_FILE_PREFIX>\n",
         {"-t", "1", "-N"},
         {},
         {"Allocating ram log buffer [16 MB]"}},
    };
    for (const SettingCase& c : cases)
    {
        WorkDir dir(c.xml);
        Process gateway(dir, c.args, c.env);
        // Unlike the table of refused settings, this ends the test at the first row that does not
        // start: there would be no running gateway for the checks below.
        ASSERT_TRUE(gateway.WaitFor("Gateway is now ready to process messages"))
            << c.name << gateway.Output();
        // Waits for the text instead of searching what is there at this moment, since a row's
        // message need not have been written by the time the ready line is seen.
        for (const std::string& text : c.expected)
            EXPECT_TRUE(gateway.WaitFor(text)) << c.name << ": " << text << "\n" << gateway.Output();
        // The interrupt asks for an orderly stop, which must give status 0. A refused start gives
        // 1, so the status also tells the two apart.
        gateway.Signal(SIGINT);
        EXPECT_EQ(gateway.Wait(kCap), 0) << c.name << gateway.Output();
    }
}

// Buffers within the bounds that this process still cannot have end the start with the settings
// named, not with an uncaught exception.
TEST(TgwSettings, BuffersThatCannotBeAllocatedEndTheStart)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // The macros describe how this test is compiled, so the skip fits only while the gateway is
    // built with the same sanitizer flags.
    GTEST_SKIP() << "the sanitizers reserve more address space than the limit leaves";
#else
    // 1073741824 is 2^30, the largest value the range check accepts. The setting therefore passes
    // that check, and it is the allocation that has to fail.
    WorkDir dir("<EVENT_LOG_BUFFER_BYTES>1073741824</EVENT_LOG_BUFFER_BYTES>\n");
    // Half a gigabyte of address space for the gateway: a buffer of a gigabyte cannot be had.
    Process gateway(dir, {"-N"}, {}, true, 512ull << 20);
    // An exception that nobody catches would end the process by abort, a signal, and not with
    // status 1.
    EXPECT_EQ(gateway.Wait(kCap), 1) << gateway.Output() << gateway.ErrorOutput();
    // The test sets only the bytes; the 200 entries in the message are the gateway's own value. If
    // that value changes, this text has to follow.
    EXPECT_NE(
        gateway.ErrorOutput().find("Setting EVENT_LOG_BUFFER_ENTRIES/EVENT_LOG_BUFFER_BYTES [200 entries, "
                                   "1073741824 bytes]: the event loop's buffers cannot be allocated" +
                                   kSettingCannotStart),
        std::string::npos)
        << gateway.ErrorOutput();
#endif
}

// A link server given 0.0.0.0 listens on every address of this host, and still serves only the
// peers its settings allow.
TEST(TgwSettings, LinkServerOnEveryAddress)
{
    // Created before the configuration is written, because the port it listens on goes into
    // FEED_SERVICE.
    Feeder feeder;
    const int port = FreePort();
    // Its socket buffers as written, blanks around the number aside.
    WorkDir dir(SettingMasterXml(port) + "<MASTER_LINK_HOST>0.0.0.0</MASTER_LINK_HOST>\n<FEED_SERVICE>" +
                std::to_string(feeder.Port()) +
                "</FEED_SERVICE>\n<SrvMasterSlave_RECV_BUF> 64 </SrvMasterSlave_RECV_BUF>\n"
                "<SrvMasterSlave_SEND_BUF>256</SrvMasterSlave_SEND_BUF>\n");
    Process master(dir, {"-t", "1", "-N", "-M"});
    // The gateway is the side that connects, so the feeder must have accepted it before there is
    // anything to send on.
    ASSERT_TRUE(feeder.Accept()) << master.Output();
    // Sent before a slave connects, so that the master already has a message the slave can later
    // ask for.
    feeder.Send("first");
    ASSERT_TRUE(master.WaitFor("Master mode, gateway time is")) << master.Output();

    // Reached through another loopback address, from the allowed 127.0.0.1: the stream.
    const int slave = SettingConnectWhenListening("127.0.0.1", "127.0.0.2", port);
    ASSERT_GE(slave, 0) << "the link server does not listen on 127.0.0.2\n" << master.Output();
    // The server speaks first: its offer is read before this side sends anything.
    const std::string offer = SettingReadAll(slave, kCap, 8);
    EXPECT_NE(offer.find("A000000000000000000"), std::string::npos) << offer;
    // The slave's answer names the same position as the offer, which asks for the stream from
    // there. It is sent with MSG_NOSIGNAL so that a server that has already closed causes an error
    // from send and not a SIGPIPE that would end the whole test program.
    const std::string request = SettingFrame("A000000000000000000");
    ::send(slave, request.data(), request.size(), MSG_NOSIGNAL);
    // Reads on until 100 bytes, a close or the end of the time, so the message is found even when
    // it arrives in a later piece than the first.
    EXPECT_NE(SettingReadAll(slave, kCap, 100).find("first"), std::string::npos) << master.Output();
    ::close(slave);

    // From an address the settings do not allow: closed at once.
    const int stranger = SettingConnectFrom("127.0.0.3", "127.0.0.2", port);
    // The connection itself succeeds even for a refused peer, because the kernel completes it
    // before the server can look at the address. The refusal shows only afterwards, as a close. No
    // repeated attempts are needed, since the server is known to listen by now.
    ASSERT_GE(stranger, 0);
    // Compared as a whole and not searched: the stranger must not receive a single byte, not even
    // the offer, before the close.
    EXPECT_EQ(SettingReadAll(stranger, kCap, 1000), "<closed>");
    ::close(stranger);
    // The text stops at the slash because the port behind it was picked by the kernel and is not
    // known here.
    EXPECT_TRUE(master.WaitFor("peer not allowed, refused connection from [address: 127.0.0.3/"))
        << master.Output();
    master.Signal(SIGINT);
    EXPECT_EQ(master.Wait(kCap), 0);
}

// A peer given by name is allowed by its addresses.
TEST(TgwSettings, PeerGivenByNameIsAllowedByItsAddress)
{
    const int port = FreePort();
    WorkDir dir("<INITTECHSTATE>M</INITTECHSTATE>\n" + SettingTimeOut() + "<MASTER_ADDR_SERVICE>localhost," +
                std::to_string(port) + "</MASTER_ADDR_SERVICE>\n");
    Process master(dir, {"-t", "1", "-N", "-M"}, {}, true);
    ASSERT_TRUE(master.WaitFor("Gateway is now ready to process messages")) << master.Output();
    // Searched without waiting, so the line about the resolved name has to be written before the
    // ready line.
    EXPECT_NE(master.Output().find("Slave host \"localhost\" of MASTER_ADDR_SERVICE allowed as 127.0.0.1"),
              std::string::npos)
        << master.Output();
    // This one must be absent: a name that was resolved must not also be reported as a wrong
    // address.
    EXPECT_EQ(master.ErrorOutput().find("is not an IPv4 address"), std::string::npos) << master.ErrorOutput();
    // Tried repeatedly, so the test does not depend on the link server listening by the time the
    // ready line is written. The connection comes from the address the name was resolved to.
    const int slave = SettingConnectWhenListening("127.0.0.1", "127.0.0.1", port);
    ASSERT_GE(slave, 0);
    EXPECT_NE(SettingReadAll(slave, kCap, 8).find("A000000000000000000"), std::string::npos);
    ::close(slave);
    master.Signal(SIGINT);
    EXPECT_EQ(master.Wait(kCap), 0);
}

// A slave whose link address is not (yet) of its host starts, saying so; as master it names the
// setting once while it cannot listen there, and serves as master without a standby.
TEST(TgwSettings, SlaveWithAFloatingLinkAddress)
{
    // Two ports, both needed at once: one for the link, the other for the operator console given
    // with -m.
    const int port = FreePort();
    const int console = FreePort();
    WorkDir dir("<INITTECHSTATE>S</INITTECHSTATE>\n" + SettingTimeOut() + "<MASTER_ADDR_SERVICE>127.0.0.1," +
                std::to_string(port) +
                "</MASTER_ADDR_SERVICE>\n<MASTER_LINK_HOST>192.0.2.1</MASTER_LINK_HOST>\n");
    Process slave(dir, {"-t", "1", "-N", "-M", "-m", std::to_string(console)}, {}, true);
    ASSERT_TRUE(slave.WaitFor("Gateway is now ready to process messages"))
        << slave.Output() << slave.ErrorOutput();
    // The same setting is reported in two ways. At start it is only a notice, and the process goes
    // on; the message about not being able to listen comes after the change to master.
    EXPECT_NE(
        slave.ErrorOutput().find("Setting MASTER_LINK_HOST [192.0.2.1]: not an address of this host; this "
                                 "slave can serve slaves as master only once the address is on this host"),
        std::string::npos)
        << slave.ErrorOutput();
    Console operatorConsole(console);
    ASSERT_TRUE(operatorConsole.Connected());
    // The console sends one line of its own on connecting. It must be read first, or it would be
    // taken below for the answer to the command.
    ASSERT_EQ(operatorConsole.Lines(1).size(), 1u);
    // Makes the running slave a master, which is when it first needs to listen on the link
    // address.
    operatorConsole.Send("set State.SetTech[Master,operator]");
    ASSERT_EQ(operatorConsole.Lines(1), std::vector<std::string>{"Success to change technical state"});
    // Looks at standard error every 10 ms, at most 3000 times, which is about 30 seconds. Running
    // out is not reported here; the check that follows fails then and prints the output.
    for (int wait = 0;
         wait < 3000 && slave.ErrorOutput().find("master link server cannot listen") == std::string::npos;
         ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_NE(
        slave.ErrorOutput().find("Setting MASTER_LINK_HOST [192.0.2.1]: not an address of this host; master "
                                 "link server cannot listen on 192.0.2.1/" +
                                 std::to_string(port) + "/tcp"),
        std::string::npos)
        << slave.ErrorOutput();
    // Tried again every 2 seconds, said once: over several attempts neither the reason nor the
    // failed bind is written again.
    std::this_thread::sleep_for(std::chrono::seconds(7));
    // Seven seconds leave room for about three more attempts at one every 2 seconds. A count of
    // exactly 1 shows that the message was written and that the later attempts added none.
    EXPECT_EQ(Count(slave.ErrorOutput(), "master link server cannot listen"), 1u) << slave.ErrorOutput();
    EXPECT_EQ(Count(slave.Output(), "Cannot bind socket to 192.0.2.1/"), 1u) << slave.Output();
    // Each failed attempt also closes its socket, so this line would repeat with every attempt
    // just as the failed bind would.
    EXPECT_EQ(Count(slave.Output(), "Close connection from address: 192.0.2.1/"), 1u) << slave.Output();
    // A master that never got its link address must still stop in an orderly way, with status 0.
    slave.Signal(SIGINT);
    EXPECT_EQ(slave.Wait(kCap), 0);
}

// A log read back through a command is replayed whole or not at all: a command that fails ends
// the start, never a gateway that goes on with the part it replayed.
TEST(TgwSettings, LogReadThroughACommandIsReplayedWholeOrRefused)
{
    Feeder feeder;
    WorkDir dir("<FEED_SERVICE>" + std::to_string(feeder.Port()) + "</FEED_SERVICE>\n");
    // Read after the recording run and again after the last replay, to compare the two.
    const std::filesystem::path journal = dir.Path() / "TGW.journal";
    {
        // The inner block makes sure this process is gone before the next one starts in the same
        // folder. The following runs read the log that this one leaves behind.
        Process gateway(dir, {"-t", "1", "-N", "-e", "RECORD"});
        ASSERT_TRUE(feeder.Accept()) << gateway.Output();
        feeder.Send("first");
        feeder.Send("second");
        // Waits up to 1000 times 10 ms, about 10 seconds, for both messages to get through.
        // Stopping the gateway earlier could leave a log with only part of them, and the replay
        // would then have nothing definite to be compared with.
        for (int attempt = 0; attempt < 1000 && ReadFile(journal) != "first\nsecond\n"; ++attempt)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_EQ(ReadFile(journal), "first\nsecond\n");
        gateway.Signal(SIGINT);
        ASSERT_EQ(gateway.Wait(kCap), 0) << gateway.Output();
    }
    {
        // The program named after PIPE: lies in a folder that does not exist, so the command fails
        // while the log of the first run is intact. The refusal must therefore come from the
        // command.
        Process gateway(
            dir, {"-t", "1", "-N", "-e", "REPLAY", "-l", "TGW,PIPE:/nonexistent-tgw-folder/unpack %FILE%"},
            {}, true);
        EXPECT_EQ(gateway.Wait(kCap), 1) << gateway.Output() << gateway.ErrorOutput();
        // Although the list came with -l, the message names LOG_FILE_PREFIX, and its brackets hold
        // only the PIPE: item, not the whole list.
        EXPECT_NE(gateway.ErrorOutput().find(
                      "Setting LOG_FILE_PREFIX [PIPE:/nonexistent-tgw-folder/unpack %FILE%]: "
                      "the command failed reading the log file [TGW.logA], which is not "
                      "replayed whole" +
                      kSettingCannotStart),
                  std::string::npos)
            << gateway.ErrorOutput();
    }
    {
        // The same log through a command that works, its option words with blanks around them.
        Process gateway(dir, {"-t", "1", "-N", "-e", "REPLAY", "-l", "TGW, PIPE:cat %FILE% ,"});
        // No signal is sent: the replay ends by itself, with status 0. The list given here also
        // ends in a comma, so an empty last item must be accepted, while an empty first item, the
        // file name, is refused at start.
        EXPECT_EQ(gateway.Wait(kCap), 0) << gateway.Output();
        // Exactly the two recorded lines again, none missing and none repeated.
        EXPECT_EQ(ReadFile(journal), "first\nsecond\n");
    }
}

// The help prints a configuration file that the gateway starts with as it is.
TEST(TgwSettings, HelpTemplateIsAccepted)
{
    WorkDir dir;
    Process help(dir, {"-h"});
    // Help ends with status 1, the same as a refused start, so the printed text is what shows that
    // it worked.
    EXPECT_EQ(help.Wait(kCap), 1);
    const std::string text = help.Output();
    const size_t start = text.find("<CONFIG>");
    const size_t end = text.find("</CONFIG>");
    ASSERT_NE(start, std::string::npos) << text;
    ASSERT_NE(end, std::string::npos) << text;
    // The 9 is the length of </CONFIG>, so the piece taken includes the closing tag.
    const std::string xml = text.substr(start, end + 9 - start);
    EXPECT_EQ(xml.find("MASTER/SLAVE"), std::string::npos) << xml;
    // The template writes DEFAULT in place of a value. The starts below show that the gateway
    // accepts that word, also for settings such as the role that otherwise take only certain
    // letters.
    EXPECT_NE(xml.find("<LOG_FILE_PREFIX>DEFAULT</LOG_FILE_PREFIX>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<INITTECHSTATE>DEFAULT</INITTECHSTATE>"), std::string::npos) << xml;
    EXPECT_EQ(xml.find("MASTERSLAVE_BUILD"), std::string::npos) << xml; // a flag, no setting
    // The template is tried twice: alone, and with the role M given on the command line while the
    // file says DEFAULT. The element type is spelled out because a range-for cannot deduce it from
    // nested braces.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"-t", "1", "-N"},
                                                 std::vector<std::string>{"-t", "1", "-N", "-M", "--", "M"}})
    {
        WorkDir run;
        // Must be written before the process below is started, since it is the configuration that
        // process is to read.
        WriteFile(run.Path() / "TGW.xml", xml + "\n");
        Process gateway(run, args);
        // The file is printed on failure because it comes from the help text and appears nowhere
        // in this test.
        ASSERT_TRUE(gateway.WaitFor("Gateway is now ready to process messages")) << xml << gateway.Output();
        gateway.Signal(SIGINT);
        EXPECT_EQ(gateway.Wait(kCap), 0) << gateway.Output();
    }
}
