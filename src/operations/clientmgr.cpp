/*
 * Runs the commands of the client list: checks who may change or look at a client, passes values
 * between an editor and the client row, and loads the visits and change entries that belong to
 * that row. A reset of the client query loads both detail sets, while a move to another row only
 * notifies listeners. Adding and editing do their work in callbacks handed to RegisterMgr, with
 * the saving steps in further callbacks inside them. CanModify guards both editing and the recycle
 * bin.
 */
#include "operations/clientmgr.h"

#include "core/keyvalue.h"
#include "core/messages.h"
#include "core/session.h"
#include "data/eventset.h"
#include "data/shopset.h"
#include "operations/changelist.h"
#include "operations/editor.h"
#include "operations/registermgr.h"
#include "operations/sn.h"
#include "operations/uiseam.h"
#include "users/confidential.h"
#include "users/operator.h"

namespace {
}

const QStringList TClientMgr::EditorProperties = {
    "Code",      "State",   "ComeFrom",  "Billman",    "BillTime",   "Broker",     "Linkman", "LinkTel",
    "LinkNote",  "Sex",     "IdCode",    "Address",    "Industry",   "DealType",   "Room1",   "Room2",
    "Area1",     "Area2",   "Fund1",     "Fund2",      "HouseName",  "Place",      "City",    "District",
    "HouseType", "Purpose", "Direction", "Decoration", "RoomCircum", "LiveCircum", "Note"};

// Room1, Room2, Area1, Area2, Fund1 and Fund2 are missing here, so an edit that touches nothing
// else gives an empty change text and leaves neither a change entry nor a log entry.
const QStringList TClientMgr::ComparedProperties = {
    "Code",      "State",    "ComeFrom",  "Billman",    "BillTime",   "Broker",     "Linkman", "LinkTel", "Sex",
    "IdCode",    "LinkNote", "Address",   "Industry",   "DealType",   "HouseName",  "Place",   "City",    "District",
    "HouseType", "Purpose",  "Direction", "Decoration", "RoomCircum", "LiveCircum", "Note"};

TClientMgr::TClientMgr(QObject* owner)
    : TClientSet(owner), Visits(new TClientVisitSet(this)), Changes(new TClientChangeSet(this))
{
    Confidential::Protect(*this);
    Confidential::ProtectChanges(*Changes, *this);
    connect(m_ds, &TDataSet::currentChanged, this, [this] {
        Q_EMIT AfterScroll(this);
        OnRecordChange.Notify();
    });
    // Every open of the client query brings the details of its current row.
    connect(m_ds, &TDataSet::resetDone, this, [this] {
        // A reset that leaves the set closed loads nothing. An open but empty list still reaches
        // LoadDetails, which then asks for owner 0.
        if (m_ds->Active())
            LoadDetails();
    });
}

QString TClientMgr::IdAndCode() const
{
    return QStringLiteral("客户ID是%1, 编号是%2.").arg(IdFld->AsInteger()).arg(CodeFld->AsString());
}

bool TClientMgr::CanModify()
{
    // No row means a plain false without a message; the refusal text below is for an existing
    // client.
    if (isEmpty())
        return false;
    bool allowed = RegisterMgr::OwnerMayModify(BrokerFld->AsString(), AddorFld->AsString());
    // Right 4 reaches only the clients of the login shop.
    if (!allowed && CurrentOperator().HasRight(Right::SuperModify))
        allowed = ShopIdFld->AsInteger() == Session::ShopId();
    if (!allowed)
        ShowInfo(kRefusal);
    return allowed;
}

bool TClientMgr::CanViewContact()
{
    if (isEmpty())
        return false;
    // The owner is looked up by the physical position of the current row, not by its place in the
    // list.
    const bool allowed = Confidential::MaySee(CurrentOperator(), Session::ShopId(), Confidential::TKind::Client,
                                              Confidential::TClass::Contact,
                                              Confidential::OwnerAt(*this, m_ds->CurrentPhys()));
    // A refusal is neither logged nor announced here, so the caller has to deal with false.
    if (allowed)
        TEventSet::Log(QStringLiteral("查看客户联系信息"), IdAndCode(), IdFld->AsInteger());
    return allowed;
}

QString TClientMgr::LastCode()
{
    return RegisterMgr::LastCode(QStringLiteral("client"), CodeRules::Client);
}

void TClientMgr::LoadDetails()
{
    // Without a current client both sets are still opened, for owner 0, instead of being skipped
    // with the previous client's rows in them.
    const int id = isEmpty() ? 0 : IdFld->AsInteger();
    Visits->OpenByOwner(id);
    Changes->OpenByOwner(id);
}

TReportSources TClientMgr::reportSources()
{
    // A report prints the whole list, not the rows read so far.
    m_ds->CompleteLoad();
    LoadDetails();
    // The position in this list decides whether a template finds a set as d0, d1 or d2, so the
    // order must stay.
    return {{m_ds}, {Visits->DataSet()}, {Changes->DataSet()}};
}

void TClientMgr::PrintDesign()
{
    UiSeam::PrintWithChoice(reportSources(), ReportGroup::Clients);
}

void TClientMgr::Print(int reportId)
{
    UiSeam::PrintById(reportSources(), reportId);
}

