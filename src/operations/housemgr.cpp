/*
 * Carries out the commands of the house list and of its visit, deal, change-log and image details.
 * A command checks rights, gets an editor from UiSeam, fills it, and passes RegisterMgr a lambda
 * that does the write. AddClick and CopyClick differ only in how they fill the editor and meet in
 * registerHouse; EditClick has its own path, because it must compare, claim a changed code and
 * log. The shared state is the current row of m_ds: rights, details and logs are taken from it, so
 * it is tested with isEmpty before its fields are read.
 */
#include "operations/housemgr.h"

#include "core/errors.h"
#include "core/keyvalue.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/utils.h"
#include "data/shopset.h"
#include "operations/changelist.h"
#include "operations/dialoghelpers.h"
#include "operations/editor.h"
#include "operations/eventmgr.h"
#include "operations/registermgr.h"
#include "operations/sn.h"
#include "operations/uiseam.h"
#include "users/confidential.h"
#include "users/operator.h"

namespace {
const QString kTable = QStringLiteral("house");

// The deal columns that travel between editor and row. HouseCode is only shown in the editor, and
// HouseId and Billman are set by the program, so they are left out here.
const QStringList kDealProperties = {"DealType", "ClientName", "ClientTel", "ClientNote", "SignDate",
                                     "Content",  "HintDate",   "HintDays",  "Handman"};

// What a copy leaves empty, or sets as for a new house.
const QStringList kNotCopied = {"DoorNo", "Linkman", "LinkTel", "LinkNote", "PropNo",
                                "Door",   "Code",    "Billman", "BillTime", "Broker"};

QString text(const IEditor& ed, const char* property)
{
    return ed.Get(QString::fromLatin1(property)).toString();
}

// The door number comes as its own argument because EditClick may have to use the stored one in
// place of the editor's. ownId is the house being edited, or 0 for a new one.
bool duplicateOf(THouseSet& set, const IEditor& ed, int ownId, const QString& doorNo)
{
    return set.CheckDuplicate(text(ed, "HouseName"), text(ed, "Seat"), ed.Get("Floor").toInt(),
                              ed.Get("FloorB").toInt(), doorNo, ownId);
}

bool duplicateOf(THouseSet& set, const IEditor& ed, int ownId)
{
    return duplicateOf(set, ed, ownId, text(ed, "DoorNo"));
}

}  // namespace

// CopyClick takes this list minus kNotCopied, so a property added here is copied too unless it is
// also named there. EditClick narrows the list to what the editor hands back.
const QStringList THouseMgr::EditorProperties = {
    "DoorNo",       "Linkman",       "LinkTel",      "LinkNote",      "Code",       "Billman",     "BillTime",
    "ComeFrom",     "State",         "Broker",       "City",          "District",   "Place",       "HouseName",
    "BuildYear",    "BuildMonth",    "Direction",    "CanSettle",     "Purpose",    "Burgage",     "RightProp",
    "PropNo",       "HouseType",     "Address",      "Keys",          "Seat",       "Floor",       "FloorB",
    "FloorCount",   "BuildArea",     "OtherArea",    "Room",          "Hall",       "Bath",        "Balcony",
    "Stairs",       "Door",          "Note",         "DealType",      "DealNote",   "Price",       "Fund",
    "BasePrice",    "RentFund",      "RentFundUnit", "RentBasePrice", "MgrFund",    "MgrFundUnit", "Decoration",
    "DecorateYear", "DecorateMonth", "OutWall",      "InnerWall",     "FloorBoard", "WinDoor",     "Decorations",
    "Utilities",    "HomeWirings",   "Furnitures",   "CanSchool",     "Hospitals",  "Markets",     "Traffics"};

