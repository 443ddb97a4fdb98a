/*
 * Carries out the commands that house and client lists share: ownership checks, code numbering,
 * edit dialogs and transactional saves. Edits run through EditUntil, which shows one editor
 * repeatedly while a write callback tries to store its values and answers by return value or
 * exception. FillForEdit, Handed and WriteEditor work as a chain, so that columns withheld from
 * the operator keep their stored values. The atomic savers wrap a write callback in a transaction
 * and, when it fails, bring the local row back in line with the table. ClaimCode has to run inside
 * such a transaction, because its numbering lock must last until the commit.
 */
#include "operations/registermgr.h"

#include <QSqlQuery>
#include <optional>

#include "core/database.h"

#include "core/errors.h"
#include "core/keyvalue.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/utils.h"
#include "data/changejournal.h"
#include "data/changeset.h"
#include "data/eventset.h"
#include "data/registerset.h"
#include "data/shopset.h"
#include "data/telindex.h"
#include "data/visitset.h"
#include "operations/editor.h"
#include "operations/sn.h"
#include "operations/uiseam.h"
#include "users/confidential.h"
#include "users/operator.h"

namespace RegisterMgr {

bool OwnerMayModify(const QString& broker, const QString& addor)
{
    const TOperator& op = CurrentOperator();
    if (!broker.isEmpty() && broker == op.LoginId && TKeyValue::GetBool(Keys::BrokerMayEditOwn))
        return true;
    // Reached by another operator and also by the broker himself while BrokerMayEditOwn is off.
    // With broker "b1" and addor "a1", a1 is refused here although he entered the record; addor
    // counts only when broker is empty.
    if (!broker.isEmpty())
        return op.IsSystemUser();
    return addor == op.LoginId || op.IsSystemUser();
}

namespace {
// The highest stored code the rule could have made; a kept statement, one
// round trip.
QString lastCodeOf(const QString& table, const QString& rule)
{
    // The pattern is matched with escape '\', so the query must keep that clause for a "%" or "_"
    // inside the rule's prefix or suffix to be compared literally. The table name is put into the
    // SQL text and must come from the program, not from input.
    const QString pattern = TSN().LikePattern(rule);
    return VarToStr(Database().SelectValue(
        QStringLiteral("select top 1 Code from %1 where Code like :P escape '\\' order by Code desc").arg(table),
        {{"P", pattern}}));
}

// Without a matching stored code lastCodeOf gives an empty text, and NextCode then starts the
// series at 1. Reading and numbering are separate steps, so the result is unique only while the
// caller holds the numbering lock, as ClaimCode does.
QString nextCodeOf(const QString& table, const QString& rule, int maxLength)
{
    return TSN().NextCode(rule, lastCodeOf(table, rule), maxLength);
}

// The rule list alone, by a kept statement: one round trip instead of the
// three of reading every option list (the lists are stored by their index).
QString ruleOf(int ruleList)
{
    return VarToStr(
        Database().SelectValue(QStringLiteral("select List from options where [Key]=:Key"), {{"Key", ruleList}}));
}
}  // namespace

QString LastCode(const QString& table, int ruleList)
{
    return lastCodeOf(table, ruleOf(ruleList));
}

// Takes no lock: another workstation may store the same code before this one is saved. It is a
// proposal that ClaimCode checks again during the save.
QString NextCode(const QString& table, int ruleList, int maxLength)
{
    return nextCodeOf(table, ruleOf(ruleList), maxLength);
}

namespace {
// Accepts a null set, for loops without a pending row, and leaves a set in browse state alone, so
// it can be called from each failure path without knowing how far the write got.
void cancelPending(TDataSet* set)
{
    if (set && (set->state() == TDataSet::dsEdit || set->state() == TDataSet::dsInsert))
        set->Cancel();
}

// Converts by the column's kind, so an editor gets a typed value even where the column is Null;
// kinds without a case of their own are handed over as text.
QVariant editorValue(const TField* field)
{
    const QVariant v = field->Value();
    switch (field->Kind()) {
    case TFieldKind::Integer:
        return VarToInt(v);
    case TFieldKind::Float:
        return VarToFloat(v);
    case TFieldKind::Boolean:
        return VarToBool(v);
    case TFieldKind::DateTime:
        return VarToDateTime(v);
    default:
        return VarToStr(v);
    }
}

// The counterpart of editorValue on the way back: an empty date field arrives as an invalid
// QDateTime and becomes an empty QVariant, which the column takes as Null.
QVariant storedValue(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDateTime && !v.toDateTime().isValid())
        return {};
    return v;
}

QVariant dateOrNull(const QDateTime& dt)
{
    return dt.isValid() ? QVariant(dt) : QVariant();
}

// The visit columns from the editor.
void writeVisit(TVisitSet& visits, const IEditor& ed, int ownerId)
{
    visits.VizDateFld->SetValue(dateOrNull(ed.Get("VisDate").toDateTime()));
    visits.VizTypeFld->SetValue(ed.Get("VizType"));
    visits.HandmanFld->SetValue(ed.Get("Handman"));
    visits.DetailFld->SetValue(ed.Get("Details"));
    visits.HintDateFld->SetValue(dateOrNull(ed.Get("HintDate").toDateTime()));
    visits.HintDaysFld->SetValue(ed.Get("HintDays"));
    visits.OwnerIdFld->SetValue(ownerId);
}

// Active is tested first, so IsEmpty is not asked of a closed set.
bool isEmpty(const TDataSet* set)
{
    return !set->Active() || set->IsEmpty();
}
}  // namespace

