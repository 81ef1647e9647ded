#include "../../Platform/Gui/TestDialogs.h"
#include "Dialogs.h"
#include "MdiHost.h"
#include "QtTestApplication.h"
#include "ScriptedPromptResponder.h"
#include "StoreTestSupport.h"
#include "TVLXGridForm.h"
#include "VLXInterfaceViews.h"
#include "VLXWorkspaceManager.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <unistd.h>

namespace
{
// A plain MDI main window for the workspace manager: data windows of every kind over the session.
class MdiTestHost : public WorkspaceHost
{
public:
    MdiTestHost(VLXEventManager& session, ClearingTypeManager& colours) : mSession(session), mColours(colours)
    {
        area.resize(1000, 800);
    }
    bool CreateMDIChild(int32_t kind, const std::string& fileName, const std::string& section,
                        bool useTemplate) override
    {
        if (kind < 0 || kind > 3)
            return false;
        const auto type = static_cast<ChildType>(kind);
        BaseGridConfig config;
        config.ConfigFile = fileName;
        config.Section = section;
        config.TitlesSection = VLXWorkspaceManager::TitleSection(type);
        config.TemplateSection = VLXWorkspaceManager::TemplateSection(type);
        config.WindowTitle = "Window " + std::to_string(++mCount);
        config.UseTemplate = useTemplate;
        config.CSVExportDir = csvDir;
        area.AddChild(new TVLXGridForm(nullptr, NewInterfaceView(type).release(), mSession,
                                       manager->GetTitleMgr(type), mColours, &config, type));
        return true;
    }
    std::vector<WorkspaceWindow*> DataWindows() override
    {
        std::vector<WorkspaceWindow*> windows;
        for (TForm* form : area.StackingOrder())
            if (auto* window = dynamic_cast<TBaseGridForm*>(form); window && !window->IsChildClosed())
                windows.push_back(window);
        return windows;
    }
    WorkspaceWindow* ActiveDataWindow() override
    {
        return dynamic_cast<TBaseGridForm*>(area.ActiveMDIChild());
    }
    void CloseDataWindow(WorkspaceWindow* window) override
    {
        static_cast<TBaseGridForm*>(window)->Close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    TVLXGridForm& Window(size_t i) { return *static_cast<TVLXGridForm*>(DataWindows().at(i)); }

    TMdiHost area;
    VLXWorkspaceManager* manager = nullptr;
    std::string csvDir;

private:
    VLXEventManager& mSession;
    ClearingTypeManager& mColours;
    int mCount = 0;
};

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class WorkspaceFormsTest : public StoreFixture
{
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        host = std::make_unique<MdiTestHost>(*session, colours);
        manager = std::make_unique<VLXWorkspaceManager>(*host);
        host->manager = manager.get();
        host->csvDir = dir.Path();
    }
    void TearDown() override
    {
        manager.reset();
        host.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        StoreFixture::TearDown();
    }
    void CloseAll()
    {
        for (WorkspaceWindow* window : host->DataWindows())
            host->CloseDataWindow(window);
    }

    ScriptedPromptResponder prompts;
    SessionTempDir dir;
    ClearingTypeManager colours;
    std::unique_ptr<MdiTestHost> host;
    std::unique_ptr<VLXWorkspaceManager> manager;
};
} // namespace

