#pragma once
#include <QDateTime>
#include <QString>
#include <memory>

#include "core/money.h"
#include "workspace/editors/veditor.h"

namespace Ui {
class THouseEditorFrm;
}
class TOptions;
class QLineEdit;

// The dialog in which a house is registered or changed. Passive: the caller
// fills the properties, shows it and reads them back after OK. Numbers read
// through the boxes' typed accessors, so a non-numeric text fails on read
// with the conversion message and everything typed stays in the dialog.
// DealType clears the sale and rent boxes: set it before the prices.
class THouseEditorFrm : public TvEditorFrm {
    Q_OBJECT
    Q_PROPERTY(QString Code READ Code WRITE SetCode)
    Q_PROPERTY(QString Billman READ Billman WRITE SetBillman)
    Q_PROPERTY(QString Broker READ Broker WRITE SetBroker)
    Q_PROPERTY(QString HouseName READ HouseName WRITE SetHouseName)
    Q_PROPERTY(QString Address READ Address WRITE SetAddress)
    Q_PROPERTY(QString Seat READ Seat WRITE SetSeat)
    Q_PROPERTY(QString Stairs READ Stairs WRITE SetStairs)
    Q_PROPERTY(QString Door READ Door WRITE SetDoor)
    Q_PROPERTY(QString OtherArea READ OtherArea WRITE SetOtherArea)
    Q_PROPERTY(QString PropNo READ PropNo WRITE SetPropNo)
    Q_PROPERTY(QString DealNote READ DealNote WRITE SetDealNote)
    Q_PROPERTY(QString Decorations READ Decorations WRITE SetDecorations)
    Q_PROPERTY(QString Utilities READ Utilities WRITE SetUtilities)
    Q_PROPERTY(QString HomeWirings READ HomeWirings WRITE SetHomeWirings)
    Q_PROPERTY(QString Furnitures READ Furnitures WRITE SetFurnitures)
    Q_PROPERTY(QString Markets READ Markets WRITE SetMarkets)
    Q_PROPERTY(QString Hospitals READ Hospitals WRITE SetHospitals)
    Q_PROPERTY(QString Traffics READ Traffics WRITE SetTraffics)
    Q_PROPERTY(QString State READ State WRITE SetState)
    Q_PROPERTY(QString ComeFrom READ ComeFrom WRITE SetComeFrom)
    Q_PROPERTY(QString City READ City WRITE SetCity)
    Q_PROPERTY(QString District READ District WRITE SetDistrict)
    Q_PROPERTY(QString Place READ Place WRITE SetPlace)
    Q_PROPERTY(QString HouseType READ HouseType WRITE SetHouseType)
    Q_PROPERTY(QString Purpose READ Purpose WRITE SetPurpose)
    Q_PROPERTY(QString Direction READ Direction WRITE SetDirection)
    Q_PROPERTY(QString RightProp READ RightProp WRITE SetRightProp)
    Q_PROPERTY(QString Burgage READ Burgage WRITE SetBurgage)
    Q_PROPERTY(QString Keys READ Keys WRITE SetKeys)
    Q_PROPERTY(QString MgrFundUnit READ MgrFundUnit WRITE SetMgrFundUnit)
    Q_PROPERTY(QString RentFundUnit READ RentFundUnit WRITE SetRentFundUnit)
    Q_PROPERTY(QString Decoration READ Decoration WRITE SetDecoration)
    Q_PROPERTY(QString OutWall READ OutWall WRITE SetOutWall)
    Q_PROPERTY(QString InnerWall READ InnerWall WRITE SetInnerWall)
    Q_PROPERTY(QString FloorBoard READ FloorBoard WRITE SetFloorBoard)
    Q_PROPERTY(QString WinDoor READ WinDoor WRITE SetWinDoor)
    Q_PROPERTY(QString CanSchool READ CanSchool WRITE SetCanSchool)
    Q_PROPERTY(QString CanSettle READ CanSettle WRITE SetCanSettle)
    Q_PROPERTY(int Floor READ Floor WRITE SetFloor)
    Q_PROPERTY(int FloorB READ FloorB WRITE SetFloorB)
    Q_PROPERTY(int FloorCount READ FloorCount WRITE SetFloorCount)
    Q_PROPERTY(int Room READ Room WRITE SetRoom)
    Q_PROPERTY(int Hall READ Hall WRITE SetHall)
    Q_PROPERTY(int Bath READ Bath WRITE SetBath)
    Q_PROPERTY(int Balcony READ Balcony WRITE SetBalcony)
    Q_PROPERTY(int BuildYear READ BuildYear WRITE SetBuildYear)
    Q_PROPERTY(int BuildMonth READ BuildMonth WRITE SetBuildMonth)
    Q_PROPERTY(int DecorateYear READ DecorateYear WRITE SetDecorateYear)
    Q_PROPERTY(int DecorateMonth READ DecorateMonth WRITE SetDecorateMonth)
    Q_PROPERTY(double BuildArea READ BuildArea WRITE SetBuildArea)
    Q_PROPERTY(Money MgrFund READ MgrFund WRITE SetMgrFund)
    Q_PROPERTY(Money Fund READ Fund WRITE SetFund)
    Q_PROPERTY(Money Price READ Price WRITE SetPrice)
    Q_PROPERTY(Money RentFund READ RentFund WRITE SetRentFund)
    Q_PROPERTY(QString DoorNo READ DoorNo WRITE SetDoorNo)
    Q_PROPERTY(QString Linkman READ Linkman WRITE SetLinkman)
    Q_PROPERTY(QString LinkTel READ LinkTel WRITE SetLinkTel)
    Q_PROPERTY(QString LinkNote READ LinkNote WRITE SetLinkNote)
    Q_PROPERTY(QString BasePrice READ BasePrice WRITE SetBasePrice)
    Q_PROPERTY(QString RentBasePrice READ RentBasePrice WRITE SetRentBasePrice)
    Q_PROPERTY(QString Note READ Note WRITE SetNote)
    Q_PROPERTY(QString DealType READ DealType WRITE SetDealType)
    Q_PROPERTY(QDateTime BillTime READ BillTime WRITE SetBillTime)
public:
    // Without options the option lists are read here once.
    explicit THouseEditorFrm(TOptions* options = nullptr, QWidget* parent = nullptr);
    ~THouseEditorFrm() override;

