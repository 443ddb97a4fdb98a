#include <QApplication>

#include "core/qttranslator.h"
#include "wizard/mainfrm.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // The same program folder as agency: both resolve it by the application's name.
    QApplication::setApplicationName(QStringLiteral("agency"));
    InstallQtTranslator();

    Wizard::TmainFrm window;
    if (!window.Ready())
        return 0;
    window.show();
    return QApplication::exec();
}
