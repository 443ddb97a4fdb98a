#include "data/dataimport.h"

#include <QDate>
#include <QDateTime>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <QTime>
#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <thread>
#include <vector>

#include "core/database.h"
#include "core/errors.h"
#include "core/insertbatch.h"
#include "core/keyblock.h"
#include "core/session.h"
#include "core/utils.h"
#include "data/bulkwrites.h"
#include "data/changejournal.h"
#include "data/registerset.h"
#include "data/shopset.h"
#include "data/workbookreader.h"

namespace {
bool isText(TFieldKind k)
{
    return k == TFieldKind::String || k == TFieldKind::WideString || k == TFieldKind::Memo;
}

[[noreturn]] void refuse(const QString& reason)
{
    throw AgencyError(reason);
}

QString textOf(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Double:
        return QString::number(v.toDouble(), 'g', 15);
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case QMetaType::QDate:
        return FormatDate(v.toDate());
    case QMetaType::QDateTime:
        return FormatDateTime(v.toDateTime());
    case QMetaType::QTime:
        return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    default:
        return v.toString();
    }
}

// A number typed as text: "1,234.5" as well as "1234.5".
bool numberOf(const QVariant& v, double* out)
{
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong) {
        *out = v.toDouble();
        return true;
    }
    if (v.typeId() == QMetaType::Bool) {
        *out = v.toBool() ? 1 : 0;
        return true;
    }
    if (v.typeId() != QMetaType::QString)
        return false;
    QString s = v.toString().trimmed();
    bool ok = false;
    *out = s.toDouble(&ok);
    if (!ok && s.contains(QLatin1Char(','))) {
        s.remove(QLatin1Char(','));
        *out = s.toDouble(&ok);
    }
    return ok && std::isfinite(*out);
}

QDateTime dateOf(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.typeId() != QMetaType::QString)
        return {};
    const QString s = v.toString().trimmed();
    bool ok = false;
    const QDateTime dt = ParseDateTimeText(s, &ok);
    if (ok && dt.isValid())
        return dt;
    // The other ways people write a date in a sheet.
    static const char* const formats[] = {"yyyy/M/d H:mm:ss", "yyyy/M/d H:mm", "yyyy/M/d", "yyyy-M-d H:mm:ss",
                                          "yyyy-M-d H:mm",    "yyyy-M-d",      "yyyy.M.d", "yyyy年M月d日"};
    for (const char* f : formats) {
        const QString format = QString::fromUtf8(f);
        const QDateTime t = format.contains(QLatin1Char('H')) ? QDateTime::fromString(s, format)
                                                              : QDateTime(QDate::fromString(s, format), QTime(0, 0));
        if (t.isValid())
            return t;
    }
    return {};
}

bool boolOf(const QVariant& v, bool* out)
{
    if (v.typeId() == QMetaType::Bool) {
        *out = v.toBool();
        return true;
    }
    if (v.typeId() == QMetaType::Double) {
        *out = v.toDouble() != 0;
        return true;
    }
    const QString s = v.toString().trimmed().toLower();
    static const QStringList yes{"是", "true", "1", "-1", "yes", "y", "t"};
    static const QStringList no{"否", "false", "0", "no", "n", "f"};
    if (yes.contains(s) || no.contains(s)) {
        *out = yes.contains(s);
        return true;
    }
    return false;
}

qsizetype characters(const QString& s)
{
    qsizetype n = 0;
    for (qsizetype i = 0; i < s.size(); ++i, ++n)
        if (s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate())
            ++i;
    return n;
}

void checkLength(const QString& text, const TField* field)
{
    if (field->Kind() != TFieldKind::Memo && field->Size() > 0 && characters(text) > field->Size())
        refuse(QStringLiteral("超过 %1 个字符").arg(field->Size()));
}

bool isEmptyCell(const QVariant& v)
{
    return VarIsNull(v) || (v.typeId() == QMetaType::QString && v.toString().isEmpty());
}
}  // namespace

