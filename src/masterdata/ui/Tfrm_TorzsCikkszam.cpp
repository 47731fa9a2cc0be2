/*
 * Edits one item on three pages: basic data, accessory lines and a note. load() has to succeed
 * before the dialog is shown; it fills the choice lists, the row m_item, the inputs and
 * m_snapshot. m_item holds the whole row, also the fields without an input, and values() lays the
 * inputs over it; the result is compared with m_snapshot to tell whether there is anything to
 * save. Accessory lines are stored at once under the item's number, so adding or editing one saves
 * the item first. Cancelling the dialog afterwards does not take that save back.
 */
#include "masterdata/ui/Tfrm_TorzsCikkszam.h"

#include "base/RuleRefusal.h"
#include "masterdata/ItemMaster.h"
#include "store/RowWriter.h"
#include "store/ui/ListWindow.h"
#include "base/ui/DateEdit.h"
#include "base/ui/DialogBehaviour.h"
#include "base/ui/NumberEdit.h"
#include "masterdata/ui/Tfrm_Tartozek.h"
#include "masterdata/ui/Tfrm_TorzsBeszallito.h"
#include "base/HuFormat.h"
#include "base/Prompter.h"
#include "store/QueryModel.h"
#include "store/Schema.h"
#include "store/SqlHelpers.h"
#include "base/ValueHelpers.h"
#include "base/WindowPlacement.h"
#include "base/ui/WindowAction.h"
#include "store/ui/DataGrid.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
// Dates up to and including this day count as no date, both when a field is filled and when it is
// read back.
const QDate kZeroDate(1899, 12, 30);
const QString kTable = QStringLiteral("cikkszam");

int widthOf(const QString& field)
{
    return Schema::fieldWidth(kTable, field);
}

// An editable list that accepts text outside its entries. NoInsert matters for the unit: otherwise
// Enter would add an unknown unit to the list, and checkUnit() would then find it there.
QComboBox* textCombo(QWidget* parent, const QString& field)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QStringLiteral("Edit_") + field);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->lineEdit()->setMaxLength(widthOf(field));
    return c;
}

// The object name, such as Edit_minkeszlet, is what number() searches for, so the prefix and the
// field name must stay as they are.
NumberEdit* integerBox(QWidget* parent, const QString& field, const QString& caption)
{
    auto* s = new NumberEdit(caption, 0, parent);
    s->setObjectName(QStringLiteral("Edit_") + field);
    return s;
}

DateEdit* dateBox(QWidget* parent, const QString& field, const QString& caption)
{
    auto* d = new DateEdit(caption, parent);
    d->setObjectName(QStringLiteral("Edit_") + field);
    // An empty field stands for "no date".
    d->setBlankAllowed(true);
    return d;
}

// Shows the text even when the list lacks it: findText() then gives -1, which clears the
// selection, and the text is written afterwards. The order matters, because changing the index
// overwrites the edit text.
void setComboText(QComboBox* combo, const QString& text)
{
    combo->setCurrentIndex(combo->findText(text));
    combo->setEditText(text);
}
}

// An empty number means a new item. The inputs are created here but stay unfilled until load().
Tfrm_TorzsCikkszam::Tfrm_TorzsCikkszam(const QString& cikkszam, QWidget* parent)
    : QDialog(parent)
    , m_cikkszam(cikkszam)
    , m_isNew(cikkszam.isEmpty())
{
    setObjectName(QStringLiteral("frm_TorzsCikkszam"));
    setWindowTitle(QStringLiteral("Cikktörzs"));
    build();
}