TEST_F(WorkspaceFormsTest, WindowsAreSavedIntoAWorkspaceAndReopenAsTheyWere)
{
    ASSERT_TRUE(host->CreateMDIChild(ChildTradeAllocation, "", "", true));
    ASSERT_TRUE(host->CreateMDIChild(ChildCommandHistory, "", "", true));
    TVLXGridForm& trades = host->Window(0);
    trades.SetSortSelection({{"TradeVolume", false}});
    trades.SetWindowTitle("My trades");
    trades.GetCSVExportSchedule() = {"120000"};
    const QRect place = trades.parentWidget()->geometry();

    const std::string file = dir / "Daily.wrk";
    ASSERT_TRUE(manager->SaveCurrentWorkspace(file));
    const std::string text = ReadText(file);
    const auto at = [&text](const std::string& lines)
    {
        const size_t found = text.find(lines + "\n");
        EXPECT_NE(found, std::string::npos) << lines;
        return found;
    };
    // The sections in the workspace layout: titles, application, windows by kind, each window.
    EXPECT_EQ(at("[TradeTitles]"), 0u);
    EXPECT_LT(at("[CommandHistoryTitles]"), at("[Application]"));
    EXPECT_LT(at("Name=Velmora.exe"), at("[DataWindow]"));
    EXPECT_LT(at("[DataWindow]\n0=0\n1=3"), at("[0]\nSort=TradeVolume(0);\nSortCount=1"));
    EXPECT_LT(at("[0]"), at("[1]\nSort=\nSortCount=1"));
    EXPECT_NE(at("WindowTitle=My trades"), std::string::npos);
    EXPECT_NE(at("CSVExportSchedule=120000;"), std::string::npos);
    EXPECT_EQ(text.find("\r"), std::string::npos);
    // Each window's configuration is now its section of the workspace.
    EXPECT_EQ(trades.GetSectionName(), "0");
    EXPECT_EQ(trades.GetConfigFileName(), file);

    CloseAll();
    EXPECT_TRUE(host->DataWindows().empty());
    manager->LoadWorkspace(file);
    EXPECT_EQ(manager->GetCurrentWorkspace(), file);
    EXPECT_EQ(manager->GetCurrentWorkspaceName(), " - Workspace: Daily");
    ASSERT_EQ(host->DataWindows().size(), 2u);
    TVLXGridForm& reopened = host->Window(0);
    EXPECT_EQ(reopened.GetChildId(), ChildTradeAllocation);
    EXPECT_EQ(host->Window(1).GetChildId(), ChildCommandHistory);
    EXPECT_EQ(reopened.GetWindowTitle(), "My trades");
    ASSERT_EQ(reopened.GetSortSelection().size(), 1u);
    EXPECT_EQ(reopened.GetSortSelection()[0].ColumnDefaultTitle, "TradeVolume");
    EXPECT_EQ(reopened.GetCSVExportSchedule(), (std::set<std::string>{"120000"}));
    EXPECT_EQ(reopened.parentWidget()->geometry(), place);
    EXPECT_EQ(manager->FindGrid("My trades"), reopened.Handle());

    // Loaded again: the open windows of the file come to the front, none is added.
    EXPECT_TRUE(manager->LoadConfiguration(file));
    EXPECT_EQ(host->DataWindows().size(), 2u);
    EXPECT_TRUE(prompts.MessageBoxes().empty());
}

// A workspace saved under a name with accented letters typed into the chooser is written under
// that name, listed by Open Workspace in its folder, and opens again.
TEST_F(WorkspaceFormsTest, AWorkspaceNamedWithAccentedLettersIsListedAndOpensAgain)
{
    const std::string folder = dir / "espace \xC3\xA9";
    std::filesystem::create_directory(folder);
    const std::string file = folder + "/caf\xC3\xA9.wrk";
    const QString shownFolder = QString::fromUtf8(folder);
    ASSERT_TRUE(host->CreateMDIChild(ChildAgreement, "", "", true));
    host->Window(0).SetWindowTitle("Agreements \xE9");

    QtPromptResponder shown;
    // A box that shows meanwhile is answered and kept; a chooser still open after its name was
    // typed (the name was refused) is cancelled.
    QStringList boxes;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout,
                     [&boxes]
                     {
                         if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                         {
                             boxes << box->text();
                             box->reject();
                         }
                     });
    watch.start(50);
    struct Seen
    {
        QString folder;
        bool listed = false;
    };
    const auto choose = [](const QString& typed, Seen& seen, bool lookForIt = false)
    {
        OnNextModal<QFileDialog>(
            [typed, &seen, lookForIt](QFileDialog* chooser)
            {
                seen.folder = chooser->directory().absolutePath();
                seen.listed = lookForIt && ChooserLists(chooser, QString::fromUtf8("caf\u00E9.wrk"));
                chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(typed);
                QMetaObject::invokeMethod(chooser, "accept");
                QTimer::singleShot(3000, chooser, [chooser] { chooser->reject(); });
            });
    };

    Seen saved;
    choose(shownFolder + QString::fromUtf8("/caf\u00E9"), saved);
    EXPECT_TRUE(manager->SaveCurrentWorkspaceAs());
    EXPECT_EQ(manager->GetCurrentWorkspace(), file);
    EXPECT_EQ(::access(file.c_str(), F_OK), 0);
    EXPECT_EQ(manager->GetCurrentWorkspaceName(), " - Workspace: caf\xC3\xA9");

    // Open Workspace shows the workspace's folder, listing it.
    Seen listing;
    choose(shownFolder + QString::fromUtf8("/caf\u00E9.wrk"), listing, true);
    manager->OpenWorkspace();
    EXPECT_EQ(listing.folder.toStdString(), folder);
    EXPECT_TRUE(listing.listed);

    // Closed, and opened again by its name.
    manager->CloseWorkspace();
    EXPECT_TRUE(host->DataWindows().empty());
    Seen opened;
    choose(shownFolder + QString::fromUtf8("/caf\u00E9.wrk"), opened);
    manager->OpenWorkspace();
    EXPECT_EQ(manager->GetCurrentWorkspace(), file);
    ASSERT_EQ(host->DataWindows().size(), 1u);
    EXPECT_EQ(host->Window(0).GetWindowTitle(), "Agreements \xE9");
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
}

