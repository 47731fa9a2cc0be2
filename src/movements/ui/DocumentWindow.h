#pragma once

#include "base/ui/DateEdit.h"
#include "movements/MovementDocument.h"
#include "store/QueryModel.h"

#include <QDialog>

class DataGrid;
class QAction;
class QFormLayout;
class QLabel;
class QLineEdit;
class QToolBar;

// What both document windows share: the document and its lines grid, the
// saved flag, save, delete a line, post, print and close, and the state of
// their actions. The two windows add their header fields and their way of
// adding a line.
class DocumentWindow : public QDialog
{
    Q_OBJECT
public:
    const MovementDocument& document() const { return m_doc; }
    // The document's key once saved, else -1.
    int documentKey() const { return m_doc.isSaved() ? m_doc.key() : -1; }

    QAction* action(const QString& name) const;
    DataGrid* grid() const { return m_grid; }
    QueryModel* linesModel() const { return m_lines; }
    QLineEdit* numberEdit() const { return m_number; }
    DateEdit* dateEdit() const { return m_date; }
    QLineEdit* remarkEdit() const { return m_remark; }
    // The line number of the selected line, or 0.
    int currentLine() const;
    bool selectLine(int sor);

public Q_SLOTS:
    // "Mentés", "Új tétel", "Szerkeszt", "Töröl", "Könyvel", "Nyomtat", "Nyom.kép".
    void saveClicked();
    void addLineClicked();
    void editLineClicked();
    void deleteLineClicked();
    void postClicked();
    void printClicked();
    void previewClicked();

protected:
    // reasonsShown: the line editor shows the reason (issue window).
    DocumentWindow(MovementDocument doc, bool reasonsShown, QWidget* parent);

    // Builds the window; called by the subclass constructor once its own
    // members exist. The header form gets number, type, then the
    // subclass's fields (addHeaderFields), then date and remark.
    void build(const QList<GridColumn>& columns, const QList<double>& shares, const QString& linesSql);
    virtual void addHeaderFields(QFormLayout* form) = 0;
    // Actions of the subclass, placed on the tool bar before the common ones.
    virtual void addOwnActions() {}
    QAction* addWindowAction(const QString& name, const QString& caption, const QKeySequence& key);
    // Shows the header in the fields, and reads the fields into the header.
    virtual void showHeader();
    virtual void readHeader();
    // Adds one line; the header is saved already. False when nothing was
    // added (cancelled or refused, the message shown). A database error or
    // a refused rule may be thrown; the caller shows it.
    virtual bool addLine() = 0;
    // The state of the subclass's own controls.
    virtual void updateOwnState(bool posted) = 0;
    // Prints or previews the document; false when printing is not available.
    virtual bool canPrint() const { return false; }
    virtual void print(bool /*toPrinter*/) {}

    // Saves the header when it is new or changed; false (message shown) on failure.
    bool saveHeader();
    void reloadLines();
    void selectLastLine();
    void updateState();
    // Whether the item is tracked by serial number.
    static bool itemSerialTracked(const QString& item);
    // The item of the selected line (the pickers start there).
    QString currentItem() const;

    void done(int result) override;

    MovementDocument m_doc;
    bool m_remarkAfterPosting = false;

private:
    void remarkEdited();

    bool m_reasonsShown;
    QToolBar* m_toolBar = nullptr;
    QueryModel* m_lines = nullptr;
    DataGrid* m_grid = nullptr;
    QLineEdit* m_number = nullptr;
    QLineEdit* m_type = nullptr;
    DateEdit* m_date = nullptr;
    QDate m_shownDate;
    QLineEdit* m_remark = nullptr;
    QLabel* m_linesCaption = nullptr;
    QList<QAction*> m_actions;
};
