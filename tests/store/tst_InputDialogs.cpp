/*
 * Tests the small input dialogs and the focus rules that DialogBehaviour::install gives a dialog.
 * Most tests build a dialog without executing it, set or type text, and compare the result code
 * and the value it returns. Where focus matters the window is shown and waited for first, because
 * key events are sent to whichever widget has the focus. Error messages are caught by a
 * ScriptedPrompter, and one test goes through InputNumber with a real WidgetPrompter, which it has
 * to put back afterwards.
 */
#include "base/Prompter.h"
#include "store/SqlHelpers.h"
#include "base/ui/DialogBehaviour.h"
#include "base/ui/MaskedTextDialog.h"
#include "store/ui/StandardDialogs.h"
#include "base/ui/Tfrm_Inp.h"
#include "base/ui/Tfrm_InpStr.h"
#include "base/ui/Tfrm_Memo.h"
#include "store/ui/Tfrm_Valaszt.h"
#include "base/ui/WidgetPrompter.h"
#include "support/ScriptedPrompter.h"
#include "support/TestFolder.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QTimer>

namespace {
// Types text with accented letters too (QTest::keyClicks takes ASCII only).
void typeText(QWidget* w, const QString& text)
{
    // Sends one key click per UTF-16 unit: the key code comes from the upper-case letter, while
    // the text carries the character itself. For "ö" that is the key of "Ö" with the text "ö". A
    // character made of two units would arrive as two separate keys.
    for (QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key(ch.toUpper().unicode()), QString(ch), Qt::NoModifier);
}
}

