/*
 * System error texts are looked up in a fixed table from English to Hungarian. The overload for a
 * file device only fetches the device's error string and passes it to the text overload, which
 * does the lookup. The table is built at the first call and shared by later ones.
 */
#include "platform/FileErrorText.h"

#include <QFileDevice>
#include <QHash>

QString FileErrorText(const QFileDevice& file)
{
    // The device reports its latest error, so ask before doing anything else with the file. With
    // no error recorded Qt answers "Unknown error", which the table turns into "Ismeretlen hiba".
    return FileErrorText(file.errorString());
}

QString FileErrorText(const QString& systemText)
{
    // Qt's Hungarian texts cover the commonest reasons already; the words
    // here match theirs, for when those texts are not installed.
    static const QHash<QString, QString> hungarian{
        {QStringLiteral("No such file or directory"), QStringLiteral("Nincs ilyen fájl vagy könyvtár")},
        {QStringLiteral("Permission denied"), QStringLiteral("Hozzáférés megtagadva")},
        {QStringLiteral("Operation not permitted"), QStringLiteral("A művelet nem engedélyezett")},
        {QStringLiteral("No space left on device"), QStringLiteral("Nincs több hely az eszközön")},
        {QStringLiteral("Disk quota exceeded"), QStringLiteral("Elfogyott a lemezkvóta")},
        {QStringLiteral("Read-only file system"), QStringLiteral("A fájlrendszer csak olvasható")},
        {QStringLiteral("Is a directory"), QStringLiteral("Ez egy mappa, nem fájl")},
        {QStringLiteral("Not a directory"), QStringLiteral("Az útvonal egyik tagja nem mappa")},
        {QStringLiteral("File exists"), QStringLiteral("A fájl már létezik")},
        {QStringLiteral("File name too long"), QStringLiteral("A fájlnév túl hosszú")},
        {QStringLiteral("Too many open files"), QStringLiteral("Túl sok a megnyitott fájl")},
        {QStringLiteral("Device or resource busy"), QStringLiteral("Az eszköz foglalt")},
        {QStringLiteral("Text file busy"), QStringLiteral("A fájlt egy futó program használja")},
        {QStringLiteral("Input/output error"), QStringLiteral("Írási vagy olvasási hiba az eszközön")},
        {QStringLiteral("Stale file handle"), QStringLiteral("A hálózati fájl már nem érhető el")},
        {QStringLiteral("Network is unreachable"), QStringLiteral("A hálózat nem érhető el")},
        {QStringLiteral("Unknown error"), QStringLiteral("Ismeretlen hiba")},
    };
    // The whole trimmed text has to match a key, upper and lower case included. "Permission
    // denied" followed by a line break is found, but the same words after a file name are not.
    const QString text = systemText.trimmed();
    // The text serves as its own default, so a reason without an entry, or one already in
    // Hungarian, comes back unchanged apart from the trimming.
    return hungarian.value(text, text);
}
