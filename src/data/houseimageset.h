#pragma once
#include "core/recordset.h"

// Pictures of a house: the stored bytes and the extension that says how to
// decode them. TypeId 0 floor plan, 1 rendering, 2 location map (Null reads as 0).
class THouseImageSet : public TRecordSet {
    Q_OBJECT
public:
    explicit THouseImageSet(QObject* owner = nullptr);
    TField* IdFld;
    TField* SaleIdFld;  // column HouseId
    TField* TypeIdFld;
    TField* ExtFld;
    TField* SubjectFld;
    TField* PhotoFld;

    // anyStored false: the owner was stored just now, without any; nothing is read.
    int OpenByOwner(int houseId, bool anyStored = true);
    // A new picture row; graphic holds the picture file's bytes (null: none).
    // Returns the new Id.
    int AddImage(int houseId, const QString& ext, const QByteArray& graphic, const QString& subject);
    // Replaces the bytes (null clears them); false when the Id is not loaded.
    bool SetImage(int id, const QString& ext, const QByteArray& graphic);
    bool RenameImage(int id, const QString& subject);
    void DeleteImage(int id);

    // Rows of each kind; the walk leaves the set after its last row.
    int DoorCount();
    int EffectCount();
    int PlaceCount();

private:
    int countType(int typeId);
};
