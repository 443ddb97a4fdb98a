#pragma once
#include <QString>

#include "core/recordset.h"

// The values of one tax row as its editor shows them: the rates as typed.
struct TTaxValues {
    QString TaxName;
    QString LiveRate = QStringLiteral("0");
    int LiveUnitId = 0;
    QString UnLiveRate = QStringLiteral("0");
    int UnLiveUnitId = 0;
};

// The dialog that edits one tax row (the tax editor window implements it):
// shows the caption and values, takes back what the user typed; false on Cancel.
class TTaxEditor {
public:
    virtual ~TTaxEditor() = default;
    virtual bool Edit(const QString& caption, TTaxValues& values) = 0;
};

// Tax and fee rules. The two TaxFund fields only hold amounts that
// ComputeTaxes works out in the local rows; no statement writes them.
class TTaxSet : public TRecordSet {
    Q_OBJECT
public:
    // How a rate applies.
    enum Unit { PercentOfPrice = 0, PerSquareMetre = 1, FixedAmount = 2 };

    explicit TTaxSet(QObject* owner = nullptr);
    TField* IdFld;
    TField* TaxNameFld;
    TField* LiveRateFld;
    TField* LiveUnitCalcFld;
    TField* LiveTaxFund;
    TField* UnLiveRateFld;
    TField* UnLiveUnitCalcFld;
    TField* UnLiveTaxFund;

    void Save();
    void DeleteTax();
    // The editor titled "增加" (empty) or "修改" (the current row); on OK the
    // row is stored at once. A failure (a rate that is no number, a database
    // error) cancels the local edit, shows its text and opens the editor
    // again with what the user typed.
    void AddWithEditor(TTaxEditor& editor);
    void EditWithEditor(TTaxEditor& editor);
    TTaxValues CurrentValues() const;
    // Fills both amounts of every row for a price (yuan) and an area (m²),
    // then goes back to the first row.
    void ComputeTaxes(double price, double area);

    // "1.5%", "3元/平方米", "80元", or "未知" for an unknown unit.
    static QString UnitText(const QVariant& rate, const QVariant& unitId);
    // The amount of a rate by its unit; Null for an unknown unit.
    static QVariant Amount(double rate, int unitId, double price, double area);

private:
    void editLoop(TTaxEditor& editor, const QString& caption, TTaxValues values, bool append);
    TField* m_liveUnitIdFld;
    TField* m_unLiveUnitIdFld;
};
