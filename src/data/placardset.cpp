#include "data/placardset.h"

#include "core/session.h"
#include "data/changejournal.h"

TPlacardSet::TPlacardSet(QObject* owner) : TRecordSet(owner)
{
    IdFld = AddField(TFieldKind::Integer, "Id", -1, true, "ID");
    TypesFld = AddField(TFieldKind::WideString, "Types", 20, true, "类型");
    SubjectFld = AddField(TFieldKind::WideString, "Subject", 200, true, "主题");
    ReceiverFld = AddField(TFieldKind::WideString, "Receiver", 50, true, "接收者");
    DetailsFld = AddField(TFieldKind::Memo, "Details", -1, false, "内容");
    PublisherFld = AddField(TFieldKind::WideString, "Publisher", 50, true, "发布者");
    PubTimeFld = AddField(TFieldKind::DateTime, "PubTime", -1, true, "发布时间");
    CommentCountFld = AddField(TFieldKind::Integer, "CommentCount", -1, true, "评论");
}

void TPlacardSet::Find(const QString& types, const QDate& from, const QDate& to, const QString& details)
{
    TDBParameters params;
    QString where;
    if (Session::IsSystemUser()) {
        where = QStringLiteral("where 1=1");
    } else {
        // To everybody (an empty receiver), to the operator, or by the operator.
        where = QStringLiteral("where ((Receiver is null or Receiver='') or Receiver=:LoginId or Publisher=:LoginId)");
        params.append({QStringLiteral("LoginId"), Session::LoginId()});
    }
    if (!types.isEmpty()) {
        where += QStringLiteral(" and Types=:Types");
        params.append({QStringLiteral("Types"), types});
    }
    // A day's literal is its midnight: the day before From keeps the whole From day.
    if (from.isValid())
        where += QStringLiteral(" and PubTime>") + Database().DateLiteral(from.addDays(-1));
    if (to.isValid())
        where += QStringLiteral(" and PubTime<") + Database().DateLiteral(to.addDays(1));
    if (!details.isEmpty()) {
        where += QStringLiteral(" and Details like :Details escape '\\'");
        params.append({QStringLiteral("Details"), SqlDialect::ContainsPattern(details)});
    }
    Query(QStringLiteral("select *, (select count(*) from comment where PlacardId=placard.Id) as CommentCount "
                         "from placard ") +
              where + QStringLiteral(" order by PubTime desc"),
          params);
}

void TPlacardSet::Save()
{
    // No subject in the journal: a placard may be meant for some operators only.
    JournaledWrite(QStringLiteral("placard"), IdFld, false, {}, [this] {
        SaveRow(QStringLiteral("placard"),
                {IdFld, TypesFld, SubjectFld, ReceiverFld, DetailsFld, PublisherFld, PubTimeFld}, IdFld);
    });
}

void TPlacardSet::DeletePlacard()
{
    if (!m_ds->Active() || m_ds->IsEmpty())
        return;
    m_ds->Cancel();
    const QVariant id = IdFld->Value();
    TTransaction trans;
    Database().Execute(QStringLiteral("delete from comment where PlacardId=:PlacardId"),
                       {{QStringLiteral("PlacardId"), id}});
    Database().Execute(QStringLiteral("delete from placard where Id=:Id"), {{QStringLiteral("Id"), id}});
    ChangeJournal::Record(Database(), QStringLiteral("placard"), id.toInt(), ChangeJournal::TKind::Delete, {});
    trans.commit();
    m_ds->Delete();
}
