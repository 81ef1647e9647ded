// Writes the seed corpus of every fuzz target into <folder>/<target>/: inputs made by the
// project's own writers and the test server's message builders, and the inputs that showed
// faults once. Run by hand when a format changes; the corpus is kept in the tree.

#include "EventEntry.h"
#include "EventLogFactory.h"
#include "EventLogSettings.h"
#include "FuzzInput.h"
#include "FuzzRecordTypes.h"
#include "MCSVHeader.h"
#include "MD5.h"
#include "MFileBasegz.h"
#include "MMsgFormat.h"
#include "MTTimePoint.h"
#include "MTimeDuration.h"
#include "ManagerBaseObject.h"
#include "MasterSlaveLinkMessages.h"
#include "MemIniFile.h"
#include "TradeAllocationSample.h"
#include "VlxTestServer.h"
#include "WatcherMessages.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
// Set by main before the first seed is written; Seed builds its paths on it.
std::filesystem::path gRoot;

// Creates the target's folder when needed and replaces a seed of the same name; other files in the
// folder stay. Binary mode keeps the bytes as given.
void Seed(const std::string& target, const std::string& name, const std::string& bytes)
{
    std::filesystem::create_directories(gRoot / target);
    std::ofstream(gRoot / target / name, std::ios::binary) << bytes;
}

// Puts the separator between pieces and not at the ends. An empty piece keeps its place: two empty
// pieces and a third give two separators followed by the third, so a target still reads the third
// as its third.
std::string Join(const std::vector<std::string>& pieces)
{
    std::string text;
    for (size_t i = 0; i < pieces.size(); ++i)
        text += (i ? std::string(FuzzInput::kSeparator) : std::string()) + pieces[i];
    return text;
}

// Writes a whole record through its own ObjectIterator into a buffer of 65536 bytes and returns
// just the part that was filled.
template <class Record> std::string Wire(Record& record)
{
    std::vector<char> buffer(1 << 16);
    MMsgFormat writer(buffer.data(), static_cast<int32_t>(buffer.size()), true);
    record.ObjectIterator(writer);
    return std::string(buffer.data(), writer.GetBufferLen());
}

// For single values instead of records: the callable gets the writer and puts its fields there,
// within 256 bytes.
template <class Write> std::string WireOf(Write write)
{
    char buffer[256];
    MMsgFormat writer(buffer, sizeof buffer, false);
    write(writer);
    return std::string(buffer, writer.GetBufferLen());
}

