#pragma once

#include <QWidget>

class QTimer;

// The greeting picture: borderless, always on top, centred on the desktop.
// It stays fully opaque for a moment, then fades out and frees itself.
// Nobody waits for it.
class Tfrm_Logo : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHoldMs = 777;
    static constexpr int kStepMs = 21;
    static constexpr int kStep = 10;
    static constexpr int kCloseAt = 33;

    explicit Tfrm_Logo(QWidget* parent = nullptr);

    // Creates the splash and shows it without waiting.
    static Tfrm_Logo* showSplash();

    int alpha() const { return m_alpha; }
    // One tick of the fade; closes the window at kCloseAt or less.
    void fadeStep();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QTimer* m_hold;
    QTimer* m_fade;
    int m_alpha = 255;
};
