#pragma once
#include <QDate>
#include <string>

#include "data/registerset.h"

// What the house search looks for. A member at its default adds nothing.
struct THouseCriteria {
    QString DealType = QStringLiteral("全部");  // "出售", "出租", "租售"; anything else: all
    QString District;
    QString Place;
    QString HouseName;  // contains; Latin letters alone also match the initials
    QString Address;    // contains; Latin letters alone also match the initials
    int Room = -1;
    int Hall = -1;
    int Bath = -1;
    int Balcony = -1;
    bool CanSettle = false;
    QString CanSchool;  // contains
    int FundFrom = -1;  // 10,000 yuan
    int FundTo = -1;
    int RentFrom = -1;  // yuan
    int RentTo = -1;
    int FloorFrom = -5;  // -4 still bounds basements; -5 and below mean none
    int FloorTo = -1;
    int AreaFrom = -1;
    int AreaTo = -1;
    QString HouseType;
    QString RightProp;
    QString Billman;
    QDate BillFrom;  // invalid: not given
    QDate BillTo;
    QString Note;  // contains
    QString Code;  // contains
    QString State;
    int BuildYearFrom = -1;
    QString Broker;  // Latin letters alone also match the initials
    QString ComeFrom;
    QString VisitHandman;
    QDate VisitFrom;  // governs both visit bounds
    QDate VisitTo;
    int ShopId = -1;
    QString PropNo;   // contains
    QString Linkman;  // contains
    QString LinkTel;  // contains
    QString Purpose;
    QString Keys;
    QString City;
};

// The house table: field objects, display texts and every statement that
// reads or writes houses. Id, IsRecycle, ShopId (with ShopName), Broker,
// saving, the recycle box and the watch marks come from TRegisterSet.
class THouseSet : public TRegisterSet {
    Q_OBJECT
public:
    explicit THouseSet(QObject* owner = nullptr);

    TField* CityFld;
    TField* DistrictFld;
    TField* PlaceFld;
    TField* AddressFld;
    TField* HouseNameFld;
    TField* SeatFld;
    TField* FloorFld;
    TField* FloorBFld;
    TField* FloorCountFld;
    TField* FloorCalcFld;
    TField* DoorNoFld;
    TField* HouseTypeFld;
    TField* PurposeFld;
    TField* DirectionFld;
    TField* DecorationFld;
    TField* BuildYearFld;
    TField* BuildMonthFld;
    TField* BuildDateCalcFld;
    TField* KeysFld;
    TField* RightPropFld;
    TField* PropNoFld;
    TField* BurgageFld;
    TField* CanSettleFld;
    TField* ShareAreaFld;
    TField* NoteFld;
    TField* RoomFld;
    TField* HallFld;
    TField* BathFld;
    TField* BalconyFld;
    TField* RoomTypeCalcFld;
    TField* StairsFld;
    TField* DoorFld;
    TField* DoorCalcFld;
    TField* BuildAreaFld;
    TField* AreaNoteFld;
    TField* OtherAreaFld;
    TField* AreaCalcFld;
    TField* MgrFundFld;
    TField* MgrFundUnitFld;
    TField* MgrFundCalcFld;
    TField* DealTypeFld;
    TField* FundFld;
    TField* PriceFld;
    TField* BasePriceFld;
    TField* RentFundFld;
    TField* RentFundUnitFld;
    TField* RentFundCalcFld;
    TField* RentBasePriceFld;
    TField* DealNoteFld;
    TField* LinkmanFld;
    TField* LinkTelFld;
    TField* LinkNoteFld;
    TField* DecorationsFld;
    TField* DecorateYearFld;
    TField* DecorateMonthFld;
    TField* DecorateDateCalcFld;
    TField* OutWallFld;
    TField* InnerWallFld;
    TField* FloorBoardFld;
    TField* WinDoorFld;
    TField* UtilitiesFld;
    TField* HomeWiringsFld;
    TField* FurnituresFld;
    TField* CanSchoolFld;
    TField* HospitalsFld;
    TField* MarketsFld;
    TField* TrafficsFld;
    TField* BillmanFld;
    TField* BillTimeFld;
    TField* StateFld;
    TField* AddorFld;
    TField* AddTimeFld;
    TField* ComeFromFld;
    TField* ImagexFld;
    TField* HouseNamePyFld;  // pinyin initials
    TField* AddressPyFld;

private:
    template <class Out>
    bool calcText(const TField* field, int phys, Out& out) const;

public:
    // The display text of a calculated field for one physical row.
    virtual QVariant CalcFields(const TField* field, int phys) const;
    // The same text of this set's calculations as UTF-8 appended to out, for
    // exports; false (out as it was) where it needs the QString form. A
    // subclass that changes one of these texts overrides both.
    virtual bool CalcFieldsUtf8(const TField* field, int phys, std::string& out) const;

    int Find(const THouseCriteria& c);
    // Fund1 and Fund2 in yuan.
    int MatchForClient(int room1, int room2, double area1, double area2, double fund1, double fund2);
    // True (after telling the user) when another house has this address;
    // an empty text matches a stored Null as well as '', a zero floor a Null.
    bool CheckDuplicate(const QString& houseName, const QString& seat, int floor, int floorB, const QString& doorNo,
                        int ownId);
    // Deletes the current house and all its detail rows for good.
    void Drop();

private:
    TField* m_buildYearOutwallFld;
};
