#pragma once
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class TChangeSet;
class TOperator;
class TRegisterSet;

// The confidential columns of houses and clients, and the one rule that
// says which of them an operator may see on a record. Every place such a
// value leaves the database asks it: list and detail grids, detail pages,
// editors, change-log texts, exports and printed reports. Values are masked
// where they are shown; what is stored never changes.
namespace Confidential {
enum class TKind { House, Client };
// Secret: a house's secret address and title-deed number. Contact: the
// owner's or the client's contact data.
enum class TClass { Secret, Contact };

struct TColumn {
    QString Name;
    TClass Class;
};

// How a masked cell reads, and a masked change-log entry's value.
inline const QString MaskedText = QStringLiteral("***");
inline const QString MaskedChange = QStringLiteral("(保密)");

// What the rule reads of a record.
struct TOwner {
    QString Broker;
    int ShopId = 0;
};

const QList<TColumn>& Columns(TKind kind);
TKind KindOf(const TRegisterSet& set);

// "sa" and the record's broker see everything; a record with another broker
// nobody else; one without broker whoever holds the right for all records
// of that class, or the right for the login shop's records when it belongs
// to that shop.
bool MaySee(const TOperator& op, int loginShop, TKind kind, TClass cls, const TOwner& owner);
// The rule: the confidential columns of a record the operator may not see.
QStringList MaskedColumns(const TOperator& op, int loginShop, TKind kind, const TOwner& owner);
// The same for a row of a house or client set (physical slot; -1 is the
// pending row of an insert).
QStringList MaskedColumns(const TOperator& op, int loginShop, const TRegisterSet& set, int phys);
TOwner OwnerAt(const TRegisterSet& set, int phys);
// The record as stored; none when it is gone.
std::optional<TOwner> StoredOwner(TKind kind, int id);

// Stored records read once each until cleared (a list reopened).
class TOwnerCache {
public:
    std::optional<TOwner> Get(TKind kind, int id);
    void Clear() { m_owners.clear(); }

private:
    QHash<QPair<int, int>, std::optional<TOwner>> m_owners;
};

// A change-log text, one entry per changed column ("label: "old" → "new""
// and CR LF), with the entry of every masked column read "label: (保密)".
// An entry runs until a line after a closing quote starts with a column's
// label; a masked one at least past its arrow. So a value holding line
// breaks, or a line that looks like an entry in its old value, is masked
// whole.
QString MaskChanges(const QString& text, TKind kind, const QStringList& maskedColumns);
// The entries of a change-log text of a record as the operator may read them.
QString ChangesAsSeen(const QString& text, TKind kind, const std::optional<TOwner>& owner);

// From now on every view of the set shows each cell the logged-in operator
// may not see as "***" (an empty value stays empty).
void Protect(TRegisterSet& set);
// The change texts read as the logged-in operator may see them; the record
// of a row is the owners' current row when it is that one, else the stored
// record.
void ProtectChanges(TChangeSet& changes, TRegisterSet& owners);
}  // namespace Confidential
