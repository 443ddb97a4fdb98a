#pragma once
#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

#include "core/field.h"

class QSqlQuery;
class QTimer;
class TDataSet;

// The rest of a list still being read after its first rows were shown.
// Destroying it stops the reading.
class TDataSetLoad {
public:
    enum Progress { More, Waiting, Done };
    virtual ~TDataSetLoad() = default;
    // Reads and shows the next rows: a short slice, or with wait every row
    // left (Done). Waiting: no rows are ready yet.
    virtual Progress Step(bool wait) = 0;
};

// The in-memory data set behind every list: fields, rows kept column by
// column, a current row, local append / edit / post / cancel / delete,
// locate, sort text and filter. Edits stay local; record sets write the
// database themselves and then post here.
class TDataSet : public QObject {
    Q_OBJECT
public:
    enum State { dsInactive, dsBrowse, dsEdit, dsInsert };

    explicit TDataSet(QObject* parent = nullptr);
    ~TDataSet() override;

    // Fields: declared before the data set is filled.
    TField* AddField(TFieldKind kind, const QString& name, int size = -1, bool visible = true,
                     const QString& label = {});
    // A calculated field: its value is fn(phys), computed when read.
    TField* AddCalcField(TFieldKind kind, const QString& name, int size, bool visible, const QString& label,
                         TField::CalcFn fn);
    template <class F, class... Args>
    F* AddFieldT(Args&&... args)
    {
        auto f = std::make_unique<F>(std::forward<Args>(args)...);
        F* raw = f.get();
        adoptField(std::move(f));
        return raw;
    }
    int FieldCount() const { return static_cast<int>(m_fields.size()); }
    TField* Field(int i) const { return m_fields[static_cast<size_t>(i)].get(); }
    TField* FindField(const QString& name) const;
    TField* FieldByName(const QString& name) const;  // throws AgencyError when absent
    void ClearFields();

    // Opening and closing.
    bool Active() const { return m_state != dsInactive; }
    void Open();   // an empty, active set
    void Close();  // drops the rows
    // Fills from an executed query. With no declared fields, fields are made
    // from the result's columns; declared fields take the columns of their
    // name (compared without case), others stay Null.
    void LoadFromQuery(QSqlQuery& query);
    // True when fields were declared before loading (not made from a result).
    bool HasDeclaredFields() const { return !m_fields.empty() && !m_autoFields; }
    // Takes over the reading of the rows after the first ones: slices run
    // between events until every row is in. Sorting, locating, appending
    // and bulk deletes read the rest first; closing stops the reading.
    void ContinueLoad(std::unique_ptr<TDataSetLoad> load);
    bool Loading() const { return m_load != nullptr; }
    // Reads every row left at once. A failing read closes the set and
    // propagates, as a failing statement does.
    void CompleteLoad();
    QString CommandText() const { return m_commandText; }
    void SetCommandText(const QString& t) { m_commandText = t; }

    // Navigation.
    int RecordCount() const { return static_cast<int>(rows().size()); }
    bool IsEmpty() const { return rows().empty(); }
    int RecNo() const { return m_cur; }  // 0-based, -1 when empty
    void SetRecNo(int row);
    void First() { SetRecNo(0); }
    void Last() { SetRecNo(RecordCount() - 1); }
    void Next();
    void Prior();
    bool Eof() const { return m_eof; }
    bool Bof() const { return m_bof; }
    State state() const { return m_state; }

    // Editing.
    void Append();
    void Insert();
    void EditRecord();
    void Post();
    void Cancel();
    void Delete();
    // Deletes the given visible rows (any order, repeats ignored) in one
    // pass: the rows are marked, then every order is compacted once. The
    // current row keeps its place, as after Delete.
    void DeleteRows(const std::vector<int>& rows);
    // Deletes every visible row the same way.
    void DeleteAllRows();
    bool Locate(const QString& fieldName, const QVariant& value);

