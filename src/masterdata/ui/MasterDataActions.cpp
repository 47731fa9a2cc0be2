/*
 * Turns the actions of the store and workers panels into calls on the data functions and the
 * editors, and reduces each outcome to what a caller needs to move or reopen its grid: a key, an
 * empty text, -1 or a bool. Where a function queries or changes rows itself, it catches SqlError,
 * shows it and returns its "nothing happened" value, so that value does not tell a refusal from a
 * database error. No state is kept between calls; the current row's key or picture path comes in
 * as a parameter.
 */
#include "masterdata/ui/MasterDataActions.h"

#include "masterdata/Holders.h"
#include "masterdata/Bevizsgalas.h"
#include "masterdata/ItemMaster.h"
#include "masterdata/RecordPictures.h"
#include "masterdata/SerialNumbers.h"
#include "masterdata/ui/Tfrm_CsopSzerkeszt.h"
#include "masterdata/ui/Tfrm_DolgSzerkeszt.h"
#include "masterdata/ui/Tfrm_GySzBong.h"
#include "masterdata/ui/Tfrm_TorzsCikkszam.h"
#include "base/OpenTarget.h"
#include "base/AppPaths.h"
#include "base/Prompter.h"
#include "store/SqlHelpers.h"
#include "base/TextHelpers.h"

#include <QFileDialog>
#include <QFileInfo>

QString StoreNewItem()
{
    return EditCikkszam(QString());
}

QString StoreEditItem(const QString& cikkszam)
{
    // StoreNewItem opens the same editor with an empty number, so without this test an edit with
    // no current row would start a new item.
    if (cikkszam.isEmpty())
        return QString();
    return EditCikkszam(cikkszam);
}

bool StoreDeleteItem(const QString& cikkszam)
{
    if (cikkszam.isEmpty())
        return false;
    try {
        return DeleteItem(cikkszam);
    } catch (const SqlError& e) {
        ShowError(e.message());
        return false;
    }
}

bool StoreToggleWarning(const QString& cikkszam)
{
    if (cikkszam.isEmpty())
        return false;
    try {
        return ToggleItemWarning(cikkszam);
    } catch (const SqlError& e) {
        ShowError(e.message());
        return false;
    }
}

bool StoreRecordInspection(const QString& cikkszam, bool askDay)
{
    if (cikkszam.isEmpty())
        return false;
    try {
        return Inspection::RecordAsked(cikkszam, askDay);
    } catch (const SqlError& e) {
        ShowError(e.message());
        return false;
    }
}

void StoreSerialHistory(const QString& cikkszam)
{
    if (cikkszam.isEmpty())
        return;
    QStringList serials;
    try {
        // Tracking is checked before the numbers are read, so an item without it gets a message
        // and no picker.
        if (!ItemHasSerialTracking(cikkszam)) {
            ShowError(QStringLiteral("Nincs gyártási szám követés beállítva."));
            return;
        }
        serials = SerialNumbersInLines(cikkszam);
    } catch (const SqlError& e) {
        ShowError(e.message());
        return;
    }
    // A typed number is looked for as the movement windows stored it.
    const QString chosen = NormalizeKeyText(SelectFromStrings(serials, QStringLiteral("Gyártási szám")).trimmed());
    if (chosen.isEmpty())
        return;
    ShowGySzBong(cikkszam, chosen);
}

QString StoreFindSerial()
{
    QString text;
    if (!InputText(QStringLiteral("Gyártási szám"), QStringLiteral("Add meg a keresendő gyártási számot"), text, QChar(),
                   false))
        return QString();
    QString item;
    try {
        item = FindItemOfSerial(text);
    } catch (const SqlError& e) {
        ShowError(e.message());
        return QString();
    }
    if (item.isEmpty()) {
        ShowError(QStringLiteral("A gyártási szám nem szerepel a rendszerben."));
        return QString();
    }
    ShowInfo(QStringLiteral("Gyártási szám találat: '") + item + QLatin1Char('\''));
    return item;
}

int WorkersNewHolder(bool groupMode)
{
    return groupMode ? EditCsoport(-1) : EditDolgozo(-1);
}

int WorkersEditHolder(int dolgozo, bool groupMode)
{
    // The key goes on unchecked, and a negative one means a new holder to the editors, so the
    // caller must have a current row.
    return groupMode ? EditCsoport(dolgozo) : EditDolgozo(dolgozo);
}

bool WorkersDeleteHolder(int dolgozo)
{
    // Zero and negative keys, among them the -1 that stands for no holder, end here before the
    // database is touched.
    if (dolgozo <= 0)
        return false;
    try {
        return DeleteHolder(dolgozo);
    } catch (const SqlError& e) {
        ShowError(e.message());
        return false;
    }
}

bool NewRecordPicture(const QString& target, QWidget* parent)
{
    QFileDialog dlg(parent);
    dlg.setObjectName(QStringLiteral("OpenPictureDialog1"));
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(QFileDialog::ExistingFile);
    dlg.setNameFilter(QStringLiteral("JPEG Image File (*.jpg)"));
    dlg.setDefaultSuffix(QStringLiteral("jpg"));
    // An accepted dialog with no file counts as a cancel too; constFirst() below needs a list that
    // is not empty.
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return false;
    if (!CopyRecordPicture(dlg.selectedFiles().constFirst(), target)) {
        ShowError(QStringLiteral("Hiba a mentés során: \r\n") + QFileInfo(target).fileName());
        return false;
    }
    return true;
}

void RemoveRecordPicture(const QString& target)
{
    DeleteRecordPicture(target);
}

void ViewRecordPicture(const QString& target)
{
    // A record without a picture is passed over silently.
    if (QFileInfo::exists(target))
        OpenOrTell(target, AppPaths::programFolder());
}