TEST_F(WorkspaceFormsTest, AWindowSavedAsTemplateConfiguresTheNextNewWindowOfItsKind)
{
    const std::string file = dir / "t.wrk";
    ASSERT_TRUE(host->CreateMDIChild(ChildAgreement, "", "", true));
    ASSERT_TRUE(manager->SaveCurrentWorkspace(file));
    CloseAll();
    manager->LoadWorkspace(file);
    ASSERT_EQ(host->DataWindows().size(), 1u);
    host->Window(0).SetSortSelection({{"ManualAllocation", true}});
    host->Window(0).SetWindowTitle("Agreements of the day");
    manager->SaveWindowAsTemplate();
    const std::string text = ReadText(file);
    EXPECT_NE(text.find("[AgreementTemplate]\nSort=ManualAllocation(1);"), std::string::npos);
    EXPECT_EQ(text.find("[AgreementTemplate]\nWindowTitle"), std::string::npos);

    // From the menu: the template's sort, the window's own default title.
    ASSERT_TRUE(host->CreateMDIChild(ChildAgreement, manager->GetCurrentWorkspace(), "", true));
    TVLXGridForm& fresh = host->Window(1);
    ASSERT_EQ(fresh.GetSortSelection().size(), 1u);
    EXPECT_EQ(fresh.GetSortSelection()[0].ColumnDefaultTitle, "ManualAllocation");
    EXPECT_EQ(fresh.GetWindowTitle(), "Window 3");

    // The configuration of the active window alone, into a file of its own.
    const std::string cfg = dir / "one.cfg";
    EXPECT_TRUE(manager->SaveActiveWindow(cfg));
    const std::string saved = ReadText(cfg);
    EXPECT_NE(saved.find("[Application]\nName=Velmora.exe\n\n[DataWindow]\n"), std::string::npos);
    EXPECT_EQ(saved.find("Left="), std::string::npos);
    CloseAll();
    EXPECT_TRUE(manager->LoadConfiguration(cfg));
    ASSERT_EQ(host->DataWindows().size(), 1u);
    EXPECT_EQ(host->Window(0).GetSortSelection().size(), 1u);
}

