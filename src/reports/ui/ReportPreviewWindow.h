#pragma once

#include "reports/ReportDocument.h"

#include <QDialog>

#include <functional>

class QAction;
class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;
class ReportDefinition;
class ReportPreviewLayout;

// The preview of a report: page through, zoom, print on a printer the user
// picks, save as PDF. An opened report is laid out while it is shown: the
// first page at once, the rest behind it with a progress bar and "Mégsem",
// which stops the layout and leaves the pages there are to read; printing
// and the PDF lay out the rest first.
class ReportPreviewWindow : public QDialog
{
    Q_OBJECT
public:
    explicit ReportPreviewWindow(const ReportDocument& doc, QWidget* parent = nullptr);
    // The report stays open while the window is shown.
    explicit ReportPreviewWindow(const ReportDefinition& report, QWidget* parent = nullptr);
    ~ReportPreviewWindow() override;

    ReportPreviewLayout& pages() const { return *m_layout; }
    int pageCount() const;
    void stopLayout();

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
    ReportPreviewWindow(ReportPreviewLayout* layout, QWidget* parent);
    void render();
    void updateProgress();
    void showPageLabel();
    // The progress bar shown for printing or saving, and what moves it.
    std::function<bool(int)> showWriting();

    ReportPreviewLayout* m_layout;
    int m_page = 0;
    double m_zoom = 1.0;
    QScrollArea* m_scroll;
    QLabel* m_image;
    QLabel* m_pageLabel;
    QProgressBar* m_progress;
    QPushButton* m_stop;
    QAction* m_progressAction = nullptr;
    QAction* m_stopAction = nullptr;
};
