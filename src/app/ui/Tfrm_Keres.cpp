/*
 * Lets the user search for an item and returns the chosen item number. The first tab takes the
 * text and the matching method; search runs the query and, on a hit, moves to the second tab with
 * the results. acceptCurrent stores the number of the current row and closes the dialog. execute
 * wraps all this in one call and gives an empty string when nothing was chosen.
 */
#include "app/ui/Tfrm_Keres.h"

#include "base/TextHelpers.h"

#include "base/Prompter.h"
#include "store/QueryModel.h"
#include "store/SqlHelpers.h"
#include "store/ui/DataGrid.h"
#include "base/ui/DialogBehaviour.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>


Tfrm_Keres::Tfrm_Keres(QWidget* parent)
    : QDialog(parent)
    , m_pages(new QTabWidget(this))
    , m_text(new QLineEdit(this))
    , m_methods(new QButtonGroup(this))
    , m_model(new QueryModel(this))
    , m_grid(new DataGrid(this))
    , m_megvan(new QPushButton(QStringLiteral("Megvan"), this))
{
    setObjectName(QStringLiteral("frm_Keres"));
    setWindowTitle(QStringLiteral("Termék keresése"));

    // "Keresés" page
    auto* searchPage = new QWidget(m_pages);
    searchPage->setObjectName(QStringLiteral("tsKeres"));
    auto* label = new QLabel(QStringLiteral("Keresendő szöveg"), searchPage);
    label->setObjectName(QStringLiteral("Label1"));
    m_text->setObjectName(QStringLiteral("Edit1"));
    label->setBuddy(m_text);
    auto* group = new QGroupBox(QStringLiteral(" Módszer "), searchPage);
    group->setObjectName(QStringLiteral("RadioGroup1"));
    auto* groupLayout = new QVBoxLayout(group);
    const QStringList captions{QStringLiteral("Bárhol előforduló"), QStringLiteral("A mező elején"),
                               QStringLiteral("A mezővel teljesen egyező")};
    for (int i = 0; i < captions.size(); ++i) {
        auto* rb = new QRadioButton(captions.at(i), group);
        rb->setObjectName(QStringLiteral("rbModszer%1").arg(i));
        // The button id is what method() casts to DetailedSearch::Method, so the order of the
        // captions must follow the values of that enum.
        m_methods->addButton(rb, i);
        groupLayout->addWidget(rb);
    }
    m_methods->button(0)->setChecked(true);
    auto* keres = new QPushButton(QStringLiteral("Keres"), searchPage);
    keres->setObjectName(QStringLiteral("bKeres"));
    keres->setDefault(true);
    auto* bezar1 = new QPushButton(QStringLiteral("Bezár"), searchPage);
    bezar1->setObjectName(QStringLiteral("bBezar1"));
    auto* searchLayout = new QVBoxLayout(searchPage);
    searchLayout->addWidget(label);
    searchLayout->addWidget(m_text);
    searchLayout->addWidget(group);
    searchLayout->addStretch(1);
    auto* buttons1 = new QHBoxLayout;
    buttons1->addStretch(1);
    buttons1->addWidget(keres);
    buttons1->addWidget(bezar1);
    searchLayout->addLayout(buttons1);

    // "Eredmény" page
    auto* resultPage = new QWidget(m_pages);
    resultPage->setObjectName(QStringLiteral("tsEredmeny"));
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_model->setColumns({GridColumn{QStringLiteral("cikkszam"), QStringLiteral("cikkszám"), QString(), 0},
                         GridColumn{QStringLiteral("cikkszam_nev"), QStringLiteral("megnevezés"), QString(), 0}});
    m_grid->setQueryModel(m_model);
    m_grid->setColumnShares({0.35, 0.65}, 40);
    m_megvan->setObjectName(QStringLiteral("bMegvan"));
    // Stays disabled until a search finds something; acceptCurrent tests this state too, so a
    // double click obeys the same rule.
    m_megvan->setEnabled(false);
    auto* bezar2 = new QPushButton(QStringLiteral("Bezár"), resultPage);
    bezar2->setObjectName(QStringLiteral("bBezar2"));
    auto* resultLayout = new QVBoxLayout(resultPage);
    resultLayout->addWidget(m_grid, 1);
    auto* buttons2 = new QHBoxLayout;
    buttons2->addStretch(1);
    buttons2->addWidget(m_megvan);
    buttons2->addWidget(bezar2);
    resultLayout->addLayout(buttons2);

    m_pages->setObjectName(QStringLiteral("PageControl1"));
    m_pages->addTab(searchPage, QStringLiteral("Keresés"));
    m_pages->addTab(resultPage, QStringLiteral("Eredmény"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    resize(420, 300);
    // Sky blue while typing, Enter runs "Keres", the program's font size.
    DialogBehaviour::install(this);

    connect(keres, &QPushButton::clicked, this, &Tfrm_Keres::search);
    connect(bezar1, &QPushButton::clicked, this, &QDialog::reject);
    connect(bezar2, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_megvan, &QPushButton::clicked, this, &Tfrm_Keres::acceptCurrent);
    connect(m_grid, &QAbstractItemView::doubleClicked, this, [this] { acceptCurrent(); });
    // The default button follows the tab, so Enter starts the search on the first page and takes
    // the current row on the second.
    connect(m_pages, &QTabWidget::currentChanged, this, [this, keres](int page) {
        (page == 0 ? keres : m_megvan)->setDefault(true);
    });
}

DetailedSearch::Method Tfrm_Keres::method() const
{
    // checkedId() is -1 when no button is checked; qMax turns that into 0, the first method.
    return DetailedSearch::Method(qMax(0, m_methods->checkedId()));
}

void Tfrm_Keres::setMethod(DetailedSearch::Method method)
{
    m_methods->button(int(method))->setChecked(true);
}

// Runs the query with the text and method now set. True means that rows were found and the result
// page is showing; false means that an error message was shown instead.
bool Tfrm_Keres::search()
{
    const QString text = SearchText(m_text->text());
    // The model is reused between searches, so the previous result is closed before the statement
    // and its parameter are replaced.
    m_model->close();
    m_model->setSqlLines(DetailedSearch::statementLines(method(), text));
    m_model->setParam(DetailedSearch::parameterName(), text);
    try {
        m_model->open();
    } catch (const SqlError& e) {
        ShowError(e.message());
        return false;
    }
    if (m_model->rowCount() == 0) {
        ShowError(QStringLiteral("Nincs ilyen sor, keresés sikertelen"));
        // Returns to the input with the cursor in the text field, ready for another try.
        m_pages->setCurrentIndex(0);
        m_text->setFocus();
        return false;
    }
    m_megvan->setEnabled(true);
    // Selecting the first row means Enter can accept it at once, without a move in the grid.
    m_grid->setCurrentRow(0);
    // The tab change also fires the currentChanged handler, which makes "Megvan" the default
    // button.
    m_pages->setCurrentIndex(1);
    m_grid->fitColumns();
    m_grid->setFocus();
    return true;
}

void Tfrm_Keres::acceptCurrent()
{
    // The double click arrives here without passing through the button, so both the button state
    // and the current row are checked.
    if (!m_megvan->isEnabled() || m_grid->currentRow() < 0)
        return;
    // The number is copied before accept(), because execute closes the query once the dialog has
    // ended.
    m_chosen = m_grid->currentValue(QStringLiteral("cikkszam")).toString();
    accept();
}

QString Tfrm_Keres::execute(QWidget* parent)
{
    Tfrm_Keres dlg(parent);
    if (parent) {
        // At the bottom-right corner of the main window.
        const QRect g = parent->frameGeometry();
        // The 8 is a margin in pixels from the parent's frame. With the right edge at 1279 and a
        // dialog 420 wide, the left edge lands at 851. Without a parent the position is left to
        // the system.
        dlg.move(g.right() - dlg.width() - 8, g.bottom() - dlg.height() - 8);
    }
    // Closing or cancelling gives an empty string, which callers must treat as no choice.
    const QString chosen = dlg.exec() == QDialog::Accepted ? dlg.chosenItem() : QString();
    dlg.results()->close();
    return chosen;
}