bool TClientMgr::AddClick()
{
    const TOperator& op = CurrentOperator();
    op.CheckRight(Right::Register);
    const auto ed = UiSeam::MakeEditor(EditorKind::Client);
    ed->Set("Billman", op.LoginId);
    ed->Set("BillTime", QDateTime(QDate::currentDate(), QTime(0, 0)));
    ed->Set("Broker", TKeyValue::GetBool(Keys::LoginIsBroker) ? op.LoginId : QString());
    // With fully automatic codes the box starts empty and the number is drawn on OK; otherwise a
    // code is offered now and may be typed over.
    ed->Set("Code", TKeyValue::GetBool(Keys::FullAutoCode)
                        ? QString()
                        : RegisterMgr::NextCode(QStringLiteral("client"), CodeRules::Client, CodeFld->Size()));
    // Append below needs an open set. Opening it here also triggers the reset handler and so loads
    // the details.
    if (!m_ds->Active())
        m_ds->Open();
    // The code the program offered; one typed over it is the operator's.
    const QString offered = ed->Get("Code").toString();
    return RegisterMgr::EditUntil(*ed, m_ds, [&] {
        // Must be read before the Set below, which fills the box and would hide that the operator
        // left it empty.
        const bool makeCode = ed->Get("Code").toString().isEmpty();
        if (makeCode)
            ed->Set("Code", RegisterMgr::NextCode(QStringLiteral("client"), CodeRules::Client, CodeFld->Size()));
        // Asked before Append, so a declined telephone number leaves no half-made row behind.
        if (!RegisterMgr::ConfirmNewTel(*this, *ed, makeCode))
            return false;
        m_ds->Append();
        // These four columns are not among EditorProperties, so WriteEditor below does not
        // overwrite them.
        IsRecycleFld->SetValue(false);
        ShopIdFld->SetValue(Session::ShopId());
        AddorFld->SetValue(op.LoginId);
        AddTimeFld->SetValue(QDateTime::currentDateTime());
        RegisterMgr::WriteEditor(m_ds, *ed, EditorProperties);
        const QString code = CodeFld->AsString();
        RegisterMgr::SaveNewAtomically(*this, [&] {
            // The last argument is true when the code came from the program: drawn just now, or
            // still equal to the offered one. If A0012 was offered and kept it is true; if B7 was
            // typed over it, false.
            RegisterMgr::ClaimCode(*this, CodeRules::Client, makeCode || code == offered);
            Save();
        });
        return true;
    });
}

bool TClientMgr::EditClick()
{
    if (!CanModify())
        return false;
    const auto ed = UiSeam::MakeEditor(EditorKind::Client);
    // The contact data the operator may not see stays out of the editor.
    RegisterMgr::FillForEdit(*ed, m_ds, EditorProperties, RegisterMgr::Unseen(*this));
    // Taken before the loop starts and reused at each OK, so RequireOverwrite measures from the
    // moment the editor was filled.
    const int mark = RegisterMgr::JournalMark();
    return RegisterMgr::EditLoop(*ed, m_ds, [&] {
        RegisterMgr::RequireOverwrite(TableName(), IdFld->AsInteger(), mark);
        // A column whose property is not in this list is neither compared nor written and keeps
        // its stored value.
        const QStringList handed = RegisterMgr::Handed(*ed, EditorProperties);
        // Compared before any column is written.
        const QString changes = BuildChangeList(m_ds, *ed, RegisterMgr::Handed(*ed, ComparedProperties));
        // Kept in a local so that the save, the change entry, the log entry and the reload all
        // refer to the same client.
        const int id = IdFld->AsInteger();
        // The row, its change-log entry and the log entry stand or fall together.
        RegisterMgr::SaveEditAtomically(
            *this,
            [&] {
                // Read before WriteEditor replaces the column, as the old code is needed for the
                // comparison below.
                const QString stored = CodeFld->AsString();
                m_ds->EditRecord();
                RegisterMgr::WriteEditor(m_ds, *ed, handed);
                // An unchanged code is not claimed again. A changed one was typed by the operator,
                // hence false.
                if (CodeFld->AsString() != stored)
                    RegisterMgr::ClaimCode(*this, CodeRules::Client, false);
                Save();
            },
            [&] {
                // The row is saved even so; just the two entries are left out.
                if (changes.isEmpty())
                    return;
                Changes->AddChange(id, changes);
                TEventSet::Log(QStringLiteral("修改客户"),
                               QStringLiteral("成功! 该客户ID是%1, 编号是%2.").arg(id).arg(CodeFld->AsString()), id, 0,
                               changes);
            },
            [&] { Changes->OpenByOwner(id); });
    });
}

void TClientMgr::PutinRecycleClick()
{
    // CanModify is evaluated before PutinRecycle is entered, so its refusal message comes ahead of
    // anything that function shows.
    RegisterMgr::PutinRecycle(*this, CanModify(), QStringLiteral("该客户"));
}

void TClientMgr::DropClick()
{
    RegisterMgr::DropAfterQuestion(*this, QStringLiteral("客户"), [this] { Drop(); });
}

void TClientMgr::VisitAddClick()
{
    RegisterMgr::VisitAdd(*this, *Visits);
}

void TClientMgr::VisitEditClick()
{
    // Client visits show save errors in the information box.
    RegisterMgr::VisitEdit(*this, *Visits, ShowInfo);
}

void TClientMgr::VisitDeleteClick()
{
    RegisterMgr::VisitDelete(*Visits);
}

void TClientMgr::ChangeNotesUpdateClick()
{
    RegisterMgr::ChangeNotesUpdate(*Changes);
}

void TClientMgr::OpenByAttentionClick()
{
    OpenWatched();
}

void TClientMgr::AttentionEditorClick()
{
    RegisterMgr::AttentionEdit(*this);
}