// Each seed is the record's position in FUZZ_RECORD_TYPES as one byte, then its wire form, which
// is how FuzzRecords.cpp splits its input.
void Records()
{
    int index = 0;
// Expanded once per record type, in list order, so index follows the position; the type's name
// becomes the file name.
#define FUZZ_SEED(Record)                                                                                    \
    {                                                                                                        \
        Record record;                                                                                       \
        Seed("records", #Record, std::string(1, static_cast<char>(index)) + Wire(record));                   \
        ++index;                                                                                             \
    }
    FUZZ_RECORD_TYPES(FUZZ_SEED)
#undef FUZZ_SEED
    BroadcastTradeAllocation filled = FilledTradeAllocation();
    // The byte 5 is the position of BroadcastTradeAllocation counted from 0, after OrboMsgHeader,
    // ClearingXR, Firm, Agreement and AllocationKey. It is written by hand and must follow any
    // change of the list's order.
    Seed("records", "BroadcastTradeAllocationFilled", std::string(1, '\5') + Wire(filled));
}

// Each piece is one entry of the scripted connection in FuzzSession.cpp, handed over in this
// order.
void Session()
{
    Firm firm;
    BroadcastTradeAllocation trade = FilledTradeAllocation();
    ClearingXR response;
    const std::string login = VlxTestServer::LoginAccepted(1, "FIRM1", "S");
    Seed("session", "login-refused", Join({VlxTestServer::LoginRefused("00017", "Wrong password")}));
    // The last entry starts with 'T', so the session gets the rest, "Disconnected", as a technical
    // entry.
    Seed("session", "login-download-broadcasts",
         Join({login, VlxTestServer::Business(2, 18, Wire(firm)), VlxTestServer::Business(3, 11, Wire(trade)),
               VlxTestServer::Business(4, 134, Wire(trade)), VlxTestServer::Response(5, "00000", "Done"),
               VlxTestServer::ServerText(6, "Server going down at 18:00"), "TDisconnected"}));
    Seed("session", "responses",
         Join({login, VlxTestServer::Response(2, "00012", "Refused", "FIRM1", "000000001"),
               VlxTestServer::Response(3, "00000", Wire(response))}));
}

// Joins frames directly, without FuzzInput's separator, behind a few leading bytes.
void Framing()
{
    const std::string frames = VlxTestServer::Frame(VlxTestServer::ServerText(1, "text")) +
                               VlxTestServer::Frame(VlxTestServer::LoginAccepted(2, "FIRM1", "S")) +
                               VlxTestServer::Frame(std::string(3000, 'x'));
    Seed("framing", "three-frames-in-chunks", std::string("\2\1\7", 3) + frames);
    // The length is given because a string made from the literal alone would end at the zero byte
    // and be empty.
    Seed("framing", "one-byte-chunks", std::string("\0", 1) + frames);
    // Puts the bytes 2 and 3 around the 9000 characters by hand instead of calling Frame.
    Seed("framing", "oversized-frame", std::string("\1\377", 2) + "\2" + std::string(9000, 'y') + "\3");
}

// The three pieces are those FuzzTime.cpp reads: time text, duration text, wire form. The same
// wire bytes are tried there as each kind of value, so a seed made from one kind also serves the
// others.
void Times()
{
    MTime time(MTime::NoInit);
    time = "10:00:00.250";
    MDateTime dateTime(MDateTime::NoInit);
    dateTime = "2024/05/06 07:08:09.010";
    MTimeDuration duration;
    duration = "24:00:00";
    // Ten o'clock plus 24 hours passes midnight, which exercises the check that a time of day
    // stays valid.
    Seed("time", "time-plus-day",
         Join({"10:00:00", "24:00:00", WireOf([&](MMsgFormat& f) { time.GetMsgFormat(f); })}));
    // Taking 22 hours from 07:08:09.010 on 6 May gives 09:08:09.010 on 5 May, so the date must
    // change with the time.
    Seed("time", "date-time",
         Join({"2024/05/06 07:08:09.010", "-22:00:00",
               WireOf([&](MMsgFormat& f) { dateTime.GetMsgFormat(f); })}));
    Seed("time", "duration",
         Join({"n+15:00:00", "1:02:03.004", WireOf([&](MMsgFormat& f) { duration.GetMsgFormat(f); })}));
    // Once faults: texts past the last 64-bit nanosecond, and wire fields that wrap.
    Seed("time", "past-2262", Join({"2262/04/11 23:47:17.001", "", "-"}));
    // The wire literal is split after each \xFE because a hex escape takes in all hex digits that
    // follow: written in one, \xFE999 would be a single escape.
    Seed("time", "nine-digit-date-time",
         Join({"123456789", "-24:00:00",
               "1\xFE"
               "999\xFE"}));
    // The number is 2^64 + 1, which becomes 1 when it wraps in 64 bits. The two empty pieces keep
    // the wire form in third place.
    Seed("time", "wrapping-seconds",
         Join({"", "",
               "18446744073709551617\xFE"
               "0\xFE"}));
}

// FuzzNumbers.cpp takes its whole input as one text, so these seeds have neither separators nor a
// leading byte.
void Numbers()
{
    int32_t size = 0;
    const unsigned char bytes[] = {0, 1, 2, 250, 251, 252, 253, 254, 255};
    char* text = ByteStreamToBase64(bytes, sizeof bytes, size);
    // Nine bytes make twelve Base64 characters without padding; the string is built from the
    // returned size, and the array is freed here afterwards.
    Seed("numbers", "base64", std::string(text, size));
    delete[] text;
    Seed("numbers", "decimal", "-12345.678");
    // This is -2^63, the lowest int64_t; its positive counterpart does not fit the type, so a
    // scanner cannot build it as a positive value first.
    Seed("numbers", "minimum", "-9223372036854775808");
    // 2^64 + 1: a scanner without an overflow check would take it for 1.
    Seed("numbers", "wrapping", "18446744073709551617");
}

// Each seed is the text of the settings, then a section and a key to look up in it.
void Ini()
{
    MemIniFile ini("");
    ini.WriteString("ReportConfig_U1", "Schedule", "090000;100000;");
    ini.WriteString("ReportConfig_U1", "Schedule1", "110000;");
    ini.WriteString("ReportConfig_U1", "ScheduleCount", "2");
    ini.WriteInteger("Window", "SortCount", 3);
    ini.WriteString("Window", "Sort", "(A,1),(B,2)");
    // GetText is called here, before the count is changed below, so this seed keeps the count of
    // 2.
    Seed("ini", "report-settings", Join({ini.GetText(), "ReportConfig_U1", "Schedule"}));
    // Once a fault: a count key from the file that every login looped over.
    ini.WriteString("ReportConfig_U1", "ScheduleCount", "2147483647");
    Seed("ini", "schedule-count-too-large", Join({ini.GetText(), "ReportConfig_U1", "Schedule"}));
    // The same object is used again, so this text also carries the large count written above; only
    // the section and key asked for differ.
    Seed("ini", "lists", Join({ini.GetText(), "Window", "Sort"}));
}

void Xml()
{
    // The includes form a circle: the main file, stored as cfg.xml, includes a, a includes b, and
    // b includes cfg again. The port comes from the environment value, 5555.
    Seed("xmlcfg", "references-and-includes",
         Join({"<Root><Host>local</Host><Include>a</Include><Port>$Env{VELMORA_FUZZ_XML}</Port>"
               "<Url k='${Host}:$Port'>\"$Host $Var{Port}\"</Url></Root>",
               "<A>1</A><Include>b</Include>", "<B>$A</B><Include>cfg</Include>", "5555"}));
    // Once a fault: ten levels of ten references each expanded to 10^10 bytes.
    std::string bomb = "<L0>xxxxxxxxxx</L0>";
    // Each level refers ten times to the one below, so full expansion grows tenfold per level: 10
    // bytes for L0, 100 for L1, 1000 for L2.
    for (int level = 1; level <= 10; ++level)
    {
        bomb += "<L" + std::to_string(level) + ">";
        for (int i = 0; i < 10; ++i)
            bomb += "${L" + std::to_string(level - 1) + "}";
        bomb += "</L" + std::to_string(level) + ">";
    }
    Seed("xmlcfg", "expansion-bomb", Join({bomb, "", "", ""}));
}

void Arguments()
{
    // Join adds no separator to a single piece, so the one before the options is added by hand.
    Seed("arguments", "options",
         Join({"env value"}) + std::string(FuzzInput::kSeparator) +
             "-s\nSYM\n-t1\n$ENV{VELMORA_FUZZ_ARG}\n\x01\x01\x01value $Env{HOME}\n\x01");
}

// The first byte of each seed differs by its kind, 0 to 3, and the file's content follows.
void Files()
{
    // Three ways for a line to end: with \r\n, with \n, and with the end of the file.
    Seed("files", "lines", std::string("\0", 1) + "first\r\nsecond\nthird without end");
    Seed("files", "long-lines", std::string("\1", 1) + std::string(100, 'a') + "\n" + std::string(40, 'b'));
    const std::string path = (std::filesystem::temp_directory_path() / "velmora-seed.gz").string();
    {
        // The compressed seed has to go through a real file, since MFileBasegz writes to a path.
        // It is closed before the file is read below, so the compressed data is complete.
        MFileBasegz file(path.c_str(), 64, false);
        file.Open(EnumFileBaseOpenMode("w"));
        file.WriteLine("gzip line 1");
        file.WriteLine("gzip line 2");
        file.Close();
    }
    std::ifstream gz(path, std::ios::binary);
    Seed("files", "gzip", std::string("\2", 1) + std::string(std::istreambuf_iterator<char>(gz), {}));
    std::filesystem::remove(path);
    MCSVHeader header(',');
    // Firm lists its own fields into the title format, so the header's columns follow the record
    // without being repeated here.
    Firm::StaticIterator(header.GetTitleFormat());
    header.SetVersion(3);
    header.SetProperty(MFileHeaderBase::FilePropertyName, "firms.csv");
    Seed("files", "csv-header", std::string("\3", 1) + header.BuildHeader());
}
// The files an event log of these settings writes for the entries (the first file, without the
// file header of binary logs, which the target writes itself).
std::string LoggedBytes(EventLogSettings settings, const std::vector<std::string>& payloads)
{
    // An array rather than a pointer to a literal, because mkdtemp writes the folder's real name
    // over the X characters.
    char pattern[] = "/tmp/velmora-seed-log-XXXXXX";
    const std::string dir = ::mkdtemp(pattern);
    settings.mFileName = dir + "/gw.log";
    {
        // The log lives in a block of its own, so it is destroyed before its file is read back.
        std::unique_ptr<MEventLog> log =
            EventLogFactory::DetectIoLayer<TEventLogFileHandler<false>>(settings);
        log->InitRecord();
        int32_t id = 0x2A;
        for (const std::string& payload : payloads)
        {
            EventEntry entry;
            entry.mId = id++;
            // id has already been raised here: entries 42, 43, 44 and 45 are tested with 43, 44,
            // 45 and 46, so of four payloads the third is technical and the others are incoming.
            entry.mDirection = id % 3 == 0 ? EVENT_DIRECTION::TECHNIC : EVENT_DIRECTION::IN;
            entry.mTime.mValue = 1710495005123456000 + id;
            entry.mTime.mValid = true;
            // The entry only points at the payload, which outlives the call that writes it.
            entry.mData = payload.data();
            entry.mSize = payload.size();
            log->WriteInfo(entry);
        }
        log->Flush(EVENT_DIRECTION::IN);
    }
    std::ifstream file(dir + "/gw.logA", std::ios::binary);
    std::string bytes(std::istreambuf_iterator<char>(file), {});
    std::filesystem::remove_all(dir);
    // A binary log starts with a header whose size follows from its id, so exactly that many bytes
    // are cut; text logs are left whole.
    if (!settings.mBinaryId.empty())
        bytes.erase(0, EventLogFormat::FileHeader(settings.mBinaryId).size());
    return bytes;
}

// The leading byte adds up what the seed names say: 1 for binary, 2 for escaped, 4 for gzip, 8 for
// two files. The last seed, binary with gzip and two files, is therefore 1 + 4 + 8 = 13, or 0x0D.
void EventLogs()
{
    // The third payload has its length of 8 given and mixes a backslash, a line feed and the bytes
    // 1A, FF and 01, which an escaping log has to treat differently from one that writes them as
    // is. The last one is an empty entry.
    const std::vector<std::string> payloads = {"C", "order 1 accepted", std::string("a\\0\n\x1A\xFF\x01z", 8),
                                               ""};
    EventLogSettings settings;
    const std::string text = LoggedBytes(settings, payloads);
    Seed("eventlog", "text", std::string("\0", 1) + text);
    Seed("eventlog", "text-two-files",
         std::string("\x08", 1) + text + std::string(FuzzInput::kSeparator) + text);
    // The content is the same plain text as in the seed "text"; only the leading byte differs.
    Seed("eventlog", "text-gzip", std::string("\x04", 1) + text);
    // The settings are changed step by step and keep earlier changes, so the order of these blocks
    // matters: escaped text, escaped binary, then binary as is.
    settings.mSetAsIs = false;
    Seed("eventlog", "text-escaped", std::string("\x02", 1) + LoggedBytes(settings, payloads));
    settings.mBinaryId = "F";
    Seed("eventlog", "binary-escaped", std::string("\x03", 1) + LoggedBytes(settings, payloads));
    settings.mSetAsIs = true;
    const std::string binary = LoggedBytes(settings, payloads);
    Seed("eventlog", "binary", std::string("\x01", 1) + binary);
    Seed("eventlog", "binary-gzip-two-files",
         std::string("\x0D", 1) + binary + std::string(FuzzInput::kSeparator) + binary);
}

// Pieces of the handler targets: each a byte that says how it is handed over, then its bytes.
template <class T> std::string Bytes(const T& record)
{
    // Copies the record's memory as it stands, which suits only plain structs that hold their data
    // in themselves.
    return std::string(reinterpret_cast<const char*>(&record), sizeof record);
}

// Works like Join, but puts the handing-over byte in front of each piece. The target reads that
// byte first and then the piece up to the separator.
std::string Pieces(const std::vector<std::pair<char, std::string>>& pieces)
{
    std::string text;
    for (size_t i = 0; i < pieces.size(); ++i)
        text += (i ? std::string(FuzzInput::kSeparator) : std::string()) + pieces[i].first + pieces[i].second;
    return text;
}

// In FuzzManager.cpp an odd leading byte sends the piece to ExecuteTechnical, and an even one to
// the message table, the description and Execute.
void Manager()
{
    auto logonAck = NewManagerMessage<ManagerLogonAck>('l');
    SetManagerText(logonAck.GatewayId, 40, "TGW");
    SetManagerText(logonAck.ApplicationId, 10, "0000000001");
    auto masterAck = NewManagerMessage<ManagerRequestToBeMasterAck>('m');
    // A copy of the acknowledgment that differs only in its response, so both answers are tried.
    auto refused = masterAck;
    refused.Response = 'R';
    auto question = NewManagerMessage<ManagerAreYouThere>('A');
    SetManagerNumber(question.ReqId, 10, 17);
    auto logon = NewManagerMessage<ManagerLogon>('L');
    SetManagerText(logon.Info.Host, 50, "host1");
    SetManagerText(logon.Info.GatewayName, 40, "TGW");
    auto refresh = NewManagerMessage<ManagerRefresh>('R');
    SetManagerText(refresh.BusinessState, 20, "Running");
    auto notice = NewManagerMessage<ManagerNotice>('N');
    const std::string noticeText = "Manager stops at 22:00";
    // One byte more than the text is copied, so that its terminating zero goes along.
    std::memcpy(notice.Msg, noticeText.c_str(), noticeText.size() + 1);
    Seed("manager", "answers",
         Pieces({{0, Bytes(logonAck)},
                 {0, Bytes(masterAck)},
                 {0, Bytes(refused)},
                 {0, Bytes(question)},
                 {0, Bytes(NewManagerMessage<ManagerHeartbeatAck>('h'))},
                 {1, "D"},
                 {1, "C"},
                 {1, "H"}}));
    // The notice is sent cut to its text, 41 + 22 = 63 bytes, while the other messages go out as
    // whole records.
    Seed("manager", "requests",
         Pieces({{0, Bytes(logon)},
                 {0, Bytes(NewManagerMessage<ManagerHeartbeat>('H'))},
                 {0, Bytes(refresh)},
                 {0, Bytes(NewManagerMessage<ManagerFailoverInfo>('F'))},
                 {0, std::string(reinterpret_cast<const char*>(&notice), 41 + noticeText.size())},
                 {0, Bytes(NewManagerMessage<ManagerAreYouThereAck>('a'))}}));
}

// Fills the record with blanks first, so fields a caller leaves out hold spaces instead of
// leftover memory. The message type is two characters without a terminating zero.
template <class T> T WatcherRecord(const char* type)
{
    T record;
    std::memset(&record, ' ', sizeof record);
    std::memcpy(record.Header.MsgType, type, 2);
    SetWatcherNumber(record.Header.ProcessID, 4711);
    SetWatcherNumber(record.Header.UserSequenceID, 3);
    return record;
}

void Watcher()
{
    auto error = WatcherRecord<Watcher_ER_ErrorNotice>("ER");
    // The rejected type is AN and not LI, because FuzzWatcher.cpp keeps an error notice about the
    // login away from the handler.
    std::memcpy(error.RejectedMsgType, "AN", 2);
    std::memcpy(error.ErrorCode, "6001", 4);
    SetWatcherText(error.ErrorText, 100, "Virtual address in use");
    auto loginAck = WatcherRecord<Watcher_KO_StandardAcknowledgment>("KO");
    std::memcpy(loginAck.AckMsgType, "LI", 2);
    // Copied from the login acknowledgment, so the two differ only in the message type they
    // acknowledge.
    auto logoutAck = loginAck;
    std::memcpy(logoutAck.AckMsgType, "LO", 2);
    auto login = WatcherRecord<Watcher_LI_Login>("LI");
    SetWatcherText(login.GatewayName, 40, "TGW");
    SetWatcherText(login.Host, 50, "host1");
    std::memcpy(login.ProtcolVersion, "A0", 2);
    auto add = WatcherRecord<Watcher_AN_AddVirtualIP>("AN");
    SetWatcherText(add.VirtualIP, 200, "10.0.0.7");
    SetVirtualPort(add.VirtualPort, "7001");
    Seed("watcher", "answers",
         Pieces({{0, Bytes(error)},
                 {0, Bytes(loginAck)},
                 {0, Bytes(WatcherRecord<Watcher_HB_Heartbeat>("HB"))},
                 {0, Bytes(logoutAck)},
                 {1, "C"},
                 {1, "D"}}));
    Seed("watcher", "requests",
         Pieces({{0, Bytes(login)}, {0, Bytes(add)}, {0, Bytes(WatcherRecord<Watcher_LO_Logout>("LO"))}}));
}

// The first byte, modulo 16, is the number of queued messages, and an odd one also asks for
// confirmation. In each piece's leading byte, bit 0 goes to the description, and the bits above
// choose the receiver: 0 is the master without a queue, 2 the master with one, 4 the slave's
// event, 6 the slave's handler.
void MasterSlaveLinks()
{
    namespace ML = MasterSlaveLink;
    char header[ML::kHeaderLength];
    ML::WriteDataHeader(header, 'I', 100, 7, 1800000000000000000);
    // The header is a plain character array without a terminating zero, so its size is given. The
    // bytes are copied here, before the array is filled again for the technical message.
    const std::string data = std::string(header, sizeof header) + "payload";
    ML::WriteDataHeader(header, 'T', 200, 8, 1800000000000000001);
    const std::string technical = std::string(header, sizeof header) + "C";
    const std::string offer = ML::MakeConnect(3, 2);
    const std::string sisciOffer = ML::AddSisciFields(offer, 12, "00004711");
    // The first byte: how many messages the queue holds.
    Seed("msl", "master",
         std::string(1, '\5') + Pieces({{0, offer},
                                        {2, ML::MakeConnect(4, 0)},
                                        {2, sisciOffer},
                                        {2, ML::MakeCommon(ML::kConfirm, 2)},
                                        {0, ML::MakeError('2')},
                                        {2, ML::MakeCommon(ML::kTerminate, 1)},
                                        {1, ML::MakeCommon(ML::kHeartBeat, 9)}}));
    // The leading byte 7 gives (7 >> 1) % 4 = 3, the same receiver as 6, but with bit 0 set for
    // the description.
    Seed("msl", "slave",
         std::string(1, '\3') + Pieces({{4, data},
                                        {4, technical},
                                        {4, ML::MakeCommon(ML::kHeartBeat, 1)},
                                        {6, offer},
                                        {6, sisciOffer},
                                        {6, ML::MakeCommon(ML::kConfirm, 1)},
                                        {7, ML::MakeError('1')}}));
}
} // namespace

// Needs exactly one argument, the corpus folder, and returns 2 after a usage line otherwise.
int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    // Has to come before the calls below, which all write under this folder. Their order among
    // themselves is free, as each fills a target folder of its own.
    gRoot = argv[1];
    Records();
    Session();
    Framing();
    Times();
    Numbers();
    Ini();
    Xml();
    Arguments();
    Files();
    EventLogs();
    Manager();
    Watcher();
    MasterSlaveLinks();
    return 0;
}