namespace DataImport {

QString CellText(const QVariant& cell)
{
    return textOf(cell);
}

QList<TImportMapping> BuildMapping(const TRegisterSet& set, const QStringList& sheetColumns)
{
    QList<TImportMapping> out;
    for (TField* f : set.StoredColumns())
        if (!set.IsInitials(f))
            out.append({f, sheetColumns.contains(f->DisplayLabel()) ? f->DisplayLabel() : QString()});
    return out;
}

QString RowError(int row, const TField* field, const QString& reason)
{
    return QStringLiteral("第 %1 行 %2: %3").arg(row).arg(field->DisplayLabel(), reason);
}

QVariant Convert(const QVariant& cell, const TField* field)
{
    if (isEmptyCell(cell))
        return {};
    const TFieldKind kind = field->Kind();
    if (isText(kind)) {
        const QString text = textOf(cell);
        checkLength(text, field);
        return text;
    }
    if (cell.typeId() == QMetaType::QString && cell.toString().trimmed().isEmpty())
        return {};
    switch (kind) {
    case TFieldKind::Integer: {
        double d = 0;
        if (!numberOf(cell, &d) || std::fabs(d - std::round(d)) > 1e-9)
            refuse(QStringLiteral("\"%1\" 不是整数").arg(textOf(cell)));
        if (d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
            refuse(QStringLiteral("%1 超出整数的范围").arg(textOf(cell)));
        return static_cast<int>(std::lround(d));
    }
    case TFieldKind::Float: {
        double d = 0;
        if (!numberOf(cell, &d))
            refuse(QStringLiteral("\"%1\" 不是数字").arg(textOf(cell)));
        return d;
    }
    case TFieldKind::Boolean: {
        bool b = false;
        if (!boolOf(cell, &b))
            refuse(QStringLiteral("\"%1\" 不是\"是\"或\"否\"").arg(textOf(cell)));
        return b;
    }
    case TFieldKind::DateTime: {
        const QDateTime dt = dateOf(cell);
        if (!dt.isValid())
            refuse(QStringLiteral("\"%1\" 不是日期").arg(textOf(cell)));
        return dt;
    }
    default:
        refuse(QStringLiteral("该栏不能从表格导入"));
    }
}

namespace {
struct TFillColumn {
    TField* field;
    int index;
};
// The first cell of rows [first, last) that does not convert.
struct TFillError {
    int row = -1;
    const TField* field = nullptr;
    QString reason;
};

// Converts rows [first, last) into values (row-major, from row base);
// stops at the first refusal.
TFillError convertRows(const TSheetTable& sheet, const QList<TFillColumn>& columns, int first, int last, int base,
                       std::vector<QVariant>& values)
{
    const size_t width = size_t(columns.size());
    for (int r = first; r < last; ++r)
        for (size_t c = 0; c < width; ++c) {
            try {
                values[size_t(r - base) * width + c] = Convert(sheet.Value(r, columns[qsizetype(c)].index),
                                                               columns[qsizetype(c)].field);
            } catch (const AgencyError& e) {
                return {r, columns[qsizetype(c)].field, e.message()};
            }
        }
    return {};
}
}  // namespace

void FillPreview(TRegisterSet& set, const TSheetTable& sheet, const QList<TImportMapping>& mapping,
                 const Progress& progress)
{
    QList<TFillColumn> columns;
    for (const TImportMapping& m : mapping)
        if (!m.Source.isEmpty() && sheet.ColumnIndex(m.Source) >= 0)
            columns.append({m.Target, sheet.ColumnIndex(m.Source)});

    // Workers convert the cells of chunks of rows, taken in order, while
    // this thread fills the rows of the chunks already converted; the rows
    // before the first refusal are filled, then it is reported.
    const int rows = sheet.RowCount();
    const size_t width = size_t(columns.size());
    constexpr int kRowsAChunk = 1000, kMostWorkers = 4;
    const int chunks = (rows + kRowsAChunk - 1) / kRowsAChunk;
    const int workers = chunks > 1 ? std::clamp(std::min(QThread::idealThreadCount(), chunks), 1, kMostWorkers) : 0;
    struct TChunk {
        std::vector<QVariant> values;
        TFillError error;
        bool done = false;
    };
    std::vector<TChunk> converted(static_cast<size_t>(chunks));
    std::mutex lock;
    std::condition_variable ready;
    int next = 0;
    bool stop = false;
    auto convert = [&](int k) {
        TChunk& c = converted[size_t(k)];
        const int first = k * kRowsAChunk, last = std::min(rows, first + kRowsAChunk);
        c.values.assign(size_t(last - first) * width, QVariant());
        c.error = convertRows(sheet, columns, first, last, first, c.values);
    };
    auto work = [&] {
        for (;;) {
            int k = 0;
            {
                std::lock_guard<std::mutex> g(lock);
                if (stop || next >= chunks)
                    return;
                k = next++;
            }
            convert(k);
            std::lock_guard<std::mutex> g(lock);
            converted[size_t(k)].done = true;
            // No chunk after a refusal is needed.
            if (converted[size_t(k)].error.row >= 0)
                stop = true;
            ready.notify_all();
        }
    };
    std::vector<std::thread> pool;
    auto finishWorkers = [&] {
        {
            std::lock_guard<std::mutex> g(lock);
            stop = true;
        }
        for (std::thread& w : pool)
            w.join();
        pool.clear();
    };
    TDataSet* ds = set.DataSet();
    ds->DisableControls();
    try {
        ds->Close();
        ds->Open();
        for (int w = 0; w < workers; ++w)
            pool.emplace_back(work);
        for (int k = 0; k < chunks; ++k) {
            TChunk& c = converted[size_t(k)];
            if (workers == 0) {
                convert(k);
            } else {
                // Chunks are taken in order, so every one before a refusal
                // is converted.
                std::unique_lock<std::mutex> g(lock);
                ready.wait(g, [&] { return c.done; });
            }
            const int first = k * kRowsAChunk;
            const int filled = c.error.row >= 0 ? c.error.row : std::min(rows, first + kRowsAChunk);
            for (int r = first; r < filled; ++r) {
                ds->Append();
                for (size_t i = 0; i < width; ++i)
                    columns[qsizetype(i)].field->SetValue(c.values[size_t(r - first) * width + i]);
                ds->Post();
                if (progress)
                    progress(r + 1);
            }
            std::vector<QVariant>().swap(c.values);
            if (c.error.row >= 0)
                throw AgencyError(RowError(c.error.row + 1, c.error.field, c.error.reason));
        }
        finishWorkers();
    } catch (...) {
        finishWorkers();
        ds->First();
        ds->EnableControls();
        throw;
    }
    ds->First();
    ds->EnableControls();
}

namespace {
// What a row must hold before it is saved; row is 1-based.
void checkRow(const QList<TField*>& columns, int row)
{
    bool any = false;
    for (TField* f : columns) {
        // Past the first value only texts have anything to check.
        if (any && !isText(f->Kind()))
            continue;
        const QVariant v = f->Value();
        if (isEmptyCell(v))
            continue;
        any = true;
        if (isText(f->Kind())) {
            try {
                checkLength(v.toString(), f);
                // Named with its row and column here; the statement would refuse it too.
                if (TDatabase::HasControlCharacter(v.toString()))
                    throw AgencyError(TDatabase::ControlCharacterText(QString()));
            } catch (const AgencyError& e) {
                throw AgencyError(RowError(row, f, e.message()));
            }
        }
    }
    if (!any)
        throw AgencyError(QStringLiteral("第 %1 行是空行,不能导入. 请先在表格中选中并删除它.").arg(row));
}

// An update keeps what the sheet does not give: the stored values go into
// the columns left empty that no sheet column fills.
void keepStoredValues(const TRegisterSet& set, const QList<TField*>& fromSheet, int row)
{
    const int id = set.IdFld->AsInteger();
    QSqlQuery q = Database().Select(QStringLiteral("select * from %1 where Id=:Id").arg(set.TableName()), {{"Id", id}});
    if (!q.next())
        throw AgencyError(RowError(row, set.IdFld, QStringLiteral("没有 Id 为 %1 的记录可以更新").arg(id)));
    const QSqlRecord stored = q.record();
    for (TField* f : set.StoredColumns()) {
        const int i = stored.indexOf(f->FieldName());
        if (i >= 0 && !fromSheet.contains(f) && isEmptyCell(f->Value()))
            f->SetValue(q.value(i));
    }
}
}  // namespace

int Finish(TRegisterSet& set, const QList<TImportMapping>& mapping, const CodeSource& codes, const Progress& progress)
{
    TDataSet* ds = set.DataSet();
    if (!ds->Active())
        return 0;
    const QList<TField*> columns = set.StoredColumns();
    QList<TField*> fromSheet;
    for (const TImportMapping& m : mapping)
        if (!m.Source.isEmpty())
            fromSheet << m.Target;
    TField* code = ds->FindField(QStringLiteral("Code"));
    TField* addor = ds->FindField(QStringLiteral("Addor"));
    // The preview as it is, to put back when the finish fails: what the
    // finish may change, which for a new row is its key, flags, code and
    // operator, and for an update every stored value.
    QList<TField*> touched{set.IdFld, set.IsRecycleFld, set.ShopIdFld};
    for (TField* f : {code, addor})
        if (f)
            touched << f;
    // Both lists begin with the key.
    QList<TField*> all{set.IdFld};
    for (TField* f : columns)
        if (f != set.IdFld)
            all << f;
    const int rows = ds->RecordCount();
    std::vector<QVariantList> before(static_cast<size_t>(rows));
    auto changeable = [&](int r) -> const QList<TField*>& {
        return VarToInt(set.IdFld->ValueAt(r)) != 0 ? all : touched;
    };
    for (int r = 0; r < rows; ++r)
        for (TField* f : changeable(r))
            before[static_cast<size_t>(r)] << f->ValueAt(r);
    const int current = ds->RecNo();

    // Made before the transaction, which on the server cannot make it.
    ChangeJournal::Ensure(Database());
    ds->DisableControls();
    try {
        TTransaction tx;
        // The new rows' keys count on from one read made under the numbering
        // lock: no other save inserts here meanwhile, and the codes made
        // below do not clash with an editor's either.
        set.LockNumbering();
        const TKeyBlock keys(set.TableName(), set.IdFld->FieldName(), true);
        // New rows, their telephone numbers and journal entries a hundred
        // rows to a statement.
        TInsertBatch inserts(Database());
        TBulkWrites sideWrites(Database());
        for (int r = 0; r < rows; ++r) {
            ds->SetRecNo(r);
            // The checks read the edit buffer, which the save reads again.
            ds->EditRecord();
            checkRow(columns, r + 1);
            // What is read back below sees the rows before it stored.
            if (set.IdFld->AsInteger() != 0) {
                inserts.Flush();
                keepStoredValues(set, fromSheet, r + 1);
            }
            if (code && code->AsString().isEmpty() && codes) {
                inserts.Flush();
                code->SetValue(codes());
            }
            if (addor && addor->AsString().isEmpty())
                addor->SetValue(Session::LoginId());
            set.Save();
            if (progress)
                progress(r + 1);
        }
        inserts.Flush();
        sideWrites.Flush();
        tx.commit();
    } catch (...) {
        ds->Cancel();
        for (int r = 0; r < rows; ++r) {
            const QVariantList& values = before[static_cast<size_t>(r)];
            // The key as it was tells which columns were kept.
            const QList<TField*>& kept = VarToInt(values.first()) != 0 ? all : touched;
            ds->SetRecNo(r);
            ds->EditRecord();
            for (qsizetype i = 0; i < kept.size(); ++i)
                kept[i]->SetValue(values[i]);
            ds->Post();
        }
        ds->SetRecNo(current);
        ds->EnableControls();
        throw;
    }
    ds->SetRecNo(current);
    ds->EnableControls();
    return rows;
}
}  // namespace DataImport