THouseMgr::THouseMgr(QObject* owner)
    : THouseSet(owner),
      Visits(new THouseVisitSet(this)),
      Deals(new THouseDealSet(this)),
      Changes(new THouseChangeSet(this)),
      Images(new THouseImageSet(this))
{
    // The lambda reads DecorationCalcFld when it runs, not when it is created, which is why it can
    // name the very member being assigned here.
    DecorationCalcFld = AddCalcField(TFieldKind::WideString, QStringLiteral("DecorationCalc"), 50, true,
                                     QStringLiteral("装修描述"),
                                     [this](int phys) { return CalcFields(DecorationCalcFld, phys); });
    // Reads only the row, as the house set's own calculations: exports make it on their workers.
    DecorationCalcFld->SetThreadSafeText(true);
    Confidential::Protect(*this);
    Confidential::ProtectChanges(*Changes, *this);
    // Moving to another row emits AfterScroll first and then notifies the one slot. This handler
    // does not reload the details itself; LoadDetails is called after a reset, after a save and
    // before a report.
    connect(m_ds, &TDataSet::currentChanged, this, [this] {
        Q_EMIT AfterScroll(this);
        OnRecordChange.Notify();
    });
    // Every open of the house query brings the details of its current row.
    connect(m_ds, &TDataSet::resetDone, this, [this] {
        // A reset that leaves the query inactive leaves the details as they are.
        if (m_ds->Active())
            LoadDetails();
    });
}

// Handles the one field added by this class and leaves the others to the base class. Values are
// read at the given physical row, not at the current one, so any row can be calculated without
// moving the cursor.
QVariant THouseMgr::CalcFields(const TField* field, int phys) const
{
    if (field != DecorationCalcFld)
        return THouseSet::CalcFields(field, phys);
    // The decoration date is itself a calculated field, so its text is fetched from the base class
    // and not from a stored value.
    QStringList parts{THouseSet::CalcFields(DecorateDateCalcFld, phys).toString()};
    for (const TField* f : {DecorationFld, OutWallFld, InnerWallFld, FloorBoardFld, WinDoorFld, DecorationsFld})
        parts << VarToStr(f->ValueAtPhys(phys));
    // There are seven parts whatever the row holds, and an empty part keeps its separator: "a", ""
    // and "b" in sequence come out with two spaces between a and b.
    return parts.join(QLatin1Char(' '));
}

QString THouseMgr::IdAndCode() const
{
    return EventCatalogue::HouseViewedResult(IdFld->AsInteger(), CodeFld->AsString());
}

// Tries three grounds in turn: ownership as judged by RegisterMgr, the ModifyHouse right for the
// shop's own houses without a broker, and SuperModify. For a house of this shop with broker "x",
// ModifyHouse alone is not enough. Since a refusal opens a message, call this once per command and
// not as a silent test; an empty list is refused without a message.
bool THouseMgr::CanModify()
{
    if (isEmpty())
        return false;
    const TOperator& op = CurrentOperator();
    const QString broker = BrokerFld->AsString();
    bool allowed = RegisterMgr::OwnerMayModify(broker, AddorFld->AsString());
    // The shop's own houses, while nobody brokers them.
    if (!allowed && op.HasRight(Right::ModifyHouse))
        allowed = ShopIdFld->AsInteger() == Session::ShopId() && broker.isEmpty();
    if (!allowed)
        allowed = op.HasRight(Right::SuperModify);
    if (!allowed)
        ShowInfo(kRefusal);
    return allowed;
}

// The emptiness test must stay first: the && then stops before OwnerAt reads a current row that
// does not exist. The answer depends on the operator, the shop, the class of data and the row's
// owner.
bool THouseMgr::mayView(Confidential::TClass cls) const
{
    return !isEmpty() && Confidential::MaySee(CurrentOperator(), Session::ShopId(), Confidential::TKind::House, cls,
                                              Confidential::OwnerAt(*this, m_ds->CurrentPhys()));
}

bool THouseMgr::CanViewSecret() const
{
    return mayView(Confidential::TClass::Secret);
}

// Each allowed call writes a log entry, so it belongs where the contact is really shown.
// CanViewSecret logs nothing and can be asked freely.
bool THouseMgr::CanViewContact()
{
    if (!mayView(Confidential::TClass::Contact))
        return false;
    EventCatalogue::LogHouseViewed(EventCatalogue::HouseContactViewed, IdFld->AsInteger(), CodeFld->AsString());
    return true;
}

// Common path of DoorNo and PropNo. It gives an empty string without a current house, kNoRight
// when refused, and otherwise the value. The log entry is written before the value is returned, so
// an exception from logging also keeps the value back.
QString THouseMgr::secret(TField* field, const QString& event)
{
    if (isEmpty())
        return {};
    if (!CanViewSecret())
        return kNoRight;
    EventCatalogue::LogHouseViewed(event, IdFld->AsInteger(), CodeFld->AsString());
    return field->AsString();
}

