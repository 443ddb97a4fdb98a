/*
 * Lays out captioned read-only boxes in a grid and refills them from the current row of a data
 * set. Boxes bound to a field are remembered by its name, others may bring a refresh function;
 * Refresh runs both kinds, and Link has a record-change slot call it.
 */
#include "workspace/centres/fieldspage.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "core/dataset.h"
#include "core/field.h"
#include "data/recordchangeslot.h"

TFieldsPage::TFieldsPage(TDataSet* dataSet, const QList<Entry>& entries, int columns, QWidget* parent)
    : QWidget(parent), m_ds(dataSet), m_columns(columns)
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(4, 4, 4, 4);
    for (const Entry& e : entries)
        AddEntry(e);
}

void TFieldsPage::AddEntry(const Entry& entry)
{
    auto* box = new QLineEdit(this);
    box->setObjectName(QStringLiteral("edt%1%2").arg(entry.Field).arg(1));
    AddBox(entry.Caption, box);
    m_boxes << qMakePair(entry.Field, box);
    showField(entry.Field, box);
}

void TFieldsPage::showField(const QString& field, QLineEdit* box) const
{
    // A closed or empty set, or a field it lacks, blanks the box instead of leaving the previous
    // record's text.
    TField* f = m_ds && m_ds->Active() && !m_ds->IsEmpty() ? m_ds->FindField(field) : nullptr;
    box->setText(f ? f->DisplayText() : QString());
    box->setCursorPosition(0);
}

TFieldsPage::~TFieldsPage()
{
    if (m_slot)
        m_slot->Clear();
}

void TFieldsPage::AddBox(const QString& caption, QLineEdit* box, std::function<void()> refresh)
{
    if (refresh) {
        refresh();
        m_refreshers << std::move(refresh);
    }
    auto* grid = static_cast<QGridLayout*>(layout());
    // A cell takes two grid columns, label then box: with 6 columns, cell 7 gives row 1, its label
    // in column 2 and its box in column 3.
    const int row = m_cell / m_columns, col = (m_cell % m_columns) * 2;
    ++m_cell;
    grid->addWidget(new QLabel(caption, this), row, col);
    box->setParent(this);
    box->setReadOnly(true);
    grid->addWidget(box, row, col + 1);
}

QLineEdit* TFieldsPage::Box(const QString& field) const
{
    for (const auto& b : m_boxes)
        if (b.first == field)
            return b.second;
    return nullptr;
}

void TFieldsPage::Refresh()
{
    for (const auto& [field, box] : m_boxes)
        showField(field, box);
    for (const auto& refresh : m_refreshers)
        refresh();
}

// Only extra runs at once, because the boxes were already filled as they were added.
void TFieldsPage::Link(TRecordChangeSlot* slot, std::function<void()> extra)
{
    m_slot = slot;
    slot->Set([this, extra] {
        Refresh();
        if (extra)
            extra();
    });
    if (extra)
        extra();
}
