#pragma once
#include <QDate>
#include <QString>
#include <memory>

#include "core/money.h"
#include "workspace/editors/veditor.h"

namespace Ui {
class TClientEditorFrm;
}

// The modal editor of one client. Passive: the caller fills the properties,
// shows it, and reads them back after OK. Name, telephone and contact note
// are confidential and masked.
class TClientEditorFrm : public TvEditorFrm {
    Q_OBJECT
public:
    explicit TClientEditorFrm(QWidget* parent = nullptr);
    ~TClientEditorFrm() override;

    QString Code() const;
    void SetCode(const QString& v);
    QString State() const;
    void SetState(const QString& v);
    QString ComeFrom() const;
    void SetComeFrom(const QString& v);
    QString Billman() const;
    void SetBillman(const QString& v);
    // Read as a date; text that is no date raises the conversion message.
    QDate BillTime() const;
    void SetBillTime(const QDate& v);
    QString Broker() const;
    void SetBroker(const QString& v);
    QString Sex() const;
    void SetSex(const QString& v);
    QString IdCode() const;
    void SetIdCode(const QString& v);
    QString Address() const;
    void SetAddress(const QString& v);
    QString Industry() const;
    void SetIndustry(const QString& v);
    // "求购" or "求租"; any other value written selects "求租".
    QString DealType() const;
    void SetDealType(const QString& v);
    int Room1() const;
    void SetRoom1(int v);
    int Room2() const;
    void SetRoom2(int v);
    double Area1() const;
    void SetArea1(double v);
    double Area2() const;
    void SetArea2(double v);
    Money Fund1() const;
    void SetFund1(Money v);
    Money Fund2() const;
    void SetFund2(Money v);
    QString HouseName() const;
    void SetHouseName(const QString& v);
    QString Place() const;
    void SetPlace(const QString& v);
    QString City() const;
    void SetCity(const QString& v);
    QString District() const;
    void SetDistrict(const QString& v);
    QString HouseType() const;
    void SetHouseType(const QString& v);
    QString Purpose() const;
    void SetPurpose(const QString& v);
    QString Direction() const;
    void SetDirection(const QString& v);
    QString Decoration() const;
    void SetDecoration(const QString& v);
    QString RoomCircum() const;
    void SetRoomCircum(const QString& v);
    QString LiveCircum() const;
    void SetLiveCircum(const QString& v);
    QString Note() const;
    void SetNote(const QString& v);

    static inline const QString kRequiredText = QStringLiteral("客户姓名、联系电话、性别、区域为必填项.");

protected:
    bool canClose() override;
    // Besides the masked boxes, the identity number and the address.
    QWidget* confidentialBox(const QString& property) const override;

private:
    std::unique_ptr<Ui::TClientEditorFrm> ui;
};
