#include <QApplication>

#include "core/appidentity.h"
#include "core/messages.h"
#include "core/qttranslator.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("agency"));
    InstallQtTranslator();
    ShowInfo(QStringLiteral("PostgreSQL 数据库服务器安装向导尚未提供,请使用 agency 的数据库配置."));
    return 0;
}
