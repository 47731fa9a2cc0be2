// The take-over of a Paradox data folder. pxlib writes the folders and is
// the independent reader our reader is held to; the sqlite3 shell reads the
// new folder store.
#include "base/TextHelpers.h"
#include "maintenance/MaintenanceActions.h"
#include "maintenance/MaintenanceProgress.h"
#include "maintenance/ParadoxTable.h"
#include "maintenance/ParadoxTakeover.h"
#include "maintenance/SchemaUpgrade.h"
#include "platform/FileLock.h"
#include "store/Database.h"
#include "store/Schema.h"
#include "store/SqlHelpers.h"
#include "support/ScriptedPrompter.h"
#include "support/TestFolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <iconv.h>
extern "C" {
#include <paradox.h>
}

namespace {

using FT = Schema::FieldType;

// --- Text in a code page, by the C library's iconv (not our tables).
QByteArray iconvConvert(const QByteArray& in, const char* to, const char* from)
{
    // iconv_open takes the target encoding first and the source second. An encoding the C library
    // doesn't know gives iconv_t(-1), and the caller then gets an empty array.
    iconv_t cd = iconv_open(to, from);
    if (cd == iconv_t(-1))
        return {};
    // Four bytes of room for each input byte cover the growth from a one-byte code page to UTF-8.
    // The extra 4 keep the buffer from being empty when the input is.
    QByteArray out(in.size() * 4 + 4, '\0');
    char* src = const_cast<char*>(in.constData());
    size_t srcLeft = size_t(in.size());
    char* dst = out.data();
    size_t dstLeft = size_t(out.size());
    // iconv moves src and dst forward and lowers both counters, so dstLeft afterwards is the
    // unused tail of the buffer. A lone "ő" is 2 bytes in UTF-8: the buffer is 12 bytes, one byte
    // is written, dstLeft ends at 11 and the result is cut to 12 - 11 = 1.
    iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    iconv_close(cd);
    out.truncate(out.size() - int(dstLeft));
    return out;
}
// Turns a Qt string into the bytes a Paradox table of that code page holds. Just 852 is looked
// for: any other number is taken as 1250.
QByteArray encode(const QString& s, int codePage)
{
    return iconvConvert(s.toUtf8(), codePage == 852 ? "CP852" : "CP1250", "UTF-8");
}
// The reverse of encode, with the same rule for the page. pxRead needs it for memos, whose bytes
// it gets still in the table's own code page.
QString decode(const QByteArray& b, int codePage)
{
    return QString::fromUtf8(iconvConvert(b, "UTF-8", codePage == 852 ? "CP852" : "CP1250"));
}

// Given to PX_new2 as the error handler by both writeTable and pxRead. It only logs: failures are
// noticed through the return values of the pxlib calls, not here.
void pxError(pxdoc_t*, int, const char* msg, void*)
{
    // The padded copy of a BLOB file (see pxRead) is meant to be short.
    if (!QByteArray(msg).contains("not multiple of 4kB"))
        qWarning("pxlib: %s", msg);
}

// --- The tables of a folder as the store's schema gives them.
struct Column {
    // The order of a list of these columns is the order of the fields in the file, and the rows
    // given to writeTable are matched to it by position.
    QString name;
    // One of pxlib's pxf... field type codes, set by pxColumn.
    char type;
    int size;
};

// Gives the Paradox type and byte length for a field of the store's schema. Date and DateTime both
// become a Paradox date, so a DateTime loses its time of day when written; expectedRows puts "
// 00:00:00" back for that reason. Only Alpha takes its length from the schema, the other types
// have fixed ones.
Column pxColumn(const QString& table, const Schema::Field& f)
{
    switch (f.type) {
    case FT::Alpha: return {f.name, pxfAlpha, f.width};
    case FT::LongInt: return {f.name, pxfLong, 4};
    case FT::Number: return {f.name, pxfNumber, 8};
    case FT::AutoInc: return {f.name, pxfAutoInc, 4};
    case FT::Date:
    case FT::DateTime: return {f.name, pxfDate, 4};
    case FT::Logical: return {f.name, pxfLogical, 1};
    case FT::Memo: return {f.name, pxfMemoBLOb, 20}; // a leader of 10
    }
    Q_UNUSED(table);
    return {};
}

// Writes one table with pxlib: texts encoded into the code page first
// (this pxlib writes the bytes it is given), dates as days from 1 January 1.
void writeTable(const QString& folder, const QString& table, const QList<Column>& columns, const QList<QVariantList>& rows,
                int codePage)
{
    // The three nulls leave pxlib with its own memory functions, so the strings and values it
    // hands out must go back through px->free.
    pxdoc_t* px = PX_new2(pxError, nullptr, nullptr, nullptr);
    // The array and the field names are plain C memory because they are handed to pxlib with
    // PX_create_file. This function doesn't release them itself.
    auto* fields = static_cast<pxfield_t*>(std::malloc(sizeof(pxfield_t) * size_t(columns.size())));
    bool blobs = false;
    for (int i = 0; i < columns.size(); ++i) {
        fields[i].px_fname = strdup(columns.at(i).name.toLatin1().constData());
        fields[i].px_ftype = columns.at(i).type;
        fields[i].px_flen = columns.at(i).size;
        fields[i].px_fdc = 0;
        // One memo column is enough to need a BLOB file. A table without one gets only its .DB
        // file.
        blobs = blobs || columns.at(i).type == pxfMemoBLOb;
    }
    const QByteArray path = QDir(folder).filePath(table + ".DB").toLocal8Bit();
    // A failing QVERIFY returns from writeTable alone. The test is marked as failed, but the
    // caller goes on with its next statement.
    QVERIFY(PX_create_file(px, fields, int(columns.size()), path.constData(), pxfFileTypIndexDB) == 0);
    PX_set_value(px, "codepage", float(codePage));
    PX_set_parameter(px, "tablename", table.toLatin1().constData());
    // The .MB file is attached before the first record goes in, since memo texts longer than the
    // leader kept in the record are stored there.
    if (blobs)
        QVERIFY(PX_set_blob_file(px, QDir(folder).filePath(table + ".MB").toLocal8Bit().constData()) == 0);
    for (const QVariantList& row : rows) {
        // Owns the encoded texts of one row. The pxval_t values only point into these byte arrays,
        // so the list must live until PX_insert_record has run. Appending to it may move the
        // QByteArray objects but not the heap data they point to.
        QList<QByteArray> keep;
        QVarLengthArray<pxval_t*, 32> vals(columns.size());
        for (int i = 0; i < columns.size(); ++i) {
            MAKE_PXVAL(px, vals[i]);
            pxval_t* v = vals[i];
            v->type = columns.at(i).type;
            // QList::value gives an empty QVariant past the end, so a row shorter than the column
            // list is written with its last fields empty.
            const QVariant value = row.value(i);
            if (value.isNull()) {
                v->isnull = 1;
                continue;
            }
            switch (columns.at(i).type) {
            case pxfAlpha:
            case pxfMemoBLOb:
                keep << encode(value.toString(), codePage);
                v->value.str.val = keep.last().data();
                v->value.str.len = int(keep.last().size());
                break;
            case pxfNumber: v->value.dval = value.toDouble(); break;
            // Paradox counts days with 1 January of year 1 as day 1, whose serial day number is
            // 1721426, hence the subtraction of 1721425. A value that is not a QDate is written as
            // the bare number, which is how a test gets an impossible day such as 4000000 into a
            // table.
            case pxfDate:
                // A raw day count stands for a date no calendar has.
                v->value.lval = value.typeId() == QMetaType::QDate
                    ? PX_GregorianToSdn(value.toDate().year(), value.toDate().month(), value.toDate().day()) - 1721425
                    : value.toInt();
                break;
            case pxfLogical: v->value.lval = value.toBool() ? 1 : 0; break;
            default: v->value.lval = value.toInt(); break;
            }
        }
        QVERIFY(PX_insert_record(px, vals.data()) >= 0);
        // Only the value structures came from pxlib. The texts in them belong to keep and must not
        // be freed here.
        for (pxval_t* v : vals)
            px->free(px, v);
    }
    PX_close(px);
    PX_delete(px);
}

// pxlib's reading of a table, as values of the shapes our reader gives.
QList<QVariantList> pxRead(const QString& path, int* codePage = nullptr)
{
    // Stays empty if the table can't be opened, and codePage is then left as the caller set it. An
    // empty result therefore doesn't tell a failed open from a table without rows.
    QList<QVariantList> out;
    pxdoc_t* px = PX_new2(pxError, nullptr, nullptr, nullptr);
    if (PX_open_file(px, path.toLocal8Bit().constData()) < 0) {
        PX_delete(px);
        return out;
    }
    // Alpha fields come out of pxlib as UTF-8 after this. Memos do not, which is why they go
    // through decode with the code page of the header further down.
    PX_set_targetencoding(px, "UTF-8");
    // This pxlib overruns its stack on a BLOB file of whole blocks (as it
    // writes them itself); it reads a copy one byte longer, which it takes
    // for a short last block.
    const QString mb = path.left(path.size() - 3) + ".MB";
    // Declared at function level so that the copy is still on disk while records are read and
    // until PX_close. Moved into the block below, the folder would be deleted as soon as that
    // block ends.
    QTemporaryDir padded;
    if (QFile::exists(mb)) {
        const QString copy = padded.filePath("copy.MB");
        QFile::copy(mb, copy);
        QFile f(copy);
        f.open(QIODevice::Append);
        // Writes exactly one byte, the zero that ends the empty literal. A file of two blocks,
        // 8192 bytes, becomes 8193.
        f.write("", 1);
        f.close();
        PX_set_blob_file(px, copy.toLocal8Bit().constData());
    }
    const int cp = px->px_head->px_doscodepage;
    if (codePage)
        *codePage = cp;
    const int n = PX_get_num_fields(px);
    pxfield_t* fields = PX_get_fields(px);
    QByteArray record(PX_get_recordsize(px), '\0');
    QList<int> offsets;
    // Each field starts where the one before it ends. The length of field i is added before i
    // moves on, so fields of 25, 4 and 8 bytes get the offsets 0, 25 and 29. Swapping the two
    // steps in the loop header would add the wrong field's length.
    for (int i = 0, at = 0; i < n; at += fields[i].px_flen, ++i)
        offsets << at;
    for (int r = 0; r < PX_get_num_records(px); ++r) {
        pxval_t** vals = PX_retrieve_record(px, r);
        // The same record is fetched a second time as raw bytes, because an empty Number can't be
        // told from 0 in the decoded values.
        PX_get_record(px, r, record.data());
        QVariantList row;
        for (int i = 0; i < n; ++i) {
            pxval_t* v = vals[i];
            // The type decides how the lowest number is read. For Long, AutoInc and Date it means
            // an empty field: Paradox stores these with the sign bit flipped, so four zero bytes
            // decode to -2147483648.
            const char type = fields[i].px_ftype;
            // An empty Long reads as the lowest number: its bytes are 0.
            const bool isNull = v->isnull || ((type == pxfLong || type == pxfAutoInc || type == pxfDate) && v->value.lval == INT_MIN);
            // The empty check must come first, otherwise an empty Long would show up as INT_MIN.
            // Alpha texts are cut at their first zero character, since shorter texts are padded
            // with zeros to the field's width. A day outside 1 to 3652059 (31 December 9999) gives
            // an invalid QDate, not an empty value, so that cell can show it as a bad date.
            if (isNull)
                row << QVariant();
            else if (type == pxfAlpha)
                row << QVariant(QString::fromUtf8(v->value.str.val, v->value.str.len).section(QChar(0), 0, 0));
            else if (type == pxfMemoBLOb)
                row << QVariant(decode(QByteArray(v->value.str.val, v->value.str.len), cp));
            else if (type == pxfNumber) {
                // The record's value says 0 both for 0 and for an empty
                // field; the field's own reading tells them apart.
                double d = 0;
                // PX_get_data_double returns 0 for an empty field, so the test is on the return
                // value and not on d. A stored 0 comes back as 0.0 and an empty field as an empty
                // QVariant.
                row << (PX_get_data_double(px, record.data() + offsets.at(i), 8, &d) == 0 ? QVariant() : QVariant(d));
            }
            else if (type == pxfLogical)
                row << QVariant(v->value.lval != 0);
            else if (type == pxfDate)
                row << QVariant(v->value.lval >= 1 && v->value.lval <= 3652059 ? QDate::fromJulianDay(v->value.lval + 1721425)
                                                                               : QDate());
            else
                row << QVariant(int(v->value.lval));
            // Release goes from the inside out: the string of a text or memo, then the value, then
            // the array of values after the loop. Only these two types own a string; the others
            // keep a number in the same union, which must not be taken for a pointer.
            if (v->type == pxfAlpha || v->type == pxfMemoBLOb) {
                if (!v->isnull && v->value.str.val)
                    px->free(px, v->value.str.val);
            }
            px->free(px, v);
        }
        px->free(px, vals);
        out << row;
    }
    PX_close(px);
    PX_delete(px);
    return out;
}

// Reads a whole table with Paradox::Table into the shape pxRead gives, so the two can be compared.
// Failure is reported through error; the list is empty then, but it is also empty for a table
// without rows, so callers have to look at error.
QList<QVariantList> ourRead(const QString& path, QString* error, int* codePage = nullptr)
{
    Paradox::Table t;
    QList<QVariantList> out;
    if (!t.open(path, error))
        return out;
    if (codePage)
        *codePage = t.codePage();
    // The callback returns true for each row to let the reading go on. If the read fails halfway,
    // the rows gathered so far are dropped, so a partial table can't pass for a whole one.
    if (!t.read([&](const QVariantList& row) { out << row; return true; }, error))
        out.clear();
    return out;
}

// The common text form in which values of the two readers are compared. An empty field, an invalid
// date and an empty string give three different texts, so mixing them up shows as a difference.
QString cell(const QVariant& v)
{
    if (v.isNull())
        return QStringLiteral("<null>");
    switch (v.typeId()) {
    case QMetaType::QDate: return v.toDate().isValid() ? v.toDate().toString(Qt::ISODate) : QStringLiteral("<bad date>");
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    // Fifteen digits are what a double keeps for certain. 40.0 prints as "40" and 2500.5 as
    // "2500.5", the same as in storeRows and expectedRows, which must use the same format.
    case QMetaType::Double: return QString::number(v.toDouble(), 'g', 15);
    default: return v.toString();
    }
}

// One line per row, the cells joined with '|'. Comparing string lists lets QCOMPARE print the
// first row that differs.
QStringList rowsText(const QList<QVariantList>& rows)
{
    QStringList out;
    for (const QVariantList& r : rows) {
        QStringList c;
        for (const QVariant& v : r)
            c << cell(v);
        out << c.join(QLatin1Char('|'));
    }
    return out;
}

// --- The fixture: the tables of a small store with what the books hold.
struct Fixture {
    bool older = false; // lacks what the upgrades added
    // Used both to encode the texts and as the number in the table header. encode knows 852 and
    // treats the rest as 1250.
    int codePage = 852;
};

// Wraps a date for the cell lists below, where each value must be a QVariant.
QVariant D(int y, int m, int d) { return QDate(y, m, d); }
const QVariant N; // empty field

// The sentence has 43 characters, 344 after repeating, far more than the 10 bytes of a memo that
// stay in the record, so the text has to go to the .MB file. Its accented letters exist in both
// code pages.
const QString kLongRemark = QString::fromUtf8("Árvíztűrő tükörfúrógép, pontosság 0,01 mm; ") .repeated(8);

// Rows per table by field name; fields a table lacks in an older folder are
// left out when written.
QHash<QString, QList<QVariantMap>> fixtureRows(bool older)
{
    // The rows are tied to one another and to the checks of the tests: holdings add up to kiadva,
    // serial numbers point to items, and row counts appear as literals. Changing a row means going
    // through those numbers too.
    QHash<QString, QList<QVariantMap>> t;
    // Makes a map from field name to value. A field not named is missing from the map and is
    // written as empty by writeFolder.
    auto row = [](std::initializer_list<std::pair<const char*, QVariant>> cells) {
        QVariantMap m;
        for (const auto& [k, v] : cells)
            m.insert(QString::fromLatin1(k), v);
        return m;
    };
    // megjmodosit and vanbelep hold "I" and "N" here, while the check after an older take-over
    // expects "N" and "I". The reversed values make sure that the upgrade's values are seen there
    // and not these.
    t["beallit"] = {row({{"az", 1}, {"teljeskep", "N"}, {"vanbelep", "N"}, {"megjmodosit", "I"}})};
    t["mail"] = {row({{"mail", 1}, {"host", "smtp.pelda.hu"}, {"pwd", N}, {"port", 25}, {"username", N}, {"Emil", "raktar@pelda.hu"}})};
    t["tulajdonos"] = {row({{"tulajdonos", "Kovács és Társa Kft."}, {"varos", "Győr"}, {"irsz", "9021"}})};
    // No row "A" in either version of the fixture. For an older folder the upgrade adds it, and
    // takesOverFolder puts it into the expected rows.
    t["prntip"] = {row({{"prntip", "K"}, {"prntip_nev", "Kiadás"}, {"tipus", 1}, {"alapok", 1}}),
                   row({{"prntip", "V"}, {"prntip_nev", "Visszavét"}, {"tipus", 2}, {"alapok", 2}}),
                   row({{"prntip", "B"}, {"prntip_nev", "Bevétel"}, {"tipus", 4}, {"alapok", 0}}),
                   row({{"prntip", "S"}, {"prntip_nev", "Selejt"}, {"tipus", 5}, {"alapok", 0}})};
    // lehets is "N" here, but an older folder must end with "I" in both lehetb and lehets.
    t["felhasznalo"] = {row({{"felhasznalo", "ADMIN"}, {"jelszo", "titok"}, {"iras", "I"}, {"olvasas", "N"},
                             {"rendszergazda", "I"}, {"lehetb", "I"}, {"lehets", "N"}})};
    t["mert"] = {row({{"mert", "db"}}), row({{"mert", "pár"}})};
    t["uzem"] = {row({{"uzem", 1}, {"uzem_nev", "Főüzem"}, {"vezeto", "Szűcs Ödön"}})};
    t["muszak"] = {row({{"muszak", 1}, {"muszak_nev", "Délelőtt"}})};
    t["beosztas"] = {row({{"beosztas", 1}, {"beosztas_nev", "Lakatos"}})};
    t["okok"] = {row({{"okok", 1}, {"okok_nev", "Új munkába állás"}}), row({{"okok", 2}, {"okok_nev", "Kopás"}})};
    // Keys with a gap; a deleted worker; a group.
    t["dolgozo"] = {row({{"dolgozo", 1}, {"dolgozo_nev", "Árvai Tünde"}, {"dolgozo_azon", "1001"}, {"uzem", 1}, {"muszak", 1},
                         {"beosztas", 1}, {"torolve", false}, {"csoport", "N"}, {"emil", "tunde@pelda.hu"}}),
                    row({{"dolgozo", 2}, {"dolgozo_nev", "Karbantartó brigád"}, {"torolve", false}, {"csoport", "I"},
                         {"ktgh", "K-12"}, {"felelos", "Őri Ákos"}}),
                    row({{"dolgozo", 5}, {"dolgozo_nev", "Kilépett Géza"}, {"torolve", true}, {"csoport", "N"}})};
    // A consumable, a serial-tracked tool, a tool with a long remark in the
    // BLOB file, a deleted item.
    t["cikkszam"] = {
        row({{"cikkszam", "CSAVAR-M6"}, {"cikkszam_nev", "Csavar M6 horganyzott"}, {"mert", "db"}, {"nyilv_ar", 12},
             {"keszlet", 500}, {"fogyo", true}, {"minkeszlet", 100}, {"torolve", false}, {"vangysz", "N"}, {"kiadva", 40.0},
             {"vkod", 0}, {"munkaruha", "N"}, {"kihordas", 0}, {"figyelmeztet", "N"}, {"polc", "A-1"}}),
        row({{"cikkszam", "FÚRÓ-ÜTVE"}, {"cikkszam_nev", "Ütvefúró gép"}, {"mert", "db"}, {"nyilv_ar", 45000},
             {"keszlet", 1}, {"fogyo", false}, {"torolve", false}, {"vangysz", "I"}, {"kiadva", 1.0},
             {"dat_bevizsg", D(2023, 5, 2)}, {"dat_kellbevizsg", D(2024, 5, 2)}, {"kellbevizsg", "I"}, {"vkod", 2},
             {"munkaruha", "N"}, {"kihordas", 0}, {"figyelmeztet", "I"}, {"dat_figyelmeztet", D(2024, 4, 1)},
             {"str_figyelmeztet", "Szervizbe küldeni!"}, {"kategoria", "GEP"}, {"beszallito", 1},
             {"beszallito_nev", "Szerszám Zrt."}}),
        row({{"cikkszam", "MÉRŐ-1"}, {"cikkszam_nev", "Tolómérő 150 mm"}, {"mert", "db"}, {"nyilv_ar", 8900}, {"keszlet", 4},
             {"fogyo", false}, {"torolve", false}, {"vangysz", "N"}, {"megjegyzes", kLongRemark}, {"kiadva", 3.0},
             {"vkod", 1}, {"munkaruha", "N"}, {"kihordas", 0}, {"figyelmeztet", "N"}}),
        row({{"cikkszam", "RÉGI-KESZTYŰ"}, {"cikkszam_nev", "Munkavédelmi kesztyű"}, {"mert", "pár"}, {"keszlet", 0},
             {"fogyo", true}, {"torolve", true}, {"megjegyzes", "Nem rendeljük"}, {"kiadva", 0.0}, {"munkaruha", "I"},
             {"kihordas", 6}})};
    // The holdings agree with kiadva of the items: MÉRŐ-1 has 2 + 1 = 3 and FÚRÓ-ÜTVE has 1. In an
    // older folder kiadva is expected to come from these rows, so the sums matter there as well.
    t["dolgozo_cikkszam"] = {row({{"dolgozo_cikkszam", 1}, {"dolgozo", 1}, {"cikkszam", "MÉRŐ-1"}, {"db", 2}}),
                             row({{"dolgozo_cikkszam", 2}, {"dolgozo", 1}, {"cikkszam", "FÚRÓ-ÜTVE"}, {"db", 1},
                                  {"gysz", "FS-001"}}),
                             row({{"dolgozo_cikkszam", 4}, {"dolgozo", 2}, {"cikkszam", "MÉRŐ-1"}, {"db", 1}})};
    // A piece at a worker, one in the store typed in lower case, one scrapped.
    t["gysz"] = {row({{"gysz", "FS-001"}, {"cikkszam", "FÚRÓ-ÜTVE"}, {"dat_be", D(2021, 3, 1)}, {"beszallito", 1},
                      {"dolgozo", 1}, {"kiadva", "I"}, {"dat_kiadva", D(2021, 3, 5)}, {"torolve", "N"}}),
                 row({{"gysz", "fs-002 ö"}, {"cikkszam", "FÚRÓ-ÜTVE"}, {"dat_be", D(2021, 3, 1)}, {"dolgozo", -1},
                      {"kiadva", "N"}, {"torolve", "N"}}),
                 row({{"gysz", "FS-003"}, {"cikkszam", "FÚRÓ-ÜTVE"}, {"dat_be", D(2020, 1, 1)}, {"dolgozo", -1},
                      {"kiadva", "N"}, {"torolve", "I"}, {"dat_torolve", D(2022, 8, 8)}})};
    t["kategoria"] = {row({{"kategoria", "GEP"}, {"kategoria_nev", "Kisgépek"}})};
    t["beszallito"] = {row({{"beszallito", 1}, {"beszallito_nev", "Szerszám Zrt."}, {"cim_varos", "Székesfehérvár"}})};
    // The price of 2500.5 checks that a Number keeps its fraction.
    t["tartozek"] = {row({{"cikkszam", "FÚRÓ-ÜTVE"}, {"sor", 1}, {"tartozek_nev", "Fúrótokmány"}, {"mert", "db"}, {"db", 1.0},
                          {"ar", 2500.5}})};
    // Posted and unposted documents, a gap in the keys.
    t["mozgas"] = {row({{"mozgas", 1}, {"mozgaz", 1}, {"prntip", "K"}, {"dolgozo", 1}, {"datum", D(2021, 3, 5)},
                        {"megjegyzes", "Első kiadás"}, {"konyvelve", true}, {"dolgozo2", 0}, {"beszallito", 0}}),
                   row({{"mozgas", 2}, {"mozgaz", 2}, {"prntip", "K"}, {"dolgozo", 2}, {"datum", D(2021, 3, 6)},
                        {"konyvelve", true}}),
                   row({{"mozgas", 4}, {"mozgaz", 3}, {"prntip", "K"}, {"dolgozo", 1}, {"datum", D(2021, 4, 1)},
                        {"megjegyzes", "Még nem könyvelt"}, {"konyvelve", false}})};
    // The serial number of the second line is in lower case on purpose: the store must hold it
    // normalised, like the "FS-001" it refers to in gysz.
    t["mozgas_sorok"] = {row({{"mozgas", 1}, {"sor", 1}, {"cikkszam", "MÉRŐ-1"}, {"db", 2}, {"okok", 1}}),
                         row({{"mozgas", 1}, {"sor", 2}, {"cikkszam", "FÚRÓ-ÜTVE"}, {"db", 1}, {"okok", 1}, {"gysz", "fs-001"}}),
                         row({{"mozgas", 2}, {"sor", 1}, {"cikkszam", "MÉRŐ-1"}, {"db", 1}, {"megjegyzes", "Brigádnak"}}),
                         row({{"mozgas", 4}, {"sor", 1}, {"cikkszam", "CSAVAR-M6"}, {"db", 40}})};
    // Each card keeps opening minus quantity equal to closing: 6 - 2 = 4 and 2 - 1 = 1.
    t["cikkkarton"] = {row({{"cikkkarton", 1}, {"cikkszam", "MÉRŐ-1"}, {"mozgas", 1}, {"sor", 1}, {"mozgaz", 1}, {"prntip", "K"},
                            {"ugyfel_nev", "Árvai Tünde"}, {"nyito", 6.0}, {"db", 2.0}, {"zaro", 4.0}, {"kiadva", 2.0},
                            {"torol", "N"}, {"datum", D(2021, 3, 5)}}),
                       row({{"cikkkarton", 2}, {"cikkszam", "FÚRÓ-ÜTVE"}, {"mozgas", 1}, {"sor", 2}, {"mozgaz", 1},
                            {"prntip", "K"}, {"nyito", 2.0}, {"db", 1.0}, {"zaro", 1.0}, {"kiadva", 1.0}, {"torol", "N"},
                            {"datum", D(2021, 3, 5)}, {"gysz", "FS-001"}})};
    // A negative quantity with a fraction, since Paradox stores negative numbers with a different
    // bit pattern from positive ones.
    t["leltarkorr"] = {row({{"sorszam", 1}, {"mozgas", 9}, {"cikkszam", "CSAVAR-M6"}, {"datum", D(2022, 12, 31)}, {"db", -3.5},
                            {"megjegyzes", "Leltári hiány, a selejtezés után"}})};
    // The keys 1 and 3 leave a gap. takesOverFolder raises the table's counter to 10 on top of
    // that, so highest key and counter differ.
    t["naplo"] = {row({{"naplo", 1}, {"felhasznalo", "ADMIN"}, {"datum", D(2024, 1, 2)}, {"sikeres", "I"}}),
                  row({{"naplo", 3}, {"felhasznalo", "Béla"}, {"datum", D(2024, 1, 3)}, {"sikeres", "N"}})};
    // Six tables are removed, which leaves 16 of the 22. Single fields are not taken out here:
    // fixtureColumns leaves them out when the table is written.
    if (older) {
        // The folder of an older version: no transfer type yet.
        for (const char* table : {"gysz", "kategoria", "beszallito", "tartozek", "cikkkarton", "leltarkorr"})
            t.remove(QString::fromLatin1(table));
    }
    return t;
}

// The columns of a table as the fixture writes it.
QList<Column> fixtureColumns(const Schema::Table& t, bool older)
{
    // The names have the form "table.field" and are compared without regard to case. The schema's
    // field order is kept, which the tests that write rows by position rely on.
    const QStringList added = SchemaUpgrade::addedFields();
    QList<Column> out;
    for (const Schema::Field& f : t.fields)
        if (!older || !added.contains(t.name + QLatin1Char('.') + f.name, Qt::CaseInsensitive))
            out << pxColumn(t.name, f);
    return out;
}

void writeFolder(const QString& folder, const Fixture& fx)
{
    QDir().mkpath(folder);
    // The rows depend on the version only. The code page comes into play when writeTable encodes
    // the texts.
    const auto data = fixtureRows(fx.older);
    for (const Schema::Table& t : Schema::tables()) {
        // Only a table that an upgrade added may be missing from an older folder. Any other table
        // without rows is still written, as an empty file, so that the folder is complete.
        if (!data.contains(t.name) && fx.older && SchemaUpgrade::addedTables().contains(t.name))
            continue;
        const QList<Column> cols = fixtureColumns(t, fx.older);
        QList<QVariantList> rows;
        for (const QVariantMap& m : data.value(t.name)) {
            QVariantList r;
            // Puts the cells in column order. QVariantMap::value gives an empty QVariant for a
            // name the row doesn't have, and that becomes an empty field.
            for (const Column& c : cols)
                r << m.value(c.name);
            rows << r;
        }
        writeTable(folder, t.name, cols, rows, fx.codePage);
    }
}

// A fingerprint of the names and contents of the files in a folder. Tests take it before and after
// a take-over: a changed byte, a renamed file or a lock file left behind all give another digest.
// The listing is sorted by name, so the order in which the file system returns files doesn't
// matter.
QByteArray folderDigest(const QString& folder)
{
    QCryptographicHash h(QCryptographicHash::Sha256);
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(name));
        f.open(QIODevice::ReadOnly);
        h.addData(name.toUtf8());
        h.addData(f.readAll());
    }
    return h.result().toHex();
}

