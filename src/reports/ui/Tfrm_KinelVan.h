#pragma once

#include "reports/ui/InquiryWindow.h"

// "Kinél van?": who holds an item, a row per serial-numbered piece.
class Tfrm_KinelVan : public InquiryWindow
{
    Q_OBJECT
public:
    explicit Tfrm_KinelVan(const QString& cikkszam, QWidget* parent = nullptr);
    bool openList();
    QString item() const { return m_item; }

private:
    QString m_item;
};

void ShowKinelVan(const QString& cikkszam);
