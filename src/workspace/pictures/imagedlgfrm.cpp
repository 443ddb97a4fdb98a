/*
 * Lets the user view, replace, export and clear one picture, whose file bytes go in and come out
 * unchanged. SetPicture and LoadClick both go through Take, which decodes first and overwrites the
 * held bytes, extension, image and source size only on success. ShowPicture then fills the label
 * and fits the window to the screen. On failure the two differ: SetPicture empties the dialog,
 * while LoadClick throws and keeps the old picture.
 */
#include "workspace/pictures/imagedlgfrm.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScreen>

#include "core/commandrunner.h"
#include "core/errors.h"
#include "core/filedialogs.h"
#include "core/ui/modaldialog.h"
#include "imaging/photodecoder.h"
#include "ui_imagedlgfrm.h"

QByteArray PictureDialogs::ReadFile(const QString& fileName)
{
    // A file the user can replace or fix: told in Chinese, not as a fault.
    const QString cannotRead = QStringLiteral("无法读取文件:\r\n%1").arg(QDir::toNativeSeparators(fileName));
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw InputError(cannotRead);
    QByteArray bytes = file.readAll();
    // readAll has no failure result of its own, so only error() tells a broken read from a file
    // that is empty or short.
    if (file.error() != QFileDevice::NoError)
        throw InputError(cannotRead);
    return bytes;
}

void PictureDialogs::WriteFile(const QString& fileName, const QByteArray& bytes)
{
    QFile file(fileName);
    // Writes are buffered, so a full disk may show up only at the flush.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() || !file.flush())
        throw InputError(QStringLiteral("无法写入文件:\r\n%1").arg(QDir::toNativeSeparators(fileName)));
}

QString PictureDialogs::ExtOf(const QString& fileName)
{
    // Only the part after the last dot counts: "a.b.JPG" gives ".jpg". Without a suffix the result
    // is a null string, not a lone dot.
    const QString suffix = QFileInfo(fileName).suffix();
    return suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix.toLower();
}

const QString TImageDlgFrm::FileFilter = QStringLiteral("JPEG Image File (*.jpg);;JPEG Image File (*.jpeg)");

TImageDlgFrm::TImageDlgFrm(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TImageDlgFrm>())
{
    ui->setupUi(this);
    ConnectCommand(ui->btnLoad1, &QToolButton::clicked, this, &TImageDlgFrm::LoadClick);
    ConnectCommand(ui->btnSave1, &QToolButton::clicked, this, &TImageDlgFrm::SaveClick);
    ConnectCommand(ui->btnClear1, &QToolButton::clicked, this, &TImageDlgFrm::ClearClick);
    ConnectCommand(ui->OkBtn1, &QToolButton::clicked, this, &TImageDlgFrm::OkClick);
    connect(ui->CancelBtn1, &QToolButton::clicked, this, &QDialog::reject);
}

TImageDlgFrm::~TImageDlgFrm() = default;

bool TImageDlgFrm::SetPicture(const QByteArray& bytes, const QString& ext, QString* error)
{
    if (Take(bytes, ext, error))
        return true;
    ClearClick();
    return false;
}

bool TImageDlgFrm::Take(const QByteArray& bytes, const QString& ext, QString* error)
{
    PhotoDecoder::Info info;
    const QImage image = PhotoDecoder::Decode(bytes, ext, error, &info);
    if (image.isNull())
        return false;
    FBytes = bytes;
    FExt = ext;
    FPicture = image;
    FSourceSize = info.sourceSize.isValid() ? info.sourceSize : image.size();
    ShowPicture();
    return true;
}

void TImageDlgFrm::ShowPicture()
{
    if (FPicture.isNull()) {
        ui->Image1->clear();
        ui->Image1->resize(0, 0);
        return;
    }
    ui->Image1->setPixmap(QPixmap::fromImage(FPicture));
    ui->Image1->resize(FPicture.size());
    resize(FittedSize(size(), FPicture.size(), ScreenRoom()));
    keepOnScreen();
}

QSize TImageDlgFrm::FittedSize(const QSize& current, const QSize& picture, const QSize& room)
{
    // With current 400x300, picture 600x280 and room 1000x360, the width becomes 630; 300 - 50 is
    // below 280, so the height becomes 380, which the room then cuts to 360.
    QSize s = current;
    if (s.width() < picture.width())
        s.setWidth(picture.width() + 30);
    if (s.height() - 50 < picture.height())
        s.setHeight(picture.height() + 100);
    return s.boundedTo(room);
}

QSize TImageDlgFrm::ScreenRoom() const
{
    const QScreen* s = screen();
    if (!s)
        return QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // Before the window is shown its frame is not known: allow for a usual one.
    QSize frame = frameGeometry().size() - size();
    if (frame.isEmpty())
        frame = QSize(16, 40);
    return s->availableGeometry().size() - frame;
}

void TImageDlgFrm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Fitted again because SetPicture may have sized the window before its real frame was known.
    resize(size().boundedTo(ScreenRoom()));
    keepOnScreen();
}

void TImageDlgFrm::keepOnScreen()
{
    const QScreen* s = screen();
    if (!s || !isVisible())
        return;
    const QRect room = s->availableGeometry();
    const QRect frame = frameGeometry();
    // QRect::right() is the last column inside, hence the + 1. In a room of columns 0 to 999, a
    // frame 300 wide at 800 moves to 700. The outer qMax wins when the frame is larger than the
    // room, keeping the top left corner in view.
    const int x = qMax(room.left(), qMin(frame.left(), room.right() + 1 - frame.width()));
    const int y = qMax(room.top(), qMin(frame.top(), room.bottom() + 1 - frame.height()));
    if (x != frame.left() || y != frame.top())
        move(x, y);
}

void TImageDlgFrm::LoadClick()
{
    const QString fileName = FileDialogs::ask({FileKind::Open, {}, {}, FileFilter});
    if (fileName.isEmpty())
        return;
    const QByteArray bytes = PictureDialogs::ReadFile(fileName);
    QString error;
    // A file that cannot be shown leaves the current picture as it was.
    if (!Take(bytes, PictureDialogs::ExtOf(fileName), &error))
        throw InputError(error);
}

void TImageDlgFrm::SaveClick()
{
    if (FBytes.isEmpty())
        return;
    const QString fileName = FileDialogs::ask({FileKind::Save, {}, {}, FileFilter});
    if (fileName.isEmpty())
        return;
    PictureDialogs::WriteFile(fileName, FBytes);
}

void TImageDlgFrm::ClearClick()
{
    FBytes = QByteArray();
    FPicture = QImage();
    FSourceSize = QSize();
    ShowPicture();
}

void TImageDlgFrm::OkClick()
{
    // After a clear the check receives a null image, so it must cope with one.
    if (!FCheck || FCheck(FPicture))
        accept();
}
