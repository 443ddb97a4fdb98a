#include "workspace/grids/sortfrm.h"

#include <QPushButton>
#include <QTreeWidget>

#include "core/commandrunner.h"
#include "core/dataset.h"
#include "core/sorttext.h"
#include "ui_sortfrm.h"

namespace {
constexpr int kNameRole = Qt::UserRole;
constexpr int kDirRole = Qt::UserRole + 1;

QString directionWord(const QString& direction)
{
    if (direction == QLatin1String("ASC"))
        return QStringLiteral("升序");
    if (direction == QLatin1String("DESC"))
        return QStringLiteral("降序");
    return {};
}
}  // namespace

TSortFrm::TSortFrm(TDataSet* dataSet, QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TSortFrm>())
{
    ui->setupUi(this);
    QTreeWidget* grid = ui->StringGrid1;
    // Rows are reordered, never nested.
    grid->invisibleRootItem()->setFlags(grid->invisibleRootItem()->flags() | Qt::ItemIsDropEnabled);
    for (int i = 0; dataSet && i < dataSet->FieldCount(); ++i) {
        TField* f = dataSet->Field(i);
        if (f->IsCalculated() || f->Kind() == TFieldKind::Blob || f->Kind() == TFieldKind::Memo)
            continue;
        auto* item = new QTreeWidgetItem(grid, {f->DisplayLabel(), QString()});
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled);
        item->setData(0, kNameRole, f->FieldName());
        item->setData(0, kDirRole, QString());
    }
    ConnectCommand(grid, &QTreeWidget::itemDoubleClicked, this,
                   [this, grid](QTreeWidgetItem* item, int) { CycleDirection(grid->indexOfTopLevelItem(item)); });
    connect(grid, &QTreeWidget::currentItemChanged, this, &TSortFrm::updateButtons);
    connect(grid->model(), &QAbstractItemModel::rowsMoved, this, &TSortFrm::updateButtons);
    ConnectCommand(ui->UpBtn1, &QPushButton::clicked, this, &TSortFrm::UpClick);
    ConnectCommand(ui->DownBtn1, &QPushButton::clicked, this, &TSortFrm::DownClick);
    connect(ui->OkBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->CancelBtn1, &QPushButton::clicked, this, &QDialog::reject);
    if (grid->topLevelItemCount() > 0)
        grid->setCurrentItem(grid->topLevelItem(0));
    updateButtons();
}

TSortFrm::~TSortFrm() = default;

int TSortFrm::RowCount() const
{
    return ui->StringGrid1->topLevelItemCount();
}

QString TSortFrm::RowField(int row) const
{
    QTreeWidgetItem* item = ui->StringGrid1->topLevelItem(row);
    return item ? item->data(0, kNameRole).toString() : QString();
}

QString TSortFrm::RowDirection(int row) const
{
    QTreeWidgetItem* item = ui->StringGrid1->topLevelItem(row);
    return item ? item->data(0, kDirRole).toString() : QString();
}

void TSortFrm::setDirection(QTreeWidgetItem* item, const QString& direction)
{
    item->setData(0, kDirRole, direction);
    item->setText(1, directionWord(direction));
}

void TSortFrm::CycleDirection(int row)
{
    QTreeWidgetItem* item = ui->StringGrid1->topLevelItem(row);
    if (!item)
        return;
    const QString d = item->data(0, kDirRole).toString();
    setDirection(
        item, d.isEmpty() ? QStringLiteral("ASC") : (d == QLatin1String("ASC") ? QStringLiteral("DESC") : QString()));
}

void TSortFrm::SetCurrentRow(int row)
{
    if (QTreeWidgetItem* item = ui->StringGrid1->topLevelItem(row))
        ui->StringGrid1->setCurrentItem(item);
}

void TSortFrm::moveRow(int from, int to)
{
    QTreeWidget* grid = ui->StringGrid1;
    if (from == to || from < 0 || to < 0 || from >= grid->topLevelItemCount() || to >= grid->topLevelItemCount())
        return;
    QTreeWidgetItem* item = grid->takeTopLevelItem(from);
    grid->insertTopLevelItem(to, item);
}

void TSortFrm::SetSortText(const QString& sortText)
{
    int next = 0;
    for (const TSortKey& key : ParseSortText(sortText)) {
        for (int row = next; row < RowCount(); ++row) {
            if (RowField(row).compare(key.Field, Qt::CaseInsensitive) != 0)
                continue;
            setDirection(ui->StringGrid1->topLevelItem(row), key.Desc ? QStringLiteral("DESC") : QStringLiteral("ASC"));
            moveRow(row, next);
            ++next;
            break;
        }
    }
    SetCurrentRow(0);
    updateButtons();
}

QString TSortFrm::SortText() const
{
    QStringList parts;
    for (int row = 0; row < RowCount(); ++row)
        if (!RowDirection(row).isEmpty())
            parts << RowField(row) + QLatin1Char(' ') + RowDirection(row);
    return parts.join(QLatin1Char(','));
}

QString TSortFrm::SortLabels() const
{
    QStringList parts;
    for (int row = 0; row < RowCount(); ++row)
        if (!RowDirection(row).isEmpty())
            parts << ui->StringGrid1->topLevelItem(row)->text(0) + QLatin1Char(' ') + directionWord(RowDirection(row));
    return parts.join(QLatin1Char(','));
}

void TSortFrm::UpClick()
{
    QTreeWidget* grid = ui->StringGrid1;
    const int row = grid->indexOfTopLevelItem(grid->currentItem());
    if (row <= 0)
        return;
    moveRow(row, row - 1);
    SetCurrentRow(row - 1);
}

void TSortFrm::DownClick()
{
    QTreeWidget* grid = ui->StringGrid1;
    const int row = grid->indexOfTopLevelItem(grid->currentItem());
    if (row < 0 || row >= RowCount() - 1)
        return;
    moveRow(row, row + 1);
    SetCurrentRow(row + 1);
}

void TSortFrm::updateButtons()
{
    QTreeWidget* grid = ui->StringGrid1;
    const int row = grid->indexOfTopLevelItem(grid->currentItem());
    ui->UpBtn1->setEnabled(row > 0);
    ui->DownBtn1->setEnabled(row >= 0 && row < RowCount() - 1);
}