// Creates the pages and connects the actions. The basic page must stay the first tab, since
// focusInput() and the accessory slots refer to it by index 0. The Edit_ object names must match
// the field names, because the lookup methods build them from those.
void Tfrm_TorzsCikkszam::build()
{
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));

    // --- "Alapadat"
    auto* basic = new QWidget(m_pages);
    basic->setObjectName(QStringLiteral("tsAlapadat"));
    auto* form = new QFormLayout(basic);

    m_cikkszamEdit = new QLineEdit(basic);
    m_cikkszamEdit->setObjectName(QStringLiteral("Edit_cikkszam"));
    m_cikkszamEdit->setMaxLength(widthOf(QStringLiteral("cikkszam")));
    form->addRow(QStringLiteral("cikkszám"), m_cikkszamEdit);

    m_nev = new QLineEdit(basic);
    m_nev->setObjectName(QStringLiteral("Edit_cikkszam_nev"));
    m_nev->setMaxLength(widthOf(QStringLiteral("cikkszam_nev")));
    form->addRow(QStringLiteral("megnevezés"), m_nev);

    m_mert = textCombo(basic, QStringLiteral("mert"));
    // eventFilter() watches this box to check a typed unit when the focus leaves it.
    m_mert->installEventFilter(this);
    form->addRow(QStringLiteral("mértékegység"), m_mert);

    m_minkeszlet = integerBox(basic, QStringLiteral("minkeszlet"), QStringLiteral("minimum készlet"));
    form->addRow(QStringLiteral("minimum készlet"), m_minkeszlet);
    m_nyilvAr = integerBox(basic, QStringLiteral("nyilv_ar"), QStringLiteral("nyilv.ár"));
    form->addRow(QStringLiteral("nyilv.ár"), m_nyilvAr);

    // For display: values() does not read it, so the stock figure in m_item passes through
    // unchanged.
    m_keszlet = new QLineEdit(basic);
    m_keszlet->setObjectName(QStringLiteral("Edit_keszlet"));
    m_keszlet->setReadOnly(true);
    m_keszlet->setFocusPolicy(Qt::NoFocus);
    m_keszlet->setAlignment(Qt::AlignRight);
    form->addRow(QStringLiteral("mennyiség"), m_keszlet);

    m_fogyo = new QCheckBox(QStringLiteral("fogyóeszköz?"), basic);
    m_fogyo->setObjectName(QStringLiteral("Edit_fogyo"));
    form->addRow(QString(), m_fogyo);
    m_vangysz = new QCheckBox(QStringLiteral("gyártási szám szerint?"), basic);
    m_vangysz->setObjectName(QStringLiteral("Edit_vangysz"));
    form->addRow(QString(), m_vangysz);
    m_kellbevizsg = new QCheckBox(QStringLiteral("bevizsgálás szükséges"), basic);
    m_kellbevizsg->setObjectName(QStringLiteral("Edit_kellbevizsg"));
    form->addRow(QString(), m_kellbevizsg);

    m_datBevizsg = dateBox(basic, QStringLiteral("dat_bevizsg"), QStringLiteral("utolsó bevizsgálás"));
    form->addRow(QStringLiteral("utolsó bevizsgálás"), m_datBevizsg);
    m_datKellbevizsg = dateBox(basic, QStringLiteral("dat_kellbevizsg"), QStringLiteral("következő bevizsg."));
    form->addRow(QStringLiteral("következő bevizsg."), m_datKellbevizsg);
    m_bevizsgHonap = integerBox(basic, QStringLiteral("bevizsg_honap"), QStringLiteral("bevizsgálási időköz (hónap)"));
    // Empty: "Bevizsgálva" asks for the interval each time.
    m_bevizsgHonap->setRange(0, 999);
    form->addRow(QStringLiteral("bevizsgálási időköz (hónap)"), m_bevizsgHonap);

    // The name can't be typed. It changes through chooseSupplier(), which keeps the supplier's key
    // and name together.
    auto* supplierRow = new QHBoxLayout;
    m_beszallitoNev = new QLineEdit(basic);
    m_beszallitoNev->setObjectName(QStringLiteral("Edit_beszallito_nev"));
    m_beszallitoNev->setReadOnly(true);
    m_beszallitoNev->setMaxLength(widthOf(QStringLiteral("beszallito_nev")));
    m_beszallitoButton = new QPushButton(QStringLiteral("..."), basic);
    m_beszallitoButton->setObjectName(QStringLiteral("btnBeszallito"));
    // Without this, Enter could press the supplier button instead of OK.
    m_beszallitoButton->setAutoDefault(false);
    m_beszallitoButton->setMaximumWidth(32);
    supplierRow->addWidget(m_beszallitoNev, 1);
    supplierRow->addWidget(m_beszallitoButton);
    form->addRow(QStringLiteral("beszállító"), supplierRow);
    connect(m_beszallitoButton, &QPushButton::clicked, this, &Tfrm_TorzsCikkszam::chooseSupplier);

    m_kategoria = textCombo(basic, QStringLiteral("kategoria"));
    form->addRow(QStringLiteral("kategória"), m_kategoria);
    m_munkaruha = new QCheckBox(QStringLiteral("munkaruha?"), basic);
    m_munkaruha->setObjectName(QStringLiteral("Edit_munkaruha"));
    form->addRow(QString(), m_munkaruha);
    m_kihordas = integerBox(basic, QStringLiteral("kihordas"), QStringLiteral("kihordási idő (hónap)"));
    form->addRow(QStringLiteral("kihordási idő (hónap)"), m_kihordas);
    m_polc = textCombo(basic, QStringLiteral("polc"));
    form->addRow(QStringLiteral("polc"), m_polc);
    m_pages->addTab(basic, QStringLiteral("Alapadat"));

    // --- "Tartozék"
    auto* accPage = new QWidget(m_pages);
    accPage->setObjectName(QStringLiteral("tsTartozek"));
    auto* accLayout = new QVBoxLayout(accPage);
    auto* accBar = new QToolBar(accPage);
    accBar->setObjectName(QStringLiteral("ToolBar1"));
    accBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_accModel = new QueryModel(this);
    // The parameter is set and the query opened in reloadAccessories(), once the item number is
    // known.
    m_accModel->setSql(QStringLiteral("SELECT * FROM tartozek\nWHERE cikkszam=:pcikkszam\nORDER BY sor;"));
    m_accModel->setColumns({gridColumn(QStringLiteral("sor"), QStringLiteral("sor"), QStringLiteral("00")),
                            gridColumn(QStringLiteral("tartozek_nev"), QStringLiteral("név")),
                            gridColumn(QStringLiteral("db"), QStringLiteral("db"), QStringLiteral("### ### ##0"), Qt::AlignRight | Qt::AlignVCenter),
                            gridColumn(QStringLiteral("ar"), QStringLiteral("ár"), QStringLiteral("### ### ##0"), Qt::AlignRight | Qt::AlignVCenter)});
    m_accGrid = new DataGrid(accPage);
    m_accGrid->setObjectName(QStringLiteral("DBGrid1"));
    m_accGrid->setQueryModel(m_accModel);
    m_accGrid->setColumnShares({0.1, 0.5, 0.2, 0.2});
    accLayout->addWidget(accBar);
    accLayout->addWidget(m_accGrid, 1);
    m_pages->addTab(accPage, QStringLiteral("Tartozék"));
    // The slots must share one signature, because the braced list needs a single tuple type. They
    // belong to the whole dialog rather than to the accessory page, so the slots themselves do
    // nothing while the basic page is in front.
    for (const auto& [name, caption, key, slot] :
         {std::tuple{"aUj", "Új tartozék", QKeySequence(Qt::Key_Insert), &Tfrm_TorzsCikkszam::newAccessory},
          std::tuple{"aSzerkeszt", "Szerkeszt", QKeySequence(Qt::Key_F2), &Tfrm_TorzsCikkszam::editAccessory},
          std::tuple{"aTorol", "Töröl", QKeySequence(Qt::CTRL | Qt::Key_Delete), &Tfrm_TorzsCikkszam::deleteAccessory}}) {
        QAction* a = AddWindowAction(this, QString::fromLatin1(name), QString::fromUtf8(caption), key, accBar);
        connect(a, &QAction::triggered, this, slot);
    }
    connect(m_accGrid, &DataGrid::rowActivated, this, &Tfrm_TorzsCikkszam::editAccessory);

    // --- "Megjegyzés"
    m_megjegyzes = new QPlainTextEdit(m_pages);
    m_megjegyzes->setObjectName(QStringLiteral("Edit_megjegyzes"));
    m_pages->addTab(m_megjegyzes, QStringLiteral("Megjegyzés"));

    QDialogButtonBox* buttons = DialogBehaviour::addOkCancel(this, [this] { okClicked(); });
    // Kept so that eventFilter() can tell when the focus is moving to the cancel button.
    m_cancelButton = buttons->findChild<QPushButton*>(QStringLiteral("btnMegsem"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages, 1);
    layout->addWidget(buttons);

    DialogBehaviour::install(this);
}

