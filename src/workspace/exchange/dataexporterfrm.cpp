#include "workspace/exchange/dataexporterfrm.h"

#include <QButtonGroup>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QRegularExpression>

#include "core/dataset.h"
#include "core/errors.h"
#include "core/messages.h"
#include "core/modalhook.h"
#include "core/ui/helpviewer.h"
#include "core/ui/modaldialog.h"
#include "data/dataexport.h"
#include "ui_dataexporterfrm.h"
#include "workspace/exchange/exchangefiles.h"
#include "workspace/exchange/wizardpages.h"
#include "workspace/grids/gridexport.h"

namespace {
constexpr int kFieldRole = Qt::UserRole;

struct FormatInfo {
    TDataExport::Format format;
    const char* filter;
    const char* ext;
};
// In the order of the radio group.
const FormatInfo kFormats[] = {
    {TDataExport::Text, "文本文件(*.txt)", "txt"},
    {TDataExport::Excel, "Microsoft Excel 电子表格 (*.xls)", "xls"},
    {TDataExport::Html, "网页文件(*.htm *.html)", "html"},
    {TDataExport::Csv, "CSV文件(*.csv)", "csv"},
};

// The name with its extension replaced, or the extension added when it has none.
QString changeExt(const QString& name, const QString& ext)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const qsizetype sep = std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    return (dot > sep ? name.left(dot) : name) + QLatin1Char('.') + ext;
}

// Moves the current entry of one list to the end of the other; the first
// list keeps its position current, or the one before when the last went.
void moveEntry(QListWidget* from, QListWidget* to)
{
    const int row = from->currentRow();
    if (row < 0)
        return;
    to->addItem(from->takeItem(row));
    if (from->count() > 0)
        from->setCurrentRow(std::min(row, from->count() - 1));
}
}  // namespace

QString TDataExporterFrm::DoneText(int rows)
{
    return QStringLiteral("\r\n数据导出成功,共 %1条记录,是否现在就打开?    ").arg(rows);
}

TDataExporterFrm::TDataExporterFrm(TDataSet* dataSet, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TDataExporterFrm>()), m_ds(dataSet)
{
    ui->setupUi(this);
    for (int i = 0; m_ds && i < m_ds->FieldCount(); ++i) {
        auto* item = new QListWidgetItem(m_ds->Field(i)->DisplayLabel(), ui->ListBox1);
        item->setData(kFieldRole, i);
    }
    auto* formats = new QButtonGroup(this);
    const QList<QRadioButton*> radios{ui->rbText1, ui->rbExcel1, ui->rbHtml1, ui->rbCsv1};
    for (int i = 0; i < radios.size(); ++i)
        formats->addButton(radios[i], i);
    connect(formats, &QButtonGroup::idClicked, this, &TDataExporterFrm::formatChosen);

    using WizardPages::Command;
    connect(ui->AddBtn1, &QPushButton::clicked, this, Command(this, &TDataExporterFrm::AddClick));
    connect(ui->RemoveBtn1, &QPushButton::clicked, this, Command(this, &TDataExporterFrm::RemoveClick));
    connect(ui->upBtn1, &QPushButton::clicked, this, Command(this, &TDataExporterFrm::UpClick));
    connect(ui->downBtn1, &QPushButton::clicked, this, Command(this, &TDataExporterFrm::DownClick));
    connect(ui->NextBtn1, &QPushButton::clicked, this, Command(this, &TDataExporterFrm::NextClick));
    connect(ui->PriorBtn1, &QPushButton::clicked, this, Command(this, &TDataExporterFrm::PriorClick));
    connect(ui->BrowseBtn1, &QPushButton::clicked, this, Command(this, &TDataExporterFrm::BrowseClick));
    connect(ui->HelpBtn1, &QPushButton::clicked, this, Command(this, &TDataExporterFrm::HelpClick));
    connect(ui->CancelBtn1, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->ListBox1, &QListWidget::itemDoubleClicked, this, Command(this, &TDataExporterFrm::AddClick));
    connect(ui->ListBox2, &QListWidget::itemDoubleClicked, this, Command(this, &TDataExporterFrm::RemoveClick));
    connect(ui->ListBox1, &QListWidget::currentRowChanged, this, &TDataExporterFrm::updateButtons);
    connect(ui->ListBox2, &QListWidget::currentRowChanged, this, &TDataExporterFrm::updateButtons);
    if (ui->ListBox1->count() > 0)
        ui->ListBox1->setCurrentRow(0);
    showPage(0);
}

TDataExporterFrm::~TDataExporterFrm() = default;

bool TDataExporterFrm::Execute(TDataSet* dataSet, QWidget* parent, const Keys::TextKey* storedSelection)
{
    const int row = dataSet ? dataSet->RecNo() : -1;
    TDataExporterFrm frm(dataSet, parent);
    if (storedSelection)
        frm.SetSelectedFields(TKeyValue::GetText(*storedSelection));
    const bool written = ExecModal(&frm) == QDialog::Accepted;
    if (written && storedSelection)
        TKeyValue::SetValue(storedSelection->Id, frm.SelectedFields());
    if (dataSet && dataSet->Active() && dataSet->RecNo() != row && row >= 0)
        dataSet->SetRecNo(row);
    return written;
}

