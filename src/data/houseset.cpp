/*
 * Defines the fields of table house, makes its calculated texts and runs the searches over it. The
 * constructor ties each calculated field to calcText, one set of rules that writes a QString for
 * CalcFields or UTF-8 bytes for CalcFieldsUtf8, reading the physical row it is given and not the
 * current one. Find and MatchForClient fill the set with houses whose IsRecycle is not set, while
 * CheckDuplicate asks the database directly and leaves the loaded rows alone.
 */
#include "data/houseset.h"

#include <QSqlQuery>
#include <cmath>

#include "core/dataset.h"
#include "core/messages.h"
#include "core/utf8.h"
#include "core/utils.h"
#include "data/shopset.h"

namespace {
// Rounds to the nearest whole number, halves away from zero: 2.5 gives 3 and -2.5 gives -3.
qlonglong wholeNumber(double v)
{
    return static_cast<qlonglong>(std::llround(v));
}

// A row's stored value read in place where it can be (no QVariant made):
// the calculations run for every row an export shows. A row being edited
// reads through the field as before.
int wholeAt(const TField* f, int phys)
{
    const TStoredCells cells(f);
    // Without readable cells, with a negative row or for a field of another kind the value goes
    // through a QVariant. In the direct path a Null reads as 0, which the calculations treat like
    // a missing number.
    if (!cells.Valid() || phys < 0 || f->Kind() != TFieldKind::Integer)
        return VarToInt(f->ValueAtPhys(phys));
    return cells.IsNull(phys) ? 0 : static_cast<int>(cells.Number(phys));
}

// The counterpart of wholeAt for Float fields; a field of another kind takes the QVariant path, so
// its cells are never read as a double.
double realAt(const TField* f, int phys)
{
    const TStoredCells cells(f);
    if (!cells.Valid() || phys < 0 || f->Kind() != TFieldKind::Float)
        return VarToFloat(f->ValueAtPhys(phys));
    return cells.IsNull(phys) ? 0.0 : cells.Real(phys);
}

QString textAt(const TField* f, int phys)
{
    const TStoredCells cells(f);
    const TFieldKind k = f->Kind();
    if (!cells.Valid() || phys < 0)
        return VarToStr(f->ValueAtPhys(phys));
    // A Null gives an empty text, so a missing value adds nothing to the calculation it is part
    // of.
    if (cells.IsNull(phys))
        return {};
    if (k == TFieldKind::Integer)
        return QString::number(static_cast<int>(cells.Number(phys)));
    if (k == TFieldKind::String || k == TFieldKind::WideString || k == TFieldKind::Memo)
        return cells.Text(phys).toString();
    // The remaining kinds, such as dates and floats, have no direct form here and are left to the
    // general conversion.
    return VarToStr(f->ValueAtPhys(phys));
}

// The two forms a calculation writes its text in. Each piece returns false
// where the form cannot make it; the QString form makes every piece.
class TQStringOut {
public:
    QString Text;
    bool Stored(const TField* f, int phys)
    {
        Text += textAt(f, phys);
        return true;
    }
    bool Shown(const TField* f, int phys)
    {
        // Takes the text as the field displays it, which can differ from the stored value that
        // Stored writes.
        Text += f->DisplayTextAtPhys(phys);
        return true;
    }
    void Number(qlonglong n) { Text += QString::number(n); }
    void Literal(QStringView s) { Text += s; }
    qsizetype Size() const { return Text.size(); }
    void Cut(qsizetype size) { Text.truncate(size); }
};

// Appends to a string of the caller that may already hold other text. Size and Cut therefore count
// from the start of that string, in bytes, and the string has to outlive this object.
class TUtf8Out {
public:
    explicit TUtf8Out(std::string& out) : m_out(out) {}
    // Text and whole numbers as textAt reads them; others are Qt's.
    bool Stored(const TField* f, int phys)
    {
        const TStoredCells cells(f);
        // A row that cannot be read in place is refused rather than converted; the QString form
        // covers that case.
        if (!cells.Valid() || phys < 0)
            return false;
        // A Null is a piece of no length and not a refusal, just as textAt returns an empty text
        // for it.
        if (cells.IsNull(phys))
            return true;
        switch (f->Kind()) {
        case TFieldKind::Integer:
            Utf8::AppendNumber(m_out, static_cast<int>(cells.Number(phys)));
            return true;
        case TFieldKind::String:
        case TFieldKind::WideString:
        case TFieldKind::Memo:
            // The answer of Append is passed on, so a text it turns down makes the whole
            // calculation return false.
            return Utf8::Append(m_out, cells.Text(phys));
        default:
            return false;
        }
    }
    // A float field's text, where it is its stored value.
    bool Shown(const TField* f, int phys)
    {
        const TStoredCells cells(f);
        // The stored number may stand for the shown text only when the field says that it shows
        // its stored value. Hidden fields and other kinds are refused, so that both forms give the
        // same text.
        if (!cells.Valid() || phys < 0 || f->Kind() != TFieldKind::Float || !f->ShowsStoredValue() || f->Hidden())
            return false;
        // A Null succeeds without writing anything; the number is appended only when there is one.
        return cells.IsNull(phys) || Utf8::AppendReal(m_out, cells.Real(phys));
    }
    void Number(qlonglong n) { Utf8::AppendNumber(m_out, n); }
    void Literal(QStringView s) { Utf8::Append(m_out, s); }
    size_t Size() const { return m_out.size(); }
    void Cut(size_t size) { m_out.resize(size); }

private:
    std::string& m_out;
};

// Writes only the parts above zero: 2015 and 3 give "2015年3月", 2015 and 0 give "2015年", 0 and 3
// give "3月", and two zeros give an empty text.
template <class Out>
void yearMonth(Out& out, int year, int month)
{
    if (year > 0) {
        out.Number(year);
        out.Literal(u"年");
    }
    if (month > 0) {
        out.Number(month);
        out.Literal(u"月");
    }
}
}  // namespace

