#pragma once
#include <QByteArray>
#include <QDialog>
#include <QImage>
#include <QString>
#include <functional>
#include <memory>

namespace Ui {
class TImageDlgFrm;
}

// Reading and writing the picture files the user chose.
namespace PictureDialogs {
// The file's bytes; the platform's error text is thrown as AgencyError.
QByteArray ReadFile(const QString& fileName);
void WriteFile(const QString& fileName, const QByteArray& bytes);
// The picture format of a file: its extension in lower case, with the dot.
QString ExtOf(const QString& fileName);
}  // namespace PictureDialogs

// Shows one picture at full size ("图像"), where it can be replaced from a
// file, written to a file or cleared. The picture is kept as its file bytes
// with the format beside them, so what is stored is exactly what was loaded.
class TImageDlgFrm : public QDialog {
    Q_OBJECT
public:
    static const QString FileFilter;  // the JPEG filter of "载入" and "输出"

    explicit TImageDlgFrm(QWidget* parent = nullptr);
    ~TImageDlgFrm() override;

    // Decodes and shows the picture; false (with the reason) when it cannot
    // be shown, the dialog then holds no picture.
    bool SetPicture(const QByteArray& bytes, const QString& ext, QString* error = nullptr);
    // The decoded picture; null after "清除".
    QImage Picture() const { return FPicture; }
    // The picture's own size (a huge JPEG is shown reduced).
    QSize SourceSize() const { return FSourceSize; }
    // The file bytes; null after "清除".
    QByteArray Bytes() const { return FBytes; }
    QString Ext() const { return FExt; }

    // Decides whether "确定" closes the dialog with OK; a refusal keeps it open.
    void SetCheck(std::function<bool(const QImage& picture)> check) { FCheck = std::move(check); }

    void LoadClick();
    void SaveClick();
    void ClearClick();
    void OkClick();

    // The form's size for a picture: 30 wider than the picture when it is
    // narrower, 100 taller than it when its height less 50 is below the
    // picture's, but never more than room (the screen's free area less the
    // window frame); the scroll box shows the rest.
    static QSize FittedSize(const QSize& current, const QSize& picture, const QSize& room);
    // Room for the form on its screen, frame allowed for.
    QSize ScreenRoom() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void keepOnScreen();
    bool Take(const QByteArray& bytes, const QString& ext, QString* error);
    void ShowPicture();

    std::unique_ptr<Ui::TImageDlgFrm> ui;
    QByteArray FBytes;
    QString FExt;
    QImage FPicture;
    QSize FSourceSize;
    std::function<bool(const QImage&)> FCheck;
};
