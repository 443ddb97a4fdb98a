/*
 * Finds clients and houses by telephone number through side tables that hold one row per number.
 * Numbers cuts free text into plain digit strings, Write replaces the rows of one record, and Find
 * returns the records sharing at least one of the given numbers. The comparison is exact, so Find
 * should be given numbers in the form that Numbers produces. Ensure adds side tables a database
 * lacks, and FillMissing indexes records that have no rows there yet.
 */
#include "data/telindex.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <optional>

#include "core/database.h"
#include "core/errors.h"
#include "core/utils.h"
#include "data/bulkwrites.h"
#include "data/schema.h"

namespace {
// Shorter digit runs, such as an extension standing alone, are dropped.
constexpr int kShortest = 7;
// Limits only the joining of groups across blanks; an unbroken run of 15 digits stays one number.
constexpr int kLongest = 12;
constexpr int kWidth = 30;
const QStringList kRegisterTables = {QStringLiteral("client"), QStringLiteral("house")};

bool insideNumber(QChar c)
{
    // Full-width forms too, as a Chinese input method types them.
    return c.isDigit() || c.isSpace() || QStringLiteral("-()+.－（）＋．").contains(c);
}

void finish(QString& number, QStringList& out)
{
    // Cut to the stored width before the duplicate test, so two long numbers with the same first
    // 30 digits are kept once. The number is cleared even when it was too short to keep.
    if (number.size() >= kShortest && !out.contains(number.left(kWidth)))
        out << number.left(kWidth);
    number.clear();
}

// Numbers of a text without separators but blanks: "138 0000 1234" is one,
// "13800001234 139 0000 1234" two.
void splitAtBlanks(const QString& piece, QStringList& out)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    QString number;
    for (const QString& token : piece.split(blanks, Qt::SkipEmptyParts)) {
        QString digits;
        for (QChar c : token)
            if (c.isDigit())
                digits += QChar(u'0' + c.digitValue());
        // A number is at most twelve digits (area code and landline).
        if (number.size() >= kShortest && number.size() + digits.size() > kLongest)
            finish(number, out);
        number += digits;
    }
    finish(number, out);
}

void execute(QSqlQuery& q, const QString& sql)
{
    if (!q.exec())
        throw DbError(q.lastError().text(), sql);
}

// Writes the numbers of the rows of a statement selecting Id, LinkTel.
int writeAll(TDatabase& db, const QString& table, const QString& select)
{
    // All rows are read and the query closed before any insert, because the select may itself look
    // at the table being filled.
    QList<std::pair<int, QStringList>> rows;
    {
        QSqlQuery q = db.Select(select);
        while (q.next())
            rows.append({VarToInt(q.value(0)), TelIndex::Numbers(VarToStr(q.value(1)))});
    }
    int written = 0;
    const QString insert = QStringLiteral("insert into %1(%2, Tel) values (?, ?)")
                               .arg(TelIndex::TableOf(table), TelIndex::OwnerColumnOf(table));
    // Prepared once and run again for each number, with only the two values changing.
    QSqlQuery q(db.handle());
    if (!q.prepare(insert))
        throw DbError(q.lastError().text(), insert);
    // Joins a transaction that is already running, such as the one in Ensure, and opens its own
    // only when there is none.
    std::optional<TTransaction> tx;
    if (!db.InTransaction())
        tx.emplace(db);
    for (const auto& [id, numbers] : std::as_const(rows)) {
        for (const QString& n : numbers) {
            q.bindValue(0, id);
            q.bindValue(1, n);
            execute(q, insert);
        }
        // Counts records, not numbers, and includes records whose text yielded no number.
        ++written;
    }
    if (tx)
        tx->commit();
    return written;
}
}  // namespace

QStringList TelIndex::Numbers(const QString& text)
{
    QStringList out;
    QString piece;
    for (QChar c : text) {
        // Any other character ends the piece: "138-0000-1234/13900001234" splits at the slash into
        // two numbers, while the hyphens are merely skipped.
        if (insideNumber(c)) {
            piece += c;
            continue;
        }
        splitAtBlanks(piece, out);
        piece.clear();
    }
    // The last piece has no separator after it and is handled here.
    splitAtBlanks(piece, out);
    return out;
}

QString TelIndex::TableOf(const QString& registerTable)
{
    return registerTable + QStringLiteral("tel");
}

QString TelIndex::OwnerColumnOf(const QString& registerTable)
{
    // Every table other than house gets ClientId.
    return registerTable == QStringLiteral("house") ? QStringLiteral("HouseId") : QStringLiteral("ClientId");
}

