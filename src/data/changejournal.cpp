#include "data/changejournal.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTimer>
#include <QUuid>

#include "core/database.h"
#include "core/errors.h"
#include "core/field.h"
#include "core/session.h"
#include "core/utils.h"
#include "data/bulkwrites.h"
#include "data/schema.h"

namespace ChangeJournal {
namespace {
struct TKindName {
    TKind kind;
    const char* name;
    const char* verb;
};
constexpr TKindName kKinds[] = {{TKind::Add, "add", "登记了"},
                                {TKind::Edit, "edit", "修改了"},
                                {TKind::Recycle, "recycle", "删除了"},
                                {TKind::Restore, "restore", "恢复了"},
                                {TKind::Delete, "delete", "彻底删除了"}};

const QString kCreate = QStringLiteral(
    "create table if not exists changejournal (Id AUTOID, TableName TEXT(30), RowId INT, Kind TEXT(10), "
    "Code TEXT(50), Changer TEXT(50), Tag TEXT(80), ChangeTime DATETIME default NOW)");

// Connections (by name and target) whose database is known to hold the table.
QSet<QString>& ensured()
{
    static QSet<QString> s;
    return s;
}
}  // namespace

QString KindName(TKind kind)
{
    for (const auto& k : kKinds)
        if (k.kind == kind)
            return QString::fromLatin1(k.name);
    return {};
}

bool KindFromName(const QString& name, TKind* kind)
{
    for (const auto& k : kKinds)
        if (name == QLatin1String(k.name)) {
            *kind = k.kind;
            return true;
        }
    return false;
}

QString OwnTag(TDatabase& db)
{
    // A nonce per run: process ids repeat across machines.
    static const QString run = QUuid::createUuid().toString(QUuid::Id128).left(12);
    return run + QLatin1Char('-') + db.connectionName();
}

bool Ensure(TDatabase& db)
{
    const QString key = db.connectionName() + QLatin1Char('\n') + db.ConnectionString();
    if (ensured().contains(key))
        return true;
    const bool pg = db.engine() == Engine::PostgreSQL;
    const QString exists =
        pg ? QStringLiteral(
                 "select count(*) from information_schema.tables "
                 "where table_schema = current_schema() and table_name = 'changejournal'")
           : QStringLiteral("select count(*) from sqlite_master where type = 'table' and name = 'changejournal'");
    if (VarToInt(db.SelectValue(exists)) == 0) {
        // A refused statement would spoil the caller's transaction on the
        // server, and a login without the right to create tables still works.
        if (pg && db.InTransaction())
            return false;
        try {
            db.ExecuteDirect(Schema::TranslateDdl(kCreate, db.engine()));
        } catch (const DbError&) {
            return false;
        }
    }
    ensured().insert(key);
    return true;
}

void Record(TDatabase& db, const QString& table, int id, TKind kind, const QString& code)
{
    const QString changer = Session::LoginId();
    const QString tag = OwnTag(db);
    const bool pg = db.engine() == Engine::PostgreSQL;
    // Names carry no spaces; the code goes last and may.
    const QString payload =
        pg ? QStringList{table, QString::number(id), KindName(kind), tag, changer.isEmpty() ? "-" : changer, code}.join(
                 QLatin1Char(' '))
           : QString();
    const TDBParameters notice{{"Channel", kChannel}, {"Payload", payload}};
    const bool kept = Ensure(db);
    // An import's entries and notices go a hundred to a statement; it
    // commits once, so its notices ride on that commit.
    if (TBulkWrites* batch = TBulkWrites::Of(db); batch && kept) {
        batch->AddEntry(table, id, KindName(kind), code, changer, tag, payload);
        return;
    }
    // The server lets one committing transaction that notifies through at a
    // time, until its commit is on disk: at many workstations every write (and
    // the numbering lock a registration holds) queued behind the others' disk
    // writes. An add or an edit, whose row every list reads again, is told once
    // it has committed, by a statement of its own that writes nothing. The
    // other kinds, which a list may settle without a read, are told by their
    // commit itself, so that they arrive in the order the rows were written.
    const bool later = pg && (kind == TKind::Add || kind == TKind::Edit);
    if (later) {
        db.AfterCommit([&db, notice] {
            // A notifying transaction commits with an entry in the log of its
            // own, which synchronous_commit would have it wait for the disk for
            // (half the registering's time at many workstations). Alone in its
            // transaction the notice stores no record, so it need not: lost in
            // a crash it only spares the others a read, the row being on disk
            // already. Inside another transaction it waits with that one.
            static const QString alone = QStringLiteral(
                "select set_config('synchronous_commit', 'off', true), pg_notify(:Channel, :Payload)");
            try {
                db.SelectValue(db.InTransaction() ? QStringLiteral("select pg_notify(:Channel, :Payload)") : alone,
                               notice);
            } catch (const DbError&) {
                // The write stands; the others see it when they read their lists again.
            }
        });
    }
    if (!kept) {
        if (pg && !later)
            db.SelectValue(QStringLiteral("select pg_notify(:Channel, :Payload)"), notice);
        return;
    }
    // The entry, its key and, when told with the commit, the notification in one round trip.
    const QString insert = QStringLiteral(
        "insert into changejournal(TableName, RowId, Kind, Code, Changer, Tag) "
        "values (:TableName, :RowId, :Kind, :Code, :Changer, :Tag) returning Id");
    static const QString notified =
        QStringLiteral("with j as (%1) select Id, pg_notify(:Channel, :Payload) from j").arg(insert);
    const bool withNotice = pg && !later;
    TDBParameters params{{"TableName", table}, {"RowId", id},        {"Kind", KindName(kind)},
                         {"Code", code},       {"Changer", changer}, {"Tag", tag}};
    if (withNotice)
        params << notice;
    const int last = VarToInt(db.SelectValue(withNotice ? notified : insert, params));
    if (last % 100 == 0)
        db.Execute(QStringLiteral("delete from changejournal where Id<=:Oldest"), {{"Oldest", last - kKept}});
}

int LastId(TDatabase& db)
{
    if (!Ensure(db))
        return 0;
    return VarToInt(db.SelectValue(QStringLiteral("select max(Id) from changejournal")));
}

bool ChangedElsewhere(TDatabase& db, const QString& table, int id, int afterId, TLastWrite* last)
{
    if (!Ensure(db))
        return false;
    QSqlQuery q = db.Select(QStringLiteral("select Changer, ChangeTime from changejournal where TableName=:TableName "
                                           "and RowId=:RowId and Id>:AfterId and Tag<>:Tag order by Id desc"),
                            {{"TableName", table}, {"RowId", id}, {"AfterId", afterId}, {"Tag", OwnTag(db)}});
    if (!q.next())
        return false;
    if (last) {
        last->Changer = q.value(0).toString();
        last->When = VarToDateTime(q.value(1));
    }
    return true;
}

QString Describe(const QString& table, TKind kind, const QString& changer, const QString& code)
{
    QString verb;
    for (const auto& k : kKinds)
        if (k.kind == kind)
            verb = QString::fromUtf8(k.verb);
    static const QHash<QString, QString> nouns{{QStringLiteral("house"), QStringLiteral("房源")},
                                               {QStringLiteral("client"), QStringLiteral("客户")},
                                               {QStringLiteral("housevisits"), QStringLiteral("房源跟踪")},
                                               {QStringLiteral("clientvisits"), QStringLiteral("客户跟踪")},
                                               {QStringLiteral("deals"), QStringLiteral("成交记录")},
                                               {QStringLiteral("placard"), QStringLiteral("公告")}};
    const QString noun = nouns.value(table.toLower(), table);
    return (changer + QLatin1Char(' ') + verb + noun + QLatin1Char(' ') + code).trimmed();
}
}  // namespace ChangeJournal

