/*
 * Runs the commands on announcements and their comments, and opens the announcement centre at
 * startup or on request. Dialogs come from factories in UiSeam; each add or edit command fills one
 * and hands editUntilSaved a lambda that writes the row. TPlacardMgr is itself the announcement
 * set, and CommentSet holds the comments opened for one announcement by OpenCommentClick.
 * Ownership is tested by comparing a login field with the session's login.
 */
#include "operations/placardmgr.h"

#include <stdexcept>

#include "core/errors.h"
#include "core/messages.h"
#include "core/options.h"
#include "core/session.h"
#include "core/utils.h"
#include "operations/eventmgr.h"
#include "operations/uiseam.h"
#include "users/operator.h"

namespace {
constexpr int kTypesList = 47;

// A missing factory is a programming error and raises logic_error, which editUntilSaved would not
// catch because it handles only AgencyError. A missing centre or comment list, by contrast, is
// silently skipped.
template <class T>
std::unique_ptr<T> make(const std::function<std::unique_ptr<T>()>& factory)
{
    if (!factory)
        throw std::logic_error("announcement editors are not installed");
    return factory();
}

void showCentre(TPlacardMgr& mgr)
{
    if (UiSeam::Get().placardCentre)
        UiSeam::Get().placardCentre(mgr);
}

void ensureOpen(TDataSet* ds)
{
    if (!ds->Active())
        ds->Open();
}

// Shows the editor until a write succeeds or the user cancels. A failed
// write is undone locally and shown, and the editor opens again with the
// user's input.
template <class Editor>
void editUntilSaved(Editor& editor, TDataSet* ds, const std::function<void()>& write)
{
    while (editor.Execute()) {
        try {
            write();
            return;
        } catch (const AgencyError& e) {
            // The half-written row must be dropped before the editor opens again, since the next
            // attempt starts with its own Append or EditRecord. The input survives because it is
            // held by the editor, not the row.
            ds->Cancel();
            ShowInfo(e.message());
        }
    }
}
}  // namespace

TPlacardMgr::TPlacardMgr(QObject* owner) : TPlacardSet(owner), CommentSet(new TCommentSet(this)) {}

// Uses the database server's date, not the workstation's. On the 10th, Find receives the 7th and
// so lists from the start of the 6th.
int TPlacardMgr::OpenRecent()
{
    // The day before the from date is the bound, so "today - 3" lists from
    // midnight four days ago.
    Find(QString(), Database().ServerNow().date().addDays(-3), QDate(), QString());
    return m_ds->RecordCount();
}

// QString comparison is case-sensitive, so the stored login must match the session's exactly.
bool TPlacardMgr::isCurrentOperator(TField* field) const
{
    return field->AsString() == Session::LoginId();
}

QStringList TPlacardMgr::TypeChoices()
{
    return OptionChoices(VarToStr(Database().SelectValue(QStringLiteral("select List from options where [Key]=:Key"),
                                                         {{QStringLiteral("Key"), kTypesList}})));
}

QStringList TPlacardMgr::ReceiverChoices()
{
    return TEventMgr::LoginIds();
}

void TPlacardMgr::AddClick()
{
    CurrentOperator().CheckRight(Right::Publish);
    auto editor = make(UiSeam::Get().placardEditor);
    editor->SetChoices(ReceiverChoices(), TypeChoices());
    editor->SetPublisher(Session::LoginId());
    editor->SetPubTime(Database().ServerNow());
    // An announcement that is not saved yet has no comments to list, so the button is hidden.
    editor->SetOnCommentClick({});
    editUntilSaved(*editor, m_ds, [&] {
        ensureOpen(m_ds);
        m_ds->Append();
        ReceiverFld->SetValue(editor->Receiver());
        TypesFld->SetValue(editor->Types());
        SubjectFld->SetValue(editor->Subject());
        DetailsFld->SetValue(editor->Details());
        // The time is taken again on saving; the one shown in the editor dates from when the
        // dialog was prepared.
        PubTimeFld->SetValue(Database().ServerNow());
        PublisherFld->SetValue(Session::LoginId());
        CommentCountFld->SetValue(0);
        Save();
    });
}

