/*
 * Holds a settings file in memory as ordered sections of entries, so that comments and blank lines
 * survive a rewrite. An entry with a null raw is a key and value; otherwise raw holds the line as
 * it stood. Reads look only at memory, which reload() fills. Changes go through changed(), which
 * saves the whole file at once, or leaves that to the endUpdate() that closes the outermost batch.
 */
#include "base/IniFile.h"

#include "base/CodePage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

IniFile::IniFile(const QString& fileName)
    : m_fileName(fileName)
{
    reload();
}

void IniFile::reload()
{
    // Cleared before the early returns, so a missing or unreadable file gives empty settings
    // instead of the previous content. Batch changes not yet saved are lost here.
    m_encoding = Encoding::Utf8;
    m_preamble.clear();
    m_sections.clear();
    if (m_fileName.isEmpty())
        return;
    QFile f(m_fileName);
    if (!f.open(QIODevice::ReadOnly))
        return;
    QByteArray bytes = f.readAll();
    QString text;
    // Notepad's "Unicode" is UTF-16 with a byte order mark; the file is
    // written back as it came, so the editor that made it still reads it.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        const bool little = bytes.startsWith("\xFF\xFE");
        m_encoding = little ? Encoding::Utf16Le : Encoding::Utf16Be;
        QStringDecoder utf16(little ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        text = utf16.decode(bytes.mid(2));
    } else {
        m_encoding = Encoding::Utf8;
        if (bytes.startsWith("\xEF\xBB\xBF")) {
            bytes.remove(0, 3);
            m_encoding = Encoding::Utf8Bom;
        }
        // Stateless makes a sequence cut off at the end of the file count as an error instead of
        // waiting for more bytes. The text must be decoded before hasError() is asked. On an error
        // the bytes are read as 1250, but m_encoding stays UTF-8, so the next save converts the
        // file.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        text = utf8.decode(bytes);
        if (utf8.hasError())
            text = CodePage::fromCp1250(bytes);
    }

    Section* current = nullptr;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines.at(i);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // Splitting text that ends in a line break leaves an empty last piece. Kept as an entry,
        // it would add one more blank line at each save and reload.
        if (i == lines.size() - 1 && line.isEmpty())
            break;
        const QString t = line.trimmed();
        if (t.startsWith(QLatin1Char('[')) && t.contains(QLatin1Char(']'))) {
            const QString name = t.mid(1, t.indexOf(QLatin1Char(']')) - 1).trimmed();
            // A section name that occurs again, in whatever case, continues the first one, and the
            // next save writes them as a single section. Text after the "]" is not kept.
            current = findSection(name);
            if (!current) {
                m_sections.append(Section{name, {}});
                // Taken after the append, because growing the list can move its elements.
                current = &m_sections.last();
            }
            continue;
        }
        Entry e;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // The first "=" splits the line, so "a=b=c" gives key "a" and value "b=c". A line that
        // begins with "=" or ";" stays raw.
        if (eq > 0 && !t.startsWith(QLatin1Char(';'))) {
            e.key = line.left(eq).trimmed();
            e.value = line.mid(eq + 1).trimmed();
        } else {
            e.raw = line;
        }
        (current ? current->entries : m_preamble).append(e);
    }
}

// The pointer holds only until m_sections is next changed.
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

QString IniFile::readString(const QString& section, const QString& key, const QString& fallback) const
{
    if (const Section* s = findSection(section))
        for (const Entry& e : s->entries)
            if (e.raw.isNull() && e.key.compare(key, Qt::CaseInsensitive) == 0)
                return e.value;
    return fallback;
}

bool IniFile::hasKey(const QString& section, const QString& key) const
{
    if (const Section* s = findSection(section))
        for (const Entry& e : s->entries)
            if (e.raw.isNull() && e.key.compare(key, Qt::CaseInsensitive) == 0)
                return true;
    return false;
}

