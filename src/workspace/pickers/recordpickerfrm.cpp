/*
 * Runs modal pickers that offer one command on a main record and others on its detail records. A
 * subclass constructor registers the main command and the detail kinds; Run then selects row 0,
 * whose binder puts that kind's data into the shared grid, and executes the dialog. m_kinds runs
 * parallel to the list rows, and m_current tells runDetail which kind to act on. The detail button
 * leaves the picker open for further work. The commands hold the manager by reference, so it has
 * to outlive the picker.
 */
#include "workspace/pickers/recordpickerfrm.h"

#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/commandrunner.h"
#include "core/ui/modaldialog.h"
#include "operations/clientmgr.h"
#include "operations/housemgr.h"
#include "ui_recordpickerfrm.h"
#include "users/operator.h"
#include "workspace/grids/detailgrid.h"

namespace {
const QString kVisits = QStringLiteral("跟踪记录");
const QString kDeals = QStringLiteral("成交记录");
const QString kEdit = QStringLiteral("修改");
const QString kDrop = QStringLiteral("删除");
// "回收站管理权限"
}  // namespace

TEdtPickerFrm::TEdtPickerFrm(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TEdtPickerFrm>()), m_grid(nullptr)
{
    ui->setupUi(this);
    // Panel1 and its layout come from setupUi, so the grid can be made only after it.
    m_grid = new TDetailGrid(ui->Panel1);
    m_grid->setObjectName(QStringLiteral("DetailGrid1"));
    ui->Panel1->layout()->addWidget(m_grid);
    ConnectCommand(ui->ListBox1, &QListWidget::currentRowChanged, this, &TEdtPickerFrm::SelectKind);
    connect(ui->btnClient1, &QPushButton::clicked, this, &TEdtPickerFrm::runMain);
    connect(ui->btnDone1, &QPushButton::clicked, this, &TEdtPickerFrm::runDetail);
    connect(ui->Button3, &QPushButton::clicked, this, &QDialog::reject);
}

TEdtPickerFrm::~TEdtPickerFrm()
{
    // The detail sets belong to the manager and outlive the picker.
    m_grid->SetDataSet(nullptr);
}

void TEdtPickerFrm::SetCaption(const QString& caption)
{
    setWindowTitle(caption);
    ui->btnDone1->setText(caption);
}

void TEdtPickerFrm::SetMainCommand(const QString& caption, Command command)
{
    ui->btnClient1->setText(caption);
    m_main = std::move(command);
}

void TEdtPickerFrm::AddKind(const QString& caption, Binder bind, Command command)
{
    m_kinds.append({std::move(bind), std::move(command)});
    // Signals stay blocked so that adding a row cannot bind the grid before Run picks the first
    // kind.
    const QSignalBlocker block(ui->ListBox1);
    ui->ListBox1->addItem(caption);
}

void TEdtPickerFrm::SelectKind(int row)
{
    // The list reports row -1 when nothing is current; the grid and m_current then keep the last
    // kind.
    if (row < 0 || row >= m_kinds.size())
        return;
    m_current = row;
    // A call from code has to move the list's highlight too, and the blocker keeps that from
    // coming back here and binding twice. When the list itself made the call, the row already
    // matches.
    if (ui->ListBox1->currentRow() != row) {
        const QSignalBlocker block(ui->ListBox1);
        ui->ListBox1->setCurrentRow(row);
    }
    m_kinds.at(row).bind(*m_grid);
}

int TEdtPickerFrm::Run()
{
    SelectKind(0);
    return ExecModal(this);
}

void TEdtPickerFrm::runMain()
{
    if (m_main)
        CommandRunner::run(m_main);
    // Reached once the command has returned, and also when no main command was set.
    accept();
}

void TEdtPickerFrm::runDetail()
{
    // m_current stays -1 in a picker without kinds, and the button then does nothing.
    if (m_current >= 0 && m_kinds.at(m_current).command)
        CommandRunner::run(m_kinds.at(m_current).command);
}

THouseEditPickerFrm::THouseEditPickerFrm(THouseMgr& mgr, QWidget* parent) : TEdtPickerFrm(parent)
{
    // Comes before the binders, which run later from Run and hand mgr.Visits or mgr.Deals to the
    // grid.
    mgr.LoadDetails();
    SetCaption(kEdit);
    SetMainCommand(QStringLiteral("修改房源信息"), [&mgr] { mgr.EditClick(); });
    AddKind(
        kVisits, [&mgr](TDetailGrid& g) { g.SetVisits(mgr.Visits); }, [&mgr] { mgr.VisitEditClick(); });
    AddKind(
        kDeals, [&mgr](TDetailGrid& g) { g.SetDeals(mgr.Deals); }, [&mgr] { mgr.DealEditClick(); });
}

THouseDropPickerFrm::THouseDropPickerFrm(THouseMgr& mgr, QWidget* parent) : TEdtPickerFrm(parent)
{
    mgr.LoadDetails();
    SetCaption(kDrop);
    // Deleting a house from the list only moves it into the recycle box.
    SetMainCommand(QStringLiteral("删除房源及其相关信息"), [&mgr] { mgr.PutinRecycleClick(); });
    AddKind(
        kVisits, [&mgr](TDetailGrid& g) { g.SetVisits(mgr.Visits); }, [&mgr] { mgr.VisitDeleteClick(); });
    AddKind(
        kDeals, [&mgr](TDetailGrid& g) { g.SetDeals(mgr.Deals); }, [&mgr] { mgr.DealDeleteClick(); });
}

TClientEditPickerFrm::TClientEditPickerFrm(TClientMgr& mgr, QWidget* parent) : TEdtPickerFrm(parent)
{
    SetCaption(kEdit);
    SetMainCommand(QStringLiteral("修改客户信息"), [&mgr] { mgr.EditClick(); });
    AddKind(
        kVisits, [&mgr](TDetailGrid& g) { g.SetClientVisits(mgr.Visits); }, [&mgr] { mgr.VisitEditClick(); });
}

TClientDropPickerFrm::TClientDropPickerFrm(TClientMgr& mgr, QWidget* parent) : TEdtPickerFrm(parent)
{
    SetCaption(kDrop);
    // This deletes the client for good, a step otherwise kept to the recycle
    // box: it needs the right to change the client and the recycle-box right.
    SetMainCommand(QStringLiteral("删除客户及其相关信息"), [&mgr] {
        if (!mgr.CanModify())
            return;
        CurrentOperator().CheckRight(Right::RecycleBox);
        mgr.DropClick();
    });
    AddKind(
        kVisits, [&mgr](TDetailGrid& g) { g.SetClientVisits(mgr.Visits); }, [&mgr] { mgr.VisitDeleteClick(); });
}

int RunHouseEditPicker(THouseMgr& mgr, QWidget* parent)
{
    // The picker lives on the stack, so its grid has let go of the detail set before the caller
    // gets the result.
    THouseEditPickerFrm f(mgr, parent);
    return f.Run();
}

int RunHouseDropPicker(THouseMgr& mgr, QWidget* parent)
{
    THouseDropPickerFrm f(mgr, parent);
    return f.Run();
}

int RunClientEditPicker(TClientMgr& mgr, QWidget* parent)
{
    TClientEditPickerFrm f(mgr, parent);
    return f.Run();
}

int RunClientDropPicker(TClientMgr& mgr, QWidget* parent)
{
    TClientDropPickerFrm f(mgr, parent);
    return f.Run();
}