// The rows of a table of the new store as the sqlite3 shell reads them
// (or the server's driver on a server), in the order they were written.
QStringList storeRows(const QString& target, const Schema::Table& t)
{
    // The columns are asked for in schema order, the order expectedRows uses too, so cells can be
    // compared by position.
    QStringList names;
    for (const Schema::Field& f : t.fields)
        names << f.name;
    QStringList out;
    // Brings two sources to one text. The server's driver gives typed values, while the shell's
    // JSON gives numbers and strings, so dates and truth values are accepted in both forms.
    auto fmt = [](const Schema::Field& f, const QVariant& v) -> QString {
        if (v.isNull())
            return QStringLiteral("<null>");
        switch (f.type) {
        case FT::Number: return QString::number(v.toDouble(), 'g', 15);
        case FT::Logical: return v.toBool() || v.toString() == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0");
        case FT::Date: return v.typeId() == QMetaType::QDate ? v.toDate().toString(Qt::ISODate) : v.toString().left(10);
        case FT::DateTime: return v.typeId() == QMetaType::QDateTime ? v.toDateTime().toString("yyyy-MM-dd HH:mm:ss") : v.toString();
        case FT::LongInt:
        case FT::AutoInc: return QString::number(v.toLongLong());
        default: return v.toString();
        }
    };
    // A server store has no file for the sqlite3 shell, so it is read over a second connection
    // named "reader", apart from the application's own.
    if (Database::isServer(target)) {
        QString error;
        QSqlDatabase db = Database::openExtra(target, "reader", &error);
        {
            QSqlQuery q(db);
            QString order = t.primaryKey.join(", ");
            q.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3").arg(names.join(", "), t.name, order));
            while (q.next()) {
                QStringList c;
                for (int i = 0; i < t.fields.size(); ++i)
                    c << fmt(t.fields.at(i), q.value(i));
                out << c.join('|');
            }
        }
        db.close();
        QSqlDatabase::removeDatabase("reader");
        return out;
    }
    QProcess p;
    // The -cmd option loads the extension before the SELECT runs. A shell that fails to start or
    // prints an error leaves no JSON on its output, which reads as a table without rows and then
    // differs from the expected list.
    p.start("sqlite3", {"-json", "-cmd", QStringLiteral(".load %1").arg(KELVORA_SQLITE_EXT), Database::filePath(target),
                        QStringLiteral("SELECT %1 FROM %2 ORDER BY %3").arg(names.join(", "), t.name, t.primaryKey.join(", "))});
    p.waitForFinished(30000);
    const QJsonArray rows = QJsonDocument::fromJson(p.readAllStandardOutput()).array();
    for (const QJsonValue& r : rows) {
        const QJsonObject o = r.toObject();
        QStringList c;
        // A JSON null and a key missing from the object both become a null QVariant and so
        // "<null>".
        for (const Schema::Field& f : t.fields)
            c << fmt(f, o.value(f.name).toVariant());
        out << c.join('|');
    }
    return out;
}

