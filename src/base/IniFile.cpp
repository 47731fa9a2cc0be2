/*
 * Keeps a settings file in memory as a preamble and a list of sections, each an ordered run of key
 * entries and raw lines. reload decides the encoding and fills this model; the readers search the
 * model and do not go back to the disk. A writer that alters the model calls changed, which saves
 * at once or, inside a batch, leaves that to the outermost endUpdate. save rebuilds the whole text
 * from the model in the encoding reload noted, and refuses when reload marked the file as not
 * clean.
 */
#include "base/IniFile.h"

#include "base/CodePage.h"
#include "base/Prompter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace {

// How many Hungarian accented letters a reading of the file gives: the
// likelier of two readings gives more of them.
int hungarianLetters(const QString& text)
{
    static const QString letters = QStringLiteral("áéíóöőúüűÁÉÍÓÖŐÚÜŰ");
    int n = 0;
    for (const QChar c : text)
        if (c.unicode() >= 0xC0 && letters.contains(c))
            ++n;
    return n;
}

// UTF-16 without a byte order mark: the high bytes of Latin text are nearly
// all zero (or one, for ő and ű), which no 8-bit settings file has.
int utf16WithoutMark(const QByteArray& bytes)
{
    // UTF-16 comes in pairs of bytes, so an odd length rules it out; under two units there is too
    // little to judge by.
    if (bytes.size() < 4 || bytes.size() % 2 != 0)
        return 0;
    qsizetype zeroEven = 0, zeroOdd = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i)
        if (bytes.at(i) == 0)
            ++(i % 2 ? zeroOdd : zeroEven);
    const qsizetype units = bytes.size() / 2;
    // Half the units must have a zero high byte, with at most one zero low byte for every twenty
    // of them. "[A]" in little endian is 6 bytes and 3 units with zeroOdd 3 and zeroEven 0: 6 >= 3
    // and 0 <= 3, so 1 is returned.
    if (zeroOdd * 2 >= units && zeroEven * 20 <= zeroOdd)
        return 1; // little endian
    if (zeroEven * 2 >= units && zeroOdd * 20 <= zeroEven)
        return 2; // big endian
    return 0;
}

}

IniFile::IniFile(const QString& fileName, bool keepCodePage)
    : m_fileName(fileName)
    , m_keepCodePage(keepCodePage)
{
    reload();
}

void IniFile::reload()
{
    // A reload starts from nothing: changes held only in memory are dropped, and a file that is
    // still damaged warns once more. Without a file name the object stays an empty, clean store in
    // memory.
    m_encoding = Encoding::Utf8;
    m_clean = true;
    m_warned = false;
    m_preamble.clear();
    m_sections.clear();
    if (m_fileName.isEmpty())
        return;
    QFile f(m_fileName);
    // A missing file counts as clean, so that the first write can create it.
    if (!f.open(QIODevice::ReadOnly)) {
        // A file that is there but cannot be read would be replaced by the
        // few keys written this run.
        m_clean = !f.exists();
        return;
    }
    QByteArray bytes = f.readAll();
    QString text;
    // Notepad's "Unicode" is UTF-16 with a byte order mark; the file is
    // written back as it came, so the editor that made it still reads it.
    const int markless = utf16WithoutMark(bytes);
    // UTF-16 has to be tested before UTF-8: zero bytes are valid UTF-8, so plain Latin text in
    // UTF-16 without a mark would decode there without an error.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF") || markless) {
        const bool mark = bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
        const bool little = mark ? bytes.startsWith("\xFF\xFE") : markless == 1;
        if (mark)
            m_encoding = little ? Encoding::Utf16Le : Encoding::Utf16Be;
        else
            m_encoding = little ? Encoding::Utf16LeNoBom : Encoding::Utf16BeNoBom;
        QStringDecoder utf16(little ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        text = utf16.decode(bytes.mid(mark ? 2 : 0));
        // An odd length leaves half a unit at the end, which could not be written back as it was.
        m_clean = !utf16.hasError() && bytes.size() % 2 == 0;
    } else {
        m_encoding = Encoding::Utf8;
        const bool mark = bytes.startsWith("\xEF\xBB\xBF");
        if (mark) {
            bytes.remove(0, 3);
            m_encoding = Encoding::Utf8Bom;
        }
        // Stateless makes a sequence cut off at the end of the file an error, instead of being
        // held back for a next call that never comes.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        text = utf8.decode(bytes);
        if (utf8.hasError()) {
            // A file of the 1250 code page reads as Hungarian letters in
            // that code page; a UTF-8 file with a few damaged bytes has its
            // letters as UTF-8 (and in the code page as "Ã©"-like pairs):
            // that one is read as far as it goes, and kept.
            const QString cp1250 = CodePage::fromCp1250(bytes);
            // The byte F5 is ő in the code page but invalid in UTF-8, so "fő" counts 1 against 0
            // and the code page wins. An "é" stored as C3 A9 beside one stray byte counts 1 as
            // UTF-8 and 0 in the code page, so UTF-8 stays. A tie also stays UTF-8 and blocks
            // writing.
            if (mark || hungarianLetters(text) >= hungarianLetters(cp1250)) {
                m_clean = false;
            } else {
                text = cp1250;
                m_encoding = Encoding::Cp1250;
            }
        }
    }

    // Points into m_sections, where an append may move the elements; it is therefore set again
    // right after each append.
    Section* current = nullptr;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines.at(i);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // Splitting "a=1\n" gives "a=1" and an empty piece. Keeping that piece would add a blank
        // line to the file at every load and save.
        if (i == lines.size() - 1 && line.isEmpty())
            break;
        const QString t = line.trimmed();
        if (t.startsWith(QLatin1Char('[')) && t.contains(QLatin1Char(']'))) {
            const QString name = t.mid(1, t.indexOf(QLatin1Char(']')) - 1).trimmed();
            // A section that appears twice is merged into its first appearance, so the next save
            // writes a single header for it.
            current = findSection(name);
            if (!current) {
                m_sections.append(Section{name, {}});
                current = &m_sections.last();
            }
            continue;
        }
        // A null raw marks a key entry, and a blank line has an empty raw that is not null.
        // Searches and save rely on this, so test with isNull, not isEmpty.
        Entry e;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Only the first "=" splits: "a=b=c" gives key "a" and value "b=c". A line that starts
        // with "=" has no key and is kept raw.
        if (eq > 0 && !t.startsWith(QLatin1Char(';'))) {
            e.key = line.left(eq).trimmed();
            e.value = line.mid(eq + 1).trimmed();
        } else {
            e.raw = line;
        }
        (current ? current->entries : m_preamble).append(e);
    }
}