// Adapts a write without a result to EditUntil: returning normally counts as success, and an
// exception is the one way to keep the dialog open.
bool EditLoop(IEditor& editor, TDataSet* pending, const std::function<void()>& write, const Reporter& report)
{
    return EditUntil(
        editor, pending,
        [&] {
            write();
            return true;
        },
        report);
}

// The editor object outlives each round, which is why typed input survives a failed write. The
// callback runs once per OK and must therefore start its own Append or EditRecord every time,
// since the handlers cancel the pending row. When it returns false nothing is cancelled here, so
// it must not leave a row pending in that case.
bool EditUntil(IEditor& editor, TDataSet* pending, const std::function<bool()>& write, const Reporter& report)
{
    for (;;) {
        if (!editor.Execute())
            return false;
        try {
            if (write())
                return true;
        } catch (const SilentAbort&) {
            cancelPending(pending);
            throw;
        } catch (const KeepEditing&) {
            // KeepEditing is a plain struct outside the AgencyError handler's reach; without this
            // clause it would fall into the last one and end the command.
            cancelPending(pending);
        } catch (const AgencyError& e) {
            cancelPending(pending);
            if (report)
                report(e.message());
            else
                ShowInfo(e.message());
        } catch (...) {
            // Errors of other types are not shown here: the row is released and the caller gets
            // the exception, with the dialog loop ended.
            cancelPending(pending);
            throw;
        }
    }
}

bool ConfirmNewTel(const TRegisterSet& set, IEditor& editor, bool codeMadeNow)
{
    const Confidential::TKind kind = Confidential::KindOf(set);
    const bool house = kind == Confidential::TKind::House;
    const QString linkTel = editor.Get(QStringLiteral("LinkTel")).toString();
    const QString houseName = house ? editor.Get(QStringLiteral("HouseName")).toString() : QString();
    const QString newCode = editor.Get(QStringLiteral("Code")).toString();
    // A house is the same only with the same property name.
    if (house && houseName.isEmpty())
        return true;
    // For a client houseName is empty, so the telephone numbers alone decide. A house without a
    // property name has already passed above, as there is nothing to compare it by.
    const QList<TelIndex::Match> found = TelIndex::Find(set.TableName(), TelIndex::Numbers(linkTel), houseName);
    if (found.isEmpty())
        return true;
    // The question names the first match alone, even when several records share a number. The
    // texts go in through one arg call with several arguments, so a "%1" inside a name is not
    // taken for a placeholder.
    const TelIndex::Match& m = found.first();
    QString question = (house ? QStringLiteral("该房源业主电话已由 %1 (%2) 于 %3 登记为 %4,是否继续登记?")
                              : QStringLiteral("该客户电话已由 %1 (%2) 于 %3 登记为 %4,是否继续登记?"))
                           .arg(m.Broker.isEmpty() ? m.Addor : m.Broker, ShopNameOf(m.ShopId),
                                m.Registered.toString(QStringLiteral("yyyy-MM-dd")), m.Code);
    // The contact is added only after the check against the earlier record's own broker and shop,
    // not those of the record being entered.
    if (Confidential::MaySee(CurrentOperator(), Session::ShopId(), kind, Confidential::TClass::Contact,
                             {m.Broker, m.ShopId}))
        question += QStringLiteral("\r\n%1: %2, %3").arg(m.Code, m.Linkman, m.LinkTel);
    // The answer is kept in a variable so that the log entry is written for a refusal as well as
    // for consent.
    const bool go = Confirm(question);
    // Codes of at most 20 characters each fit the result column.
    TEventSet::Log(house ? QStringLiteral("重复房源提示") : QStringLiteral("重复客户提示"),
                   QStringLiteral("%1 与 %2 电话相同").arg(newCode, m.Code), house ? 0 : m.Id, house ? m.Id : 0,
                   go ? QStringLiteral("继续登记") : QStringLiteral("取消登记"));
    // Emptying Code makes the next save number the record afresh; a code the operator typed
    // himself stays in the editor.
    if (!go && codeMadeNow)
        editor.Set(QStringLiteral("Code"), QString());
    return go;
}

