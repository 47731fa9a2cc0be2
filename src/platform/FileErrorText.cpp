/*
 * Turns the English file error texts of the system into Hungarian ones for messages to the user.
 * The overload for a file passes its error text to the overload for a string, which looks it up in
 * a fixed table and gives back the system's own text when the table has no entry.
 */
#include "platform/FileErrorText.h"

#include <QFileDevice>
#include <QHash>

QString FileErrorText(const QFileDevice& file)
{
    // errorString describes the file's latest error, so this has to be called before another
    // operation on the same file changes it.
    return FileErrorText(file.errorString());
}

// The lookup wants the whole text, in the same case: "Access is denied." loses its full stop and
// gives "Hozzáférés megtagadva", but the same words followed by a file name come back unchanged. A
// text that is Hungarian already is not among the keys and passes through as well. New keys go in
// without a closing full stop, because it is cut off before the lookup. The table is built at the
// first call and only read afterwards.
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
        // A Hungarian Windows says these in Hungarian itself; an English one
        // (and Wine) in the words of its own messages.
        {QStringLiteral("The system cannot find the file specified"), QStringLiteral("Nincs ilyen fájl vagy könyvtár")},
        {QStringLiteral("The system cannot find the path specified"), QStringLiteral("Nincs ilyen fájl vagy könyvtár")},
        {QStringLiteral("File not found"), QStringLiteral("Nincs ilyen fájl vagy könyvtár")},
        {QStringLiteral("Path not found"), QStringLiteral("Nincs ilyen fájl vagy könyvtár")},
        {QStringLiteral("Access is denied"), QStringLiteral("Hozzáférés megtagadva")},
        {QStringLiteral("Access denied"), QStringLiteral("Hozzáférés megtagadva")},
        {QStringLiteral("There is not enough space on the disk"), QStringLiteral("Nincs több hely az eszközön")},
        {QStringLiteral("Disk full"), QStringLiteral("Nincs több hely az eszközön")},
        {QStringLiteral("The process cannot access the file because it is being used by another process"),
         QStringLiteral("A fájlt egy másik program használja")},
        {QStringLiteral("Sharing violation"), QStringLiteral("A fájlt egy másik program használja")},
        {QStringLiteral("The media is write protected"), QStringLiteral("Az adathordozó írásvédett")},
        {QStringLiteral("The network path was not found"), QStringLiteral("A hálózati útvonal nem található")},
        {QStringLiteral("The specified network name is no longer available"),
         QStringLiteral("A hálózati fájl már nem érhető el")},
        {QStringLiteral("The filename, directory name, or volume label syntax is incorrect"),
         QStringLiteral("Hibás fájl- vagy mappanév")},
        {QStringLiteral("The file exists"), QStringLiteral("A fájl már létezik")},
    };
    // Trimmed first, because a line break at the end would hide the full stop from the test below.
    QString text = systemText.trimmed();
    // Windows ends its messages with a full stop.
    const QString bare = text.endsWith(QLatin1Char('.')) ? text.chopped(1) : text;
    // The fallback is text, not bare, so an unknown message keeps its full stop, while a
    // translated one has none. An empty text finds no entry and comes back empty.
    return hungarian.value(bare, text);
}
