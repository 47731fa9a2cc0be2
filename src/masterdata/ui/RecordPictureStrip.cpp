/*
 * Builds a strip with a fixed picture box and a close button, and swaps two labels inside the box:
 * the picture and the placeholder icon. After the constructor and after each showRecordPicture
 * call exactly one of the two is set to show. Closing hides the whole strip but leaves that choice
 * alone.
 */
#include "masterdata/ui/RecordPictureStrip.h"

#include "masterdata/RecordPictures.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

RecordPictureStrip::RecordPictureStrip(const QSize& box, int fitHeight, QWidget* parent)
    : QFrame(parent)
    , m_box(new QWidget(this))
    , m_picture(new QLabel(m_box))
    , m_placeholder(new QLabel(m_box))
    , m_close(new QToolButton(this))
    , m_fitHeight(fitHeight)
{
    setFrameShape(QFrame::StyledPanel);
    m_box->setObjectName(QStringLiteral("pKep"));
    m_box->setFixedSize(box);
    m_picture->setObjectName(QStringLiteral("Image1"));
    m_picture->setScaledContents(true);
    m_picture->hide();
    m_placeholder->setObjectName(QStringLiteral("imgNincsKep"));
    m_placeholder->setAlignment(Qt::AlignCenter);
    m_placeholder->setPixmap(style()->standardIcon(QStyle::SP_FileIcon).pixmap(48, 48));
    // The labels in the box have no layout, so their positions are set by hand; the placeholder
    // fills the box.
    m_placeholder->setGeometry(QRect(QPoint(0, 0), box));
    m_close->setObjectName(QStringLiteral("btnKepBezar"));
    m_close->setText(QStringLiteral("×"));
    m_close->setAutoRaise(true);
    connect(m_close, &QToolButton::clicked, this, [this] {
        hide();
        Q_EMIT closedByUser();
    });
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(m_box, 0, Qt::AlignLeft | Qt::AlignTop);
    layout->addStretch(1);
    layout->addWidget(m_close, 0, Qt::AlignRight | Qt::AlignTop);
}

bool RecordPictureStrip::pictureShown() const
{
    // isHidden looks at the label's own state, so the answer stays true for a loaded picture even
    // while the strip itself is closed.
    return !m_picture->isHidden();
}

void RecordPictureStrip::showRecordPicture(const QString& file)
{
    QImage image;
    if (!file.isEmpty() && QFileInfo::exists(file)) {
        QImageReader reader(file);
        image = reader.read();
    }
    if (image.isNull()) {
        m_picture->hide();
        // The old pixmap is dropped as well, so the label doesn't keep the previous record's
        // picture.
        m_picture->clear();
        m_placeholder->show();
        return;
    }
    const QSize box(m_box->width(), m_fitHeight > 0 ? m_fitHeight : m_box->height());
    // For a 300 x 234 image, a box 200 wide and fitHeight 117, the ratios are 0.67 and 0.5; the
    // smaller gives 150 x 117, placed 25 pixels from the left.
    const QRect r = FitPictureRect(image.size(), box);
    m_picture->setPixmap(QPixmap::fromImage(image.scaled(r.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    m_picture->setGeometry(r);
    m_placeholder->hide();
    m_picture->show();
}

void ShowRecordPicture(RecordPictureStrip* strip, const QString& file)
{
    if (strip)
        strip->showRecordPicture(file);
}
