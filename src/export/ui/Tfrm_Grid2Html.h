#pragma once

#include "export/GridHtmlPage.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QueryModel;

// "HTML export": saves a grid as an HTML page in the HTML folder, opens it
// or hands it to the mail client.
class Tfrm_Grid2Html : public QDialog
{
    Q_OBJECT
public:
    Tfrm_Grid2Html(const QueryModel& model, const QList<HtmlGridColumn>& columns, int gridWidth, const QString& title,
                   const QString& subtitle, QWidget* parent = nullptr);

    QLineEdit* fileEdit() const { return m_file; }
    QCheckBox* openAfterBox() const { return m_openAfter; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* mailButton() const { return m_mail; }
    QProgressBar* progressBar() const { return m_progress; }

public Q_SLOTS:
    void okClicked();
    void mailClicked();
    void browse();

private:
    // Builds and writes the page; false when it could not be written.
    bool save(QString& fileName);

    const QueryModel& m_model;
    QList<HtmlGridColumn> m_columns;
    int m_gridWidth;
    QString m_title;
    QString m_subtitle;
    QLineEdit* m_file;
    QCheckBox* m_openAfter;
    QPushButton* m_ok;
    QPushButton* m_mail;
    QProgressBar* m_progress;
};
