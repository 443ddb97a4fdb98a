#pragma once
#include <QObject>
#include <QStringList>

#include "core/database.h"
#include "core/dataset.h"

// Base of every table wrapper: owns one data set that a query fills, and
// writes rows through explicit statements with named parameters, then
// mirrors the change locally so lists never reload after a save.
class TRecordSet : public QObject {
    Q_OBJECT
public:
    explicit TRecordSet(QObject* owner = nullptr);
    ~TRecordSet() override;

    TDataSet* DataSet() const { return m_ds; }
    QString SqlText() const { return m_ds->CommandText(); }
    // The values bound to the statement that filled the set.
    const TDBParameters& LastParams() const { return m_lastParams; }

    // Runs a row-returning statement; returns the row count. A failing
    // statement shows "SQL语句错误,原文如下:..." and leaves the set closed.
    int Query(const QString& sql, const TDBParameters& params = {});
    // Opens as Open does without asking the database, for a statement the
    // caller knows to give no rows (the details of a row it has just stored):
    // a later Reopen or change taken in reads through it as usual.
    void OpenEmpty(const QString& sql, const TDBParameters& params = {});
    // Query when read, else OpenEmpty; the rows read.
    int OpenOrEmpty(const QString& sql, const TDBParameters& params, bool read);
    // The same, but the error propagates (DbError) and nothing is shown.
    int Open(const QString& sql, const TDBParameters& params = {});
    void Reopen();

    // A list someone works in shows its first rows at once and reads the
    // rest between events (TDataSet::Loading); the counts Query and Open
    // return are then those of the first rows. Off by default.
    // Two screens of a grid as tall as a large display.
    static constexpr int FirstRows = 100;
    void SetLoadsInSlices(bool on, int firstRows = FirstRows)
    {
        m_slices = on;
        m_firstRows = firstRows;
    }
    bool LoadsInSlices() const { return m_slices; }

    TField* AddField(TFieldKind kind, const QString& name, int size, bool visible, const QString& label);
    TField* AddCalcField(TFieldKind kind, const QString& name, int size, bool visible, const QString& label,
                         TField::CalcFn fn)
    {
        return m_ds->AddCalcField(kind, name, size, visible, label, std::move(fn));
    }
    template <class F, class... Args>
    F* AddFieldT(Args&&... args)
    {
        return m_ds->AddFieldT<F>(std::forward<Args>(args)...);
    }

    QString JoinValues(TField* field, const QString& separator) const;
    void SetAlignment(Qt::Alignment alignment);
    virtual void DeleteCurrent();
    virtual void DeleteAll();

    // The next key of a table: select max(<key>) from <table>, plus 1.
    static int NextKey(const QString& table, const QString& keyColumn = QStringLiteral("Id"));

    // Inserts a row under the next key (its parameter added to params) and
    // returns the key. Another workstation may take the same key between
    // reading it and inserting: the key is read again and the insert
    // retried, inside the same transaction, a bounded number of times.
    static int InsertWithNextKey(const QString& table, const QString& keyColumn, const QString& sql,
                                 TDBParameters params);
    static constexpr int KeyAttempts = 50;
    static QString KeyClashText();

    // The write convention: update "where <key>=:<key>" when the key field
    // is not 0, else allocate max+1 and insert; then post locally. Any
    // failure cancels the local edit and propagates.
    void SaveRow(const QString& table, const QList<TField*>& columns, TField* keyField);
    // Deletes the current row in the database by its key, then locally.
    void DeleteRow(const QString& table, TField* keyField);
    // Sets one field of the current row, runs the statement that stores it,
    // then posts; a failing statement cancels the local edit and propagates.
    // Nothing happens on an empty set.
    void UpdateCurrent(TField* field, const QVariant& value, const QString& sql, const TDBParameters& params);
    // The same for several fields of the row, stored by one statement.
    void UpdateCurrent(const QList<std::pair<TField*, QVariant>>& values, const QString& sql,
                       const TDBParameters& params);

    // Column name as written in statements (reserved words in brackets).
    static QString SqlName(const QString& column);

protected:
    TDataSet* m_ds;
    TDBParameters m_lastParams;
    bool m_slices = false;
    int m_firstRows = FirstRows;
};

// The shared scratch record set (key allocation, existence tests, single
// values); its contents are valid only until the next query on it.
TRecordSet& ScratchSet();

// A free-standing in-memory table.
class TQxClientDataSet : public QObject {
    Q_OBJECT
public:
    explicit TQxClientDataSet(QObject* owner = nullptr);
    TDataSet* DataSet() const { return m_ds; }

private:
    TDataSet* m_ds;
};
