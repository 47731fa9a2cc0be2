#pragma once

#include "reports/ReportDocument.h"

#include <QDialog>

class QLabel;
class QScrollArea;

// The preview of a laid-out report: page through, zoom, print on a printer
// the user picks, save as PDF.
class ReportPreviewWindow : public QDialog
{
    Q_OBJECT
public:
    explicit ReportPreviewWindow(const ReportDocument& doc, QWidget* parent = nullptr);

    int currentPage() const { return m_page; }
    double zoom() const { return m_zoom; }
    void showPage(int page);
    void setZoom(double zoom);
    void fitWidth();
    void printDocument();
    void savePdf();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void render();

    ReportDocument m_doc;
    int m_page = 0;
    double m_zoom = 1.0;
    QScrollArea* m_scroll;
    QLabel* m_image;
    QLabel* m_pageLabel;
};
