#pragma once

#include <QDialog>
#include <QFont>

struct LabelSettings;
class LabelMockup;
class QLineEdit;
class QPushButton;
class SheetPicture;

// "Cimke nyomtatás": the A4 label sheet. The label mock-up, the sheet's
// measures and the font; "Megnéz" previews and "Nyomtat" prints the
// labels of every item with a label count. The settings belong to the
// label printer window, which saves them when it closes.
class Tfrm_CimkeNyom : public QDialog
{
    Q_OBJECT
public:
    Tfrm_CimkeNyom(LabelSettings& settings, QWidget* parent = nullptr);

    LabelMockup* mockup() const { return m_mockup; }
    QString sizeText() const;
    // Mock-up and size line from the fields.
    void redraw();
    // Fields, font and positions into the settings.
    void storeSettings();
    // "Megnéz" (false) and "Nyomtat" (true).
    void run(bool print);

protected:
    void done(int result) override;

private:
    void chooseFont();
    void showFontOnButton(const QString& separator);

    LabelSettings& m_settings;
    QLineEdit* m_left;
    QLineEdit* m_top;
    QLineEdit* m_columns;
    QLineEdit* m_height;
    QLineEdit* m_start;
    QLineEdit* m_size;
    QPushButton* m_fontButton;
    LabelMockup* m_mockup;
    SheetPicture* m_sheet;
    QFont m_font;
};

// Opens the A4 label window on the label printer window's settings.
void ShowCimkeNyom(LabelSettings& settings, QWidget* parent = nullptr);
