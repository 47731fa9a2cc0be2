// The user list and the login log on the shared list frame: the elements
// the language files address by name, the commands with their keys, the
// user list's title sort and delete, the log opening on its newest entry.
#include "base/TBeall.h"
#include "store/QueryModel.h"
#include "store/SqlHelpers.h"
#include "store/ui/DataGrid.h"
#include "support/ScriptedPrompter.h"
#include "support/TestFolder.h"
#include "users/ui/Tfrm_Felhasznalo.h"
#include "users/ui/Tfrm_FelhasznaloSzerkeszt.h"
#include "users/ui/Tfrm_Login.h"
#include "users/ui/Tfrm_Naplo.h"

#include <QAbstractButton>
#include <QAction>
#include <QDate>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <memory>

namespace {

// Adds one user with only the name and the iras flag varying; the other flags are fixed at 'N'.
// The values are bound to the two question marks by position, so the list must keep the order
// name, iras.
void addUser(const QString& name, const QString& iras)
{
    RunSql(QStringLiteral("INSERT INTO felhasznalo (felhasznalo, rendszergazda, iras, lehetb, lehets, olvasas) "
                          "VALUES (?, 'N', ?, 'N', 'N', 'N')"),
           {name, iras});
}

// Reads the field from row 0 downwards in the model's current order, so comparing the result
// checks the sorting as well as the contents.
QStringList column(const QueryModel* model, const QString& field)
{
    QStringList out;
    for (int r = 0; r < model->rowCount(); ++r)
        out << model->value(r, model->columnOfField(field)).toString();
    return out;
}

// Texts a user reads that carry no object name, so no language file could
// address them; tool buttons showing an action go by the action's name.
QStringList unnamedTexts(const QWidget* w)
{
    QStringList out;
    // findChildren searches the whole tree below the window, so nested panels, bars and menus are
    // covered too.
    for (const QAction* a : w->findChildren<QAction*>())
        if (!a->text().isEmpty() && a->objectName().isEmpty())
            out << a->text();
    for (const QLabel* l : w->findChildren<QLabel*>())
        if (!l->text().isEmpty() && l->objectName().isEmpty())
            out << l->text();
    for (const QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
        // A button with a default action takes its text from that action, which the first loop
        // checks if it belongs to this window; counting the button as well would report a properly
        // named action.
        const auto* tool = qobject_cast<const QToolButton*>(b);
        if (!b->text().isEmpty() && b->objectName().isEmpty() && !(tool && tool->defaultAction()))
            out << b->text();
    }
    return out;
}

// Tool bar actions and menu actions by name.
QStringList names(const QList<QAction*>& actions)
{
    // Keeps the order in which the actions were added. Those without an object name, such as
    // separators, are dropped and need no place in the expected lists.
    QStringList out;
    for (const QAction* a : actions)
        if (!a->objectName().isEmpty())
            out << a->objectName();
    return out;
}

}

