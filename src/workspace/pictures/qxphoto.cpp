/*
 * Draws one picture tile from four stacked child widgets and turns mouse events into signals.
 * Arrange places frame, outline and caption from FFrameSize, while the picture comes in through
 * SetPicture, which scales it, or SetThumbnail, which only centres it. FPicture holds the image as
 * shown and FSourceSize the size its fit is computed from, so a change of frame size can lay the
 * picture out again.
 */
#include "workspace/pictures/qxphoto.h"

#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include "imaging/photodecoder.h"

namespace {
const QColor OutlineColor(0xC0, 0xC0, 0xC0);
const QColor CaptionColor(0xFF, 0xFB, 0xF0);  // cream

// The inner outline: a grey rectangle, filled with the selection colour
// while the tile is selected.
class PhotoOutline : public QWidget {
public:
    explicit PhotoOutline(QWidget* parent) : QWidget(parent) {}
    bool selected = false;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        if (selected)
            p.fillRect(rect(), palette().color(QPalette::Active, QPalette::Highlight));
        p.setPen(OutlineColor);
        p.setBrush(Qt::NoBrush);
        // A one pixel pen draws drawRect's right and bottom edges one pixel beyond the rectangle,
        // so it is shrunk to keep them inside the widget.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};
}  // namespace

// Siblings created later lie on top, so this order puts the picture over the outline and the
// caption over both.
TqxPhoto::TqxPhoto(QWidget* parent)
    : QWidget(parent),
      FBevel(new QFrame(this)),
      FOutline(new PhotoOutline(this)),
      FImage(new QLabel(this)),
      FCaption(new QLabel(this))
{
    FBevel->setObjectName(QStringLiteral("Bevel"));
    FBevel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    FBevel->setLineWidth(1);
    FOutline->setObjectName(QStringLiteral("Outline"));
    FImage->setObjectName(QStringLiteral("Image"));
    FImage->setScaledContents(true);
    FImage->hide();
    FCaption->setObjectName(QStringLiteral("Caption"));
    FCaption->setAlignment(Qt::AlignCenter);
    FCaption->setAutoFillBackground(true);
    QPalette pal = FCaption->palette();
    pal.setColor(QPalette::Window, CaptionColor);
    FCaption->setPalette(pal);
    // The tile answers every mouse event itself, and has no context menu of
    // its own: the box opens the tile menu on the right button.
    for (QWidget* w :
         {static_cast<QWidget*>(FBevel), FOutline, static_cast<QWidget*>(FImage), static_cast<QWidget*>(FCaption)})
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
    setContextMenuPolicy(Qt::PreventContextMenu);
    Arrange();
}

QString TqxPhoto::Caption() const
{
    return FCaption->text();
}

void TqxPhoto::SetCaption(const QString& v)
{
    FCaption->setText(v);
}

void TqxPhoto::SetSelected(bool v)
{
    FSelected = v;
    // The cast holds because the constructor creates FOutline as a PhotoOutline and nothing here
    // replaces it.
    static_cast<PhotoOutline*>(FOutline)->selected = v;
    FOutline->update();
}

void TqxPhoto::SetFrameSize(QSize size)
{
    FFrameSize = size;
    Arrange();
    // The refit starts from the pixels already fitted, not from the image first passed in;
    // FSourceSize supplies the proportions.
    if (HasPicture())
        ShowFitted(FPicture, FSourceSize);
}

void TqxPhoto::Arrange()
{
    // At the default 120x100 the outline takes rows 1 to 98 and the caption starts at row 99, over
    // the frame's bottom row. With its 17 rows the widget becomes 120x116.
    const int w = FFrameSize.width(), h = FFrameSize.height();
    FBevel->setGeometry(0, 0, w, h);
    FOutline->setGeometry(1, 1, w - 2, h - 2);
    FCaption->setGeometry(1, h - 1, w - 1, CaptionHeight);
    resize(w, h - 1 + CaptionHeight);
}

QRect TqxPhoto::PictureRect() const
{
    return HasPicture() ? FImage->geometry() : QRect();
}

void TqxPhoto::SetPicture(const QImage& picture, QSize sourceSize)
{
    if (picture.isNull()) {
        FPicture = QImage();
        FSourceSize = QSize();
        FImage->clear();
        FImage->hide();
        return;
    }
    ShowFitted(picture, sourceSize.isValid() ? sourceSize : picture.size());
}

void TqxPhoto::SetThumbnail(const QImage& thumbnail)
{
    if (thumbnail.isNull()) {
        SetPicture(thumbnail);
        return;
    }
    FPicture = thumbnail;
    FSourceSize = thumbnail.size();
    // Centred by the rule of the fit, never nearer than 2 to the left or top.
    const QSize size = thumbnail.size();
    // A 100x60 thumbnail in a 120x100 frame lands at 10, 20; one of 118x98 would get 1, 1 and is
    // held at 2, 2.
    const int left = qMax(2, (FFrameSize.width() - size.width()) / 2);
    const int top = qMax(2, (FFrameSize.height() - size.height()) / 2);
    FImage->setGeometry(left, top, size.width(), size.height());
    FImage->setPixmap(QPixmap::fromImage(thumbnail));
    FImage->show();
    FCaption->raise();
}

void TqxPhoto::ShowFitted(const QImage& image, QSize sourceSize)
{
    // Fitted by the source size, not the image's own, so a picture decoded smaller takes the same
    // place as the full one.
    QRect fit = PhotoDecoder::FitRect(sourceSize, FFrameSize);
    if (fit.isNull()) {
        SetPicture(QImage());
        return;
    }
    // A very long, thin picture can round to zero on one side; at least one pixel keeps it
    // drawable.
    fit.setSize(fit.size().expandedTo(QSize(1, 1)));
    // When SetFrameSize calls, image is a reference to FPicture itself, so it must not be read
    // after this assignment.
    FPicture = image.size() == fit.size() ? image
                                          : image.scaled(fit.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    FSourceSize = sourceSize;
    FImage->setGeometry(fit);
    FImage->setPixmap(QPixmap::fromImage(FPicture));
    FImage->show();
    FCaption->raise();
}

void TqxPhoto::mousePressEvent(QMouseEvent* event)
{
    FPressed = event->button() == Qt::LeftButton;
    const QPoint global = event->globalPosition().toPoint();
    Q_EMIT OnMouseDown(event->button(), global);
    if (event->button() == Qt::RightButton)
        Q_EMIT OnRightClick(global);
    event->accept();
}

void TqxPhoto::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click = FPressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    // Cleared before the signal goes out, so each left press yields at most one click. Qt delivers
    // the second press of a double click to mouseDoubleClickEvent, which leaves FPressed false, so
    // the release after it emits no second OnClick.
    FPressed = false;
    if (click)
        Q_EMIT OnClick();
    event->accept();
}

void TqxPhoto::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        Q_EMIT OnDblClick();
    event->accept();
}
