/*
 * Connects each kind of prompt to the dialog that answers it. Every handler unpacks the general
 * Prompt into the arguments of its dialog, runs it modally and packs the outcome into a
 * PromptAnswer. The handlers capture nothing and share no state; what differs is how each reads
 * the extra value.
 */
#include "store/ui/StandardDialogs.h"

#include "base/ui/MaskedTextDialog.h"
#include "base/ui/Tfrm_Combo.h"
#include "base/ui/Tfrm_Inp.h"
#include "base/ui/Tfrm_InpStr.h"
#include "base/ui/Tfrm_Memo.h"
#include "store/ui/Tfrm_Valaszt.h"
#include "base/ui/WidgetPrompter.h"

void RegisterStandardDialogs()
{
    WidgetPrompter::registerDialog(PromptKind::Number, [](const Prompt& p, QWidget* parent) {
        int number = p.value.toInt();
        PromptAnswer a;
        // The dialog works on the local copy, which is put into the answer even after a cancel, so
        // a caller must look at accepted before using the value.
        a.accepted = Tfrm_Inp::input(p.caption, p.text, number, p.extra.toInt(), parent);
        a.value = number;
        return a;
    });
    WidgetPrompter::registerDialog(PromptKind::Text, [](const Prompt& p, QWidget* parent) {
        // Here extra is a list of mask and free-text flag. Both may be missing: an empty list
        // gives a null mask character and free text allowed, while ("*", false) gives the mask '*'
        // and no free text. Only the first character of the mask counts.
        const QVariantList extra = p.extra.toList();
        const QString mask = extra.value(0).toString();
        const bool freeText = extra.size() > 1 ? extra.at(1).toBool() : true;
        QString text = p.value.toString();
        PromptAnswer a;
        a.accepted = Tfrm_InpStr::input(p.caption, p.text, text, mask.isEmpty() ? QChar() : mask.at(0), freeText, parent);
        a.value = text;
        return a;
    });
    WidgetPrompter::registerDialog(PromptKind::Strings, [](const Prompt& p, QWidget* parent) {
        Tfrm_Combo dlg(p.extra.toStringList(), p.caption, parent);
        PromptAnswer a;
        a.accepted = dlg.exec() == QDialog::Accepted;
        // Unlike the number and text handlers, this one answers with an empty string after a
        // cancel.
        a.value = a.accepted ? dlg.text() : QString();
        return a;
    });
    WidgetPrompter::registerDialog(PromptKind::Lines, [](const Prompt& p, QWidget* parent) {
        QStringList lines = p.value.toStringList();
        PromptAnswer a;
        // An invalid extra is passed on as -1, which keeps "not given" apart from a given 0.
        a.accepted = Tfrm_Memo::input(p.caption, lines, p.text, parent, p.extra.isValid() ? p.extra.toInt() : -1);
        a.value = lines;
        return a;
    });
    WidgetPrompter::registerDialog(PromptKind::MaskedText, [](const Prompt& p, QWidget* parent) {
        QString text = p.value.toString();
        PromptAnswer a;
        a.accepted = RunMaskedTextDialog(p.caption, p.text, p.extra.toString(), text, parent);
        a.value = text;
        return a;
    });
    WidgetPrompter::registerDialog(PromptKind::CodeTable, [](const Prompt& p, QWidget* parent) {
        const int key = Tfrm_Valaszt::select(p.extra.toString(), p.value.toInt(), parent);
        PromptAnswer a;
        // The picker reports "nothing chosen" as -1, so that number cannot be returned as an
        // accepted key.
        a.accepted = key != -1;
        a.value = key;
        return a;
    });
}