    // "Code DESC , BillTime" / "Code ASC,BillTime DESC"; empty restores the load order.
    QString Sort() const { return m_sort; }
    void SetSort(const QString& sortText);
    // The order the rows were loaded in (the statement's order by), in the
    // same text form. An appended row takes the place this order, and the
    // sort over it, give it; with none it goes last. A name that is no
    // field ends the keys taken from it.
    QString LoadOrder() const { return m_loadOrderText; }
    void SetLoadOrder(const QString& sortText) { m_loadOrderText = sortText; }
    // A filter on physical rows; nullptr removes it.
    void SetFilter(std::function<bool(int phys)> pred);
    bool Filtered() const { return static_cast<bool>(m_filter); }

    // Suspends notifications (one reset at the end).
    void DisableControls();
    void EnableControls();

    int PhysOf(int row) const { return rows()[static_cast<size_t>(row)]; }
    int CurrentPhys() const;  // -1 in insert state
    QVariant StoredValue(int store, int phys) const;
    // Bytes held by the row storage (values and bookkeeping).
    size_t MemoryUsage() const;

Q_SIGNALS:
    void aboutToReset();
    void resetDone();
    void aboutToInsert(int row);
    void inserted(int row);
    void aboutToRemove(int row);
    void removed(int row);
    void rowChanged(int row);
    void currentChanged(int row);  // the scroll notification
    // Rows first..last arrived at the end of a set still loading.
    void aboutToAppend(int first, int last);
    void appended(int first, int last);
    void loadingChanged(bool loading);

private:
    friend class TField;
    friend class TDataSetFill;
    friend class TStoredCells;
    struct Column;
    struct SortKey {
        TField* field;
        bool desc;
    };
    // strict: an unknown field or direction is an error, else it ends the keys.
    std::vector<SortKey> sortKeys(const QString& sortText, bool strict) const;
    int compareRows(const std::vector<SortKey>& keys, int a, int b) const;
    // Where phys goes in a sequence ordered by keys: after its equals.
    int placeIn(const std::vector<int>& seq, const std::vector<SortKey>& keys, int phys) const;
    void adoptField(std::unique_ptr<TField> f);
    const std::vector<int>& rows() const { return m_filter ? m_view : m_base; }
    int appendPhys();
    void setStored(int store, int phys, const QVariant& v);
    QVariant bufferValue(int store) const { return m_buf[static_cast<size_t>(store)]; }
    void setBuffer(int store, const QVariant& v)
    {
        m_buf[static_cast<size_t>(store)] = v;
        m_changed[static_cast<size_t>(store)] = true;
    }
    bool readsBuffer(int phys) const;
    void refilter();
    void deletePhys(const std::vector<char>& dead, int count, int firstRow);
    template <class T>
    void sortByKey(const std::vector<T>& values, const std::vector<bool>& nulls, bool desc);
    // The same for whole numbers and dates by radix; false when every key is Null.
    bool sortPacked(const std::vector<qint64>& values, const std::vector<bool>& nulls, bool desc);
    void notifyReset();
    void moveTo(int row, bool notify);
    void requireBrowse(const char* op) const;
    void loadSlice();
    void stepLoad(bool all);
    void endLoad();

    std::vector<std::unique_ptr<TField>> m_fields;
    std::vector<std::unique_ptr<Column>> m_cols;
    std::vector<int> m_base;  // logical order (sorted) of physical rows
    std::vector<int> m_view;  // rows passing the filter
    std::vector<int> m_loadOrder;
    int m_physCount = 0;
    int m_cur = -1;
    bool m_eof = true;
    bool m_bof = true;
    State m_state = dsInactive;
    std::vector<QVariant> m_buf;
    // The buffer's values set since the edit began: only they go back.
    std::vector<bool> m_changed;
    int m_bufPhys = -1;
    bool m_appending = false;
    QString m_sort;
    QString m_loadOrderText;
    QString m_commandText;
    std::function<bool(int)> m_filter;
    int m_updateDepth = 0;
    bool m_resetPending = false;
    bool m_autoFields = false;  // fields were made from the last result
    // Shared so that a slice keeps its load while a handler of its rows
    // closes or completes the set.
    std::shared_ptr<TDataSetLoad> m_load;
    QTimer* m_loadTimer = nullptr;
};

