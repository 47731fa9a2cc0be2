/*
 * Builds the widgets the export dialogs have in common and runs their save dialog. The builders
 * create and name widgets but connect nothing: the caller puts the returned rows and widgets into
 * its own layout and wires the signals. browseSaveFile reads and writes a line edit, so the chosen
 * path is kept in that field alone.
 */
#include "export/ui/ExportDialogParts.h"

#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>

namespace ExportDialogParts {

FileRow fileRow(QWidget* parent, const QString& fileName)
{
    auto* row = new QHBoxLayout;
    auto* edit = new QLineEdit(fileName, parent);
    edit->setObjectName(QStringLiteral("Edit1"));
    auto* browse = new QToolButton(parent);
    browse->setObjectName(QStringLiteral("btnTallozas"));
    browse->setText(QStringLiteral("..."));
    row->addWidget(edit, 1);
    row->addWidget(browse);
    return {row, edit, browse};
}

QProgressBar* progressBar(QWidget* parent)
{
    auto* progress = new QProgressBar(parent);
    progress->setObjectName(QStringLiteral("ProgressBar1"));
    progress->setTextVisible(false);
    // The range is 0..1 because QProgressBar shows a moving busy bar for 0..0 instead of an idle
    // one.
    progress->setRange(0, 1);
    progress->setValue(0);
    return progress;
}

QPushButton* button(QWidget* parent, const QString& caption, const QString& objectName)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(objectName);
    return b;
}

QHBoxLayout* buttonRow(const QList<QPushButton*>& buttons)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (int i = 0; i < buttons.size(); ++i) {
        // Push buttons in a dialog are auto-default from the start, so a later one would take over
        // Enter once it had the focus.
        if (i == 0)
            buttons.at(i)->setDefault(true);
        else
            buttons.at(i)->setAutoDefault(false);
        row->addWidget(buttons.at(i));
    }
    return row;
}

void browseSaveFile(QLineEdit* field, const QString& caption, const QString& suffix, const QStringList& filters)
{
    QFileDialog dlg(field->window(), caption, field->text());
    dlg.setObjectName(QStringLiteral("SaveDialog1"));
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without an extension gets this one: "list" comes back as "list.csv" when the
    // suffix is "csv".
    dlg.setDefaultSuffix(suffix);
    dlg.setNameFilters(filters);
    if (dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty())
        field->setText(QDir::toNativeSeparators(dlg.selectedFiles().constFirst()));
}

}
