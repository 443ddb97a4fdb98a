/*
 * Shows a manager's announcements in a grid and sends the tool bar's commands to that manager. The
 * constructor settles which manager is used before anything is bound to it. FindClick passes the
 * filters on, and the first show event resets them. Commands go through CommandRunner because they
 * start from Qt's event handling.
 */
#include "workspace/notices/placardlistorfrm.h"

#include <QShowEvent>
#include <QVBoxLayout>

#include "core/commandrunner.h"
#include "core/database.h"
#include "core/ui/helpviewer.h"
#include "operations/placardmgr.h"
#include "ui_placardlistorfrm.h"
#include "workspace/grids/detailgrid.h"

namespace {
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
}  // namespace

TPlacardListorFrm::TPlacardListorFrm(TPlacardMgr* mgr, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TPlacardListorFrm>()), m_mgr(mgr)
{
    ui->setupUi(this);
    // Only a manager made here is searched here; a given one keeps the rows its caller loaded.
    if (!m_mgr) {
        m_mgr = new TPlacardMgr(this);
        m_mgr->OpenRecent();
    }
    for (TqxDateTimePicker* p : {ui->DateTimePicker1, ui->DateTimePicker2})
        p->SetDisplayFormat(kDateFormat);
    ui->cmbTypes1->addItems(TPlacardMgr::TypeChoices());
    ui->cmbTypes1->setEditText(QString());

    m_grid = new TDetailGrid(ui->Panel1);
    m_grid->setObjectName(QStringLiteral("DetailGrid1"));
    ui->Panel1->layout()->addWidget(m_grid);
    m_grid->SetPlacards(m_mgr);

    // Turns a manager method into a click handler: command(&TPlacardMgr::AddClick) yields a lambda
    // that calls AddClick on m_mgr inside CommandRunner.
    const auto command = [this](void (TPlacardMgr::*cmd)()) {
        return [this, cmd] { CommandRunner::run([this, cmd] { (m_mgr->*cmd)(); }); };
    };
    connect(ui->ToolButton1, &QToolButton::clicked, this, command(&TPlacardMgr::AddClick));
    connect(ui->ToolButton2, &QToolButton::clicked, this, command(&TPlacardMgr::EditClick));
    connect(ui->ToolButton8, &QToolButton::clicked, this, command(&TPlacardMgr::EditClick));
    connect(ui->tbDrop1, &QToolButton::clicked, this, command(&TPlacardMgr::DropClick));
    connect(m_grid, &TqxGridcx::DblClick, this, command(&TPlacardMgr::EditClick));
    const auto find = [this] { CommandRunner::run([this] { FindClick(); }); };
    connect(ui->ToolButton6, &QToolButton::clicked, this, find);
    connect(ui->Button1, &QPushButton::clicked, this, find);
    connect(ui->Button2, &QPushButton::clicked, this, &QDialog::reject);
    HelpViewer::BindButton(ui->Button4, QStringLiteral("公告"));
}

// This body runs before the QDialog base deletes its child objects, so the grid is detached while
// the manager still exists.
TPlacardListorFrm::~TPlacardListorFrm()
{
    // The grid lets go of the list before a manager of our own goes.
    m_grid->SetDataSet(nullptr);
}

// Reads the filters at the moment of the call; the type is taken as text, so it need not be one of
// the listed choices.
void TPlacardListorFrm::FindClick()
{
    m_mgr->Find(ui->cmbTypes1->currentText(), ui->DateTimePicker1->AsDate(), ui->DateTimePicker2->AsDate(),
                ui->edtKeyword1->text());
}

void TPlacardListorFrm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    // Set before the server is asked, so a failure there is not repeated on a later show.
    m_shown = true;
    // The opening search has its own bound; the filters start empty. Shown
    // from Qt's event handling: a lost connection is told, not thrown.
    CommandRunner::run([this] {
        // The server's day at midnight: 14:20 on its clock gives 00:00 of the same day, whatever
        // the local clock says.
        const QDateTime today(Database().ServerNow().date(), QTime(0, 0));
        for (TqxDateTimePicker* p : {ui->DateTimePicker1, ui->DateTimePicker2}) {
            p->SetAsDateTime(today);
            // Unchecked after the date is set, so the pickers end up unchecked with today's date
            // ready in them.
            p->SetChecked(false);
        }
    });
    // Kept outside the command, so these filters do not depend on the server's answer.
    ui->cmbTypes1->setEditText(QString());
    ui->edtKeyword1->clear();
}
