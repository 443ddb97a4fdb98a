/*
 * Decides which confidential columns of a house or client record an operator may read, and hides
 * the others in cells and change-log texts. MaySee holds the decision and works on the record's
 * broker and shop. Protect installs a mask that asks it for each cell; ProtectChanges installs a
 * filter that collects the masked columns and rewrites the log text. The broker and shop come from
 * a row of the set, or from the database through a cache. The operator and the login shop are read
 * at each call and not captured, so the masks follow the current login.
 */
#include "users/confidential.h"

#include <QSqlQuery>
#include <memory>

#include "core/database.h"
#include "core/dataset.h"
#include "core/session.h"
#include "core/utils.h"
#include "data/changeset.h"
#include "data/clientset.h"
#include "data/houseset.h"
#include "data/shopset.h"
#include "users/operator.h"

namespace Confidential {
namespace {
// The two rights that can open one class of data: All for records of every shop, Shop for those of
// the login shop.
struct TRights {
    Right All;
    Right Shop;
};

TRights rightsFor(TKind kind, TClass cls)
{
    // The class makes no difference for clients, because all their columns are of class Contact.
    if (kind == TKind::Client)
        return {Right::AllClientContact, Right::ShopClientContact};
    return cls == TClass::Secret ? TRights{Right::AllHouseSecret, Right::ShopHouseSecret}
                                 : TRights{Right::AllHouseContact, Right::ShopHouseContact};
}

// Display label -> column, for finding the entries of a change-log text.
QHash<QString, QString> labelsOf(const TRegisterSet& set)
{
    QHash<QString, QString> labels;
    const TDataSet* ds = set.DataSet();
    // If two columns share a label the first one keeps it; a plain insert would let the later
    // column replace it.
    for (int i = 0; i < ds->FieldCount(); ++i)
        if (!labels.contains(ds->Field(i)->DisplayLabel()))
            labels.insert(ds->Field(i)->DisplayLabel(), ds->Field(i)->FieldName());
    return labels;
}

const QHash<QString, QString>& labels(TKind kind)
{
    // Both tables are built once, on the first call for either kind. They hold copied strings, so
    // the temporary sets may go away afterwards.
    static const QHash<QString, QString> house = labelsOf(THouseSet());
    static const QHash<QString, QString> client = labelsOf(TClientSet());
    return kind == TKind::House ? house : client;
}

QString tableOf(TKind kind)
{
    return kind == TKind::House ? QStringLiteral("house") : QStringLiteral("client");
}

QStringList allColumns(TKind kind)
{
    QStringList names;
    for (const TColumn& c : Columns(kind))
        names << c.Name;
    return names;
}
}  // namespace

const QList<TColumn>& Columns(TKind kind)
{
    static const QList<TColumn> house = {{QStringLiteral("DoorNo"), TClass::Secret},
                                         {QStringLiteral("PropNo"), TClass::Secret},
                                         {QStringLiteral("Linkman"), TClass::Contact},
                                         {QStringLiteral("LinkTel"), TClass::Contact},
                                         {QStringLiteral("LinkNote"), TClass::Contact}};
    static const QList<TColumn> client = {{QStringLiteral("Linkman"), TClass::Contact},
                                          {QStringLiteral("LinkTel"), TClass::Contact},
                                          {QStringLiteral("IdCode"), TClass::Contact},
                                          {QStringLiteral("Address"), TClass::Contact},
                                          {QStringLiteral("LinkNote"), TClass::Contact}};
    return kind == TKind::House ? house : client;
}

TKind KindOf(const TRegisterSet& set)
{
    // Whatever is not a THouseSet counts as a client set, so callers must pass one of these two.
    return dynamic_cast<const THouseSet*>(&set) ? TKind::House : TKind::Client;
}

bool MaySee(const TOperator& op, int loginShop, TKind kind, TClass cls, const TOwner& owner)
{
    // The test for an empty broker is needed: without it an operator with an empty LoginId would
    // match every record that has no broker.
    if (op.IsSystemUser() || (!owner.Broker.isEmpty() && owner.Broker == op.LoginId))
        return true;
    // Another broker's record is refused before any right is looked at, so even the right for all
    // records does not open it.
    if (!owner.Broker.isEmpty())
        return false;
    const TRights r = rightsFor(kind, cls);
    // With login shop 3, a brokerless record of shop 3 opens with either right, one of shop 5 only
    // with the right for all.
    return op.HasRight(r.All) || (op.HasRight(r.Shop) && owner.ShopId == loginShop);
}

QStringList MaskedColumns(const TOperator& op, int loginShop, TKind kind, const TOwner& owner)
{
    QStringList masked;
    // The answer depends only on the class, so MaySee is asked once per class: twice for the five
    // house columns. The index is the enum value, 0 for Secret and 1 for Contact; a further class
    // needs larger arrays.
    bool decided[2] = {false, false};
    bool visible[2] = {false, false};
    for (const TColumn& c : Columns(kind)) {
        const int i = static_cast<int>(c.Class);
        if (!decided[i]) {
            visible[i] = MaySee(op, loginShop, kind, c.Class, owner);
            decided[i] = true;
        }
        if (!visible[i])
            masked << c.Name;
    }
    return masked;
}

TOwner OwnerAt(const TRegisterSet& set, int phys)
{
    return {VarToStr(set.BrokerFld->ValueAtPhys(phys)), VarToInt(set.ShopIdFld->ValueAtPhys(phys))};
}

QStringList MaskedColumns(const TOperator& op, int loginShop, const TRegisterSet& set, int phys)
{
    return MaskedColumns(op, loginShop, KindOf(set), OwnerAt(set, phys));
}

std::optional<TOwner> StoredOwner(TKind kind, int id)
{
    // A table name cannot be bound as a parameter, so it is inserted from the two literals of
    // tableOf; the id is bound.
    QSqlQuery q = Database().Select(QStringLiteral("select Broker, ShopId from %1 where Id=:Id").arg(tableOf(kind)),
                                    {{QStringLiteral("Id"), id}});
    if (!q.next())
        return std::nullopt;
    return TOwner{VarToStr(q.value(0)), VarToInt(q.value(1))};
}

std::optional<TOwner> TOwnerCache::Get(TKind kind, int id)
{
    const QPair<int, int> key(static_cast<int>(kind), id);
    auto it = m_owners.constFind(key);
    // A missing record is remembered too, as an empty optional, and is not queried again before
    // Clear.
    if (it == m_owners.constEnd())
        it = m_owners.insert(key, StoredOwner(kind, id));
    return *it;
}

QString MaskChanges(const QString& text, TKind kind, const QStringList& maskedColumns)
{
    if (maskedColumns.isEmpty() || text.isEmpty())
        return text;
    const QHash<QString, QString>& known = labels(kind);
    const QString crlf = QStringLiteral("\r\n");
    const QString opener = QStringLiteral(": \"");
    const QString arrow = QStringLiteral(" → \"");
    // Where an entry may start: the text's start, or a line after a closing
    // quote, that begins with a column's label.
    QList<QPair<qsizetype, QString>> starts;
    // Walks the text line by line, with line as the offset of the current line's first character;
    // -1 ends the loop after the last line.
    for (qsizetype line = 0; line >= 0 && line < text.size();) {
        const qsizetype colon = text.indexOf(opener, line);
        const qsizetype next = text.indexOf(crlf, line);
        // The two characters before a line are its CR LF, so the one at line - 3 is the last
        // character of the line before.
        const bool afterEntry = line == 0 || (line >= 3 && text.at(line - 3) == QLatin1Char('"'));
        // The opener has to stand on this same line, and the text in front of it has to be exactly
        // a known label.
        if (afterEntry && colon >= 0 && (next < 0 || colon < next)) {
            const auto it = known.constFind(text.mid(line, colon - line));
            if (it != known.constEnd())
                starts.append({line, *it});
        }
        line = next < 0 ? -1 : next + crlf.size();
    }
    if (starts.isEmpty())
        return text;
    QString shown = text.left(starts.first().first);
    for (int i = 0; i < starts.size();) {
        const qsizetype from = starts[i].first;
        const bool masked = maskedColumns.contains(starts[i].second);
        // A masked entry runs at least past its arrow: a line inside its old
        // value that looks like an entry is part of it.
        int j = i + 1;
        // Take X masked, with an old value that holds a quote, a line break and then Y: "b. The Y
        // line is listed as a start, but the text from X up to it has no arrow yet, so j moves on
        // and Y is swallowed with X. Otherwise that part of the old value would be shown as an
        // entry of its own.
        while (masked && j < starts.size() && !text.mid(from, starts[j].first - from).contains(arrow))
            ++j;
        const qsizetype to = j < starts.size() ? starts[j].first : text.size();
        const QString entry = text.mid(from, to - from);
        if (!masked) {
            shown += entry;
        } else {
            // The label stays readable and both values go. The closing CR LF is put back so that
            // the next entry still begins on its own line.
            shown += entry.left(entry.indexOf(opener)) + QStringLiteral(": ") + MaskedChange;
            if (entry.endsWith(crlf))
                shown += crlf;
        }
        i = j;
    }
    return shown;
}

QString ChangesAsSeen(const QString& text, TKind kind, const std::optional<TOwner>& owner)
{
    // A record that is gone shows none of its confidential values.
    const QStringList masked = owner ? MaskedColumns(CurrentOperator(), Session::ShopId(), kind, *owner)
                                     : allColumns(kind);
    return MaskChanges(text, kind, masked);
}

void Protect(TRegisterSet& set)
{
    const TKind kind = KindOf(set);
    for (const TColumn& c : Columns(kind)) {
        TField* field = set.DataSet()->FindField(c.Name);
        if (!field)
            continue;
        // The mask keeps a reference to the set, so the set has to live as long as its fields can
        // ask for the mask.
        field->SetMask(
            [&set, kind, cls = c.Class](int phys) {
                // "sa" sees every value: no need to read the row's owner.
                const TOperator& op = CurrentOperator();
                return !op.IsSystemUser() && !MaySee(op, Session::ShopId(), kind, cls, OwnerAt(set, phys));
            },
            MaskedText);
        // The filter reads the row, the operator and the session only.
        field->SetThreadSafeText(true);
    }
}

void ProtectChanges(TChangeSet& changes, TRegisterSet& owners)
{
    const TKind kind = KindOf(owners);
    // Shared by the reset handler and the filter below, and alive as long as either of them is.
    auto cache = std::make_shared<TOwnerCache>();
    // After a reset, brokers and shops are read afresh, so a reassigned record is judged by its
    // new owner.
    QObject::connect(changes.DataSet(), &TDataSet::resetDone, changes.DataSet(), [cache] { cache->Clear(); });
    TChangeSet* set = &changes;
    // The filter keeps a pointer to the change set and a reference to the owners; both must
    // outlive it.
    set->ChangeDetailsFld->SetShowFilter([set, &owners, kind, cache](int phys, const QString& text) {
        if (text.isEmpty())
            return text;
        const int ownerId = VarToInt(set->OwnerIdFld->ValueAtPhys(phys));
        const TDataSet* ds = owners.DataSet();
        std::optional<TOwner> owner;
        // An open set with at least one row is required before IdFld is read. When the current row
        // is the record in question, its values are used and no query is needed.
        if (ds->Active() && !ds->IsEmpty() && owners.IdFld->AsInteger() == ownerId)
            owner = OwnerAt(owners, ds->CurrentPhys());
        else
            owner = cache->Get(kind, ownerId);
        return ChangesAsSeen(text, kind, owner);
    });
}
}  // namespace Confidential
