#include "data/linkset.h"

TLinkSet::TLinkSet(QObject* owner) : TRecordSet(owner)
{
    IdFld = AddField(TFieldKind::Integer, QStringLiteral("Id"), -1, false, QStringLiteral("Id"));
    GroupIdFld = AddField(TFieldKind::Integer, QStringLiteral("GroupId"), -1, false, QStringLiteral("GroupId"));
    TitleFld = AddField(TFieldKind::WideString, QStringLiteral("Title"), 100, true, QStringLiteral("标题"));
    lpFileFld = AddField(TFieldKind::WideString, QStringLiteral("lpFile"), 255, true, QStringLiteral("文件"));
    lpParametersFld = AddField(TFieldKind::WideString, QStringLiteral("lpParameters"), 255, true,
                               QStringLiteral("参数"));
    NoteFld = AddField(TFieldKind::WideString, QStringLiteral("Note"), 250, true, QStringLiteral("说明"));
}

void TLinkSet::OpenAll()
{
    Open(QStringLiteral("select Id, GroupId, Title, lpFile, lpParameters, [Note] from link order by Id"));
}
