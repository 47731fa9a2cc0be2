/*
 * Loads Qt's Hungarian texts from the first folder that has them and installs them in the
 * application.
 */
#include "base/QtTranslations.h"

#include "base/AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

bool InstallHungarianQtTranslations(QCoreApplication& app)
{
    // installTranslator() takes no ownership, so the application as parent keeps the translator
    // alive; an unused one is deleted below.
    auto* translator = new QTranslator(&app);
    for (const QString& folder : {QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                                  QDir(AppPaths::programFolder()).filePath(QStringLiteral("translations"))}) {
        if (translator->load(QStringLiteral("qtbase_hu"), folder)) {
            QCoreApplication::installTranslator(translator);
            return true;
        }
    }
    delete translator;
    return false;
}
