/*
 * Words and writes the entries of the operation log, and carries out the log window's commands on
 * them. The catalogue functions come in pairs: one builds the result text, the other passes it to
 * TEventSet::Log. TEventMgr shows the stored entries, filters the change lists of modifications by
 * what the operator may see, deletes rows, opens the related house or client and prints the list.
 * The filter recognises modifications by the same catalogue names the writers store.
 */
#include "operations/eventmgr.h"

#include <QSqlQuery>
#include <algorithm>
#include <memory>

#include "core/dataset.h"
#include "core/messages.h"
#include "core/utils.h"
#include "operations/uiseam.h"
#include "users/confidential.h"

namespace EventCatalogue {
const QStringList& Items()
{
    static const QStringList items{Login,
                                   Logout,
                                   SwitchLogin,
                                   HouseModified,
                                   HouseAddressViewed,
                                   HouseDeedViewed,
                                   HouseContactViewed,
                                   ClientModified,
                                   ClientContactViewed};
    return items;
}

QString LoginResult(bool ok)
{
    return ok ? QStringLiteral("成功") : QStringLiteral("失败, 登陆被取消.");
}

QString SwitchResult(bool ok, const QString& previousLoginId)
{
    return ok ? QStringLiteral("成功! 切换前登陆名是%1.").arg(previousLoginId) : QStringLiteral("失败, 切换被取消.");
}

// Both times are parameters, so the text depends on nothing but its input; LogLogout supplies the
// current time.
QString LogoutResult(const QDateTime& loginTime, const QDateTime& now)
{
    if (!loginTime.isValid())
        return QStringLiteral("成功! 但登陆时间未知.");
    // Whole minutes, with the rest cut off: 3599 seconds read as 59 minutes.
    return QStringLiteral("成功! 登陆时间是%1 , 停留%2分钟.")
        .arg(loginTime.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
        .arg(loginTime.secsTo(now) / 60);
}

QString HouseModifiedResult(int houseId, const QString& code)
{
    return QStringLiteral("成功! 该房源ID是%1, 编号是%2.").arg(houseId).arg(code);
}

QString HouseViewedResult(int houseId, const QString& code)
{
    return QStringLiteral("房源ID是%1, 编号是%2.").arg(houseId).arg(code);
}

QString ClientModifiedResult(int clientId, const QString& code)
{
    return QStringLiteral("成功! 该客户ID是%1, 编号是%2.").arg(clientId).arg(code);
}

QString ClientViewedResult(int clientId, const QString& code)
{
    return QStringLiteral("客户ID是%1, 编号是%2.").arg(clientId).arg(code);
}

void LogLogin(bool ok)
{
    TEventSet::Log(Login, LoginResult(ok));
}

void LogSwitch(bool ok, const QString& previousLoginId)
{
    TEventSet::Log(SwitchLogin, SwitchResult(ok, previousLoginId));
}

void LogLogout(const QDateTime& loginTime)
{
    TEventSet::Log(Logout, LogoutResult(loginTime, QDateTime::currentDateTime()));
}

// Log takes the client Id before the house Id, so the house writers pass 0 first and the client
// writers pass 0 second.
void LogHouseModified(int houseId, const QString& code, const QString& changes)
{
    if (!changes.isEmpty())
        TEventSet::Log(HouseModified, HouseModifiedResult(houseId, code), 0, houseId, changes);
}

void LogHouseViewed(const QString& item, int houseId, const QString& code)
{
    TEventSet::Log(item, HouseViewedResult(houseId, code), 0, houseId);
}

void LogClientModified(int clientId, const QString& code, const QString& changes)
{
    if (!changes.isEmpty())
        TEventSet::Log(ClientModified, ClientModifiedResult(clientId, code), clientId, 0, changes);
}

void LogClientViewed(int clientId, const QString& code)
{
    TEventSet::Log(ClientContactViewed, ClientViewedResult(clientId, code), clientId, 0);
}
}  // namespace EventCatalogue

TEventMgr::TEventMgr(QObject* owner) : TEventSet(owner)
{
    // The change lists of modifications read as the operator may see the
    // record they refer to; the stored text stays as written.
    auto owners = std::make_shared<Confidential::TOwnerCache>();
    // The cache is shared by this handler and the show filter, and lives as long as either holds
    // it. Clearing it on reset makes a reloaded list look owners up afresh.
    connect(m_ds, &TDataSet::resetDone, this, [owners] { owners->Clear(); });
    DescriptionFld->SetShowFilter([this, owners](int phys, const QString& text) {
        // Reads the row being shown, which need not be the current one; the same goes for the Ids
        // below.
        const QString item = VarToStr(EventItemFld->ValueAtPhys(phys));
        // Only the two modification events carry change lists to filter; the text of other events
        // passes through unchanged.
        if (text.isEmpty() || (item != EventCatalogue::HouseModified && item != EventCatalogue::ClientModified))
            return text;
        const bool house = item == EventCatalogue::HouseModified;
        const auto kind = house ? Confidential::TKind::House : Confidential::TKind::Client;
        // The event name decides which of the two reference columns holds the Id, and the kind
        // goes along with it to the cache.
        const int id = VarToInt((house ? ReferHouseIdFld : ReferClientIdFld)->ValueAtPhys(phys));
        return Confidential::ChangesAsSeen(text, kind, owners->Get(kind, id));
    });
}

void TEventMgr::DeleteClick()
{
    if (!m_ds->Active() || m_ds->IsEmpty())
        return;
    if (ConfirmAction(QStringLiteral("删除当前选中的记录")))
        DeleteEvent();
}

void TEventMgr::DeleteAllClick()
{
    if (!m_ds->Active() || m_ds->IsEmpty())
        return;
    if (!ConfirmAction(QStringLiteral("删除列表中所有的记录")))
        return;
    // A pending edit is dropped before the rows are counted and their keys read.
    m_ds->Cancel();
    // The rows shown go by their keys, many to a statement; all go or none does.
    const int n = m_ds->RecordCount();
    // 1200 rows take three statements, for rows 0 to 499, 500 to 999 and 1000 to 1199.
    constexpr int kKeysPerStatement = 500;
    {
        // The inner block ends the transaction before the list is touched. If a statement throws,
        // commit is not reached.
        TTransaction trans;
        QString keys;
        for (int start = 0; start < n; start += kKeysPerStatement) {
            keys.clear();
            const int end = std::min(n, start + kKeysPerStatement);
            for (int r = start; r < end; ++r) {
                // The comma goes before each key but the first of its batch, so the list never
                // starts or ends with one.
                if (r > start)
                    keys += QLatin1Char(',');
                // Whole numbers from the list itself, never typed text.
                keys += QString::number(VarToInt(AutoIdFld->ValueAt(r)));
            }
            Database().Execute(QStringLiteral("delete from events where AutoId in (%1)").arg(keys));
        }
        trans.commit();
    }
    // Reached only after the commit, so a failed deletion does not empty the list on screen.
    DeleteAll();
}

QString TEventMgr::StatusText() const
{
    return QStringLiteral("共 %1 条记录").arg(m_ds->RecordCount());
}

bool TEventMgr::showRelated(TField* field, const QString& none, const std::function<void(int)>& show)
{
    // A closed set, an empty list and a missing reference all end up as no Id and get the same
    // message.
    const int id = m_ds->Active() && !m_ds->IsEmpty() ? field->AsInteger() : 0;
    if (id <= 0) {
        ShowMessage(none);
        return false;
    }
    // The record exists but there is nothing to open it with: false again, this time without a
    // message.
    if (!show)
        return false;
    show(id);
    return true;
}

bool TEventMgr::ShowRelatedHouse(const std::function<void(int)>& show)
{
    return showRelated(ReferHouseIdFld, QStringLiteral("无相关房源信息."), show);
}

bool TEventMgr::ShowRelatedClient(const std::function<void(int)>& show)
{
    return showRelated(ReferClientIdFld, QStringLiteral("无相关客户信息."), show);
}

QMap<QString, QString> TEventMgr::PrintVariables(const QDate& from, const QString& loginId)
{
    // An invalid date becomes an empty text, so the variable is present in the report either way.
    return {{QStringLiteral("EventDate1"), from.isValid() ? from.toString(QStringLiteral("yyyy-MM-dd")) : QString()},
            {QStringLiteral("LoginId"), loginId}};
}

void TEventMgr::PrintClick(const QDate& from, const QString& loginId)
{
    if (!m_ds->Active() || m_ds->IsEmpty())
        return;
    const QMap<QString, QString> values = PrintVariables(from, loginId);
    TReportVariables variables;
    // The names must match the keys in PrintVariables, since value() gives an empty string for an
    // unknown key without complaint.
    for (const QString& name : {QStringLiteral("EventDate1"), QStringLiteral("LoginId")})
        variables.append({name, values.value(name)});
    UiSeam::PrintWithChoice({{m_ds}}, ReportGroup::Events, variables);
}

QStringList TEventMgr::LoginIds()
{
    QStringList out;
    // There is no order by, so the names come in whatever order the server returns them.
    QSqlQuery q = Database().Select(QStringLiteral("select LoginId from operator"));
    while (q.next())
        out << q.value(0).toString();
    return out;
}
