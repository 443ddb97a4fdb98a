/*
 * Runs the log window around one TEventMgr, whose data set the grid shows. The constructor
 * prepares the filters, creates the manager through SelectTable and runs a first query. After that
 * the buttons and menu items call the manager, and queries and deletes update the status text. The
 * handlers use m_mgr unchecked, so SelectTable(0) has to run before them.
 */
#include "workspace/notices/eventreportfrm.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QShowEvent>

#include "core/commandrunner.h"
#include "core/database.h"
#include "operations/eventmgr.h"
#include "ui_eventreportfrm.h"

namespace {
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
}  // namespace

TEventReportFrm::TEventReportFrm(QWidget* parent) : QMainWindow(parent), ui(std::make_unique<Ui::TEventReportFrm>())
{
    ui->setupUi(this);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("StatusPanel1"));
    ui->StatusBar1->addWidget(m_status, 1);
    for (TqxDateTimePicker* p : {ui->dtpEventDate1, ui->dtpEventDate2})
        p->SetDisplayFormat(kDateFormat);
    ui->cmbItem1->addItems(EventCatalogue::Items());
    // Filling an empty combo box selects its first entry; clearing the text starts the window
    // without an event filter.
    ui->cmbItem1->setEditText(QString());

    ConnectCommand(ui->btnOpen1, &QPushButton::clicked, this, &TEventReportFrm::OpenClick);
    ConnectCommand(ui->btnClear1, &QPushButton::clicked, this, &TEventReportFrm::ClearClick);
    ConnectCommand(ui->Button2, &QPushButton::clicked, this, [this] { ui->DBGrid1->PopupButtonClick(ui->Button2); });
    connect(ui->ComboBox1, &QComboBox::activated, this,
            [this](int index) { CommandRunner::run([this, index] { SelectTable(index); }); });

    // This creates the manager that OpenClick needs below.
    SelectTable(0);
    ClearClick();
    // The first list shows today's entries; the bounds are unchecked once the window shows.
    ui->dtpEventDate1->SetAsDateTime(QDateTime(Database().ServerNow().date(), QTime(0, 0)));
    CommandRunner::run([this] { OpenClick(); });
}

TEventReportFrm::~TEventReportFrm()
{
    // The grid lets go of the data set before the manager goes.
    ui->DBGrid1->SetDataSet(nullptr);
}

void TEventReportFrm::SelectTable(int index)
{
    // Only index 0 has a table; another index leaves the current manager and menu in place.
    if (index != 0)
        return;
    QMenu* menu = ui->DBGrid1->PopupMenuQx();
    // Removes just the actions an earlier call added, so the grid's own menu items survive.
    for (QAction* a : std::as_const(m_tableActions)) {
        menu->removeAction(a);
        delete a;
    }
    m_tableActions.clear();
    // The grid is detached first, or it would still refer to the data set of the manager being
    // deleted.
    ui->DBGrid1->SetDataSet(nullptr);
    delete m_mgr;

    m_mgr = new TEventMgr(this);
    ui->DBGrid1->SetDataSet(m_mgr->DataSet());
    ui->DBGrid1->SetLayoutId(LayoutKey);

    // Separators are recorded like the items, otherwise they would pile up in the menu with each
    // call.
    const auto separator = [&] { m_tableActions << menu->addSeparator(); };
    const auto item = [&](const char* name, const QString& caption, void (TEventReportFrm::*slot)()) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        if (slot)
            connect(a, &QAction::triggered, this,
                    [this, slot] { CommandRunner::run([this, slot] { (this->*slot)(); }); });
        m_tableActions << a;
        return a;
    };
    separator();
    item("ActionPrint", QStringLiteral("打印"), &TEventReportFrm::PrintClick);
    separator();
    item("ActionShowClient", QStringLiteral("查看相关客户"), &TEventReportFrm::ShowRelatedClientClick);
    item("ActionShowHouse", QStringLiteral("查看相关房源"), &TEventReportFrm::ShowRelatedHouseClick);
    separator();
    item("ActionDeleteAll", QStringLiteral("全部删除"), &TEventReportFrm::DeleteAllClick);
    item("ActionDelete", QStringLiteral("删除"), &TEventReportFrm::DeleteClick);
    // The new list is empty until the next query: the count says so.
    updateStatus();
}

void TEventReportFrm::OpenClick()
{
    m_mgr->Find(ui->cmbLoginId1->currentText(), ui->cmbItem1->currentText(), ui->dtpEventDate1->AsDate(),
                ui->dtpEventDate2->AsDate());
    updateStatus();
}

void TEventReportFrm::ClearClick()
{
    // The day comes from the database server and not from the local clock, with the time set to
    // 00:00.
    const QDateTime today(Database().ServerNow().date(), QTime(0, 0));
    for (TqxDateTimePicker* p : {ui->dtpEventDate1, ui->dtpEventDate2}) {
        p->SetAsDateTime(today);
        // Unchecked last, so the picker ends unchecked whatever setting the date does to its check
        // mark.
        p->SetChecked(false);
    }
    // The login names are read anew at each reset. The text is cleared after filling, since adding
    // entries selects the first one.
    ui->cmbLoginId1->clear();
    ui->cmbLoginId1->addItems(TEventMgr::LoginIds());
    ui->cmbLoginId1->setEditText(QString());
}

void TEventReportFrm::PrintClick()
{
    m_mgr->PrintClick(ui->dtpEventDate1->AsDate(), ui->cmbLoginId1->currentText());
}

void TEventReportFrm::ShowRelatedHouseClick()
{
    // The window makes room only when the manager reports success; otherwise it stays as it is.
    if (m_mgr->ShowRelatedHouse(OnShowHouse))
        showMinimized();
}

void TEventReportFrm::ShowRelatedClientClick()
{
    if (m_mgr->ShowRelatedClient(OnShowClient))
        showMinimized();
}

void TEventReportFrm::DeleteClick()
{
    m_mgr->DeleteClick();
    updateStatus();
}

void TEventReportFrm::DeleteAllClick()
{
    m_mgr->DeleteAllClick();
    updateStatus();
}

QString TEventReportFrm::StatusText() const
{
    return m_status->text();
}

void TEventReportFrm::updateStatus()
{
    m_status->setText(m_mgr->StatusText());
}

void TEventReportFrm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Only the first show unchecks the dates; when the window is hidden and shown again, the
    // user's choice stays. The constructor's query has already run by then, so its list is not
    // affected.
    if (m_shown)
        return;
    m_shown = true;
    ui->dtpEventDate1->SetChecked(false);
    ui->dtpEventDate2->SetChecked(false);
}
