/*
 * Lists the rows of table doc without their bytes. The constructor declares the fields under the
 * column names that the select in OpenAll returns, so the two lists have to change together.
 */
#include "data/docset.h"

TDocSet::TDocSet(QObject* owner) : TRecordSet(owner)
{
    IdFld = AddField(TFieldKind::Integer, QStringLiteral("Id"), -1, false, QStringLiteral("Id"));
    TitleFld = AddField(TFieldKind::WideString, QStringLiteral("Title"), 100, true, QStringLiteral("标题"));
    SourceFld = AddField(TFieldKind::WideString, QStringLiteral("Source"), 255, true, QStringLiteral("来源"));
    NoteFld = AddField(TFieldKind::WideString, QStringLiteral("Note"), 250, true, QStringLiteral("备注"));
}

void TDocSet::OpenAll()
{
    Open(QStringLiteral("select Id, Title, Source, [Note] from doc order by Id"));
}
