#pragma once
#include <QDialog>
#include <QString>
#include <memory>

namespace Ui {
class TShopEditorFrm;
}

// The shop editor ("分店"): one box per value of a shop, all empty at
// first. OK is refused while the shop has no name.
class TShopEditorFrm : public QDialog {
    Q_OBJECT
public:
    explicit TShopEditorFrm(QWidget* parent = nullptr);
    ~TShopEditorFrm() override;

    static inline const QString NoNameText = QStringLiteral("分店名称不能为空");

    QString ShopName() const;
    void SetShopName(const QString& value);
    QString Manager() const;
    void SetManager(const QString& value);
    QString Tel() const;
    void SetTel(const QString& value);
    QString Fax() const;
    void SetFax(const QString& value);
    QString Address() const;
    void SetAddress(const QString& value);
    QString Zip() const;
    void SetZip(const QString& value);
    QString Profile() const;
    void SetProfile(const QString& value);

public Q_SLOTS:
    void OkBtnClick();

private:
    std::unique_ptr<Ui::TShopEditorFrm> ui;
};