// Reads the item and brings the dialog to its starting state. Returns false when no item has the
// given number; an SqlError from the reads passes to the caller, which must not show the dialog in
// either case.
bool Tfrm_TorzsCikkszam::load()
{
    // The lists are filled before fillInputs(), because setComboText() looks the item's texts up
    // in them and clearing a list later would lose the selection.
    const QStringList units = UnitList();
    m_mert->clear();
    m_mert->addItems(units);
    m_kategoria->clear();
    m_kategoria->addItems(ItemCategories());
    m_polc->clear();
    m_polc->addItems(ItemShelves());

    if (m_isNew) {
        m_item = NewItemDefaults();
        m_cikkszamEdit->setEnabled(true);
        // Item numbers are typed in capitals.
        connect(m_cikkszamEdit, &QLineEdit::textEdited, this, [this](const QString& text) {
            // The handler hangs on textEdited, which setText() does not emit, so replacing the
            // text here does not call it again.
            const QString upper = text.toUpper();
            if (upper != text) {
                const int pos = m_cikkszamEdit->cursorPosition();
                m_cikkszamEdit->setText(upper);
                m_cikkszamEdit->setCursorPosition(pos);
            }
        });
    } else {
        m_item = ReadItem(m_cikkszam);
        if (m_item.isEmpty())
            return false;
        // The number identifies the stored row, so it can't be changed for an existing item.
        m_cikkszamEdit->setEnabled(false);
    }
    fillInputs(m_item);
    // Taken from the filled inputs rather than from the row as read. Whatever the inputs alter in
    // showing a value is then on both sides of the comparison and does not count as a change by
    // the user.
    m_snapshot = comparable();
    reloadAccessories(-1);
    return true;
}

