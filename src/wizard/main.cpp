#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "wizard/mainfrm.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("sqlwizard"));
    QApplication::setApplicationDisplayName(Wizard::TmainFrm::Title);
    // Qt's own texts (standard buttons) in Chinese, as in agency.
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);

    Wizard::TmainFrm window;
    if (!window.Ready())
        return 0;
    window.show();
    return QApplication::exec();
}
