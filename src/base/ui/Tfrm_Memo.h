#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QsciScintilla;

// InputLines: several lines of text in an editor with line numbers and the
// current line marked; the text can be loaded from and saved to a text file.
class Tfrm_Memo : public QDialog
{
    Q_OBJECT
public:
    Tfrm_Memo(const QString& caption, const QStringList& lines, const QString& prompt = QString(),
              QWidget* parent = nullptr);

    // currentLine (from 0, -1 for none) is selected at the start.
    static bool input(const QString& caption, QStringList& lines, const QString& prompt = QString(),
                      QWidget* parent = nullptr, int currentLine = -1);
    void selectLine(int line);

    QStringList lines() const;
    QsciScintilla* editor() const { return m_editor; }
    QLabel* lengthLabel() const { return m_length; }

    // The text of a file: UTF-8, or the 1250 code page of older desks.
    static QString readTextFile(const QString& fileName, bool* ok = nullptr);

public Q_SLOTS:
    void openFile();
    void saveFile();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateLength();

    QsciScintilla* m_editor;
    QLabel* m_length;
};