TJournalScope::TJournalScope(TDatabase& db) : m_db(db), m_own(!db.InTransaction())
{
    // Made before the transaction, which a refused creation would spoil.
    ChangeJournal::Ensure(db);
    if (m_own)
        m_db.BeginTrans();
}

TJournalScope::~TJournalScope()
{
    if (m_own && !m_done)
        m_db.RollbackTrans();
}

void TJournalScope::commit()
{
    if (m_own)
        m_db.CommitTrans();
    m_done = true;
}

void JournaledWrite(const QString& table, TField* idField, bool deleting, const QString& code,
                    const std::function<void()>& write)
{
    using ChangeJournal::TKind;
    const int before = idField->AsInteger();
    TJournalScope scope(Database());
    if (deleting) {
        ChangeJournal::Record(Database(), table, before, TKind::Delete, code);
        write();
    } else {
        write();
        ChangeJournal::Record(Database(), table, idField->AsInteger(), before == 0 ? TKind::Add : TKind::Edit, code);
    }
    scope.commit();
}

TChangeListener::TChangeListener(TDatabase& db, QObject* parent) : QObject(parent), m_db(db), m_timer(new QTimer(this))
{
    qRegisterMetaType<TRowChange>();
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &TChangeListener::Poll);
}

TChangeListener::~TChangeListener()
{
    Stop();
}

