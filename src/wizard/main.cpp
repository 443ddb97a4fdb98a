/*
 * Starts the configuration wizard. The command line gets its first chance to answer and exit
 * before any application object exists; its remaining options are applied once Qt has parsed the
 * arguments, and only then is the window built.
 */
#include <QApplication>

#include "buildconfig.h"
#include "core/commandline.h"
#include "core/localzone.h"
#include "core/qttranslator.h"
#include "core/ui/guistart.h"
#include "wizard/mainfrm.h"

int main(int argc, char* argv[])
{
    LocalZone::Pin();
    const TCommandLine commandLine(
        {QStringLiteral("sqlwizard"),
         QStringLiteral("房产中介管理系统的 PostgreSQL 配置向导: 在服务器上安装数据库, 设置工作站的连接."),
         QStringLiteral(AGENCY_APP_ID ".sqlwizard"), QStringLiteral(":/wizard/wizardlogo.svg")});
    if (const auto code = commandLine.AnswerInfo(argc, argv))
        return *code;
    const auto app = GuiStart::CreateApplication(argc, argv, commandLine.Program());
    if (const auto code = commandLine.Apply(QApplication::arguments()))
        return *code;
    QApplication::setApplicationName(QStringLiteral("sqlwizard"));
    InstallQtTranslator();

    Wizard::TmainFrm window;
    // The constructor has already told the user what was missing, so the program ends here without
    // entering the event loop.
    if (!window.Ready())
        return 0;
    window.show();
    return QApplication::exec();
}
