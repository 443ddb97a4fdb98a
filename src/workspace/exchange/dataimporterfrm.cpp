#include "workspace/exchange/dataimporterfrm.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QInputDialog>
#include <QMenu>
#include <QSet>
#include <algorithm>

#include "core/commandrunner.h"
#include "core/errors.h"
#include "core/messages.h"
#include "core/modalhook.h"
#include "core/ui/helpviewer.h"
#include "core/ui/modaldialog.h"
#include "data/clientset.h"
#include "data/houseset.h"
#include "operations/registermgr.h"
#include "operations/sn.h"
#include "ui_dataimporterfrm.h"
#include "workspace/exchange/exchangefiles.h"
#include "workspace/exchange/importmodels.h"
#include "workspace/exchange/wizardpages.h"

namespace {
constexpr int kSourceColumnWidth = 80;
}

QString TDataImporterFrm::MissingFileText(const QString& path)
{
    return QStringLiteral("\r\n源文件%1不存在,请检查.").arg(path);
}

TDataImporterFrm::TDataImporterFrm(const QString& sampleFile, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TDataImporterFrm>()), m_sheet(new TSheetModel(this))
{
    ui->setupUi(this);
    ui->ProgressBar1->hide();
    ui->edtExcelFile1->clear();
    ui->edtExample1->clear();
    ui->edtExample1->setText(ExchangeFiles::SamplePath(sampleFile));

    ui->SourceDBGrid1->setModel(m_sheet);
    ui->SourceDBGrid1->horizontalHeader()->setDefaultSectionSize(kSourceColumnWidth);
    ui->vleMapping1->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    ui->vleMapping1->verticalHeader()->hide();

    m_bulkEdit = new QAction(QStringLiteral("批量修改选中行的该栏值"), this);
    m_bulkEdit->setObjectName(QStringLiteral("miBulkEdit1"));
    m_delete = new QAction(QStringLiteral("删除"), this);
    m_delete->setObjectName(QStringLiteral("miDelete1"));
    auto* menu = new QMenu(this);
    menu->addAction(m_bulkEdit);
    menu->addAction(m_delete);
    connect(ui->TargetDBGrid1, &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint& at) { menu->popup(ui->TargetDBGrid1->viewport()->mapToGlobal(at)); });

    using WizardPages::Command;
    connect(ui->NextBtn1, &QPushButton::clicked, this, Command(this, &TDataImporterFrm::NextClick));
    connect(ui->PriorBtn1, &QPushButton::clicked, this, Command(this, &TDataImporterFrm::PriorClick));
    connect(ui->BrowseBtn1, &QPushButton::clicked, this, Command(this, &TDataImporterFrm::BrowseClick));
    connect(ui->OpenExampleBtn1, &QPushButton::clicked, this, Command(this, &TDataImporterFrm::OpenExampleClick));
    connect(ui->HelpBtn1, &QPushButton::clicked, this, Command(this, &TDataImporterFrm::HelpClick));
    connect(ui->CancelBtn1, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_bulkEdit, &QAction::triggered, this, Command(this, &TDataImporterFrm::BulkEditClick));
    connect(m_delete, &QAction::triggered, this, Command(this, &TDataImporterFrm::DeleteClick));
    connect(ui->cmbTables1, &QComboBox::activated, this,
            [this](int index) { CommandRunner::run([&] { openSheet(index); }); });
    showPage(Prepare);
}

TDataImporterFrm::~TDataImporterFrm() = default;

void TDataImporterFrm::bind(TRegisterSet* target, int codeRule)
{
    m_target = target;
    m_codeRule = codeRule;
    m_preview = new TPreviewModel(target->DataSet(), this);
    ui->TargetDBGrid1->setModel(m_preview);
    // Only what an import writes is shown.
    const QList<TField*> written = target->StoredColumns();
    for (int c = 0; c < m_preview->columnCount(); ++c)
        ui->TargetDBGrid1->setColumnHidden(c, !written.contains(m_preview->fieldOfColumn(c)));
}

int TDataImporterFrm::CurrentPage() const
{
    return ui->PageControl1->currentIndex();
}

