#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A settings file with the semantics of a Windows profile file: sections and
// keys compared without regard to case, values kept raw (no quoting or
// escaping, so ";" and "=" inside a value survive), later duplicates of a
// key ignored. Written in UTF-8 with CR LF line ends; a file written by an
// older Windows installation in the 1250 code page is read correctly. A file
// in UTF-16 (little or big endian, with or without a byte order mark) or in
// UTF-8 with a byte order mark is read and written back in the same encoding.
// Every write is saved at once, so another window or seat sees it.
// A file that could not be read cleanly (bytes that fit no encoding, a file
// that exists but cannot be opened) is never written: the changes hold for
// the run only, its bytes stay as they are, and the first refused save says
// so once.
class IniFile
{
public:
    // keepCodePage: a file read in the 1250 code page is written back in it
    // (the language files, which translators edit in their own editors);
    // otherwise such a file is written in UTF-8 from then on.
    explicit IniFile(const QString& fileName = QString(), bool keepCodePage = false);

    QString fileName() const { return m_fileName; }
    void reload();

    QString readString(const QString& section, const QString& key, const QString& fallback = QString()) const;
    int readInteger(const QString& section, const QString& key, int fallback = 0) const;
    bool readBool(const QString& section, const QString& key, bool fallback = false) const;
    bool hasKey(const QString& section, const QString& key) const;
    QStringList sections() const;
    QStringList keys(const QString& section) const;

    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, int value);
    void writeBool(const QString& section, const QString& key, bool value);
    void deleteKey(const QString& section, const QString& key);
    void eraseSection(const QString& section);

    // Batch changes: writes between begin and end are saved once.
    void beginUpdate() { ++m_batch; }
    void endUpdate();
    bool save() const;
    // Whether the file as it stands was read cleanly (and may be written).
    bool readCleanly() const { return m_clean; }
    // Why the file is not written, for the user ("" when it is clean).
    QString notWrittenText() const;

private:
    struct Entry {
        QString key;
        QString value;
        QString raw; // a comment or unparsable line kept as it stood
    };
    struct Section {
        QString name;
        QList<Entry> entries;
    };

    Section* findSection(const QString& name);
    const Section* findSection(const QString& name) const;
    void changed();

    enum class Encoding { Utf8, Utf8Bom, Utf16Le, Utf16Be, Utf16LeNoBom, Utf16BeNoBom, Cp1250 };

    QString m_fileName;
    Encoding m_encoding = Encoding::Utf8;
    bool m_clean = true;
    bool m_keepCodePage = false;
    mutable bool m_warned = false;
    QList<Entry> m_preamble;
    QList<Section> m_sections;
    int m_batch = 0;
    bool m_dirty = false;
};