// What the store must hold for a table: pxlib's reading of the Paradox
// table, serial numbers normalised, the fields an older folder lacks empty
// (their upgrade values are checked apart).
QStringList expectedRows(const QString& folder, const Schema::Table& t)
{
    // A table the older folder lacks gives an empty list, which means that the new store's table
    // must be empty as well.
    const QString path = QDir(folder).filePath(t.name + ".DB");
    if (!QFile::exists(path))
        return {};
    const QList<QVariantList> rows = pxRead(path);
    // Our reader serves only to find the position of a field by its name. The values come from
    // pxlib, so an error in our decoding can't slip into the expectation.
    Paradox::Table header;
    QString error;
    header.open(path, &error);
    QStringList out;
    for (const QVariantList& r : rows) {
        QStringList c;
        for (const Schema::Field& f : t.fields) {
            // fieldIndex is negative for a field the file lacks. Its cell becomes "<null>", and
            // takesOverFolder masks such cells before comparing.
            const int i = header.fieldIndex(f.name);
            QVariant v = i < 0 ? QVariant() : r.at(i);
            QString s;
            if (v.isNull())
                s = QStringLiteral("<null>");
            else if (f.type == FT::DateTime)
                s = v.toDate().toString(Qt::ISODate) + " 00:00:00";
            else if (f.type == FT::Number)
                s = QString::number(v.toDouble(), 'g', 15);
            else if (f.type == FT::Alpha
                     && ((t.name == "gysz" && f.name == "gysz") || (t.name == "mozgas_sorok" && f.name.endsWith("gysz"))
                         || (t.name == "cikkkarton" && f.name == "gysz")))
                s = NormalizeKeyText(v.toString());
            else
                s = cell(v);
            c << s;
        }
        out << c.join('|');
    }
    return out;
}

