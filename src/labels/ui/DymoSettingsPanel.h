#pragma once

#include "labels/LabelSettings.h"

#include <QFrame>

class QCheckBox;
class QComboBox;
class QLineEdit;

// The label printer window's settings panel, hidden until asked for:
// "Nyomtató" (the system's printers), "Cimke file" with its browse button,
// the six "Használt mezők" tick boxes and a button that hides the panel.
class DymoSettingsPanel : public QFrame
{
    Q_OBJECT
public:
    DymoSettingsPanel(const QStringList& printers, QWidget* parent = nullptr);

    void load(const LabelSettings& settings);
    // Printer, file and ticks into the settings.
    void take(LabelSettings& settings) const;
    QComboBox* printerBox() const { return m_printer; }
    QLineEdit* fileEdit() const { return m_file; }

Q_SIGNALS:
    void fileChanged(const QString& path);

private:
    QComboBox* m_printer;
    QLineEdit* m_file;
    QCheckBox* m_used[kLabelFieldCount] = {};
};
