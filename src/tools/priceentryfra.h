#pragma once
#include <QList>
#include <QWidget>

#include "core/money.h"
#include "operations/rate.h"

class QComboBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;

// What the four frames of the purchase calculator share: the two entry
// modes ("按单价/面积计算" enables price and area, "直接输入房款总额" the
// total; the disabled boxes take the button-face colour), the boxes'
// setters and the total price.
class TPriceEntryFra : public QWidget {
    Q_OBJECT
public:
    explicit TPriceEntryFra(QWidget* parent = nullptr);

    // Pattern "#": no decimals, zero leaves the box empty.
    void SetArea(Money area);
    void SetPrice(Money price);

protected:
    // Call after setupUi; chooses the price × area mode.
    void bindEntry(QRadioButton* byUnit, QRadioButton* byTotal, QLineEdit* price, QLineEdit* area, QLineEdit* total);
    // Price × area or the total typed in, by the mode, shown in the total
    // box. A box that holds no number shows ParseNumber's message and ends
    // the command.
    Money totalPrice();
    // The text box inside a spin box (it carries the share box's name).
    static QLineEdit* spinEdit(QSpinBox* spin);
    // A box's text as a number, read with ParseNumber.
    static Money readNumber(const QLineEdit* box);

    // A term list: one "%d年(%d)期" item per row, the first one selected.
    static void fillTerms(QComboBox* list, const QList<RRates>& rows);
    // The row of the selected term, or nullptr (an empty table selects none).
    static const RRates* selectedTerm(const QComboBox* list, const QList<RRates>& rows);

private:
    void chooseMode(bool byUnit);
    QLineEdit* m_price = nullptr;
    QLineEdit* m_area = nullptr;
    QLineEdit* m_total = nullptr;
    QRadioButton* m_byUnit = nullptr;
};
