#pragma once

#include <QFile>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

// A Paradox table (.DB) and its BLOB file (.MB) read as they lie, for the
// take-over of an older desk's data folder. Both files are opened read-only
// and read a block at a time, so a table of any size costs one block of
// memory. Every offset the header or a block gives is checked
// against the file before it is read, so a damaged file ends in a message
// naming it, never in a read past its end or an allocation it dictates.
namespace Paradox {

enum FieldType : quint8 {
    Alpha = 0x01,
    Date = 0x02,
    Short = 0x03,
    Long = 0x04,
    Currency = 0x05,
    Number = 0x06,
    Logical = 0x09,
    MemoBlob = 0x0C,
    Blob = 0x0D,
    FmtMemo = 0x0E,
    Ole = 0x0F,
    Graphic = 0x10,
    Time = 0x14,
    Timestamp = 0x15,
    AutoInc = 0x16,
    Bcd = 0x17,
    Bytes = 0x18,
};

struct Field {
    QString name;
    quint8 type = 0;
    int size = 0;   // bytes in the record
    int offset = 0; // from the record's start
};

// Values as read: Alpha and memo text as QString (decoded from the table's
// code page), Short/Long/AutoInc as int, Number/Currency as double, Date as
// QDate (an invalid QDate when the day is out of any calendar), Logical as
// bool, Time as QTime, Timestamp as QDateTime, BLOB/Graphic/OLE/Bytes as
// QByteArray. An empty field is a null QVariant.
class Table
{
public:
    Table();
    ~Table();
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    // Reads and checks the header; the .MB file beside it is looked for
    // (in any case of its name) when the table has BLOB fields.
    bool open(const QString& dbPath, QString* error);
    void close();

    QString path() const { return m_path; }
    const QList<Field>& fields() const { return m_fields; }
    int fieldIndex(const QString& name) const; // case-insensitive, -1 when absent
    int codePage() const { return m_codePage; }
    qint64 recordCount() const { return m_recordCount; }
    int recordSize() const { return m_recordSize; }
    // The table's own counter of its Autoincrement field.
    qint64 autoIncrement() const { return m_autoInc; }
    bool hasBlobFields() const;
    QString blobPath() const { return m_blobPath; }

    // Every record in the order of the data blocks. row receives the values
    // of one record (the list is reused between calls) and returns false to
    // stop early; read then returns true. False with error on damage.
    bool read(const std::function<bool(const QVariantList& row)>& row, QString* error);

    // The code pages a table's text may be in.
    static bool knownCodePage(int codePage);

private:
    bool fail(QString* error, const QString& what) const;
    bool decodeBlob(const uchar* p, const Field& f, QVariant& out, QString* why);
    bool readBlobBytes(qint64 at, qint64 length, QByteArray& out);
    QString text(const uchar* p, int length) const;

    QString m_path;
    QString m_blobPath;
    std::unique_ptr<QFile> m_file;
    std::unique_ptr<QFile> m_blobFile;
    QByteArray m_header;
    qint64 m_size = 0;
    qint64 m_blobSize = 0;
    QByteArray m_blobBlock; // the .MB block read last
    qint64 m_blobBlockAt = -1;
    QList<Field> m_fields;
    int m_recordSize = 0;
    int m_headerSize = 0;
    int m_blockSize = 0;
    int m_firstBlock = 0;
    int m_fileBlocks = 0;
    qint64 m_recordCount = 0;
    qint64 m_autoInc = 0;
    int m_codePage = 0;
    const char16_t* m_high = nullptr; // the code page's characters 128..255
};

}