    QString Code() const;
    void SetCode(const QString& v);
    QString Billman() const;
    void SetBillman(const QString& v);
    QString Broker() const;
    void SetBroker(const QString& v);
    QString HouseName() const;
    void SetHouseName(const QString& v);
    QString Address() const;
    void SetAddress(const QString& v);
    QString Seat() const;
    void SetSeat(const QString& v);
    QString Stairs() const;
    void SetStairs(const QString& v);
    QString Door() const;
    void SetDoor(const QString& v);
    QString OtherArea() const;
    void SetOtherArea(const QString& v);
    QString PropNo() const;
    void SetPropNo(const QString& v);
    QString DealNote() const;
    void SetDealNote(const QString& v);
    QString Decorations() const;
    void SetDecorations(const QString& v);
    QString Utilities() const;
    void SetUtilities(const QString& v);
    QString HomeWirings() const;
    void SetHomeWirings(const QString& v);
    QString Furnitures() const;
    void SetFurnitures(const QString& v);
    QString Markets() const;
    void SetMarkets(const QString& v);
    QString Hospitals() const;
    void SetHospitals(const QString& v);
    QString Traffics() const;
    void SetTraffics(const QString& v);
    QString State() const;
    void SetState(const QString& v);
    QString ComeFrom() const;
    void SetComeFrom(const QString& v);
    QString City() const;
    void SetCity(const QString& v);
    QString District() const;
    void SetDistrict(const QString& v);
    QString Place() const;
    void SetPlace(const QString& v);
    QString HouseType() const;
    void SetHouseType(const QString& v);
    QString Purpose() const;
    void SetPurpose(const QString& v);
    QString Direction() const;
    void SetDirection(const QString& v);
    QString RightProp() const;
    void SetRightProp(const QString& v);
    QString Burgage() const;
    void SetBurgage(const QString& v);
    QString Keys() const;
    void SetKeys(const QString& v);
    QString MgrFundUnit() const;
    void SetMgrFundUnit(const QString& v);
    QString RentFundUnit() const;
    void SetRentFundUnit(const QString& v);
    QString Decoration() const;
    void SetDecoration(const QString& v);
    QString OutWall() const;
    void SetOutWall(const QString& v);
    QString InnerWall() const;
    void SetInnerWall(const QString& v);
    QString FloorBoard() const;
    void SetFloorBoard(const QString& v);
    QString WinDoor() const;
    void SetWinDoor(const QString& v);
    QString CanSchool() const;
    void SetCanSchool(const QString& v);
    QString CanSettle() const;
    void SetCanSettle(const QString& v);
    int Floor() const;
    void SetFloor(int v);
    int FloorB() const;
    void SetFloorB(int v);
    int FloorCount() const;
    void SetFloorCount(int v);
    int Room() const;
    void SetRoom(int v);
    int Hall() const;
    void SetHall(int v);
    int Bath() const;
    void SetBath(int v);
    int Balcony() const;
    void SetBalcony(int v);
    int BuildYear() const;
    void SetBuildYear(int v);
    int BuildMonth() const;
    void SetBuildMonth(int v);
    int DecorateYear() const;
    void SetDecorateYear(int v);
    int DecorateMonth() const;
    void SetDecorateMonth(int v);
    double BuildArea() const;
    void SetBuildArea(double v);
    Money MgrFund() const;
    void SetMgrFund(Money v);
    Money Fund() const;
    void SetFund(Money v);
    Money Price() const;
    void SetPrice(Money v);
    Money RentFund() const;
    void SetRentFund(Money v);
    QString BasePrice() const;
    void SetBasePrice(const QString& v);
    QString RentBasePrice() const;
    void SetRentBasePrice(const QString& v);
    QString Note() const;
    void SetNote(const QString& v);
    QString DealType() const;
    void SetDealType(const QString& v);
    QDateTime BillTime() const;
    void SetBillTime(const QDateTime& v);

    // The sale and rent switches, the price helpers and the facility pickers.
    void cbSale1Click();
    void cbRent1Click();
    void edtFund1DblClick();
    void edtPrice1DblClick();
    void PickFacility(QLineEdit* box, int optionList);

protected:
    bool canClose() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Besides the masked boxes, the title-deed number.
    QWidget* confidentialBox(const QString& property) const override;

private:
    void fillLists();
    void limitLengths();
    std::unique_ptr<Ui::THouseEditorFrm> ui;
    std::unique_ptr<TOptions> m_ownOptions;
    TOptions* m_options;
    QString m_basePrice, m_rentBasePrice;
};