QString THouseMgr::DoorNo()
{
    return secret(DoorNoFld, EventCatalogue::HouseAddressViewed);
}

QString THouseMgr::PropNo()
{
    return secret(PropNoFld, EventCatalogue::HouseDeedViewed);
}

QString THouseMgr::LastCode()
{
    return RegisterMgr::LastCode(kTable, CodeRules::House);
}

// Without a current house the four lists are still opened, with key 0, and not skipped. anyStored
// is passed on unchanged to each of them.
void THouseMgr::LoadDetails(bool anyStored)
{
    const int id = isEmpty() ? 0 : IdFld->AsInteger();
    Visits->OpenByOwner(id, anyStored);
    Deals->OpenByOwner(id, anyStored);
    Changes->OpenByOwner(id, anyStored);
    Images->OpenByOwner(id, anyStored);
}

// The order of the returned list is what binds the sources to d0 to d4 in the templates. Images
// stand second here although LoadDetails opens them last; reordering these entries would feed
// templates the wrong data.
TReportSources THouseMgr::reportSources()
{
    // A report prints the whole list, not the rows read so far.
    m_ds->CompleteLoad();
    LoadDetails();
    return {{m_ds}, {Images->DataSet()}, {Visits->DataSet()}, {Deals->DataSet()}, {Changes->DataSet()}};
}

void THouseMgr::PrintDesign()
{
    UiSeam::PrintWithChoice(reportSources(), ReportGroup::Houses);
}

void THouseMgr::Print(int reportId)
{
    UiSeam::PrintById(reportSources(), reportId);
}

// Sets what a new and a copied house have in common. BillTime is today at midnight by the local
// clock, and Broker stays empty unless the LoginIsBroker key is set. Code is left to the callers,
// because they choose it differently.
void THouseMgr::prepareNew(IEditor& ed)
{
    const TOperator& op = CurrentOperator();
    ed.SetCaption(QStringLiteral("登记"));
    ed.Set("Billman", op.LoginId);
    ed.Set("BillTime", QDateTime(QDate::currentDate(), QTime(0, 0)));
    ed.Set("Broker", TKeyValue::GetBool(Keys::LoginIsBroker) ? op.LoginId : QString());
}

// Shared end of AddClick and CopyClick: shows the prepared editor and appends the house, returning
// true when it was saved. makeCodeOnSave allows a code box left blank to be filled with the next
// code at the moment of saving.
bool THouseMgr::registerHouse(IEditor& ed, bool makeCodeOnSave)
{
    if (!m_ds->Active())
        m_ds->Open();
    // The code the program offered; one typed over it is the operator's.
    const QString offered = text(ed, "Code");
    // The lambda returns false only before a row has been appended, so a duplicate or an
    // unconfirmed telephone leaves nothing to undo. True is reached only after SaveNewAtomically
    // has returned.
    const bool saved = RegisterMgr::EditUntil(ed, m_ds, [&] {
        if (duplicateOf(*this, ed, 0))
            return false;
        // Decided anew on each attempt, since the operator may have typed or cleared the code in
        // between.
        const bool makeCode = makeCodeOnSave && text(ed, "Code").isEmpty();
        if (makeCode)
            ed.Set("Code", RegisterMgr::NextCode(kTable, CodeRules::House, CodeFld->Size()));
        if (!RegisterMgr::ConfirmNewTel(*this, ed, makeCode))
            return false;
        // The row must be appended before any field is set. IsRecycle, ShopId, Addor and AddTime
        // are not in EditorProperties, so WriteEditor below neither supplies nor overwrites them.
        m_ds->Append();
        IsRecycleFld->SetValue(false);
        ShopIdFld->SetValue(Session::ShopId());
        AddorFld->SetValue(CurrentOperator().LoginId);
        // Shown at once; the database stamps its own.
        AddTimeFld->SetValue(QDateTime::currentDateTime());
        RegisterMgr::WriteEditor(m_ds, ed, EditorProperties);
        const QString code = CodeFld->AsString();
        RegisterMgr::SaveNewAtomically(*this, [&] {
            // The last argument says whether the code counts as the program's. With "A12" offered
            // and kept it is true; with "B7" typed over it, false; with a code made in this
            // attempt, true. If the row's code is empty, makeCodeOnSave decides.
            RegisterMgr::ClaimCode(
                *this, CodeRules::House,
                code.isEmpty() ? makeCodeOnSave : makeCode || (code == offered && !offered.isEmpty()));
            Save();
        });
        return true;
    });
    // A permanent delete takes a house's details with it, so a new key has none.
    if (saved)
        LoadDetails(false);
    return saved;
}