void TDataImporterFrm::showPage(int page)
{
    WizardPages::Show(ui->PageControl1, page, ui->PriorBtn1, ui->NextBtn1, QStringLiteral("完成(&N)"));
}

void TDataImporterFrm::PriorClick()
{
    if (CurrentPage() > Prepare)
        showPage(CurrentPage() - 1);
}

void TDataImporterFrm::NextClick()
{
    switch (CurrentPage()) {
    case Prepare:
        if (openWorkbook())
            showPage(Source);
        break;
    case Source:
        BuildMapping();
        showPage(Mapping);
        break;
    case Mapping:
        FillPreview();
        break;
    case Preview:
        Import();
        break;
    }
}

bool TDataImporterFrm::openWorkbook()
{
    const QString path = ui->edtExcelFile1->text().trimmed();
    if (!QFileInfo(path).isFile()) {
        ShowWarning(MissingFileText(path));
        ui->edtExcelFile1->setFocus();
        return false;
    }
    m_reader.reset();
    ui->cmbTables1->clear();
    m_sheet->SetSheet({});
    try {
        m_reader = TWorkbookReader::Open(path);
        ui->cmbTables1->addItems(m_reader->SheetNames());
        if (ui->cmbTables1->count() > 0) {
            ui->cmbTables1->setCurrentIndex(0);
            m_sheet->SetSheet(m_reader->ReadSheet(0));
        }
    } catch (const AgencyError& e) {
        m_reader.reset();
        ui->cmbTables1->clear();
        ShowInfo(e.message());
        return false;
    }
    return true;
}

void TDataImporterFrm::openSheet(int index)
{
    if (!m_reader)
        return;
    try {
        m_sheet->SetSheet(m_reader->ReadSheet(index));
    } catch (const AgencyError& e) {
        m_sheet->SetSheet({});
        ShowInfo(e.message());
    }
}

void TDataImporterFrm::BuildMapping()
{
    const QStringList columns = m_sheet->Sheet().Columns;
    m_mapping = DataImport::BuildMapping(*m_target, columns);
    QTableWidget* grid = ui->vleMapping1;
    grid->clearContents();
    grid->setRowCount(static_cast<int>(m_mapping.size()));
    for (int r = 0; r < m_mapping.size(); ++r) {
        auto* key = new QTableWidgetItem(m_mapping[r].Target->DisplayLabel());
        key->setFlags(Qt::ItemIsEnabled);
        grid->setItem(r, 0, key);
        auto* pick = new QComboBox(grid);
        pick->addItem(QString());
        pick->addItems(columns);
        pick->setCurrentIndex(pick->findText(m_mapping[r].Source, Qt::MatchExactly));
        grid->setCellWidget(r, 1, pick);
    }
}

QList<TImportMapping> TDataImporterFrm::CurrentMapping() const
{
    QList<TImportMapping> out = m_mapping;
    for (int r = 0; r < out.size(); ++r)
        if (auto* pick = qobject_cast<QComboBox*>(ui->vleMapping1->cellWidget(r, 1)))
            out[r].Source = pick->currentText();
    return out;
}

void TDataImporterFrm::progressStart(int maximum)
{
    ui->ProgressBar1->setRange(0, std::max(maximum, 1));
    ui->ProgressBar1->setValue(0);
    ui->ProgressBar1->show();
}

void TDataImporterFrm::progressStep(int done)
{
    ui->ProgressBar1->setValue(done);
    // Painted now: the work runs on this thread without returning to the event loop.
    if (done % 200 == 0)
        ui->ProgressBar1->repaint();
}

void TDataImporterFrm::FillPreview()
{
    const TSheetTable& sheet = m_sheet->Sheet();
    progressStart(sheet.RowCount());
    try {
        m_filled = CurrentMapping();
        DataImport::FillPreview(*m_target, sheet, m_filled, [this](int done) { progressStep(done); });
    } catch (const AgencyError& e) {
        ui->ProgressBar1->hide();
        ShowInfo(e.message());
        return;
    }
    ui->ProgressBar1->hide();
    showPage(Preview);
    if (m_preview->rowCount() > 0)
        ui->TargetDBGrid1->setCurrentIndex(
            m_preview->index(0, ui->TargetDBGrid1->horizontalHeader()->logicalIndexAt(0)));
}

