/*
 * Describes the client table to the record set and runs its searches. The constructor declares the
 * stored columns, three calculated range texts and the initials of two names. Find builds its
 * statement from the criteria that are given, while MatchForHouse runs a fixed one that looks for
 * clients whose ranges hold a given house; both leave out recycled rows. CalcFields makes the
 * range texts from the stored bounds of one physical row.
 */
#include "data/clientset.h"

#include "core/utils.h"
#include "data/shopset.h"

TClientSet::TClientSet(QObject* owner)
    : TRegisterSet(owner, QStringLiteral("client"), QStringLiteral("ClientId"),
                   {"clientattention", "clientvisits", "clientchanges", "clienttel"})
{
    using K = TFieldKind;
    auto text = [this](const char* name, int size, const QString& label) {
        return AddField(K::WideString, QString::fromLatin1(name), size, true, label);
    };
    // The calculations read only the row: exports may make them off the interface thread.
    auto calc = [this](TField** slot, const char* name, const QString& label) {
        // The lambda keeps the address of the member, not its value, because the member is
        // assigned only after calc returns. When a cell is computed later, *slot is the finished
        // field that CalcFields compares with.
        TField* f = AddCalcField(K::WideString, QString::fromLatin1(name), 20, true, label,
                                 [this, slot](int phys) { return CalcFields(*slot, phys); });
        f->SetThreadSafeText(true);
        return f;
    };

    IdFld = AddField(K::Integer, "Id", -1, true, "Id");
    IsRecycleFld = AddField(K::Boolean, "IsRecycle", -1, false, "IsRecycle");
    CodeFld = text("Code", 20, "编号");
    ShopIdFld = TShopIdFld::Create(m_ds, &ShopNameFld);
    LinkmanFld = text("Linkman", 20, "客户姓名");
    LinkTelFld = text("LinkTel", 100, "联系电话");
    SexFld = text("Sex", 10, "性别");
    IdCodeFld = text("IdCode", 20, "身份证号");
    LinkNoteFld = AddField(K::Memo, "LinkNote", -1, true, "联系备注");
    AddressFld = text("Address", 50, "地址");
    IndustryFld = text("Industry", 20, "从事行业");
    DealTypeFld = text("DealType", 20, "类型");
    Room1Fld = AddField(K::Integer, "Room1", -1, true, "室1");
    Room2Fld = AddField(K::Integer, "Room2", -1, true, "室2");
    Area1Fld = AddField(K::Float, "Area1", -1, true, "面积1");
    Area2Fld = AddField(K::Float, "Area2", -1, true, "面积2");
    Fund1Fld = AddField(K::Float, "Fund1", -1, true, "价格1");
    Fund2Fld = AddField(K::Float, "Fund2", -1, true, "价格2");
    HouseNameFld = text("HouseName", 50, "楼盘");
    PlaceFld = text("Place", 50, "地段");
    CityFld = text("City", 30, "城市");
    DistrictFld = text("District", 20, "区域");
    HouseTypeFld = text("HouseType", 20, "物业类型");
    PurposeFld = text("Purpose", 20, "用途");
    DirectionFld = text("Direction", 20, "朝向");
    DecorationFld = text("Decoration", 20, "装修");
    RoomCircumFld = text("RoomCircum", 100, "配置");
    LiveCircumFld = text("LiveCircum", 100, "设施");
    NoteFld = AddField(K::Memo, "Note", -1, true, "备注");
    AddorFld = text("Addor", 20, "录入人");
    AddTimeFld = AddField(K::DateTime, "AddTime", -1, true, "录入时间");
    StateFld = text("State", 20, "状态");
    ComeFromFld = text("ComeFrom", 20, "来源");
    BillmanFld = text("Billman", 20, "登记人");
    BillTimeFld = AddField(K::DateTime, "BillTime", -1, true, "登记日期");
    BrokerFld = text("Broker", 20, "经纪人");
    RoomCalcFld = calc(&RoomCalcFld, "RoomCalc", "[户型]");
    AreaCalcFld = calc(&AreaCalcFld, "AreaCalc", "[面积]");
    PriceCalcFld = calc(&PriceCalcFld, "PriceCalc", "[价格]");
    // Both calls take a field pointer by value, so they must come after LinkmanFld and BrokerFld
    // have been assigned.
    LinkmanPyFld = addInitials(LinkmanFld);
    BrokerPyFld = addInitials(BrokerFld);

    setWrittenColumns({AddTimeFld});
}