// With FullAutoCode the box starts empty and the code is made on saving; otherwise the next code
// is offered at once. Both ways pass true to registerHouse, so an offered code that the operator
// clears is replaced on saving too.
bool THouseMgr::AddClick()
{
    CurrentOperator().CheckRight(Right::Register);
    const auto ed = UiSeam::MakeEditor(EditorKind::House);
    prepareNew(*ed);
    // A failure to find the next code is shown and ends the command before the editor opens, when
    // no row has been appended yet.
    try {
        ed->Set("Code", TKeyValue::GetBool(Keys::FullAutoCode)
                            ? QString()
                            : RegisterMgr::NextCode(kTable, CodeRules::House, CodeFld->Size()));
    } catch (const AgencyError& e) {
        ShowInfo(e.message());
        return false;
    }
    return registerHouse(*ed, true);
}

// Fills a new editor from the current house without the kNotCopied properties, then lets
// prepareNew and the next code supply some of those. It passes false to registerHouse, so a code
// box cleared by the operator is not filled on saving, unlike in AddClick.
bool THouseMgr::CopyClick()
{
    CurrentOperator().CheckRight(Right::Register);
    if (isEmpty())
        return false;
    const auto ed = UiSeam::MakeEditor(EditorKind::House);
    QStringList copied = EditorProperties;
    for (const QString& p : kNotCopied)
        copied.removeAll(p);
    RegisterMgr::FillEditor(*ed, m_ds, copied);
    prepareNew(*ed);
    try {
        ed->Set("Code", RegisterMgr::NextCode(kTable, CodeRules::House, CodeFld->Size()));
    } catch (const AgencyError& e) {
        ShowInfo(e.message());
        return false;
    }
    return registerHouse(*ed, false);
}

// Edits the current house and returns true when it was saved. The new values go through a
// duplicate check and a comparison with the stored row before the first column changes; the save
// and both log entries then run inside SaveEditAtomically.
bool THouseMgr::EditClick()
{
    if (!CanModify())
        return false;
    const auto ed = UiSeam::MakeEditor(EditorKind::House);
    ed->SetCaption(QStringLiteral("修改"));
    // What the operator may not see stays out of the editor; the secrets he
    // may see come on request, so that each look is logged.
    RegisterMgr::TWithheld withheld = RegisterMgr::Unseen(*this);
    // An entry already put there by Unseen means the operator may not see the field. It must not
    // be replaced by a getter, so only a permitted field gets one, and that getter logs when it is
    // called.
    if (!withheld.contains(QStringLiteral("DoorNo")))
        withheld.insert(QStringLiteral("DoorNo"), [this] { return DoorNo(); });
    if (!withheld.contains(QStringLiteral("PropNo")))
        withheld.insert(QStringLiteral("PropNo"), [this] { return PropNo(); });
    RegisterMgr::FillForEdit(*ed, m_ds, EditorProperties, withheld);
    const int id = IdFld->AsInteger();
    // Taken once, before the editor is shown, so every attempt is checked against the same
    // starting point and not against the attempt before it.
    const int mark = RegisterMgr::JournalMark();
    const bool saved = RegisterMgr::EditUntil(*ed, m_ds, [&] {
        RegisterMgr::RequireOverwrite(kTable, id, mark);
        const QStringList handed = RegisterMgr::Handed(*ed, EditorProperties);
        // If the editor did not hand back the door number, the stored one is used. Otherwise a
        // house stored with door "302" would be checked for duplicates with a door number the
        // operator never entered.
        const QString doorNo = handed.contains(QStringLiteral("DoorNo")) ? text(*ed, "DoorNo") : DoorNoFld->AsString();
        if (duplicateOf(*this, *ed, id, doorNo))
            return false;
        // Compared before any column is written.
        const QString changes = BuildChangeList(m_ds, *ed, handed);
        // The row, its change-log entry and the log entry stand or fall together.
        RegisterMgr::SaveEditAtomically(
            *this,
            [&] {
                // The old code has to be read before WriteEditor replaces it. Only a changed code
                // is claimed, and with false, since no code is generated while editing.
                const QString stored = CodeFld->AsString();
                m_ds->EditRecord();
                RegisterMgr::WriteEditor(m_ds, *ed, handed);
                if (CodeFld->AsString() != stored)
                    RegisterMgr::ClaimCode(*this, CodeRules::House, false);
                Save();
            },
            [&] {
                // A save without differences still writes the row but leaves no trace in either
                // log.
                if (changes.isEmpty())
                    return;
                Changes->AddChange(id, changes);
                EventCatalogue::LogHouseModified(id, CodeFld->AsString(), changes);
            },
            [&] { Changes->OpenByOwner(id); });
        return true;
    });
    if (saved)
        LoadDetails();
    return saved;
}

