/*
 * Types into the number and date fields with simulated keys, then compares the text left in the
 * field, the value read from it and the message that refuses it. The table-driven tests take their
 * rows from the method of the same name ending in _data, which Qt Test calls first. Text and value
 * are compared apart, because a refused text stays visible while the value does not follow it.
 * Errors shown for a whole window go through ScriptedPrompter, so each expected message is set
 * before the check that raises it. Tests that move the focus show their dialog and wait for it to
 * be exposed first.
 */
#include "base/HuFormat.h"
#include "base/ui/DateEdit.h"
#include "base/ui/NumberEdit.h"
#include "support/ScriptedPrompter.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDialog>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

// The number and date fields of the editors, as a keeper types into them.
class TestDeskFields : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void typedNumbers_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("decimals");
        // Compared only in rows whose problem is empty. The 0.0 of a refused row is a filler,
        // since the test then expects the earlier value 7.
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("problem"); // the start of the message, empty when taken
        QTest::newRow("decimal comma in a whole field") << "45000,50" << 0 << 0.0 << "A(z) „nyilv.ár” egész szám, a(z) „45000,50” nem írható bele.";
        QTest::newRow("decimal point in a whole field") << "1.5" << 0 << 0.0 << "A(z) „nyilv.ár” egész szám, a(z) „1.5” nem írható bele.";
        QTest::newRow("blanks between thousands") << "45 000" << 0 << 45000.0 << "";
        // The escapes take four hex digits each, so the text is 1, a no-break blank, 234, a narrow
        // no-break blank, 567. It is the one row outside ASCII and so the one that is pasted.
        QTest::newRow("no-break blanks from a spreadsheet") << "1\u00a0234\u202f567" << 0 << 1234567.0 << "";
        QTest::newRow("negative") << "-12" << 0 << -12.0 << "";
        QTest::newRow("blank is nought") << "" << 0 << 0.0 << "";
        // Neither mark is taken as a thousands separator: the text is refused and not read as
        // 1234.5.
        QTest::newRow("two marks") << "1.234,5" << 2 << 0.0 << "A(z) „nyilv.ár” mezőbe írt „1.234,5” nem szám.";
        QTest::newRow("a lone sign") << "-" << 0 << 0.0 << "A(z) „nyilv.ár” mezőbe írt „-” nem szám.";
        QTest::newRow("decimal comma where decimals are kept") << "12,5" << 2 << 12.5 << "";
        QTest::newRow("decimal point read the same") << "12.5" << 2 << 12.5 << "";
        // Three decimals in a field that keeps two are refused, not rounded to 1.25 or 1.26. The
        // expected text is only the start of the message.
        QTest::newRow("more decimals than kept") << "1,255" << 2 << 0.0 << "A(z) „nyilv.ár” legfeljebb 2 tizedesjegyet tart meg";
        // One more than the largest value allowed, 999 999 999.
        QTest::newRow("beyond the range") << "1 000 000 000" << 0 << 0.0 << "A(z) „nyilv.ár” legfeljebb 999 999 999 lehet.";
    }
    // Typed key by key: no separator is ever swallowed, and a text that is
    // no number for the field is refused, never read as another number.
    void typedNumbers()
    {
        QFETCH(QString, typed);
        QFETCH(int, decimals);
        QFETCH(double, value);
        QFETCH(QString, problem);
        NumberEdit edit(QStringLiteral("nyilv.ár"), decimals);
        // A known good value that no row types, so a refused text can be told from one read as
        // nought. The selection lets the first key replace it.
        edit.setValue(7);
        edit.selectAll();
        bool ascii = true;
        for (QChar ch : typed)
            ascii = ascii && ch.unicode() < 128;
        // Clicking the keys of an empty text would send nothing and leave the 7 standing, so the
        // selected text is deleted instead.
        if (typed.isEmpty())
            QTest::keyClick(&edit, Qt::Key_Delete);
        else if (ascii)
            QTest::keyClicks(&edit, typed);
        else
            edit.insert(typed); // pasted: the test keyboard has no such blank
        QCOMPARE(edit.text(), typed);
        if (problem.isEmpty()) {
            QCOMPARE(edit.problem(), QString());
            QCOMPARE(edit.value(), value);
        } else {
            QVERIFY2(edit.problem().startsWith(problem), qPrintable(edit.problem()));
            QCOMPARE(edit.value(), 7.0); // the last good number, never a misread one
        }
        // Letters are not taken at all.
        QTest::keyClicks(&edit, "x");
        QCOMPARE(edit.text(), typed);
    }

    // The check of a window names the first bad field, brings its page
    // forward and leaves the focus there.
    void checkAllStopsAtTheFirstBadField()
    {
        QDialog dlg;
        auto* pages = new QTabWidget(&dlg);
        auto* first = new QWidget;
        auto* second = new QWidget;
        pages->addTab(first, "egy");
        pages->addTab(second, "kettő");
        auto* good = new NumberEdit("minimum készlet", 0, first);
        // The bad fields sit on the second page while the first is in front, so the check has to
        // change pages to show them.
        auto* bad = new NumberEdit("egységár", 2, second);
        auto* date = new DateEdit("dátum", second);
        (new QVBoxLayout(&dlg))->addWidget(pages);
        good->setText("5");
        bad->setText("3,5,5");
        date->setText("2027.02.30");
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        ScriptedPrompter prompter;
        prompter.expectError(QStringLiteral("A(z) „egységár” mezőbe írt „3,5,5” nem szám.\r\n"
                                            "Az ezresek közé szóközt, a tizedesjegyek elé vesszőt írj."));
        QVERIFY(!NumberEdit::checkAll(&dlg));
        QCOMPARE(pages->currentWidget(), second);
        // Asked of the dialog and not of the application, so the answer does not depend on the
        // window being the active one.
        QCOMPARE(dlg.focusWidget(), bad);
        bad->setText("3,5");
        // Passes although the date is still wrong: each class checks only its own kind of field in
        // the window.
        QVERIFY(NumberEdit::checkAll(&dlg));
        prompter.expectError(QStringLiteral("A(z) „dátum” mezőbe írt „2027.02.30” nem dátum.\r\nÍgy add meg: éééé.hh.nn, például ")
                                 + HuFormat::date(QDate::currentDate()) + QStringLiteral("."));
        QVERIFY(!DateEdit::checkAll(&dlg));
        QVERIFY(prompter.verify());
    }

    void typedDates_data()
    {
        QTest::addColumn<QString>("typed");
        // An invalid date marks a row whose text must be refused.
        QTest::addColumn<QDate>("date");
        QTest::newRow("with the final dot") << "2027.01.10." << QDate(2027, 1, 10);
        QTest::newRow("without it") << "2027.01.10" << QDate(2027, 1, 10);
        QTest::newRow("blanks after the dots") << "2027. 01. 10." << QDate(2027, 1, 10);
        QTest::newRow("one-digit month and day") << "2027.1.5" << QDate(2027, 1, 5);
        QTest::newRow("dashes") << "2027-01-10" << QDate(2027, 1, 10);
        QTest::newRow("digits alone") << "20270110" << QDate(2027, 1, 10);
        QTest::newRow("no such day") << "2027.02.30" << QDate();
        QTest::newRow("day first") << "10.01.2027" << QDate();
        // The year is not completed to a century; the text is refused.
        QTest::newRow("two-digit year") << "27.01.10" << QDate();
    }
    // Typed key by key into the field, then left: the date, shown the one
    // way; a text that is no date stays as typed and is refused.
    void typedDates()
    {
        QFETCH(QString, typed);
        QFETCH(QDate, date);
        // The reader is checked by itself first, so a failure here is not mistaken for one of the
        // field.
        QCOMPARE(HuFormat::readTypedDate(typed), date);
        QDialog dlg;
        auto* edit = new DateEdit("utolsó bevizsgálás", &dlg);
        // Somewhere for the focus to go: the text is rewritten or refused only after the field is
        // left.
        auto* next = new QLineEdit(&dlg);
        (new QVBoxLayout(&dlg))->addWidget(edit);
        dlg.layout()->addWidget(next);
        edit->setBlankAllowed(true);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        edit->setFocus();
        QTest::keyClicks(edit, typed);
        QCOMPARE(edit->text(), typed);
        // Leaving turns 2027-01-10 into the form HuFormat::date gives, while 2027.02.30 stays as
        // typed and yields no date.
        next->setFocus();
        if (date.isValid()) {
            QCOMPARE(edit->date(), date);
            QCOMPARE(edit->text(), HuFormat::date(date));
            QCOMPARE(edit->problem(), QString());
        } else {
            QCOMPARE(edit->text(), typed);
            QVERIFY(!edit->date().isValid());
            QVERIFY(edit->problem().startsWith(QStringLiteral("A(z) „utolsó bevizsgálás” mezőbe írt")));
        }
    }

    // The calendar opens on the field's date, or on today for an empty
    // field, with Hungarian month and day names; a day picked fills the field.
    void calendarOpensOnTheDateInHungarian()
    {
        QDialog dlg;
        auto* edit = new DateEdit("következő bevizsg.", &dlg);
        edit->setBlankAllowed(true);
        (new QVBoxLayout(&dlg))->addWidget(edit);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Down, Qt::AltModifier);
        QCalendarWidget* cal = edit->calendar();
        QVERIFY(cal);
        QCOMPARE(cal->selectedDate(), QDate::currentDate());
        QCOMPARE(cal->monthShown(), QDate::currentDate().month());
        QCOMPARE(cal->locale().standaloneMonthName(1), QStringLiteral("január"));
        QCOMPARE(cal->locale().dayName(1), QStringLiteral("hétfő"));
        QCOMPARE(cal->firstDayOfWeek(), Qt::Monday);
        // Saves a picture of the open calendar only when the variable names a folder; the checks
        // do not depend on it.
        if (const QString shots = qEnvironmentVariable("KELVORA_SHOTS"); !shots.isEmpty())
            cal->window()->grab().save(shots + "/calendar.png");
        // Stands in for picking a day with the mouse. The popup is gone afterwards, so cal must
        // not be used below this point.
        Q_EMIT cal->activated(QDate(2027, 3, 4));
        QCOMPARE(edit->text(), QStringLiteral("2027.03.04"));
        QVERIFY(!edit->calendar());

        edit->setDate(QDate(2031, 8, 9));
        QTest::keyClick(edit, Qt::Key_F4);
        QVERIFY(edit->calendar());
        QCOMPARE(edit->calendar()->selectedDate(), QDate(2031, 8, 9));
        // Put away before the read-only check, which would otherwise find this popup still open.
        edit->calendar()->window()->hide();

        edit->setReadOnly(true);
        QTest::keyClick(edit, Qt::Key_F4);
        QVERIFY(!edit->calendar());
    }
};

// Widgets need a QApplication, which this macro creates.
QTEST_MAIN(TestDeskFields)
#include "tst_DeskFields.moc"