// The counterpart of values(): a field converted in one of them needs the matching conversion in
// the other.
void Tfrm_TorzsCikkszam::fillInputs(const QVariantMap& item)
{
    m_cikkszamEdit->setText(ValueToText(item.value(QStringLiteral("cikkszam"))));
    m_nev->setText(ValueToText(item.value(QStringLiteral("cikkszam_nev"))));
    setComboText(m_mert, ValueToText(item.value(QStringLiteral("mert"))));
    m_minkeszlet->setValue(ValueToInt(item.value(QStringLiteral("minkeszlet"))));
    m_nyilvAr->setValue(ValueToInt(item.value(QStringLiteral("nyilv_ar"))));
    m_keszlet->setText(HuFormat::number(ValueToFloat(item.value(QStringLiteral("keszlet")))));
    m_fogyo->setChecked(ValueToBool(item.value(QStringLiteral("fogyo"))));
    m_vangysz->setChecked(IsFlagI(item.value(QStringLiteral("vangysz"))));
    // Whether pieces may still be switched to or from serial numbers depends on the stock and on
    // kiadva, not on the flag itself.
    m_vangysz->setEnabled(SerialFlagChangeable(item.value(QStringLiteral("keszlet")), item.value(QStringLiteral("kiadva"))));
    m_kellbevizsg->setChecked(IsFlagI(item.value(QStringLiteral("kellbevizsg"))));
    setDate(m_datBevizsg, item.value(QStringLiteral("dat_bevizsg")));
    setDate(m_datKellbevizsg, item.value(QStringLiteral("dat_kellbevizsg")));
    // Null, zero and negative intervals are all shown blank; 12 is shown as 12.
    if (const int months = ValueToInt(item.value(QStringLiteral("bevizsg_honap"))); months > 0)
        m_bevizsgHonap->setValue(months);
    else
        m_bevizsgHonap->clear();
    m_beszallitoNev->setText(ValueToText(item.value(QStringLiteral("beszallito_nev"))));
    setComboText(m_kategoria, ValueToText(item.value(QStringLiteral("kategoria"))));
    m_munkaruha->setChecked(IsFlagI(item.value(QStringLiteral("munkaruha"))));
    m_kihordas->setValue(ValueToInt(item.value(QStringLiteral("kihordas"))));
    setComboText(m_polc, ValueToText(item.value(QStringLiteral("polc"))));
    m_megjegyzes->setPlainText(ValueToText(item.value(QStringLiteral("megjegyzes"))));
}

