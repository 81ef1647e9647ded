// LIBS: VelmoraApp
// Accept All over 100,000 displayed trade allocations on a session logged in to a loopback
// server, against writing the same commands with the wire writer into one buffer in the same
// run. Measured: the time of the operation (every command built, its history line stored, its
// number tied to the window and its envelope handed to the connection), the time until the
// server has received every frame, the heap the session grew by per command (history line,
// registration and queued frame), and the heap the command tracking keeps per history line.
// The session holds the user's firm, as the server sends it in the download after the login:
// without it every command is refused. A second run does the same with a session that holds a
// firm list and allocation keys, each row naming a give-up firm and a quick id, so every command
// looks both up. A wait for the session or the server that runs past a minute fails the
// benchmark instead of hanging.

#include "AllocationCommands.h"
#include "AllocationKey.h"
#include "BenchLoopback.h"
#include "CommandTracker.h"
#include "ExecutablePath.h"
#include "MMsgFormat.h"
#include "Prompt.h"
#include "SBroadcastTradeAllocation.h"
#include "TradeAllocationCommands.h"
#include "TrdFirmId.h"
#include "VLXEventManager.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace
{
constexpr int32_t sRows = 100000;
constexpr int32_t sFirms = 2000;
constexpr int32_t sAllocationKeys = 500;
using Clock = std::chrono::steady_clock;

std::vector<SBroadcastTradeAllocation> MakeRows()
{
    std::vector<SBroadcastTradeAllocation> rows;
    rows.reserve(sRows);
    for (int32_t i = 0; i < sRows; ++i)
    {
        BroadcastTradeAllocation row(BaseKey(7, i + 1));
        row.AllocationSymbol = ("OESX " + std::to_string(3000 + i % 500) + " C").c_str();
        row.AllocationVolume = 1 + i % 100;
        row.AccountType.Set(1);
        row.PostingAction.Set(1);
        row.HedgeSpec.Set(1);
        row.ClassModel.Set(2);
        row.ClientAccountNumber = ("ACC" + std::to_string(i % 1000)).c_str();
        row.SubAccount = "AB";
        rows.emplace_back(row);
    }
    return rows;
}

// The rows naming give-up firms and quick ids of the lists the session holds.
std::vector<SBroadcastTradeAllocation> MakeRowsWithFirms()
{
    std::vector<SBroadcastTradeAllocation> rows = MakeRows();
    for (int32_t i = 0; i < sRows; ++i)
    {
        rows[i].GiveUpFirm = TypeFirmIdentification(std::to_string(1000 + i % sFirms).c_str());
        rows[i].QuickId = ("QUICK-" + std::to_string(i % sAllocationKeys)).c_str();
    }
    return rows;
}

// Hands the session a record as the server writes it (firm codes in their stored form).
template <class Record>
void DeliverRecord(VLXEventManager& session,
                   void (VLXEventManager::*handler)(MMsgFormat&, const TypeMsgNumber&), Record record)
{
    const bool saved = TrdFirmId::sMsgFormatOutputIn4DigitForm;
    TrdFirmId::sMsgFormatOutputIn4DigitForm = true;
    MMsgWriter writer;
    record.ObjectIterator(writer);
    TrdFirmId::sMsgFormatOutputIn4DigitForm = saved;
    std::string body(writer.GetBuffer(), writer.GetBufferLen());
    MMsgFormat reader(body.data(), static_cast<int32_t>(body.size()), false);
    (session.*handler)(reader, TypeMsgNumber(0));
}

// The user's firm "0042" of the login reply, under the given key.
BaseKey StoreUserFirm(VLXEventManager& session, int32_t identifier)
{
    Firm own{TypeFirmIdentification("0042")};
    own.BaseKey = BaseKey(1, identifier);
    DeliverRecord(session, &VLXEventManager::ProcessFirmMessage, own);
    return own.BaseKey;
}

void StoreUserFirmOnly(VLXEventManager& session)
{
    StoreUserFirm(session, 1);
}

// The firm list (the user's firm "0042" last in key order) and the allocation keys.
void StoreFirmAndKeyLists(VLXEventManager& session)
{
    for (int32_t i = 0; i < sFirms; ++i)
    {
        Firm firm{TypeFirmIdentification(std::to_string(1000 + i).c_str())};
        firm.BaseKey = BaseKey(1, i + 1);
        DeliverRecord(session, &VLXEventManager::ProcessFirmMessage, firm);
    }
    const BaseKey own = StoreUserFirm(session, sFirms + 1);
    for (int32_t i = 0; i < sAllocationKeys; ++i)
    {
        AllocationKey key(TypeQuickId(("QUICK-" + std::to_string(i)).c_str()), own, TypeClassModel());
        key.BaseKey = BaseKey(3, i + 1);
        key.GiveUpFirmBaseKey = BaseKey(1, i + 1);
        DeliverRecord(session, &VLXEventManager::ProcessAllocationKey, key);
    }
}

class Rows : public TradeAllocationRows
{
public:
    explicit Rows(const std::vector<SBroadcastTradeAllocation>& rows) : mRows(rows)
    {
        // By key, as the session's store finds a trade at its send.
        for (const SBroadcastTradeAllocation& row : mRows)
            mByKey.emplace(row.BaseKey, &row);
    }
    HWND WindowHandle() const override { return 1000000; }
    int32_t DisplayedRowCount() const override { return static_cast<int32_t>(mRows.size()); }
    const SBroadcastTradeAllocation& DisplayedRow(int32_t row) const override { return mRows[row]; }
    bool IsRowSelected(int32_t) const override { return false; }
    bool CanAllocate(int32_t) const override { return true; }
    bool CanDeleteAllocation(int32_t) const override { return true; }
    const SBroadcastTradeAllocation* CurrentTrade(const BaseKey& key) const override
    {
        const auto found = mByKey.find(key);
        return found == mByKey.end() ? nullptr : found->second;
    }
    bool StillAllows(const SBroadcastTradeAllocation&, Command) const override { return true; }
    int32_t CurrentRow() const override { return 0; }
    bool IsActiveSelection() const override { return false; }
    void ResetActiveSelection() override {}
    int64_t GetTotalAllocatedVolume() const override { return 0; }
    std::optional<std::string> ChooseQuickId(const std::vector<std::string>&, const std::string&) override
    {
        return std::nullopt;
    }

private:
    const std::vector<SBroadcastTradeAllocation>& mRows;
    std::map<BaseKey, const SBroadcastTradeAllocation*> mByKey;
};

class AnswerOk : public PromptResponder
{
public:
    int MessageBox(const MessageBoxRequest&) override { return IDOK; }
    std::optional<std::string> ChooseFile(const FileChooserRequest&) override { return std::nullopt; }
    int ShowModal(ModalDialog&) override { return IDCANCEL; }
};

// Answers the login (no download) and counts the frames that follow until the client closes.
void Serve(int listener, std::atomic<int64_t>& frames)
{
    const int peer = ::accept(listener, nullptr, nullptr);
    char buffer[1 << 16];
    bool answered = false;
    for (;;)
    {
        const ssize_t count = ::recv(peer, buffer, sizeof buffer, 0);
        if (count <= 0)
            break;
        int64_t ends = 0;
        for (ssize_t i = 0; i < count; ++i)
            ends += buffer[i] == '\x03';
        if (!answered && ends > 0)
        {
            answered = true;
            --ends;
            const std::string reply =
                std::string("\x02XR") + "000000000" + "000000000" + "0042    " + "00000" + "2" + "\x03";
            SendAll(peer, reply.data(), reply.size());
        }
        frames += ends;
    }
    ::close(peer);
}

// The heap that the command tracking holds per command once its frame has gone: the history line
// as Accept All writes it, its texts and its number's entries.
double HeapPerHistoryLine(const std::vector<SBroadcastTradeAllocation>& rows)
{
    CommandTracker tracker;
    const std::size_t heapBefore = mallinfo2().uordblks;
    for (int32_t i = 0; i < sRows; ++i)
    {
        CommandHistory line =
            AllocationCommands::HistoryLine(EditBOCreate, AllocationCommands::Description(rows[i]));
        line.SequenceNumber = i + 1;
        tracker.SetVLXCommandHistory(std::move(line));
        tracker.RegisterClientSequence(1000000, i + 1);
    }
    return double(mallinfo2().uordblks - heapBefore) / sRows;
}

// Pumps the session until done holds; false when it still does not after a minute.
bool PumpUntil(VLXEventManager& session, const std::function<bool()>& done)
{
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    while (!done())
    {
        if (Clock::now() > deadline)
            return false;
        session.Process();
    }
    return true;
}

struct AcceptAllFigures
{
    double heapPerCommand = 0, receivedSeconds = 0, lastSeconds = 0;
};

// One Accept All on a session logged in to the loopback server that counts the frames; false,
// with the benchmark failed, when a wait runs out.
bool AcceptAllOnce(benchmark::State& state, VLXEventManager& session,
                   const std::vector<SBroadcastTradeAllocation>& rows,
                   const std::function<void(VLXEventManager&)>& prepare, const std::atomic<int64_t>& frames,
                   AcceptAllFigures& figures)
{
    session.Connect(true);
    if (!PumpUntil(session, [&]() { return session.IsConnected(); }))
    {
        state.SkipWithError("no connection to the loopback server within a minute");
        return false;
    }
    session.Login("bench", "secret", MDate(), true);
    if (!PumpUntil(session, [&]() { return session.IsReady(); }))
    {
        state.SkipWithError("the login was not answered within a minute");
        return false;
    }
    prepare(session);
    Rows view(rows);
    TradeAllocationCommands commands(view, session);
    // Memory freed by the previous iteration is not given back first: the session reuses it
    // as the baseline reuses its buffer.
    const std::size_t heapBefore = mallinfo2().uordblks;
    const auto start = Clock::now();
    commands.AcceptAllAllocation();
    const auto built = Clock::now();
    figures.heapPerCommand = double(mallinfo2().uordblks - heapBefore) / sRows;
    if (!PumpUntil(session, [&]() { return frames.load() >= sRows; }))
    {
        state.SkipWithError(("the server received " + std::to_string(frames.load()) + " of " +
                             std::to_string(sRows) + " commands within a minute")
                                .c_str());
        return false;
    }
    figures.receivedSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    figures.lastSeconds = std::chrono::duration<double>(built - start).count();
    state.SetIterationTime(figures.lastSeconds);
    session.Logout();
    return true;
}

// Accept All over the rows on a loopback session, prepared after its login.
AcceptAllFigures AcceptAllOnLoopback(benchmark::State& state,
                                     const std::vector<SBroadcastTradeAllocation>& rows,
                                     const std::function<void(VLXEventManager&)>& prepare)
{
    const std::filesystem::path directory =
        std::filesystem::temp_directory_path() / ("velmora-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(directory);
    ::setenv("XDG_CONFIG_HOME", directory.c_str(), 1);
    ExecutablePath::Override((directory / "velmora").string());
    AnswerOk answer;
    PromptResponder* previous = Prompt::SetResponder(&answer);

    AcceptAllFigures figures;
    for (auto _ : state)
    {
        int port = 0;
        const int listener = ListenLoopback(port);
        std::ofstream(directory / "Velmora.ini")
            << "[VelmoraConfig]\nHostNameList=127.0.0.1\nPortList=" << port
            << "\nHistoricalHostNameList=127.0.0.1\nHistoricalPortList=" << port << "\n";
        std::atomic<int64_t> frames{0};
        std::thread server(Serve, listener, std::ref(frames));
        bool done = false;
        {
            VLXEventManager session;
            done = AcceptAllOnce(state, session, rows, prepare, frames, figures);
        }
        // The session has closed its connection; a server still waiting for it to connect wakes.
        ::shutdown(listener, SHUT_RDWR);
        server.join();
        ::close(listener);
        if (!done)
            break;
    }
    Prompt::SetResponder(previous);
    ExecutablePath::Override("");
    std::filesystem::remove_all(directory);
    return figures;
}

void BM_AcceptAllOnLoopbackSession(benchmark::State& state)
{
    const std::vector<SBroadcastTradeAllocation> rows = MakeRows();
    const AcceptAllFigures figures = AcceptAllOnLoopback(state, rows, StoreUserFirmOnly);
    state.counters["heap_bytes_per_command"] = figures.heapPerCommand;
    state.counters["until_received_ms"] = figures.receivedSeconds * 1000;
    // The first iteration touches fresh memory; the last one reuses what the earlier freed.
    state.counters["last_iteration_ms"] = figures.lastSeconds * 1000;
    state.counters["history_line_size"] = sizeof(CommandHistory);
    state.counters["heap_bytes_per_history_line"] = HeapPerHistoryLine(rows);
}
BENCHMARK(BM_AcceptAllOnLoopbackSession)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// The same with 2,001 firms and 500 allocation keys stored: each command looks up the user's
// firm, the row's give-up firm and the row's quick id.
void BM_AcceptAllWithFirmAndKeyLists(benchmark::State& state)
{
    const std::vector<SBroadcastTradeAllocation> rows = MakeRowsWithFirms();
    const AcceptAllFigures figures = AcceptAllOnLoopback(state, rows, StoreFirmAndKeyLists);
    state.counters["until_received_ms"] = figures.receivedSeconds * 1000;
    state.counters["last_iteration_ms"] = figures.lastSeconds * 1000;
}
BENCHMARK(BM_AcceptAllWithFirmAndKeyLists)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// The baseline: the same commands, completed and written with the wire writer, framed into one
// buffer.
void BM_AcceptAllWireWriterOneBuffer(benchmark::State& state)
{
    const std::vector<SBroadcastTradeAllocation> rows = MakeRows();
    std::string out;
    for (auto _ : state)
    {
        out.clear();
        out.reserve(std::size_t(sRows) * 128);
        for (int32_t i = 0; i < sRows; ++i)
        {
            CommandNewAllocation command;
            command.FirmBaseKey = BaseKey(1, 3);
            command.PreviousAllocationBaseKey = rows[i].BaseKey;
            command.Volume = rows[i].AllocationVolume.Get();
            command.ClassModel = rows[i].ClassModel;
            command.AccountType = rows[i].AccountType;
            command.PostingAction = rows[i].PostingAction;
            command.HedgeSpec = rows[i].HedgeSpec;
            command.ClientAccountNumber = rows[i].ClientAccountNumber;
            command.SubAccount = rows[i].SubAccount;
            command.QuickId = rows[i].QuickId;
            command.UserId = "bench";
            const std::string number = std::to_string(i + 1);
            command.ClientSequenceNumber.Assign(number.data(), number.size());
            char buffer[4096];
            MMsgFormat writer(buffer, sizeof buffer, true);
            command.ObjectIterator(writer);
            char header[16];
            std::snprintf(header, sizeof header, "\x02SS%09d", i + 1);
            out.append(header, 12);
            out.append(buffer, static_cast<std::size_t>(writer.GetPos()));
            out.push_back('\x03');
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes_per_command"] = double(out.size()) / sRows;
}
BENCHMARK(BM_AcceptAllWireWriterOneBuffer)->Unit(benchmark::kMillisecond)->Iterations(5);
} // namespace
