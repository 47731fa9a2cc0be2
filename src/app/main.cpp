/*
 * Installs the process-wide hooks, paths, translations and input filter before the main window is
 * built, then lets the service check and the start-up decide whether the event loop is entered at
 * all.
 */
#include "app/ui/ServiceHooks.h"
#include "app/ui/Tfrm_Main.h"
#include "lang/LanguageFile.h"
#include "lang/ui/WindowLanguage.h"
#include "reports/ui/WidgetReportOutput.h"
#include "base/AppPaths.h"
#include "base/QtTranslations.h"
#include "base/ui/TextInputFilter.h"
#include "store/ui/StandardDialogs.h"
#include "base/ui/WidgetPrompter.h"
#include "base/ui/WindowState.h"
#include "base/ui/Artwork.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kelvora"));
    QApplication::setWindowIcon(Artwork::programIcons());
    WidgetPrompter prompter;
    SetPrompter(&prompter);
    RegisterStandardDialogs();
    SetWorkArea();
    InstallWidgetReportOutput();
    InstallServices();
    AppPaths::locate();
    InstallHungarianQtTranslations(app);
    TextInputFilter::installOnApplication(app);
    Language::setWriteOut(Language::isWriteOutCommandLine(QCoreApplication::arguments()));
    WindowLanguage::installOnApplication();

    Tfrm_Main main;
    // A failed service check ends with exit code 1, whereas a start-up that returns false ends
    // with 0, so a caller sees no error in that case.
    if (!CheckServices())
        return 1;
    if (!main.startUp())
        return 0;
    main.show();
    return app.exec();
}
