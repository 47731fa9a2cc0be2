/*
 * Edits a list of lines in a dialog built round a QsciScintilla editor. The lines are joined into
 * one text for the editor and split again by lines() when the dialog is accepted. Loading a file
 * replaces the editor's text, while saving writes it out and leaves the dialog open. Each change
 * of the text also refreshes the length label through textChanged.
 */
#include "base/ui/Tfrm_Memo.h"
#include "platform/FileErrorText.h"

#include "base/TBeall.h"
#include "base/CodePage.h"
#include "base/Prompter.h"
#include "base/ui/DialogBehaviour.h"
#include "base/ui/WindowState.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QString kFilter = QStringLiteral("Szöveges állományok (*.txt)");

// The action must have its object name already: the first letter is cut off and "btn" put in
// front, so "aMentes" gives "btnMentes". Caption, enabled state and click all come from the
// default action.
QToolButton* buttonFor(QAction* action, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QStringLiteral("btn") + action->objectName().mid(1));
    b->setDefaultAction(action);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}
}

Tfrm_Memo::Tfrm_Memo(const QString& caption, const QStringList& lines, const QString& prompt, QWidget* parent)
    : QDialog(parent)
    , m_editor(new QsciScintilla(this))
    , m_length(new QLabel(this))
{
    setObjectName(QStringLiteral("frm_Memo"));
    setWindowTitle(caption);
    DialogBehaviour::install(this);

    auto* promptLabel = new QLabel(prompt, this);
    promptLabel->setObjectName(QStringLiteral("pPrompt"));
    promptLabel->setWordWrap(true);
    // A hidden label takes no room in the layout, so without a prompt the editor starts at the
    // top.
    promptLabel->setVisible(!prompt.isEmpty());

    m_editor->setObjectName(QStringLiteral("Memo1"));
    m_editor->setUtf8(true);
    QFont f = font();
    // The size is bounded first and raised afterwards, so the result lies between 8 and 26: a
    // setting of 10 gives 12, 3 gives 8 and 40 gives 26.
    f.setPointSize(qBound(6, Beall().fontSize, 24) + 2);
    m_editor->setFont(f);
    m_editor->setMarginsFont(f);
    m_editor->setMarginType(0, QsciScintilla::NumberMargin);
    m_editor->setMarginLineNumbers(0, true);
    // The width is that of five digits measured in the margin font, so the font has to be set
    // first.
    m_editor->setMarginWidth(0, QStringLiteral("00000"));
    m_editor->setCaretLineVisible(true);
    m_editor->setCaretLineBackgroundColor(QColor(0xFF, 0xFF, 0x9B));
    m_editor->setWrapMode(QsciScintilla::WrapNone);
    // Set before textChanged is connected, so this text does not reach updateLength by itself; the
    // constructor calls it once near its end.
    m_editor->setText(lines.join(QLatin1Char('\n')));
    m_editor->installEventFilter(this);
    connect(m_editor, &QsciScintilla::textChanged, this, &Tfrm_Memo::updateLength);

    m_length->setObjectName(QStringLiteral("lHossz"));

    auto* aMegnyit = new QAction(QStringLiteral("Megnyit"), this);
    aMegnyit->setObjectName(QStringLiteral("aMegnyit"));
    aMegnyit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    connect(aMegnyit, &QAction::triggered, this, &Tfrm_Memo::openFile);
    auto* aMentes = new QAction(QStringLiteral("Mentés"), this);
    aMentes->setObjectName(QStringLiteral("aMentes"));
    aMentes->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    connect(aMentes, &QAction::triggered, this, &Tfrm_Memo::saveFile);
    auto* aRendben = new QAction(QStringLiteral("Rendben"), this);
    aRendben->setObjectName(QStringLiteral("aRendben"));
    // Return is the key of the main block and Enter that of the number pad; both need their own
    // entry.
    aRendben->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)});
    connect(aRendben, &QAction::triggered, this, &QDialog::accept);
    auto* aMegsem = new QAction(QStringLiteral("Mégsem"), this);
    aMegsem->setObjectName(QStringLiteral("aMegsem"));
    aMegsem->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(aMegsem, &QAction::triggered, this, &QDialog::reject);
    for (QAction* a : {aMegnyit, aMentes, aRendben, aMegsem}) {
        // This context ties the keys to the focus being in the dialog or one of its children, and
        // it works through the widget the action is added to, hence addAction on the dialog.
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(a);
    }

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_length, 1);
    for (QAction* a : {aMegnyit, aMentes, aRendben, aMegsem})
        bottom->addWidget(buttonFor(a, this));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(promptLabel);
    layout->addWidget(m_editor, 1);
    layout->addLayout(bottom);
    resize(520, 400);
    updateLength();
    m_editor->setFocus();

    // Size is kept as well as position. The restoring happens at the first show, and the size set
    // above serves as the default.
    KeepWindowBounds(this, QStringLiteral("frm_Memo"));
}

