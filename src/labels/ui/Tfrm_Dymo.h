#pragma once

#include "labels/LabelJobs.h"
#include "labels/LabelSettings.h"

#include <QDialog>

class DataGrid;
class DymoSettingsPanel;
class LabelItemModel;
class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QToolBar;

// "DYMO vonalkód nyomtatás": the label counts of the items (cikkszam.vkod),
// edited in the grid, and the ways out: DYMO, Zebra, the label file and the
// A4 sheets. The settings are read when the window opens and written when
// it closes.
class Tfrm_Dymo : public QDialog
{
    Q_OBJECT
public:
    explicit Tfrm_Dymo(QWidget* parent = nullptr);

    // Opens the items on the given item (none: the first); throws SqlError.
    void open(const QString& cikkszam = QString());

    LabelSettings& settings() { return m_settings; }
    QAction* action(const QString& name) const;
    DataGrid* grid() const { return m_grid; }
    LabelItemModel* model() const { return m_model; }
    bool settingsPanelVisible() const;

    // The tool bar's and pop-up menu's commands.
    void editItem();
    void resetCounts();
    void printDymo();
    void printZebra();
    void printA4();
    void saveCsv();
    void showSettingsPanel(QWidget* focus = nullptr);

protected:
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAction* addCommand(const QString& name, const QString& caption, const QKeySequence& key);
    void loadSettingsIntoControls();
    void takeSettingsFromControls();
    void reopen(const QString& cikkszam);
    void updateStatus();
    void recount();
    bool checkFor(bool needPrinterFile, LabelJobs::Job job = LabelJobs::Job::Zebra);
    QString currentItem() const;
    void searchChanged(const QString& text);
    void titleClicked(int column);
    void goToSearch();
    void editCount(const QString& firstDigit);

    LabelSettings m_settings;
    LabelItemModel* m_model;
    DataGrid* m_grid;
    QLineEdit* m_search;
    QToolBar* m_toolBar;
    QMenu* m_popup;
    QMenu* m_printMenu;
    DymoSettingsPanel* m_panel = nullptr;
    QLabel* m_rowStatus;
    QLabel* m_countStatus;
    QLabel* m_fileStatus;
    QString m_lastCsv;
    int m_labelCount = 0;
};

// Opens the label printer window positioned on the item (aCimke: none).
void ShowLabelWindow(const QString& cikkszam = QString());
