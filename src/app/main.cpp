#include "app/ui/ServiceHooks.h"
#include "app/ui/Tfrm_Main.h"
#include "movements/DemoMovements.h"
#include "reports/ui/WidgetReportOutput.h"
#include "base/AppPaths.h"
#include "base/QtTranslations.h"
#include "store/ui/StandardDialogs.h"
#include "base/ui/WidgetPrompter.h"
#include "base/ui/WindowState.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kelvora"));
    WidgetPrompter prompter;
    SetPrompter(&prompter);
    RegisterStandardDialogs();
    SetWorkArea();
    InstallWidgetReportOutput();
    InstallServiceHooks();
    AppPaths::locate();
    InstallHungarianQtTranslations(app);
    RegisterDemoMovements();

    Tfrm_Main main;
    if (!main.startUp())
        return 0;
    main.show();
    return app.exec();
}
