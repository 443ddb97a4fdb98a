#include "data/initialscolumns.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <optional>

#include "core/database.h"
#include "core/errors.h"
#include "core/pinyin.h"
#include "core/utils.h"
#include "data/schema.h"
#include "data/telindex.h"

namespace {
QStringList tables()
{
    QStringList out;
    for (const InitialsColumns::Column& c : InitialsColumns::All())
        if (!out.contains(c.table))
            out << c.table;
    return out;
}

QList<InitialsColumns::Column> columnsOf(const QString& table)
{
    QList<InitialsColumns::Column> out;
    for (const InitialsColumns::Column& c : InitialsColumns::All())
        if (c.table == table)
            out << c;
    return out;
}
}  // namespace

const QList<InitialsColumns::Column>& InitialsColumns::All()
{
    static const QList<Column> columns = [] {
        QList<Column> out;
        const auto add = [&out](const char* table, const char* source) {
            const QString s = QString::fromLatin1(source);
            out << Column{QString::fromLatin1(table), s, s + QStringLiteral("Py")};
        };
        add("house", "HouseName");
        add("house", "Address");
        add("house", "Broker");
        add("client", "Linkman");
        add("client", "Broker");
        return out;
    }();
    return columns;
}

bool InitialsColumns::Ensure(TDatabase& db)
{
    bool added = false;
    for (const QString& table : tables()) {
        const QSqlRecord record = db.handle().record(table);
        if (record.isEmpty())
            continue;  // not a database of this system: the caller's checks tell
        for (const Column& c : columnsOf(table)) {
            // The engine may report names in lower case.
            bool present = false;
            for (int i = 0; i < record.count() && !present; ++i)
                present = record.fieldName(i).compare(c.initials, Qt::CaseInsensitive) == 0;
            if (present)
                continue;
            db.ExecuteDirect(Schema::TranslateDdl(
                QStringLiteral("alter table %1 add %2 TEXT(%3)").arg(table, c.initials).arg(Pinyin::kWidth),
                db.engine()));
            added = true;
        }
    }
    if (added)
        FillMissing(db);
    // The telephone numbers come and go with the same occasions.
    const bool tels = TelIndex::Ensure(db);
    return added || tels;
}

int InitialsColumns::FillMissing(TDatabase& db)
{
    int written = 0;
    for (const QString& table : tables()) {
        const QList<Column> columns = columnsOf(table);
        QStringList sources, nulls, sets;
        for (const Column& c : columns) {
            sources << c.source;
            nulls << c.initials + QStringLiteral(" is null");
            sets << c.initials + QStringLiteral("=?");
        }
        QList<std::pair<int, QStringList>> rows;
        {
            QSqlQuery q = db.Select(
                QStringLiteral("select Id, %1 from %2 where %3")
                    .arg(sources.join(QStringLiteral(", ")), table, nulls.join(QStringLiteral(" or "))));
            while (q.next()) {
                QStringList initials;
                for (int i = 0; i < columns.size(); ++i)
                    initials << Pinyin::Initials(VarToStr(q.value(i + 1)));
                rows.append({VarToInt(q.value(0)), initials});
            }
        }
        if (rows.isEmpty())
            continue;
        // One prepared statement for all rows: a large list fills in seconds.
        const QString update =
            QStringLiteral("update %1 set %2 where Id=?").arg(table, sets.join(QStringLiteral(", ")));
        QSqlQuery q(db.handle());
        if (!q.prepare(update))
            throw DbError(q.lastError().text(), update);
        // Schema::Create fills inside its own transaction.
        std::optional<TTransaction> tx;
        if (!db.InTransaction())
            tx.emplace(db);
        for (const auto& [id, initials] : rows) {
            for (int k = 0; k < initials.size(); ++k)
                q.bindValue(k, initials[k]);
            q.bindValue(int(initials.size()), id);
            if (!q.exec())
                throw DbError(q.lastError().text(), update);
            ++written;
        }
        if (tx)
            tx->commit();
    }
    TelIndex::FillMissing(db);
    return written;
}