void TelIndex::Write(TDatabase& db, const QString& registerTable, int id, const QString& linkTel)
{
    // While a batch is active for this database, the numbers are handed to it and nothing is
    // executed here.
    if (TBulkWrites* batch = TBulkWrites::Of(db)) {
        batch->AddNumbers(registerTable, id, Numbers(linkTel));
        return;
    }
    const QString table = TableOf(registerTable);
    const QString owner = OwnerColumnOf(registerTable);
    const QString remove = QStringLiteral("delete from %1 where %2=:Id").arg(table, owner);
    const QStringList numbers = Numbers(linkTel);
    // Without numbers the combined statement would have an empty values list, which is not valid
    // SQL, so the delete runs alone. Outside PostgreSQL the delete and the inserts are separate
    // statements, held together only by the caller's transaction.
    if (db.engine() != Engine::PostgreSQL || numbers.isEmpty()) {
        db.Execute(remove, {{"Id", id}});
        for (const QString& n : numbers)
            db.Execute(QStringLiteral("insert into %1(%2, Tel) values (:Id, :Tel)").arg(table, owner),
                       {{"Id", id}, {"Tel", n}});
        return;
    }
    // On the server the old rows go and the new ones come in one round trip
    // (the insert does not see the rows the delete removes).
    QStringList rows;
    TDBParameters params{{"Id", id}};
    // Two numbers give "(:Id, :T0), (:Id, :T1)", with Id bound once for all rows.
    for (qsizetype i = 0; i < numbers.size(); ++i) {
        rows << QStringLiteral("(:Id, :T%1)").arg(i);
        params.append({QStringLiteral("T%1").arg(i), numbers[i]});
    }
    db.Execute(QStringLiteral("with gone as (%1) insert into %2(%3, Tel) values %4")
                   .arg(remove, table, owner, rows.join(QStringLiteral(", "))),
               params);
}

QString TelIndex::FindSql(const QString& registerTable, int numbers, bool withHouseName)
{
    QStringList marks;
    // The names T0, T1 and so on must agree with those that Find binds.
    for (int i = 0; i < numbers; ++i)
        marks << QStringLiteral(":T%1").arg(i);
    return QStringLiteral(
               "select Id, Code, Broker, Addor, ShopId, BillTime, AddTime, Linkman, LinkTel from %1 "
               "where Id in (select %2 from %3 where Tel in (%4))%5 order by Id")
        .arg(registerTable, OwnerColumnOf(registerTable), TableOf(registerTable), marks.join(QStringLiteral(", ")),
             withHouseName ? QStringLiteral(" and HouseName=:HouseName") : QString());
}

QList<TelIndex::Match> TelIndex::Find(const QString& registerTable, const QStringList& numbers,
                                      const QString& houseName)
{
    QList<Match> out;
    // An empty "in ()" list is not portable SQL, and no numbers can match nobody.
    if (numbers.isEmpty())
        return out;
    TDBParameters params;
    for (int i = 0; i < numbers.size(); ++i)
        params.append({QStringLiteral("T%1").arg(i), numbers[i]});
    // Bound under the same test that decides whether FindSql mentions it, so placeholders and
    // parameters agree.
    if (!houseName.isEmpty())
        params.append({QStringLiteral("HouseName"), houseName});
    const QString sql = FindSql(registerTable, int(numbers.size()), !houseName.isEmpty());
    // Most registrations find nobody: a kept statement answers that in one
    // round trip, the rows are read only when there are some.
    if (!Database().SelectValue(QStringLiteral("select 1 where exists (%1)").arg(sql), params).isValid())
        return out;
    QSqlQuery q = Database().Select(sql, params);
    while (q.next()) {
        Match m;
        // Values are read by position, so this order must follow the column list in FindSql.
        m.Id = VarToInt(q.value(0));
        m.Code = VarToStr(q.value(1));
        m.Broker = VarToStr(q.value(2));
        m.Addor = VarToStr(q.value(3));
        m.ShopId = VarToInt(q.value(4));
        m.Registered = VarToDateTime(q.value(5));
        // Without a valid BillTime, the AddTime in the next column serves as the registration
        // time.
        if (!m.Registered.isValid())
            m.Registered = VarToDateTime(q.value(6));
        m.Linkman = VarToStr(q.value(7));
        m.LinkTel = VarToStr(q.value(8));
        out << m;
    }
    return out;
}

bool TelIndex::Ensure(TDatabase& db)
{
    const QStringList present = db.handle().tables();
    QStringList made;
    for (const QString& t : kRegisterTables) {
        const QString table = TableOf(t);
        bool found = false;
        // Compared without regard to case, since engines may report table names in different case.
        for (const QString& p : present)
            found = found || p.compare(table, Qt::CaseInsensitive) == 0;
        if (found || !present.contains(t, Qt::CaseInsensitive))
            continue;  // there already, or not a database of this system
        made << table;
    }
    if (made.isEmpty())
        return false;
    // The statements of the schema script that make the tables and their indexes.
    TTransaction tx(db);
    for (const QString& st : Schema::SplitScript(Schema::SchemaScript()))
        for (const QString& table : std::as_const(made))
            if (st.contains(QRegularExpression(QStringLiteral("\\b(table|on) %1\\b").arg(table))))
                db.ExecuteDirect(Schema::TranslateDdl(st, db.engine()));
    // Runs before the commit, so the new tables and their numbers are committed together.
    FillMissing(db);
    tx.commit();
    return true;
}

int TelIndex::FillMissing(TDatabase& db)
{
    int written = 0;
    // Records that already have a row in the side table are skipped, so a second run does not
    // double their numbers.
    for (const QString& t : kRegisterTables)
        written += writeAll(db, t,
                            QStringLiteral("select Id, LinkTel from %1 where LinkTel is not null and LinkTel<>'' "
                                           "and Id not in (select %2 from %3)")
                                .arg(t, OwnerColumnOf(t), TableOf(t)));
    return written;
}