THouseSet::THouseSet(QObject* owner)
    : TRegisterSet(owner, QStringLiteral("house"), QStringLiteral("HouseId"),
                   {"houseattention", "deals", "housechanges", "housevisits", "houseimages", "housetel"})
{
    using K = TFieldKind;
    auto text = [this](const char* name, int size, bool visible, const QString& label) {
        return AddField(K::WideString, QString::fromLatin1(name), size, visible, label);
    };
    auto integer = [this](const char* name, bool visible, const QString& label) {
        return AddField(K::Integer, QString::fromLatin1(name), -1, visible, label);
    };
    auto number = [this](const char* name, const QString& label) {
        return AddField(K::Float, QString::fromLatin1(name), -1, true, label);
    };
    // The calculations read only the row: exports may make them off the interface thread.
    auto calc = [this](TField** slot, const char* name, int size, const QString& label) {
        // The member that will hold the field is assigned only after calc has returned, so its
        // address is captured and read when a text is made. Capturing the member's value here
        // would keep an unset pointer.
        TField* f = AddCalcField(K::WideString, QString::fromLatin1(name), size, true, label,
                                 [this, slot](int phys) { return CalcFields(*slot, phys); });
        f->SetThreadSafeText(true);
        // The second way to the same text, straight into bytes. It may return false for a row,
        // while the function above makes the text in every case.
        f->SetUtf8Text([this, slot](int phys, std::string& out) { return CalcFieldsUtf8(*slot, phys, out); });
        return f;
    };

    IdFld = integer("Id", false, "Id");
    IsRecycleFld = AddField(K::Boolean, "IsRecycle", -1, false, "IsRecycle");
    ShopIdFld = TShopIdFld::Create(m_ds, &ShopNameFld);
    CodeFld = text("Code", 20, true, "编号");
    CityFld = text("City", 30, true, "城市");
    DistrictFld = text("District", 30, true, "区域");
    PlaceFld = text("Place", 30, true, "地块");
    AddressFld = text("Address", 50, true, "物业地址");
    HouseNameFld = text("HouseName", 30, true, "物业名称");
    SeatFld = text("Seat", 20, false, "幢/座");
    FloorFld = integer("Floor", true, "层次");
    FloorBFld = integer("FloorB", true, "层次B");
    FloorCountFld = integer("FloorCount", true, "总层数");
    // A label in square brackets marks a calculated field. Each one needs its own branch in
    // calcText, which compares the field pointers; without a branch the field has no value.
    FloorCalcFld = calc(&FloorCalcFld, "FloorStr", 30, "[楼层]");
    DoorNoFld = text("DoorNo", 30, true, "保密地址");
    HouseTypeFld = text("HouseType", 20, true, "物业类别");
    PurposeFld = text("Purpose", 20, true, "用途");
    DirectionFld = text("Direction", 20, true, "朝向");
    DecorationFld = text("Decoration", 20, true, "装修级别");
    BuildYearFld = integer("BuildYear", true, "建造年份");
    BuildMonthFld = integer("BuildMonth", true, "建成月份");
    BuildDateCalcFld = calc(&BuildDateCalcFld, "BuildDate", 20, "[建成年月]");
    m_buildYearOutwallFld = calc(&m_buildYearOutwallFld, "BuildYearOutwall", 20, "[年限]");
    KeysFld = text("Keys", 10, true, "钥匙");
    RightPropFld = text("RightProp", 20, true, "权属性质");
    PropNoFld = text("PropNo", 20, true, "产权证号");
    BurgageFld = text("Burgage", 20, true, "土地性质");
    CanSettleFld = text("CanSettle", 4, true, "落户");
    ShareAreaFld = integer("ShareArea", false, "公摊(%)");
    NoteFld = text("Note", 250, true, "备注");
    RoomFld = integer("Room", true, "室");
    HallFld = integer("Hall", true, "厅");
    BathFld = integer("Bath", true, "卫");
    BalconyFld = integer("Balcony", true, "阳台");
    RoomTypeCalcFld = calc(&RoomTypeCalcFld, "RoomTypeCalc", 20, "[户型]");
    StairsFld = text("Stairs", 10, true, "梯");
    DoorFld = text("Door", 10, true, "户");
    DoorCalcFld = calc(&DoorCalcFld, "DoorCalc", 20, "[梯户]");
    BuildAreaFld = number("BuildArea", "建筑面积");
    AreaNoteFld = text("AreaNote", 30, false, "面积备注");
    OtherAreaFld = text("OtherArea", 30, true, "附属面积");
    AreaCalcFld = calc(&AreaCalcFld, "AreaCalc", 30, "[面积]");
    MgrFundFld = number("MgrFund", "物业费金额");
    MgrFundUnitFld = text("MgrFundUnit", 20, true, "物业费单位");
    MgrFundCalcFld = calc(&MgrFundCalcFld, "MgrFundCalc", 20, "[物业费]");
    DealTypeFld = text("DealType", 10, true, "方式");
    // The sale price is kept in units of 10,000 yuan, unlike the amounts that MatchForClient
    // receives. The rent further down has no fixed unit in its label but a unit text of its own in
    // RentFundUnit.
    FundFld = number("Fund", "售价(万元)");
    PriceFld = number("Price", "单价(元)");
    BasePriceFld = text("BasePrice", 20, true, "出售底价");
    RentFundFld = number("RentFund", "租价");
    RentFundUnitFld = text("RentFundUnit", 30, true, "租价单位");
    RentFundCalcFld = calc(&RentFundCalcFld, "RentFundCalc", 20, "[租金]");
    RentBasePriceFld = text("RentBasePrice", 20, true, "出租底价");
    DealNoteFld = text("DealNote", 250, true, "交易备注");
    LinkmanFld = text("Linkman", 20, true, "联系人");
    LinkTelFld = text("LinkTel", 100, true, "联系电话");
    LinkNoteFld = AddField(K::Memo, "LinkNote", -1, false, "联系人备注");
    DecorationsFld = text("Decorations", 150, true, "装修备注");
    DecorateYearFld = integer("DecorateYear", true, "装修年份");
    DecorateMonthFld = integer("DecorateMonth", true, "装修月份");
    DecorateDateCalcFld = calc(&DecorateDateCalcFld, "DecorateDate", 20, "[装修年月]");
    OutWallFld = text("OutWall", 30, true, "外墙");
    InnerWallFld = text("InnerWall", 30, true, "内墙");
    FloorBoardFld = text("FloorBoard", 30, true, "地板");
    WinDoorFld = text("WinDoor", 30, true, "门窗");
    UtilitiesFld = text("Utilities", 50, true, "房屋设施");
    HomeWiringsFld = text("HomeWirings", 50, true, "家电");
    FurnituresFld = text("Furnitures", 50, true, "家私");
    CanSchoolFld = text("CanSchool", 30, true, "划片学校");
    HospitalsFld = text("Hospitals", 30, true, "附近医院");
    MarketsFld = text("Markets", 30, true, "商场超市");
    TrafficsFld = text("Traffics", 30, true, "公交线路");
    BillmanFld = text("Billman", 20, true, "登记人");
    BillTimeFld = AddField(K::DateTime, "BillTime", -1, true, "委托日期");
    StateFld = text("State", 20, true, "状态");
    BrokerFld = text("Broker", 20, true, "经纪人");
    AddorFld = text("Addor", 20, true, "录入人");
    AddTimeFld = AddField(K::DateTime, "AddTime", -1, true, "录入时间");
    ComeFromFld = text("ComeFrom", 20, true, "来源");
    ImagexFld = AddField(K::Blob, "Imagex", -1, false, "户型图");

    // These take the source fields as arguments, so they must come after the lines that create
    // them.
    HouseNamePyFld = addInitials(HouseNameFld);
    AddressPyFld = addInitials(AddressFld);
    BrokerPyFld = addInitials(BrokerFld);

    setWrittenColumns({AddTimeFld, ImagexFld});
}

