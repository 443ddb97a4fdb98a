#pragma once

class TRecordSet;
struct TRowChange;

// Puts a row written elsewhere into a loaded list, replaces it there or
// takes it out. The row is read again through the list's own statement
// restricted to its Id, so the list's criteria hold, and takes the place
// the list's order gives it; computed fields (masking included) follow from
// the stored values. The current row stays current. A list that is being
// edited, or not loaded, is left alone. True when the list changed.
bool ApplyRowChange(TRecordSet& set, const TRowChange& change);