// A workspace opens with its windows where they were saved and stacked as they were: a small
// window saved on top of a larger one comes back on top. Saved with three windows tiled in a
// maximised main window and opened again in a smaller one, every window keeps its size, its title
// bar can be reached, no two lie on one rectangle, the area scrolls to what lies beyond its edge,
// and the next save keeps the sizes.
TEST_F(WorkspaceFormsTest, AWorkspaceOpensWithItsWindowsInPlaceAndInReach)
{
    const struct
    {
        const char* name;
        QSize savedArea;
        std::vector<QRect> places; // none: tiled
        int raised;                // the window brought to the front before the save, or -1
        QSize openedArea;
    } cases[] = {
        {"a small window on top of a larger one",
         QSize(1000, 800),
         {QRect(120, 90, 400, 260), QRect(0, 0, 760, 560)},
         0,
         QSize(1000, 800)},
        {"tiled in a larger window", QSize(1600, 870), {}, -1, QSize(970, 500)},
    };
    // From the bottom of the stack to the top.
    const auto titles = [this]()
    {
        std::vector<std::string> stacked;
        for (TForm* form : host->area.StackingOrder())
            stacked.push_back(static_cast<TVLXGridForm*>(form)->GetWindowTitle());
        return stacked;
    };
    const auto places = [this]()
    {
        std::map<std::string, QRect> frames;
        for (WorkspaceWindow* window : host->DataWindows())
            frames[window->GetWindowTitle()] = static_cast<TVLXGridForm*>(window)->parentWidget()->geometry();
        return frames;
    };
    for (const auto& c : cases)
    {
        host->area.resize(c.savedArea);
        host->area.show();
        const size_t count = c.places.empty() ? 3 : c.places.size();
        for (size_t i = 0; i < count; ++i)
            ASSERT_TRUE(host->CreateMDIChild(static_cast<int32_t>(i % 3), "", "", true));
        if (c.places.empty())
            host->area.TileHorizontal();
        for (size_t i = 0; i < c.places.size(); ++i)
            host->Window(i).parentWidget()->setGeometry(c.places[i]);
        if (c.raised >= 0)
            host->Window(static_cast<size_t>(c.raised)).BringToFront();
        const std::vector<std::string> stacked = titles();
        const std::map<std::string, QRect> saved = places();
        const std::string file = dir / "Placed.wrk";
        ASSERT_TRUE(manager->SaveCurrentWorkspace(file));
        CloseAll();

        host->area.resize(c.openedArea);
        QCoreApplication::processEvents();
        manager->LoadWorkspace(file);
        ASSERT_EQ(host->DataWindows().size(), count) << c.name;
        EXPECT_EQ(titles(), stacked) << c.name;
        const std::map<std::string, QRect> opened = places();
        const QRect area = host->area.viewport()->rect();
        QRect all;
        for (const auto& [title, frame] : opened)
        {
            EXPECT_EQ(frame.size(), saved.at(title).size()) << c.name << " " << title;
            if (c.openedArea == c.savedArea)
            {
                EXPECT_EQ(frame, saved.at(title)) << c.name << " " << title;
            }
            EXPECT_TRUE(area.contains(frame.topLeft() + QPoint(1, 20))) << c.name << " " << title;
            for (const auto& [other, otherFrame] : opened)
                EXPECT_TRUE(other == title || frame != otherFrame) << c.name << " " << title << " " << other;
            all |= frame;
        }
        // Scrolled to its end, the area shows the bottom right of what lies beyond its edge.
        QCoreApplication::processEvents();
        host->area.horizontalScrollBar()->setValue(host->area.horizontalScrollBar()->maximum());
        host->area.verticalScrollBar()->setValue(host->area.verticalScrollBar()->maximum());
        const QPoint scrolled(host->area.horizontalScrollBar()->value(),
                              host->area.verticalScrollBar()->value());
        EXPECT_TRUE(area.contains(all.bottomRight() - scrolled)) << c.name;

        // Saved again, scrolled or not: the sizes and places as they are in the area.
        ASSERT_TRUE(manager->SaveCurrentWorkspace(file));
        BaseIniFile again(file);
        for (size_t i = 0; i < count; ++i)
        {
            const std::string section = std::to_string(i);
            const QRect frame = opened.at(again.GetKeyValue(section, "WindowTitle", ""));
            EXPECT_EQ(again.GetKeyValue(section, "Width", ""), std::to_string(frame.width())) << c.name << i;
            EXPECT_EQ(again.GetKeyValue(section, "Height", ""), std::to_string(frame.height()))
                << c.name << i;
            EXPECT_EQ(again.GetKeyValue(section, "Left", ""), std::to_string(frame.left())) << c.name << i;
            EXPECT_EQ(again.GetKeyValue(section, "Top", ""), std::to_string(frame.top())) << c.name << i;
        }
        CloseAll();
    }
}