// Writes the text of one calculated field for one row through either output class, so both forms
// follow the same rules. It returns false for a field that is not calculated here or when a piece
// cannot be made. By then earlier pieces may already be written, and the caller has to drop them.
template <class Out>
bool THouseSet::calcText(const TField* field, int phys, Out& out) const
{
    auto num = [phys](const TField* f) { return wholeAt(f, phys); };
    auto real = [phys](const TField* f) { return realAt(f, phys); };
    auto str = [phys, &out](const TField* f) { return out.Stored(f, phys); };
    // Leaves out number and unit together for zero, Null and negative counts.
    auto counted = [&out](int n, QStringView unit) {
        if (n > 0) {
            out.Number(n);
            out.Literal(unit);
        }
    };

    // Room 3, Hall 2, Bath 1 and Balcony 0 give "3室2厅1卫".
    if (field == RoomTypeCalcFld) {
        counted(num(RoomFld), u"室");
        counted(num(HallFld), u"厅");
        counted(num(BathFld), u"卫");
        counted(num(BalconyFld), u"阳台");
        return true;
    }
    // Floor 3, FloorB 5 and FloorCount 18 give "3-5/18"; with FloorB 0 or Null the text is "3/18".
    // The first and last number are written as stored, so a Null leaves its place empty instead of
    // showing 0.
    if (field == FloorCalcFld) {
        if (!str(FloorFld))
            return false;
        if (num(FloorBFld) != 0) {
            out.Literal(u"-");
            out.Number(num(FloorBFld));
        }
        out.Literal(u"/");
        return str(FloorCountFld);
    }
    if (field == DecorateDateCalcFld) {
        yearMonth(out, num(DecorateYearFld), num(DecorateMonthFld));
        return true;
    }
    if (field == BuildDateCalcFld) {
        yearMonth(out, num(BuildYearFld), num(BuildMonthFld));
        return true;
    }
    // The year and the wall text follow each other without a separator; a refused year stops
    // before the wall text is tried.
    if (field == m_buildYearOutwallFld)
        return str(BuildYearFld) && str(OutWallFld);
    if (field == AreaCalcFld) {
        // The area is written as displayed, so the text agrees with the area's own column.
        if (!out.Shown(BuildAreaFld, phys))
            return false;
        // "+" and the other area, when there is one.
        const auto before = out.Size();
        // The plus sign goes out first, because an output only tells by its size whether the next
        // piece held any text. An area shown as 89.5 with "车库" gives "89.5+车库"; without another
        // area the size has grown by exactly one and the sign is cut off again. The comparison
        // works for both forms, since "+" is one UTF-16 unit and also one UTF-8 byte.
        out.Literal(u"+");
        if (!str(OtherAreaFld))
            return false;
        if (out.Size() == before + 1)
            out.Cut(before);
        return true;
    }
    // The fee is rounded to a whole number before its unit: 120.5 with "元/月" gives "121元/月". A
    // Null amount is written as 0.
    if (field == MgrFundCalcFld) {
        out.Number(wholeNumber(real(MgrFundFld)));
        return str(MgrFundUnitFld);
    }
    // Stairs "2" and Door "4" give "2梯4户". Both columns are texts, so they are copied as stored
    // and not counted.
    if (field == DoorCalcFld) {
        if (!str(StairsFld))
            return false;
        out.Literal(u"梯");
        if (!str(DoorFld))
            return false;
        out.Literal(u"户");
        return true;
    }
    // Rounded like the management fee: 1999.6 with "元/月" gives "2000元/月".
    if (field == RentFundCalcFld) {
        out.Number(wholeNumber(real(RentFundFld)));
        return str(RentFundUnitFld);
    }
    return false;
}

