/*
 * Drives the workspace manager end to end against real files in a temporary folder: windows are
 * saved as a workspace or configuration, closed, loaded again, then compared as file text and as
 * state. The manager works through two doubles, a host that creates and closes windows reduced to
 * their configuration, and a scripted prompt. A test queues the prompt's answer first, runs the
 * command, then checks the result, the bytes on disk and the boxes shown. Cases that depend on
 * file permissions run the save in a child process under another user id and return a small code,
 * and the parent inspects the files afterwards.
 */
#include "VLXWorkspaceManager.h"
#include "BaseIniFile.h"
#include "ExecutablePath.h"
#include "InChildProcess.h"
#include "IniLookup.h"
#include "MError.h"
#include "MemIniFile.h"
#include "ScriptedPromptResponder.h"
#include "SmallDisk.h"
#include "VLXInterfaceViews.h"
#include "VelmoraIniNames.h"
#include "WindowConfig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace
{
// Owns one temporary folder for the length of a test: created on construction, removed with its
// content on destruction. It should have a single owner, because the destructor deletes by path.
struct Dir
{
    Dir()
    {
        // mkdtemp overwrites the X characters in place, so the pattern has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/velmora-workspace-XXXXXX";
        path = ::mkdtemp(pattern);
    }
    // remove_all deletes symbolic links themselves and does not follow them, so the links,
    // dangling links and fifos the tests create go away with the folder.
    ~Dir() { std::filesystem::remove_all(path); }
    std::string operator/(const std::string& name) const { return path + "/" + name; }
    std::string path;
};

// Returns the file's bytes without newline translation. A file that cannot be opened gives an
// empty string, the same as an empty file, so tests that need content search for a known text.
std::string Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces the whole content of an existing file. The temporary stream is destroyed at the end of
// the statement, which flushes and closes it, so the text is there for the next reader as soon as
// this returns.
void Write(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// Collects the error records published while it lives.
class Records : public MPublishErrorBase
{
public:
    // The old publisher is kept by the initializer before the body overwrites the global pointer.
    // The destructor puts it back, so nested instances have to end in reverse order of their
    // creation.
    Records() : mPrevious(MError::pPublishError) { MError::pPublishError = this; }
    ~Records() override { MError::pPublishError = mPrevious; }
    // Copies the message into a string, so the record stays valid whatever happens to the caller's
    // buffer afterwards.
    void Publish(ERROR_LEVEL level, const char* message) override { texts.emplace_back(level, message); }
    std::vector<std::pair<ERROR_LEVEL, std::string>> texts;

private:
    MPublishErrorBase* mPrevious;
};

// A data window reduced to its configuration model.
class TestWindow : public WorkspaceWindow
{
public:
    // The parameters share their names with the members: inside an initializer's parentheses the
    // parameter is meant. The columns start as the default titles of the kind, so a new window has
    // a layout to save before a test changes anything.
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
    // Saving into a workspace also moves the window there: file and section now name the place
    // just written, with the index as a decimal section name. Index 1 gives section "1", which
    // matches the key 1 in the [DataWindow] list.
    void SaveWindowConfigData(BaseIniFile& ini, int index, const std::string& fileName) override
    {
        file = fileName;
        section = std::to_string(index);
        SaveAllConfigData(ini, section, {"Velmora.exe", kind}, config);
    }
    // Saves the window on its own and leaves file and section alone, so the window keeps its place
    // in the workspace. The :: is needed, since the plain name would find the member overloads and
    // not the free function.
    std::string SaveWindowConfigData(BaseIniFile& ini) override
    {
        return ::SaveWindowConfigData(ini, {"Velmora.exe", kind}, config);
    }
    // The section name is derived from the kind by the same TemplateSection call that
    // CreateMDIChild uses for reading, so a template saved here is found when a window of that
    // kind is created.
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
    // Counts the calls of BringToFront, which lets a test tell windows that were raised from
    // windows that were opened again.
    int fronted = 0;
    WindowConfiguration config;
};

class TestHost : public WorkspaceHost
{
public:
    // Accepts kinds 0 to 3 and answers false for others without adding a window; a configuration
    // line such as 1=9 therefore opens nothing. Handles are incremented before use, so the first
    // window gets 101 and none gets 0, the value FindGrid returns for no match.
    bool CreateMDIChild(int32_t kind, const std::string& fileName, const std::string& section,
                        bool useTemplate) override
    {
        if (kind < 0 || kind > 3)
            return false;
        auto window = std::make_unique<TestWindow>(kind, fileName, section, ++lastHandle);
        BaseIniFile ini(fileName);
        SetAllConfigData(ini, section, VLXWorkspaceManager::TemplateSection(static_cast<ChildType>(kind)),
                         useTemplate, window->config);
        // The vector holds pointers, so a window keeps its address when the vector grows.
        // References from Window() stay valid until that window is closed.
        windows.push_back(std::move(window));
        return true;
    }
    // Non-owning pointers in order of creation. That order becomes the numbering in a saved
    // workspace: the first window is section 0, the second section 1.
    std::vector<WorkspaceWindow*> DataWindows() override
    {
        std::vector<WorkspaceWindow*> result;
        for (auto& window : windows)
            result.push_back(window.get());
        return result;
    }
    // The window created last counts as the active one; without windows the answer is null.
    WorkspaceWindow* ActiveDataWindow() override { return windows.empty() ? nullptr : windows.back().get(); }
    void CloseDataWindow(WorkspaceWindow* window) override
    {
        // Destroys the window, so pointers and references to it end here. A pointer that is not in
        // the list removes nothing.
        std::erase_if(windows, [window](const auto& w) { return w.get() == window; });
    }
    // at() throws on an index without a window, which fails the test in place of reading past the
    // end.
    TestWindow& Window(size_t i) { return *windows.at(i); }

    std::vector<std::unique_ptr<TestWindow>> windows;
    HWND lastHandle = 100;
};

// Members are destroyed in reverse order, so the order here matters: the manager refers to the
// host and goes first, and the folder goes last, when nothing uses its files any more.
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
    // The section names "x" and "y" are placeholders: the save below replaces them with the
    // window's index, and the checks after it rely on that.
    host.CreateMDIChild(ChildTradeAllocation, "", "x", true);
    host.CreateMDIChild(ChildCommandHistory, "", "y", true);
    // Valid until CloseWorkspace below empties the host, so the checks on this reference come
    // before that call.
    TestWindow& trades = host.Window(0);
    // The flag of a sort column is written as a number in parentheses: {"Quantity", false} becomes
    // Quantity(0); and a true flag becomes (1).
    trades.config.Sort = {{"Quantity", false}};
    trades.config.WindowTitle = "BroadcastTradeAllocation Data Window: 1";
    trades.config.Position = WindowPosition{0, 0, 400, 900};
    host.Window(1).config.WindowTitle = "CommandHistory Command History Window: 2";
    host.Window(1).config.Position = WindowPosition{40, 40, 300, 700};
    {
        // The inner scope ends this ini before the manager opens the same file, and Flush has put
        // both keys on disk by then.
        BaseIniFile templates(dir / "t.wrk");
        templates.SetKeyValue("TradeTemplate", "Sort", "Quantity(0);");
        templates.SetKeyValue("TradeTemplate", "SortCount", "1");
        templates.Flush();
    }
    // Takes the trade template over from another file. The save below must carry it into w.wrk,
    // and the reload must bring the same two lines back.
    manager.SetCustomData(dir / "t.wrk");

    const std::string path = dir / "w.wrk";
    // The answer has to be queued before the command, which asks for a file name while it runs.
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
    // Each search starts where the previous part was found, so a part that exists but stands too
    // early in the file fails as well. In the list, 0=0 and 1=3 read as window index = kind:
    // window 0 is of kind 0 and window 1 of kind 3.
    size_t at = 0;
    for (const char* part : order)
    {
        const auto found = text.find(part, at);
        ASSERT_NE(found, std::string::npos) << part << "\n---\n" << text;
        at = found;
    }
    // No agreement template was loaded, and a kind without template lines gets no section.
    EXPECT_EQ(text.find("AgreementTemplate"), std::string::npos);
    // Each window's configuration is its section of the workspace now.
    EXPECT_EQ(trades.section, "0");
    EXPECT_EQ(trades.file, path);
    // The name drops the folder and the extension: <folder>/w.wrk is shown as w.
    EXPECT_EQ(manager.GetCurrentWorkspaceName(), " - Workspace: w");

    // Closing has to clear the windows and the templates too; otherwise the reload could pass on
    // what was left in memory.
    manager.CloseWorkspace();
    EXPECT_TRUE(host.windows.empty());
    EXPECT_TRUE(manager.IsEmpty());
    EXPECT_TRUE(manager.GetTemplateMgr(ChildTradeAllocation)->GetLines().empty());

    manager.LoadWorkspace(path);
    ASSERT_EQ(host.windows.size(), 2u);
    EXPECT_EQ(host.Window(0).config.WindowTitle, "BroadcastTradeAllocation Data Window: 1");
    EXPECT_EQ(host.Window(1).kind, ChildCommandHistory);
    EXPECT_EQ(host.Window(1).section, "1");
    // The two lines are Sort and SortCount from t.wrk, which have now passed through w.wrk.
    EXPECT_EQ(manager.GetTemplateMgr(ChildTradeAllocation)->GetLines().size(), 2u);
    // Titles are matched with case: the exact title gives the window's handle, and the same title
    // with a lower-case start gives 0.
    EXPECT_EQ(manager.FindGrid("CommandHistory Command History Window: 2"), host.Window(1).handle);
    EXPECT_EQ(manager.FindGrid("commandhistory Command History Window: 2"), HWND(0));

    // Loading the same file again brings its windows to the front.
    EXPECT_TRUE(manager.LoadConfiguration(path));
    // Still two windows, so the second load created none; the raised counter shows that the
    // existing ones were used.
    EXPECT_EQ(host.windows.size(), 2u);
    EXPECT_EQ(host.Window(0).fronted, 1);
}

// Covers which application names and window lists are accepted when a file is loaded, and which of
// the two refusal boxes appears otherwise.
TEST_F(WorkspaceFixture, SaveWithoutWindowsAndApplicationName)
{
    const std::string path = dir / "empty.wrk";
    // The file exists with another name in it. The save replaces the content as a whole, and with
    // no windows and no templates the application section is what remains.
    Write(path, "[Application]\nName=old\n");
    prompt.AnswerFile(path);
    ASSERT_TRUE(manager.SaveCurrentWorkspaceAs());
    EXPECT_EQ(Read(path), "[Application]\nName=Velmora.exe\n");
    manager.CloseWorkspace();
    // An empty workspace is valid: it becomes the current one, without windows and without a box.
    manager.LoadWorkspace(path);
    EXPECT_EQ(manager.GetCurrentWorkspace(), path);
    EXPECT_TRUE(host.windows.empty());
    EXPECT_TRUE(prompt.MessageBoxes().empty());

    const std::string mixed = dir / "mixed.cfg";
    // The application name is compared without regard to case. In 5=1 the key is the section
    // number and the value the kind, so the list need not start at 0.
    Write(mixed, "[Application]\nName=vELMORA.EXE\n[DataWindow]\n5=1\n");
    EXPECT_TRUE(manager.LoadConfiguration(mixed));
    EXPECT_EQ(host.Window(0).kind, ChildAgreement); // a section without keys opens with defaults

    const std::string nameless = dir / "nameless.wrk";
    // A window list without an application name is refused before a window opens. A workspace was
    // open until here, so the refused load leaves the manager with none.
    Write(nameless, "[DataWindow]\n0=0\n");
    manager.LoadWorkspace(nameless);
    EXPECT_TRUE(manager.IsEmpty());
    ASSERT_EQ(prompt.MessageBoxes().size(), 1u);
    EXPECT_EQ(prompt.MessageBoxes()[0].caption, "Loading Velmora configuration file");
    EXPECT_EQ(prompt.MessageBoxes()[0].text,
              "The file: " + nameless + "\nis not a valid configuration file of Velmora application.");

    const std::string bad = dir / "bad.cfg";
    // The application name is right this time, but neither entry yields a window: x is not a kind,
    // and the host refuses 9 because kinds end at 3. This gives the second message, about the
    // content and not about the file type.
    Write(bad, "[Application]\nName=Velmora.exe\n[DataWindow]\n0=x\n1=9\n");
    EXPECT_FALSE(manager.LoadConfiguration(bad));
    EXPECT_EQ(prompt.MessageBoxes().back().text,
              "The file: " + bad +
                  "\ndoes not contain any valid window configuration for Velmora application.");
}

TEST_F(WorkspaceFixture, SaveQuestionAndFailedWrite)
{
    // Nothing has changed yet, so the caller may go on at once; no answer is queued for a
    // question.
    EXPECT_TRUE(manager.GetUserActionWhenWorkspaceChanged());
    const std::string path = dir / "q.wrk";
    host.CreateMDIChild(ChildAgreement, "", "a", true);
    prompt.AnswerFile(path);
    manager.SaveCurrentWorkspaceAs();
    const std::string saved = Read(path);

    // Cancel answers false and keeps the change pending, so the caller must stop. No answers true
    // and drops the pending mark. Yes depends on the write, as the rest of the test shows.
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
    // 17u << 20 is 17 * 1,048,576 = 17,825,792 characters, so this one title makes the workspace
    // too large to be written.
    host.Window(0).config.WindowTitle = std::string(17u << 20, 'x');
    prompt.AnswerMessageBox(IDYES);
    EXPECT_FALSE(manager.GetUserActionWhenWorkspaceChanged());
    EXPECT_TRUE(manager.IsChanged());
    EXPECT_EQ(Read(path), saved);
    // With a short title the same workspace can be written. The mark survived the failure, so the
    // question comes again and Yes now succeeds.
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
    // The folder "gone" is never created, so opening the file fails with "No such file or
    // directory".
    const std::string path = dir / "gone/w.wrk";
    prompt.AnswerFile(path);
    // Created after the setup and right before the save, so what it holds comes from this one
    // command.
    Records records;
    EXPECT_FALSE(manager.SaveCurrentWorkspaceAs());
    ASSERT_EQ(prompt.MessageBoxes().size(), 1u);
    // The box says "create" because there is no file at the path; saving over an existing one says
    // "overwrite". The box adds a full stop to the system's reason, the error record does not.
    EXPECT_EQ(prompt.MessageBoxes()[0].text,
              "Unable to create the workspace file!\n" + path + "\n\nNo such file or directory.");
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
    // The link text is relative, and the system resolves it against the folder of the link, not
    // against the working directory.
    std::filesystem::create_symlink("target.wrk", symbolic);
    const std::string hard = dir / "hard.wrk";
    // A second name for the same file. A save that wrote a new file and renamed it over one name
    // would split the two and leave old text under the other.
    std::filesystem::create_hard_link(target, hard);
    const std::string dangling = dir / "dangling.wrk";
    // The link leads to a file that does not exist yet, so saving over it has to create
    // created.wrk and leave the link as it is.
    std::filesystem::create_symlink("created.wrk", dangling);

    // With an explicit path no file name is asked for. The link checks run after each save, so a
    // save that replaced a link by a plain file is reported under its own path; the link count of
    // 2 shows that both hard names still share one file.
    for (const std::string& path : {symbolic, hard, dangling})
    {
        SCOPED_TRACE(path);
        ASSERT_TRUE(manager.SaveCurrentWorkspace(path));
        EXPECT_TRUE(std::filesystem::is_symlink(symbolic));
        EXPECT_TRUE(std::filesystem::is_symlink(dangling));
        EXPECT_EQ(std::filesystem::hard_link_count(target), 2u);
    }
    // Reads the files behind the links: created.wrk must now exist, and the old section must be
    // gone, so the text was replaced and not added to.
    for (const std::string& path : {target, hard, dir / "created.wrk"})
    {
        EXPECT_NE(Read(path).find("WindowTitle=Saved"), std::string::npos) << path;
        EXPECT_EQ(Read(path).find("[Old]"), std::string::npos) << path;
    }
    EXPECT_TRUE(prompt.MessageBoxes().empty());

    const std::string fifo = dir / "fifo.wrk";
    // Opening a fifo for writing normally waits for a reader, and there is none here. The save
    // must therefore recognise the file type without getting stuck in the open.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string toFifo = dir / "to-fifo.wrk";
    std::filesystem::create_symlink("fifo.wrk", toFifo);
    for (const std::string& path : {fifo, toFifo})
    {
        SCOPED_TRACE(path);
        EXPECT_FALSE(manager.SaveCurrentWorkspace(path));
        EXPECT_TRUE(std::filesystem::is_fifo(fifo));
        ASSERT_FALSE(prompt.MessageBoxes().empty());
        // The box names the path the user chose, also when that is a link and the fifo behind it
        // is the obstacle.
        EXPECT_EQ(prompt.MessageBoxes().back().text,
                  "Unable to overwrite the workspace file!\n" + path + "\n\nNot a regular file.");
    }
    EXPECT_TRUE(std::filesystem::is_symlink(toFifo));
}

namespace
{
constexpr const char* kOldText = "[Old]\nkey=1\n";
// The box of a configuration that could not be saved: it names the file and the reason.
bool IsConfigurationBox(const std::string& text, const std::string& file)
{
    // rfind with position 0 can match at the start alone, so it works as a starts-with test. Both
    // first lines are accepted, depending on whether the file existed, and the reason is not
    // compared because it differs from case to case.
    return (text.rfind("Unable to overwrite the existing configuration file!\n", 0) == 0 ||
            text.rfind("Unable to create the configuration file!\n", 0) == 0) &&
           text.find("\n" + file + "\n\n") != std::string::npos && text.size() > file.size() + 50 &&
           text.back() == '.';
}

// Uses lstat, so a link is described itself and not the file it leads to. A failed call is
// recorded as a test failure, and the zeroed structure is returned. The word struct is needed
// because stat is also the name of a function.
struct stat StatOf(const std::string& path)
{
    struct stat info
    {
    };
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info;
}

// Whether a file holds a window configuration written by Save Window As, and nothing older.
bool HoldsTheWindow(const std::string& path)
{
    // The absence of the old section matters as much as the new text: it shows that the file was
    // replaced and not merged.
    const std::string text = Read(path);
    return text.find("[Application]\nName=Velmora.exe\n") != std::string::npos &&
           text.find("WindowTitle=Saved") != std::string::npos && text.find("[Old]") == std::string::npos;
}
} // namespace

// Save Window As replaces the chosen file through the ini's write-back, as Save Workspace does:
// a link keeps leading to its file, a hard-linked file stays one file, the mode stays; what is
// not a regular file, or what the user may not write (read-only, another user's), is left as it
// is, with the box and a false result.
TEST_F(WorkspaceFixture, SaveWindowAsKeepsWhatTheIniRulesKeep)
{
    // Root can change owners and make device nodes, but permission bits do not stop it. When the
    // test runs as root, the saves are therefore done in a child as an ordinary user; otherwise
    // the cases that need both are skipped.
    const bool root = ::geteuid() == 0;
    constexpr uid_t kUser = 65533;
    // mkdtemp makes the folder accessible to its owner alone. The child's other user has to create
    // files in it, so it is opened to all.
    ASSERT_EQ(::chmod(dir.path.c_str(), 0777), 0);
    host.CreateMDIChild(ChildAgreement, "", "a", true);
    host.Window(0).config.WindowTitle = "Saved";
    // Makes a file with the old text. The mode is set by a separate chmod because the umask would
    // cut bits from a mode given at creation, and the owner is changed when root runs the test.
    const auto file = [&](const std::string& name, mode_t mode, uid_t owner)
    {
        Write(dir / name, kOldText);
        EXPECT_EQ(::chmod((dir / name).c_str(), mode), 0);
        if (root)
        {
            EXPECT_EQ(::chown((dir / name).c_str(), owner, owner), 0);
        }
    };
    // The user the saves run as: the owner expected on the files written, whether they existed
    // before or are created by the save.
    const uid_t me = root ? kUser : ::geteuid();
    file("shared.cfg", 0644, me);
    // The mode 0640 differs from the other files, so the check after the save shows that the mode
    // of the link's target was kept.
    file("target.cfg", 0640, me);
    std::filesystem::create_symlink("target.cfg", dir / "symbolic.cfg");
    file("first.cfg", 0644, me);
    std::filesystem::create_hard_link(dir / "first.cfg", dir / "second.cfg");
    std::filesystem::create_symlink("created.cfg", dir / "dangling.cfg");
    ASSERT_EQ(::mkfifo((dir / "fifo.cfg").c_str(), 0666), 0);
    std::filesystem::create_symlink("fifo.cfg", dir / "to-fifo.cfg");
    // Owned by the saving user but without a write bit, while root.cfg below is writable by its
    // owner, who is somebody else. The two cover different reasons for a refused write.
    file("frozen.cfg", 0444, me);
    file("root.cfg", 0644, 0);
    if (root)
    {
        // Character device 1,3 is the null device on Linux. Writing to it would succeed and lose
        // the data, so the save has to refuse it by its type.
        ASSERT_EQ(::mknod((dir / "null.cfg").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
    }
    // Expected modes follow one rule: a file that existed keeps its own, one created by the save
    // gets 0600. Choosing symbolic.cfg, for example, must leave the window in target.cfg with
    // 0640, and choosing dangling.cfg must create created.cfg with 0600.
    const struct
    {
        const char* chosen;
        const char* written; // the name that holds the window afterwards; null: none
        mode_t mode;         // of the file written, or of the chosen file left as it was; 0: not a file
        bool asUser;         // needs root to be made and a user who is not root
    } cases[] = {
        {"shared.cfg", "shared.cfg", 0644, false}, {"symbolic.cfg", "target.cfg", 0640, false},
        {"second.cfg", "first.cfg", 0644, false},  {"dangling.cfg", "created.cfg", 0600, false},
        {"new.cfg", "new.cfg", 0600, false},       {"fifo.cfg", nullptr, 0, false},
        {"to-fifo.cfg", nullptr, 0, false},        {"null.cfg", nullptr, 0, true},
        {"frozen.cfg", nullptr, 0444, true},       {"root.cfg", nullptr, 0644, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.chosen);
        if (c.asUser && !root)
            continue;
        const std::string chosen = dir / c.chosen;
        // 0: as expected; 1: the wrong result; 2: the wrong boxes; -1: blocked.
        const int result = InChild(
            [&]
            {
                // The answer is queued and used inside the child, so the parent's prompt stays as
                // it was. Each case thus starts with an empty list of boxes, which the test for
                // exactly one box below relies on.
                prompt.AnswerFile(chosen);
                const bool saved = manager.SaveWindow();
                // The result must be true exactly when the table names a file that is to hold the
                // window afterwards.
                if (saved != (c.written != nullptr))
                    return 1;
                const auto& boxes = prompt.MessageBoxes();
                if (c.written != nullptr)
                    return boxes.empty() ? 0 : 2;
                return boxes.size() == 1 && IsConfigurationBox(boxes[0].text, chosen) &&
                               boxes[0].caption == "Error - Saving Window As" &&
                               boxes[0].flags == unsigned(MB_OK | MB_ICONERROR)
                           ? 0
                           : 2;
            },
            root ? kUser : 0);
        EXPECT_EQ(result, 0);
        // The files are checked in the parent, since the child passes back just its code. For root
        // this also means that file modes do not get in the way of reading.
        if (c.written != nullptr)
        {
            EXPECT_TRUE(HoldsTheWindow(dir / c.written)) << Read(dir / c.written);
            EXPECT_EQ(StatOf(dir / c.written).st_mode & 07777, c.mode);
            EXPECT_EQ(StatOf(dir / c.written).st_uid, me);
        }
        else if (c.mode != 0)
        {
            // Mode 0 marks entries that are not regular files and keeps them from this read:
            // opening a fifo for reading would wait for a writer.
            EXPECT_EQ(Read(chosen), kOldText);
            EXPECT_EQ(StatOf(chosen).st_mode & 07777, c.mode);
        }
    }
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "symbolic.cfg"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "dangling.cfg"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "to-fifo.cfg"));
    EXPECT_TRUE(std::filesystem::is_fifo(dir / "fifo.cfg"));
    if (root)
    {
        EXPECT_TRUE(std::filesystem::is_character_file(dir / "null.cfg"));
        // The device numbers show that the node is still the one made above.
        EXPECT_EQ(StatOf(dir / "null.cfg").st_rdev, makedev(1, 3));
    }
    // second.cfg was the name chosen. The same inode and a link count of 2 show that the save
    // wrote into the shared file, and the last check reads the result under the chosen name.
    EXPECT_EQ(StatOf(dir / "second.cfg").st_ino, StatOf(dir / "first.cfg").st_ino);
    EXPECT_EQ(StatOf(dir / "first.cfg").st_nlink, 2u);
    EXPECT_TRUE(HoldsTheWindow(dir / "second.cfg"));
}

// On a full disk every command that writes a file the user chose or owns keeps the old file
// whole, says so and keeps its changes pending; once there is room again they are written.
TEST_F(WorkspaceFixture, SavesOnAFullDiskKeepTheOldFilesAndSaySo)
{
    const std::string folder = dir / "disk";
    std::filesystem::create_directory(folder);
    // A separate small file system on the folder lets the test run out of space without touching
    // the rest of the machine.
    SmallDisk disk(folder, "256k");
    if (!disk.IsMounted())
        GTEST_SKIP() << "mounting a small disk needs root";
    host.CreateMDIChild(ChildAgreement, "", "a", true);
    host.Window(0).config.WindowTitle = "Before";
    host.Window(0).config.Sort = {{"A", true}};
    const std::string workspace = folder + "/w.wrk";
    const std::string configuration = folder + "/w.cfg";
    prompt.AnswerFile(workspace);
    // Both files are written while there is room. Their content is the reference that the failing
    // commands must leave unchanged.
    ASSERT_TRUE(manager.SaveCurrentWorkspaceAs());
    prompt.AnswerFile(configuration);
    ASSERT_TRUE(manager.SaveWindow());
    const std::string savedWorkspace = Read(workspace);
    const std::string savedConfiguration = Read(configuration);
    ASSERT_NE(savedConfiguration.find("WindowTitle=Before"), std::string::npos);
    ASSERT_TRUE(prompt.MessageBoxes().empty());

    // From here until Free, a write that needs space fails.
    ASSERT_TRUE(disk.Fill());
    host.Window(0).config.WindowTitle = "After";
    // The title is changed directly in the window's configuration, which the manager does not see,
    // so the change is reported by hand.
    manager.SetChanges();
    Records records;
    // The three commands share the same checks, so each is wrapped as a function returning its
    // result. Saving a template writes into the workspace file, which is why its box names the
    // workspace under a caption of its own.
    const struct
    {
        const char* command;
        std::function<bool()> run; // the command's result
        std::string box;
        const char* caption;
    } commands[] = {
        {"Save Workspace", [&] { return manager.SaveCurrentWorkspace(); },
         "Unable to overwrite the workspace file!\n" + workspace + "\n\nNo space left on device.",
         "Error - Saving Workspace"},
        {"Save Window As",
         [&]
         {
             // Queued when the command runs and not while the table is built, so the answer cannot
             // be taken by the command before it.
             prompt.AnswerFile(configuration);
             return manager.SaveWindow();
         },
         "Unable to overwrite the existing configuration file!\n" + configuration +
             "\n\nNo space left on device.",
         "Error - Saving Window As"},
        {"Save Window As Template",
         [&]
         {
             // The command returns nothing; the fixed false lets it pass the common check, and its
             // failure is judged by the box and the files.
             manager.SaveWindowAsTemplate();
             return false;
         },
         "Unable to overwrite the workspace file!\n" + workspace + "\n\nNo space left on device.",
         "Error - Saving Window As Template"},
    };
    for (const auto& c : commands)
    {
        SCOPED_TRACE(c.command);
        // Boxes add up over the loop, so each command is measured against the count before it: one
        // more, not one in total.
        const std::size_t boxes = prompt.MessageBoxes().size();
        EXPECT_FALSE(c.run());
        ASSERT_EQ(prompt.MessageBoxes().size(), boxes + 1);
        EXPECT_EQ(prompt.MessageBoxes().back().text, c.box);
        EXPECT_EQ(prompt.MessageBoxes().back().caption, c.caption);
        // Both files are compared after each command, which also catches a save that damages the
        // file it was not meant to touch.
        EXPECT_EQ(Read(workspace), savedWorkspace);
        EXPECT_EQ(Read(configuration), savedConfiguration);
        EXPECT_TRUE(manager.IsChanged());
    }
    // One record for each failed write, naming the file and the cause.
    ASSERT_EQ(records.texts.size(), 3u);
    for (const auto& record : records.texts)
        EXPECT_NE(record.second.find("No space left on device"), std::string::npos) << record.second;
    std::vector<std::string> names;
    // The listing shows that the failed saves left no temporary files behind. A directory is
    // iterated in no fixed order, so the names are sorted before the comparison.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".filler", "w.cfg", "w.wrk"}));

    disk.Free();
    // One save now writes what the failures kept pending: the new title, and the template as well,
    // which stayed in memory although its own write had failed.
    ASSERT_TRUE(manager.SaveCurrentWorkspace());
    EXPECT_FALSE(manager.IsChanged());
    const std::string written = Read(workspace);
    EXPECT_NE(written.find("WindowTitle=After"), std::string::npos);
    EXPECT_NE(written.find("[AgreementTemplate]\nSort=A(1);"), std::string::npos);
    // The configuration file is not part of the workspace, so it needs its own command to be
    // brought up to date.
    prompt.AnswerFile(configuration);
    ASSERT_TRUE(manager.SaveWindow());
    EXPECT_NE(Read(configuration).find("WindowTitle=After"), std::string::npos);
}

// Replacing a workspace does not read it: a file the user may write but not read, or one past
// the reader's size, is replaced by Save Workspace, keeping its mode.
TEST_F(WorkspaceFixture, SaveWorkspaceReplacesWhatItCannotRead)
{
    const bool root = ::geteuid() == 0;
    constexpr uid_t kUser = 65533;
    // The child's user needs to write in this folder, which mkdtemp gave to its owner alone.
    ASSERT_EQ(::chmod(dir.path.c_str(), 0777), 0);
    host.CreateMDIChild(ChildAgreement, "", "a", true);
    host.Window(0).config.WindowTitle = "Saved";
    const struct
    {
        const char* name;
        mode_t mode;
        std::uintmax_t size; // made sparse to this size; 0: the old text alone
        bool asUser;         // needs a user who is not root, who may not read the file
    } cases[] = {
        {"unreadable.wrk", 0200, 0, true},
        {"huge.wrk", 0644, MemIniFile::kMaxFileSize + 1, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (c.asUser && !root)
            continue;
        const std::string path = dir / c.name;
        Write(path, kOldText);
        // Extends the old text with zero bytes up to the size; on file systems with sparse files
        // this takes hardly any disk space.
        if (c.size != 0)
            std::filesystem::resize_file(path, c.size);
        ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
        // Gives the file to the child's user. As owner with mode 0200 that user may write the file
        // but not read it.
        if (root)
        {
            ASSERT_EQ(::chown(path.c_str(), kUser, kUser), 0);
        }
        // 0: saved without a box; 1: not saved; 2: a box; -1: blocked.
        const int result = InChild(
            [&]
            {
                // Runs in the child, so a box from one case is not counted in the next.
                if (!manager.SaveCurrentWorkspace(path))
                    return 1;
                return prompt.MessageBoxes().empty() ? 0 : 2;
            },
            root ? kUser : 0);
        EXPECT_EQ(result, 0);
        // Checked before the chmod below, which would hide a mode changed by the save.
        EXPECT_EQ(StatOf(path).st_mode & 07777, c.mode);
        if (!root)
            ::chmod(path.c_str(), 0600);
        const std::string text = Read(path);
        // The huge file was larger than this, so a small size proves that the old bytes were cut
        // off and not just overwritten at the start.
        EXPECT_LT(text.size(), 1000000u);
        EXPECT_NE(text.find("WindowTitle=Saved"), std::string::npos);
        EXPECT_EQ(text.find("[Old]"), std::string::npos);
    }
}

// Save Workspace As Default writes the default into the user's ini at once: when that cannot
// be written the user is told, and the key stays pending until the ini can be written.
TEST_F(WorkspaceFixture, SaveAsDefaultSaysWhenTheUsersIniCannotBeWritten)
{
    const std::string programDir = dir / "program";
    const std::string moved = dir / "away";
    std::filesystem::create_directory(programDir);
    // Set before the lookup is built, so that the settings files are looked for in the test's own
    // program folder. It is taken back at the end because other tests share the process.
    ExecutablePath::Override(programDir + "/velmora");
    Write(programDir + "/Velmora.ini", "[VelmoraConfig]\nHostNameList=vlx\nPortList=7001\n");
    host.CreateMDIChild(ChildAgreement, "", "a", true);
    const std::string workspace = dir / "w.wrk";
    prompt.AnswerFile(workspace);
    ASSERT_TRUE(manager.SaveCurrentWorkspaceAs());
    {
        // The scope ends the lookup before the path is reset. The manager holds a pointer to it,
        // so the pointer has to be cleared before the closing brace.
        IniLookup lookup(kApplicationNames, kUserNames, true);
        ASSERT_TRUE(lookup.SetUserIni("U1"));
        manager.SetIniLookup(&lookup);
        const std::string userIni = lookup.GetUserIniPath();
        ASSERT_FALSE(userIni.empty());

        // Read back while the lookup is still alive: the key must be on disk without waiting for a
        // logout.
        manager.SaveWorkspaceAsDefault();
        EXPECT_TRUE(prompt.MessageBoxes().empty());
        EXPECT_NE(Read(userIni).find("DefaultWorkspace=" + workspace + "\n"), std::string::npos);

        // The user's ini's folder is gone: the box, and the key pending.
        Write(userIni, "[VelmoraConfig]\nDefaultWorkspace=\n");
        // The user's ini was just reset to an empty default. Moving the whole folder away makes
        // its path invalid, and the known content travels with it for the comparison later.
        std::filesystem::rename(programDir, moved);
        Records records;
        manager.SaveWorkspaceAsDefault();
        ASSERT_EQ(prompt.MessageBoxes().size(), 1u);
        EXPECT_EQ(prompt.MessageBoxes()[0].text,
                  "Unable to save the default workspace into the settings file!\n");
        EXPECT_EQ(prompt.MessageBoxes()[0].caption, "Error - Saving Workspace As Default");
        EXPECT_EQ(records.texts.size(), 1u);
        // The key is still marked as changed, which is what lets the later logout write it.
        EXPECT_TRUE(lookup.ReturnIni("DefaultWorkspace")->IsChanged());
        std::filesystem::rename(moved, programDir);
        // Putting the folder back writes nothing by itself: the file still has the reset content.
        // The logout then stores the pending key.
        EXPECT_EQ(Read(userIni), "[VelmoraConfig]\nDefaultWorkspace=\n");
        lookup.Logout();
        EXPECT_NE(Read(userIni).find("DefaultWorkspace=" + workspace + "\n"), std::string::npos);
        // Detaches the manager while the lookup still exists, so no pointer to a destroyed object
        // remains.
        manager.SetIniLookup(nullptr);
    }
    ExecutablePath::Override("");
}

TEST_F(WorkspaceFixture, OpenWorkspaceAndWindowsAndTemplates)
{
    // The doubled extension checks the displayed name: both .wrk endings are dropped, and Report
    // remains.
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
    // One window as before: the open workspace was neither closed nor loaded a second time.
    EXPECT_EQ(host.windows.size(), 1u);
    EXPECT_EQ(prompt.FileRequests().back().title, "Open Workspace");
    EXPECT_EQ(prompt.FileRequests().back().filter, "Workspace files (*.wrk)|*.WRK");

    // A window saved into a configuration file and opened again.
    const std::string cfg = dir / "one.cfg";
    prompt.AnswerFile(cfg);
    EXPECT_TRUE(manager.SaveWindow());
    // The window has no position, so no position keys are written; in the layout test a window
    // with a position gets Left, Top, Height and Width.
    EXPECT_EQ(Read(cfg).find("Left="), std::string::npos);
    prompt.AnswerFile(cfg);
    manager.OpenWindow();
    // The configuration's window is added to the one already open, and the workspace counts as
    // changed because its set of windows differs from the file.
    EXPECT_EQ(host.windows.size(), 2u);
    EXPECT_TRUE(manager.IsChanged());

    // Save as template goes into the workspace file and the kind's manager.
    manager.SaveWindowAsTemplate();
    EXPECT_NE(Read(path).find("[AllocationKeyTemplate]\nSort=A(1);"), std::string::npos);
    EXPECT_FALSE(manager.GetTemplateMgr(ChildAllocationKey)->GetLines().empty());

    // With no workspace, nothing is written.
    prompt.AnswerMessageBox(IDNO);
    // Opening the window left a pending change. Answering No drops it, so the workspace can be
    // closed without a write.
    ASSERT_TRUE(manager.GetUserActionWhenWorkspaceChanged());
    manager.CloseWorkspace();
    host.CreateMDIChild(ChildAllocationKey, "", "k", true);
    // Counts the entries of the test folder; a default-constructed directory_iterator is the end
    // of the range.
    const auto files = [this]
    {
        return std::distance(std::filesystem::directory_iterator(dir.path),
                             std::filesystem::directory_iterator());
    };
    const auto count = files();
    manager.SaveWindowAsTemplate();
    // Without a workspace the template still reaches the kind's manager in memory, while the
    // unchanged file count shows that no file was made for it.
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
    // Closed so that windows found later can come from the loads below and not from the setup.
    manager.CloseWorkspace();
    const std::string whole = Read(path);
    const std::size_t application = whole.find("[Application]\nName=Velmora.exe\n");
    const std::size_t list = whole.find("[DataWindow]\n");
    // The cut positions are computed from these offsets, so the test stops if either text is
    // missing.
    ASSERT_NE(application, std::string::npos);
    ASSERT_NE(list, std::string::npos);
    // [DataWindow] with its line end is 13 characters long. A cut at list + 13 therefore keeps the
    // bare heading, and one at list + 15 also keeps "0=" without its value. The first case drops
    // just the last byte of the file.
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
        // The same file name is reused, and its old content is replaced for each cut.
        Write(path2, text);
        const std::size_t boxes = prompt.MessageBoxes().size();
        manager.LoadWorkspace(path2);
        EXPECT_TRUE(manager.IsEmpty());
        EXPECT_TRUE(host.windows.empty());
        ASSERT_EQ(prompt.MessageBoxes().size(), boxes + 1);
        EXPECT_EQ(prompt.MessageBoxes().back().text,
                  "The file: " + path2 + "\nis not a valid configuration file of Velmora application.");
        // A refused workspace is left byte for byte as it was, so the user still has what remains
        // of it.
        EXPECT_EQ(Read(path2), text);
        // Resets the manager, so each cut is loaded from the same state.
        manager.CloseWorkspace();
    }
    // The uncut file still loads with both windows, so the refusals came from the cuts; the
    // comparison after it shows that loading does not rewrite the file.
    manager.LoadWorkspace(path);
    EXPECT_EQ(host.windows.size(), 2u);
    EXPECT_EQ(Read(path), whole);
}

// The folder is the text before the last slash, without that slash. The root keeps its slash, as
// in /Daily.wrk, and a path without a slash has an empty folder.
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
