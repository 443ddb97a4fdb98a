/*
 * Fills the grids of the details pages from the record their manager currently stands on. A
 * concrete grid binds its data set first and then calls link, which keeps a refresh function, puts
 * it in the record-change slot and runs it at once. Visit, deal and change grids reopen a set
 * handed in by the caller with the owner's Id, while the two match grids create a set of their own
 * and query it with a key read from the current house or client. Menu commands stay in members the
 * creator fills in, looked up when an item is chosen.
 */
#include "workspace/centres/detailgrids.h"

#include <QAction>
#include <QMenu>

#include "core/commandrunner.h"
#include "data/clientchangeset.h"
#include "data/clientset.h"
#include "data/clientvisitset.h"
#include "data/housechangeset.h"
#include "data/housedealset.h"
#include "data/houseset.h"
#include "data/housevisitset.h"
#include "data/recordchangeslot.h"
#include "users/confidential.h"

// ---------------------------------------------------------- TLinkedDetailGrid

TLinkedDetailGrid::TLinkedDetailGrid(TRecordChangeSlot* slot, QWidget* parent) : TDetailGrid(parent), m_slot(slot) {}

TLinkedDetailGrid::~TLinkedDetailGrid()
{
    // The slot holds only the newest page, but any page leaving empties it:
    // a listener must never outlive the grid it would refresh.
    if (m_slot)
        m_slot->Clear();
    SetDataSet(nullptr);
}

void TLinkedDetailGrid::link(std::function<void()> refresh)
{
    // The function is kept before the slot is set, since the listener goes through Refresh, which
    // does nothing while m_refresh is empty. A grid built without a slot still gets its first load
    // below.
    m_refresh = std::move(refresh);
    if (m_slot)
        m_slot->Set([this] { Refresh(); });
    Refresh();
}

void TLinkedDetailGrid::Refresh()
{
    if (m_refresh)
        m_refresh();
}

// An unset command is passed over, so an item whose member was left empty does nothing when
// chosen.
void TLinkedDetailGrid::runCommand(const std::function<void()>& command)
{
    if (command)
        CommandRunner::run(command);
}

// Items carry the address of a command member rather than a copy of its function. The constructors
// call this while those members are still empty, so a copy would stay empty after the creator
// assigns OnAdd or OnNotes. The pointer must therefore refer to something that lives as long as
// the grid.
QMenu* TLinkedDetailGrid::buildMenu(const QList<TMenuItem>& commands)
{
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("DetailMenu"));
    for (const auto& [name, caption, command] : commands) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        // The creator may set the command after the menu was built.
        connect(a, &QAction::triggered, this, [this, command = command] { runCommand(*command); });
    }
    menu->addSeparator();
    // The same guarded exports as the grid's own menu, under the details' captions.
    QAction* excel = menu->addAction(QStringLiteral("导出到Excel"));
    excel->setObjectName(QStringLiteral("DetailExcel1"));
    connect(excel, &QAction::triggered, ActionExport2Excel, &QAction::trigger);
    QAction* html = menu->addAction(QStringLiteral("导出到Html网页文档"));
    html->setObjectName(QStringLiteral("DetailHtml1"));
    connect(html, &QAction::triggered, ActionExport2Html, &QAction::trigger);
    SetPopupMenu(menu);
    return menu;
}

// ------------------------------------------------ visits, deals and changes

TEditableDetailGrid::TEditableDetailGrid(TRecordChangeSlot* slot, QWidget* parent) : TLinkedDetailGrid(slot, parent)
{
    m_menu = buildMenu({{"DetailAdd1", QStringLiteral("添加"), &OnAdd},
                        {"DetailEdit1", QStringLiteral("修改"), &OnEdit},
                        {"DetailDelete1", QStringLiteral("删除"), &OnDelete}});
    connect(this, &TqxGridcx::DblClick, this, [this] { runCommand(OnEdit); });
}

TChangeDetailGrid::TChangeDetailGrid(TRecordChangeSlot* slot, QWidget* parent) : TLinkedDetailGrid(slot, parent)
{
    m_menu = buildMenu({{"DetailNotes1", QStringLiteral("备注"), &OnNotes}});
}

THouseVisitGrid::THouseVisitGrid(TRecordChangeSlot* slot, THouseVisitSet* visits, TOwnerIdFn houseId, QWidget* parent)
    : TEditableDetailGrid(slot, parent)
{
    SetVisits(visits);
    // link loads at once, so the set has to be bound before it. Without a houseId function the set
    // is opened for owner 0. The captured visits pointer must stay valid for as long as the slot
    // can call this.
    link([visits, houseId = std::move(houseId)] { visits->OpenByOwner(houseId ? houseId() : 0); });
}

THouseDealGrid::THouseDealGrid(TRecordChangeSlot* slot, THouseDealSet* deals, TOwnerIdFn houseId, QWidget* parent)
    : TEditableDetailGrid(slot, parent)
{
    SetDeals(deals);
    link([deals, houseId = std::move(houseId)] { deals->OpenByOwner(houseId ? houseId() : 0); });
}