void TDataImporterFrm::Import()
{
    progressStart(m_target->DataSet()->RecordCount());
    const QString table = m_target->TableName();
    const int rule = m_codeRule;
    const int width = m_target->DataSet()->FieldByName(QStringLiteral("Code"))->Size();
    try {
        DataImport::Finish(
            *m_target, m_filled, [&] { return RegisterMgr::NextCode(table, rule, width); },
            [this](int done) { progressStep(done); });
    } catch (const AgencyError& e) {
        // Rolled back; the preview is as it was, for another try.
        ui->ProgressBar1->hide();
        ShowInfo(e.message());
        return;
    }
    ui->ProgressBar1->hide();
    Messages::show(MsgKind::Info, DoneText);
    accept();
}

QList<int> TDataImporterFrm::selectedRows() const
{
    QSet<int> rows;
    for (const QModelIndex& i : ui->TargetDBGrid1->selectionModel()->selectedIndexes())
        rows.insert(i.row());
    QList<int> out(rows.begin(), rows.end());
    std::sort(out.begin(), out.end());
    return out;
}

void TDataImporterFrm::BulkEditClick()
{
    const QModelIndex current = ui->TargetDBGrid1->currentIndex();
    TField* field = m_preview->fieldOfColumn(current.column());
    const QList<int> rows = selectedRows();
    if (!current.isValid() || !field || !(m_preview->flags(current) & Qt::ItemIsEditable) || rows.isEmpty())
        return;
    QInputDialog dlg(this);
    dlg.setWindowTitle(QStringLiteral("批量修改"));
    dlg.setLabelText(field->DisplayLabel());
    dlg.setInputMode(QInputDialog::TextInput);
    if (ExecModal(&dlg) != QDialog::Accepted)
        return;
    const QString text = dlg.textValue();
    for (int r : rows)
        if (!m_preview->setData(m_preview->index(r, current.column()), text))
            break;
    m_target->DataSet()->SetRecNo(current.row());
}

void TDataImporterFrm::DeleteClick()
{
    const QList<int> rows = selectedRows();
    if (rows.isEmpty() || !Messages::show(MsgKind::ConfirmAction, DeleteRowsText))
        return;
    TDataSet* ds = m_target->DataSet();
    ds->DisableControls();
    for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
        ds->SetRecNo(*it);
        ds->Delete();
    }
    ds->EnableControls();
}

void TDataImporterFrm::BrowseClick()
{
    const QString name = ExchangeFiles::AskFileName(this, ExchangeFiles::Mode::Open, TWorkbookReader::FileFilter(),
                                                    QString(), ui->edtExcelFile1->text());
    if (!name.isEmpty())
        ui->edtExcelFile1->setText(name);
}

void TDataImporterFrm::OpenExampleClick()
{
    // The workbook being read is let go first, as a spreadsheet may want it.
    m_reader.reset();
    const QString path = ui->edtExample1->text();
    if (!QFileInfo::exists(path))
        ShowInfo(QStringLiteral("模版文件 %1 不存在, 请检查程序是否完整安装.").arg(path));
    else if (!ExchangeFiles::OpenWithDesktop(path))
        ShowInfo(QStringLiteral("没有找到能打开 %1 的应用程序.").arg(path));
}

void TDataImporterFrm::HelpClick()
{
    HelpViewer::Open(QStringLiteral("import"));
}

THouseImporterFrm::THouseImporterFrm(QWidget* parent) : TDataImporterFrm(QStringLiteral("house.xls"), parent)
{
    m_houses = new THouseSet(this);
    bind(m_houses, CodeRules::House);
}

bool THouseImporterFrm::Execute(QWidget* parent)
{
    THouseImporterFrm frm(parent);
    return ExecModal(&frm) == QDialog::Accepted;
}

TClientImporterFrm::TClientImporterFrm(QWidget* parent) : TDataImporterFrm(QStringLiteral("client.xls"), parent)
{
    m_clients = new TClientSet(this);
    bind(m_clients, CodeRules::Client);
}

bool TClientImporterFrm::Execute(QWidget* parent)
{
    TClientImporterFrm frm(parent);
    return ExecModal(&frm) == QDialog::Accepted;
}
