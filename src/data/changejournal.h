#pragma once
#include <QDateTime>
#include <QObject>
#include <QString>
#include <functional>

class TDatabase;
class QTimer;

// Rows written here reach the other workstations' open lists. Each write of
// a shared row is followed, in its own transaction, by a journal row (table,
// Id, kind, who) and on the server by a notification that the server
// delivers only when that transaction commits.
namespace ChangeJournal {
inline const QString kChannel = QStringLiteral("agency_changes");
// Rows kept in the journal; older ones are trimmed by the writers.
constexpr int kKept = 5000;

enum class TKind { Add, Edit, Recycle, Restore, Delete };
QString KindName(TKind kind);
bool KindFromName(const QString& name, TKind* kind);

// Who wrote: unique per connection of a running program.
QString OwnTag(TDatabase& db);

// The journal table, created when the database lacks it; false when it is
// missing and cannot be made (no right to create tables, or inside a
// transaction on the server). Without it writes still notify, and no
// concurrent edit is detected.
bool Ensure(TDatabase& db);

// Records the change of one row; the caller's transaction holds it (a
// statement of its own otherwise).
void Record(TDatabase& db, const QString& table, int id, TKind kind, const QString& code);

// The journal's last Id (0 when empty).
int LastId(TDatabase& db);

struct TLastWrite {
    QString Changer;
    QDateTime When;
};
// The latest write of the row after journal row afterId by another
// workstation; false when there is none.
bool ChangedElsewhere(TDatabase& db, const QString& table, int id, int afterId, TLastWrite* last);

// "wangfang 修改了房源 FY00027"
QString Describe(const QString& table, TKind kind, const QString& changer, const QString& code);
}  // namespace ChangeJournal

// A transaction for a write and its journal row, unless the caller already
// runs one (whose commit then carries both).
class TJournalScope {
public:
    explicit TJournalScope(TDatabase& db);
    ~TJournalScope();
    void commit();

private:
    TDatabase& m_db;
    bool m_own;
    bool m_done = false;
};

class TField;
// Runs a write of the current row (an insert or update when deleting is
// false) and its journal row in one transaction. The Id is read from
// idField: before a delete, after an insert.
void JournaledWrite(const QString& table, TField* idField, bool deleting, const QString& code,
                    const std::function<void()>& write);

// One change received from another workstation.
struct TRowChange {
    QString Table;
    int Id = 0;
    ChangeJournal::TKind Kind = ChangeJournal::TKind::Edit;
    QString Changer;
    QString Code;
};
Q_DECLARE_METATYPE(TRowChange)

// Hears the other workstations' changes: driver notifications on the
// server, the file's data version (polled while idle) and the journal on the
// embedded engine. Its own connection's changes are ignored.
class TChangeListener : public QObject {
    Q_OBJECT
public:
    explicit TChangeListener(TDatabase& db, QObject* parent = nullptr);
    ~TChangeListener() override;

    // False when the connection cannot listen (closed).
    bool Start();
    void Stop();
    bool Listening() const { return m_listening; }
    // Reads what arrived since the last look (the poll timer calls it).
    void Poll();

Q_SIGNALS:
    void changed(const TRowChange& change);

private:
    void onNotification(const QString& name, int source, const QVariant& payload);
    bool parsePayload(const QString& payload, TRowChange* change) const;

    TDatabase& m_db;
    QTimer* m_timer;
    bool m_listening = false;
    qint64 m_dataVersion = -1;
    int m_lastId = 0;
    QString m_tag;
};
