/*
 * Supplies the fixed facts behind a report template: paper sizes, the names and captions of band
 * kinds, and which kinds work with data. One table serves both directions of the name lookup, so a
 * stored name and its enum value cannot drift apart. The functions keep no state.
 */
#include "reports/engine/reporttemplate.h"

namespace {
struct KindName {
    TBandKind kind;
    const char* name;
    const char* caption;
};
// A kind without a row here gets an empty name and caption and cannot be read back by name.
const KindName kKinds[] = {
    {TBandKind::ReportTitle, "ReportTitle", "报表标题"}, {TBandKind::PageHeader, "PageHeader", "页眉"},
    {TBandKind::GroupHeader, "GroupHeader", "分组头"},   {TBandKind::MasterData, "MasterData", "主数据"},
    {TBandKind::DataHeader, "DataHeader", "数据头"},     {TBandKind::DetailData, "DetailData", "明细数据"},
    {TBandKind::DataFooter, "DataFooter", "数据尾"},     {TBandKind::GroupFooter, "GroupFooter", "分组尾"},
    {TBandKind::PageFooter, "PageFooter", "页脚"},       {TBandKind::ReportSummary, "ReportSummary", "报表合计"},
};
}  // namespace

// Margins come off the printed size, so orientation counts: default A4 gives 190 x 277 mm, in
// landscape 277 x 190. Margins wider than the paper make the size negative.
QRectF TRptPage::printableRect() const
{
    const QSizeF s = printedSize();
    return QRectF(marginLeft, marginTop, s.width() - marginLeft - marginRight, s.height() - marginTop - marginBottom);
}

QString TReportTemplate::DefaultFontFamily()
{
    return QStringLiteral("Noto Sans CJK SC");
}

QSizeF TReportTemplate::PaperSize(TPaperKind paper)
{
    switch (paper) {
    case TPaperKind::A4:
        return {210, 297};
    case TPaperKind::A5:
        return {148, 210};
    case TPaperKind::B5:
        return {176, 250};
    case TPaperKind::Letter:
        return {215.9, 279.4};
    case TPaperKind::Custom:
        break;
    }
    return {};
}

QString TReportTemplate::BandKindName(TBandKind kind)
{
    for (const KindName& k : kKinds)
        if (k.kind == kind)
            return QString::fromLatin1(k.name);
    return {};
}

QString TReportTemplate::BandKindCaption(TBandKind kind)
{
    for (const KindName& k : kKinds)
        if (k.kind == kind)
            return QString::fromUtf8(k.caption);
    return {};
}

// The match is exact, including case. On failure *kind keeps its old value.
bool TReportTemplate::BandKindFromName(const QString& name, TBandKind* kind)
{
    for (const KindName& k : kKinds) {
        if (name == QLatin1String(k.name)) {
            *kind = k.kind;
            return true;
        }
    }
    return false;
}

bool TReportTemplate::IsDataBand(TBandKind kind)
{
    return kind == TBandKind::MasterData || kind == TBandKind::DetailData;
}

bool TReportTemplate::UsesDataSet(TBandKind kind)
{
    return IsDataBand(kind) || kind == TBandKind::DataHeader || kind == TBandKind::DataFooter;
}
