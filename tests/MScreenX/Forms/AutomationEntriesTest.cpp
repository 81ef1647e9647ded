/*
 * Drives grid windows from outside in two ways: through exported functions found by name and
 * called on a form, and through text lines sent over a Unix socket. The fixture supplies the
 * configuration and titles that the windows are opened with, and Lookup turns an export name into
 * a typed function pointer. For the socket, a small client sends a line and pumps Qt events until
 * the expected ending arrives, because client and server share one process.
 */
#include "AutomationSocket.h"
#include "BaseGridExports.h"
#include "QtTestApplication.h"
#include "ScriptedPromptResponder.h"
#include "TBaseGridForm.h"
#include "TestFiles.h"
#include "ViewTestRecord.h"
#include "WindowLayer.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace
{
// Each window gets a new RowView of its own. The cast in View() is valid only while that RowView
// is still the form's data source.
class AutomatedGrid : public TBaseGridForm
{
public:
    AutomatedGrid(TitleManager* titles, BaseGridConfig* config)
        : TBaseGridForm(nullptr, new RowView("ViewRow"), titles, config)
    {
    }
    RowView& View() { return *static_cast<RowView*>(GetDataSource()); }
};

// The windows receive raw pointers to config and titles. They are locals of the test bodies, so
// they are destroyed before these members are.
class AutomationEntriesTest : public ::testing::Test
{
protected:
    AutomationEntriesTest()
    {
        config.ConfigFile = dir / "a.ini";
        config.Section = "W";
        config.WindowTitle = "ViewRow Data Window: 1";
        // A throwaway view, needed only to read the column titles from.
        RowView probe;
        titles = std::make_unique<TitleManager>(probe.GetTitleFormat().get_Titles(), "ViewTitles");
    }
    // Returns a window already filled with the given rows. The third field is ten times the id, so
    // id 2 carries 20.
    std::unique_ptr<AutomatedGrid> Open(const std::vector<std::pair<int32_t, std::string>>& rows)
    {
        auto window = std::make_unique<AutomatedGrid>(titles.get(), &config);
        for (const auto& [id, name] : rows)
            window->View().AddDataCopy(ViewRow(id, name, id * 10));
        // SendMessage returns only after the window has handled the message, so this has to come
        // after the rows are added and before the window is handed out.
        SendMessage(window->Handle(), WM_APP + 1, 0, 0);
        return window;
    }
    // The cast checks nothing: the caller must name the exact signature of the export. EXPECT is
    // used because ASSERT cannot be used in a function that returns a value.
    template <typename Function> Function Lookup(const char* name)
    {
        void* symbol = dlsym(RTLD_DEFAULT, name);
        EXPECT_NE(symbol, nullptr) << name;
        return reinterpret_cast<Function>(symbol);
    }

    TempDir dir;
    BaseGridConfig config;
    std::unique_ptr<TitleManager> titles;
};

using UpdateEntry = void (*)(TBaseGridForm*, TAction*);
using ExecuteEntry = void (*)(TBaseGridForm*, void*);

// Sends lines to the automation socket and collects its answers.
class AutomationClient
{
public:
    explicit AutomationClient(const std::string& path)
    {
        mSocket = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The structure was zeroed and at most size - 1 bytes are copied, so the path stays
        // terminated.
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        EXPECT_EQ(connect(mSocket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        // Set only after connecting, so that connect itself may block. From here on recv returns
        // at once when nothing has arrived, which lets Ask keep the event loop running.
        fcntl(mSocket, F_SETFL, O_NONBLOCK);
    }
    ~AutomationClient() { close(mSocket); }
    // Collects data until it ends with the given text or five seconds have passed, then returns
    // whatever came. The ending must not fit a partial answer: for "OK\nTEXT 1\n1\n" the caller
    // passes "\n1\n", since "1\n" would already match after the length line.
    std::string Ask(const std::string& line, const std::string& end)
    {
        // MSG_NOSIGNAL turns a write to a closed connection into an error return instead of a
        // SIGPIPE that would end the test program.
        send(mSocket, line.data(), line.size(), MSG_NOSIGNAL);
        std::string received;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < deadline &&
               (received.size() < end.size() ||
                received.compare(received.size() - end.size(), end.size(), end) != 0))
        {
            // Without this the server side would get no chance to read the line and answer, as it
            // runs in the same process.
            QCoreApplication::processEvents();
            char buffer[512];
            const ssize_t count = recv(mSocket, buffer, sizeof buffer, 0);
            if (count > 0)
                received.append(buffer, static_cast<std::size_t>(count));
            else
                usleep(1000);
        }
        return received;
    }

private:
    int mSocket = -1;
};
} // namespace

TEST_F(AutomationEntriesTest, EveryExportResolvesByNameInTheExecutable)
{
    // The order is part of the check: entry i must be the function whose name stands at index i of
    // kBaseGridExportNames. A new export therefore has to go to the same place in both tables.
    const void* const expected[kBaseGridExportCount] = {
        reinterpret_cast<const void*>(&BaseGrid_RefreshScreen),
        reinterpret_cast<const void*>(&BaseGrid_GotoRow),
        reinterpret_cast<const void*>(&BaseGrid_DynamicLink),
        reinterpret_cast<const void*>(&BaseGrid_SaveWindowConfigData),
        reinterpret_cast<const void*>(&BaseGrid_SaveWindowConfigData1),
        reinterpret_cast<const void*>(&BaseGrid_SaveWindowAsTemplate),
        reinterpret_cast<const void*>(&BaseGrid_GetChildSection),
        reinterpret_cast<const void*>(&BaseGrid_GetConfigFileName),
        reinterpret_cast<const void*>(&BaseGrid_IsChildClosed),
        reinterpret_cast<const void*>(&BaseGrid_PrintActionExecute),
        reinterpret_cast<const void*>(&BaseGrid_PrintActionUpdate),
        reinterpret_cast<const void*>(&BaseGrid_ExportActionExecute),
        reinterpret_cast<const void*>(&BaseGrid_ExportActionUpdate),
        reinterpret_cast<const void*>(&BaseGrid_SortActionExecute),
        reinterpret_cast<const void*>(&BaseGrid_SortActionUpdate),
        reinterpret_cast<const void*>(&BaseGrid_FilterActionExecute),
        reinterpret_cast<const void*>(&BaseGrid_FilterActionUpdate),
        reinterpret_cast<const void*>(&BaseGrid_HideColumnsActionExecute),
        reinterpret_cast<const void*>(&BaseGrid_HideColumnsActionUpdate),
        reinterpret_cast<const void*>(&BaseGrid_EditColumnPropertiesActionExecute),
        reinterpret_cast<const void*>(&BaseGrid_EditColumnPropertiesActionUpdate),
        reinterpret_cast<const void*>(&BaseGrid_SearchActionExecute),
        reinterpret_cast<const void*>(&BaseGrid_SearchColumnActionExecute),
        reinterpret_cast<const void*>(&BaseGrid_SearchActionUpdate),
        reinterpret_cast<const void*>(&BaseGrid_EditWindowTitleActionExecute),
        reinterpret_cast<const void*>(&BaseGrid_SetQuickFilterActionExecute),
        reinterpret_cast<const void*>(&BaseGrid_SetQuickFilterActionUpdate),
        reinterpret_cast<const void*>(&BaseGrid_SetHavingFilterActionExecute),
        reinterpret_cast<const void*>(&BaseGrid_SetGreaterQuickFilterActionExecute),
        reinterpret_cast<const void*>(&BaseGrid_SetGreaterQuickFilterActionUpdate),
        reinterpret_cast<const void*>(&BaseGrid_SetLowerQuickFilterActionExecute),
        reinterpret_cast<const void*>(&BaseGrid_SetLowerQuickFilterActionUpdate),
        reinterpret_cast<const void*>(&BaseGrid_SetFilterNegationActionExecute),
        reinterpret_cast<const void*>(&BaseGrid_SetFilterNegationActionUpdate),
        reinterpret_cast<const void*>(&BaseGrid_RemoveColumnFilterActionExecute),
        reinterpret_cast<const void*>(&BaseGrid_RemoveColumnFilterActionUpdate),
        reinterpret_cast<const void*>(&BaseGrid_SetQuickSortAscActionExecute),
        reinterpret_cast<const void*>(&BaseGrid_SetQuickSortAscActionUpdate),
        reinterpret_cast<const void*>(&BaseGrid_SetQuickSortDescActionExecute),
        reinterpret_cast<const void*>(&BaseGrid_SetQuickSortDescActionUpdate),
        reinterpret_cast<const void*>(&BaseGrid_RemoveColumnSortActionExecute),
        reinterpret_cast<const void*>(&BaseGrid_RemoveColumnSortActionUpdate),
        reinterpret_cast<const void*>(&BaseGrid_HideOneColumnActionExecute),
        reinterpret_cast<const void*>(&BaseGrid_HideOneColumnActionUpdate),
        reinterpret_cast<const void*>(&BaseGrid_GridOptionsActionExecute),
    };
    // Ordinals count from 1 and the arrays from 0, so ordinal 1 is BaseGrid_RefreshScreen at index
    // 0.
    for (std::size_t ordinal = 1; ordinal <= kBaseGridExportCount; ++ordinal)
    {
        const char* name = kBaseGridExportNames[ordinal - 1];
        EXPECT_EQ(std::strncmp(name, "BaseGrid_", 9), 0) << ordinal;
        // RTLD_DEFAULT searches the program's global symbols, so this also fails if the executable
        // is linked without exporting them. Comparing addresses catches a name that resolves to
        // the wrong function.
        EXPECT_EQ(dlsym(RTLD_DEFAULT, name), expected[ordinal - 1]) << ordinal << " " << name;
    }
}

TEST_F(AutomationEntriesTest, UpdateEntriesApplyTheRuleOfTheirAction)
{
    // Pairs each export with the form's own action as a pointer to member, so one table serves
    // both windows. The names do not always correspond: SetFilterNegation goes with
    // NegateColumnFilterAction.
    const struct
    {
        const char* name;
        TAction* TBaseGridForm::*action;
    } cases[] = {
        {"BaseGrid_PrintActionUpdate", &TBaseGridForm::PrintAction},
        {"BaseGrid_ExportActionUpdate", &TBaseGridForm::ExportAction},
        {"BaseGrid_SortActionUpdate", &TBaseGridForm::SortAction},
        {"BaseGrid_FilterActionUpdate", &TBaseGridForm::FilterAction},
        {"BaseGrid_HideColumnsActionUpdate", &TBaseGridForm::HideColumnsAction},
        {"BaseGrid_EditColumnPropertiesActionUpdate", &TBaseGridForm::EditColumnPropertiesAction},
        {"BaseGrid_SearchActionUpdate", &TBaseGridForm::SearchAction},
        {"BaseGrid_SetQuickFilterActionUpdate", &TBaseGridForm::SetQuickFilterAction},
        {"BaseGrid_SetGreaterQuickFilterActionUpdate", &TBaseGridForm::SetGreaterQuickFilterAction},
        {"BaseGrid_SetLowerQuickFilterActionUpdate", &TBaseGridForm::SetLowerQuickFilterAction},
        {"BaseGrid_SetFilterNegationActionUpdate", &TBaseGridForm::NegateColumnFilterAction},
        {"BaseGrid_RemoveColumnFilterActionUpdate", &TBaseGridForm::RemoveColumnFilterAction},
        {"BaseGrid_SetQuickSortAscActionUpdate", &TBaseGridForm::SetQuickSortAscAction},
        {"BaseGrid_SetQuickSortDescActionUpdate", &TBaseGridForm::SetQuickSortDescAction},
        {"BaseGrid_RemoveColumnSortActionUpdate", &TBaseGridForm::RemoveColumnSortAction},
        {"BaseGrid_HideOneColumnActionUpdate", &TBaseGridForm::HideOneColumnAction},
    };
    auto empty = Open({});
    auto full = Open({{1, "a"}, {2, "b"}});
    // Added straight to the list, so one window has rows and a filter and the other has neither.
    full->View().GetFilter().Filters.push_back(Filter("Name", OperatorEqual, "a"));
    for (AutomatedGrid* window : {empty.get(), full.get()})
    {
        // Brings the form's own actions up to date first, since their states are the expected
        // values below.
        window->ActionList->UpdateActions();
        for (const auto& c : cases)
        {
            TActionList list(nullptr, "Probe");
            TAction probe(&list, "Probe");
            // The probe starts in the opposite state, so an entry that leaves it untouched fails
            // the comparison.
            probe.SetEnabled(!(window->*c.action)->Enabled());
            Lookup<UpdateEntry>(c.name)(window, &probe);
            EXPECT_EQ(probe.Enabled(), (window->*c.action)->Enabled()) << c.name;
        }
    }
}

TEST_F(AutomationEntriesTest, ExecuteEntriesRunTheHandlerWithoutItsRule)
{
    auto window = Open({});
    // Column 3 is Name here, as the title of the resulting filter confirms.
    window->BusinessObjectGrid->SetCol(3);
    window->ActionList->UpdateActions();
    ASSERT_FALSE(window->SetQuickFilterAction->Enabled());
    // The update rule has just disabled this action, yet the export still adds the filter. It also
    // has to cope with a null sender.
    Lookup<ExecuteEntry>("BaseGrid_SetQuickFilterActionExecute")(window.get(), nullptr);
    ASSERT_EQ(window->View().GetFilter().Filters.size(), 1u);
    EXPECT_EQ(window->View().GetFilter().Filters[0].ColumnDefaultTitle, "Name");
    EXPECT_EQ(window->View().GetFilter().Filters[0].Operator, OperatorEqual);

    std::string text;
    // The export returns its text by writing into the string passed by reference; the same
    // variable is reused for the next call.
    Lookup<void (*)(TBaseGridForm*, std::string&)>("BaseGrid_GetChildSection")(window.get(), text);
    EXPECT_EQ(text, "W");
    Lookup<void (*)(TBaseGridForm*, std::string&)>("BaseGrid_GetConfigFileName")(window.get(), text);
    EXPECT_EQ(text, config.ConfigFile);
    EXPECT_FALSE(Lookup<bool (*)(TBaseGridForm*)>("BaseGrid_IsChildClosed")(window.get()));

    auto full = Open({{1, "a"}, {2, "b"}});
    full->BusinessObjectGrid->SetCol(3);
    Lookup<ExecuteEntry>("BaseGrid_SetQuickSortDescActionExecute")(full.get(), nullptr);
    // The arguments are column, then row. Row 1 is the first record, and descending order puts "b"
    // there.
    EXPECT_EQ(full->GetCelValue(3, 1), "b");
    Lookup<ExecuteEntry>("BaseGrid_HideOneColumnActionExecute")(full.get(), nullptr);
    EXPECT_EQ(full->View().get_NbHiddenColumn(), 1u);

    // A link made from outside holds no value until a source publishes one: it hides no row.
    std::string field = "Name", caption = "Other", source = "Name";
    Lookup<void (*)(TBaseGridForm*, std::string&, std::string&, std::string&)>("BaseGrid_DynamicLink")(
        full.get(), field, caption, source);
    // The link goes into the dynamic filter list, which is separate from the ordinary one returned
    // by GetFilter().
    ASSERT_EQ(full->View().GetDynamicFilter().Filters.size(), 1u);
    EXPECT_TRUE(full->View().GetDynamicFilter().Filters[0].ValueList.empty());
    EXPECT_EQ(full->Caption(), "ViewRow Data Window: 1 - LAF Active");
}

TEST_F(AutomationEntriesTest, GotoRowSelectsTheFirstMatchOrSaysItIsNotVisible)
{
    // Two rows hold "b", so landing on row 2 rather than row 3 proves that the first match wins.
    auto window = Open({{1, "a"}, {2, "b"}, {3, "b"}});
    auto gotoRow = Lookup<void (*)(TBaseGridForm*, std::string&, std::string&)>("BaseGrid_GotoRow");
    // Records the message boxes, so the test can read their text, caption and flags.
    ScriptedPromptResponder prompts;
    std::string field = "Name", value = "b";
    gotoRow(window.get(), field, value);
    EXPECT_EQ(window->BusinessObjectGrid->Row(), 2);
    EXPECT_TRUE(prompts.MessageBoxes().empty());

    value = "zzz";
    gotoRow(window.get(), field, value);
    ASSERT_EQ(prompts.MessageBoxes().size(), 1u);
    EXPECT_EQ(prompts.MessageBoxes()[0].text,
              "Selected item is not visible in grid. Remove filters and try again.");
    EXPECT_EQ(prompts.MessageBoxes()[0].caption, "Goto error");
    EXPECT_EQ(prompts.MessageBoxes()[0].flags, static_cast<unsigned>(MB_OK | MB_ICONINFORMATION));

    field = "Unknown";
    value = "a";
    gotoRow(window.get(), field, value);
    // An unknown field is ignored silently: the count stays at the one box from "zzz" and the
    // selected row does not move.
    EXPECT_EQ(prompts.MessageBoxes().size(), 1u);
    EXPECT_EQ(window->BusinessObjectGrid->Row(), 2);
}

TEST_F(AutomationEntriesTest, ColumnNamesAndCellsGoBackOnlyToTheAskingConnection)
{
    TempDir runtime;
    const char* old = std::getenv("XDG_RUNTIME_DIR");
    // Copied before setenv, which may invalidate the pointer getenv returned. Afterwards the
    // pointer serves only to tell whether the variable was set at all.
    const std::string saved = old ? old : "";
    // Has to precede the start of the server, so that its socket is created under the temporary
    // directory.
    setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
    WindowLayer::Install();
    {
        // The inner scope destroys the clients, the window and the server, in that order, before
        // the window layer is uninstalled.
        AutomationSocket server;
        ASSERT_TRUE(server.Start());
        auto window = Open({{1, "a"}, {2, "b"}, {3, "c"}, {4, "d"}, {5, "e"}});
        // B hidden and moved before A on screen: the answer keeps field order and own titles.
        titles->GetProperties()["Name"].Title = "Client name";
        window->View().ColumnMove(4, 1);
        std::map<std::string, bool> visible;
        // Every column stays visible except Amount, which was just moved to the front.
        for (const std::string& title : window->View().GetTitleFormat().get_Titles())
            visible[title] = title != "Amount";
        window->HideColumns(visible);
        AutomationClient client(server.Path());
        AutomationClient other(server.Path());
        const std::string id = std::to_string(window->Handle());
        // Amount is still listed, in its field position, and Name appears under its default title
        // although its display title was changed.
        const std::string names = "BaseKey.Session;BaseKey.Identifier;Name;Amount;Time;Colour;";
        EXPECT_EQ(client.Ask("POST " + id + " WM_APP+75 0 0\n", ";\n"),
                  "OK\nTEXT " + std::to_string(names.size()) + "\n" + names + "\n");

        const int nameColumn = static_cast<int>(window->View().get_ColumnIndex("Name"));
        // The column sits above bit 22 and the row in the 22 bits below it: column 3 with row 5
        // would be 12582912 + 5 = 12582917. Row 5 is the last record, "e".
        const long long cell = (static_cast<long long>(nameColumn) << 22) | 5;
        EXPECT_EQ(client.Ask("POST " + id + " WM_APP+76 0 " + std::to_string(cell) + "\n", "e\n"),
                  "OK\nTEXT 1\ne\n");
        // Row 0 is the title row, which answers with the display title. The 11 in the reply is the
        // length of "Client name" without the closing newline.
        const long long title = static_cast<long long>(nameColumn) << 22;
        EXPECT_EQ(client.Ask("POST " + id + " WM_APP+76 0 " + std::to_string(title) + "\n", "name\n"),
                  "OK\nTEXT 11\nClient name\n");
        // lParam 0 asks for nothing, and the caller is told so rather than left waiting.
        EXPECT_EQ(client.Ask("POST " + id + " WM_APP+76 0 0\n", "answer\n"), "OK\nERROR no answer\n");
        // Row 6 is past the five records and column 7 is past the six fields. The last two values
        // both have their low 32 bits all set.
        const long long outside[] = {(2LL << 22) | 6, 7LL << 22, -1, 0x1FFFFFFFFLL};
        for (long long lParam : outside)
            EXPECT_EQ(client.Ask("POST " + id + " WM_APP+76 0 " + std::to_string(lParam) + "\n", "grid\n"),
                      "OK\nERROR cell outside the grid\n")
                << lParam;
        // 2^32 + 1: only the low 32 bits count.
        EXPECT_EQ(client.Ask("POST " + id + " WM_APP+76 0 4294967297\n", "\n1\n"), "OK\nTEXT 1\n1\n");
        EXPECT_EQ(other.Ask("", ""), "");
        // Sent inside the process, the messages answer nobody.
        SendMessage(window->Handle(), WM_APP + 75, 0, 0);
        SendMessage(window->Handle(), WM_APP + 76, 0, cell);
        EXPECT_EQ(client.Ask("", ""), "");
        EXPECT_EQ(other.Ask("", ""), "");
    }
    // Runs after the scope above has closed, and the environment is restored last so that later
    // tests see it as it was.
    WindowLayer::Uninstall();
    if (old != nullptr)
        setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
    else
        unsetenv("XDG_RUNTIME_DIR");
}