void THouseMgr::PutinRecycleClick()
{
    // CanModify is evaluated as an argument, so its refusal message appears before PutinRecycle
    // begins; the result is passed on for PutinRecycle to act on.
    RegisterMgr::PutinRecycle(*this, CanModify(), QStringLiteral("该房源"));
}

void THouseMgr::DropClick()
{
    RegisterMgr::DropAfterQuestion(*this, QStringLiteral("房源"), [this] { Drop(); });
}

void THouseMgr::VisitAddClick()
{
    RegisterMgr::VisitAdd(*this, *Visits);
}

void THouseMgr::VisitEditClick()
{
    // A failed save of a visit is told in a plain box.
    RegisterMgr::VisitEdit(*this, *Visits, [](const QString& text) { ShowMessage(text); });
}

void THouseMgr::VisitDeleteClick()
{
    RegisterMgr::VisitDelete(*Visits);
}

// The deals dataset must already be appending or editing when this is called. The house key is set
// from the argument, because the editor does not carry it.
void THouseMgr::writeDeal(IEditor& ed, int houseId)
{
    RegisterMgr::WriteEditor(Deals->DataSet(), ed, kDealProperties);
    Deals->HouseIdFld->SetValue(houseId);
}

// The house's broker may add a deal; anyone else is put to the SuperModify check.
void THouseMgr::DealAddClick()
{
    if (isEmpty())
        return;
    const TOperator& op = CurrentOperator();
    if (BrokerFld->AsString() != op.LoginId)
        op.CheckRight(Right::SuperModify);
    // The key is read before the dialog opens, so each attempt writes the deal to the house it was
    // started for.
    const int id = IdFld->AsInteger();
    if (!Deals->DataSet()->Active())
        Deals->OpenByOwner(id);
    const auto ed = UiSeam::MakeEditor(EditorKind::Deal);
    ed->Set("HouseCode", CodeFld->AsString());
    TDataSet* deals = Deals->DataSet();
    RegisterMgr::EditLoop(*ed, deals, [&] {
        deals->Append();
        writeDeal(*ed, id);
        // requireDealOwner later compares this login with the operator's to decide who may edit or
        // delete the deal.
        Deals->BillmanFld->SetValue(op.LoginId);
        Deals->Save();
    });
}

// False means only that there is no current deal to work on. For a deal recorded by someone else
// the decision is left to CheckRight, whose outcome is not turned into a return value here.
bool THouseMgr::requireDealOwner() const
{
    TDataSet* deals = Deals->DataSet();
    if (!deals->Active() || deals->IsEmpty())
        return false;
    const TOperator& op = CurrentOperator();
    if (Deals->BillmanFld->AsString() != op.LoginId)
        op.CheckRight(Right::SuperModify);
    return true;
}

void THouseMgr::DealEditClick()
{
    if (!requireDealOwner())
        return;
    const auto ed = UiSeam::MakeEditor(EditorKind::Deal);
    TDataSet* deals = Deals->DataSet();
    ed->Set("HouseCode", CodeFld->AsString());
    RegisterMgr::FillEditor(*ed, deals, kDealProperties);
    const int id = IdFld->AsInteger();
    // Billman is not written again, so a deal changed under SuperModify still belongs to the
    // operator who recorded it.
    RegisterMgr::EditLoop(*ed, deals, [&] {
        deals->EditRecord();
        writeDeal(*ed, id);
        Deals->Save();
    });
}

