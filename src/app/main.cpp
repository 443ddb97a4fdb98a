#include <QApplication>

#include "app/agencyapp.h"
#include "core/appidentity.h"
#include "core/ui/splashfrm.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("agency"));
    QApplication::setApplicationDisplayName(AppIdentity::Title);

    auto* splash = new TSplashFrm();
    splash->show();
    QApplication::processEvents();

    TAgencyApp agency;
    agency.hint = [&](const QString& text) {
        if (text.isEmpty()) {  // step 11: the splash goes before the login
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
    const bool started = agency.Start();
    delete splash;
    if (!started)
        return 0;
    return QApplication::exec();
}