void TPlacardMgr::EditClick()
{
    if (!m_ds->Active() || m_ds->IsEmpty())
        return;
    auto editor = make(UiSeam::Get().placardEditor);
    editor->SetChoices(ReceiverChoices(), TypeChoices());
    editor->SetReceiver(ReceiverFld->AsString());
    editor->SetTypes(TypesFld->AsString());
    editor->SetSubject(SubjectFld->AsString());
    editor->SetDetails(DetailsFld->AsString());
    editor->SetPublisher(PublisherFld->AsString());
    editor->SetPubTime(PubTimeFld->AsDateTime());
    editor->SetOnCommentClick([this] { ListCommentClick(); });
    // A lambda that returns without throwing counts as success, so OK from anyone but the
    // publisher closes the editor with nothing written. Publisher, publishing time and comment
    // count are not touched by an edit.
    editUntilSaved(*editor, m_ds, [&] {
        // The editor disables OK for readers; the write is refused here as well.
        if (!isCurrentOperator(PublisherFld))
            return;
        m_ds->EditRecord();
        ReceiverFld->SetValue(editor->Receiver());
        TypesFld->SetValue(editor->Types());
        SubjectFld->SetValue(editor->Subject());
        DetailsFld->SetValue(editor->Details());
        Save();
    });
}

void TPlacardMgr::DropClick()
{
    if (!m_ds->Active() || m_ds->IsEmpty())
        return;
    if (!Session::IsSystemUser() && !isCurrentOperator(PublisherFld)) {
        ShowInfo(QStringLiteral("只有发布者或sa才能删除信息."));
        return;
    }
    if (!ConfirmDelete(SubjectFld->AsString()))
        return;
    // The key is read before the delete, because afterwards the fields no longer stand on this
    // row. The comment set is then closed only if it was showing the deleted announcement's
    // comments.
    const int id = IdFld->AsInteger();
    DeletePlacard();
    if (CommentSet->DataSet()->Active() && VarToInt(CommentSet->PlacardIdFld->Value()) == id)
        CommentSet->DataSet()->Close();
}

// Without a current announcement the comments are opened for key 0.
void TPlacardMgr::OpenCommentClick()
{
    const int id = m_ds->Active() && !m_ds->IsEmpty() ? IdFld->AsInteger() : 0;
    CommentSet->OpenByPlacard(id);
}

void TPlacardMgr::ListCommentClick()
{
    OpenCommentClick();
    if (UiSeam::Get().commentList)
        UiSeam::Get().commentList(*this);
}

void TPlacardMgr::AddCommentClick()
{
    // A comment always belongs to an announcement.
    if (!m_ds->Active() || m_ds->IsEmpty())
        return;
    auto editor = make(UiSeam::Get().commentEditor);
    editor->SetContent(QString());
    TDataSet* ds = CommentSet->DataSet();
    // The comment set may never have been opened, so it is opened on demand. Author and time come
    // from the session and the server, not from the editor.
    editUntilSaved(*editor, ds, [&] {
        ensureOpen(ds);
        ds->Append();
        CommentSet->PlacardIdFld->SetValue(IdFld->AsInteger());
        CommentSet->ContentFld->SetValue(editor->Content());
        CommentSet->AddmanFld->SetValue(Session::LoginId());
        CommentSet->AddTimeFld->SetValue(Database().ServerNow());
        CommentSet->Save();
    });
}

// Only the comment's author gets as far as the editor, and the edit changes the content alone;
// author, time and announcement stay as they were.
void TPlacardMgr::EditCommentClick()
{
    TDataSet* ds = CommentSet->DataSet();
    if (!ds->Active() || ds->IsEmpty())
        return;
    if (!isCurrentOperator(CommentSet->AddmanFld)) {
        ShowInfo(QStringLiteral("您不是该评论的发表者,不能修改数据."));
        return;
    }
    auto editor = make(UiSeam::Get().commentEditor);
    editor->SetContent(CommentSet->ContentFld->AsString());
    editUntilSaved(*editor, ds, [&] {
        ds->EditRecord();
        CommentSet->ContentFld->SetValue(editor->Content());
        CommentSet->Save();
    });
}

// The author rule holds here for the system user too, unlike in DropClick for announcements.
void TPlacardMgr::DropCommentClick()
{
    TDataSet* ds = CommentSet->DataSet();
    if (!ds->Active() || ds->IsEmpty())
        return;
    if (!isCurrentOperator(CommentSet->AddmanFld)) {
        ShowInfo(QStringLiteral("您不是该评论的发表者,不能删除数据."));
        return;
    }
    if (ConfirmDelete(QStringLiteral("该评论")))
        CommentSet->DeleteComment();
}

bool TPlacardMgr::ShowAtStartup()
{
    // A manager of its own keeps this search apart from any list already open. It lives on the
    // stack, so the centre must have finished with it when placardCentre returns.
    TPlacardMgr mgr;
    if (mgr.OpenRecent() == 0)
        return false;
    showCentre(mgr);
    return true;
}

void TPlacardMgr::PlacardCenterClick()
{
    TPlacardMgr mgr;
    mgr.OpenRecent();
    showCentre(mgr);
}
