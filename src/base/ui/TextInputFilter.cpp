#include "base/ui/TextInputFilter.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

namespace TextInputFilter {
namespace {

constexpr const char* kWatched = "kelvoraDropsNul";
const QChar kNul(0);

void watchLineEdit(QLineEdit* edit)
{
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit](const QString& text) {
        if (!text.contains(kNul))
            return;
        const int before = int(text.left(edit->cursorPosition()).count(kNul));
        const int cursor = edit->cursorPosition() - before;
        QString clean = text;
        clean.remove(kNul);
        edit->setText(clean);
        edit->setCursorPosition(cursor);
    });
}

void watchPlainTextEdit(QPlainTextEdit* edit)
{
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [edit] {
        QTextDocument* doc = edit->document();
        QTextCursor found = doc->find(QString(kNul));
        while (!found.isNull()) {
            found.removeSelectedText();
            found = doc->find(QString(kNul), found);
        }
    });
}

void watchOne(QWidget* w)
{
    if (w->property(kWatched).toBool())
        return;
    if (auto* line = qobject_cast<QLineEdit*>(w))
        watchLineEdit(line);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(w))
        watchPlainTextEdit(plain);
    else
        return;
    w->setProperty(kWatched, true);
    // Text already in the field when it is first watched.
    if (auto* line = qobject_cast<QLineEdit*>(w); line && line->text().contains(kNul))
        Q_EMIT line->textChanged(line->text());
}

class Polisher : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Polish && watched->isWidgetType())
            watchOne(static_cast<QWidget*>(watched));
        return false;
    }
};

}

void installOnApplication(QApplication& app)
{
    auto* polisher = new Polisher(&app);
    polisher->setObjectName(QStringLiteral("TextInputFilter"));
    app.installEventFilter(polisher);
}

void watch(QWidget* fieldOrWindow)
{
    watchOne(fieldOrWindow);
    for (QLineEdit* e : fieldOrWindow->findChildren<QLineEdit*>())
        watchOne(e);
    for (QPlainTextEdit* e : fieldOrWindow->findChildren<QPlainTextEdit*>())
        watchOne(e);
}

}