// The first match in file order, or null. The pointer holds only until m_sections is changed.
IniFile::Section* IniFile::findSection(const QString& name)
{
    for (Section& s : m_sections)
        if (s.name.compare(name, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

const IniFile::Section* IniFile::findSection(const QString& name) const
{
    for (const Section& s : m_sections)
        if (s.name.compare(name, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

// The fallback is for an absent key or section only; a key written as "Path=" gives empty text.
QString IniFile::readString(const QString& section, const QString& key, const QString& fallback) const
{
    if (const Section* s = findSection(section))
        for (const Entry& e : s->entries)
            if (e.raw.isNull() && e.key.compare(key, Qt::CaseInsensitive) == 0)
                return e.value;
    return fallback;
}

// Tells an absent key from one whose value is empty or equals the caller's fallback.
bool IniFile::hasKey(const QString& section, const QString& key) const
{
    if (const Section* s = findSection(section))
        for (const Entry& e : s->entries)
            if (e.raw.isNull() && e.key.compare(key, Qt::CaseInsensitive) == 0)
                return true;
    return false;
}

// The whole value must be a decimal number that fits an int: "12px", empty text or an overflow
// gives the fallback.
int IniFile::readInteger(const QString& section, const QString& key, int fallback) const
{
    bool ok = false;
    const int v = readString(section, key).trimmed().toInt(&ok);
    return ok ? v : fallback;
}

bool IniFile::readBool(const QString& section, const QString& key, bool fallback) const
{
    // As a Windows profile reads it: a number, true when not zero ("$"
    // and "0x" give hexadecimal); anything else is the default.
    const QString v = readString(section, key).trimmed();
    if (v.isEmpty())
        return fallback;
    bool ok = false;
    // For "$0A" the decimal try fails, then "0A" in base 16 gives 10, so the result is true. Each
    // later form is tried only while ok is still false.
    qlonglong n = v.toLongLong(&ok);
    if (!ok && v.startsWith(QLatin1Char('$')))
        n = v.mid(1).toLongLong(&ok, 16);
    if (!ok && v.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        n = v.mid(2).toLongLong(&ok, 16);
    if (ok)
        return n != 0;
    // Besides numbers, these two words are accepted in upper or lower case.
    if (v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (v.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    return fallback;
}

QStringList IniFile::sections() const
{
    QStringList out;
    for (const Section& s : m_sections)
        out << s.name;
    return out;
}

// Names come in file order, and a key that stands twice is listed twice. An unknown section gives
// an empty list.
QStringList IniFile::keys(const QString& section) const
{
    QStringList out;
    if (const Section* s = findSection(section))
        for (const Entry& e : s->entries)
            if (e.raw.isNull())
                out << e.key;
    return out;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    // A line break inside a value would split it into two entries on reading.
    QString v = value;
    // Each character is replaced by itself, so a CR LF pair becomes two spaces.
    v.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    Section* s = findSection(section);
    if (!s) {
        m_sections.append(Section{section, {}});
        s = &m_sections.last();
    }
    for (Entry& e : s->entries) {
        if (e.raw.isNull() && e.key.compare(key, Qt::CaseInsensitive) == 0) {
            // An unchanged value does not touch the file. The comparison is exact, so a change of
            // case alone is still saved.
            if (e.value == v)
                return;
            e.value = v;
            changed();
            return;
        }
    }
    // Keep a new key before the blank lines that close the section.
    qsizetype at = s->entries.size();
    // With entries k1, blank, blank the index goes from 3 to 1, and the new key lands right after
    // k1. A comment line stops the walk, so the key goes below it.
    while (at > 0 && !s->entries.at(at - 1).raw.isNull() && s->entries.at(at - 1).raw.trimmed().isEmpty())
        --at;
    s->entries.insert(at, Entry{key, v, QString()});
    changed();
}

void IniFile::writeInteger(const QString& section, const QString& key, int value)
{
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString& section, const QString& key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

// Removes every duplicate of the key, since a later one left behind would become the value that
// readString finds.
void IniFile::deleteKey(const QString& section, const QString& key)
{
    Section* s = findSection(section);
    if (!s)
        return;
    const auto removed = s->entries.removeIf([&](const Entry& e) {
        return e.raw.isNull() && e.key.compare(key, Qt::CaseInsensitive) == 0;
    });
    if (removed)
        changed();
}

// The comments and blank lines stored within the section go with it.
void IniFile::eraseSection(const QString& section)
{
    const auto removed = m_sections.removeIf([&](const Section& s) {
        return s.name.compare(section, Qt::CaseInsensitive) == 0;
    });
    if (removed)
        changed();
}

void IniFile::changed()
{
    m_dirty = true;
    if (m_batch == 0) {
        save();
        m_dirty = false;
    }
}

// Batches may nest: after two beginUpdate calls the first end only lowers the count to 1 and the
// second saves. Nothing is saved when no write altered the model, and an end without a begin is
// ignored.
void IniFile::endUpdate()
{
    if (m_batch > 0 && --m_batch == 0 && m_dirty) {
        save();
        m_dirty = false;
    }
}

QString IniFile::notWrittenText() const
{
    if (m_clean)
        return {};
    return QStringLiteral("A beállítások fájlja nem olvasható be hibátlanul (sérült vagy ismeretlen kódolású "
                          "karakterek): %1\r\nA program nem írja felül, ezért a módosított beállítások csak a "
                          "program bezárásáig érvényesek. Javítsa ki vagy törölje a fájlt.")
        .arg(QDir::toNativeSeparators(m_fileName));
}

bool IniFile::save() const
{
    if (m_fileName.isEmpty())
        return false;
    if (!m_clean) {
        if (!m_warned) {
            // Set before the message is shown, so a save that comes while it is open does not show
            // it again.
            m_warned = true;
            ShowWarning(notWrittenText());
        }
        return false;
    }
    // Raw lines go out as they were read, but key lines are rebuilt from trimmed parts: "a = 1"
    // becomes "a=1".
    QString text;
    for (const Entry& e : m_preamble)
        text += (e.raw.isNull() ? e.key + QLatin1Char('=') + e.value : e.raw) + QLatin1String("\r\n");
    for (const Section& s : m_sections) {
        text += QLatin1Char('[') + s.name + QLatin1String("]\r\n");
        for (const Entry& e : s.entries)
            text += (e.raw.isNull() ? e.key + QLatin1Char('=') + e.value : e.raw) + QLatin1String("\r\n");
    }
    // QSaveFile does not create folders, so a first save into a new folder would fail to open.
    QDir().mkpath(QFileInfo(m_fileName).absolutePath());
    // The text goes to a temporary file that replaces the old one at commit, so a failed write
    // leaves the previous settings whole.
    QSaveFile f(m_fileName);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    switch (m_encoding) {
    // Converting to the code page and back shows whether any letter is lost. m_encoding stays as
    // it is, so each save decides anew, and the file returns to the code page once the odd letter
    // is gone.
    case Encoding::Cp1250:
        // A text the code page cannot hold goes in UTF-8 rather than lose
        // its letters.
        if (m_keepCodePage && CodePage::fromCp1250(CodePage::toCp1250(text)) == text) {
            f.write(CodePage::toCp1250(text));
            break;
        }
        f.write(text.toUtf8());
        break;
    case Encoding::Utf8:
        f.write(text.toUtf8());
        break;
    case Encoding::Utf8Bom:
        f.write("\xEF\xBB\xBF" + text.toUtf8());
        break;
    case Encoding::Utf16Le:
    case Encoding::Utf16Be:
    case Encoding::Utf16LeNoBom:
    case Encoding::Utf16BeNoBom: {
        const bool little = m_encoding == Encoding::Utf16Le || m_encoding == Encoding::Utf16LeNoBom;
        const bool mark = m_encoding == Encoding::Utf16Le || m_encoding == Encoding::Utf16Be;
        QStringEncoder utf16(little ? QStringEncoder::Utf16LE : QStringEncoder::Utf16BE);
        // The encoder adds no byte order mark by default, so the one that reload cut off is put
        // back here.
        f.write(QByteArray(mark ? (little ? "\xFF\xFE" : "\xFE\xFF") : "") + QByteArray(utf16.encode(text)));
        break;
    }
    }
    // The results of the single writes are not looked at because commit returns false after a
    // failed write.
    return f.commit();
}
