/*
 * Keeps the pictures of a house in table houseimages and the loaded rows in step. AddImage inserts
 * a row without its picture, repeats it locally and lets SetImage store the bytes. SetImage,
 * RenameImage and DeleteImage first locate the Id among the loaded rows, which moves the current
 * row, and leave the database alone when it is not there.
 */
#include "data/houseimageset.h"

THouseImageSet::THouseImageSet(QObject* owner) : TRecordSet(owner)
{
    using K = TFieldKind;
    IdFld = AddField(K::Integer, "Id", -1, true, "Id");
    SaleIdFld = AddField(K::Integer, "HouseId", -1, true, "HouseId");
    TypeIdFld = AddField(K::Integer, "TypeId", -1, true, "TypeId");
    ExtFld = AddField(K::WideString, "Ext", 20, true, "Ext");
    SubjectFld = AddField(K::WideString, "Subject", 30, true, "Subject");
    PhotoFld = AddField(K::Blob, "Photo", -1, true, "Photo");
}

int THouseImageSet::OpenByOwner(int houseId, bool anyStored)
{
    // In the order the pictures were added: without an order an engine hands
    // rows back as it keeps them, which after deletes or a restore is another.
    return OpenOrEmpty(QStringLiteral("select * from houseimages where HouseId=:HouseId order by Id"),
                       {{"HouseId", houseId}}, anyStored);
}

int THouseImageSet::AddImage(int houseId, const QString& ext, const QByteArray& graphic, const QString& subject)
{
    // The row is stored first, so a failing insert leaves no local row behind.
    const int id = InsertWithNextKey(
        QStringLiteral("houseimages"), QStringLiteral("Id"),
        QStringLiteral("insert into houseimages(Id, HouseId, Subject)values(:Id, :HouseId, :Subject)"),
        {{"HouseId", houseId}, {"Subject", subject}});
    // Append needs an open set; this lets a picture be added before OpenByOwner was called.
    if (!m_ds->Active())
        m_ds->Open();
    // TypeId is not set, so the new local row counts as a floor plan in DoorCount.
    m_ds->Append();
    IdFld->SetValue(id);
    SaleIdFld->SetValue(houseId);
    SubjectFld->SetValue(subject);
    m_ds->Post();
    // SetImage finds the row by its Id, so the row has to be posted before this call.
    SetImage(id, ext, graphic);
    return id;
}

bool THouseImageSet::SetImage(int id, const QString& ext, const QByteArray& graphic)
{
    if (!m_ds->Active() || !m_ds->Locate(QStringLiteral("Id"), id))
        return false;
    m_ds->EditRecord();
    // The local row is changed first and posted only after the database took the update. A failing
    // statement cancels the edit, so the loaded row keeps its former values, and the error goes on
    // to the caller.
    try {
        ExtFld->SetValue(ext);
        if (graphic.isNull())
            PhotoFld->Clear();
        else
            PhotoFld->SetAsBytes(graphic);
        if (PhotoFld->IsNull())
            Database().Execute(QStringLiteral("update houseimages set Photo=null where Id=:Id"), {{"Id", id}});
        else
            Database().Execute(QStringLiteral("update houseimages set Ext=:Ext, Photo=:Imagex where Id=:Id"),
                               {{"Ext", ext}, {"Id", id}}, {{"Imagex", graphic}});
    } catch (...) {
        m_ds->Cancel();
        throw;
    }
    m_ds->Post();
    return true;
}

bool THouseImageSet::RenameImage(int id, const QString& subject)
{
    if (!m_ds->Active() || !m_ds->Locate(QStringLiteral("Id"), id))
        return false;
    UpdateCurrent(SubjectFld, subject, QStringLiteral("update houseimages set Subject=:Subject where Id=:Id"),
                  {{"Subject", subject}, {"Id", id}});
    return true;
}

void THouseImageSet::DeleteImage(int id)
{
    if (!m_ds->Active() || !m_ds->Locate(QStringLiteral("Id"), id))
        return;
    DeleteRow(QStringLiteral("houseimages"), IdFld);
}

// Walks the loaded rows from the first to the last, so a caller that needs its current row must
// locate it again afterwards. A closed set counts 0.
int THouseImageSet::countType(int typeId)
{
    int n = 0;
    if (!m_ds->Active())
        return 0;
    for (m_ds->First(); !m_ds->Eof(); m_ds->Next())
        if (TypeIdFld->AsInteger() == typeId)
            ++n;
    return n;
}

int THouseImageSet::DoorCount()
{
    return countType(0);
}

int THouseImageSet::EffectCount()
{
    return countType(1);
}

int THouseImageSet::PlaceCount()
{
    return countType(2);
}
