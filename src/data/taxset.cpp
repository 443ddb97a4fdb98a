/*
 * Keeps the tax and fee rules, each with one rate and unit for residential and one for other
 * property, and works out what they come to for a given price and area. The constructor declares
 * the fields and loads the table at once. Unit numbers decide both the text shown by UnitText and
 * the formula used by Amount, so a new unit needs a case in each. Adding and editing share
 * editLoop, which repeats the dialog until the row is stored or the user cancels.
 */
#include "data/taxset.h"

#include <QLocale>

#include "core/errors.h"
#include "core/messages.h"
#include "core/utils.h"

namespace {
double rateOf(const QString& text)
{
    // The whole text must be a number once outer blanks are trimmed: "1.5" passes, while empty
    // text or "1,5" throws the error that editLoop shows.
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok)
        throw AgencyError(QStringLiteral("\"%1\" 不是有效的数字.").arg(text));
    return v;
}
}  // namespace

TTaxSet::TTaxSet(QObject* owner) : TRecordSet(owner)
{
    IdFld = AddField(TFieldKind::Integer, "Id", -1, false, "Id");
    TaxNameFld = AddField(TFieldKind::WideString, "TaxName", 50, true, "税费名称");
    TaxNameFld->SetDisplayWidth(120);
    LiveRateFld = AddField(TFieldKind::Float, "LiveRate", -1, false, "LiveRate");
    // The function captures this and reads m_liveUnitIdFld when it runs, since that member is
    // assigned only further down.
    LiveUnitCalcFld = AddCalcField(TFieldKind::WideString, "LiveUnitCalc", 50, true, "住宅 ", [this](int phys) {
        return QVariant(UnitText(LiveRateFld->ValueAtPhys(phys), m_liveUnitIdFld->ValueAtPhys(phys)));
    });
    LiveTaxFund = AddField(TFieldKind::Float, "LiveTaxFund", -1, true, " ");
    UnLiveRateFld = AddField(TFieldKind::Float, "UnLiveRate", -1, false, "UnLiveRate");
    UnLiveUnitCalcFld = AddCalcField(TFieldKind::WideString, "UnLiveUnit", 50, true, " 非住宅", [this](int phys) {
        return QVariant(UnitText(UnLiveRateFld->ValueAtPhys(phys), m_unLiveUnitIdFld->ValueAtPhys(phys)));
    });
    UnLiveTaxFund = AddField(TFieldKind::Float, "UnLiveTaxFund", -1, true, " ");
    m_liveUnitIdFld = AddField(TFieldKind::Integer, "LiveUnitId", -1, false, "LiveUnitId");
    m_unLiveUnitIdFld = AddField(TFieldKind::Integer, "UnLiveUnitId", -1, false, "UnLiveUnitId");
    for (TField* f : {LiveUnitCalcFld, UnLiveUnitCalcFld}) {
        f->SetDisplayWidth(100);
        f->SetAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    LiveTaxFund->SetDisplayWidth(80);
    UnLiveTaxFund->SetDisplayWidth(80);
    // Comes last because the calculated columns of the loaded rows read both unit fields, which
    // must exist by then.
    Query(QStringLiteral("select * from tax"));
}

void TTaxSet::Save()
{
    SaveRow(QStringLiteral("tax"), {IdFld, TaxNameFld, LiveRateFld, m_liveUnitIdFld, UnLiveRateFld, m_unLiveUnitIdFld},
            IdFld);
}

void TTaxSet::DeleteTax()
{
    DeleteRow(QStringLiteral("tax"), IdFld);
}

QString TTaxSet::UnitText(const QVariant& rate, const QVariant& unitId)
{
    // Fifteen significant digits hide binary noise: 0.1 shows as 0.1, not 0.10000000000000001.
    const QString r = QString::number(VarToFloat(rate), 'g', 15);
    switch (VarToInt(unitId)) {
    case PercentOfPrice:
        return r + QLatin1Char('%');
    case PerSquareMetre:
        return r + QStringLiteral("元/平方米");
    case FixedAmount:
        return r + QStringLiteral("元");
    default:
        return QStringLiteral("未知");
    }
}

QVariant TTaxSet::Amount(double rate, int unitId, double price, double area)
{
    switch (unitId) {
    case PercentOfPrice:
        // A rate of 1.5 on a price of 1000000 gives 15000. Per square metre, a rate of 3 on 90 m²
        // gives 270.
        return rate * price / 100;
    case PerSquareMetre:
        return rate * area;
    case FixedAmount:
        return rate;
    default:
        // An empty value rather than 0, so an unknown unit does not look like a tax of nothing.
        return {};
    }
}

void TTaxSet::ComputeTaxes(double price, double area)
{
    if (!m_ds->Active())
        return;
    m_ds->DisableControls();
    for (m_ds->First(); !m_ds->Eof(); m_ds->Next()) {
        // Each row is opened for editing and posted before Next, so its amounts are settled when
        // the cursor moves on.
        m_ds->EditRecord();
        LiveTaxFund->SetValue(Amount(LiveRateFld->AsFloat(), m_liveUnitIdFld->AsInteger(), price, area));
        UnLiveTaxFund->SetValue(Amount(UnLiveRateFld->AsFloat(), m_unLiveUnitIdFld->AsInteger(), price, area));
        m_ds->Post();
    }
    m_ds->First();
    m_ds->EnableControls();
}

TTaxValues TTaxSet::CurrentValues() const
{
    TTaxValues v;
    v.TaxName = TaxNameFld->AsString();
    // The shortest text that reads back as the same double, so confirming the editor unchanged
    // leaves the rate as it was.
    v.LiveRate = QString::number(LiveRateFld->AsFloat(), 'g', QLocale::FloatingPointShortest);
    v.LiveUnitId = m_liveUnitIdFld->AsInteger();
    v.UnLiveRate = QString::number(UnLiveRateFld->AsFloat(), 'g', QLocale::FloatingPointShortest);
    v.UnLiveUnitId = m_unLiveUnitIdFld->AsInteger();
    return v;
}

void TTaxSet::AddWithEditor(TTaxEditor& editor)
{
    // An open but empty table is enough for adding, whereas editing also needs a current row.
    if (m_ds->Active())
        editLoop(editor, QStringLiteral("增加"), TTaxValues(), true);
}

void TTaxSet::EditWithEditor(TTaxEditor& editor)
{
    if (m_ds->Active() && !m_ds->IsEmpty())
        editLoop(editor, QStringLiteral("修改"), CurrentValues(), false);
}

void TTaxSet::editLoop(TTaxEditor& editor, const QString& caption, TTaxValues values, bool append)
{
    // Edit changes this local copy, so after a failure the next round starts with what the user
    // typed.
    while (editor.Edit(caption, values)) {
        try {
            if (append)
                m_ds->Append();
            else
                m_ds->EditRecord();
            TaxNameFld->SetValue(values.TaxName);
            LiveRateFld->SetValue(rateOf(values.LiveRate));
            m_liveUnitIdFld->SetValue(values.LiveUnitId);
            UnLiveRateFld->SetValue(rateOf(values.UnLiveRate));
            m_unLiveUnitIdFld->SetValue(values.UnLiveUnitId);
            Save();
            return;
        } catch (const AgencyError& e) {
            // A bad rate is found after the row has entered its editing state, so that edit is
            // dropped before the next round begins another. If the state is already browsing there
            // is nothing to cancel.
            if (m_ds->state() != TDataSet::dsBrowse)
                m_ds->Cancel();
            ShowMessage(e.message());
        }
    }
}
