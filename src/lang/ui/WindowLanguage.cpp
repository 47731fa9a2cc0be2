#include "lang/ui/WindowLanguage.h"

#include "base/IniFile.h"
#include "base/TBeall.h"
#include "lang/LanguageFile.h"
#include "store/QueryModel.h"
#include "store/ui/DataGrid.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

namespace WindowLanguage {

namespace {

const char* const kApplied = "kelvoraLanguageApplied";

// Qt names some of its own parts (the clear action of a line edit, the
// buttons of a calendar); they are no elements of ours.
bool isNamed(const QObject* o)
{
    const QString& n = o->objectName();
    return !n.isEmpty() && !n.startsWith(QLatin1String("qt_")) && !n.startsWith(QLatin1String("_q_"));
}

QString captionKey(const QObject* o)
{
    return o->objectName() + QStringLiteral(".Caption");
}

// Radio buttons that are the choices of a group box, in creation order.
QList<QRadioButton*> choicesOf(const QGroupBox* box)
{
    return box->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly);
}

bool isChoice(const QAbstractButton* button)
{
    const auto* box = qobject_cast<const QGroupBox*>(button->parentWidget());
    return qobject_cast<const QRadioButton*>(button) && box && !box->objectName().isEmpty();
}

bool isRadioGroup(const QGroupBox* box)
{
    return !choicesOf(box).isEmpty();
}

// The actions of the window's own, not the hidden actions of its menus nor
// those a field brings along (a date field's calendar button).
bool isOwnAction(const QAction* a)
{
    return isNamed(a) && !a->menu() && !a->isSeparator() && !a->property("languageSkip").toBool();
}

// A button that shows an action takes its text from the action.
bool showsAction(const QAbstractButton* button)
{
    const auto* tool = qobject_cast<const QToolButton*>(button);
    return tool && tool->defaultAction();
}

// Titles the file gives a grid's columns. A title holds while its column
// keeps the designed title, so it survives the query's columns being set
// again and does not follow another set of columns into the same place (the
// main window's worker and group grids share one query).
class GridTitles : public QObject
{
public:
    static GridTitles* of(DataGrid* grid)
    {
        for (QObject* child : grid->children())
            if (auto* titles = dynamic_cast<GridTitles*>(child))
                return titles;
        return new GridTitles(grid);
    }

    void set(int column, const QString& title)
    {
        const QList<GridColumn>& columns = m_grid->queryModel()->columns();
        auto it = m_titles.constFind(column);
        const bool overridden = it != m_titles.cend() && it->second == columns.at(column).title;
        m_titles.insert(column, {overridden ? it->first : columns.at(column).title, title});
        reapply();
    }

private:
    explicit GridTitles(DataGrid* grid) : QObject(grid), m_grid(grid)
    {
        connect(grid->queryModel(), &QAbstractItemModel::modelReset, this, [this] { reapply(); });
    }

    void reapply()
    {
        QList<GridColumn> columns = m_grid->queryModel()->columns();
        bool changed = false;
        for (auto it = m_titles.cbegin(); it != m_titles.cend(); ++it) {
            if (it.key() < columns.size() && columns.at(it.key()).title == it->first) {
                columns[it.key()].title = it->second;
                changed = true;
            }
        }
        if (changed)
            m_grid->queryModel()->setColumns(columns);
    }