QString TDataExporterFrm::SelectedFields() const
{
    QStringList labels;
    for (int i = 0; i < ui->ListBox2->count(); ++i)
        labels << ui->ListBox2->item(i)->text();
    return labels.join(QStringLiteral("\r\n"));
}

void TDataExporterFrm::SetSelectedFields(const QString& labels)
{
    for (const QString& label : labels.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")), Qt::SkipEmptyParts)) {
        const QList<QListWidgetItem*> found = ui->ListBox1->findItems(label, Qt::MatchExactly);
        if (found.isEmpty())
            continue;
        ui->ListBox1->setCurrentItem(found.first());
        moveEntry(ui->ListBox1, ui->ListBox2);
    }
    updateButtons();
}

QString TDataExporterFrm::SaveFilter() const
{
    return m_format < 0 ? QString() : QString::fromUtf8(kFormats[m_format].filter);
}

QString TDataExporterFrm::DefaultExt() const
{
    return m_format < 0 ? QString() : QString::fromLatin1(kFormats[m_format].ext);
}

void TDataExporterFrm::formatChosen(int format)
{
    m_format = format;
    const QString name = ui->edtFileName1->text();
    if (!name.trimmed().isEmpty())
        ui->edtFileName1->setText(changeExt(name, DefaultExt()));
}

void TDataExporterFrm::showPage(int page)
{
    WizardPages::Show(ui->PageControl1, page, ui->PriorBtn1, ui->NextBtn1, QStringLiteral("确定(&N)"));
    updateButtons();
}

void TDataExporterFrm::updateButtons()
{
    ui->AddBtn1->setEnabled(ui->ListBox1->count() > 0 && ui->ListBox1->currentRow() >= 0);
    const bool selected = ui->ListBox2->currentRow() >= 0;
    ui->RemoveBtn1->setEnabled(selected);
    ui->upBtn1->setEnabled(selected);
    ui->downBtn1->setEnabled(selected);
}

void TDataExporterFrm::AddClick()
{
    moveEntry(ui->ListBox1, ui->ListBox2);
    updateButtons();
}

void TDataExporterFrm::RemoveClick()
{
    moveEntry(ui->ListBox2, ui->ListBox1);
    updateButtons();
}

void TDataExporterFrm::moveSelected(int by)
{
    QListWidget* list = ui->ListBox2;
    const int row = list->currentRow();
    const int to = row + by;
    if (row < 0 || to < 0 || to >= list->count())
        return;
    list->insertItem(to, list->takeItem(row));
    list->setCurrentRow(to);
}

void TDataExporterFrm::UpClick()
{
    moveSelected(-1);
}

void TDataExporterFrm::DownClick()
{
    moveSelected(1);
}

void TDataExporterFrm::PriorClick()
{
    if (ui->PageControl1->currentIndex() > 0)
        showPage(ui->PageControl1->currentIndex() - 1);
}

void TDataExporterFrm::NextClick()
{
    const int page = ui->PageControl1->currentIndex();
    if (page < ui->PageControl1->count() - 1) {
        showPage(page + 1);
        return;
    }
    if (finish())
        accept();
}

void TDataExporterFrm::BrowseClick()
{
    const QString name = ExchangeFiles::AskFileName(this, ExchangeFiles::Mode::Save, SaveFilter(), DefaultExt(),
                                                    ui->edtFileName1->text());
    if (!name.isEmpty())
        ui->edtFileName1->setText(name);
}

void TDataExporterFrm::HelpClick()
{
    HelpViewer::Open(QStringLiteral("export"));
}

QString TDataExporterFrm::targetPath() const
{
    // A bare name goes to the home folder rather than wherever the program was started.
    const QString name = QDir::fromNativeSeparators(ui->edtFileName1->text().trimmed());
    return QDir::cleanPath(QDir::home().absoluteFilePath(name));
}

bool TDataExporterFrm::finish()
{
    if (ui->ListBox2->count() == 0) {
        ShowInfo(NoColumnsText);
        return false;
    }
    if (m_format < 0) {
        ShowInfo(NoFormatText);
        return false;
    }
    if (ui->edtFileName1->text().trimmed().isEmpty()) {
        ShowInfo(NoFileText);
        ui->edtFileName1->setFocus();
        return false;
    }
    const QString path = targetPath();
    if (QFileInfo::exists(path) && !Confirm(OverwriteText))
        return false;

    QList<TField*> fields;
    QStringList labels;
    for (int i = 0; i < ui->ListBox2->count(); ++i) {
        const QListWidgetItem* item = ui->ListBox2->item(i);
        fields << m_ds->Field(item->data(kFieldRole).toInt());
        labels << item->text();
    }
    try {
        TExportProgressDialog progress(this, QStringLiteral("正在导出..."));
        m_written = TDataExport::Write(path, kFormats[m_format].format, m_ds, fields, labels, progress.Progress());
    } catch (const SilentAbort&) {
        // Cancelled: no file was written; the dialog stays for another try.
        return false;
    } catch (const AgencyError& e) {
        // The user may choose another place and try again.
        ShowInfo(e.message());
        ui->edtFileName1->setFocus();
        return false;
    }
    if (Messages::show(MsgKind::ConfirmAction, DoneText(m_written)) && !ExchangeFiles::OpenWithDesktop(path))
        ShowInfo(QStringLiteral("没有找到能打开 %1 的应用程序.").arg(QDir::toNativeSeparators(path)));
    return true;
}
