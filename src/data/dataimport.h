#pragma once
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

class TField;
class TRegisterSet;
struct TSheetTable;

// One row of an import's mapping: a written column of the target set and
// the sheet column that fills it (empty: none).
struct TImportMapping {
    TField* Target = nullptr;
    QString Source;
};

// The import of sheet rows as houses or clients: the mapping, the
// conversion of cell values, the preview (local rows of the target set, so
// nothing reaches the database) and the finish, which saves every preview
// row through the set's Save in one transaction.
namespace DataImport {
using Progress = std::function<void(int done)>;
// The code of a new row whose sheet gives none; empty: the code stays empty.
using CodeSource = std::function<QString()>;

// One row per column the set's Save writes, in field order, keyed by the
// field's label; the sheet column named exactly like the label is chosen.
QList<TImportMapping> BuildMapping(const TRegisterSet& set, const QStringList& sheetColumns);

// The cell as a value of the field: text to numbers and dates, numbers and
// dates to text, and so on. A value that does not fit is an AgencyError
// whose text is the reason ("不是整数", "超过 20 个字符").
QVariant Convert(const QVariant& cell, const TField* field);
// A cell as text, as a text column would take it (numbers without a
// trailing ".0", dates as yyyy-MM-dd, date-times with the time).
QString CellText(const QVariant& cell);
// "第 %1 行 %2: %3" with the row (1-based), the field's label and the reason.
QString RowError(int row, const TField* field, const QString& reason);

// Opens the set empty and appends one row per sheet row with the mapped,
// converted values. The first value that does not convert stops the filling
// with an AgencyError naming its row and column.
void FillPreview(TRegisterSet& set, const TSheetTable& sheet, const QList<TImportMapping>& mapping,
                 const Progress& progress = {});

// Saves the preview rows in order in one transaction: Id empty or 0 inserts
// a new row, another Id updates that row, which must exist and keeps its
// stored values in the columns the mapping does not fill (unless the
// preview was given one). A missing code comes from codes, a missing Addor
// is the operator who imports. A row without any value, a text longer than
// its column, or any failing statement rolls everything back, leaves the
// preview as it was and passes the error on (with its row and column where
// there is one). Returns the number of rows saved.
int Finish(TRegisterSet& set, const QList<TImportMapping>& mapping, const CodeSource& codes,
           const Progress& progress = {});
}  // namespace DataImport
