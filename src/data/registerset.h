#pragma once
#include "core/recordset.h"

class TShopIdFld;
namespace ChangeJournal {
enum class TKind;
}

// A money amount as it is bound: fixed-point with four decimals, rounded
// half to even like the stored amounts.
double MoneyParam(double amount);

// What houses and clients have in common: a shop, a broker, the recycle
// box, detail tables keyed by the owner's Id, and the operators' watch marks.
class TRegisterSet : public TRecordSet {
    Q_OBJECT
public:
    TField* IdFld = nullptr;
    TField* CodeFld = nullptr;
    TField* IsRecycleFld = nullptr;
    TShopIdFld* ShopIdFld = nullptr;
    TLookupField* ShopNameFld = nullptr;
    TField* BrokerFld = nullptr;
    TField* BrokerPyFld = nullptr;  // the broker's pinyin initials

    // Makes the loaded row current, or reopens with that row alone.
    virtual void OpenById(int id);
    int OpenRecycled();
    // Inserts or updates the current row with every written column.
    void Save();
    // Moves the current row into (or out of) the recycle box; it leaves the list.
    void SetRecycle(bool recycled);
    void ChangeBroker(const QString& newBroker);

    // The logged-in operator's watch list, recycled rows included. A mark
    // may be stored more than once; clearing removes every one.
    int OpenWatched();
    bool IsWatched();
    void SetWatched(bool watched);

    // The key and the columns a save writes.
    QList<TField*> StoredColumns() const { return m_written; }
    QString TableName() const { return m_table; }
    // Inside a transaction on PostgreSQL: waits for and holds, up to the
    // commit, the lock every new row's numbering takes (codes and keys), so
    // another workstation's save comes before or after, never between.
    void LockNumbering() const;
    // A pinyin initials column: written by every save from its name, never entered.
    bool IsInitials(const TField* f) const;

Q_SIGNALS:
    // The cursor moved to another record (the managers emit it); sender is
    // the manager.
    void AfterScroll(QObject* sender);

protected:
    // ownerColumn names the row in the detail tables and in <table>attention.
    TRegisterSet(QObject* owner, const QString& table, const QString& ownerColumn, const QStringList& detailTables);
    // Call at the end of the derived constructor: every stored field but these is written.
    void setWrittenColumns(const QList<TField*>& notWritten);
    // A hidden field for the pinyin initials of a name field, set by every save.
    TField* addInitials(TField* name);
    // Deletes the current row and its detail rows in one transaction.
    bool dropCurrent();
    // The journal row of a write of the current row.
    void journal(ChangeJournal::TKind kind);

    // The conditions of a search, every value bound.
    class TWhere {
    public:
        explicit TWhere(const QString& select) : m_sql(select) {}
        void add(const QString& condition, const QString& name, const QVariant& value);
        void equals(const QString& column, const QString& value);
        // LIKE with the text's own wildcards taken literally.
        void contains(const QString& column, const QString& value);
        // The same, and when only Latin letters are typed also the initials
        // column (column + "Py") containing them.
        void containsOrInitials(const QString& column, const QString& value);
        // equals(), and when only Latin letters are typed also one spelling
        // of the initials being exactly them.
        void equalsOrInitials(const QString& column, const QString& value);
        // Adds the text as it stands (date literals of the connection).
        void append(const QString& text) { m_sql += text; }
        void bind(const QString& name, const QVariant& value) { m_params.append({name, value}); }
        int open(TRecordSet& set, const QString& orderBy);

    private:
        QString m_sql;
        TDBParameters m_params;
    };

private:
    QString m_table;
    QString m_ownerColumn;
    QStringList m_detailTables;
    QList<TField*> m_written;
    QList<std::pair<TField*, TField*>> m_initials;  // name, its initials
};
