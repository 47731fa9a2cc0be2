/*
 * Checks the export of a grid as an HTML page: the lines built from a query model, the dialog that
 * saves, mails and opens the page, and the column list read from a live table view. The tests
 * share the one-row table that initTestCase creates, and none of them changes it. The dialog test
 * swaps two service callbacks for lambdas that record their arguments, so nothing is really mailed
 * or opened. The saved page is then read back as raw bytes, because its code page and line ends
 * matter.
 */
#include "base/Services.h"
#include "export/ExportHooks.h"
#include "export/GridHtmlPage.h"
#include "export/ui/ExportEntries.h"
#include "export/ui/Tfrm_Grid2Html.h"
#include "base/AppPaths.h"
#include "store/QueryModel.h"
#include "store/SqlHelpers.h"
#include "support/ScriptedPrompter.h"
#include "support/TestFolder.h"

#include <QCheckBox>
#include <QDir>
#include <QHeaderView>
#include <QTableView>
#include <QFile>
#include <QLineEdit>
#include <QTest>

class TestGridHtml : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_folder.openDatabase());
        ExecSql("CREATE TABLE proba (nev CHAR(20), db INT)");
        // One row serves several checks: accented letters for the code page, angle brackets for
        // the escaping, and a number long enough to need a thousands separator.
        ExecSql(QString::fromUtf8("INSERT INTO proba VALUES ('Fúró <18 V>', 1234)"));
    }

    // An empty grid still gives the whole page; the column without a field
    // is left out of the header and the rows.
    void emptyGridPage()
    {
        QueryModel m;
        // No stored db is negative, so the query opens with its fields but without rows.
        m.setSql("SELECT nev, db FROM proba WHERE db < 0");
        m.setColumns({{"nev", QString::fromUtf8("Megnevezés")},
                      {"", "Kép"},
                      {"db", "Darab", "", 0, Qt::AlignRight | Qt::AlignVCenter}});
        m.open();
        // The widths are shares of the 200 passed in: 125 / 200 = 62.5 % and 35 / 200 = 17.5 %.
        // Column 1 has no field and is dropped, but its 40 still counts in the 200, so the printed
        // shares add up to 80, not 100. The fixed time with one-digit parts shows the zero padding
        // in the footer.
        const QStringList lines =
            GridHtmlPage::build(m, {{0, 125}, {1, 40}, {2, 35}}, 200, QString::fromUtf8("Raktári készletek"), QString(),
                                QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9)));
        const QStringList expected{
            "<html>",
            "",
            "<head>",
            "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1250\">",
            QString::fromUtf8("<title>Raktári készletek</title>"),
            "<meta name=\"GENERATOR\" content=\"Varnelt Bt. Grid2Html\">",
            "</head>",
            "",
            "<body>",
            QString::fromUtf8("<p><strong><font face=\"Verdana\" size=\"2\">Raktári készletek</font></strong></p>"),
            "<p><strong><font face=\"Verdana\" size=\"1\"></font></strong></p>",
            "<div align=\"center\"><center>",
            "",
            "<table border=\"1\" cellpadding=\"3\" cellspacing=\"0\" width=\"90%\">",
            "  <tr>",
            // 62.5 % and 17.5 %: halves go to the even neighbour.
            QString::fromUtf8("    <td width=\"62%\" bgcolor=\"#C0C0C0\"><font face=\"Verdana\" size=\"1\"><strong>"
                              "Megnevezés</strong></font></td>"),
            "    <td width=\"18%\" bgcolor=\"#C0C0C0\"><font face=\"Verdana\" size=\"1\"><strong>"
            "<p align=\"right\">Darab</strong></font></td>",
            "  </tr>",
            "</table>",
            "</center></div>",
            "",
            QString::fromUtf8("<p><font face=\"Verdana\" size=\"1\">Összesen 0 sor.</font></p>"),
            "",
            "<p><font face=\"Verdana\" size=\"1\">2024.03.05 07:08:09</font></p>",
            "",
            "<p><font face=\"Courier New\" size=\"1\">Kelvora 1.0.0.1</font></p>",
            "",
            "</body>",
            "</html>",
        };
        QCOMPARE(lines, expected);
    }

    void dialogSavesMailsAndMovesTheFolder()
    {
        QueryModel m;
        m.setSql("SELECT nev, db FROM proba");
        m.setColumns({{"nev", QString::fromUtf8("Név")}, {"db", "Db", "### ### ##0", 0, Qt::AlignCenter}});
        m.open();
        const QString title = QString::fromUtf8("Raktári készletek");
        // The title is put in lower case, a space becomes "-" and an accented letter "_". Before
        // any export the folder is Html under the program's root.
        QCOMPARE(GridHtmlPage::suggestedFileName(title),
                 QDir::toNativeSeparators(AppPaths::rootSubfolder("Html") + "/rakt_ri-k_szletek.htm"));

        QString opened;
        // The lambdas write into locals of this test, which the checks below compare.
        services().openFile = [&](const QString& f) { opened = f; };
        QStringList mailed;
        services().mailFile = [&](const QString& s, const QString& b, const QString& a) { mailed << s << b << a; };

        ScriptedPrompter prompter;
        const QString other = m_folder.path("masik");
        {
            Tfrm_Grid2Html dlg(m, GridHtmlPage::modelColumns(m), 300, title, "ABC rendben");
            QVERIFY(dlg.openAfterBox()->isChecked());
            // The path differs from the suggested one, so the last check can tell that the folder
            // was remembered.
            dlg.fileEdit()->setText(QDir(other).filePath("lista.htm"));
            dlg.mailClicked();
            QVERIFY(!dlg.openAfterBox()->isChecked());
            QCOMPARE(mailed, (QStringList{QString::fromUtf8("Html küldés"), QString::fromUtf8("Html küldés"),
                                          QDir(other).absoluteFilePath("lista.htm")}));
            // Mailing must not accept the dialog: its result is still 0, while QDialog::Accepted
            // is 1.
            QVERIFY(!dlg.isHidden() || dlg.result() == 0);
            // Mailing has cleared the box, so it is ticked again; okClicked then passes the saved
            // file to openFile.
            dlg.openAfterBox()->setChecked(true);
            dlg.okClicked();
            QCOMPARE(dlg.result(), int(QDialog::Accepted));
            QCOMPARE(opened, QDir(other).filePath("lista.htm"));
        }
        QFile f(QDir(other).filePath("lista.htm"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray page = f.readAll();
        // 1250 bytes, CR LF, the stored text escaped, the display format used.
        QVERIFY(page.contains("<title>Rakt\xe1ri k\xe9szletek</title>\r\n"));
        QVERIFY(page.contains("<font face=\"Verdana\" size=\"1\">F\xfar\xf3 &lt;18 V&gt;</font></td>\r\n"));
        // The format "### ### ##0" turns 1234 into "1 234", and the centred column adds its own
        // paragraph tag.
        QVERIFY(page.contains("<p align=\"center\">1 234</font></td>"));
        QVERIFY(page.contains("\xd6sszesen 1 sor."));
        // The next export suggests the folder used last.
        QCOMPARE(GridHtmlPage::suggestedFileName(title),
                 QDir::toNativeSeparators(QDir(other).filePath("rakt_ri-k_szletek.htm")));
        // The callbacks refer to opened and mailed, which end with this test, so they must not
        // stay installed.
        services().openFile = {};
        services().mailFile = {};
    }

    // The grid's columns as the user arranged them: display order, hidden
    // columns left out, widths on screen.
    void gridColumnsInDisplayOrder()
    {
        QueryModel m;
        m.setSql("SELECT nev, db, nev AS masik FROM proba");
        m.setColumns({{"nev", "N"}, {"db", "D"}, {"masik", "M"}, {"", "semmi"}});
        m.open();
        QTableView grid;
        grid.setModel(&m);
        grid.setColumnWidth(0, 50);
        grid.setColumnWidth(1, 70);
        // The display order becomes db, nev, masik, semmi, that is model columns 1, 0, 2, 3.
        // Hiding column 2 leaves 1, 0, 3, the order expected below; HtmlGridColumn::column is the
        // model index, not the place on screen.
        grid.horizontalHeader()->moveSection(1, 0);
        grid.setColumnHidden(2, true);
        const QList<HtmlGridColumn> cols = GridHtmlColumns(&grid);
        QCOMPARE(cols.size(), 3);
        QCOMPARE(cols.at(0).column, 1);
        QCOMPARE(cols.at(0).width, 70);
        QCOMPARE(cols.at(1).column, 0);
        QCOMPARE(cols.at(2).column, 3);
        // GridFields also drops the column without a field name, so it returns two names where
        // GridHtmlColumns returns three columns.
        QCOMPARE(GridFields(&grid), (QStringList{"db", "nev"}));
    }

private:
    TestFolder m_folder;
};

// The dialog and the table view are widgets, so this test needs the full application object.
QTEST_MAIN(TestGridHtml)
#include "tst_GridHtml.moc"
