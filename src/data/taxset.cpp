#include "data/taxset.h"

#include "core/utils.h"

TTaxSet::TTaxSet(QObject* owner) : TRecordSet(owner)
{
    IdFld = AddField(TFieldKind::Integer, "Id", -1, false, "Id");
    TaxNameFld = AddField(TFieldKind::WideString, "TaxName", 50, true, "税费名称");
    TaxNameFld->SetDisplayWidth(120);
    LiveRateFld = AddField(TFieldKind::Float, "LiveRate", -1, false, "LiveRate");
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
    Query(QStringLiteral("select * from tax"));
}

void TTaxSet::Save()
{
    SaveRow(QStringLiteral("tax"),
            {IdFld, TaxNameFld, LiveRateFld, m_liveUnitIdFld, UnLiveRateFld, m_unLiveUnitIdFld}, IdFld);
}

void TTaxSet::DeleteTax()
{
    DeleteRow(QStringLiteral("tax"), IdFld);
}

QString TTaxSet::UnitText(const QVariant& rate, const QVariant& unitId)
{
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
        return rate * price / 100;
    case PerSquareMetre:
        return rate * area;
    case FixedAmount:
        return rate;
    default:
        return {};
    }
}

void TTaxSet::ComputeTaxes(double price, double area)
{
    if (!m_ds->Active())
        return;
    m_ds->DisableControls();
    for (m_ds->First(); !m_ds->Eof(); m_ds->Next()) {
        m_ds->EditRecord();
        LiveTaxFund->SetValue(Amount(LiveRateFld->AsFloat(), m_liveUnitIdFld->AsInteger(), price, area));
        UnLiveTaxFund->SetValue(Amount(UnLiveRateFld->AsFloat(), m_unLiveUnitIdFld->AsInteger(), price, area));
        m_ds->Post();
    }
    m_ds->First();
    m_ds->EnableControls();
}