bool Tfrm_Memo::eventFilter(QObject* watched, QEvent* event)
{
    // The editor binds Esc and Ctrl+Enter to commands of its own; here they
    // close the window.
    if (watched == m_editor && (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Esc must come without modifiers. Ctrl+Enter is tested by bit, since the Enter of the
        // number pad carries a keypad modifier too and an exact comparison would miss it.
        const bool esc = key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier;
        const bool ctrlEnter = (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
                               && (key->modifiers() & Qt::ControlModifier);
        if (esc || ctrlEnter) {
            // A key can arrive first as ShortcutOverride and then as KeyPress. Both are kept from
            // the editor, but the dialog closes on the KeyPress alone, so one key stroke does not
            // close it twice.
            if (event->type() == QEvent::KeyPress) {
                if (esc)
                    reject();
                else
                    accept();
            }
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Tfrm_Memo::updateLength()
{
    // Counts UTF-16 units, line breaks included: "ab", a line feed and "cd" make 5.
    m_length->setText(QString::number(m_editor->text().size()) + QStringLiteral(" karakter"));
}

QStringList Tfrm_Memo::lines() const
{
    QString text = m_editor->text();
    if (text.isEmpty())
        return {};
    // CR LF stands first in the pattern, or it would count as two breaks. "a", CR LF, "b", LF
    // splits into "a", "b" and an empty last part, which is removed below, leaving two lines.
    // Empty text returned earlier, as split would have made one empty line of it.
    QStringList out = text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    // A final line break ends the last line; it opens no new one.
    if (out.size() > 1 && out.last().isEmpty())
        out.removeLast();
    return out;
}

// An empty file and a failed open both give empty text; just ok tells them apart, and it may be
// null.
QString Tfrm_Memo::readTextFile(const QString& fileName, bool* ok)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly)) {
        if (ok)
            *ok = false;
        return QString();
    }
    const QByteArray bytes = f.readAll();
    if (ok)
        *ok = true;
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    // The encoding is judged from the content: an "á" stored as the single byte E1 before a plain
    // letter is not valid UTF-8, so the same bytes are decoded again as 1250.
    if (utf8.hasError())
        text = CodePage::fromCp1250(bytes);
    // A byte order mark still in front would count as a character of the first line.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

void Tfrm_Memo::openFile()
{
    const QString fileName = QFileDialog::getOpenFileName(this, QStringLiteral("Megnyit"), QString(), kFilter);
    if (fileName.isEmpty())
        return;
    bool ok = false;
    const QString text = readTextFile(fileName, &ok);
    if (!ok) {
        ShowError(fileName + QStringLiteral("\r\n") + FileErrorText(QFile(fileName)));
        return;
    }
    // Reached only after a successful read, so a cancel or an error leaves the edited text as it
    // was.
    m_editor->setText(text);
}

void Tfrm_Memo::saveFile()
{
    QFileDialog dlg(this, QStringLiteral("Mentés"), QString(), kFilter);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without an extension gets one: "lista" becomes "lista.txt".
    dlg.setDefaultSuffix(QStringLiteral("txt"));
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return;
    QFile f(dlg.selectedFiles().constFirst());
    // Written as UTF-8 without a byte order mark, the encoding readTextFile tries first. Line
    // breaks go out as the editor holds them, since the file is not opened in text mode.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(m_editor->text().toUtf8()) < 0) {
        ShowError(f.fileName() + QStringLiteral("\r\n") + FileErrorText(f));
        return;
    }
}

void Tfrm_Memo::selectLine(int line)
{
    // Lets callers pass -1 for no selection, and a line number past the end is ignored too.
    if (line < 0 || line >= m_editor->lines())
        return;
    // The editor's line text includes its line break, which is cut off so that the selection ends
    // on the same line: "abc" with CR LF selects columns 0 to 3.
    m_editor->setSelection(line, 0, line, m_editor->text(line).remove(QLatin1Char('\n')).remove(QLatin1Char('\r')).size());
    m_editor->ensureLineVisible(line);
}

bool Tfrm_Memo::input(const QString& caption, QStringList& lines, const QString& prompt, QWidget* parent,
                      int currentLine)
{
    Tfrm_Memo dlg(caption, lines, prompt, parent);
    dlg.selectLine(currentLine);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    lines = dlg.lines();
    return true;
}