// Take the mark no later than the row's values are read into the editor. A write falling between
// the two would otherwise lie before the mark and be overwritten without a question.
int JournalMark()
{
    return ChangeJournal::LastId(Database());
}

// Call it from within a write callback of EditLoop or EditUntil: they turn the KeepEditing thrown
// on refusal into another round of the dialog. Called before the row is saved, it still leaves the
// other workstation's values in place.
void RequireOverwrite(const QString& table, int id, int mark)
{
    ChangeJournal::TLastWrite last;
    if (!ChangeJournal::ChangedElsewhere(Database(), table, id, mark, &last))
        return;
    const QString when = last.When.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!ConfirmAction(QStringLiteral("该记录已被 %1 于 %2 修改,是否覆盖?").arg(last.Changer, when)))
        throw KeepEditing();
}

void FillEditor(IEditor& editor, const TDataSet* set, const QStringList& properties)
{
    FillForEdit(editor, set, properties, {});
}

// Each property must name a column of the set, as the field found is used without a check. A
// withheld column that is empty is filled normally, so it also comes back through Handed and can
// be given a first value.
void FillForEdit(IEditor& editor, const TDataSet* set, const QStringList& properties, const TWithheld& withheld)
{
    for (const QString& p : properties) {
        const TField* field = set->FieldByName(p);
        const auto it = withheld.constFind(p);
        // An empty value has nothing to hide.
        if (it == withheld.constEnd() || field->AsString().isEmpty())
            editor.Set(p, editorValue(field));
        else
            editor.Withhold(p, *it);
    }
}

// Ask this after the editor has been executed and pass the result to WriteEditor. Writing the full
// list instead would put whatever the editor returns for a withheld property over the stored
// value.
QStringList Handed(const IEditor& editor, const QStringList& properties)
{
    QStringList handed;
    for (const QString& p : properties)
        if (!editor.IsWithheld(p))
            handed << p;
    return handed;
}

// The inserted functions are empty, which tells the editor that there is no way to reveal the
// value. The result fits FillForEdit directly and holds for the current row only.
TWithheld Unseen(const TRegisterSet& set)
{
    TWithheld unseen;
    for (const QString& column :
         Confidential::MaskedColumns(CurrentOperator(), Session::ShopId(), set, set.DataSet()->CurrentPhys()))
        unseen.insert(column, {});
    return unseen;
}

void WriteEditor(TDataSet* set, const IEditor& editor, const QStringList& properties)
{
    for (const QString& p : properties)
        set->FieldByName(p)->SetValue(storedValue(editor.Get(p)));
}