// Accepts a date or a text holding one. Null, text that can't be read as a date, and the zero date
// all end as a blank field: 1899-12-30 is shown blank, 1899-12-31 as a date.
void Tfrm_TorzsCikkszam::setDate(DateEdit* edit, const QVariant& value)
{
    QDate d;
    if (value.typeId() == QMetaType::QDate)
        d = value.toDate();
    else if (!IsNullValue(value))
        d = HuFormat::parseDate(value.toString());
    // The zero date of older folders stands for "no date" and is shown blank.
    edit->setDate(d.isValid() && d > kZeroDate ? d : QDate());
}

// The counterpart of setDate(). With 2020-05-01 in m_item and the field emptied, the result is
// still 2020-05-01, so emptying a date alone does not make the dialog pending.
QVariant Tfrm_TorzsCikkszam::dateValue(DateEdit* edit, const QString& field) const
{
    // Only a real date is written; a blank field leaves the field.
    if (edit->date().isValid() && edit->date() > kZeroDate)
        return edit->date();
    return m_item.value(field);
}

// Builds the complete row to be stored. Fields without an input, such as the supplier's key, come
// from m_item; the rest is taken from the screen. Nothing is checked here, so the callers run the
// number and date checks first.
QVariantMap Tfrm_TorzsCikkszam::values() const
{
    QVariantMap v = m_item;
    // A new number loses its surrounding blanks, while an existing item keeps the number it was
    // opened with.
    v.insert(QStringLiteral("cikkszam"), m_isNew ? m_cikkszamEdit->text().trimmed() : m_cikkszam);
    v.insert(QStringLiteral("cikkszam_nev"), m_nev->text());
    v.insert(QStringLiteral("mert"), m_mert->currentText());
    v.insert(QStringLiteral("minkeszlet"), m_minkeszlet->intValue());
    v.insert(QStringLiteral("nyilv_ar"), m_nyilvAr->intValue());
    // This flag is a plain bool, while the other three are converted with FlagToIN(); fillInputs()
    // reads them back in the same two ways.
    v.insert(QStringLiteral("fogyo"), m_fogyo->isChecked());
    v.insert(QStringLiteral("vangysz"), FlagToIN(m_vangysz->isChecked()));
    v.insert(QStringLiteral("kellbevizsg"), FlagToIN(m_kellbevizsg->isChecked()));
    v.insert(QStringLiteral("dat_bevizsg"), dateValue(m_datBevizsg, QStringLiteral("dat_bevizsg")));
    v.insert(QStringLiteral("dat_kellbevizsg"), dateValue(m_datKellbevizsg, QStringLiteral("dat_kellbevizsg")));
    // An interval of 6 is stored as 6, but 0 becomes null, which stands for no fixed interval.
    v.insert(QStringLiteral("bevizsg_honap"), m_bevizsgHonap->intValue() > 0 ? QVariant(m_bevizsgHonap->intValue()) : QVariant());
    v.insert(QStringLiteral("kategoria"), m_kategoria->currentText());
    v.insert(QStringLiteral("munkaruha"), FlagToIN(m_munkaruha->isChecked()));
    v.insert(QStringLiteral("kihordas"), m_kihordas->intValue());
    v.insert(QStringLiteral("polc"), m_polc->currentText());
    v.insert(QStringLiteral("megjegyzes"), m_megjegyzes->toPlainText());
    return v;
}

