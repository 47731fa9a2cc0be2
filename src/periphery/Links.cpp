/*
 * Reads and saves the web and mail address in the ini section Kapcsolat and turns them into links
 * that can be opened. webLink decides what counts as a web address and addressRefusal asks it, so
 * the check and the link cannot disagree. setAddresses checks nothing itself, so a caller that
 * wants the check asks addressRefusal first.
 */
#include "periphery/Links.h"

#include "base/IniFile.h"

#include <QUrl>

#include <utility>

namespace Links {

QString webAddress(const IniFile& ini)
{
    return ini.readString(QStringLiteral("Kapcsolat"), QStringLiteral("Honlap")).trimmed();
}

QString mailAddress(const IniFile& ini)
{
    return ini.readString(QStringLiteral("Kapcsolat"), QStringLiteral("Email")).trimmed();
}

QString mailSubject()
{
    return QStringLiteral("Kelvora V11 - észrevétel");
}

QString mailLink(const QString& address)
{
    if (address.isEmpty())
        return {};
    // The subject is encoded from UTF-8, so a space becomes %20 and é becomes %C3%A9; the result
    // is plain ASCII and fromLatin1 loses nothing. The address goes in as it stands.
    return QStringLiteral("mailto:") + address + QStringLiteral("?subject=")
        + QString::fromLatin1(QUrl::toPercentEncoding(mailSubject()));
}

QString webLink(const QString& address)
{
    const QString a = address.trimmed();
    // The ends are already trimmed, so only a space inside the address refuses it.
    if (a.isEmpty() || a.contains(QLatin1Char(' ')))
        return {};
    if (a.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
        || a.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        return a;
    if (a.contains(QLatin1Char(':')) || a.contains(QLatin1Char('\\')) || a.startsWith(QLatin1Char('/'))
        || a.startsWith(QLatin1Char('.')))
        return {};
    return QStringLiteral("https://") + a;
}

QString addressRefusal(const QString& web, const QString& mail)
{
    // A blank address is accepted, since it only means that there is none; text from which webLink
    // makes no link is refused.
    if (!web.trimmed().isEmpty() && webLink(web).isEmpty())
        return QStringLiteral("A honlap címe csak webcím lehet (például www.ceg.hu vagy https://www.ceg.hu): ")
            + web.trimmed();
    const QString m = mail.trimmed();
    // Exactly one @, neither first nor last: a@b passes, while a@ and a@b@c are refused. A
    // question mark or & would be read as part of the query in the link that mailLink builds.
    if (!m.isEmpty() && (m.count(QLatin1Char('@')) != 1 || m.startsWith(QLatin1Char('@')) || m.endsWith(QLatin1Char('@'))
                         || m.contains(QLatin1Char(' ')) || m.contains(QLatin1Char('?')) || m.contains(QLatin1Char('&'))))
        return QStringLiteral("Hibás e-mail cím: ") + m;
    return {};
}

void setAddresses(IniFile& ini, const QString& web, const QString& mail)
{
    const QString section = QStringLiteral("Kapcsolat");
    ini.beginUpdate();
    // Clearing an address that was set stores an empty value over it, while an address that was
    // never set does not leave an empty key behind.
    for (const auto& [key, value] : {std::pair{QStringLiteral("Honlap"), web.trimmed()},
                                     std::pair{QStringLiteral("Email"), mail.trimmed()}})
        if (!value.isEmpty() || ini.hasKey(section, key))
            ini.writeString(section, key, value);
    ini.endUpdate();
}

QString readmeText()
{
    // The pieces join into one string, so lines break only at \n. The five days in the last
    // paragraph are those of Archive::reminderDue and have to change with it.
    return QStringLiteral(
        "Kelvora - szerszámraktár-nyilvántartó program\n"
        "\n"
        "ELSŐ BELÉPÉS\n"
        "Ha az adatbázisban be van kapcsolva a jelszavas belépés, a program indításkor "
        "felhasználónevet és jelszót kér. A felhasználónevet és a jelszót a rendszergazdától "
        "kapja meg; első belépés után a jelszót érdemes azonnal megváltoztatni a "
        "Rendszer / Felhasználók menüpontban.\n"
        "A felhasználónév és a jelszó megkülönbözteti a kis- és nagybetűket: \"Kovacs\" és "
        "\"kovacs\" két különböző név. Ellenőrizze, hogy nincs-e bekapcsolva a Caps Lock.\n"
        "\n"
        "JOGI HELYZET\n"
        "A program a Varnelt szerzői jogi védelem alatt álló terméke. Használatát a vásárláskor "
        "kapott licencszerződés szabályozza; a program másolása, továbbadása és módosítása csak "
        "a szerződésben megengedett módon történhet. Az adatbázisban rögzített adatok a "
        "felhasználó tulajdonában maradnak.\n"
        "\n"
        "HARDVER- ÉS SZOFTVERKÖVETELMÉNYEK\n"
        "- 64 bites Windows 10 vagy újabb, illetve Qt 6 futtatására alkalmas Linux;\n"
        "- legalább 4 GB memória és 200 MB szabad lemezterület, valamint hely az adatbázisnak "
        "és az archívumoknak;\n"
        "- legalább 1280 x 720 képpontos képernyő;\n"
        "- nyomtató a bizonylatokhoz és listákhoz; vonalkódos címkékhez címkenyomtató;\n"
        "- több munkaállomásos használathoz hálózati megosztás, amelyet minden gép ugyanazon "
        "az útvonalon ér el.\n"
        "\n"
        "TÖBB CÉG NYILVÁNTARTÁSA\n"
        "A program több példányban, különböző mappákba is telepíthető. Minden példány a saját "
        "mappájában tartja a beállításait és az adatbázis-listáját, így egy gépen egymás mellett "
        "több cég (vagy telephely) könyvelése is vezethető, egymástól teljesen függetlenül.\n"
        "\n"
        "ADATMENTÉS\n"
        "Rendszeresen archiválja az adatbázist (Rendszer / Adatbázis archiválás). A program "
        "kilépéskor figyelmeztet, ha az utolsó archiválás óta öt nap eltelt.\n");
}

}
