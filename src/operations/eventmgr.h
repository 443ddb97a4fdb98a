#pragma once
#include <QDate>
#include <QDateTime>
#include <QMap>
#include <QStringList>
#include <functional>

#include "data/eventset.h"

// The catalogue of the operation log: the only event names the program
// writes, and their result texts.
namespace EventCatalogue {
inline const QString Login = QStringLiteral("登陆系统");
inline const QString Logout = QStringLiteral("登出系统");
inline const QString SwitchLogin = QStringLiteral("登陆切换");
inline const QString HouseModified = QStringLiteral("修改房源");
inline const QString HouseAddressViewed = QStringLiteral("查看房源地址");
inline const QString HouseDeedViewed = QStringLiteral("查看房源产权证号");
inline const QString HouseContactViewed = QStringLiteral("查看房源联系人");
inline const QString ClientModified = QStringLiteral("修改客户");
inline const QString ClientContactViewed = QStringLiteral("查看客户联系信息");

// The names in the order of the log window's event box.
const QStringList& Items();

QString LoginResult(bool ok);
QString SwitchResult(bool ok, const QString& previousLoginId);
// loginTime invalid: the time is unknown.
QString LogoutResult(const QDateTime& loginTime, const QDateTime& now);
QString HouseModifiedResult(int houseId, const QString& code);
QString HouseViewedResult(int houseId, const QString& code);
QString ClientModifiedResult(int clientId, const QString& code);
QString ClientViewedResult(int clientId, const QString& code);

// Writers of the entries. A modification without changes writes nothing.
void LogLogin(bool ok);
void LogSwitch(bool ok, const QString& previousLoginId);
void LogLogout(const QDateTime& loginTime);
void LogHouseModified(int houseId, const QString& code, const QString& changes);
// item: one of the three house "查看" names.
void LogHouseViewed(const QString& item, int houseId, const QString& code);
void LogClientModified(int clientId, const QString& code, const QString& changes);
void LogClientViewed(int clientId, const QString& code);
}  // namespace EventCatalogue

// The operation log as the log window works on it.
class TEventMgr : public TEventSet {
    Q_OBJECT
public:
    explicit TEventMgr(QObject* owner = nullptr);

    // After a confirmation: the current row, or every row of the list (and
    // only those) in one transaction. An empty list does nothing.
    void DeleteClick();
    void DeleteAllClick();

    // "共 %d 条记录" for the status panel.
    QString StatusText() const;
    // The related house or client: calls show with its Id and returns true,
    // or tells that there is none. show may be empty (nothing to open).
    bool ShowRelatedHouse(const std::function<void(int)>& show);
    bool ShowRelatedClient(const std::function<void(int)>& show);
    // The report variables of the printed log; from invalid when unchecked.
    static QMap<QString, QString> PrintVariables(const QDate& from, const QString& loginId);
    // "打印": the print dialog of the log's templates (ReportGroup::Events)
    // over the list, with those variables; nothing when the list is empty.
    void PrintClick(const QDate& from, const QString& loginId);

    // Every operator's login name, for the filter and receiver boxes.
    static QStringList LoginIds();

private:
    bool showRelated(TField* field, const QString& none, const std::function<void(int)>& show);
};
