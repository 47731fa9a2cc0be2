/*
 * Decides whether the language file is opened for the windows or the reports, in which direction,
 * and how a text is stored in it. One process-wide flag picks the direction, so for given settings
 * at most one of the two open functions returns a file. The caller owns that file and passes it to
 * the text and number helpers, which keep no state. The flag has to be set before the first window
 * is shown, because a window is marked as handled on its first pass.
 */
#include "lang/LanguageFile.h"

#include "base/IniFile.h"
#include "base/TBeall.h"

#include <QDir>
#include <QFileInfo>

namespace Language {

namespace {

bool g_writeOut = false;

bool switchOn(const TBeall& settings, Target target)
{
    return target == Target::Forms ? settings.langForms : settings.langReports;
}

// A blank path is refused first; a directory also counts as absent, since only a regular file
// passes.
bool fileExists(const QString& path)
{
    return !path.trimmed().isEmpty() && QFileInfo(path).isFile();
}

}

void setWriteOut(bool on)
{
    g_writeOut = on;
}

bool writeOut()
{
    return g_writeOut;
}

// The first argument is the program's own name, hence the size of 2. The comparison is
// case-sensitive, so "KIIR" does not match, and neither does "kiir" followed by another argument.
bool isWriteOutCommandLine(const QStringList& arguments)
{
    return arguments.size() == 2 && arguments.at(1) == QLatin1String("kiir");
}

std::unique_ptr<IniFile> openForReading(const TBeall& settings, Target target)
{
    if (!switchOn(settings, target) || g_writeOut || !fileExists(settings.langFile))
        return nullptr;
    return std::make_unique<IniFile>(settings.langFile, true);
}

std::unique_ptr<IniFile> openForWriting(const TBeall& settings, Target target)
{
    if (!switchOn(settings, target) || !g_writeOut || !fileExists(settings.langFile))
        return nullptr;
    return std::make_unique<IniFile>(settings.langFile, true);
}

QString writeOutProblem(const TBeall& settings)
{
    if (!g_writeOut)
        return {};
    const QString head = QStringLiteral("A program nyelvi file kiírására indult (kiir), de ");
    // One switch is enough to pass here, though opening for the other target still gives null.
    if (!settings.langForms && !settings.langReports)
        return head + QStringLiteral("a beállításokban a nyelvi file sem az ablakokra, sem a listákra nincs "
                                     "bekapcsolva, így semmi nem íródik ki.");
    // Asked before the existence test, which a blank path would fail too, giving a message with no
    // file name in it.
    if (settings.langFile.trimmed().isEmpty())
        return head + QStringLiteral("a beállításokban nincs nyelvi file megadva, így semmi nem íródik ki.");
    if (!fileExists(settings.langFile))
        return head + QStringLiteral("a beállításokban megadott nyelvi file nem létezik, így semmi nem íródik ki: %1\r\n"
                                     "Hozza létre a fájlt (üresen is lehet), és indítsa újra a programot.")
                          .arg(QDir::toNativeSeparators(settings.langFile));
    return {};
}

QString readText(const IniFile& file, const QString& section, const QString& key, const QString& current)
{
    if (!file.hasKey(section, key))
        return current;
    const QString value = file.readString(section, key);
    // Takes off one outer pair only. The length test leaves a lone quote character as it is, and a
    // stored "" yields an empty text, not the current one.
    if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
        return value.mid(1, value.size() - 2);
    return value;
}

void writeText(IniFile& file, const QString& section, const QString& key, const QString& text)
{
    const bool padded = !text.isEmpty() && (text.front().isSpace() || text.back().isSpace());
    // A text that already has quotes at both ends gets a second pair, so "abc" is stored as
    // ""abc"" and reading, which strips one pair, gives "abc" back.
    const bool quoted = text.size() >= 2 && text.startsWith(QLatin1Char('"')) && text.endsWith(QLatin1Char('"'));
    file.writeString(section, key, padded || quoted ? QLatin1Char('"') + text + QLatin1Char('"') : text);
}

int readInteger(const IniFile& file, const QString& section, const QString& key, int current)
{
    if (!file.hasKey(section, key))
        return current;
    bool ok = false;
    const int value = file.readString(section, key).trimmed().toInt(&ok);
    // A value such as "12px", an empty one or one beyond the int range fails the conversion and
    // gives current; " 12 " gives 12.
    return ok ? value : current;
}

const QStringList& windowSections()
{
    static const QStringList names{
        QStringLiteral("frm_Main"),
        QStringLiteral("frm_TorzsCikkszam"),
        QStringLiteral("frm_CikkValaszt"),
        QStringLiteral("frm_Gysz"),
        QStringLiteral("frm_GySzBong"),
        QStringLiteral("frm_GySzKeres"),
        QStringLiteral("frm_Mozgas"),
        QStringLiteral("frm_SorSzerkeszt"),
        QStringLiteral("frm_Kiad"),
        QStringLiteral("frm_DolgSzerkeszt"),
        QStringLiteral("frm_CsopSzerkeszt"),
        QStringLiteral("frm_TorzsUzem"),
        QStringLiteral("frm_TorzsMuszak"),
        QStringLiteral("frm_TorzsBeosztas"),
        QStringLiteral("frm_TorzsOkok"),
        QStringLiteral("frm_TorzsBeszallito"),
        QStringLiteral("frm_TorzsUzem_Szerkeszt"),
        QStringLiteral("frm_TorzsMuszak_Szerkeszt"),
        QStringLiteral("frm_TorzsBeosztas_Szerkeszt"),
        QStringLiteral("frm_TorzsOkok_Szerkeszt"),
        QStringLiteral("frm_TorzsPrntip"),
        QStringLiteral("frm_TorzsPrntip_Szerkeszt"),
        QStringLiteral("frm_NyomEgyCikkMozog"),
        QStringLiteral("frm_LeltarKorr"),
        QStringLiteral("frm_CikkKarton"),
        QStringLiteral("frm_Tortenet"),
        QStringLiteral("frm_KinelVan"),
        QStringLiteral("frm_ExportImport"),
        QStringLiteral("frm_CikktorzsFrissit"),
    };
    return names;
}

bool appliesToWindow(const QString& objectName)
{
    // The match is exact and case-sensitive, so "frm_main" is not covered.
    return windowSections().contains(objectName);
}

}
