#include "reports/ui/InquiryWindow.h"

#include "base/Prompter.h"
#include "base/ui/DialogBehaviour.h"
#include "base/ui/WindowAction.h"
#include "base/ui/WindowState.h"
#include "store/QueryModel.h"
#include "store/SqlHelpers.h"
#include "store/ui/DataGrid.h"

#include <QAction>
#include <QLabel>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

GridColumn InquiryColumn(const QString& field, const QString& title, const QString& format, Qt::Alignment alignment)
{
    GridColumn c;
    c.field = field;
    c.title = title;
    c.format = format;
    c.alignment = alignment;
    return c;
}

InquiryWindow::InquiryWindow(const QString& objectName, const QString& caption, QWidget* parent)
    : QDialog(parent)
    , m_model(new QueryModel(this))
    , m_grid(new DataGrid(this))
    , m_header(new QLabel(this))
    , m_toolBar(new QToolBar(this))
    , m_status(new QStatusBar(this))
    , m_counter(new QLabel(this))
{
    setObjectName(objectName);
    setWindowTitle(caption);
    setSizeGripEnabled(true);
    m_header->setObjectName(QStringLiteral("Panel1"));
    m_header->setMargin(4);
    QFont big = m_header->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 2);
    m_header->setFont(big);
    m_toolBar->setObjectName(QStringLiteral("ToolBar1"));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_status->setObjectName(QStringLiteral("StatusBar1"));
    m_counter->setObjectName(QStringLiteral("StatusPanel0"));
    m_status->addWidget(m_counter);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 0);
    layout->addWidget(m_header);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_status);

    m_grid->setQueryModel(m_model);
    connect(m_grid, &DataGrid::currentRowChanged, this, &InquiryWindow::updateStatus);
    connect(m_model, &QAbstractItemModel::modelReset, this, &InquiryWindow::updateStatus);
    resize(720, 460);
    KeepWindowBounds(this);
}

QAction* InquiryWindow::addInquiryAction(const QString& name, const QString& caption, const QKeySequence& key,
                                         const QString& hint)
{
    QAction* a = AddWindowAction(this, name, caption, key, m_toolBar);
    if (!hint.isEmpty()) {
        a->setToolTip(hint);
        a->setStatusTip(hint);
    }
    return a;
}

QAction* InquiryWindow::action(const QString& name) const
{
    return findChild<QAction*>(name);
}

QString InquiryWindow::rowCounterText() const
{
    return m_grid->rowCounterText();
}

bool InquiryWindow::reopen(const QString& keyField, const QVariant& key)
{
    try {
        m_model->open();
    } catch (const SqlError& e) {
        ShowError(e.message());
        updateStatus();
        return false;
    }
    if (!key.isValid() || !m_grid->locate(keyField, key))
        m_grid->setCurrentRow(0);
    updateStatus();
    return true;
}

void InquiryWindow::updateStatus()
{
    m_counter->setText(rowCounterText());
}

void InquiryWindow::showEvent(QShowEvent* event)
{
    DialogBehaviour::applyFontSize(this);
    QDialog::showEvent(event);
}
