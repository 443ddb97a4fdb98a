/*
 * Loads and saves loan rate tables that are kept as one database row per type, with each column
 * holding a text of one value per line. Line i of the four texts together makes up entry i, so the
 * texts must stay in step. LoadRates splits and converts them through the helpers, which raise
 * AgencyError for bad input, and SaveRates joins them again in the same layout.
 */
#include "operations/rate.h"

#include <QSqlQuery>
#include <QStringList>

#include "core/database.h"
#include "core/errors.h"
#include "core/utils.h"

namespace {
const QString kCrLf = QStringLiteral("\r\n");

// Lines as a string list counts them: CR LF, LF or CR end a line, and the
// text after the last line end is a line only when it is not empty.
QStringList linesOf(const QString& text)
{
    QStringList out;
    QString cur;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            out << cur;
            cur.clear();
            // Skips the LF of a CR LF pair so that it ends one line and not two: "a\r\n\r\nb"
            // gives "a", "" and "b".
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
        } else {
            cur += c;
        }
    }
    if (!cur.isEmpty())
        out << cur;
    return out;
}

// Blanks around the number are accepted; an empty or non-numeric line raises an error that quotes
// the text as stored.
int toInt(const QString& text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    if (!ok)
        throw AgencyError(QStringLiteral("\"%1\"不是有效的整数.").arg(text));
    return n;
}

QString lineAt(const QStringList& lines, int row, int typId)
{
    if (row >= lines.size())
        throw AgencyError(QStringLiteral("贷款利率表%1的数据行数不一致,请重新设置该表.").arg(typId));
    return lines[row];
}
}  // namespace

QList<RRates> TRate::LoadRates(int typId) const
{
    QSqlQuery q = Database().Select(
        QStringLiteral("select Rates, Years, Months, Returns from [rates] where TypId=:TypId"),
        {{QStringLiteral("TypId"), typId}});
    QList<RRates> rows;
    // A type without a row yields an empty list, not an error.
    if (!q.next())
        return rows;
    const QStringList rates = linesOf(VarToStr(q.value(0)));
    const QStringList years = linesOf(VarToStr(q.value(1)));
    const QStringList months = linesOf(VarToStr(q.value(2)));
    const QStringList returns = linesOf(VarToStr(q.value(3)));
    rows.reserve(rates.size());
    // Rates sets the number of entries. With three rates and two years, i = 2 finds no third year
    // and lineAt raises the error naming the table.
    for (int i = 0; i < rates.size(); ++i) {
        RRates r;
        r.Rate = Money::FromString(rates[i]);
        r.Years = toInt(lineAt(years, i, typId));
        r.Months = toInt(lineAt(months, i, typId));
        r.Returns = Money::FromString(lineAt(returns, i, typId));
        rows.append(r);
    }
    return rows;
}

// Every value ends in CR LF, the last one included, so linesOf reads back as many lines as there
// were rows. Rates are written with four decimals and returns with two. The row for typId must
// already exist, as this is an update and not an insert.
void TRate::SaveRates(int typId, const QList<RRates>& rows) const
{
    QString rates, years, months, returns;
    for (const RRates& r : rows) {
        rates += r.Rate.Format(QStringLiteral("#.0000")) + kCrLf;
        years += QString::number(r.Years) + kCrLf;
        months += QString::number(r.Months) + kCrLf;
        returns += r.Returns.Format(QStringLiteral("#.00")) + kCrLf;
    }
    Database().Execute(QStringLiteral("update [rates] set Rates=:Rates, Years=:Years, Months=:Months, Returns=:Returns "
                                      "where TypId=:TypId"),
                       {{QStringLiteral("Rates"), rates},
                        {QStringLiteral("Years"), years},
                        {QStringLiteral("Months"), months},
                        {QStringLiteral("Returns"), returns},
                        {QStringLiteral("TypId"), typId}});
}
