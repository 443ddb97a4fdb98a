/*
 * Holds what the calculator pages share: entering a price, either as unit price and area or as a
 * total, and choosing a term. A page hands its widgets over through bindEntry, which must run
 * before SetArea, SetPrice or totalPrice, since these use the stored pointers.
 */
#include "tools/priceentryfra.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

#include "operations/dialoghelpers.h"
#include "tools/loancalc.h"
#include "workspace/editors/visiteditorfrm.h"

TPriceEntryFra::TPriceEntryFra(QWidget* parent) : QWidget(parent) {}

void TPriceEntryFra::bindEntry(QRadioButton* byUnit, QRadioButton* byTotal, QLineEdit* price, QLineEdit* area,
                               QLineEdit* total)
{
    m_byUnit = byUnit;
    m_price = price;
    m_area = area;
    m_total = total;
    // A switch toggles both buttons, one off and one on; only the one turned on sets the mode.
    connect(byUnit, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            chooseMode(true);
    });
    connect(byTotal, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            chooseMode(false);
    });
    byUnit->setChecked(true);
    // setChecked emits nothing when the button is already checked, so the boxes are set here as
    // well.
    chooseMode(true);
}

void TPriceEntryFra::chooseMode(bool byUnit)
{
    SetBoxEnabled(m_price, byUnit);
    SetBoxEnabled(m_area, byUnit);
    SetBoxEnabled(m_total, !byUnit);
}

void TPriceEntryFra::SetArea(Money area)
{
    m_area->setText(LoanCalc::Input(area));
}

void TPriceEntryFra::SetPrice(Money price)
{
    m_price->setText(LoanCalc::Input(price));
}

QLineEdit* TPriceEntryFra::spinEdit(QSpinBox* spin)
{
    // QSpinBox keeps its lineEdit() protected, so the inner box is looked up as a child.
    return spin->findChild<QLineEdit*>();
}

Money TPriceEntryFra::readNumber(const QLineEdit* box)
{
    return Money::FromDouble(ParseNumber(box->text()));
}

Money TPriceEntryFra::totalPrice()
{
    const Money total = m_byUnit->isChecked() ? LoanCalc::TotalPrice(readNumber(m_price), readNumber(m_area))
                                              : readNumber(m_total);
    // In total mode this rewrites the user's own entry in the output pattern, so ParseNumber must
    // be able to read that pattern the next time.
    m_total->setText(LoanCalc::Output(total));
    return total;
}

void TPriceEntryFra::fillTerms(QComboBox* list, const QList<RRates>& rows)
{
    list->clear();
    for (const RRates& r : rows)
        list->addItem(LoanCalc::TermText(r));
    if (list->count() > 0)
        list->setCurrentIndex(0);
}

const RRates* TPriceEntryFra::selectedTerm(const QComboBox* list, const QList<RRates>& rows)
{
    const int k = list->currentIndex();
    // An empty list has index -1 and gives null. The pointer leads into the caller's rows and
    // holds only until they change.
    return k >= 0 && k < rows.size() ? &rows[k] : nullptr;
}