// Qt Test runs init() before and cleanup() after each test slot, so every test gets its own folder
// and database with the same four users, and may delete rows without affecting the next.
class TestUserWindows : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_folder = std::make_unique<TestFolder>();
        // A failed QVERIFY leaves init() at once, and Qt Test then skips the test slot instead of
        // running it without a database.
        QVERIFY(m_folder->openDatabase());
        // The TBeall object is shared by the whole process; assigning a default one keeps state
        // set by one test out of the next.
        Beall() = TBeall();
        RunSql(QStringLiteral("DELETE FROM felhasznalo"));
        // Inserted in neither name nor flag order, so a list that merely kept the insertion order
        // would fail the comparisons.
        addUser(QStringLiteral("Zoli"), QStringLiteral("I"));
        addUser(QStringLiteral("Ádám"), QStringLiteral("N"));
        addUser(QStringLiteral("Béla"), QStringLiteral("N"));
        addUser(QStringLiteral("Anna"), QStringLiteral("I"));
    }
    // The windows are locals of the test slots and are already destroyed when the folder goes.
    void cleanup() { m_folder.reset(); }

    void everyTextIsNamed()
    {
        ScriptedPrompter prompter;
        Tfrm_Felhasznalo list;
        list.openList();
        Tfrm_Naplo log;
        log.openList();
        Tfrm_FelhasznaloSzerkeszt editor{QString(), Users::User()};
        Tfrm_Login login;
        for (QWidget* w : std::initializer_list<QWidget*>{&list, &log, &editor, &login}) {
            // Shown before the search, so texts a window sets up only on showing are examined too.
            w->show();
            QVERIFY2(!w->objectName().isEmpty(), w->metaObject()->className());
            QCOMPARE(unnamedTexts(w), QStringList());
        }
        QCOMPARE(editor.findChild<QLabel*>(QStringLiteral("Label3"))->text(), QStringLiteral("Jelszó még egyszer"));
        QCOMPARE(login.findChild<QLabel*>(QStringLiteral("Label2"))->text(), QStringLiteral("Jelszó"));
    }

    void userList()
    {
        ScriptedPrompter prompter;
        Tfrm_Felhasznalo w;
        w.openList(QStringLiteral("Béla"));
        QCOMPARE(w.windowTitle(), QStringLiteral("Felhasználók adatai"));
        for (const char* name : {"DBGrid1", "ToolBar1", "StatusBar1"})
            QVERIFY2(w.findChild<QWidget*>(QString::fromLatin1(name)), name);
        QCOMPARE(names(w.toolBar()->actions()), (QStringList{"aUj", "aSzerkeszt", "aTorol", "aBezar"}));
        QCOMPARE(w.contextMenu()->objectName(), QStringLiteral("PopupMenu1"));
        QCOMPARE(names(w.contextMenu()->actions()), (QStringList{"aUj", "aSzerkeszt", "aTorol"}));
        QCOMPARE(w.action(QStringLiteral("aUj"))->text(), QStringLiteral("Új Felhasználó"));
        QCOMPARE(w.action(QStringLiteral("aUj"))->shortcut(), QKeySequence(Qt::Key_Insert));
        QCOMPARE(w.action(QStringLiteral("aTorol"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Delete));
        QCOMPARE(w.action(QStringLiteral("aBezar"))->shortcut(), QKeySequence(Qt::Key_Escape));
        // The order is alphabetical with Á sorted as a letter next to A: "Ád" comes before "An". A
        // plain comparison of character codes would put Ádám last, after Zoli.
        QCOMPARE(column(w.model(), "felhasznalo"), (QStringList{"Ádám", "Anna", "Béla", "Zoli"}));
        // Béla, the name given to openList(), is at index 2 of this order.
        QCOMPARE(w.grid()->currentRow(), 2);

        // The master-data flag orders first, the names among equal flags;
        // the current user stays current.
        w.grid()->titleClicked(1);
        // 'I' sorts before 'N', so Anna and Zoli lead, followed by Ádám and Béla.
        QCOMPARE(column(w.model(), "felhasznalo"), (QStringList{"Anna", "Zoli", "Ádám", "Béla"}));
        // Béla has moved from row 2 to row 3, so the selection has to follow the user and not the
        // row number.
        QCOMPARE(w.grid()->currentValue(QStringLiteral("felhasznalo")).toString(), QStringLiteral("Béla"));

        // The answer must be queued before deleteUser(), which asks its question during the call.
        prompter.expectYesNo(QStringLiteral("Valóban töröljem a sort?"), true);
        w.deleteUser();
        QCOMPARE(column(w.model(), "felhasznalo"), (QStringList{"Anna", "Zoli", "Ádám"}));
        // Béla was in the last row, so no row moves up into its place and the selection falls back
        // to the new last one, Ádám.
        QCOMPARE(w.grid()->currentValue(QStringLiteral("felhasznalo")).toString(), QStringLiteral("Ádám"));
        QCOMPARE(w.findChild<QStatusBar*>(QStringLiteral("StatusBar1"))->currentMessage(), w.grid()->rowCounterText());
        QVERIFY(prompter.verify());
    }

    void loginLog()
    {
        ScriptedPrompter prompter;
        // Taken once, so the three entries share a date even if midnight passes during the loop.
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        for (const char* name : {"Anna", "Béla", "Zoli"})
            RunSql(QStringLiteral("INSERT INTO naplo (felhasznalo, datum, sikeres) VALUES (?, ?, 'I')"),
                   {QString::fromUtf8(name), today});
        Tfrm_Naplo w;
        w.openList();
        QCOMPARE(w.windowTitle(), QStringLiteral("Belépési napló"));
        QCOMPARE(w.model()->rowCount(), 3);
        // Index 2 is the last of three rows, the one the log opens on.
        QCOMPARE(w.grid()->currentRow(), 2);
        QCOMPARE(names(w.toolBar()->actions()), (QStringList{"aNyomtat", "aTorol", "aBezar"}));
        QVERIFY(w.contextMenu()->isEmpty());
        QCOMPARE(w.action(QStringLiteral("aTorol"))->text(), QStringLiteral("30 napnál régebbi bejegyzések törlése"));
        // Checked apart from the text because Qt derives the icon text from the text when none is
        // set; tool buttons show this shorter form.
        QCOMPARE(w.action(QStringLiteral("aTorol"))->iconText(), QStringLiteral("Régiek törlése"));
        QCOMPARE(w.action(QStringLiteral("aNyomtat"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));

        // Today's entries stay.
        prompter.expectYesNo(QStringLiteral("Valóban töröljem a régebbi bejegyzéseket?"), true);
        w.deleteOld();
        // The question was answered with yes, yet all three rows remain: they are 0 days old, well
        // within the 30 days.
        QCOMPARE(w.model()->rowCount(), 3);
        QVERIFY(prompter.verify());
    }

private:
    std::unique_ptr<TestFolder> m_folder;
};

// Creates the QApplication that widgets need before running the slots. The moc include below is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestUserWindows)
#include "tst_UserWindows.moc"
