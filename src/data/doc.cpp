/*
 * Moves a document between a file on disk and a row of table doc. Load fills the members from a
 * row, or SetSource fills Data and Source from a file; Insert, Update and Delete send the members
 * to the table, and SaveAs and WriteInto put the bytes in Data back on disk. Insert leaves the
 * object's Id as it was, so an Update or Delete of the new row needs a Load by its Id first.
 */
#include "data/doc.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSqlQuery>

#include "core/database.h"
#include "core/errors.h"
#include "core/utils.h"

namespace {
const QString kFallbackName = QStringLiteral("document");
}

bool TDoc::Load(int id, bool withContents)
{
    // The contents column comes last, so the first four indexes are the same with and without it.
    QSqlQuery q = Database().Select(QStringLiteral("select Id, Title, Source, [Note]%1 from doc where Id=:Id")
                                        .arg(withContents ? QStringLiteral(", DocData") : QString()),
                                    {{QStringLiteral("Id"), id}});
    if (!q.next())
        return false;
    Id = VarToInt(q.value(0));
    Title = VarToStr(q.value(1));
    Source = VarToStr(q.value(2));
    Note = VarToStr(q.value(3));
    // Data is emptied when the contents are not read, so bytes of an earlier Load cannot pass for
    // this row's. SaveAs needs a Load with contents.
    Data = withContents ? q.value(4).toByteArray() : QByteArray();
    return true;
}

void TDoc::SetSource(const QString& path)
{
    // The same path keeps the bytes already held, even if the file has changed on disk since.
    if (path == Source)
        return;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw AgencyError(QStringLiteral("无法读取文件 %1: %2").arg(QDir::toNativeSeparators(path), f.errorString()));
    QByteArray bytes = f.readAll();
    // readAll returns what it got even when reading breaks off, so only the error state tells a
    // partial copy. The members are set after this test.
    if (f.error() != QFileDevice::NoError)
        throw AgencyError(QStringLiteral("无法读取文件 %1: %2").arg(QDir::toNativeSeparators(path), f.errorString()));
    Data = std::move(bytes);
    Source = path;
}

void TDoc::Insert()
{
    Database().Execute(
        QStringLiteral("insert into doc(Title, Source, DocData, [Note]) values (:Title, :Source, :DocData, :Note)"),
        {{QStringLiteral("Title"), Title}, {QStringLiteral("Source"), Source}, {QStringLiteral("Note"), Note}},
        {{QStringLiteral("DocData"), Data.isNull() ? QByteArray("") : Data}});
}

void TDoc::Update()
{
    Database().Execute(QStringLiteral("update doc set Title=:Title, [Note]=:Note where Id=:Id"),
                       {{QStringLiteral("Title"), Title}, {QStringLiteral("Note"), Note}, {QStringLiteral("Id"), Id}});
}

void TDoc::Delete()
{
    Database().Execute(QStringLiteral("delete from doc where Id=:Id"), {{QStringLiteral("Id"), Id}});
}

void TDoc::SaveAs(const QString& path) const
{
    // QSaveFile writes to a temporary file and replaces the target in commit; leaving by the
    // exception before that keeps the old file.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(Data) != Data.size() || !f.commit())
        throw AgencyError(QStringLiteral("无法写入文件 %1: %2").arg(QDir::toNativeSeparators(path), f.errorString()));
}

QString TDoc::WriteInto(const QString& folder) const
{
    const QString path = QDir(folder).filePath(FileName());
    // SafeFileName already keeps the name inside; this guards the rule itself.
    if (QDir::cleanPath(QFileInfo(path).absolutePath()) != QDir::cleanPath(QFileInfo(folder).absoluteFilePath()))
        throw AgencyError(QStringLiteral("文档的文件名无效: %1").arg(Source));
    SaveAs(path);
    return path;
}

QString TDoc::SafeFileName(const QString& source)
{
    // Both separators count on every platform. Without one the index is -1 and the whole text is
    // taken.
    const int cut = qMax(source.lastIndexOf(QLatin1Char('/')), source.lastIndexOf(QLatin1Char('\\')));
    QString name;
    for (QChar c : source.mid(cut + 1))
        if (c.unicode() >= 0x20 && c != QLatin1Char(':') && c.unicode() != 0x7F)
            name += c;
    // One pass can leave a new pair: "...." becomes ".." and only then ".".
    while (name.contains(QStringLiteral("..")))
        name.replace(QStringLiteral(".."), QStringLiteral("."));
    name = name.trimmed();
    // Nothing usable is left of a path such as "C:\docs\", so a fixed name is used.
    if (name.isEmpty() || name == QLatin1String("."))
        return kFallbackName;
    return name;
}
