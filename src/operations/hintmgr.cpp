/*
 * Collects the reminders that are due now from house visits, deals and client visits, and opens
 * the reminder centre when there are some. One shared condition decides what is due, and each set
 * puts it into its own query in OpenDue. THintMgr refreshes the three sets together and adds up
 * their counts. The login notices and the menu command both go through ShowAtStartup, which works
 * on a fresh manager each time.
 */
#include "operations/hintmgr.h"

#include "core/messages.h"
#include "core/sqlexpr.h"
#include "operations/placardmgr.h"
#include "operations/uiseam.h"

namespace {
// "Due now" for a table alias with HintDate and HintDays, on the server's
// clock: HintDate - HintDays days <= now <= HintDate. Empty dates or days
// are never due.
QString hintDueCondition(const QString& alias)
{
    const QString date = alias + QStringLiteral(".HintDate");
    const QString days = alias + QStringLiteral(".HintDays");
    // With HintDate on the 10th at noon and HintDays 3, the reminder is due from the 7th at noon
    // to the 10th at noon. The time of day counts, as getdate() carries it.
    return QStringLiteral("%1 is not null and %2 is not null and %1>=getdate() and %3<=getdate()")
        .arg(date, days, SqlExpr::DaysBefore(Database().engine(), date, days));
}
}  // namespace

TVisitHintSet::TVisitHintSet(QObject* owner, const QString& table, const QString& ownerColumn,
                             const QString& ownerTable, const QString& codeColumn, const QString& codeLabel)
    : TRecordSet(owner), m_table(table), m_ownerColumn(ownerColumn), m_ownerTable(ownerTable), m_codeColumn(codeColumn)
{
    using K = TFieldKind;
    IdFld = AddField(K::Integer, "Id", -1, false, "Id");
    OwnerIdFld = AddField(K::Integer, ownerColumn, -1, false, ownerColumn);
    // Filled from the owner's Code, which OpenDue selects under this very name; field and alias
    // must agree.
    CodeFld = AddField(K::WideString, codeColumn, 20, true, codeLabel);
    VizDateFld = AddField(K::DateTime, "VizDate", -1, true, "日期");
    HandmanFld = AddField(K::WideString, "Handman", 20, true, "跟进人");
    VizTypeFld = AddField(K::WideString, "VizType", 10, true, "跟进方式");
    DetailsFld = AddField(K::Memo, "Details", -1, false, "详情描述");
    HintDateFld = AddField(K::DateTime, "HintDate", -1, false, "提醒日期");
    HintDaysFld = AddField(K::Integer, "HintDays", -1, false, "提前日数");
    BillmanFld = AddField(K::WideString, "Billman", 20, true, "登记人");
}

int TVisitHintSet::OpenDue()
{
    // For houses this reads housevisits v joined to house o on o.Id=v.HouseId. The inner join
    // drops visits whose owner row is gone, and v.Id settles the order among equal reminder dates.
    return Query(QStringLiteral("select v.*, o.Code as %1 from %2 v inner join %3 o on o.Id=v.%4 where %5 "
                                "order by v.HintDate, v.Id")
                     .arg(m_codeColumn, m_table, m_ownerTable, m_ownerColumn, hintDueCondition(QStringLiteral("v"))));
}

THouseVisitHintSet::THouseVisitHintSet(QObject* owner)
    : TVisitHintSet(owner, QStringLiteral("housevisits"), QStringLiteral("HouseId"), QStringLiteral("house"),
                    QStringLiteral("HouseCode"), QStringLiteral("房源编号"))
{
}

TClientVisitHintSet::TClientVisitHintSet(QObject* owner)
    : TVisitHintSet(owner, QStringLiteral("clientvisits"), QStringLiteral("ClientId"), QStringLiteral("client"),
                    QStringLiteral("ClientCode"), QStringLiteral("客户编号"))
{
}

