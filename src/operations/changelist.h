#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>

class IEditor;
class TDataSet;
class TField;

// The change log text of an edit: one line per property whose new value
// reads differently from the column of the same name in the current row:
//   label: "old" → "new"CR LF
// Both sides are read as the column's kind, so a Null number and 0, or a
// date-time at midnight and the date alone, read the same.
QString BuildChangeList(const TDataSet* set, const IEditor& editor, const QStringList& properties);

// A value as the change log shows it for a column of that field's kind.
QString ChangeText(const TField* field, const QVariant& value);
