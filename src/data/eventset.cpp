/*
 * Writes, searches and deletes entries of the operation log in table events. Log is static and
 * inserts straight through the database, so it needs no open set and does not touch the rows of
 * one. Find builds its select from the filters that are given and fills the set, and DeleteEvent
 * removes the entry that is current in it.
 */
#include "data/eventset.h"

#include "core/session.h"

TEventSet::TEventSet(QObject* owner) : TRecordSet(owner)
{
    AutoIdFld = AddField(TFieldKind::Integer, "AutoId", -1, true, "AutoId");
    LoginIdFld = AddField(TFieldKind::WideString, "LoginId", 50, true, "登陆名");
    EventTimeFld = AddField(TFieldKind::DateTime, "EventTime", -1, true, "发生时间");
    EventItemFld = AddField(TFieldKind::WideString, "EventItem", 50, true, "事件主题");
    EventResultFld = AddField(TFieldKind::WideString, "EventResult", 50, true, "执行结果");
    DescriptionFld = AddField(TFieldKind::Memo, "Description", -1, false, "详细描述");
    ReferHouseIdFld = AddField(TFieldKind::Integer, "ReferHouseId", -1, false, "相关房源ID");
    ReferClientIdFld = AddField(TFieldKind::Integer, "ReferClientId", -1, false, "相关客户ID");
}

void TEventSet::Log(const QString& eventItem, const QString& eventResult, int referClientId, int referHouseId,
                    const QString& description)
{
    // The time is the server's, so entries from workstations with different clocks still compare.
    Database().Execute(
        QStringLiteral("insert into events(LoginId, EventTime, EventItem, EventResult, Description, ReferHouseId, "
                       "ReferClientId) values (:LoginId, :EventTime, :EventItem, :EventResult, :Description, "
                       ":ReferHouseId, :ReferClientId)"),
        // The texts keep to their columns, so an entry never fails on length.
        {{QStringLiteral("LoginId"), Session::LoginId().left(50)},
         {QStringLiteral("EventTime"), Database().ServerNow()},
         {QStringLiteral("EventItem"), eventItem.left(50)},
         {QStringLiteral("EventResult"), eventResult.left(50)},
         {QStringLiteral("Description"), description},
         {QStringLiteral("ReferHouseId"), referHouseId},
         {QStringLiteral("ReferClientId"), referClientId}});
}

void TEventSet::Find(const QString& loginId, const QString& eventItem, const QDate& from, const QDate& to)
{
    // The condition 1=1 holds for every row and lets each filter below start with " and ",
    // whichever of them comes first.
    QString sql = QStringLiteral("select * from events where 1=1");
    TDBParameters params;
    if (!loginId.isEmpty()) {
        sql += QStringLiteral(" and LoginId=:LoginId");
        params.append({QStringLiteral("LoginId"), loginId});
    }
    // Dates enter the statement as literals written by the database object, while the texts are
    // bound as parameters.
    if (from.isValid())
        sql += QStringLiteral(" and EventTime>=") + Database().DateLiteral(from);
    if (to.isValid())
        sql += QStringLiteral(" and EventTime<=") + Database().DateLiteral(to);
    if (!eventItem.isEmpty()) {
        sql += QStringLiteral(" and EventItem=:EventItem");
        params.append({QStringLiteral("EventItem"), eventItem});
    }
    // Sorting by AutoId rather than EventTime also gives entries of the same moment a fixed order.
    Query(sql + QStringLiteral(" order by AutoId desc"), params);
}

void TEventSet::DeleteEvent()
{
    DeleteRow(QStringLiteral("events"), AutoIdFld);
}
