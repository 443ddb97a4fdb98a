/*
 * Builds the options dialog, one page per tree node, and stores the pages together. The
 * constructor makes sure enough option lists exist, then creates the pages, which load themselves.
 * OK runs Apply and closes the dialog only when it returns. Apply checks the rules, copies the
 * shared lists, lets the pages write inside a transaction and puts the copies back on any
 * exception.
 */
#include "core/ui/options/optionsfrm.h"

#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/commandrunner.h"
#include "core/database.h"
#include "core/options.h"
#include "core/ui/helpviewer.h"
#include "core/ui/modaldialog.h"
#include "core/ui/options/fradefaultsql.h"
#include "core/ui/options/fradgcoloroptions.h"
#include "core/ui/options/frapicklist.h"
#include "core/ui/options/frasnoptions.h"
#include "data/taxset.h"
#include "tools/fraratecfgor.h"
#include "tools/frataxcfgor.h"
#include "tools/inputmethods.h"
#include "ui_optionsfrm.h"

TOptionsContext TOptionsContext::FromDesktop()
{
    TOptionsContext c;
    c.InputMethods = InputMethods::Available();
    return c;
}

TOptionsFrm::TOptionsFrm(TOptions& options, const TOptionsContext& context, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TOptionsFrm>()), m_options(options)
{
    ui->setupUi(this);
    // An older database may hold fewer lists than the pages write.
    if (m_options.DataSet()->RecordCount() < ListCount) {
        // Must come before the pages are created, because they read their lists in their
        // constructors.
        TPickListSet().SetCount(ListCount);
        m_options.Reopen();
    }
    m_taxes = new TTaxSet(this);
    m_sn = new TfraSNOptions(options, ui->Panel1);
    m_pick = new TfraPickList(options, ui->Panel1);
    m_rate = new TfraRateCfgor(ui->Panel1);
    m_tax = new TfraTaxCfgor(*m_taxes, ui->Panel1);
    m_misc = new TfraDgColorOptions(options, context.InputMethods, ui->Panel1);
    // The parent is the dialog, not Panel1, and the page is left out of m_pages, so SelectPage
    // never shows it; Apply still calls it.
    m_sql = new TfraDefaultSql(options, context.HouseSql, context.ClientSql, this);
    m_sql->hide();
    ui->TreeView1->setRootIsDecorated(false);
    auto* layout = new QVBoxLayout(ui->Panel1);
    layout->setContentsMargins(0, 0, 0, 0);
    const QStringList nodes{QStringLiteral("编号规则"), QStringLiteral("下拉选项"), QStringLiteral("利率设置"),
                            QStringLiteral("税费设定"), QStringLiteral("其它杂项")};
    // Same order as nodes: SelectPage uses one index for the tree item and the page.
    m_pages = {m_sn, m_pick, m_rate, m_tax, m_misc};
    for (int i = 0; i < nodes.size(); ++i) {
        ui->TreeView1->addTopLevelItem(new QTreeWidgetItem(ui->TreeView1, {nodes[i]}));
        layout->addWidget(m_pages[i]);
    }
    connect(ui->TreeView1, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { SelectPage(ui->TreeView1->indexOfTopLevelItem(item)); });
    ui->TreeView1->setCurrentItem(ui->TreeView1->topLevelItem(0));
    SelectPage(0);
    connect(ui->OkBtn1, &QPushButton::clicked, this, [this] {
        // accept() stands after Apply() in the same command, so an exception skips it.
        CommandRunner::run([this] {
            Apply();
            accept();
        });
    });
    connect(ui->CancelBtn1, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->HelpBtn1, &QPushButton::clicked, this,
            [] { CommandRunner::run([] { HelpViewer::Open(QStringLiteral("选项")); }); });
}

TOptionsFrm::~TOptionsFrm() = default;

bool TOptionsFrm::Execute(QWidget* parent, TOptions& options, const TOptionsContext& context)
{
    TOptionsFrm frm(options, context, parent);
    return ExecModal(&frm) == QDialog::Accepted;
}

void TOptionsFrm::SelectPage(int node)
{
    // With no current item indexOfTopLevelItem gives -1, which ends here.
    if (node < 0 || node >= m_pages.size())
        return;
    for (QWidget* page : m_pages)
        page->hide();
    m_pages[node]->show();
    ui->Label1->setText(ui->TreeView1->topLevelItem(node)->text(0));
    // Changing the current item calls this method again through the signal; the second call finds
    // the item current and stops.
    if (ui->TreeView1->currentItem() != ui->TreeView1->topLevelItem(node))
        ui->TreeView1->setCurrentItem(ui->TreeView1->topLevelItem(node));
}

void TOptionsFrm::Apply()
{
    // Comes before anything is changed, so a refused rule leaves nothing to undo.
    m_sn->CheckWidths();
    // The shared lists go back to what they held when a step fails.
    QStringList before;
    const int lists = m_options.DataSet()->RecordCount();
    for (int i = 0; i < lists; ++i)
        before << m_options.GetList(i);
    try {
        // Declared inside the try block, so on an exception it is destroyed before the catch block
        // restores the lists.
        TTransaction transaction;
        m_sn->Apply(m_options);
        m_pick->Apply(m_options);
        m_misc->Apply(m_options);
        m_rate->Apply();
        // Writes lists 20 and 22. Neither is in the table of the drop-down page, nor is list 45 of
        // the switches page, so these three pages do not overwrite each other.
        m_sql->Apply(m_options);
        m_options.SaveAll();
        transaction.commit();
    } catch (...) {
        for (int i = 0; i < lists; ++i)
            m_options.SetList(i, before[i]);
        throw;
    }
}