int IniFile::readInteger(const QString& section, const QString& key, int fallback) const
{
    bool ok = false;
    // A missing key reads as empty text, which fails toInt and so leads to the fallback, as does
    // text such as "12a".
    const int v = readString(section, key).trimmed().toInt(&ok);
    return ok ? v : fallback;
}

bool IniFile::readBool(const QString& section, const QString& key, bool fallback) const
{
    const QString v = readString(section, key).trimmed();
    if (v.isEmpty())
        return fallback;
    if (v == QLatin1String("1") || v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (v == QLatin1String("0") || v.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    // Other words, "yes" for example, count as unset and not as false.
    return fallback;
}

QStringList IniFile::sections() const
{
    QStringList out;
    for (const Section& s : m_sections)
        out << s.name;
    return out;
}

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
    v.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    Section* s = findSection(section);
    if (!s) {
        m_sections.append(Section{section, {}});
        s = &m_sections.last();
    }
    for (Entry& e : s->entries) {
        if (e.raw.isNull() && e.key.compare(key, Qt::CaseInsensitive) == 0) {
            // An unchanged value causes no save, so rewriting the same settings leaves the file
            // alone.
            if (e.value == v)
                return;
            e.value = v;
            changed();
            return;
        }
    }
    // Keep a new key before the blank lines that close the section.
    qsizetype at = s->entries.size();
    // With the entries A=1, blank, blank, the position moves from 3 to 1, and the new key lands
    // right after A=1. A comment line stops the walk.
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

void IniFile::deleteKey(const QString& section, const QString& key)
{
    Section* s = findSection(section);
    if (!s)
        return;
    // Removes duplicates as well; otherwise a later one would become the first match and the key
    // would seem to return with another value.
    const auto removed = s->entries.removeIf([&](const Entry& e) {
        return e.raw.isNull() && e.key.compare(key, Qt::CaseInsensitive) == 0;
    });
    if (removed)
        changed();
}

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
    // Inside a batch only the dirty mark is set, and endUpdate() does the saving.
    if (m_batch == 0) {
        save();
        m_dirty = false;
    }
}

void IniFile::endUpdate()
{
    // Batches may nest: only the call that brings the count to zero saves, and only when something
    // changed. A surplus endUpdate() is ignored.
    if (m_batch > 0 && --m_batch == 0 && m_dirty) {
        save();
        m_dirty = false;
    }
}

bool IniFile::save() const
{
    if (m_fileName.isEmpty())
        return false;
    QString text;
    // Every line is ended with CR LF, also in a file that was read with bare LF. Keys and values
    // come out trimmed around the "=".
    for (const Entry& e : m_preamble)
        text += (e.raw.isNull() ? e.key + QLatin1Char('=') + e.value : e.raw) + QLatin1String("\r\n");
    for (const Section& s : m_sections) {
        text += QLatin1Char('[') + s.name + QLatin1String("]\r\n");
        for (const Entry& e : s.entries)
            text += (e.raw.isNull() ? e.key + QLatin1Char('=') + e.value : e.raw) + QLatin1String("\r\n");
    }
    // QSaveFile does not create folders, so the path must exist before it opens.
    QDir().mkpath(QFileInfo(m_fileName).absolutePath());
    QSaveFile f(m_fileName);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    switch (m_encoding) {
    case Encoding::Utf8:
        f.write(text.toUtf8());
        break;
    case Encoding::Utf8Bom:
        f.write("\xEF\xBB\xBF" + text.toUtf8());
        break;
    case Encoding::Utf16Le:
    case Encoding::Utf16Be: {
        const bool little = m_encoding == Encoding::Utf16Le;
        // The encoder writes no byte order mark by default, so the mark is put in front by hand.
        // reload() needs it to recognise UTF-16.
        QStringEncoder utf16(little ? QStringEncoder::Utf16LE : QStringEncoder::Utf16BE);
        f.write(QByteArray(little ? "\xFF\xFE" : "\xFE\xFF") + QByteArray(utf16.encode(text)));
        break;
    }
    }
    // The content went to a temporary file; commit() puts it in place of the old one, which stays
    // untouched if a write failed.
    return f.commit();
}
