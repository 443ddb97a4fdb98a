// The report template target links the report engine alone: no widgets.
#include <QByteArray>
#include <QtGlobal>

#include "reports/engine/reportexpr.h"
#include "reports/engine/reportformat.h"
#include "targets.h"

namespace FuzzTargets {

int ReportTemplate(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    TReportTemplate t;
    QString error;
    if (!ReportFormat::Read(bytes, &t, &error)) {
        if (error != ReportFormat::DamagedMessage || !t.IsEmpty())
            qFatal("damaged template not refused with the message and an empty report");
        return 0;
    }
    // What was read is written back and read again unchanged.
    const QByteArray once = ReportFormat::Write(t);
    TReportTemplate back;
    if (!ReportFormat::Read(once, &back) || !(back == t))
        qFatal("template does not survive its own stored form");
    if (ReportFormat::Write(back) != once)
        qFatal("stored form of a template not stable");
    // Every text's expressions compile or are told as missing, over a data
    // set with two fields and one variable.
    ReportExpr::Names names;
    names.dataSet = [](const QString& n) { return n == QLatin1String("d0") ? 0 : -1; };
    names.field = [](int, const QString& f, QVariant*, bool* isConstant) {
        *isConstant = false;
        return f == QLatin1String("Code") ? 0 : f == QLatin1String("Price") ? 1 : -1;
    };
    names.variable = [](const QString& n, QVariant* v) {
        *v = n;
        return n == QLatin1String("u_Company");
    };
    int told = 0;
    names.missing = [&told](const QString&) { ++told; };
    for (const TRptBand& band : t.bands) {
        QString ignored;
        ReportExpr::Compile(band.condition, names, &ignored);
        for (const TRptObject& o : band.objects) {
            ReportExpr::TCompiledText text;
            text.Compile(o.text, names);
        }
    }
    return 0;
}

}  // namespace FuzzTargets
