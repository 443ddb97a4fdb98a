/*
 * Declares the client editor as a set of Qt properties laid over the widgets of its form. The
 * class keeps no copy of the values: a getter converts what the box holds at that moment, so it
 * has to be called while the editor still exists. Linkman, LinkTel and LinkNote are listed among
 * the properties here, but their methods come from the base class, which also handles the masking.
 * An override of canClose adds the check for required entries.
 */
#pragma once
#include <QDate>
#include <QString>
#include <memory>

#include "core/money.h"
#include "workspace/editors/veditor.h"

class TOptions;

namespace Ui {
class TClientEditorFrm;
}

// The modal editor of one client. Passive: the caller fills the properties,
// shows it, and reads them back after OK. Name, telephone and contact note
// are confidential and masked.
class TClientEditorFrm : public TvEditorFrm {
    Q_OBJECT
    Q_PROPERTY(QString Code READ Code WRITE SetCode)
    Q_PROPERTY(QString State READ State WRITE SetState)
    Q_PROPERTY(QString ComeFrom READ ComeFrom WRITE SetComeFrom)
    Q_PROPERTY(QString Billman READ Billman WRITE SetBillman)
    Q_PROPERTY(QDate BillTime READ BillTime WRITE SetBillTime)
    Q_PROPERTY(QString Broker READ Broker WRITE SetBroker)
    Q_PROPERTY(QString Linkman READ Linkman WRITE SetLinkman)
    Q_PROPERTY(QString LinkTel READ LinkTel WRITE SetLinkTel)
    Q_PROPERTY(QString LinkNote READ LinkNote WRITE SetLinkNote)
    Q_PROPERTY(QString Sex READ Sex WRITE SetSex)
    Q_PROPERTY(QString IdCode READ IdCode WRITE SetIdCode)
    Q_PROPERTY(QString Address READ Address WRITE SetAddress)
    Q_PROPERTY(QString Industry READ Industry WRITE SetIndustry)
    Q_PROPERTY(QString DealType READ DealType WRITE SetDealType)
    Q_PROPERTY(int Room1 READ Room1 WRITE SetRoom1)
    Q_PROPERTY(int Room2 READ Room2 WRITE SetRoom2)
    Q_PROPERTY(double Area1 READ Area1 WRITE SetArea1)
    Q_PROPERTY(double Area2 READ Area2 WRITE SetArea2)
    Q_PROPERTY(Money Fund1 READ Fund1 WRITE SetFund1)
    Q_PROPERTY(Money Fund2 READ Fund2 WRITE SetFund2)
    Q_PROPERTY(QString HouseName READ HouseName WRITE SetHouseName)
    Q_PROPERTY(QString Place READ Place WRITE SetPlace)
    Q_PROPERTY(QString City READ City WRITE SetCity)
    Q_PROPERTY(QString District READ District WRITE SetDistrict)
    Q_PROPERTY(QString HouseType READ HouseType WRITE SetHouseType)
    Q_PROPERTY(QString Purpose READ Purpose WRITE SetPurpose)
    Q_PROPERTY(QString Direction READ Direction WRITE SetDirection)
    Q_PROPERTY(QString Decoration READ Decoration WRITE SetDecoration)
    Q_PROPERTY(QString RoomCircum READ RoomCircum WRITE SetRoomCircum)
    Q_PROPERTY(QString LiveCircum READ LiveCircum WRITE SetLiveCircum)
    Q_PROPERTY(QString Note READ Note WRITE SetNote)
public:
    // options: the program's shared option lists; without them the editor reads its own.
    explicit TClientEditorFrm(TOptions* options = nullptr, QWidget* parent = nullptr);
    // Defined in the source file, where the Ui type is complete; with the forward declaration
    // alone unique_ptr could not delete it.
    ~TClientEditorFrm() override;

    QString Code() const;
    void SetCode(const QString& v);
    // Like the other combo properties this exchanges the shown text, not a position in the option
    // list, so reordering a list does not change what a client's values mean.
    QString State() const;
    void SetState(const QString& v);
    QString ComeFrom() const;
    void SetComeFrom(const QString& v);
    QString Billman() const;
    void SetBillman(const QString& v);
    // Read as a date; text that is no date raises the conversion message.
    QDate BillTime() const;
    // Written as formatted text, which BillTime parses again on reading.
    void SetBillTime(const QDate& v);
    QString Broker() const;
    void SetBroker(const QString& v);
    // Empty in a new editor until set or chosen, and canClose refuses an empty one.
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
    // The value is compared with the button's caption exactly, so a blank or a different spelling
    // counts as another value.
    void SetDealType(const QString& v);
    int Room1() const;
    void SetRoom1(int v);
    int Room2() const;
    void SetRoom2(int v);
    double Area1() const;
    void SetArea1(double v);
    double Area2() const;
    void SetArea2(double v);
    // An empty box reads as a default Money, so a caller cannot tell "not entered" from a default
    // amount.
    Money Fund1() const;
    // A default Money empties the box instead of showing a figure.
    void SetFund1(Money v);
    Money Fund2() const;
    void SetFund2(Money v);
    QString HouseName() const;
    void SetHouseName(const QString& v);
    QString Place() const;
    void SetPlace(const QString& v);
    QString City() const;
    void SetCity(const QString& v);
    // Required by canClose, unlike City, which may stay empty.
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

    // Names the four entries that canClose tests; a change to that condition needs the same change
    // here.
    static inline const QString kRequiredText = QStringLiteral("客户姓名、联系电话、性别、区域为必填项.");

protected:
    // False means that a required entry is missing and the operator has been told so.
    bool canClose() override;
    // Besides the masked boxes, the identity number and the address.
    QWidget* confidentialBox(const QString& property) const override;

private:
    // Holds pointers to the widgets, while the widgets themselves belong to the form as its
    // children. It is destroyed before the base class deletes them, so nothing run from the base
    // destructor may use it.
    std::unique_ptr<Ui::TClientEditorFrm> ui;
};