// Stands in for a user who presses cancel during a run. Each status text beginning with "Átvétel"
// uses up one of the allowed steps, and once none is left cancelRequested keeps answering true.
class CancelAfter : public MaintenanceProgress
{
public:
    // With 0 or less the run is cancelled at its first question.
    explicit CancelAfter(int statuses) : m_left(statuses) {}
    bool cancelRequested() override { return m_left <= 0; }
    QStringList statuses;

protected:
    // Only the statuses of the copying itself count. Other texts are recorded but don't bring the
    // cancel closer, so the cancel comes after copying has begun.
    void showStatus(const QString& text) override
    {
        statuses << text;
        if (text.startsWith(QStringLiteral("Átvétel")))
            --m_left;
    }

private:
    int m_left;
};

QString readText(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll());
}

// The first value of the result as text, from the shell or from the server. A failed query gives
// an empty string, not "0", so a count compared with "0" doesn't pass because of an error.
QString query(const QString& target, const QString& sql)
{
    if (Database::isServer(target)) {
        QString error;
        QString out;
        {
            // The inner block ends both the query and the database handle before removeDatabase,
            // which Qt requires for a connection to be dropped cleanly. The name "reader" must be
            // free again for the next call.
            QSqlDatabase db = Database::openExtra(target, "reader", &error);
            QSqlQuery q(db);
            q.exec(sql);
            if (q.next())
                out = q.value(0).toString();
            db.close();
        }
        QSqlDatabase::removeDatabase("reader");
        return out;
    }
    QProcess p;
    // Without -json the shell prints the bare value and a line end, which trimmed takes off.
    p.start("sqlite3", {"-cmd", QStringLiteral(".load %1").arg(KELVORA_SQLITE_EXT), Database::filePath(target), sql});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

}

