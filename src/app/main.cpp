#include <QApplication>

#include "app/agencyapp.h"
#include "app/startup.h"
#include "core/commandrunner.h"
#include "core/ui/splashfrm.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    Startup::InitApplication();

    auto* splash = new TSplashFrm();
    splash->show();
    QApplication::processEvents();

    TAgencyApp agency;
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
    CommandRunner::run([&] { started = agency.Start(); });
    delete splash;
    if (!started)
        return 0;
    return QApplication::exec();
}
