/*
 * Shows the loan rate tables one at a time in a grid and keeps the edits in m_tables until Apply
 * saves them. showTable writes a working copy into the grid, and ReadGrid brings it back when the
 * combo changes, the focus leaves the grid or Apply runs. m_shown names the table the grid's text
 * belongs to, so the grid has to be read before it changes.
 */
#include "tools/fraratecfgor.h"

#include <QApplication>
#include <QHeaderView>

#include "core/errors.h"
#include "core/messages.h"
#include "ui_fraratecfgor.h"

namespace {
// Spaces around the number are accepted: " 12 " gives 12, while "12a" or an empty text throws.
int intOf(const QString& text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    if (!ok)
        throw AgencyError(QStringLiteral("\"%1\"不是有效的整数.").arg(text));
    return n;
}

QString cellText(const QTableWidget* grid, int row, int column)
{
    // A cell that was never given an item is null here and counts as empty text.
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString();
}
}  // namespace

TfraRateCfgor::TfraRateCfgor(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::TfraRateCfgor>())
{
    ui->setupUi(this);
    ui->StringGrid1->verticalHeader()->hide();
    ui->StringGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    const TRate rate;
    // The table number is also the index into m_tables, so it must lie in 0 to 3.
    for (int typId : Tables)
        m_tables[typId] = rate.LoadRates(typId);
    ui->ComboBox1->setCurrentIndex(0);
    showTable(Tables[0]);
    connect(ui->ComboBox1, &QComboBox::currentIndexChanged, this, [this](int k) {
        // Whatever the grid holds belongs to the table shown so far.
        readGridTelling();
        if (k >= 0)
            showTable(Tables[k]);
    });
    // This signal covers the whole application; focusMoved picks out the moves that leave the
    // grid.
    connect(qApp, &QApplication::focusChanged, this, &TfraRateCfgor::focusMoved);
}

TfraRateCfgor::~TfraRateCfgor() = default;

void TfraRateCfgor::showTable(int typId)
{
    m_shown = typId;
    const QList<RRates>& rows = m_tables[typId];
    QTableWidget* g = ui->StringGrid1;
    g->clearContents();
    g->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const RRates& row = rows[r];
        const QStringList texts{row.Rate.Format(QStringLiteral("#.0000")), QString::number(row.Years),
                                QString::number(row.Months), row.Returns.Format(QStringLiteral("#.00"))};
        for (int c = 0; c < texts.size(); ++c)
            g->setItem(r, c, new QTableWidgetItem(texts[c]));
    }
}

bool TfraRateCfgor::inGrid(const QWidget* w) const
{
    return w && (w == ui->StringGrid1 || ui->StringGrid1->isAncestorOf(w));
}

void TfraRateCfgor::ReadGrid()
{
    // A focus change during the read would come back in here through focusMoved; the flag makes
    // that nested call return at once.
    if (m_shown < 0 || m_reading)
        return;
    m_reading = true;
    QTableWidget* g = ui->StringGrid1;
    // A cell still being edited hands over its text first.
    if (QWidget* editor = QApplication::focusWidget(); editor && editor != g && inGrid(editor))
        QMetaObject::invokeMethod(g, "commitData", Q_ARG(QWidget*, editor));
    try {
        // Rows are collected aside and replace the working copy only when every cell has
        // converted, so one bad cell leaves the copy untouched.
        QList<RRates> rows;
        for (int r = 0; r < g->rowCount(); ++r) {
            RRates row;
            row.Rate = Money::FromString(cellText(g, r, 0));
            row.Years = intOf(cellText(g, r, 1));
            row.Months = intOf(cellText(g, r, 2));
            row.Returns = Money::FromString(cellText(g, r, 3));
            rows.append(row);
        }
        m_tables[m_shown] = rows;
        m_reading = false;
    } catch (...) {
        // Refill the grid before rethrowing, or the bad text would stay and fail again at the next
        // read.
        showTable(m_shown);
        m_reading = false;
        throw;
    }
}

void TfraRateCfgor::readGridTelling()
{
    // A value the user can correct: an information box, the grid shows the table again.
    try {
        // Only an AgencyError ends here. In the combo's handler the switch then goes on, and the
        // table being left keeps its last good copy.
        ReadGrid();
    } catch (const AgencyError& e) {
        ShowInfo(e.message());
    }
}

void TfraRateCfgor::focusMoved(QWidget* old, QWidget* now)
{
    // Leaving for another control of the program, not a window switch.
    if (inGrid(old) && now && !inGrid(now))
        readGridTelling();
}

void TfraRateCfgor::Apply()
{
    // Called directly, not through readGridTelling: a bad value throws out of Apply before any
    // table is saved.
    ReadGrid();
    const TRate rate;
    // The combo's order: tables 1, 0, 3, 2.
    for (int typId : Tables)
        rate.SaveRates(typId, m_tables[typId]);
}