    DataGrid* m_grid;
    QHash<int, QPair<QString, QString>> m_titles; // designed title, title of the file
};

// One pass over the window's elements; the visitor gets each element and
// the keys that fit it. Reading and writing share it so that what is
// written can be read back, and nothing else.
struct Visitor {
    virtual ~Visitor() = default;
    virtual QString text(const QString& key, const QString& current, bool writable) = 0;
};

void visit(QWidget* window, Visitor& v)
{
    const QString caption = v.text(QStringLiteral("Caption"), window->windowTitle(), true);
    if (caption != window->windowTitle())
        window->setWindowTitle(caption);

    for (QAction* a : window->findChildren<QAction*>()) {
        if (!isOwnAction(a))
            continue;
        const QString text = v.text(captionKey(a), a->text(), true);
        if (text != a->text())
            a->setText(text);
        // A hint that was never given would come back as the caption Qt
        // shows for a missing tool tip; only a real one is written.
        const QString hint = v.text(a->objectName() + QStringLiteral(".Hint"), a->statusTip(),
                                    !a->statusTip().isEmpty());
        if (hint != a->statusTip()) {
            a->setStatusTip(hint);
            a->setToolTip(hint);
        }
    }

    for (QGroupBox* box : window->findChildren<QGroupBox*>()) {
        if (!isNamed(box))
            continue;
        if (isRadioGroup(box)) {
            const bool dataBound = box->property("dataBound").toBool();
            const QString title = v.text(captionKey(box), box->title(), !dataBound);
            if (title != box->title())
                box->setTitle(title);
            const QList<QRadioButton*> choices = choicesOf(box);
            for (int n = 0; n < choices.size(); ++n) {
                const QString t = v.text(box->objectName() + QStringLiteral(".Item%1").arg(n), choices[n]->text(), true);
                if (t != choices[n]->text())
                    choices[n]->setText(t);
            }
        } else if (!box->title().isEmpty()) {
            const QString title = v.text(captionKey(box), box->title(), true);
            if (title != box->title())
                box->setTitle(title);
        }
    }

    for (QLabel* label : window->findChildren<QLabel*>()) {
        if (!isNamed(label) || label->property("languageSkip").toBool())
            continue;
        const QString text = v.text(captionKey(label), label->text(), !label->text().isEmpty());
        if (text != label->text())
            label->setText(text);
    }

    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        if (!isNamed(b) || isChoice(b) || showsAction(b))
            continue;
        const QString text = v.text(captionKey(b), b->text(), !b->text().isEmpty());
        if (text != b->text())
            b->setText(text);
    }

    for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
        for (int i = 0; i < tabs->count(); ++i) {
            QWidget* page = tabs->widget(i);
            if (!isNamed(page))
                continue;
            const QString text = v.text(captionKey(page), tabs->tabText(i), true);
            if (text != tabs->tabText(i))
                tabs->setTabText(i, text);
        }
    }

    for (QMenu* menu : window->findChildren<QMenu*>()) {
        if (!isNamed(menu) || menu->title().isEmpty())
            continue;
        const QString text = v.text(captionKey(menu), menu->title(), false);
        if (text != menu->title()) {
            menu->setTitle(text);
            menu->menuAction()->setStatusTip(text);
        }
    }

    for (DataGrid* grid : window->findChildren<DataGrid*>()) {
        QueryModel* model = grid->queryModel();
        if (!isNamed(grid) || !model)
            continue;
        for (int i = 0; i < model->columns().size(); ++i) {
            const QString current = model->columns().at(i).title;
            const QString text = v.text(grid->objectName() + QStringLiteral("[%1].Caption").arg(i), current, true);
            if (text != current)
                GridTitles::of(grid)->set(i, text);
        }
    }
}

struct Reader : Visitor {
    const IniFile& file;
    QString section;
    Reader(const IniFile& f, const QString& s) : file(f), section(s) {}
    QString text(const QString& key, const QString& current, bool) override
    {
        return Language::readText(file, section, key, current);
    }
};

struct Writer : Visitor {
    IniFile& file;
    QString section;
    bool newSection;
    Writer(IniFile& f, const QString& s) : file(f), section(s), newSection(!f.sections().contains(s, Qt::CaseInsensitive)) {}
    QString text(const QString& key, const QString& current, bool writable) override
    {
        if (writable && (key != QLatin1String("Caption") || newSection))
            Language::writeText(file, section, key, current);
        return current;
    }
};

class ShowFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            if (w->isWindow() && !w->property(kApplied).toBool() && Language::appliesToWindow(w->objectName()))
                apply(w);
        }
        return false;
    }
};

}

void read(QWidget* window, const IniFile& file)
{
    Reader r(file, window->objectName());
    visit(window, r);
}

void write(QWidget* window, IniFile& file)
{
    file.beginUpdate();
    Writer w(file, window->objectName());
    visit(window, w);
    file.endUpdate();
}

void apply(QWidget* window)
{
    window->setProperty(kApplied, true);
    if (auto out = Language::openForWriting(Beall(), Language::Target::Forms))
        write(window, *out);
    else if (auto in = Language::openForReading(Beall(), Language::Target::Forms))
        read(window, *in);
}

void installOnApplication()
{
    static ShowFilter* filter = nullptr;
    if (!filter && qApp) {
        filter = new ShowFilter(qApp);
        qApp->installEventFilter(filter);
    }
}

}