QVariant THouseSet::CalcFields(const TField* field, int phys) const
{
    // Every piece succeeds in this form, so false can only mean a field without a calculation,
    // which yields an invalid QVariant rather than an empty text.
    TQStringOut out;
    if (!calcText(field, phys, out))
        return {};
    return out.Text;
}

bool THouseSet::CalcFieldsUtf8(const TField* field, int phys, std::string& out) const
{
    // The length on entry is kept so that a refusal halfway, for example after the first floor was
    // written, removes exactly the bytes added here and keeps what the caller had before.
    const size_t size = out.size();
    TUtf8Out bytes(out);
    if (calcText(field, phys, bytes))
        return true;
    out.resize(size);
    return false;
}

// Builds one select from the criteria that are set, joined by "and", and fills the set with the
// result. A negative number switches its condition off, except for the lowest floor, which has a
// limit of its own; an invalid date does the same. The text criteria are handed to the where
// builder without a test here.
int THouseSet::Find(const THouseCriteria& c)
{
    // The base select already has its where, so further conditions only need an "and" in front. A
    // row whose IsRecycle is Null fails this test as well, because a comparison with Null is never
    // true in SQL.
    TWhere w(QStringLiteral("select * from house where abs(IsRecycle)=0"));
    // Column and parameter name are separate because a range uses the same column twice:
    // Fund>=:FundFrom and Fund<=:FundTo need two different parameters.
    auto atLeast = [&w](const QString& column, const QString& name, int value) {
        w.add(column + QStringLiteral(">=:") + name, name, value);
    };
    auto atMost = [&w](const QString& column, const QString& name, int value) {
        w.add(column + QStringLiteral("<=:") + name, name, value);
    };

    // "出售" finds houses marked "出售" or "租售", and "出租" likewise. "租售" finds only houses marked
    // exactly so, and any other text sets no condition.
    if (c.DealType == QStringLiteral("出售") || c.DealType == QStringLiteral("出租")) {
        // Houses offered either way count for both.
        w.append(QStringLiteral(" and (DealType=:DealType or DealType=:DealType2)"));
        // The condition was appended as plain text with two parameters, so both have to be bound
        // by hand.
        w.bind(QStringLiteral("DealType"), c.DealType);
        w.bind(QStringLiteral("DealType2"), QStringLiteral("租售"));
    } else if (c.DealType == QStringLiteral("租售")) {
        w.equals(QStringLiteral("DealType"), c.DealType);
    }
    w.equals(QStringLiteral("District"), c.District);
    w.equals(QStringLiteral("Place"), c.Place);
    w.containsOrInitials(QStringLiteral("HouseName"), c.HouseName);
    w.containsOrInitials(QStringLiteral("Address"), c.Address);
    // Zero is a real request, such as a house without a balcony, so only negative numbers mean
    // "any".
    if (c.Room >= 0)
        w.add(QStringLiteral("Room=:Room"), "Room", c.Room);
    if (c.Hall >= 0)
        w.add(QStringLiteral("Hall=:Hall"), "Hall", c.Hall);
    if (c.Bath >= 0)
        w.add(QStringLiteral("Bath=:Bath"), "Bath", c.Bath);
    if (c.Balcony >= 0)
        w.add(QStringLiteral("Balcony=:Balcony"), "Balcony", c.Balcony);
    if (c.CanSettle)
        w.equals(QStringLiteral("CanSettle"), QStringLiteral("能"));
    w.contains(QStringLiteral("CanSchool"), c.CanSchool);
    // Each end of a range is tested separately, so a search may give only a lower or only an upper
    // bound. Both bounds are inclusive.
    if (c.FundFrom >= 0)
        atLeast("Fund", "FundFrom", c.FundFrom);
    if (c.FundTo >= 0)
        atMost("Fund", "FundTo", c.FundTo);
    if (c.RentFrom >= 0)
        atLeast("RentFund", "RentFrom", c.RentFrom);
    if (c.RentTo >= 0)
        atMost("RentFund", "RentTo", c.RentTo);
    // Floors below ground are negative, so -1 cannot mean "any" here: the lower bound is left out
    // only from -5 downwards. FloorFrom -2 with FloorTo 6 gives Floor>=-2 and Floor<=6.
    if (c.FloorFrom > -5)
        atLeast("Floor", "FloorFrom", c.FloorFrom);
    if (c.FloorTo >= 0)
        atMost("Floor", "FloorTo", c.FloorTo);
    if (c.AreaFrom >= 0)
        atLeast("BuildArea", "AreaFrom", c.AreaFrom);
    if (c.AreaTo >= 0)
        atMost("BuildArea", "AreaTo", c.AreaTo);
    w.equals(QStringLiteral("HouseType"), c.HouseType);
    w.equals(QStringLiteral("RightProp"), c.RightProp);
    w.equals(QStringLiteral("Billman"), c.Billman);
    if (c.BillFrom.isValid())
        w.append(QStringLiteral(" and BillTime>=") + Database().DateLiteral(c.BillFrom));
    if (c.BillTo.isValid())
        w.append(QStringLiteral(" and BillTime<=") + Database().DateLiteral(c.BillTo));
    w.contains(QStringLiteral("Note"), c.Note);
    w.contains(QStringLiteral("Code"), c.Code);
    w.equals(QStringLiteral("State"), c.State);
    if (c.BuildYearFrom >= 0)
        atLeast("BuildYear", "BuildYearFrom", c.BuildYearFrom);
    w.equalsOrInitials(QStringLiteral("Broker"), c.Broker);
    w.equals(QStringLiteral("ComeFrom"), c.ComeFrom);
    // A subselect instead of a join, so a house with several visits by this person is still listed
    // once.
    if (!c.VisitHandman.isEmpty())
        w.add(QStringLiteral("Id in (select HouseId from housevisits where Handman=:VisitHandman)"), "VisitHandman",
              c.VisitHandman);
    // Both dates go into the same subselect, so a single visit has to lie between them; two visits
    // on either side of the range do not make a match. The end date is read only together with a
    // start date.
    if (c.VisitFrom.isValid()) {
        QString visits = QStringLiteral("VizDate>=") + Database().DateLiteral(c.VisitFrom);
        if (c.VisitTo.isValid())
            visits += QStringLiteral(" and VizDate<=") + Database().DateLiteral(c.VisitTo);
        w.append(QStringLiteral(" and Id in (select HouseId from housevisits where %1)").arg(visits));
    }
    // Only a negative number means any shop; 0 is searched for like other Ids.
    if (c.ShopId >= 0)
        w.add(QStringLiteral("ShopId=:ShopId"), "ShopId", c.ShopId);
    w.contains(QStringLiteral("PropNo"), c.PropNo);
    w.contains(QStringLiteral("Linkman"), c.Linkman);
    w.contains(QStringLiteral("LinkTel"), c.LinkTel);
    w.equals(QStringLiteral("Purpose"), c.Purpose);
    w.equals(QStringLiteral("Keys"), c.Keys);
    w.equals(QStringLiteral("City"), c.City);
    // The highest Id comes first, and the result of opening the set is returned to the caller.
    return w.open(*this, QStringLiteral("order by Id desc"));
}

