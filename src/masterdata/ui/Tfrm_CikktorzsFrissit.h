#pragma once

#include <QDialog>

class QLineEdit;
class QListWidget;
class QProgressBar;
class QRadioButton;
class QAction;
struct ItemImportResult;

// "Cikktörzs frissítés": the item master refreshed from a file, local or
// fetched from a web address.
class Tfrm_CikktorzsFrissit : public QDialog
{
    Q_OBJECT
public:
    explicit Tfrm_CikktorzsFrissit(QWidget* parent = nullptr);

    // Lists the header of the local file, every column ticked.
    void readHeader();
    QStringList tickedColumns() const;
    QListWidget* columnList() const { return m_columns; }
    QLineEdit* localFile() const { return m_localFile; }
    QLineEdit* address() const { return m_address; }
    QLineEdit* downloadFile() const { return m_downloadFile; }
    QRadioButton* httpChoice() const { return m_http; }

    // The result text shown in "Napló".
    static QString resultText(const ItemImportResult& result);

public Q_SLOTS:
    void openFile();
    void download();
    void startImport();

protected:
    void done(int result) override;

private:
    void accessChanged();

    QListWidget* m_columns;
    QRadioButton* m_local;
    QRadioButton* m_http;
    QLineEdit* m_localFile;
    QLineEdit* m_address;
    QLineEdit* m_downloadFile;
    QRadioButton* m_comma;
    QRadioButton* m_point;
    QProgressBar* m_progress;
    QAction* m_downloadAction;
};

// Opens the item master refresh; afterwards the caller reopens its store list.
void ShowItemRefresh(QWidget* parent = nullptr);
