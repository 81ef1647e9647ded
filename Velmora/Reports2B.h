#pragma once

#include "BaseKey.h"
#include "ClientStore.h"
#include "TypeFirmIdentification.h"
#include "WindowMessages.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class IniLookup;
class ReportBookkeeping;
class ReportSettings;
class WholeFile;

// ReportGeneration of a report: only what changed since the last report, or every row.
enum ReportGeneration : int32_t
{
    ReportGenerationDelta = 0,
    ReportGenerationGlobal = 1
};

// What a report is written from: the session's rows and settings, for one call.
struct ReportContext
{
    const ClientStore& store;
    ReportSettings& settings;
    IniLookup& ini;
    const TypeFirmIdentification& userFirm;
    bool live;
    HWND owner;
    std::function<void()> publishErrors;
};

// The clearing report writer of the session: the scheduler, the report files in the BSI and
// Trex layouts, their names and daily sequence, and the bookkeeping that lets a delta report
// go on where the last one stopped.
class Reports2B
{
public:
    static constexpr int32_t kBsiReportType = 0;
    static constexpr int32_t kTrexReportType = 1;
    // No layout given: the one of the settings.
    static constexpr int32_t kSettingsReportType = -1;
    struct Scratch;

    Reports2B();
    ~Reports2B();

    // Writes the report due now, if any; a failed one is tried again a minute later at the
    // earliest, and none runs while a manual report (its boxes included) is under way.
    void GenerateScheduledReports(const ReportContext& context);
    // Writes one report in the given layout; true when its file was written. A manual report's
    // boxes are shown once it has let go of every lock of the files, so that no other session of
    // the user, nor this one's start of a day, waits for the user's answer.
    bool GenerateReport(const ReportContext& context, int32_t generation, bool scheduled, bool forced,
                        int32_t reportType = kSettingsReportType);

    // Frees the memory kept between reports; the next report builds it again.
    void ReleaseScratch();
    // Bytes of memory kept between reports.
    std::size_t KeptScratchBytes() const;

    // Run, when set, once a live report has been marked (before its file takes the name) and once
    // it has taken its name (before its bookkeeping takes the mark's place): tests see there what
    // a client that ends or fails at that moment leaves, or take the name meanwhile.
    static void SetMarkedHook(std::function<void(const std::string& name)> hook);
    static void SetNamedHook(std::function<void(const std::string& name)> hook);

    static BaseKey GetLastTradeBaseKey(IniLookup& ini, const std::string& section);
    static void SetLastTradeBaseKey(IniLookup& ini, const std::string& section, const BaseKey& key);

    // What settling a report that a client ended while recording found.
    enum class Settlement
    {
        Settled,   // nothing to say: none was pending, or what became of it was seen
        Untold,    // nobody can tell whether its file was made: said; its records go to the next delta report
        Unsettled, // it cannot be settled now: said why; no live report may be made from the bookkeeping
        NotLooked, // the bookkeeping could not be taken: said why; it is settled before the next report
    };
    // Settles a report that a client ended while recording, under the lock of the user's report
    // bookkeeping and from the bookkeeping as the file holds it now. Its file seen under its name,
    // the bookkeeping it recorded is kept; its temporary still there, the bookkeeping stays as
    // before it, so that the next delta report holds its records; neither seen, nobody can tell,
    // and its records go to the next delta report too (a repeat can be found downstream, a loss
    // cannot). said holds what the user is to be told, unless Settled.
    static Settlement SettlePendingReport(IniLookup& ini, const std::string& section, std::string& said);

private:
    // How a text is told: a box's icon and caption, or a scheduled report's record level.
    enum class Told
    {
        Done,
        Warning,
        Failed
    };
    struct Box
    {
        std::string text;
        Told kind;
    };
    // GenerateReport up to its boxes, which it leaves in mBoxes: the locks it takes are let go
    // when it returns.
    bool MakeReport(const ReportContext& context, int32_t generation, bool scheduled, bool forced,
                    int32_t reportType);
    // Writes the lines of one report into the file; false (errno set) when a write failed. The
    // highest key of the report that counts as reported goes to highest; the trade allocation at
    // which an ordinary report stopped, named, to stoppedAt (empty when it stopped at none).
    bool WriteReport(const ReportContext& context, int fd, int32_t generation, bool bsi, bool forced,
                     const BaseKey& last, BaseKey& highest, std::string& stoppedAt);
    // Records the live report written whole in file and gives it its name, the next free one
    // should the name have been taken meanwhile, under the bookkeeping's lock: the mark of the
    // report under way (synced), the name, then its bookkeeping in the mark's place. False, said
    // with the reason and the bookkeeping as the file holds it, when the report is not made.
    bool RecordAndName(const ReportContext& context, ReportBookkeeping& bookkeeping, WholeFile& file,
                       std::string& name, int32_t sequence, const BaseKey& last, const BaseKey& highest,
                       bool scheduled);
    // SettlePendingReport with the bookkeeping's lock held and its keys taken from the file.
    static Settlement Settle(ReportBookkeeping& bookkeeping, std::string& said);
    // The refusal of a report when the day's numbers of the name's prefix are used up.
    static std::string NumbersUsedUp(const std::string& prefix);
    // The first name from sequence on that no file has; empty with pastLast past the last
    // sequence, or with refused saying why a name could not be checked.
    static std::string FreeName(const std::string& prefix, int32_t& sequence, std::string& refused,
                                bool& pastLast);
    // Whether no file has the name; refused says why (": " and the reason) when that cannot be
    // told, and stays empty when a file has it.
    static bool NameIsFree(const std::string& name, std::string& refused);
    // Tells a text: scheduled, as a record; otherwise as a box once the report's locks are let go.
    void Report(const ReportContext& context, const std::string& text, bool scheduled, Told kind);

    // Memory a report works in, kept for the next report.
    std::unique_ptr<Scratch> mScratch;
    bool mManualRunning = false;
    // The boxes of the report under way.
    std::vector<Box> mBoxes;
    // Process-clock time before which a failed scheduled report is not tried again.
    int64_t mRetryAfter = 0;
};