// Each test builds its own folder with writeFolder, alters it if needed and runs the reader or the
// take-over on it. The suite can run against a folder store or a server: onServer picks the target
// and the way results are read. Tests of the reader alone are skipped on a server.
class TestParadoxTakeover : public QObject
{
    Q_OBJECT

    QString newTarget(TestFolder& folder, const QString& name = "Uj")
    {
        // On a folder store this is only a path. Nothing is created, and the tests of refusal and
        // cancelling rely on the folder not existing until a take-over makes it. On a server the
        // name is not used.
        return TestFolder::onServer() ? TestFolder::newServerDatabase() : folder.path(name);
    }

private Q_SLOTS:
    // Every table of the folder, read by pxlib and by our reader, alike:
    // every type the store uses, texts in both Hungarian code pages, memos
    // short enough for the record and long ones in the BLOB file.
    void readerMatchesPxlib_data()
    {
        // The older fixture is run in one code page only: it differs in tables and fields, not in
        // how texts are stored.
        QTest::addColumn<bool>("older");
        QTest::addColumn<int>("codePage");
        QTest::newRow("current, 852") << false << 852;
        QTest::newRow("current, 1250") << false << 1250;
        QTest::newRow("older, 852") << true << 852;
    }
    void readerMatchesPxlib()
    {
        if (TestFolder::onServer())
            QSKIP("the reader does not depend on the target");
        QFETCH(bool, older);
        QFETCH(int, codePage);
        TestFolder folder;
        const QString px = folder.path("px");
        writeFolder(px, {older, codePage});
        // For looking at the written tables by hand: if KEEPPX is set, the folder is copied to the
        // path it holds before the temporary folder goes away.
        if (qEnvironmentVariableIsSet("KEEPPX")) QProcess::execute("cp", {"-r", px, qEnvironmentVariable("KEEPPX")});
        int tables = 0;
        for (const QString& name : QDir(px).entryList({"*.DB"}, QDir::Files)) {
            const QString path = QDir(px).filePath(name);
            // Both start at 0, but a reader that failed to open the table would leave its own at 0
            // and the comparison below would catch it if the other one succeeded.
            int theirCp = 0, ourCp = 0;
            QString error;
            const QStringList theirs = rowsText(pxRead(path, &theirCp));
            const QStringList ours = rowsText(ourRead(path, &error, &ourCp));
            QVERIFY2(error.isEmpty(), qPrintable(error));
            QCOMPARE(ourCp, theirCp);
            QCOMPARE(ours, theirs);
            ++tables;
        }
        // Guards against a loop that compared too few files: the fixture has 22 tables and the
        // older one 6 fewer.
        QCOMPARE(tables, older ? 16 : 22);
        // The BLOB file is read beyond the record's leader, and Hungarian
        // letters come back as typed.
        QString error;
        // Both readers agreeing is not enough, as they could share an error. Here our reading is
        // checked against the texts the fixture started from.
        const QStringList items = rowsText(ourRead(QDir(px).filePath("cikkszam.DB"), &error));
        QVERIFY(items.join('\n').contains(kLongRemark));
        QVERIFY(items.join('\n').contains(QString::fromUtf8("RÉGI-KESZTYŰ")));
    }

    // Tables of older engine levels: a shorter table name in the header
    // (before level 7), and before level 4 no header extension, so no code
    // page (852, the Hungarian DOS one, is taken). pxlib writes level 7
    // only; the older headers are cut from its tables here, and pxlib's
    // reading of the original is what ours must give.
    void readsOlderTableLevels_data()
    {
        // The number that goes into the version byte of the header at 0x39. Below 5 the header
        // extension is cut out as well.
        QTest::addColumn<int>("version");
        QTest::newRow("level 4") << 9;
        QTest::newRow("level 3.5") << 4;
    }
    void readsOlderTableLevels()
    {
        if (TestFolder::onServer())
            QSKIP("the reader does not depend on the target");
        QFETCH(int, version);
        TestFolder folder;
        const QString px = folder.path("px");
        writeFolder(px, {false, 852});
        for (const QString table : {"cikkszam", "mozgas", "dolgozo"}) {
            const QString path = QDir(px).filePath(table + ".DB");
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QByteArray bytes = f.readAll();
            f.close();
            // Two-byte numbers are stored low byte first: 00 08 at offset 2 is 0x0800, a header of
            // 2048 bytes. The casts to uchar keep bytes above 127 from turning negative.
            const int headerSize = uchar(bytes[2]) | (uchar(bytes[3]) << 8);
            const int fields = uchar(bytes[0x21]) | (uchar(bytes[0x22]) << 8);
            QByteArray header = bytes.left(headerSize);
            // The start of the table name depends on the number of fields. With 10 fields it is
            // 120 + 20 + 4 + 40 = 184.
            const int tableName = 0x78 + fields * 2 + 4 + fields * 4;
            // Shortens the name from 261 bytes to 79 by taking out the last 182. This has to come
            // before the next cut: that one lies earlier in the header and would move the name 32
            // bytes down, making tableName wrong.
            header.remove(tableName + 79, 261 - 79);
            if (version < 5)
                header.remove(0x58, 0x20);
            header[0x39] = char(version);
            // Fills the header up to its old size, with 182 zeros for level 4 and 182 + 32 = 214
            // for level 3.5. The size stored at offset 2 stays true and the data blocks begin
            // where they did.
            header.append(QByteArray(headerSize - header.size(), '\0'));
            const QString old = QDir(px).filePath(table + "_old.DB");
            QFile o(old);
            QVERIFY(o.open(QIODevice::WriteOnly));
            o.write(header + bytes.mid(headerSize));
            o.close();
            // The BLOB file must carry the new base name too. For a table without one the copy
            // simply fails, and the result is not looked at.
            QFile::copy(QDir(px).filePath(table + ".MB"), QDir(px).filePath(table + "_old.MB"));
            QString error;
            int cp = 0;
            // The original file, still in place beside the cut one, gives the expected rows.
            QCOMPARE(rowsText(ourRead(old, &error, &cp)), rowsText(pxRead(path)));
            QVERIFY2(error.isEmpty(), qPrintable(error));
            QCOMPARE(cp, 852);
        }
    }

