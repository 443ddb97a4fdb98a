#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

class IEditor;
class TChangeSet;
class TDataSet;
class TRegisterSet;
class TVisitSet;

// What the house and the client commands share: the owner rules, code
// numbering by a rule list, the editing loop, the follow-up, change-note and
// watch-mark commands, and moving values between a row and an editor.
namespace RegisterMgr {

// The first steps of "may modify": the broker while key 3 allows it; a
// record with another broker only "sa"; a record without broker its Addor
// or "sa".
bool OwnerMayModify(const QString& broker, const QString& addor);

// The greatest code of the table under the rule of that option list, in
// descending text order; empty when no code matches.
QString LastCode(const QString& table, int ruleList);
// The code after LastCode under the rule; one longer than the code column
// (maxLength) is refused like an outgrown number.
QString NextCode(const QString& table, int ruleList, int maxLength);

using Reporter = std::function<void(const QString&)>;
// The editing loop: shows the editor until Cancel (false) or until write
// runs through (true). When write raises an error, the pending row of the
// set is cancelled, report shows the text (ShowInfo when not given) and the
// same dialog shows again with everything typed. A silent abort cancels the
// pending row and ends the command.
bool EditLoop(IEditor& editor, TDataSet* pending, const std::function<void()>& write, const Reporter& report = {});
// The same, where write returning false shows the editor again without a
// message (it told the user itself).
bool EditUntil(IEditor& editor, TDataSet* pending, const std::function<bool()>& write, const Reporter& report = {});

// Before a new record of the set is saved: when a number of the telephone
// text is already registered (any shop, recycle box included; for a house
// only with the same property name), the operator is asked whether to go on,
// told the broker, shop, date and code of the earlier record, and its contact
// only when he may see it. The question and the answer are logged with both
// codes. False when he declines; a code made for this save (codeMadeNow) is
// then taken back, to be made again at the next one.
bool ConfirmNewTel(const TRegisterSet& set, IEditor& editor, bool codeMadeNow);

// Thrown by a write that leaves the editor open with the input, nothing shown.
struct KeepEditing {};
// The point of the change journal an editor was filled at.
int JournalMark();
// A row written by another workstation since mark is overwritten only when
// the operator agrees to "该记录已被 %1 于 %2 修改,是否覆盖?"; else KeepEditing.
void RequireOverwrite(const QString& table, int id, int mark);

// The properties of the editor, each from the column of the same name of
// the current row, converted to the editor's types.
void FillEditor(IEditor& editor, const TDataSet* set, const QStringList& properties);
// For an edit of the current row: the properties filled as FillEditor does,
// except the withheld ones holding a value, which get only their reveal
// (empty: the operator may not see the value).
using TWithheld = QHash<QString, std::function<QString()>>;
void FillForEdit(IEditor& editor, const TDataSet* set, const QStringList& properties, const TWithheld& withheld);
// The properties the editor hands back on OK: all but those still withheld,
// whose columns keep their stored values.
QStringList Handed(const IEditor& editor, const QStringList& properties);
// The confidential columns of the current row the logged-in operator may not
// see, withheld without a reveal.
TWithheld Unseen(const TRegisterSet& set);

// Each property into the column of the same name (the row must be in edit
// or insert state); a date-time that is not valid is stored as Null.
void WriteEditor(TDataSet* set, const IEditor& editor, const QStringList& properties);

// Follow-ups of the current record of owner. Adding needs the owner's broker
// or right 4; editing and deleting need the visit's Billman or right 4.
void VisitAdd(TRegisterSet& owner, TVisitSet& visits);
void VisitEdit(TRegisterSet& owner, TVisitSet& visits, const Reporter& report);
void VisitDelete(TVisitSet& visits);
// Only the author of a change-log entry may annotate it.
void ChangeNotesUpdate(TChangeSet& changes);
// Sets or clears the operator's watch mark on the current record.
void AttentionEdit(TRegisterSet& set);

// "删除": allowed (the caller's modify check, which told the user when not)
// sends the current row to the recycle box after the question with what,
// or takes it back from there without a question.
void PutinRecycle(TRegisterSet& set, bool allowed, const QString& what);
// Permanent delete after the question naming the row's code and kind.
void DropAfterQuestion(TRegisterSet& set, const QString& kind, const std::function<void()>& drop);

// Saves an edit of the current row together with its logs in one
// transaction: write edits and saves the row, logs adds the change-log and
// operation-log entries. On failure nothing is kept, the local row shows the
// stored values again, afterFailure runs (to reload the change list, say)
// and the error is passed on.
void SaveEditAtomically(TRegisterSet& set, const std::function<void()>& write, const std::function<void()>& logs,
                        const std::function<void()>& afterFailure);

// Saves a new row in one transaction: write saves it. On failure the local
// row goes again and the error is passed on.
void SaveNewAtomically(TRegisterSet& set, const std::function<void()>& write);

// Makes the code of the row about to be saved unique in its table; runs
// inside the save's transaction, so two workstations never store one code.
// An offered code (the one the program numbered, or an empty one it numbers
// now) is renumbered past the stored codes; a typed code that another row
// carries is refused with "编号 %1 已被使用,请重新输入.".
void ClaimCode(TRegisterSet& set, int ruleList, bool offered);
}  // namespace RegisterMgr
