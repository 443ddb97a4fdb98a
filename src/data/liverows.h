#pragma once
#include <QList>

class TRecordSet;
struct TRowChange;

// Puts rows written elsewhere into a loaded list, replaces them there or
// takes them out. The rows are read again through the list's own statement
// restricted to their Ids, all of them in one statement, so the list's
// criteria hold, and each takes the place the list's order gives it;
// computed fields (masking included) follow from the stored values. A
// deleted row, and a row that the change's kind keeps out of the list's
// criteria, are settled without a read. The current row stays current. A
// list that is being edited, or not loaded, is left alone. True when the
// list changed.
bool ApplyRowChanges(TRecordSet& set, const QList<TRowChange>& changes);
// The same for one change.
bool ApplyRowChange(TRecordSet& set, const TRowChange& change);