    // Outside input: bytes of a table and its BLOB file changed at random
    // give a message or rows, never a crash or a read past the file.
    void damagedBytesNeverCrash()
    {
        if (TestFolder::onServer())
            QSKIP("the reader does not depend on the target");
        TestFolder folder;
        const QString px = folder.path("px");
        writeFolder(px, {false, 1250});
        QFile db(QDir(px).filePath("cikkszam.DB")), mb(QDir(px).filePath("cikkszam.MB"));
        QVERIFY(db.open(QIODevice::ReadOnly) && mb.open(QIODevice::ReadOnly));
        const QByteArray table = db.readAll(), blobs = mb.readAll();
        db.close();
        mb.close();
        // The fixed seed gives the same damage in each run, so a failing round can be repeated.
        QRandomGenerator random(31);
        int refused = 0;
        for (int round = 0; round < 300; ++round) {
            // Fresh copies for each round, so damage doesn't add up. Every third round changes the
            // BLOB file and the other two the table: 100 and 200 of the 300.
            QByteArray t = table, b = blobs;
            QByteArray& target = round % 3 == 2 ? b : t;
            // Mostly the header and the first block, where the offsets are.
            const int span = round % 3 == 2 ? int(target.size()) : qMin(int(target.size()), 2048 + 512);
            // Changes one to four bytes. The same place can be hit twice, or a byte may get the
            // value it had, so a round may leave the files as they were; such a round must simply
            // read without an error.
            for (int k = 1 + int(random.bounded(4)); k > 0; --k)
                target[int(random.bounded(span))] = char(random.bounded(256));
            const QString dir = folder.path(QString("r%1").arg(round));
            QDir().mkpath(dir);
            // Both files are written in every round, the changed one and the intact one, since the
            // table finds its memos by the shared base name.
            for (const auto& [name, bytes] : {std::pair{QString("cikkszam.DB"), t}, std::pair{QString("cikkszam.MB"), b}}) {
                QFile f(QDir(dir).filePath(name));
                QVERIFY(f.open(QIODevice::WriteOnly));
                f.write(bytes);
            }
            QString error;
            // The rows are not compared, because damaged values can still be readable. What counts
            // is that the call returns, and that an error, if there is one, names the table.
            ourRead(QDir(dir).filePath("cikkszam.DB"), &error);
            if (!error.isEmpty()) {
                ++refused;
                QVERIFY2(error.contains("cikkszam"), qPrintable(error));
            }
        }
        // Shows that the changes reach bytes that matter. If no round were refused, the test would
        // say nothing about how damage is handled.
        QVERIFY(refused > 0);
    }

    // A folder taken over: every row of every table as pxlib reads it, the
    // upgrade's values where an older folder lacks fields or tables, the
    // source files untouched, new keys after the highest, and the report.
    void takesOverFolder_data()
    {
        QTest::addColumn<bool>("older");
        QTest::addColumn<int>("codePage");
        QTest::newRow("current, 1250") << false << 1250;
        QTest::newRow("older, 852") << true << 852;
    }
    void takesOverFolder()
    {
        QFETCH(bool, older);
        QFETCH(int, codePage);
        TestFolder folder;
        ScriptedPrompter prompter;
        const QString px = folder.path("px");
        writeFolder(px, {older, codePage});
        // The login log's own counter went past its last row (rows deleted
        // at the end): pxlib leaves the counter alone, so it is set here.
        {
            QFile log(QDir(px).filePath("naplo.DB"));
            QVERIFY(log.open(QIODevice::ReadWrite));
            // The counter is written low byte first, so 0a 00 00 00 is 10. The explicit length of
            // 4 is needed because the literal contains zeros. The next login row must then get key
            // 11, although the highest one in the table is 3.
            log.seek(0x49);
            log.write(QByteArray("\x0a\x00\x00\x00", 4));
        }
        // Taken after the counter was set, so the digest describes the folder exactly as the
        // take-over finds it.
        const QByteArray before = folderDigest(px);
        const QString target = newTarget(folder);
        MaintenanceProgress progress;
        const ParadoxTakeover::Result r = ParadoxTakeover::run(px, target, folder.root(), progress);
        QVERIFY2(r.done, qPrintable(r.error));
        QCOMPARE(folderDigest(px), before);
        QVERIFY(r.rejected.isEmpty());

        for (const Schema::Table& t : Schema::tables()) {
            QStringList want = expectedRows(px, t);
            QStringList got = storeRows(target, t);
            if (older) {
                // What the folder lacked is compared apart, below.
                const QStringList added = SchemaUpgrade::addedFields();
                // Replaces the cells of added fields with "-" on both sides. The position i is
                // valid in either list because both follow t.fields. Splitting at '|' works only
                // as long as no fixture text contains that character.
                for (QStringList* rows : {&want, &got})
                    for (QString& row : *rows) {
                        QStringList c = row.split('|');
                        for (int i = 0; i < t.fields.size(); ++i)
                            if (added.contains(t.name + '.' + t.fields.at(i).name, Qt::CaseInsensitive))
                                c[i] = "-";
                        row = c.join('|');
                    }
                // The upgrade's own row, in the form left by the masking above: alapok is "-" here
                // and its real value, 3, is queried further down.
                if (t.name == "prntip")
                    want << QString::fromUtf8("A|Átadás|0|-");
            }
            // The store is read in key order and the Paradox table in its own order, which can
            // differ for accented keys. Sorting both makes the comparison independent of that.
            std::sort(want.begin(), want.end());
            std::sort(got.begin(), got.end());
            QCOMPARE(got, want);
        }
        // The fixture's books agree with themselves, so a fault here points to a changed value or
        // to a check that is too strict.
        QVERIFY2(r.faults.isEmpty(), qPrintable(r.faults.join('\n')));
        // "fs-002 ö" of the fixture is expected as "FS-002 0" after normalising. The older folder
        // has no gysz table, hence 0.
        QCOMPARE(query(target, "SELECT count(*) FROM gysz WHERE gysz = 'FS-002 0'"), older ? "0" : "1");
        if (older) {
            // The upgrade's values, as "Verzióváltás" gives them.
            QCOMPARE(query(target, "SELECT count(*) FROM cikkszam WHERE vkod = 1 AND munkaruha = 'N' AND kihordas = 0 "
                                   "AND figyelmeztet = 'N' AND vangysz = 'N'"),
                     "4");
            // MÉRŐ-1 gets 2 + 1 = 3 from the holdings of two workers. CSAVAR-M6 has no holdings
            // and gets 0, not the 40 that the current fixture gives it.
            QCOMPARE(query(target, "SELECT kiadva FROM cikkszam WHERE cikkszam = 'MÉRŐ-1'").toDouble(), 3.0);
            QCOMPARE(query(target, "SELECT kiadva FROM cikkszam WHERE cikkszam = 'CSAVAR-M6'").toDouble(), 0.0);
            QCOMPARE(query(target, "SELECT lehetb || lehets FROM felhasznalo"), "II");
            QCOMPARE(query(target, "SELECT megjmodosit || vanbelep FROM beallit"), "NI");
            // All three workers, including the one the fixture marks as a group, since the older
            // folder has no such field to carry the "I".
            QCOMPARE(query(target, "SELECT count(*) FROM dolgozo WHERE csoport = 'N'"), "3");
            QCOMPARE(query(target, "SELECT alapok FROM prntip WHERE prntip = 'A'"), "3");
            // K, V, B and S get 0; the added "A" is the only one with another value.
            QCOMPARE(query(target, "SELECT count(*) FROM prntip WHERE alapok = 0"), "4");
            // lacking names a missing field as "table.field" and a missing table by its name
            // alone.
            QVERIFY(r.lacking.contains("cikkszam.polc"));
            QVERIFY(r.lacking.contains("gysz"));
        }
        // The next keys follow the highest taken, or the table's counter.
        {
            QString error;
            QVERIFY2(Database::open(target, &error), qPrintable(error));
            // The key is left out on purpose so that the store has to supply it. The highest one
            // taken over is 4, so 5 must follow.
            RunSql("INSERT INTO mozgas (mozgaz, prntip, dolgozo, konyvelve) VALUES (4, 'K', 1, ?)", {false});
            QCOMPARE(QueryInt("SELECT max(mozgas) FROM mozgas"), 5);
            RunSql("INSERT INTO naplo (felhasznalo, sikeres) VALUES ('X', 'I')");
            QCOMPARE(QueryInt("SELECT max(naplo) FROM naplo"), 11);
            Database::close();
        }
        // The report beside the new store.
        QVERIFY2(QFile::exists(r.reportFile), qPrintable(r.reportFile));
        const QString report = readText(r.reportFile);
        // Both fixtures have four items and four document lines, so the same counts hold for the
        // older folder.
        QVERIFY2(report.contains(QString::fromUtf8("  cikkszam: 4")), qPrintable(report));
        QVERIFY(report.contains(QString::fromUtf8("  mozgas_sorok: 4")));
        QVERIFY(report.contains(QString::fromUtf8("Minden sor átkerült.")));
        QVERIFY(report.contains(QString::fromUtf8("nem talált eltérést")));
        // For a folder store the report lies in the new store's own folder.
        if (!TestFolder::onServer())
            QCOMPARE(QFileInfo(r.reportFile).absolutePath(), QFileInfo(target).absoluteFilePath());
        QVERIFY(prompter.verify());
    }