THouseDealHintSet::THouseDealHintSet(QObject* owner) : TRecordSet(owner)
{
    using K = TFieldKind;
    IdFld = AddField(K::Integer, "Id", -1, false, "Id");
    HouseIdFld = AddField(K::Integer, "HouseId", -1, false, "HouseId");
    HouseCodeFld = AddField(K::WideString, "HouseCode", 20, true, "房源编号");
    DealTypeFld = AddField(K::WideString, "DealType", 10, true, "类别");
    ClientNameFld = AddField(K::WideString, "ClientName", 50, true, "客户名称");
    ClientTelFld = AddField(K::WideString, "ClientTel", 50, true, "联系电话");
    SignDateFld = AddField(K::DateTime, "SignDate", -1, true, "签约日期");
    ContentFld = AddField(K::Memo, "Content", -1, true, "备注");
    // The deals table needs a HintDays column too, for the due condition, although this set has no
    // field for it.
    HintDateFld = AddField(K::DateTime, "HintDate", -1, true, "提醒");
    HandmanFld = AddField(K::WideString, "Handman", 20, true, "经办人");
    BillmanFld = AddField(K::WideString, "Billman", 20, true, "录入人");
}

int THouseDealHintSet::OpenDue()
{
    // HouseCode here has to match the field name given in the constructor. A deal without its
    // house row is not listed.
    return Query(QStringLiteral("select d.*, h.Code as HouseCode from deals d inner join house h on h.Id=d.HouseId "
                                "where %1 order by d.HintDate, d.Id")
                     .arg(hintDueCondition(QStringLiteral("d"))));
}

THintMgr::THintMgr(QObject* owner)
    : QObject(owner),
      VisitHintSet(new THouseVisitHintSet(this)),
      DealHintSet(new THouseDealHintSet(this)),
      ClientVisitHintSet(new TClientVisitHintSet(this))
{
}

bool THintMgr::Refresh()
{
    // Every list is read even when an earlier one failed.
    const int visits = VisitHintSet->OpenDue();
    const int deals = DealHintSet->OpenDue();
    const int clientVisits = ClientVisitHintSet->OpenDue();
    // The counts are held in locals first; joining the calls with a logical or would skip the
    // later lists once one had rows.
    return visits + deals + clientVisits > 0;
}

const QStringList& THintMgr::ListCaptions()
{
    // Captions pairs these with its sets by index, so both lists must keep the order houses,
    // deals, clients.
    static const QStringList captions{QStringLiteral("房源跟踪"), QStringLiteral("成交提醒"),
                                      QStringLiteral("客户跟踪")};
    return captions;
}

QStringList THintMgr::Captions() const
{
    const QList<TRecordSet*> sets{VisitHintSet, DealHintSet, ClientVisitHintSet};
    QStringList out;
    // Counts the rows loaded at this moment, so Refresh has to run first for the numbers to mean
    // anything.
    for (int i = 0; i < sets.size(); ++i)
        out << QStringLiteral("%1(%2)").arg(ListCaptions()[i]).arg(sets[i]->DataSet()->RecordCount());
    return out;
}

bool THintMgr::ShowAtStartup()
{
    // Lives for this call only, so the centre must be finished with it before the hook returns.
    THintMgr mgr;
    if (!mgr.Refresh())
        return false;
    // Without a hook nothing opens, yet the result is still true, because it tells whether
    // something was due.
    if (UiSeam::Get().hintCentre)
        UiSeam::Get().hintCentre(mgr);
    return true;
}

void THintMgr::HintCenterClick()
{
    // Shown when nothing is due, not when the centre could not be opened.
    if (!ShowAtStartup())
        ShowMessage(QStringLiteral("没有任何事务提醒记录."));
}

void ShowStartupNotices()
{
    // The reminders follow once this call has returned.
    TPlacardMgr::ShowAtStartup();
    THintMgr::ShowAtStartup();
}
