/*
 * Loads, stores and deletes the comments of one announcement. OpenByPlacard binds the
 * announcement's Id as a parameter and asks for no particular order. Save and DeleteComment work
 * through the base class, both passing IdFld as the key field.
 */
#include "data/commentset.h"

TCommentSet::TCommentSet(QObject* owner) : TRecordSet(owner)
{
    IdFld = AddField(TFieldKind::Integer, "Id", -1, true, "ID");
    PlacardIdFld = AddField(TFieldKind::Integer, "PlacardId", -1, true, "PlacardId");
    ContentFld = AddField(TFieldKind::Memo, "Content", -1, true, "评论");
    AddmanFld = AddField(TFieldKind::WideString, "Addman", 20, true, "发表人");
    AddTimeFld = AddField(TFieldKind::DateTime, "AddTime", -1, true, "发表时间");
}

void TCommentSet::OpenByPlacard(int placardId)
{
    Query(QStringLiteral("select * from comment where PlacardId=:PlacardId"),
          {{QStringLiteral("PlacardId"), placardId}});
}

void TCommentSet::Save()
{
    SaveRow(QStringLiteral("comment"), {IdFld, PlacardIdFld, ContentFld, AddmanFld, AddTimeFld}, IdFld);
}

void TCommentSet::DeleteComment()
{
    DeleteRow(QStringLiteral("comment"), IdFld);
}