    // Rows the store cannot hold are left out and listed with the reason,
    // the rest taken; broken rules of the books are taken as they are and
    // listed.
    void listsRowsLeftOutAndBrokenRules()
    {
        TestFolder folder;
        const QString px = folder.path("px");
        writeFolder(px, {false, 852});
        // Item numbers in a wider field than the store's, a duplicate key
        // and a day beyond any calendar.
        const Schema::Table& items = *Schema::table("cikkszam");
        QList<Column> cols = fixtureColumns(items, false);
        // The first column is the item number. At 30 characters Paradox can hold a number that is
        // too long for the store, whose limit is 25.
        cols[0].size = 30;
        QList<QVariantList> rows;
        // Fills a row by column name, so it doesn't depend on the order of the fields. Columns not
        // named stay empty.
        auto item = [&](const QString& number, const QVariant& due, double kiadva) {
            QVariantList r;
            for (const Column& c : cols)
                r << (c.name == "cikkszam" ? QVariant(number)
                      : c.name == "dat_kellbevizsg" ? due
                      : c.name == "kiadva" ? QVariant(kiadva)
                      : c.name == "fogyo" || c.name == "torolve" ? QVariant(false)
                      : c.name == "keszlet" ? QVariant(0)
                      : c.name == "vangysz" ? QVariant(number.startsWith(QString::fromUtf8("FÚRÓ")) ? "I" : "N")
                                            : QVariant());
            return r;
        };
        // Of these five rows the first and the last are to be taken. The second repeats a key, the
        // third is one character too long and the fourth has day 4000000, beyond 3652059, the last
        // day of year 9999.
        rows << item("MÉRŐ-1", D(2025, 1, 1), 3.0)                     // holdings 3: fine
             << item("MÉRŐ-1", D(2025, 1, 2), 3.0)                     // the same key again
             << item("ABCDEFGHIJKLMNOPQRSTUVWXYZ", D(2025, 1, 1), 0.0) // 26 characters
             << item("ROSSZ-DATUM", 4000000, 0.0)                      // no date
             << item("FÚRÓ-ÜTVE", QVariant(), 5.0);                    // holdings 1
        // The BLOB file goes together with its table, so that the new table starts without the old
        // memos.
        for (const char* f : {"cikkszam.DB", "cikkszam.MB"})
            QFile::remove(QDir(px).filePath(f));
        writeTable(px, "cikkszam", cols, rows, 852);
        // A user twice: the second is left out, its password not written.
        const QList<Column> users = fixtureColumns(*Schema::table("felhasznalo"), false);
        QFile::remove(QDir(px).filePath("felhasznalo.DB"));
        // The values are given by position: name, password and five I/N flags in the schema's
        // order. The second password contains the first, so the single search for "titok" in the
        // report covers both.
        writeTable(px, "felhasznalo", users,
                   {{"ADMIN", "titok", "I", "N", "I", "I", "I"}, {"ADMIN", "masiktitok", "N", "N", "N", "N", "N"}}, 852);

        const QString target = newTarget(folder);
        MaintenanceProgress progress;
        const ParadoxTakeover::Result r = ParadoxTakeover::run(px, target, folder.root(), progress);
        QVERIFY2(r.done, qPrintable(r.error));
        // Three items and one user.
        QCOMPARE(r.rejected.size(), 4);
        QStringList reasons;
        // The reasons are checked by position, so the left-out rows must be listed in the order in
        // which they were read, the items before the user.
        for (const auto& x : r.rejected)
            reasons << x.reason;
        QVERIFY2(reasons.at(0).contains(QString::fromUtf8("ismétlődő kulcs")), qPrintable(reasons.join('\n')));
        QVERIFY(reasons.at(1).contains(QString::fromUtf8("26 karakter, legfeljebb 25")));
        QVERIFY(reasons.at(2).contains(QString::fromUtf8("nem érvényes dátum")));
        QCOMPARE(query(target, "SELECT count(*) FROM cikkszam"), "2");
        // The first of two rows with the same key wins; the second one carried 2 January.
        QCOMPARE(query(target, "SELECT dat_kellbevizsg FROM cikkszam WHERE cikkszam = 'MÉRŐ-1'").left(10), "2025-01-01");
        // Taken as it was, and named: the tool does not repair on a guess.
        QCOMPARE(query(target, "SELECT kiadva FROM cikkszam WHERE cikkszam = 'FÚRÓ-ÜTVE'").toDouble(), 5.0);
        QVERIFY2(r.faults.join('\n').contains(QString::fromUtf8("cikkszám FÚRÓ-ÜTVE, kiadva 5, a dolgozóknál 1")),
                 qPrintable(r.faults.join('\n')));
        // The pieces: FS-002 in the store, but the item's stock is 0.
        QVERIFY(r.faults.join('\n').contains(QString::fromUtf8("A raktárban lévő gyári számos darabok száma eltér")));
        const QString report = readText(r.reportFile);
        QVERIFY(report.contains(QString::fromUtf8("ABCDEFGHIJKLMNOPQRSTUVWXYZ")));
        QVERIFY(report.contains(QString::fromUtf8("Nem átvett sorok (4):")));
        // The left-out row is printed with its number, reason and fields, but the password is
        // replaced by asterisks.
        QVERIFY(report.contains(QString::fromUtf8("felhasznalo, 2. sor: ismétlődő kulcs (felhasznalo): felhasznalo=ADMIN; jelszo=***;")));
        QVERIFY(!report.contains("titok"));
        QVERIFY(report.contains(QString::fromUtf8("kiadva 5, a dolgozóknál 1")));
    }