namespace
{
// The place of each window that a workspace file holds, by window title.
std::map<std::string, std::string> SavedPlaces(const std::string& file)
{
    BaseIniFile ini(file);
    std::vector<std::string> sections;
    ini.GetSection("DataWindow", sections);
    std::map<std::string, std::string> places;
    for (const std::string& section : sections)
    {
        std::string place;
        for (const char* key : {"Left", "Top", "Width", "Height"})
            place += ini.GetKeyValue(section, key, "-") + " ";
        places[ini.GetKeyValue(section, "WindowTitle", "")] = place;
    }
    return places;
}

std::string PlaceText(const QRect& r)
{
    return std::to_string(r.left()) + " " + std::to_string(r.top()) + " " + std::to_string(r.width()) + " " +
           std::to_string(r.height()) + " ";
}
} // namespace

// After a save, each window reads from the section it was saved into: the save numbers the
// windows in stacking order, so a window raised or closed before it renumbers the others. Its
// exports carry its own title, the workspace opened again brings the open windows to the front
// and opens none twice, and a save that could not be written leaves each window where the file
// it kept holds it.
TEST_F(WorkspaceFormsTest, EachWindowReadsFromTheSectionItWasSavedInto)
{
    ASSERT_TRUE(host->CreateMDIChild(ChildAgreement, "", "", true));
    ASSERT_TRUE(host->CreateMDIChild(ChildTradeAllocation, "", "", true));
    const std::string file = dir / "Two.wrk";
    ASSERT_TRUE(manager->SaveCurrentWorkspace(file));
    CloseAll();
    manager->LoadWorkspace(file);
    ASSERT_EQ(host->DataWindows().size(), 2u);
    TVLXGridForm* agreements = &host->Window(0);
    TVLXGridForm* trades = &host->Window(1);
    ASSERT_EQ(agreements->GetWindowTitle(), "Window 1");
    ASSERT_EQ(trades->GetWindowTitle(), "Window 2");
    const auto exported = [this](TVLXGridForm* window)
    {
        window->ExportDataToCSV();
        TExportDataToCSV::WaitForAll();
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
            if (entry.path().extension() == ".csv")
            {
                names.push_back(entry.path().filename().string());
                std::filesystem::remove(entry.path());
            }
        return names.size() == 1 ? names[0].substr(0, names[0].rfind('_')) : std::to_string(names.size());
    };

    // The lower window raised: it is saved last.
    agreements->BringToFront();
    ASSERT_TRUE(manager->SaveCurrentWorkspace(file));
    EXPECT_EQ(BaseIniFile(file).GetKeyValue("1", "WindowTitle", ""), "Window 1");
    EXPECT_EQ(agreements->GetSectionName(), "1");
    EXPECT_EQ(trades->GetSectionName(), "0");
    EXPECT_EQ(exported(agreements), "Window 1");
    EXPECT_EQ(exported(trades), "Window 2");
    EXPECT_TRUE(manager->LoadConfiguration(file));
    EXPECT_EQ(host->DataWindows().size(), 2u);

    // The window below closed: the other moves down to section 0.
    host->CloseDataWindow(trades);
    ASSERT_TRUE(manager->SaveCurrentWorkspace(file));
    EXPECT_EQ(agreements->GetSectionName(), "0");
    EXPECT_EQ(exported(agreements), "Window 1");
    EXPECT_TRUE(manager->LoadConfiguration(file));
    EXPECT_EQ(host->DataWindows().size(), 1u);

    // A save that could not be written: the window stays in the file it was in.
    ASSERT_TRUE(host->CreateMDIChild(ChildTradeAllocation, "", "", true));
    TVLXGridForm* fresh = &host->Window(1);
    fresh->SetWindowTitle("Renamed");
    agreements->BringToFront();
    const size_t boxes = prompts.MessageBoxes().size();
    EXPECT_FALSE(manager->SaveCurrentWorkspace(dir / "missing/Two.wrk"));
    ASSERT_EQ(prompts.MessageBoxes().size(), boxes + 1);
    EXPECT_EQ(agreements->GetConfigFileName(), file);
    EXPECT_EQ(agreements->GetSectionName(), "0");
    EXPECT_EQ(fresh->GetConfigFileName(), "");
    EXPECT_EQ(exported(fresh), "Renamed");
    EXPECT_TRUE(manager->LoadConfiguration(file));
    EXPECT_EQ(host->DataWindows().size(), 2u);
}