// Turns the current row into texts as they would be stored, so that two values are compared by
// content and not by their variant type. All fields of the row take part, so a newly chosen
// supplier counts as a change although it sits in m_item.
QVariantMap Tfrm_TorzsCikkszam::comparable() const
{
    QVariantMap out;
    const QVariantMap v = values();
    for (auto it = v.constBegin(); it != v.constEnd(); ++it)
        out.insert(it.key(), ValueToText(StoredValue(kTable, it.key(), it.value())));
    return out;
}

// A new item is pending even when nothing was typed, because it has no stored row yet.
bool Tfrm_TorzsCikkszam::isPending() const
{
    return m_isNew || comparable() != m_snapshot;
}

// Right both before and after a save: once a new item is stored, m_cikkszam holds its number and
// m_isNew is false.
QString Tfrm_TorzsCikkszam::itemNumber() const
{
    return m_isNew ? m_cikkszamEdit->text().trimmed() : m_cikkszam;
}

// This and the four lookups below find an input by its field name and give null when the type does
// not fit: edit("mert") finds nothing, because Edit_mert is a combo box.
QLineEdit* Tfrm_TorzsCikkszam::edit(const QString& field) const
{
    return findChild<QLineEdit*>(QStringLiteral("Edit_") + field);
}

QComboBox* Tfrm_TorzsCikkszam::combo(const QString& field) const
{
    return findChild<QComboBox*>(QStringLiteral("Edit_") + field);
}

QCheckBox* Tfrm_TorzsCikkszam::check(const QString& field) const
{
    return findChild<QCheckBox*>(QStringLiteral("Edit_") + field);
}

NumberEdit* Tfrm_TorzsCikkszam::number(const QString& field) const
{
    return findChild<NumberEdit*>(QStringLiteral("Edit_") + field);
}

DateEdit* Tfrm_TorzsCikkszam::dateEdit(const QString& field) const
{
    return findChild<DateEdit*>(QStringLiteral("Edit_") + field);
}

// Brings the basic page to the front before setting the focus, since an input on a hidden page
// can't receive it. None leaves page and focus as they are.
void Tfrm_TorzsCikkszam::focusInput(ItemInput which)
{
    switch (which) {
    case ItemInput::Cikkszam:
        m_pages->setCurrentIndex(0);
        m_cikkszamEdit->setFocus();
        break;
    case ItemInput::Nev:
        m_pages->setCurrentIndex(0);
        m_nev->setFocus();
        break;
    case ItemInput::Mert:
        m_pages->setCurrentIndex(0);
        m_mert->setFocus();
        break;
    case ItemInput::None:
        break;
    }
}

void Tfrm_TorzsCikkszam::okClicked()
{
    // A fraction in a whole-number field, or a date that is none, is told
    // and mended before anything else: read as some other value it would
    // be saved without a word.
    if (!NumberEdit::checkAll(this) || !DateEdit::checkAll(this))
        return;
    // An unchanged item closes as accepted without being written.
    if (!isPending()) {
        accept();
        return;
    }
    // A unit typed and not yet checked (OK clicked straight from the input).
    if (m_mert->currentText() != ValueToText(m_item.value(QStringLiteral("mert"))) && !checkUnit())
        return;
    // One copy of the row goes through the inspection rule, the check and the save, so what was
    // checked is exactly what is stored.
    QVariantMap v = values();
    ApplyInspectionRule(v);
    // The row was copied above, so blanking the two dates changes the screen and not what is being
    // saved.
    if (!m_kellbevizsg->isChecked()) {
        setDate(m_datBevizsg, QVariant());
        setDate(m_datKellbevizsg, QVariant());
    }
    // A refused check or an exception leaves the dialog open and m_isNew unchanged, so the next OK
    // still saves a new item as new.
    try {
        const ItemCheckResult check = CheckItemForSave(v, m_isNew);
        if (!check.ok) {
            focusInput(check.focus);
            return;
        }
        StoreItem(v, m_isNew);
    } catch (const RuleRefusal& e) {
        ShowError(QStringLiteral("Hiányos, vagy hibás adatmegadás\r\n") + e.message());
        return;
    } catch (const SqlError& e) {
        ShowError(SaveErrorText(e));
        return;
    }
    // Set before accept(), because EditCikkszam() asks for itemNumber() once the dialog has
    // closed.
    m_cikkszam = v.value(QStringLiteral("cikkszam")).toString();
    m_isNew = false;
    accept();
}