    // A damaged or unfit folder: a clear message naming the file, nothing
    // written, the source untouched.
    void refusesDamagedFolders_data()
    {
        // Selects the branch below that spoils the folder or the target. The message is only a
        // fragment of the expected error, to leave room for file names around it.
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("message");
        QTest::newRow("truncated table") << "truncate" << "Sérült Paradox tábla";
        QTest::newRow("damaged header") << "header" << "Sérült Paradox tábla";
        QTest::newRow("missing BLOB file") << "nomb" << "Hiányzik a tábla BLOB file-ja";
        QTest::newRow("short BLOB file") << "shortmb" << "a BLOB file";
        QTest::newRow("wrong layout") << "layout" << "szerkezete nem megfelelő";
        QTest::newRow("missing table") << "notable" << "hiányzik a(z) dolgozo tábla";
        QTest::newRow("locked folder") << "locked" << "egy másik program használja";
        QTest::newRow("target not empty") << "target" << "nem üres";
    }
    void refusesDamagedFolders()
    {
        QFETCH(QString, damage);
        QFETCH(QString, message);
        TestFolder folder;
        const QString px = folder.path("px");
        writeFolder(px, {false, 852});
        const QDir dir(px);
        // The QVERIFY in here returns from the lambda alone; the test function itself goes on.
        auto resize = [&](const QString& name, qint64 size) {
            QFile f(dir.filePath(name));
            QVERIFY(f.resize(size));
        };
        // Declared out here so that the lock, if taken, is held until after the run. Inside the
        // branch it would be released before the take-over starts.
        FileLock held;
        QString target = newTarget(folder);
        if (damage == "truncate") {
            resize("mozgas.DB", QFileInfo(dir.filePath("mozgas.DB")).size() - 100);
        } else if (damage == "header") {
            QFile f(dir.filePath("cikkszam.DB"));
            QVERIFY(f.open(QIODevice::ReadWrite));
            f.seek(0x21);
            f.write("\xff\x00", 2); // 255 fields
        } else if (damage == "nomb") {
            QVERIFY(QFile::remove(dir.filePath("cikkszam.MB")));
        } else if (damage == "shortmb") {
            // Keeps 40 bytes after the first 4096, too little for the long remark that the table
            // still refers to.
            resize("cikkszam.MB", 4096 + 40);
        } else if (damage == "layout") {
            QFile::remove(dir.filePath("mert.DB"));
            // A sound table with the right name but a number in place of the text key, so only the
            // comparison with the schema can refuse it.
            writeTable(px, "mert", {{"mert", pxfLong, 4}}, {{1}}, 852);
        } else if (damage == "notable") {
            QVERIFY(QFile::remove(dir.filePath("dolgozo.DB")));
        } else if (damage == "locked") {
            // The test plays another program by holding a shared lock on the folder's lock file.
            // Even that must be enough for the take-over to be refused.
            QCOMPARE(held.tryLock(dir.filePath("PDOXUSRS.LCK"), FileLock::Mode::Shared), FileLock::Result::Locked);
        } else if (damage == "target") {
            if (TestFolder::onServer()) {
                QString error;
                {
                    ScriptedPrompter yes;
                    // Opening an empty server database asks whether to create a store in it. Yes
                    // makes the target a used one, and it is closed again before the take-over
                    // tries it.
                    yes.expectYesNo(QStringLiteral("Létrehozzam benne az új Kelvora adatbázist?"), true);
                    QVERIFY2(Database::open(target, &error), qPrintable(error)); // a store made there
                }
                Database::close();
            } else {
                QDir().mkpath(target);
                QFile f(QDir(target).filePath("valami.txt"));
                f.open(QIODevice::WriteOnly);
            }
        }
        // Taken after the damage, so the check is that the run leaves even a damaged folder as it
        // found it.
        const QByteArray before = folderDigest(px);
        MaintenanceProgress progress;
        const ParadoxTakeover::Result r = ParadoxTakeover::run(px, target, folder.root(), progress);
        QVERIFY(!r.done);
        QVERIFY2(r.error.contains(message), qPrintable(r.error));
        // The kinds of damage found in a file's contents or its BLOB file must give the path, with
        // either style of separator. The other messages speak of the folder, the target or a table
        // by name.
        if (damage != "locked" && damage != "target" && damage != "layout" && damage != "notable")
            QVERIFY2(r.error.contains(px) || r.error.contains(QDir::toNativeSeparators(px)), qPrintable(r.error));
        QCOMPARE(folderDigest(px), before);
        // A used target must keep what it had. In the other cases the refusal has to come without
        // a trace: no folder made, or no table in the server's schema.
        if (damage == "target") {
            if (!TestFolder::onServer())
                QCOMPARE(QDir(target).entryList(QDir::Files), QStringList{"valami.txt"});
        } else if (!TestFolder::onServer()) {
            QVERIFY(!QFileInfo::exists(target));
        } else {
            QCOMPARE(query(target, "SELECT count(*) FROM information_schema.tables WHERE table_schema = current_schema()"),
                     "0");
        }
    }

    // The tool's action: the target asked, the folder taken over, the
    // closing message naming the report.
    void toolActionAsksTargetAndTellsResult()
    {
        TestFolder folder;
        const QString px = folder.path("px");
        writeFolder(px, {false, 852});
        const QString target = newTarget(folder);
        ScriptedPrompter prompter;
        // The prompts must come in this order: the kind of target, its place, then the closing
        // message.
        prompter.expect(PromptKind::Strings, QString(), true,
                        TestFolder::onServer() ? QString::fromUtf8("Adatbázis-kiszolgálóra (PostgreSQL)")
                                               : QString::fromUtf8("Új adatbázis mappába"));
        prompter.expect(PromptKind::Text, QString::fromUtf8("adatbázis"), true, target);
        // 43 is the number of rows in all 22 tables of the current fixture, so it changes with
        // each row added or removed there.
        prompter.expectInfo(QString::fromUtf8("A Paradox adatbázis átvétele kész: 43 sor átkerült."));
        MaintenanceProgress progress;
        const MaintenanceActions::Outcome o =
            MaintenanceActions::takeOverParadox(px, folder.path("Data_px"), folder.root(), progress);
        QVERIFY(o.done);
        QVERIFY(prompter.verify());
        // The closing message is the last prompt and must contain the beginning of the report's
        // file name.
        QVERIFY2(prompter.prompts().last().text.contains("paradox_atvetel_"), qPrintable(prompter.prompts().last().text));
        // A second run finds the target taken and writes nothing.
        prompter.expect(PromptKind::Strings, QString(), true,
                        TestFolder::onServer() ? QString::fromUtf8("Adatbázis-kiszolgálóra (PostgreSQL)")
                                               : QString::fromUtf8("Új adatbázis mappába"));
        // The same answers as before, but the target now holds the store of the first run, so an
        // error takes the place of the closing message.
        prompter.expect(PromptKind::Text, QString(), true, target);
        prompter.expectError(QString::fromUtf8("nem üres"));
        QVERIFY(!MaintenanceActions::takeOverParadox(px, folder.path("Data_px"), folder.root(), progress).done);
        QVERIFY(prompter.verify());
    }

    // "Mégsem" halfway through leaves no new store behind.
    void cancelLeavesNothing()
    {
        TestFolder folder;
        const QString px = folder.path("px");
        writeFolder(px, {false, 1250});
        // Enough rows in one table for the progress to ask between them.
        const Schema::Table& log = *Schema::table("naplo");
        // Values by position for the four columns of naplo: key, user, date and success.
        QList<QVariantList> rows;
        for (int i = 1; i <= 5000; ++i)
            rows << QVariantList{i, QString("U%1").arg(i), QDate(2024, 1, 1), "I"};
        QFile::remove(QDir(px).filePath("naplo.DB"));
        writeTable(px, "naplo", fixtureColumns(log, false), rows, 1250);
        const QString target = newTarget(folder);
        // The twelfth "Átvétel" status makes cancelRequested true, so the run is stopped after it
        // has begun to copy.
        CancelAfter progress(12);
        const ParadoxTakeover::Result r = ParadoxTakeover::run(px, target, folder.root(), progress);
        // A cancelled run has its own flag and must not count as done.
        QVERIFY(r.cancelled);
        QVERIFY(!r.done);
        // What had been written before the cancel must be gone again: no tables on the server, no
        // folder on disk.
        if (TestFolder::onServer())
            QCOMPARE(query(target, "SELECT count(*) FROM information_schema.tables WHERE table_schema = current_schema()"),
                     "0");
        else
            QVERIFY(!QFileInfo::exists(target));
    }
};

// Supplies main and runs the private slots; those ending in _data only feed the test of the same
// name. As the class with Q_OBJECT is defined in a .cpp, its moc output has to be included after
// it.
QTEST_MAIN(TestParadoxTakeover)
#include "tst_ParadoxTakeover.moc"
