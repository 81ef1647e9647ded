#pragma once

#include "ExecutablePath.h"
#include "MError.h"
#include "Prompt.h"
#include "RecordingWindow.h"
#include "VLXEventManager.h"
#include "VlxTestServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// A directory of its own for one test, removed afterwards.
class SessionTempDir
{
public:
    SessionTempDir()
    {
        char pattern[] = "/tmp/velmora-session-XXXXXX";
        mPath = ::mkdtemp(pattern);
    }
    ~SessionTempDir() { std::filesystem::remove_all(mPath); }
    const std::string& Path() const { return mPath; }
    std::string operator/(const std::string& name) const { return mPath + "/" + name; }

private:
    std::string mPath;
};

// Answers every message box with OK (or as answer says) and records it; a modal dialog gets
// Cancel unless modal answers it.
class RecordingPrompt : public PromptResponder
{
public:
    RecordingPrompt() : mPrevious(Prompt::SetResponder(this)) {}
    ~RecordingPrompt() override { Prompt::SetResponder(mPrevious); }
    int MessageBox(const MessageBoxRequest& request) override
    {
        mBoxes.push_back(request);
        if (onBox)
            onBox();
        return answer ? answer(request) : IDOK;
    }
    std::optional<std::string> ChooseFile(const FileChooserRequest&) override { return std::nullopt; }
    int ShowModal(ModalDialog& dialog) override { return modal ? modal(dialog) : IDCANCEL; }
    const std::vector<MessageBoxRequest>& Boxes() const { return mBoxes; }
    // Runs while a box is open, as the event loop under a box would.
    std::function<void()> onBox;
    std::function<int(const MessageBoxRequest&)> answer;
    std::function<int(ModalDialog&)> modal;

private:
    PromptResponder* mPrevious;
    std::vector<MessageBoxRequest> mBoxes;
};

// Collects the error records published while it lives (installed before the session, so the
// session's own publisher stays out of the way).
class SessionRecords : public MPublishErrorBase
{
public:
    SessionRecords() : mPrevious(MError::pPublishError) { MError::pPublishError = this; }
    ~SessionRecords() override { MError::pPublishError = mPrevious; }
    void Publish(ERROR_LEVEL level, const char* message) override { mRecords.emplace_back(level, message); }
    const std::vector<std::pair<ERROR_LEVEL, std::string>>& Records() const { return mRecords; }
    bool Contains(const std::string& text) const
    {
        for (const auto& record : mRecords)
            if (record.second.find(text) != std::string::npos)
                return true;
        return false;
    }

private:
    MPublishErrorBase* mPrevious;
    std::vector<std::pair<ERROR_LEVEL, std::string>> mRecords;
};

// A program directory holding the application ini, a configuration home, a fake main window,
// a prompt that answers, and the session built over them.
class SessionFixture : public ::testing::Test
{
protected:
    SessionTempDir programDir;
    SessionTempDir configHome;
    RecordingPrompt prompt;
    SessionRecords records;
    RecordingWindow mainWindow{"Velmora"};
    std::unique_ptr<VLXEventManager> session;

    void SetUp() override
    {
        ExecutablePath::Override(programDir / "velmora");
        ::setenv("XDG_CONFIG_HOME", configHome.Path().c_str(), 1);
        WindowRegistry::DiscardPostedMessages();
    }
    void TearDown() override
    {
        session.reset();
        WindowRegistry::DiscardPostedMessages();
        ExecutablePath::Override("");
        ::unsetenv("XDG_CONFIG_HOME");
    }

    // Writes the application ini with the given live and historical ports on 127.0.0.1 (a port
    // list may hold several entries, "p1,p2").
    void WriteIni(const std::string& livePorts, const std::string& historicalPorts,
                  const std::string& liveHosts = "127.0.0.1",
                  const std::string& historicalHosts = "127.0.0.1", const std::string& extra = "")
    {
        std::ofstream(programDir / "Velmora.ini")
            << "[VelmoraConfig]\nHostNameList=" << liveHosts << "\nPortList=" << livePorts
            << "\nHistoricalHostNameList=" << historicalHosts << "\nHistoricalPortList=" << historicalPorts
            << "\n"
            << extra;
    }

    void MakeSession() { session = std::make_unique<VLXEventManager>(mainWindow.Id()); }

    // Pumps the session (and, when ready, the feed), as the main window's timer does, until the
    // condition holds or the time is up.
    bool PumpUntil(const std::function<bool()>& condition, int timeoutMs = 5000)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        bool feed = false;
        while (!condition())
        {
            if (std::chrono::steady_clock::now() > end)
                return false;
            if (feed && session->IsReady())
                session->UpdateClientData();
            else
                session->Process();
            feed = !feed;
            ::usleep(1000);
        }
        return true;
    }

    // The messages the main window received, as (message, wParam) pairs.
    std::vector<std::pair<UINT, WPARAM>> MainMessages() const
    {
        std::vector<std::pair<UINT, WPARAM>> result;
        for (const auto& m : mainWindow.Received())
            result.emplace_back(m.message, m.wParam);
        return result;
    }
};