// The owner's Id is read before the dialog opens and stays fixed for all rounds. A list already
// open is used as it is, so it must belong to the current owner.
void VisitAdd(TRegisterSet& owner, TVisitSet& visits)
{
    if (isEmpty(owner.DataSet()))
        return;
    const TOperator& op = CurrentOperator();
    // The result of CheckRight is not tested, so it stops the command only by raising an error;
    // this happens before an editor is made.
    if (owner.BrokerFld->AsString() != op.LoginId)
        op.CheckRight(Right::SuperModify);
    const int ownerId = owner.IdFld->AsInteger();
    if (!visits.DataSet()->Active())
        visits.OpenByOwner(ownerId);
    auto ed = UiSeam::MakeEditor(EditorKind::Visit);
    EditLoop(*ed, visits.DataSet(), [&] {
        // Appending inside the callback gives each round a fresh row, because a failed round has
        // cancelled the one before. Billman is set on adding only, so a later edit by somebody
        // else does not change who owns the visit.
        visits.DataSet()->Append();
        writeVisit(visits, *ed, ownerId);
        visits.BillmanFld->SetValue(op.LoginId);
        visits.Save();
    });
}

void VisitEdit(TRegisterSet& owner, TVisitSet& visits, const Reporter& report)
{
    if (isEmpty(visits.DataSet()))
        return;
    const TOperator& op = CurrentOperator();
    if (visits.BillmanFld->AsString() != op.LoginId && !op.HasRight(Right::SuperModify)) {
        ShowInfo(QStringLiteral("您不是该记录的所有者,不能进行修改操作."));
        return;
    }
    auto ed = UiSeam::MakeEditor(EditorKind::Visit);
    ed->Set("VisDate", visits.VizDateFld->AsDateTime());
    ed->Set("VizType", visits.VizTypeFld->AsString());
    ed->Set("Handman", visits.HandmanFld->AsString());
    ed->Set("Details", visits.DetailFld->AsString());
    ed->Set("HintDate", visits.HintDateFld->AsDateTime());
    ed->Set("HintDays", visits.HintDaysFld->AsInteger());
    const int ownerId = owner.IdFld->AsInteger();
    EditLoop(
        *ed, visits.DataSet(),
        [&] {
            // Edit state is entered after OK, not while the dialog is open, and again in each
            // round after a cancel.
            visits.DataSet()->EditRecord();
            writeVisit(visits, *ed, ownerId);
            visits.Save();
        },
        report);
}

void VisitDelete(TVisitSet& visits)
{
    if (isEmpty(visits.DataSet()))
        return;
    const TOperator& op = CurrentOperator();
    if (visits.BillmanFld->AsString() != op.LoginId && !op.HasRight(Right::SuperModify)) {
        ShowInfo(QStringLiteral("您不是该记录的所有者,不能进行该项操作."));
        return;
    }
    if (ConfirmDelete(QStringLiteral("该记录")))
        visits.DeleteCurrent();
}

// Unlike visits, SuperModify gives no way around this check: only the Changer gets the editor.
void ChangeNotesUpdate(TChangeSet& changes)
{
    if (isEmpty(changes.DataSet()))
        return;
    if (changes.ChangerFld->AsString() != CurrentOperator().LoginId) {
        ShowInfo(QStringLiteral("只有修改人才有权限备注"));
        return;
    }
    auto ed = UiSeam::MakeEditor(EditorKind::Notes);
    ed->Set("Notes", changes.NotesFld->AsString());
    EditLoop(*ed, changes.DataSet(), [&] { changes.SetNotes(ed->Get("Notes").toString()); });
}

void AttentionEdit(TRegisterSet& set)
{
    if (isEmpty(set.DataSet()))
        return;
    auto ed = UiSeam::MakeEditor(EditorKind::Watch);
    ed->Set("Attention", set.IsWatched());
    // Runs once, without EditLoop: an error from SetWatched goes to the caller and the dialog does
    // not return.
    if (ed->Execute())
        set.SetWatched(ed->Get("Attention").toBool());
}

}  // namespace RegisterMgr