// Opens the supplier list in pick mode on the present supplier, or with -1 if there is none. The
// choice goes into m_item, from where values() passes it on, and is stored with the item rather
// than at once.
void Tfrm_TorzsCikkszam::chooseSupplier()
{
    const SupplierChoice s = ShowBeszallitok(ValueToInt(m_item.value(QStringLiteral("beszallito")), -1), true);
    // Leaving the list without a choice keeps the present supplier.
    if (s.key < 0)
        return;
    m_item.insert(QStringLiteral("beszallito"), s.key);
    m_item.insert(QStringLiteral("beszallito_nev"), s.name);
    m_beszallitoNev->setText(s.name);
    m_polc->setFocus();
}

// An empty unit passes; other text must equal an entry of the list. On failure the message comes
// first and the focus then returns to the unit, so a caller need only stop.
bool Tfrm_TorzsCikkszam::checkUnit()
{
    const QString text = m_mert->currentText();
    if (text.isEmpty() || m_mert->findText(text, Qt::MatchExactly) >= 0)
        return true;
    ShowError(QStringLiteral("Érvénytelen adat megadás"));
    m_pages->setCurrentIndex(0);
    m_mert->setFocus();
    return false;
}

// Checks the unit after the focus has left it. The event is passed on to the base class in all
// cases, so the box handles its own focus change as usual.
bool Tfrm_TorzsCikkszam::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_mert && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Boxes and pop-ups take the focus for a moment; leaving for "Mégsem"
        // drops the whole row anyway.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason
            && QApplication::focusWidget() != m_cancelButton)
            QTimer::singleShot(0, this, [this] {
                // Runs once the focus change is complete, so that the message box doesn't
                // interrupt it. By then the focus may have returned or the dialog may be finished.
                // A cancelled dialog has result 0, the same as an open one, which is why
                // visibility is tested too.
                if (m_mert->hasFocus() || result() != 0 || !isVisible())
                    return;
                checkUnit();
            });
    }
    return QDialog::eventFilter(watched, event);
}

// Makes sure the item is stored under its number before an accessory line refers to it. Returns
// false after telling the user what is wrong; the caller must then stop. An unchanged existing
// item is not written again.
bool Tfrm_TorzsCikkszam::saveBeforeAccessory()
{
    if (!NumberEdit::checkAll(this) || !DateEdit::checkAll(this))
        return false;
    if (!isPending())
        return true;
    const QVariantMap v = values();
    try {
        StoreItem(v, m_isNew);
    } catch (const RuleRefusal& e) {
        ShowError(QStringLiteral("Hiba a mentés során: \r\n") + e.message());
        return false;
    } catch (const SqlError& e) {
        ShowError(QStringLiteral("Hiba a mentés során: \r\n") + e.message());
        return false;
    }
    m_cikkszam = v.value(QStringLiteral("cikkszam")).toString();
    // From here on the dialog edits an existing item: its number is locked, as accessory lines
    // will be stored under it, and a later OK updates the row instead of adding it again.
    if (m_isNew) {
        m_isNew = false;
        m_cikkszamEdit->setEnabled(false);
    }
    // Reading the row back gives m_item the values as stored. If that fails the save still stands,
    // so the error is passed over and the old m_item is kept.
    try {
        const QVariantMap stored = ReadItem(m_cikkszam);
        if (!stored.isEmpty())
            m_item = stored;
    } catch (const SqlError&) {
    }
    // Taken anew after the save, so that isPending() counts changes from this point.
    m_snapshot = comparable();
    return true;
}

