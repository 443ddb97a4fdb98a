#pragma once
#include <QString>

class TRecordSet;

// The per-operator watch marks of houses and clients ("house" with
// houseattention.HouseId, "client" with clientattention.ClientId), always
// for the logged-in operator. A mark may be stored more than once; every
// reader only asks whether one exists.
namespace WatchList {
// Every column of the watched rows, recycled ones included.
int Open(TRecordSet& set, const QString& table, const QString& ownerColumn);
bool IsWatched(const QString& table, const QString& ownerColumn, int id);
// Adds a mark without looking for one, or removes all marks of the row.
void SetWatched(const QString& table, const QString& ownerColumn, int id, bool watched);
}  // namespace WatchList
