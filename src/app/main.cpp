#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QSplashScreen>
#include <QVBoxLayout>

#include "app/startup.h"
#include "core/appidentity.h"
#include "core/database.h"
#include "core/utils.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("agency"));
    QApplication::setApplicationDisplayName(AppIdentity::Title);
    Startup::LoadIdentity();

    QSplashScreen splash;
    splash.resize(420, 120);
    splash.show();
    auto hint = [&](const QString& text) {
        splash.showMessage(text, Qt::AlignCenter);
        QApplication::processEvents();
    };
    if (!Startup::ConnectDatabase(hint))
        return 1;
    splash.close();

    // Until the main window lands, show what the program is connected to.
    QMainWindow win;
    win.setWindowTitle(AppIdentity::ProductName + QLatin1Char(' ') + AppIdentity::instance().versionLine());
    auto* central = new QWidget(&win);
    auto* layout = new QVBoxLayout(central);
    const int houses = VarToInt(Database().SelectValue(QStringLiteral("select count(*) from house")));
    const int clients = VarToInt(Database().SelectValue(QStringLiteral("select count(*) from client")));
    auto* label = new QLabel(QStringLiteral("已连接数据库: %1\n房源 %2 条, 客户 %3 条")
                                 .arg(Database().DataSource())
                                 .arg(houses)
                                 .arg(clients),
                             central);
    label->setObjectName(QStringLiteral("lblConnection1"));
    layout->addWidget(label);
    win.setCentralWidget(central);
    win.resize(640, 240);
    win.show();
    const int rc = QApplication::exec();
    Database().SetConnected(false);
    return rc;
}
