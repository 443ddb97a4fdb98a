#pragma once
#include <QDate>

#include "data/registerset.h"

// What the client search looks for. A member at its default adds nothing.
struct TClientCriteria {
    QString DealType = QStringLiteral("全部");  // "求购" or "求租"; anything else: all
    int Rooms = -1;                             // must lie within Room1..Room2
    double Area = -1;                           // within Area1..Area2
    double Price = -1;                          // yuan, within Fund1..Fund2
    QDate BillFrom;                             // invalid: not given
    QDate BillTo;
    QString Linkman;    // contains; Latin letters alone also match the initials
    QString LinkTel;    // contains
    QString HouseName;  // contains
    QString Purpose;    // contains
    QString Address;    // contains
    QString Place;      // contains: the wanted place
    QString State;      // contains
    QString Code;       // contains
    QString ComeFrom;
    QString Billman;
    QString Broker;    // Latin letters alone also match the initials
    QString Note;      // contains
    QString District;  // contains
    QString City;
};

// The client table: people looking for a house, described by ranges and
// wishes. Id, IsRecycle, ShopId (with ShopName), Broker, saving, the recycle
// box and the watch marks come from TRegisterSet.
class TClientSet : public TRegisterSet {
    Q_OBJECT
public:
    explicit TClientSet(QObject* owner = nullptr);

    TField* LinkmanFld;
    TField* LinkTelFld;
    TField* SexFld;
    TField* IdCodeFld;
    TField* LinkNoteFld;
    TField* AddressFld;
    TField* IndustryFld;
    TField* DealTypeFld;
    TField* Room1Fld;
    TField* Room2Fld;
    TField* Area1Fld;
    TField* Area2Fld;
    TField* Fund1Fld;
    TField* Fund2Fld;
    TField* HouseNameFld;
    TField* PlaceFld;
    TField* CityFld;
    TField* DistrictFld;
    TField* HouseTypeFld;
    TField* PurposeFld;
    TField* DirectionFld;
    TField* DecorationFld;
    TField* RoomCircumFld;
    TField* LiveCircumFld;
    TField* NoteFld;
    TField* AddorFld;
    TField* AddTimeFld;
    TField* StateFld;
    TField* ComeFromFld;
    TField* BillmanFld;
    TField* BillTimeFld;
    TField* RoomCalcFld;
    TField* AreaCalcFld;
    TField* PriceCalcFld;
    TField* LinkmanPyFld;  // pinyin initials

    // The display text of a calculated field for one physical row.
    virtual QVariant CalcFields(const TField* field, int phys) const;

    // Clients leave a list only through Drop or SetRecycle.
    void DeleteCurrent() override {}

    int OpenEmpty();
    int Find(const TClientCriteria& c);
    // Sale price and rent in yuan.
    int MatchForHouse(int room, double area, double salePrice, double rent);
    // Deletes the current client and its detail rows; false when there is none.
    bool Drop();
};
