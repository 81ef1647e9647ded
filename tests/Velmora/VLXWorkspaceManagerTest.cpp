#include "VLXWorkspaceManager.h"
#include "BaseIniFile.h"
#include "MError.h"
#include "ScriptedPromptResponder.h"
#include "VLXInterfaceViews.h"
#include "WindowConfig.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include <sys/stat.h>

namespace
{
struct Dir
{
    Dir()
    {
        char pattern[] = "/tmp/velmora-workspace-XXXXXX";
        path = ::mkdtemp(pattern);
    }
    ~Dir() { std::filesystem::remove_all(path); }
    std::string operator/(const std::string& name) const { return path + "/" + name; }
    std::string path;
};

std::string Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void Write(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// Collects the error records published while it lives.
class Records : public MPublishErrorBase
{
public:
    Records() : mPrevious(MError::pPublishError) { MError::pPublishError = this; }
    ~Records() override { MError::pPublishError = mPrevious; }
    void Publish(ERROR_LEVEL level, const char* message) override { texts.emplace_back(level, message); }
    std::vector<std::pair<ERROR_LEVEL, std::string>> texts;

private:
    MPublishErrorBase* mPrevious;
};

// A data window reduced to its configuration model.
class TestWindow : public WorkspaceWindow
{
public:
    TestWindow(int32_t kind, std::string file, std::string section, HWND handle)
        : kind(kind), file(std::move(file)), section(std::move(section)), handle(handle)
    {
        config.Layout = ColumnLayout(GetDefaultTitles(static_cast<ChildType>(kind)));
    }
    std::string GetSectionName() const override { return section; }
    std::string GetConfigFileName() const override { return file; }
    std::string GetWindowTitle() const override { return config.WindowTitle; }
    int32_t GetChildId() const override { return kind; }
    HWND GetHandle() const override { return handle; }
    bool IsClosing() const override { return closing; }
    void BringToFront() override { ++fronted; }
    void SaveWindowConfigData(BaseIniFile& ini, int index, const std::string& fileName) override
    {
        file = fileName;
        SaveAllConfigData(ini, std::to_string(index), {"Velmora.exe", kind}, config);
    }
    std::string SaveWindowConfigData(BaseIniFile& ini) override
    {
        return ::SaveWindowConfigData(ini, {"Velmora.exe", kind}, config);
    }
    void SaveWindowAsTemplate(BaseIniFile& ini) override
    {
        ::SaveWindowAsTemplate(ini, VLXWorkspaceManager::TemplateSection(static_cast<ChildType>(kind)),
                               config);
    }

    int32_t kind;
    std::string file;
    std::string section;
    HWND handle;
    bool closing = false;
    int fronted = 0;
    WindowConfiguration config;
};

class TestHost : public WorkspaceHost
{
public:
    bool CreateMDIChild(int32_t kind, const std::string& fileName, const std::string& section,
                        bool useTemplate) override
    {
        if (kind < 0 || kind > 3)
            return false;
        auto window = std::make_unique<TestWindow>(kind, fileName, section, ++lastHandle);
        BaseIniFile ini(fileName);
        SetAllConfigData(ini, section, VLXWorkspaceManager::TemplateSection(static_cast<ChildType>(kind)),
                         useTemplate, window->config);
        windows.push_back(std::move(window));
        return true;
    }
    std::vector<WorkspaceWindow*> DataWindows() override
    {
        std::vector<WorkspaceWindow*> result;
        for (auto& window : windows)
            result.push_back(window.get());
        return result;
    }
    WorkspaceWindow* ActiveDataWindow() override { return windows.empty() ? nullptr : windows.back().get(); }
    void CloseDataWindow(WorkspaceWindow* window) override
    {
        std::erase_if(windows, [window](const auto& w) { return w.get() == window; });
    }
    TestWindow& Window(size_t i) { return *windows.at(i); }

    std::vector<std::unique_ptr<TestWindow>> windows;
    HWND lastHandle = 100;
};

struct WorkspaceFixture : ::testing::Test
{
    Dir dir;
    ScriptedPromptResponder prompt;
    TestHost host;
    VLXWorkspaceManager manager{host};
};
} // namespace

TEST_F(WorkspaceFixture, WorkspaceFileLayoutAndReload)
{
    host.CreateMDIChild(ChildTradeAllocation, "", "x", true);
    host.CreateMDIChild(ChildCommandHistory, "", "y", true);
    TestWindow& trades = host.Window(0);
    trades.config.Sort = {{"Quantity", false}};
    trades.config.WindowTitle = "BroadcastTradeAllocation Data Window: 1";
    trades.config.Position = WindowPosition{0, 0, 400, 900};
    host.Window(1).config.WindowTitle = "CommandHistory Command History Window: 2";
    host.Window(1).config.Position = WindowPosition{40, 40, 300, 700};
    {
        BaseIniFile templates(dir / "t.wrk");
        templates.SetKeyValue("TradeTemplate", "Sort", "Quantity(0);");
        templates.SetKeyValue("TradeTemplate", "SortCount", "1");
        templates.Flush();
    }
    manager.SetCustomData(dir / "t.wrk");

    const std::string path = dir / "w.wrk";
    prompt.AnswerFile(path);
    ASSERT_TRUE(manager.SaveCurrentWorkspaceAs());
    EXPECT_EQ(manager.GetCurrentWorkspace(), path);
    const std::string text = Read(path);
    // Section order: titles of the four kinds, the trade template, the application, the windows.
    const char* order[] = {
        "[TradeTitles]\nTitles=\nTitlesCount=1\n",
        "[AgreementTitles]",
        "[AllocationKeyTitles]",
        "[CommandHistoryTitles]",
        "[TradeTemplate]\nSort=Quantity(0);\nSortCount=1\n\n[Application]\nName=Velmora.exe\n\n"
        "[DataWindow]\n0=0\n1=3\n\n[0]\nSort=Quantity(0);\nSortCount=1\n",
        "WindowTitle=BroadcastTradeAllocation Data Window: 1\nLeft=0\nTop=0\nHeight=400\n"
        "Width=900\n",
        "\n[1]\nSort=\nSortCount=1\n",
        "WindowTitle=CommandHistory Command History Window: 2\nLeft=40\nTop=40\nHeight=300\n"
        "Width=700\n"};
    size_t at = 0;
    for (const char* part : order)
    {
        const auto found = text.find(part, at);
        ASSERT_NE(found, std::string::npos) << part << "\n---\n" << text;
        at = found;
    }
    EXPECT_EQ(text.find("AgreementTemplate"), std::string::npos);
    // Each window keeps its section; its file is the workspace now.
    EXPECT_EQ(trades.section, "x");
    EXPECT_EQ(trades.file, path);
    EXPECT_EQ(manager.GetCurrentWorkspaceName(), " - Workspace: w");

    manager.CloseWorkspace();
    EXPECT_TRUE(host.windows.empty());
    EXPECT_TRUE(manager.IsEmpty());
    EXPECT_TRUE(manager.GetTemplateMgr(ChildTradeAllocation)->GetLines().empty());

    manager.LoadWorkspace(path);
    ASSERT_EQ(host.windows.size(), 2u);
    EXPECT_EQ(host.Window(0).config.WindowTitle, "BroadcastTradeAllocation Data Window: 1");
    EXPECT_EQ(host.Window(1).kind, ChildCommandHistory);
    EXPECT_EQ(host.Window(1).section, "1");
    EXPECT_EQ(manager.GetTemplateMgr(ChildTradeAllocation)->GetLines().size(), 2u);
    EXPECT_EQ(manager.FindGrid("CommandHistory Command History Window: 2"), host.Window(1).handle);
    EXPECT_EQ(manager.FindGrid("commandhistory Command History Window: 2"), HWND(0));

    // Loading the same file again brings its windows to the front.
    EXPECT_TRUE(manager.LoadConfiguration(path));
    EXPECT_EQ(host.windows.size(), 2u);
    EXPECT_EQ(host.Window(0).fronted, 1);
}

TEST_F(WorkspaceFixture, SaveWithoutWindowsAndApplicationName)
{
    const std::string path = dir / "empty.wrk";
    Write(path, "[Application]\nName=old\n");
    prompt.AnswerFile(path);
    ASSERT_TRUE(manager.SaveCurrentWorkspaceAs());
    EXPECT_EQ(Read(path), "[Application]\nName=Velmora.exe\n");
    manager.CloseWorkspace();
    manager.LoadWorkspace(path);
    EXPECT_EQ(manager.GetCurrentWorkspace(), path);
    EXPECT_TRUE(host.windows.empty());
    EXPECT_TRUE(prompt.MessageBoxes().empty());

    const std::string mixed = dir / "mixed.cfg";
    Write(mixed, "[Application]\nName=vELMORA.EXE\n[DataWindow]\n5=1\n");
    EXPECT_TRUE(manager.LoadConfiguration(mixed));
    EXPECT_EQ(host.Window(0).kind, ChildAgreement); // a section without keys opens with defaults

    const std::string nameless = dir / "nameless.wrk";
    Write(nameless, "[DataWindow]\n0=0\n");
    manager.LoadWorkspace(nameless);
    EXPECT_TRUE(manager.IsEmpty());
    ASSERT_EQ(prompt.MessageBoxes().size(), 1u);
    EXPECT_EQ(prompt.MessageBoxes()[0].caption, "Loading Velmora configuration file");
    EXPECT_EQ(prompt.MessageBoxes()[0].text,
              "The file: " + nameless + "\nis not a valid configuration file of Velmora application.");

    const std::string bad = dir / "bad.cfg";
    Write(bad, "[Application]\nName=Velmora.exe\n[DataWindow]\n0=x\n1=9\n");
    EXPECT_FALSE(manager.LoadConfiguration(bad));
    EXPECT_EQ(prompt.MessageBoxes().back().text,
              "The file: " + bad +
                  "\ndoes not contain any valid window configuration for Velmora application.");
}

TEST_F(WorkspaceFixture, SaveQuestionAndFailedWrite)
{
    EXPECT_TRUE(manager.GetUserActionWhenWorkspaceChanged());
    const std::string path = dir / "q.wrk";
    host.CreateMDIChild(ChildAgreement, "", "a", true);
    prompt.AnswerFile(path);
    manager.SaveCurrentWorkspaceAs();
    const std::string saved = Read(path);

    manager.SetChanges();
    prompt.AnswerMessageBox(IDCANCEL);
    EXPECT_FALSE(manager.GetUserActionWhenWorkspaceChanged());
    EXPECT_TRUE(manager.IsChanged());
    EXPECT_EQ(prompt.MessageBoxes().back().caption, "Saving Workspace Data");
    EXPECT_EQ(prompt.MessageBoxes().back().flags, unsigned(MB_YESNOCANCEL | MB_ICONQUESTION));
    prompt.AnswerMessageBox(IDNO);
    EXPECT_TRUE(manager.GetUserActionWhenWorkspaceChanged());
    EXPECT_FALSE(manager.IsChanged());

    // A write that fails (a content the reader would refuse) keeps the old file and answers false.
    manager.SetChanges();
    host.Window(0).config.WindowTitle = std::string(17u << 20, 'x');
    prompt.AnswerMessageBox(IDYES);
    EXPECT_FALSE(manager.GetUserActionWhenWorkspaceChanged());
    EXPECT_TRUE(manager.IsChanged());
    EXPECT_EQ(Read(path), saved);
    host.Window(0).config.WindowTitle = "Changed";
    prompt.AnswerMessageBox(IDYES);
    EXPECT_TRUE(manager.GetUserActionWhenWorkspaceChanged());
    EXPECT_NE(Read(path).find("WindowTitle=Changed"), std::string::npos);
}

// A workspace that cannot be written (its folder is gone) gives the box and one error record,
// not one from each layer that saw the failure.
TEST_F(WorkspaceFixture, FailedSaveIsRecordedOnce)
{
    host.CreateMDIChild(ChildAgreement, "", "a", true);
    const std::string path = dir / "gone/w.wrk";
    prompt.AnswerFile(path);
    Records records;
    EXPECT_FALSE(manager.SaveCurrentWorkspaceAs());
    ASSERT_EQ(prompt.MessageBoxes().size(), 1u);
    EXPECT_EQ(prompt.MessageBoxes()[0].text, "Unable to overwrite the workspace file!\n");
    ASSERT_EQ(records.texts.size(), 1u);
    EXPECT_EQ(records.texts[0].first, ERROR_LEVEL_ERROR);
    EXPECT_EQ(records.texts[0].second, "Cannot write the ini file " + path + ": No such file or directory");
}

// A workspace saved over a link writes the file the link leads to, and one saved over what is not
// a regular file leaves it as it is: the save fails with its box.
TEST_F(WorkspaceFixture, SaveKeepsLinksAndNeverReplacesWhatIsNotARegularFile)
{
    host.CreateMDIChild(ChildAgreement, "", "a", true);
    host.Window(0).config.WindowTitle = "Saved";
    const std::string target = dir / "target.wrk";
    {
        std::ofstream(target) << "[Old]\nkey=1\n";
    }
    const std::string symbolic = dir / "symbolic.wrk";
    std::filesystem::create_symlink("target.wrk", symbolic);
    const std::string hard = dir / "hard.wrk";
    std::filesystem::create_hard_link(target, hard);
    const std::string dangling = dir / "dangling.wrk";
    std::filesystem::create_symlink("created.wrk", dangling);

    for (const std::string& path : {symbolic, hard, dangling})
    {
        SCOPED_TRACE(path);
        ASSERT_TRUE(manager.SaveCurrentWorkspace(path));
        EXPECT_TRUE(std::filesystem::is_symlink(symbolic));
        EXPECT_TRUE(std::filesystem::is_symlink(dangling));
        EXPECT_EQ(std::filesystem::hard_link_count(target), 2u);
    }
    for (const std::string& path : {target, hard, dir / "created.wrk"})
    {
        EXPECT_NE(Read(path).find("WindowTitle=Saved"), std::string::npos) << path;
        EXPECT_EQ(Read(path).find("[Old]"), std::string::npos) << path;
    }
    EXPECT_TRUE(prompt.MessageBoxes().empty());

    const std::string fifo = dir / "fifo.wrk";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string toFifo = dir / "to-fifo.wrk";
    std::filesystem::create_symlink("fifo.wrk", toFifo);
    for (const std::string& path : {fifo, toFifo})
    {
        SCOPED_TRACE(path);
        EXPECT_FALSE(manager.SaveCurrentWorkspace(path));
        EXPECT_TRUE(std::filesystem::is_fifo(fifo));
        ASSERT_FALSE(prompt.MessageBoxes().empty());
        EXPECT_EQ(prompt.MessageBoxes().back().text, "Unable to overwrite the workspace file!\n");
    }
    EXPECT_TRUE(std::filesystem::is_symlink(toFifo));
}

TEST_F(WorkspaceFixture, OpenWorkspaceAndWindowsAndTemplates)
{
    const std::string path = dir / "Report.wrk.wrk";
    host.CreateMDIChild(ChildAllocationKey, "", "k", true);
    host.Window(0).config.WindowTitle = "Keys";
    host.Window(0).config.Sort = {{"A", true}};
    prompt.AnswerFile(path);
    ASSERT_TRUE(manager.SaveCurrentWorkspaceAs());
    EXPECT_EQ(manager.GetCurrentWorkspaceName(), " - Workspace: Report");

    // Opening the open, unchanged workspace does nothing.
    prompt.AnswerFile(path);
    manager.OpenWorkspace();
    EXPECT_EQ(host.windows.size(), 1u);
    EXPECT_EQ(prompt.FileRequests().back().title, "Open Workspace");
    EXPECT_EQ(prompt.FileRequests().back().filter, "Workspace files (*.wrk)|*.WRK");

    // A window saved into a configuration file and opened again.
    const std::string cfg = dir / "one.cfg";
    prompt.AnswerFile(cfg);
    EXPECT_TRUE(manager.SaveWindow());
    EXPECT_EQ(Read(cfg).find("Left="), std::string::npos);
    prompt.AnswerFile(cfg);
    manager.OpenWindow();
    EXPECT_EQ(host.windows.size(), 2u);
    EXPECT_TRUE(manager.IsChanged());

    // Save as template goes into the workspace file and the kind's manager.
    manager.SaveWindowAsTemplate();
    EXPECT_NE(Read(path).find("[AllocationKeyTemplate]\nSort=A(1);"), std::string::npos);
    EXPECT_FALSE(manager.GetTemplateMgr(ChildAllocationKey)->GetLines().empty());

    // With no workspace, nothing is written.
    prompt.AnswerMessageBox(IDNO);
    ASSERT_TRUE(manager.GetUserActionWhenWorkspaceChanged());
    manager.CloseWorkspace();
    host.CreateMDIChild(ChildAllocationKey, "", "k", true);
    const auto files = [this]
    {
        return std::distance(std::filesystem::directory_iterator(dir.path),
                             std::filesystem::directory_iterator());
    };
    const auto count = files();
    manager.SaveWindowAsTemplate();
    EXPECT_FALSE(manager.GetTemplateMgr(ChildAllocationKey)->GetLines().empty());
    EXPECT_EQ(files(), count);
}

// A workspace cut short, inside a line or before its window list, gets the message of a file
// that is no workspace, opens no window, and the file stays as it was.
TEST_F(WorkspaceFixture, CutShortWorkspaceIsRefusedAndKept)
{
    const std::string path = dir / "whole.wrk";
    host.CreateMDIChild(ChildAgreement, "", "a", true);
    host.CreateMDIChild(ChildCommandHistory, "", "b", true);
    prompt.AnswerFile(path);
    ASSERT_TRUE(manager.SaveCurrentWorkspaceAs());
    manager.CloseWorkspace();
    const std::string whole = Read(path);
    const std::size_t application = whole.find("[Application]\nName=Velmora.exe\n");
    const std::size_t list = whole.find("[DataWindow]\n");
    ASSERT_NE(application, std::string::npos);
    ASSERT_NE(list, std::string::npos);
    const struct
    {
        const char* what;
        std::size_t length;
    } cuts[] = {
        {"inside the last line", whole.size() - 1},
        {"inside the window list", list + 15},
        {"before the window list", list},
        {"after the window list's name", list + 13},
    };
    for (const auto& cut : cuts)
    {
        SCOPED_TRACE(cut.what);
        const std::string path2 = dir / "cut.wrk";
        const std::string text = whole.substr(0, cut.length);
        Write(path2, text);
        const std::size_t boxes = prompt.MessageBoxes().size();
        manager.LoadWorkspace(path2);
        EXPECT_TRUE(manager.IsEmpty());
        EXPECT_TRUE(host.windows.empty());
        ASSERT_EQ(prompt.MessageBoxes().size(), boxes + 1);
        EXPECT_EQ(prompt.MessageBoxes().back().text,
                  "The file: " + path2 + "\nis not a valid configuration file of Velmora application.");
        EXPECT_EQ(Read(path2), text);
        manager.CloseWorkspace();
    }
    manager.LoadWorkspace(path);
    EXPECT_EQ(host.windows.size(), 2u);
    EXPECT_EQ(Read(path), whole);
}

TEST(WorkspaceFolders, TheFolderOfAPath)
{
    const struct
    {
        const char* path;
        const char* folder;
    } cases[] = {
        {"/home/u/desk/Daily.wrk", "/home/u/desk"},
        {"/Daily.wrk", "/"},
        {"Daily.wrk", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WorkspaceManager::FolderOf(c.path), c.folder) << c.path;
}
