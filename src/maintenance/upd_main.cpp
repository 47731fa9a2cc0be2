/*
 * Sets up the application's prompts, paths, translations and input filter, then shows the
 * maintenance dialog and runs the event loop until it ends.
 */
#include "maintenance/ui/Tfrm_Upd_Main.h"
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
    QApplication::setApplicationName(QStringLiteral("Kelvora_Upd"));
    QApplication::setWindowIcon(Artwork::programIcons());
    QApplication::setApplicationDisplayName(QStringLiteral("Kelvora - adatbázis karbantartás"));
    // Declared before the window, so it is destroyed after it and the registered pointer stays
    // valid for the dialog's whole life.
    WidgetPrompter prompter;
    SetPrompter(&prompter);
    RegisterStandardDialogs();
    SetWorkArea();
    AppPaths::locate();
    InstallHungarianQtTranslations(app);
    TextInputFilter::installOnApplication(app);
    Tfrm_Upd_Main w;
    w.show();
    return app.exec();
}
