#pragma once

#include <QDialog>
#include <QStringList>

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QueryModel;

// "Határolt szöveg export": saves an open dataset as delimited text, or as
// an Excel 2.1 worksheet when the file name ends in ".xls". The choices
// start from their defaults every time; only the position is remembered.
class Tfrm_Hatarolt : public QDialog
{
    Q_OBJECT
public:
    // fields: the names offered in the field list, all ticked.
    Tfrm_Hatarolt(QueryModel& dataSet, const QStringList& fields, const QString& fileName, QWidget* parent = nullptr);

    QLineEdit* fileEdit() const { return m_file; }
    QListWidget* fieldList() const { return m_fields; }
    QButtonGroup* separatorGroup() const { return m_separator; }
    QButtonGroup* quoteGroup() const { return m_quote; }
    QCheckBox* multiLineBox() const { return m_multiLine; }
    QCheckBox* originalNamesBox() const { return m_originalNames; }
    QCheckBox* noHeaderBox() const { return m_noHeader; }
    QCheckBox* openAfterBox() const { return m_openAfter; }
    QPushButton* startButton() const { return m_start; }
    QPushButton* stopButton() const { return m_stop; }
    QProgressBar* progressBar() const { return m_progress; }

    QStringList tickedFields() const;

public Q_SLOTS:
    void startExport();
    void stopExport() { m_stopRequested = true; }
    void browse();
    void tickAll(bool ticked);

protected:
    void done(int result) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool exportDelimited(const QString& fileName);
    bool exportWorksheet(const QString& fileName);
    bool step(int done, int total);

    QueryModel& m_dataSet;
    QLineEdit* m_file;
    QListWidget* m_fields;
    QButtonGroup* m_separator;
    QButtonGroup* m_quote;
    QCheckBox* m_multiLine;
    QCheckBox* m_originalNames;
    QCheckBox* m_noHeader;
    QCheckBox* m_openAfter;
    QPushButton* m_start;
    QPushButton* m_stop;
    QPushButton* m_close;
    QProgressBar* m_progress;
    bool m_running = false;
    bool m_stopRequested = false;
    qint64 m_lastEvents = 0;
};