// A window minimised or maximised at the save is saved at its place as a window, and opens there.
TEST_F(WorkspaceFormsTest, MinimisedAndMaximisedWindowsAreSavedAtTheirPlacesAsWindows)
{
    host->area.show();
    const QRect places[] = {QRect(20, 30, 400, 260), QRect(200, 120, 500, 300), QRect(90, 300, 450, 280)};
    const struct
    {
        const char* name;
        std::function<void()> act;
    } cases[] = {
        {"one minimised, one maximised",
         [this]
         {
             static_cast<QMdiSubWindow*>(host->Window(0).parentWidget())->showMinimized();
             static_cast<QMdiSubWindow*>(host->Window(1).parentWidget())->showMaximized();
         }},
        {"Minimize All", [this] { host->area.MinimizeAll(), host->area.ArrangeIcons(); }},
    };
    const std::string file = dir / "States.wrk";
    for (const auto& c : cases)
    {
        std::map<std::string, std::string> expected;
        for (int i = 0; i < 3; ++i)
        {
            ASSERT_TRUE(host->CreateMDIChild(i, "", "", true));
            TVLXGridForm& window = host->Window(static_cast<size_t>(i));
            window.parentWidget()->setGeometry(places[i]);
            expected[window.GetWindowTitle()] = PlaceText(places[i]);
        }
        c.act();
        QCoreApplication::processEvents();
        ASSERT_TRUE(manager->SaveCurrentWorkspace(file));
        EXPECT_EQ(SavedPlaces(file), expected) << c.name;
        CloseAll();
        manager->LoadWorkspace(file);
        std::map<std::string, std::string> opened;
        for (WorkspaceWindow* window : host->DataWindows())
        {
            auto* frame = static_cast<TVLXGridForm*>(window)->parentWidget();
            EXPECT_FALSE(frame->isMinimized() || frame->isMaximized()) << c.name;
            opened[window->GetWindowTitle()] = PlaceText(frame->geometry());
        }
        EXPECT_EQ(opened, expected) << c.name;
        CloseAll();
    }
}

// Sixteen windows, cascaded by the client so that several lie on one place, open where they were
// saved: saved again after each reopening, the workspace holds the same places.
TEST_F(WorkspaceFormsTest, AWorkspaceOpenedAndSavedAgainKeepsItsPlaces)
{
    host->area.show();
    for (int i = 0; i < 16; ++i)
        ASSERT_TRUE(host->CreateMDIChild(i % 4, "", "", true));
    host->area.Cascade();
    int onOrigin = 0;
    for (WorkspaceWindow* window : host->DataWindows())
        onOrigin += static_cast<TVLXGridForm*>(window)->parentWidget()->pos() == QPoint(0, 0) ? 1 : 0;
    ASSERT_GE(onOrigin, 2);
    const std::string file = dir / "Sixteen.wrk";
    ASSERT_TRUE(manager->SaveCurrentWorkspace(file));
    const std::map<std::string, std::string> saved = SavedPlaces(file);
    ASSERT_EQ(saved.size(), 16u);
    for (int round = 1; round <= 2; ++round)
    {
        CloseAll();
        manager->LoadWorkspace(file);
        ASSERT_EQ(host->DataWindows().size(), 16u);
        ASSERT_TRUE(manager->SaveCurrentWorkspace(file));
        EXPECT_EQ(SavedPlaces(file), saved) << "round " << round;
    }
}
