#pragma once
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

class QFrame;
class QLabel;

// One captioned thumbnail of a picture strip: a raised frame, an inner
// outline two pixels smaller (filled with the selection colour when
// selected), the fitted picture, and a caption strip hanging directly under
// the outline. Left, Top, Width and Height are those of the frame; the
// widget itself reaches down to the caption's bottom edge.
class TqxPhoto : public QWidget {
    Q_OBJECT
public:
    static constexpr int DefaultWidth = 120;
    static constexpr int DefaultHeight = 100;
    static constexpr int CaptionHeight = 17;

    explicit TqxPhoto(QWidget* parent = nullptr);

    // The picture as shown (already fitted); null when there is none.
    QImage Picture() const { return FPicture; }
    // Fits the picture into the tile and stretches it to that size.
    // sourceSize is the picture's own size when the image was decoded smaller.
    void SetPicture(const QImage& picture, QSize sourceSize = {});
    // An image that already has the fitted size of its source (a loader's
    // thumbnail): only placed, not scaled again.
    void SetThumbnail(const QImage& thumbnail);
    bool HasPicture() const { return !FPicture.isNull(); }
    // Where the picture sits, relative to the frame.
    QRect PictureRect() const;

    int Left() const { return x(); }
    void SetLeft(int v) { move(v, y()); }
    int Top() const { return y(); }
    void SetTop(int v) { move(x(), v); }
    int Width() const { return FFrameSize.width(); }
    void SetWidth(int v) { SetFrameSize(QSize(v, FFrameSize.height())); }
    int Height() const { return FFrameSize.height(); }
    void SetHeight(int v) { SetFrameSize(QSize(FFrameSize.width(), v)); }
    QString Caption() const;
    void SetCaption(const QString& v);
    QString Ext() const { return FExt; }
    void SetExt(const QString& v) { FExt = v; }
    bool Selected() const { return FSelected; }
    void SetSelected(bool v);
    // The picture's Id.
    int Tag() const { return FTag; }
    void SetTag(int v) { FTag = v; }

    // The child controls, for layout checks.
    QFrame* Bevel() const { return FBevel; }
    QWidget* Outline() const { return FOutline; }
    QLabel* Image() const { return FImage; }
    QLabel* CaptionLabel() const { return FCaption; }

Q_SIGNALS:
    void OnClick();
    void OnDblClick();
    void OnRightClick(QPoint globalPos);
    void OnMouseDown(Qt::MouseButton button, QPoint globalPos);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void SetFrameSize(QSize size);
    void Arrange();
    void ShowFitted(const QImage& image, QSize sourceSize);

    QSize FFrameSize{DefaultWidth, DefaultHeight};
    QFrame* FBevel;
    QWidget* FOutline;
    QLabel* FImage;
    QLabel* FCaption;
    QImage FPicture;
    QSize FSourceSize;
    QString FExt;
    bool FSelected = false;
    int FTag = 0;
    bool FPressed = false;
};