void THouseMgr::DealDeleteClick()
{
    if (!requireDealOwner())
        return;
    if (ConfirmDelete(QStringLiteral("该成交记录")))
        Deals->DeleteCurrent();
}

void THouseMgr::ChangeNotesUpdateClick()
{
    RegisterMgr::ChangeNotesUpdate(*Changes);
}

void THouseMgr::OpenByAttentionClick()
{
    OpenWatched();
}

void THouseMgr::AttentionEditorClick()
{
    RegisterMgr::AttentionEdit(*this);
}

void THouseMgr::showContact(const QString& loginId)
{
    if (isEmpty())
        return;
    const auto card = UiSeam::MakeEditor(EditorKind::ContactCard);
    card->Set("LoginId", loginId);
    card->Execute();
}

void THouseMgr::ShowAddmanClick()
{
    // The test is needed here as well as in showContact, because the argument is evaluated first
    // and would otherwise read a field without a current row.
    showContact(isEmpty() ? QString() : BillmanFld->AsString());
}

void THouseMgr::ShowBrokermanClick()
{
    showContact(isEmpty() ? QString() : BrokerFld->AsString());
}

// Shows the search dialog, gathers its boxes into a THouseCriteria and runs Find. Cancelling
// returns false with the list untouched. The deal type comes from the caller and not from the
// dialog.
bool THouseMgr::OpenFinder(const QString& dealType)
{
    const auto ed = UiSeam::MakeEditor(EditorKind::HouseFinder);
    if (!ed->Execute())
        return false;
    // The criteria are completed before Find is called, so an error in one box cannot start a
    // search with half of the conditions.
    THouseCriteria c;
    try {
        auto pick = [&](const char* p) { return PickValue(text(*ed, p), QString()); };
        // QVariant gives 0 for an empty value, so a number box without content reaches the
        // criteria as 0; in the same way an empty date box becomes a null QDate.
        auto number = [&](const char* p) { return ed->Get(QString::fromLatin1(p)).toInt(); };
        auto date = [&](const char* p) { return ed->Get(QString::fromLatin1(p)).toDateTime().date(); };
        c.DealType = dealType;
        c.District = pick("District");
        c.Place = pick("Place");
        c.HouseName = pick("HouseName");
        c.Address = pick("Address");
        c.Room = number("Room");
        c.Hall = number("Hall");
        c.Bath = number("Bath");
        c.Balcony = number("Balcony");
        c.CanSettle = ed->Get("CanSettle").toBool();
        c.CanSchool = pick("CanSchool");
        c.FundFrom = number("FundFrom");
        c.FundTo = number("FundTo");
        c.RentFrom = number("RentFrom");
        c.RentTo = number("RentTo");
        c.FloorFrom = number("FloorFrom");
        c.FloorTo = number("FloorTo");
        c.AreaFrom = number("AreaFrom");
        c.AreaTo = number("AreaTo");
        c.HouseType = pick("HouseType");
        c.RightProp = pick("RightProp");
        c.Billman = pick("Billman");
        c.BillFrom = date("BillFrom");
        c.BillTo = date("BillTo");
        c.Note = pick("Note");
        c.Code = pick("Code");
        c.State = pick("State");
        c.BuildYearFrom = number("BuildYearFrom");
        c.Broker = pick("Broker");
        c.ComeFrom = pick("ComeFrom");
        c.VisitHandman = pick("VisitHandman");
        c.VisitFrom = date("VisitFrom");
        c.VisitTo = date("VisitTo");
        c.ShopId = number("ShopId");
        c.PropNo = pick("PropNo");
        c.Linkman = pick("Linkman");
        c.LinkTel = pick("LinkTel");
        c.Purpose = pick("Purpose");
        c.Keys = pick("Keys");
        c.City = pick("City");
    } catch (const AgencyError& e) {
        // A box that holds no number stops the search.
        ShowInfo(e.message());
        return false;
    }
    Find(c);
    return true;
}

void THouseMgr::PictureClick()
{
    // The picture manager is optional: without one installed in the seam the command does nothing.
    // It receives this whole manager and so works on the same current house.
    if (DataSet()->IsEmpty() || !UiSeam::Get().pictureManager)
        return;
    UiSeam::Get().pictureManager(*this);
}