bool TChangeListener::Start()
{
    Stop();
    if (!m_db.Connected())
        return false;
    try {
        m_tag = ChangeJournal::OwnTag(m_db);
        m_lastId = ChangeJournal::LastId(m_db);
        if (m_db.engine() == Engine::PostgreSQL) {
            QSqlDriver* driver = m_db.handle().driver();
            if (!driver->subscribeToNotification(ChangeJournal::kChannel))
                return false;
            connect(
                driver,
                qOverload<const QString&, QSqlDriver::NotificationSource, const QVariant&>(&QSqlDriver::notification),
                this, [this](const QString& name, QSqlDriver::NotificationSource source, const QVariant& payload) {
                    onNotification(name, source, payload);
                });
        } else {
            m_dataVersion = m_db.SelectValue(QStringLiteral("pragma data_version")).toLongLong();
        }
        m_timer->start();
    } catch (const AgencyError&) {
        return false;
    }
    m_listening = true;
    return true;
}

void TChangeListener::Stop()
{
    m_timer->stop();
    if (m_listening && m_db.engine() == Engine::PostgreSQL && m_db.Connected()) {
        QSqlDriver* driver = m_db.handle().driver();
        disconnect(driver, nullptr, this, nullptr);
        driver->unsubscribeFromNotification(ChangeJournal::kChannel);
    }
    m_listening = false;
}

void TChangeListener::Poll()
{
    if (!m_listening || !m_db.Connected() || m_db.InTransaction())
        return;
    try {
        if (m_db.engine() == Engine::PostgreSQL) {
            // Notifications that came in with this connection's own results
            // wait in the client library until the next statement; the driver
            // hands them on after it.
            m_db.SelectValue(QStringLiteral("select 1"));
            return;
        }
        const qint64 version = m_db.SelectValue(QStringLiteral("pragma data_version")).toLongLong();
        if (version == m_dataVersion)
            return;
        m_dataVersion = version;
        QSqlQuery q = m_db.Select(QStringLiteral("select Id, TableName, RowId, Kind, Changer, Code, Tag from "
                                                 "changejournal where Id>:LastId order by Id"),
                                  {{"LastId", m_lastId}});
        QList<TRowChange> got;
        while (q.next()) {
            m_lastId = q.value(0).toInt();
            TRowChange c;
            c.Table = q.value(1).toString();
            c.Id = q.value(2).toInt();
            c.Changer = q.value(4).toString();
            c.Code = q.value(5).toString();
            if (q.value(6).toString() != m_tag && ChangeJournal::KindFromName(q.value(3).toString(), &c.Kind))
                got << c;
        }
        q.finish();
        for (const TRowChange& c : got)
            Q_EMIT changed(c);
    } catch (const AgencyError&) {
        // A lost connection: the next look tries again.
    }
}

void TChangeListener::onNotification(const QString& name, int source, const QVariant& payload)
{
    if (name != ChangeJournal::kChannel || source == QSqlDriver::SelfSource)
        return;
    TRowChange c;
    if (parsePayload(payload.toString(), &c))
        Q_EMIT changed(c);
}

bool TChangeListener::parsePayload(const QString& payload, TRowChange* change) const
{
    const QStringList parts = payload.split(QLatin1Char(' '));
    if (parts.size() < 6 || parts[3] == m_tag)
        return false;
    bool ok = false;
    change->Table = parts[0];
    change->Id = parts[1].toInt(&ok);
    change->Changer = parts[4] == QLatin1String("-") ? QString() : parts[4];
    change->Code = parts.mid(5).join(QLatin1Char(' '));
    return ok && ChangeJournal::KindFromName(parts[2], &change->Kind);
}
