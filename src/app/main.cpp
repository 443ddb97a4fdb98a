#include <QApplication>
#include <QSplashScreen>

#include "app/agencyapp.h"
#include "core/appidentity.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("agency"));
    QApplication::setApplicationDisplayName(AppIdentity::Title);

    QSplashScreen splash;
    splash.resize(420, 120);
    splash.show();
    QApplication::processEvents();

    TAgencyApp agency;
    agency.hint = [&](const QString& text) {
        if (text.isEmpty()) {
            splash.close();
            return;
        }
        splash.showMessage(text, Qt::AlignCenter);
        QApplication::processEvents();
    };
    if (!agency.Start())
        return 0;
    return QApplication::exec();
}
