/*
 * Decides from the command line whether to answer an information request, run a job without a
 * display, or start the windowed program. The checks come in that order, so the first two end
 * before any GUI application object is created. The windowed path shows a splash, lets TAgencyApp
 * start up and enters the event loop only if that succeeded.
 */
#include <QApplication>

#include "app/agencyapp.h"
#include "app/jobs.h"
#include "app/startup.h"
#include "buildconfig.h"
#include "core/commandline.h"
#include "core/commandrunner.h"
#include "core/localzone.h"
#include "core/ui/guistart.h"
#include "core/ui/splashfrm.h"

int main(int argc, char* argv[])
{
    LocalZone::Pin();
    const TCommandLine commandLine({QStringLiteral("agency"),
                                    QStringLiteral("房产中介管理系统: 房源, 客户, 带看, 成交与提醒."),
                                    QStringLiteral(AGENCY_APP_ID), QStringLiteral(":/icons/agency.svg"), true});
    if (const auto code = commandLine.AnswerInfo(argc, argv))
        return *code;
    if (commandLine.WantsJob(argc, argv)) {
        // A job from cron: no display, no window.
        QCoreApplication app(argc, argv);
        if (const auto code = commandLine.Apply(QCoreApplication::arguments()))
            return *code;
        Startup::InitApplication();
        return Jobs::Run(commandLine.Parse(QCoreApplication::arguments(), true));
    }
    const auto app = GuiStart::CreateApplication(argc, argv, commandLine.Program());
    if (const auto code = commandLine.Apply(QApplication::arguments()))
        return *code;
    Startup::InitApplication();

    auto* splash = new TSplashFrm();
    splash->show();
    QApplication::processEvents();

    // Declared after app and so destroyed before it, as the widgets it owns need a living
    // QApplication.
    TAgencyApp agency;
    // Captures splash by reference: the empty hint deletes the window and clears the pointer, so
    // later hints do nothing and the final delete is harmless.
    agency.hint = [&](const QString& text) {
        if (text.isEmpty()) {  // the splash goes before the login
            if (splash) {
                splash->close();
                delete splash;
                splash = nullptr;
            }
            return;
        }
        if (splash)
            splash->SetHint(text);
    };
    // An error the start-up cannot go on from is shown, and the program ends.
    bool started = false;
    // started stays false when Start ends by an exception, so the event loop is not entered.
    CommandRunner::run([&] { started = agency.Start(); });
    delete splash;
    if (!started)
        return 0;
    return QApplication::exec();
}
