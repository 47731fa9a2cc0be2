// A seat of the store in a process of its own for the maintenance tests:
// opens the data folder as the program does, prints "OPEN" and keeps the
// folder open until its standard input closes or it is killed.
//
//   seat_helper <data folder>
#include "store/Database.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (app.arguments().size() < 2) {
        std::printf("ERROR usage\n");
        return 2;
    }
    QString error;
    if (!Database::open(app.arguments().at(1), &error)) {
        std::printf("ERROR %s\n", qPrintable(error));
        return 2;
    }
    std::printf("OPEN\n");
    std::fflush(stdout);
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, stdin))
        ;
    Database::close();
    return 0;
}