void RegisterMgr::SaveEditAtomically(TRegisterSet& set, const std::function<void()>& write,
                                     const std::function<void()>& logs, const std::function<void()>& afterFailure)
{
    TDataSet* ds = set.DataSet();
    // Id and column values are taken before write can alter the row; the handler needs both to
    // recognise the row and to restore it.
    const int id = set.IdFld->AsInteger();
    const QList<TField*> columns = set.StoredColumns();
    QVariantList before;
    for (TField* f : columns)
        before << f->Value();
    try {
        // The transaction object lives inside the try block, so it is destroyed before the handler
        // starts. Restoring the row and afterFailure therefore run outside it, and a reload sees
        // the table without the failed changes.
        TTransaction tx;
        write();
        logs();
        tx.commit();
    } catch (...) {
        cancelPending(ds);
        // The row was posted locally before a later step failed: show it as stored.
        if (set.IdFld->AsInteger() == id && ds->state() == TDataSet::dsBrowse) {
            ds->EditRecord();
            for (int i = 0; i < columns.size(); ++i)
                columns[i]->SetValue(before[i]);
            ds->Post();
        }
        if (afterFailure)
            afterFailure();
        throw;
    }
}

// The flag separates two failures: if write throws, cancelling the pending insert is enough; if
// commit throws, the row is already in browse state and has to be deleted locally. For this write
// must leave the new row current.
void RegisterMgr::SaveNewAtomically(TRegisterSet& set, const std::function<void()>& write)
{
    TDataSet* ds = set.DataSet();
    bool posted = false;
    try {
        TTransaction tx;
        write();
        posted = true;
        tx.commit();
    } catch (...) {
        cancelPending(ds);
        // Posted locally, then the commit failed: not stored, so not shown.
        if (posted)
            ds->Delete();
        throw;
    }
}

void RegisterMgr::ClaimCode(TRegisterSet& set, int ruleList, bool offered)
{
    // How many codes past a taken one are tried before giving up.
    constexpr int kRenumbered = 1000;
    const QString table = set.TableName();
    QString code = set.CodeFld->AsString();
    if (code.isEmpty() && !offered)
        return;
    // A code to be made is made by the rule, read before the lock, which
    // every other registration of the table waits for until this transaction
    // commits; a code in hand needs the rule only when it has to be
    // renumbered, which is rare.
    std::optional<QString> read;
    auto rule = [&]() -> const QString& {
        if (!read)
            read = ruleOf(ruleList);
        return *read;
    };
    if (code.isEmpty())
        rule();
    // The row's own Id is left out of the search below, so an edited record may keep the code it
    // already carries.
    const int id = set.IdFld->AsInteger();
    TDatabase& db = Database();
    // From here to the commit no other registration can number in this table, so the highest code
    // read next cannot go stale.
    set.LockNumbering();
    if (code.isEmpty())
        code = nextCodeOf(table, rule(), set.CodeFld->Size());
    auto taken = [&](const QString& c) {
        return db
            .SelectValue(QStringLiteral("select Id from %1 where Code=:Code and Id<>:Id").arg(table),
                         {{"Code", c}, {"Id", id}})
            .isValid();
    };
    // A typed code fails on the first clash. An offered one moves on: with "A005" taken and "A007"
    // the highest, the first round tries "A008"; if that is taken too, later rounds count up from
    // it to "A009" and so on.
    for (int tried = 0; taken(code); ++tried) {
        if (!offered || tried == kRenumbered)
            throw AgencyError(QStringLiteral("编号 %1 已被使用,请重新输入.").arg(code));
        // The last code as stored now; past it when another rule's code is in the way.
        const QString next = nextCodeOf(table, rule(), set.CodeFld->Size());
        code = tried == 0 && next != code ? next : TSN().NextCode(rule(), code, set.CodeFld->Size());
    }
    set.CodeFld->SetValue(code);
}

// Works as a switch on IsRecycle. The flag is read before the question, so the new state is the
// opposite of what the operator was asked about.
void RegisterMgr::PutinRecycle(TRegisterSet& set, bool allowed, const QString& what)
{
    if (!allowed)
        return;
    const bool recycled = set.IsRecycleFld->AsBoolean();
    // Restoring from the recycle box asks nothing.
    if (!recycled && !ConfirmDelete(what))
        return;
    set.SetRecycle(!recycled);
}

void RegisterMgr::DropAfterQuestion(TRegisterSet& set, const QString& kind, const std::function<void()>& drop)
{
    TDataSet* ds = set.DataSet();
    if (!ds->Active() || ds->IsEmpty())
        return;
    if (ConfirmDelete(set.CodeFld->AsString() + QStringLiteral("号%1, 这将永久删除, 您确定").arg(kind)))
        drop();
}
