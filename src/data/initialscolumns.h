#pragma once
#include <QList>
#include <QString>

class TDatabase;

// The pinyin initials stored beside the names that the find panels search
// (house name, address and broker; client name and broker). Every save writes
// them; databases made before they existed get them on opening. The
// telephone number index (data/telindex.h) is made and filled on the same
// occasions.
namespace InitialsColumns {
struct Column {
    QString table;
    QString source;    // the name column
    QString initials;  // its initials, source + "Py"
};
const QList<Column>& All();

// Adds the initials columns (and number tables) a database lacks and fills
// them for its rows; true when it added any.
bool Ensure(TDatabase& db);
// Fills every initials value that is still Null (rows copied in by an
// upgrade or written by another program), and the numbers of rows that have
// none; returns the initials rows written.
int FillMissing(TDatabase& db);
}  // namespace InitialsColumns