// Finds houses for a client's range of rooms, area and money, all bounds inclusive. The amounts
// come in yuan and serve for both prices: they are divided by 10,000 for Fund and used as they are
// for RentFund. A range from 1,500,000 to 2,000,000 therefore looks for a Fund of 150 to 200 or a
// RentFund of 1,500,000 to 2,000,000.
int THouseSet::MatchForClient(int room1, int room2, double area1, double area2, double fund1, double fund2)
{
    // The two price ranges need the outer brackets: "and" binds tighter than "or", so without them
    // a fitting rent alone would bring in houses of the wrong size and recycled ones.
    return Query(QStringLiteral("select * from house where abs(IsRecycle)=0 and Room>=:Room1 and Room<=:Room2 and "
                                "BuildArea>=:Area1 and BuildArea<=:Area2 and ((Fund>=:Fund1 and Fund<=:Fund2) or "
                                "(RentFund>=:RentFund1 and RentFund<=:RentFund2))"),
                 {{"Room1", room1},
                  {"Room2", room2},
                  {"Area1", area1},
                  {"Area2", area2},
                  {"Fund1", MoneyParam(fund1 / 10000.0)},
                  {"Fund2", MoneyParam(fund2 / 10000.0)},
                  {"RentFund1", MoneyParam(fund1)},
                  {"RentFund2", MoneyParam(fund2)}});
}