// Chooses the pair of bounds by comparing field pointers; any other field gives an invalid
// QVariant. Values are read at the given physical row, so the current record plays no part.
QVariant TClientSet::CalcFields(const TField* field, int phys) const
{
    // General number format; Null reads as 0.
    auto num = [phys](const TField* f) { return QString::number(VarToFloat(f->ValueAtPhys(phys)), 'g', 15); };
    // Room1 2 and Room2 3 give "2 - 3室". With 15 significant digits a price of 1500000 is written
    // out in full, where six would give 1.5e+06. Two Null bounds show as "0 - 0元".
    auto range = [&](const TField* low, const TField* high, const QString& unit) {
        return num(low) + QStringLiteral(" - ") + num(high) + unit;
    };
    if (field == RoomCalcFld)
        return range(Room1Fld, Room2Fld, QStringLiteral("室"));
    if (field == AreaCalcFld)
        return range(Area1Fld, Area2Fld, QStringLiteral("平方"));
    if (field == PriceCalcFld)
        return range(Fund1Fld, Fund2Fld, QStringLiteral("元"));
    return {};
}

int TClientSet::OpenEmpty()
{
    // The condition 1=2 holds for no row, so the query yields the columns without any records.
    return Query(QStringLiteral("select * from client where 1=2"));
}

// Each given criterion narrows the result further. The abs in the base condition makes a recycle
// flag of 1 and one of -1 count alike; a Null flag fails the test, so such a row is not found.
int TClientSet::Find(const TClientCriteria& c)
{
    TWhere w(QStringLiteral("select * from client where abs(IsRecycle)=0"));
    // The client's range low..high holds the value.
    auto within = [&w](const QString& low, const QString& high, const QString& name, const QVariant& value) {
        // One bound value serves both comparisons. Rooms 3 gives "Room1<=:Rooms and
        // Room2>=:Rooms", which finds a client wanting 2 to 4 rooms and also one wanting exactly
        // 3. A client with a Null bound is not found.
        w.add(QStringLiteral("%1<=:%3 and %2>=:%3").arg(low, high, name), name, value);
    };

    if (c.DealType == QStringLiteral("求购") || c.DealType == QStringLiteral("求租"))
        w.equals(QStringLiteral("DealType"), c.DealType);
    // Negative means not given, so 0 is a real value to search for and must not be treated as
    // missing.
    if (c.Rooms >= 0)
        within("Room1", "Room2", "Rooms", c.Rooms);
    if (c.Area > -1)
        within("Area1", "Area2", "Area", c.Area);
    if (c.Price > -1)
        within("Fund1", "Fund2", "Price", MoneyParam(c.Price));
    // The dates enter the text as literals made by the database object, so they use append, which
    // binds no parameter.
    if (c.BillFrom.isValid())
        w.append(QStringLiteral(" and BillTime>=") + Database().DateLiteral(c.BillFrom));
    if (c.BillTo.isValid())
        w.append(QStringLiteral(" and BillTime<=") + Database().DateLiteral(c.BillTo));
    w.containsOrInitials(QStringLiteral("Linkman"), c.Linkman);
    w.contains(QStringLiteral("LinkTel"), c.LinkTel);
    w.contains(QStringLiteral("HouseName"), c.HouseName);
    w.contains(QStringLiteral("Purpose"), c.Purpose);
    w.contains(QStringLiteral("Address"), c.Address);
    w.contains(QStringLiteral("Place"), c.Place);
    w.contains(QStringLiteral("State"), c.State);
    w.contains(QStringLiteral("Code"), c.Code);
    w.equals(QStringLiteral("ComeFrom"), c.ComeFrom);
    w.equals(QStringLiteral("Billman"), c.Billman);
    w.equalsOrInitials(QStringLiteral("Broker"), c.Broker);
    w.contains(QStringLiteral("Note"), c.Note);
    w.contains(QStringLiteral("District"), c.District);
    w.equals(QStringLiteral("City"), c.City);
    return w.open(*this, QStringLiteral("order by Id desc"));
}

// The house gives single values and the client's ranges must hold them, ends included. Room and
// area must both fit, but for money one fit is enough, as sale price and rent are both tried
// against Fund1..Fund2: a client with 2000 to 3000 is found for a rent of 2500 whatever the sale
// price.
int TClientSet::MatchForHouse(int room, double area, double salePrice, double rent)
{
    const double sale = MoneyParam(salePrice), monthly = MoneyParam(rent);
    return Query(QStringLiteral("select * from client where abs(IsRecycle)=0 and Room1<=:Room1 and Room2>=:Room2 and "
                                "Area1<=:Area1 and Area2>=:Area2 and ((Fund1<=:Fund1 and Fund2>=:Fund2) or "
                                "(Fund1<=:RentFund1 and Fund2>=:RentFund2))"),
                 {{"Room1", room},
                  {"Room2", room},
                  {"Area1", area},
                  {"Area2", area},
                  {"Fund1", sale},
                  {"Fund2", sale},
                  {"RentFund1", monthly},
                  {"RentFund2", monthly}});
}

bool TClientSet::Drop()
{
    return dropCurrent();
}
