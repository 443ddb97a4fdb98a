#pragma once
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

class TDatabase;

// The telephone numbers of clients and house owners, digits only, one row a
// number in clienttel / housetel, so that a number typed again is found by
// index before a second registration. Every save writes them; databases made
// before the tables existed get them on opening.
namespace TelIndex {
// The numbers of a telephone text, digits only. Numbers are split at any
// character but digits, blanks and the usual punctuation inside a number
// ("-", "(", ")", "+", ".", also full-width); a blank splits too where the
// digits before it make a number and the next ones would make it longer than
// twelve. Fewer than seven digits is no number (an extension), more than
// thirty are cut.
QStringList Numbers(const QString& text);

// The index table of a register table ("client" → "clienttel") and its key.
QString TableOf(const QString& registerTable);
QString OwnerColumnOf(const QString& registerTable);

// Replaces the numbers of a row.
void Write(TDatabase& db, const QString& registerTable, int id, const QString& linkTel);

struct Match {
    int Id = 0;
    QString Code;
    QString Broker;
    QString Addor;
    int ShopId = 0;
    QDateTime Registered;
    QString Linkman;
    QString LinkTel;
};
// The statement of Find for that many numbers, with or without the house
// name condition; bound as :T0.., :HouseName.
QString FindSql(const QString& registerTable, int numbers, bool withHouseName);
// Rows of any shop, recycle box included, holding one of the numbers (and,
// when houseName is given, that property name), oldest first.
QList<Match> Find(const QString& registerTable, const QStringList& numbers, const QString& houseName = {});

// Creates the tables a database lacks and fills them; true when it made any.
bool Ensure(TDatabase& db);
// Writes the numbers of every row that has a telephone but no index row;
// returns the rows looked at.
int FillMissing(TDatabase& db);
}  // namespace TelIndex