// Looks for another house at the same address and, when there is one, tells the user its code
// before returning true, so the caller need not show a message of its own. ownId keeps a house
// that is being saved again from matching itself.
bool THouseSet::CheckDuplicate(const QString& houseName, const QString& seat, int floor, int floorB,
                               const QString& doorNo, int ownId)
{
    // An empty box may have been stored as Null or as '', a zero floor as
    // Null or 0: both mean the same address.
    QStringList conditions;
    TDBParameters params;
    // Adds the condition for one column. An empty Seat gives "(Seat is null or Seat='')" and binds
    // nothing; Floor 3 gives "Floor=:Floor" with 3 as its parameter. Only column names and the
    // fixed blank tests enter the text of the statement, while what the user typed is bound.
    const auto same = [&](const char* column, const QVariant& value, bool blank, const char* blankTest) {
        const QString name = QString::fromLatin1(column);
        if (blank) {
            conditions << QStringLiteral("(%1 is null or %1=%2)").arg(name, QLatin1String(blankTest));
        } else {
            conditions << name + QStringLiteral("=:") + name;
            params.append({name, value});
        }
    };
    same("HouseName", houseName, houseName.isEmpty(), "''");
    same("Seat", seat, seat.isEmpty(), "''");
    same("Floor", floor, floor == 0, "0");
    same("FloorB", floorB, floorB == 0, "0");
    same("DoorNo", doorNo, doorNo.isEmpty(), "''");
    // Another row at the address, whichever the server meets first; a kept
    // statement, so that the common answer "none" costs one round trip.
    conditions << QStringLiteral("Id<>:OwnId");
    params.append({QStringLiteral("OwnId"), ownId});
    const QVariant other = Database().SelectValue(
        QStringLiteral("select top 1 Id from house where ") + conditions.join(QStringLiteral(" and ")), params);
    // No other row at the address shows as an invalid or Null value.
    if (!other.isValid() || other.isNull())
        return false;
    // The code is read only once a duplicate is known, which keeps the first statement to the Id.
    // A house without a code gives an empty text in the message.
    const QString code = VarToStr(
        Database().SelectValue(QStringLiteral("select Code from house where Id=:Id"), {{"Id", other}}));
    // All six texts go into one call of arg, which fills the places in a single pass. With chained
    // calls, a label or code containing something like "%1" would be taken for a place to fill.
    ShowInfo(QStringLiteral("已经存在相同的房源记录(%1,%2,%3,%4及%5), 该房源编号为%6, 请检查后再试一次.")
                 .arg(HouseNameFld->DisplayLabel(), SeatFld->DisplayLabel(), FloorFld->DisplayLabel(),
                      FloorBFld->DisplayLabel(), DoorNoFld->DisplayLabel(), code));
    return true;
}

void THouseSet::Drop()
{
    dropCurrent();
}
