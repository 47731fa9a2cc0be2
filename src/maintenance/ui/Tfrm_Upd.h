#pragma once

#include <QMainWindow>

// The maintenance tool's window.
class Tfrm_Upd : public QMainWindow
{
    Q_OBJECT
public:
    explicit Tfrm_Upd(QWidget* parent = nullptr);
};
