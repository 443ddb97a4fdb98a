/*
 * Installs Qt's Chinese base translation once per application object, with a named direct child of
 * the application marking that it is in place.
 */
#include "core/qttranslator.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {
const QString kName = QStringLiteral("qtbaseTranslator");
}

bool InstallQtTranslator()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return false;
    if (app->findChild<QTranslator*>(kName, Qt::FindDirectChildrenOnly))
        return true;
    auto* translator = new QTranslator(app);
    translator->setObjectName(kName);
    if (!translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator)) {
        // Deleting it removes the marker too, so a later call tries the load again.
        delete translator;
        return false;
    }
    return true;
}
