// Velmora: the clearing back-office client.
#include "ApplicationLook.h"
#include "AutomationSocket.h"
#include "BaseIniFile.h"
#include "Dialogs.h"
#include "EndSignals.h"
#include "KeyRouter.h"
#include "MEnumTable.h"
#include "MError.h"
#include "MGlobalTime.h"
#include "TMainForm.h"
#include "WindowLayer.h"

#include <QApplication>
#include <QLocale>
#include <QPointer>

#include <csignal>
#include <cstdio>
#include <string>
#include <unistd.h>

int main(int argc, char** argv)
{
    // SIGTERM and SIGHUP (a desktop's logout or shut-down, kill, a closed terminal) end the client
    // as File > Exit does, without questions: first of all, so that none meets the default action
    // that ends the process without writing back what the session saved.
    EndSignals::Install();
    // A write past the file size limit fails with an error that its caller reports (a save says
    // the file could not be written) instead of ending the client with its signal.
    std::signal(SIGXFSZ, SIG_IGN);
    // The log identity comes first: every record from here on carries it,
    // and it stays until the process ends.
    char hostName[256] = {};
    if (gethostname(hostName, sizeof(hostName) - 1) != 0)
        hostName[0] = '\0';
    MErrorInit errorInit("ORBO", "Velmora", "", "", hostName);
    // Definition errors of the named sets, found while the tables were built, go to the log now.
    MEnumTable::RunStartUpChecks();

    // The maximum dates of the time model: 2038-01-01 05:00:00 UTC for dates,
    // 10:00:00 UTC for date-times.
    MGlobalTime::mGlobal.OverrideMaxDateWith2038LegacyValue();

    QApplication application(argc, argv);
    ApplicationLook::Install("Velmora");
    // Numbers with '.', dates with '/': the C locale's forms.
    QLocale::setDefault(QLocale::c());
    WindowLayer::Install();
    QtPromptResponder prompts;
    KeyRouter::Install();
    // At the first signal every box, dialog and loop is closed as cancelled; the end follows below,
    // once the loops have returned.
    EndSignals endSignals([](int) { WindowLayer::EndWithoutQuestions(); });

    // Other programs of the same user reach the data windows through this socket (scheduled CSV
    // exports run when one of them asks); when it cannot be made, the client runs without it.
    AutomationSocket automation;

    // The main window frees itself when it closes, and its close ends the loop; one left at the
    // end is freed here.
    QPointer<TMainForm> mainForm = new TMainForm(nullptr);
    TForm::SetApplicationMainForm(mainForm.data());
    // Started once the main window collects the records, so that the reason why a socket cannot be
    // made shows in Communication Status Details.
    automation.Start();
    mainForm->show();
    // A signal during the start (while a box of the start was shown) has ended its loop already.
    if (endSignals.Received() == 0)
        QApplication::exec();
    // Ended by a signal: closed as File > Exit closes it, the session's settings written back.
    // CSV exports still running finish their files before the process ends; an export to the
    // clipboard still running is dropped, said on standard error.
    TMainForm::EndProgram(mainForm, endSignals.Received() != 0);
    KeyRouter::Uninstall();
    WindowLayer::Uninstall();
    // 0 once everything the session changed is written; 1 when an ini file kept changes it could
    // not write, each named with its reason on standard error, so that whoever ended the client
    // (a desktop's logout, a script's kill) learns it: no box is seen then.
    for (const std::string& unwritten : BaseIniFile::UnwrittenReasons())
        std::fprintf(stderr, "Velmora: the settings could not be written to the ini file %s\n",
                     unwritten.c_str());
    std::fflush(stderr);
    return BaseIniFile::UnwrittenAtEnd() == 0 ? 0 : 1;
}
