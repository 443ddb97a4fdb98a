#pragma once
#include <functional>
#include <optional>

#include "workspace/grids/detailgrid.h"

class QMenu;
class TRecordChangeSlot;
class THouseVisitSet;
class THouseDealSet;
class THouseChangeSet;
class TClientVisitSet;
class TClientChangeSet;
class THouseSet;
class TClientSet;

// The grids of the centres' details pages. Each one follows the current
// record of its manager through the manager's record-change slot: it
// registers its refresh there when created, runs it once, and empties the
// slot when it goes. The current owner's Id and the commands come from
// whoever creates the grid, so the grids need no manager.

using TOwnerIdFn = std::function<int()>;
using TOpenByIdEvent = std::function<void(int id)>;

// A details grid linked to a manager's record-change slot.
class TLinkedDetailGrid : public TDetailGrid {
    Q_OBJECT
public:
    ~TLinkedDetailGrid() override;
    // Loads the rows of the current record again.
    void Refresh();

protected:
    TLinkedDetailGrid(TRecordChangeSlot* slot, QWidget* parent);
    // Registers the refresh in the slot and runs it once.
    void link(std::function<void()> refresh);
    // An item of the details menu: its objectName, caption and command.
    struct TMenuItem {
        const char* name;
        QString caption;
        std::function<void()>* command;
    };
    // The details menu: the commands, "-", then the two exports.
    QMenu* buildMenu(const QList<TMenuItem>& commands);
    // Runs a command set by the grid's creator, if it was set.
    void runCommand(const std::function<void()>& command);

private:
    TRecordChangeSlot* m_slot;
    std::function<void()> m_refresh;
};

// Visits or deals of the current record: add, edit, delete; a double click edits.
class TEditableDetailGrid : public TLinkedDetailGrid {
    Q_OBJECT
public:
    std::function<void()> OnAdd;
    std::function<void()> OnEdit;
    std::function<void()> OnDelete;
    QMenu* DetailMenu() const { return m_menu; }

protected:
    TEditableDetailGrid(TRecordChangeSlot* slot, QWidget* parent);

private:
    QMenu* m_menu;
};

// The change log of the current record: its remark can be edited.
class TChangeDetailGrid : public TLinkedDetailGrid {
    Q_OBJECT
public:
    std::function<void()> OnNotes;
    QMenu* DetailMenu() const { return m_menu; }

protected:
    TChangeDetailGrid(TRecordChangeSlot* slot, QWidget* parent);

private:
    QMenu* m_menu;
};

class THouseVisitGrid : public TEditableDetailGrid {
    Q_OBJECT
public:
    THouseVisitGrid(TRecordChangeSlot* slot, THouseVisitSet* visits, TOwnerIdFn houseId, QWidget* parent = nullptr);
};

class THouseDealGrid : public TEditableDetailGrid {
    Q_OBJECT
public:
    THouseDealGrid(TRecordChangeSlot* slot, THouseDealSet* deals, TOwnerIdFn houseId, QWidget* parent = nullptr);
};

class THouseChangeGrid : public TChangeDetailGrid {
    Q_OBJECT
public:
    THouseChangeGrid(TRecordChangeSlot* slot, THouseChangeSet* changes, TOwnerIdFn houseId, QWidget* parent = nullptr);
};

class TClientVisitGrid : public TEditableDetailGrid {
    Q_OBJECT
public:
    TClientVisitGrid(TRecordChangeSlot* slot, TClientVisitSet* visits, TOwnerIdFn clientId, QWidget* parent = nullptr);
};

class TClientChangeGrid : public TChangeDetailGrid {
    Q_OBJECT
public:
    TClientChangeGrid(TRecordChangeSlot* slot, TClientChangeSet* changes, TOwnerIdFn clientId,
                      QWidget* parent = nullptr);
};

// What the client match reads of a house: rooms, area, the sale price in
// 10,000 yuan and the rent in yuan.
struct THouseMatchKey {
    int Room = 0;
    double BuildArea = 0;
    double Fund = 0;
    double RentFund = 0;
};
// What the house match reads of a client: its ranges, prices in yuan.
struct TClientMatchKey {
    int Room1 = 0;
    int Room2 = 0;
    double Area1 = 0;
    double Area2 = 0;
    double Fund1 = 0;
    double Fund2 = 0;
};
// The current row's values; none when the set has no current row.
std::optional<THouseMatchKey> HouseMatchKeyOf(const THouseSet& houses);
std::optional<TClientMatchKey> ClientMatchKeyOf(const TClientSet& clients);

// "匹配客户": the clients that fit the current house, in a client set of its own.
class TClientMathGrid : public TLinkedDetailGrid {
    Q_OBJECT
public:
    using HouseKeyFn = std::function<std::optional<THouseMatchKey>()>;
    TClientMathGrid(TRecordChangeSlot* houseSlot, HouseKeyFn currentHouse, QWidget* parent = nullptr);
    TClientSet* Clients() const { return m_clients; }
    // A double click opens the client under the cursor.
    TOpenByIdEvent OnOpenClientEvent;

private:
    TClientSet* m_clients;
};

// "匹配房源": the houses that fit the current client, in a house set of its own.
class THouseMathGrid : public TLinkedDetailGrid {
    Q_OBJECT
public:
    using ClientKeyFn = std::function<std::optional<TClientMatchKey>()>;
    THouseMathGrid(TRecordChangeSlot* clientSlot, ClientKeyFn currentClient, QWidget* parent = nullptr);
    THouseSet* Houses() const { return m_houses; }
    // A double click opens the house under the cursor.
    TOpenByIdEvent OnOpenHouseEvent;

private:
    THouseSet* m_houses;
};