// The small input dialogs behind the prompter's input functions.
class TestInputDialogs : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void inputNumberChecksTheTypedText_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("available");
        QTest::addColumn<QString>("error"); // empty: accepted
        QTest::addColumn<int>("number");
        // The dialog starts with 7, and a refused text must leave that number in place, so 7 in
        // the last column means nothing was taken over. The message gives the limit with one
        // decimal.
        QTest::newRow("above the amount") << "4" << 3 << QString::fromUtf8("Túl nagy szám, legfeljebb 3,0 lehet.") << 7;
        // The limit is inclusive: exactly 3 of 3 is accepted.
        QTest::newRow("the amount") << "3" << 3 << QString() << 3;
        QTest::newRow("below") << "2" << 3 << QString() << 2;
        QTest::newRow("grouped amount in the message") << "1235" << 1234
                                                        << QString::fromUtf8("Túl nagy szám, legfeljebb 1 234,0 lehet.") << 7;
        // Blanks between the digits are read as grouping, so a number can be typed the way the
        // messages show it.
        QTest::newRow("no limit") << "1 000 000" << Tfrm_Inp::kNoLimit << QString() << 1000000;
        // Only the upper limit is checked; a negative number passes.
        QTest::newRow("negative") << "-2" << 3 << QString() << -2;
        // A fraction is refused, neither rounded nor cut off, even though 1,5 would be below the
        // limit of 3.
        QTest::newRow("one and a half") << "1,5" << 3 << QString::fromUtf8("Nem megfelelő érték.") << 7;
        QTest::newRow("empty") << "" << 3 << QString::fromUtf8("Nem megfelelő érték.") << 7;
    }
    void inputNumberChecksTheTypedText()
    {
        QFETCH(QString, typed);
        QFETCH(int, available);
        QFETCH(QString, error);
        QFETCH(int, number);
        ScriptedPrompter prompter;
        if (!error.isEmpty())
            prompter.expectError(error);
        Tfrm_Inp dlg(QString::fromUtf8("Mennyiség"), QString::fromUtf8("Hány darabot?"), 7, available);
        // setText sends no key events and so goes round the key filter; this test is about how
        // tryAccept() judges a finished text.
        dlg.edit()->setText(typed);
        // The return value and the dialog's result must agree: a refusal returns false and leaves
        // the result at Rejected, so the dialog stays open for another try.
        QCOMPARE(dlg.tryAccept(), error.isEmpty());
        QCOMPARE(dlg.result(), error.isEmpty() ? int(QDialog::Accepted) : int(QDialog::Rejected));
        QCOMPARE(dlg.number(), number);
        if (!error.isEmpty())
            QCOMPARE(prompter.prompts().constLast().text, error);
        QVERIFY(prompter.verify());
    }

    void inputNumberShowsTheAmountAndFiltersKeys()
    {
        ScriptedPrompter prompter;
        Tfrm_Inp dlg("c", "p", 0, 12345);
        // The label groups thousands with a blank as the error message does, but shows no
        // decimals.
        QCOMPARE(dlg.findChild<QLabel*>("lSzabad")->text(), QString("Szabad: 12 345"));
        dlg.edit()->clear();
        QTest::keyClicks(dlg.edit(), "1a2.-3,x 4");
        // Only the letters are dropped. Digits, point, comma, minus and blank pass wherever they
        // stand, so the filter can leave a text that is no number; tryAccept() has to catch that.
        QCOMPARE(dlg.edit()->text(), QString("12.-3, 4"));
        // A fraction typed with a point is refused, not read as 15.
        dlg.edit()->clear();
        QTest::keyClicks(dlg.edit(), "1.5");
        QCOMPARE(dlg.edit()->text(), QString("1.5"));
        prompter.expectError(QString::fromUtf8("Nem megfelelő érték."));
        QVERIFY(!dlg.tryAccept());
        QVERIFY(prompter.verify());
    }

    void inputTextNormalisesKeys_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<bool>("freeText");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        // Nothing is typed in this row, so the starting text itself must be converted: capitals
        // throughout, each "ö" to the digit 0 and the apostrophe to a blank.
        QTest::newRow("apostrophe and o umlaut") << QString::fromUtf8("sör'ös") << false << "" << "S0R 0S";
        // Start and typed text are both converted: "ab" becomes "AB", and "-ü" becomes "-U", with
        // the minus kept.
        QTest::newRow("typed after the start") << "ab" << false << QString::fromUtf8("-ü") << "AB-U";
        QTest::newRow("free text kept") << QString::fromUtf8("sör'ös") << true << "x" << QString::fromUtf8("sör'ösx");
    }
    void inputTextNormalisesKeys()
    {
        QFETCH(QString, start);
        QFETCH(bool, freeText);
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        // A null QChar asks for no masking. With freeText set, the text is left exactly as
        // entered.
        Tfrm_InpStr dlg("c", "p", start, QChar(), freeText);
        // Puts the cursor behind the starting text without selecting anything, so that the typed
        // characters are appended and do not replace it.
        dlg.edit()->end(false);
        typeText(dlg.edit(), typed);
        QCOMPARE(dlg.text(), expected);
        // Converting the text as it is typed must not move the cursor, or the next character would
        // land in the wrong place.
        QCOMPARE(dlg.edit()->cursorPosition(), int(expected.size()));
    }

    void inputTextMaskCharacter()
    {
        Tfrm_InpStr dlg("c", "p", "titok", QChar('*'));
        QCOMPARE(dlg.edit()->echoMode(), QLineEdit::Password);
        // The Password echo mode takes its character from the style, so the requested mask has to
        // come back from the edit's own style hint.
        QCOMPARE(dlg.edit()->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, dlg.edit()), int('*'));
        QCOMPARE(dlg.text(), QString("titok"));
    }

    void codeTablePicker()
    {
        TestFolder folder;
        QVERIFY(folder.openDatabase());
        QMap<QString, int> keys;
        for (const char* name : {"Csarnok", "alma", "Öntöde", "Bolt", "ábra"}) {
            RunSql("INSERT INTO uzem (uzem_nev) VALUES (?)", {QString::fromUtf8(name)});
            // Read right after each insert, the highest key is that of the row just added.
            // Remembering it by name lets the checks below avoid fixed key values.
            keys.insert(QString::fromUtf8(name), QueryInt("SELECT max(uzem) FROM uzem"));
        }
        const Tfrm_Valaszt::CodeTable* uzem = Tfrm_Valaszt::codeTable("uzem");
        // The dialog takes the table by reference, so the pointer must be checked before it is
        // dereferenced. A table the picker does not know gives null.
        QVERIFY(uzem);
        QVERIFY(!Tfrm_Valaszt::codeTable("dolgozo"));

        // Name order, the Hungarian way; -1 starts on the first name.
        Tfrm_Valaszt dlg(*uzem, -1);
        QCOMPARE(dlg.windowTitle(), QString::fromUtf8("Üzem/munkahely választás"));
        QStringList shown;
        for (int i = 0; i < dlg.list()->count(); ++i)
            shown << dlg.list()->item(i)->text();
        QCOMPARE(shown, QString::fromUtf8("ábra,alma,Bolt,Csarnok,Öntöde").split(','));
        QCOMPARE(dlg.currentKey(), keys.value(QString::fromUtf8("ábra")));

        // One character at a time, never accumulated.
        QTest::keyClick(dlg.list(), 'b');
        QCOMPARE(dlg.currentKey(), keys.value("Bolt"));
        // Had the keys been collected into "bc", nothing would match and "Bolt" would stay
        // current.
        QTest::keyClick(dlg.list(), 'c');
        QCOMPARE(dlg.currentKey(), keys.value("Csarnok"));
        // keyClick takes ASCII characters only, hence typeText for the accented letter.
        typeText(dlg.list(), QString::fromUtf8("ö"));
        QCOMPARE(dlg.currentKey(), keys.value(QString::fromUtf8("Öntöde")));
        QTest::keyClick(dlg.list(), 'z'); // nothing begins with it: stays
        QCOMPARE(dlg.currentKey(), keys.value(QString::fromUtf8("Öntöde")));
        // Return on the list accepts the current row without a button being pressed.
        QTest::keyClick(dlg.list(), Qt::Key_Return);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));

        // An existing key is preselected; Esc cancels.
        Tfrm_Valaszt again(*uzem, keys.value("Bolt"));
        QCOMPARE(again.list()->currentItem()->text(), QString("Bolt"));
        QTest::keyClick(again.list(), Qt::Key_Escape);
        QCOMPARE(again.result(), int(QDialog::Rejected));
    }

    void memoLinesAndLength()
    {
        Tfrm_Memo dlg("c", {"ab", QString::fromUtf8("cő")}, QString());
        // Two letters, one line break and two letters make 5. Characters are counted, not bytes:
        // in UTF-8 the "ő" would add one more.
        QCOMPARE(dlg.lengthLabel()->text(), QString("5 karakter"));
        // The dialog is not shown, so isVisible() would be false in any case; isVisibleTo asks
        // whether the label would appear with it. An empty prompt hides it.
        QVERIFY(!dlg.findChild<QLabel*>("pPrompt")->isVisibleTo(&dlg));
        dlg.editor()->setText("x\ny\n");
        // The last line break ends "y" and starts no empty third line, yet the length counts it:
        // two letters and two breaks are 4.
        QCOMPARE(dlg.lines(), QStringList({"x", "y"}));
        QCOMPARE(dlg.lengthLabel()->text(), QString("4 karakter"));
        dlg.editor()->setText(QString());
        // An empty text gives no lines at all, not one empty line.
        QVERIFY(dlg.lines().isEmpty());
    }

    // The editor has commands of its own on these keys; here they close.
    void memoKeysClose_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("result");
        QTest::newRow("Esc") << int(Qt::Key_Escape) << int(Qt::NoModifier) << int(QDialog::Rejected);
        QTest::newRow("Ctrl+Enter") << int(Qt::Key_Return) << int(Qt::ControlModifier) << int(QDialog::Accepted);
    }
    void memoKeysClose()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, result);
        TestFolder folder;
        Tfrm_Memo dlg("c", {"ab"});
        dlg.show();
        // Without an active window there may be no focus widget to send the key to.
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        // A value that is neither Accepted nor Rejected. A fresh dialog already reports Rejected,
        // so without this the Esc row would pass even if the key did nothing.
        dlg.setResult(-1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(dlg.result(), result);
        // Ctrl+Enter must close without the editor also putting a line break into the text.
        QCOMPARE(dlg.lines(), QStringList{"ab"});
    }

    void maskedTextDialog()
    {
        // The third argument decides the kind of field: "*" hides what is typed, while a pattern
        // such as "999" below is an input mask. The caller owns the returned dialog.
        std::unique_ptr<QDialog> hidden(BuildMaskedTextDialog("c", "p", "*", "titok"));
        QCOMPARE(MaskedTextEdit(hidden.get())->echoMode(), QLineEdit::Password);
        QCOMPARE(MaskedTextEdit(hidden.get())->maxLength(), 255);
        // The starting text is selected, so the first key typed replaces it.
        QCOMPARE(MaskedTextEdit(hidden.get())->selectedText(), QString("titok"));
        std::unique_ptr<QDialog> masked(BuildMaskedTextDialog("c", "p", "999", ""));
        // The mask takes digits only: the "a" is dropped and does not use up a place, which leaves
        // "123".
        QTest::keyClicks(MaskedTextEdit(masked.get()), "1a23");
        QCOMPARE(MaskedTextEdit(masked.get())->text(), QString("123"));
    }

    // The prompter's free functions open the registered dialogs.
    void promptedThroughTheInteractivePrompter()
    {
        TestFolder folder;
        WidgetPrompter widgets;
        // SetPrompter returns the prompter that was active, and it is kept because the new one is
        // a local that dies with this test.
        Prompter* previous = SetPrompter(&widgets);
        RegisterStandardDialogs();
        // InputNumber blocks in its modal dialog, so the answer is queued first and is given from
        // inside that dialog's event loop.
        QTimer::singleShot(0, [] {
            auto* dlg = qobject_cast<Tfrm_Inp*>(QApplication::activeModalWidget());
            QVERIFY(dlg);
            dlg->edit()->setText("2");
            dlg->findChild<QPushButton*>("btnOK")->click();
        });
        int n = 0;
        const bool ok = InputNumber(QString::fromUtf8("Mennyiség"), QString::fromUtf8("Hány darabot?"), n, 3);
        // Put back before the checks: a failing QVERIFY returns at once and would leave the global
        // prompter pointing at a destroyed object.
        SetPrompter(previous);
        QVERIFY(ok);
        QCOMPARE(n, 2);
    }

    void enterMovesAndTheFocusedFieldIsSkyBlue()
    {
        QDialog dlg;
        auto* layout = new QVBoxLayout(&dlg);
        auto* edit = new QLineEdit(&dlg);
        auto* memo = new QPlainTextEdit(&dlg);
        auto* spin = new QSpinBox(&dlg);
        auto* combo = new QComboBox(&dlg);
        combo->setEditable(true);
        auto* ok = new QPushButton("OK", &dlg);
        ok->setDefault(true);
        connect(ok, &QPushButton::clicked, &dlg, &QDialog::accept);
        // Laid out in the order they were created, which is also Qt's default tab order; the steps
        // below rely on it.
        for (QWidget* w : std::initializer_list<QWidget*>{edit, memo, spin, combo, ok})
            layout->addWidget(w);
        DialogBehaviour::install(&dlg);
        // Taken before any field has the focus, as the colour to which a field must return when it
        // loses it.
        const QColor window = edit->palette().color(QPalette::Base);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        edit->setFocus();
        QTRY_COMPARE(edit->palette().color(QPalette::Base), DialogBehaviour::focusColour());

        // The multi-line editor is a stop, but keeps its own Enter.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(memo->hasFocus());
        QCOMPARE(edit->palette().color(QPalette::Base), window);
        // One key goes to the viewport and one to the focus widget. Both must end up as line
        // breaks in the memo, and neither may move the focus on.
        QTest::keyClick(memo->viewport(), Qt::Key_Return);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(memo->toPlainText(), QString("\n\n"));
        // Enter cannot lead out of the memo, so the focus is moved on by hand.
        memo->clearFocus();
        spin->setFocus();
        QTRY_COMPARE(spin->palette().color(QPalette::Base), DialogBehaviour::focusColour());

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // In an editable combo box the focus may rest on the inner line edit; fieldOf leads from
        // there to the field it belongs to.
        QTRY_COMPARE(DialogBehaviour::fieldOf(QApplication::focusWidget()), combo);
        QCOMPARE(spin->palette().color(QPalette::Base), window);
        QCOMPARE(combo->palette().color(QPalette::Base), DialogBehaviour::focusColour());
        // The button is the dialog's default, so an Enter that was not intercepted would have
        // closed the dialog by now.
        QVERIFY(dlg.isVisible());

        // Enter on the last field accepts through the default button.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
    }

    // A dialog that says where it opens keeps that field, whether it chose
    // it in its constructor or when shown, and whether or not another
    // window had the focus: only a dialog without a choice (or with a
    // read-only one) opens on its first editable field.
    void theDialogsOwnFocusWins_data()
    {
        QTest::addColumn<int>("choice"); // 0 none, 1 in the constructor, 2 when shown, 3 a read-only field
        QTest::addColumn<bool>("otherWindowFirst");
        QTest::addColumn<QString>("focused");
        QTest::newRow("chosen before showing") << 1 << false << "quantity";
        QTest::newRow("chosen when shown") << 2 << false << "quantity";
        QTest::newRow("chosen, over another window") << 1 << true << "quantity";
        // The first field is read-only, so the first editable one is "remark".
        QTest::newRow("no choice") << 0 << false << "remark";
        QTest::newRow("a read-only choice") << 3 << false << "remark";
    }
    void theDialogsOwnFocusWins()
    {
        QFETCH(int, choice);
        QFETCH(bool, otherWindowFirst);
        QFETCH(QString, focused);
        QLineEdit other;
        if (otherWindowFirst) {
            other.show();
            QVERIFY(QTest::qWaitForWindowActive(&other));
        }
        struct Dialog : QDialog {
            QLineEdit* number = new QLineEdit("00012", this);
            QLineEdit* remark = new QLineEdit(this);
            QLineEdit* quantity = new QLineEdit(this);
            int choice = 0;
            void showEvent(QShowEvent* e) override
            {
                // The base class runs first, so the dialog's own choice comes after anything done
                // there.
                QDialog::showEvent(e);
                if (choice == 2)
                    quantity->setFocus();
            }
        } dlg;
        dlg.choice = choice;
        dlg.number->setReadOnly(true);
        dlg.number->setObjectName("number");
        dlg.remark->setObjectName("remark");
        dlg.quantity->setObjectName("quantity");
        auto* layout = new QVBoxLayout(&dlg);
        for (QWidget* w : std::initializer_list<QWidget*>{dlg.number, dlg.remark, dlg.quantity})
            layout->addWidget(w);
        DialogBehaviour::install(&dlg);
        // Set while the dialog is still hidden: Qt remembers the widget and gives it the focus
        // once the window is active. The installed behaviour has to notice that choice and not
        // override it.
        if (choice == 1)
            dlg.quantity->setFocus();
        if (choice == 3)
            dlg.number->setFocus();
        dlg.show();
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        // Lets queued events run before the check, so that a late change of focus is seen and not
        // missed.
        QCoreApplication::processEvents();
        // The focus widget can be null while windows change over; it then counts as an empty name,
        // and the comparison is tried again.
        QTRY_COMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), focused);
    }

    // Read-only fields look read-only, the dialog opens on the first field
    // that can be edited, and Enter passes the read-only ones by.
    void readOnlyFieldsArePassedBy()
    {
        QDialog dlg;
        auto* layout = new QVBoxLayout(&dlg);
        auto* number = new QLineEdit("00012", &dlg);
        number->setReadOnly(true);
        auto* date = new QLineEdit(&dlg);
        auto* type = new QSpinBox(&dlg);
        type->setReadOnly(true);
        auto* remark = new QLineEdit(&dlg);
        for (QWidget* w : std::initializer_list<QWidget*>{number, date, type, remark})
            layout->addWidget(w);
        DialogBehaviour::install(&dlg);
        const QColor editable = date->palette().color(QPalette::Base);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        QTRY_VERIFY(date->hasFocus());
        const QColor window = dlg.palette().color(QPalette::Window);
        // If the two colours were the same, the comparisons below would prove nothing.
        QVERIFY(window != editable);
        QCOMPARE(number->palette().color(QPalette::Base), window);
        QCOMPARE(type->palette().color(QPalette::Base), window);
        QTest::keyClick(date, Qt::Key_Return);
        // The read-only spin box between the two is skipped, so one Enter leads from the date to
        // the remark.
        QTRY_VERIFY(remark->hasFocus());
        // Made editable, a field looks so again; made read-only, it turns grey.
        number->setReadOnly(false);
        // Compared at once, without waiting: the colour has to follow setReadOnly directly, also
        // while the dialog is open.
        QCOMPARE(number->palette().color(QPalette::Base), editable);
        date->setReadOnly(true);
        QCOMPARE(date->palette().color(QPalette::Base), window);
    }
};

QTEST_MAIN(TestInputDialogs)
#include "tst_InputDialogs.moc"