// Runs the accessory query again and selects the line numbered sorToShow. A negative number, or a
// line that is not found, selects the first row. If the query fails, the message is shown and the
// selection is left alone.
void Tfrm_TorzsCikkszam::reloadAccessories(int sorToShow)
{
    m_accModel->setParam(QStringLiteral("pcikkszam"), m_isNew ? QString() : m_cikkszam);
    try {
        m_accModel->open();
    } catch (const SqlError& e) {
        ShowError(e.message());
        return;
    }
    if (sorToShow < 0 || !m_accGrid->locate(QStringLiteral("sor"), sorToShow))
        m_accGrid->setCurrentRow(0);
}

// The accessory editor stores the line itself on OK, so the caller has just the list to reload.
// The map changes on OK and stays as it was on cancel.
bool Tfrm_TorzsCikkszam::editAccessoryRow(QVariantMap& values, bool isNew)
{
    Tfrm_Tartozek dlg(values, isNew, this);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    values = dlg.values();
    return true;
}

void Tfrm_TorzsCikkszam::newAccessory()
{
    if (m_pages->currentIndex() == 0)
        return;
    // Comes before the line number is asked for, because a new item has no m_cikkszam until it is
    // saved.
    if (!saveBeforeAccessory())
        return;
    int sor = 1;
    try {
        sor = NextAccessoryLine(m_cikkszam);
    } catch (const SqlError& e) {
        ShowError(e.message());
        return;
    }
    // A new line starts with its two key fields; the user fills in the rest.
    QVariantMap row{{QStringLiteral("cikkszam"), m_cikkszam}, {QStringLiteral("sor"), sor}};
    if (editAccessoryRow(row, true))
        reloadAccessories(sor);
}

void Tfrm_TorzsCikkszam::editAccessory()
{
    if (m_pages->currentIndex() == 0)
        return;
    if (!saveBeforeAccessory())
        return;
    const int r = m_accGrid->currentRow();
    if (r < 0)
        return;
    // Copies all fields of the row, not just the shown columns, so the editor also gets the unit,
    // which the grid does not display.
    QVariantMap row;
    for (int f = 0; f < m_accModel->fieldCount(); ++f)
        row.insert(m_accModel->fieldName(f), m_accModel->value(r, f));
    // The editor has no input for the line number, so it still finds the same row after the
    // reload.
    const int sor = ValueToInt(row.value(QStringLiteral("sor")));
    if (editAccessoryRow(row, false))
        reloadAccessories(sor);
}

// Unlike the other two actions this does not save the item first: a listed line belongs to an item
// that is already stored, and other unsaved changes stay pending.
void Tfrm_TorzsCikkszam::deleteAccessory()
{
    if (m_pages->currentIndex() == 0 || m_accGrid->currentRow() < 0)
        return;
    if (!AskYesNo(QStringLiteral("Valóban töröljem a sort?"), QStringLiteral("Megerősítés")))
        return;
    try {
        DeleteAccessory(m_cikkszam, ValueToInt(m_accGrid->currentValue(QStringLiteral("sor"))));
    } catch (const SqlError& e) {
        ShowError(e.message());
    }
    // Also runs after a failed deletion, so the list shows what is really stored.
    reloadAccessories(-1);
}

void Tfrm_TorzsCikkszam::showEvent(QShowEvent* event)
{
    move(RestoreWindowPos(objectName()));
    QDialog::showEvent(event);
    // An existing item's number is disabled and can't take the focus, so typing starts in the
    // name.
    if (m_isNew)
        m_cikkszamEdit->setFocus();
    else
        m_nev->setFocus();
}

void Tfrm_TorzsCikkszam::done(int result)
{
    // The position is read while the window is still shown; QDialog::done() hides it.
    if (isVisible())
        SaveWindowPos(objectName(), x(), y());
    QDialog::done(result);
}

// Opens the editor on the given item, or on a new one for empty text, and returns the item's
// number after OK. Empty text comes back on cancel, when the item is not found and when reading
// fails; of these, the failed read is reported here with a message.
QString EditCikkszam(const QString& cikkszam)
{
    Tfrm_TorzsCikkszam dlg(cikkszam);
    try {
        if (!dlg.load())
            return QString();
    } catch (const SqlError& e) {
        ShowError(e.message());
        return QString();
    }
    if (dlg.exec() != QDialog::Accepted)
        return QString();
    return dlg.itemNumber();
}
