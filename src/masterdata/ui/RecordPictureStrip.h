#pragma once

#include <QFrame>
#include <QSize>

class QLabel;
class QToolButton;

// The picture strip of the store and workers panels: the picture box (with
// a placeholder shown when the record has no picture) and a small close
// button at the strip's edge that hides the strip.
class RecordPictureStrip : public QFrame
{
    Q_OBJECT
public:
    // box: the picture box's size. fitHeight: the height a picture is fitted
    // to when it differs from the box's own (the workers' box is treated as
    // 117 pixels high); 0 uses the box's current height.
    RecordPictureStrip(const QSize& box, int fitHeight, QWidget* parent = nullptr);

    // Shows the picture file, or the placeholder when there is none or it
    // cannot be read.
    void showRecordPicture(const QString& file);
    bool pictureShown() const;
    QWidget* pictureBox() const { return m_box; }
    QLabel* picture() const { return m_picture; }
    QLabel* placeholder() const { return m_placeholder; }
    QToolButton* closeButton() const { return m_close; }

Q_SIGNALS:
    // The close button hid the strip.
    void closedByUser();

private:
    QWidget* m_box;
    QLabel* m_picture;
    QLabel* m_placeholder;
    QToolButton* m_close;
    int m_fitHeight;
};

// Shows the record's picture in the strip (the main window calls it after
// every row change of the store or workers grid).
void ShowRecordPicture(RecordPictureStrip* strip, const QString& file);