// Fills a data set row by row, cell by cell, from any reader of a result:
// QtSql's and the engines' own interfaces share it, so both store the same
// values. Each row gives every wanted column exactly one value.
class TDataSetFill {
public:
    // The result's column names in order; declared fields take the first
    // column of their name (compared without case).
    TDataSetFill(TDataSet* ds, const QStringList& columns);
    ~TDataSetFill();
    TDataSetFill(const TDataSetFill&) = delete;
    TDataSetFill& operator=(const TDataSetFill&) = delete;

    bool Wanted(int col) const { return m_target[static_cast<size_t>(col)] != nullptr; }
    TFieldKind Kind(int col) const;
    void BeginRow();
    void SetNull(int col);
    void SetInteger(int col, qint64 v);  // as a driver's 64-bit integer
    void SetFloat(int col, double v);
    void SetText(int col, QStringView v);
    void SetUtf8(int col, QByteArrayView v);
    void SetValue(int col, const QVariant& v);  // what a QtSql driver hands over
    int Rows() const;
    // Shows the rows read so far and keeps the fill open for more: the
    // first call makes the set browsable (one reset), later ones announce
    // the new rows as appended at the end.
    void Show();
    // Current row and notifications; without it (or Show) the set is
    // closed again.
    void Finish();

private:
    TDataSet* m_ds;
    std::vector<TDataSet::Column*> m_target;  // by result column; nullptr: not stored
    std::vector<TDataSet::Column*> m_unmapped;
    std::vector<int> m_pending;  // read after the first Show, not shown yet
    bool m_shown = false;
    bool m_finished = false;
};

// Reads one stored field's cells in place, without making values: the
// exports format straight from here. Not valid for a calculated field, a
// field of no data set, or while a row of its set is being edited (the
// edited values are not in the store yet). It points into the store: made
// again after rows are added or removed.
class TStoredCells {
public:
    explicit TStoredCells(const TField* field);
    bool Valid() const { return m_valid; }
    // Physical rows of the field's data set.
    bool IsNull(int phys) const
    {
        const auto at = static_cast<size_t>(phys);
        switch (m_shape) {
        case Shape::Text:
            return m_len[at] == kNullLen;
        case Shape::Blob:
            return (*m_blobs)[at].isNull();
        default:
            return (*m_null)[at];
        }
    }
    // Text kinds.
    QStringView Text(int phys) const
    {
        const auto at = static_cast<size_t>(phys);
        return QStringView(m_chars + m_off[at], static_cast<qsizetype>(m_len[at]));
    }
    // Whole numbers, booleans, packed date-times.
    qint64 Number(int phys) const { return m_num[static_cast<size_t>(phys)]; }
    double Real(int phys) const { return m_dbl[static_cast<size_t>(phys)]; }  // floats
    // A packed date-time as its day (Julian) and milliseconds into it.
    static void SplitDateTime(qint64 packed, qint64* julianDay, int* msecs);

private:
    static constexpr quint32 kNullLen = 0xFFFFFFFFu;
    enum class Shape : char { Text, Blob, Value };
    bool m_valid = false;
    Shape m_shape = Shape::Value;
    const quint32* m_len = nullptr;  // text: its length, or kNullLen
    const quint32* m_off = nullptr;
    const char16_t* m_chars = nullptr;
    const qint64* m_num = nullptr;
    const double* m_dbl = nullptr;
    const std::vector<bool>* m_null = nullptr;
    const std::vector<QByteArray>* m_blobs = nullptr;
};
