#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QHBoxLayout;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;
class QWidget;

// The pieces the export dialogs share.
namespace ExportDialogParts {

// The file field (Edit1) with its "..." button (btnTallozas) in a row.
struct FileRow {
    QHBoxLayout* layout;
    QLineEdit* edit;
    QToolButton* browseButton;
};
FileRow fileRow(QWidget* parent, const QString& fileName);

// The export's progress bar (ProgressBar1), without text, at zero.
QProgressBar* progressBar(QWidget* parent);

// A row of push buttons at the right, in order; the first is the default
// button, the others never take Enter.
QHBoxLayout* buttonRow(const QList<QPushButton*>& buttons);
// A push button with its object name.
QPushButton* button(QWidget* parent, const QString& caption, const QString& objectName);

// The save dialog (SaveDialog1) started at the field's file; a chosen file
// goes into the field.
void browseSaveFile(QLineEdit* field, const QString& caption, const QString& suffix, const QStringList& filters);

}