THouseChangeGrid::THouseChangeGrid(TRecordChangeSlot* slot, THouseChangeSet* changes, TOwnerIdFn houseId,
                                   QWidget* parent)
    : TChangeDetailGrid(slot, parent)
{
    SetHouseChanges(changes);
    link([changes, houseId = std::move(houseId)] { changes->OpenByOwner(houseId ? houseId() : 0); });
}

TClientVisitGrid::TClientVisitGrid(TRecordChangeSlot* slot, TClientVisitSet* visits, TOwnerIdFn clientId,
                                   QWidget* parent)
    : TEditableDetailGrid(slot, parent)
{
    SetClientVisits(visits);
    link([visits, clientId = std::move(clientId)] { visits->OpenByOwner(clientId ? clientId() : 0); });
}

TClientChangeGrid::TClientChangeGrid(TRecordChangeSlot* slot, TClientChangeSet* changes, TOwnerIdFn clientId,
                                     QWidget* parent)
    : TChangeDetailGrid(slot, parent)
{
    SetClientChanges(changes);
    link([changes, clientId = std::move(clientId)] { changes->OpenByOwner(clientId ? clientId() : 0); });
}

// ------------------------------------------------------------------ matches

namespace {
bool hasCurrentRow(const TDataSet* ds)
{
    // A RecNo below 0 is taken as no current row, except while a new row is being inserted, whose
    // values can already be matched.
    return ds->Active() && (ds->RecNo() >= 0 || ds->state() == TDataSet::dsInsert);
}

// No current record: an empty list, not the matches of an all-zero record.
void showNothing(TDataSet* ds)
{
    ds->Close();
    ds->Open();
}
}  // namespace

std::optional<THouseMatchKey> HouseMatchKeyOf(const THouseSet& houses)
{
    if (!hasCurrentRow(houses.DataSet()))
        return std::nullopt;
    // Values are handed over as the fields hold them: the sale price stays in units of 10,000 yuan
    // here and is converted only where the query is made.
    return THouseMatchKey{houses.RoomFld->AsInteger(), houses.BuildAreaFld->AsFloat(), houses.FundFld->AsFloat(),
                          houses.RentFundFld->AsFloat()};
}

std::optional<TClientMatchKey> ClientMatchKeyOf(const TClientSet& clients)
{
    if (!hasCurrentRow(clients.DataSet()))
        return std::nullopt;
    return TClientMatchKey{clients.Room1Fld->AsInteger(), clients.Room2Fld->AsInteger(), clients.Area1Fld->AsFloat(),
                           clients.Area2Fld->AsFloat(),   clients.Fund1Fld->AsFloat(),   clients.Fund2Fld->AsFloat()};
}

TClientMathGrid::TClientMathGrid(TRecordChangeSlot* houseSlot, HouseKeyFn currentHouse, QWidget* parent)
    : TLinkedDetailGrid(houseSlot, parent), m_clients(new TClientSet(this))
{
    // Whatever leaves the grid (its exports) reads as the operator may see it.
    Confidential::Protect(*m_clients);
    SetClientSet(m_clients);
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (!OnOpenClientEvent || !index.isValid())
            return;
        // The Id is read from the clicked row, not from the set's current record, and goes into
        // the command by value.
        const int id = m_clients->IdFld->ValueAt(index.row()).toInt();
        CommandRunner::run([this, id] { OnOpenClientEvent(id); });
    });
    link([this, currentHouse = std::move(currentHouse)] {
        const std::optional<THouseMatchKey> house = currentHouse ? currentHouse() : std::nullopt;
        // The house gives its sale price in units of 10,000 yuan but the client ranges are in
        // yuan, so a Fund of 85 is passed as 850000. The rent is in yuan already and goes through
        // unscaled.
        if (!house)
            showNothing(m_clients->DataSet());
        else
            m_clients->MatchForHouse(house->Room, house->BuildArea, house->Fund * 10000.0, house->RentFund);
    });
}

THouseMathGrid::THouseMathGrid(TRecordChangeSlot* clientSlot, ClientKeyFn currentClient, QWidget* parent)
    : TLinkedDetailGrid(clientSlot, parent), m_houses(new THouseSet(this))
{
    Confidential::Protect(*m_houses);
    SetHouseSet(m_houses);
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (!OnOpenHouseEvent || !index.isValid())
            return;
        const int id = m_houses->IdFld->ValueAt(index.row()).toInt();
        CommandRunner::run([this, id] { OnOpenHouseEvent(id); });
    });
    link([this, currentClient = std::move(currentClient)] {
        const std::optional<TClientMatchKey> client = currentClient ? currentClient() : std::nullopt;
        // Client price ranges are in yuan already, so unlike the match for a house nothing is
        // scaled here.
        if (!client)
            showNothing(m_houses->DataSet());
        else
            m_houses->MatchForClient(client->Room1, client->Room2, client->Area1, client->Area2, client->Fund1,
                                     client->Fund2);
    });
}
