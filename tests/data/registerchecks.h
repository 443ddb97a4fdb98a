// Helpers shared by the record-set tests of houses, clients and their details.
#pragma once
#include <QtTest>
#include <algorithm>

#include "core/database.h"
#include "core/recordset.h"
#include "core/utils.h"

namespace Checks {
inline int Count(const QString& sql, const TDBParameters& p = {})
{
    return VarToInt(Database().SelectValue(sql, p));
}

// The values of a field over the loaded rows, joined by commas.
inline QString Column(TRecordSet& s, const QString& name, bool sorted = false)
{
    TField* f = s.DataSet()->FieldByName(name);
    QList<int> numbers;
    QStringList out;
    for (int r = 0; r < s.DataSet()->RecordCount(); ++r) {
        out << f->DisplayTextAt(r);
        numbers << VarToInt(f->ValueAt(r));
    }
    if (sorted) {
        std::sort(numbers.begin(), numbers.end());
        out.clear();
        for (int n : numbers)
            out << QString::number(n);
    }
    return out.join(QLatin1Char(','));
}

// Sale prices of 万元 that binary floating point holds only nearly
// (0.57 * 10000 = 5699.999...), as the rows of a "fund" table.
inline void InexactPrices()
{
    QTest::addColumn<double>("fund");
    for (const double v : {0.29, 0.57, 1.13, 123.4567})
        QTest::newRow(qPrintable(QString::number(v))) << v;
}

// A table of field declarations: name, label, size, visible.
inline void FieldColumns()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("visible");
}

inline void CompareField(TDataSet* ds)
{
    QFETCH(QString, name);
    QFETCH(QString, label);
    QFETCH(int, size);
    QFETCH(bool, visible);
    const TField* f = ds->FieldByName(name);
    QCOMPARE(f->DisplayLabel(), label);
    QCOMPARE(f->Size(), size);
    QCOMPARE(f->Visible(), visible);
}

// A value of the field's class that differs for every column i and round.
inline QVariant DistinctValue(const TField* f, int i, int round)
{
    switch (f->Kind()) {
    case TFieldKind::Integer:
        return i * 10 + round;
    case TFieldKind::Float:
        return i + round + 0.25;
    case TFieldKind::Boolean:
        return round == 1;
    case TFieldKind::DateTime:
        return QDateTime(QDate(2025, 1, 1).addDays(i + round), QTime(10, 30, round));
    default:
        return QStringLiteral("%1%2").arg(QChar(u'a' + round)).arg(i);
    }
}

inline void FillColumns(const QList<TField*>& columns, int round)
{
    for (int i = 0; i < columns.size(); ++i)
        columns[i]->SetValue(DistinctValue(columns[i], i, round));
}

// A new record saved through a house or client set; returns its Id.
template <class Set>
int AddRecord(const QVariantMap& values)
{
    Set s;
    s.OpenById(0);
    s.DataSet()->Append();
    for (auto it = values.begin(); it != values.end(); ++it)
        s.DataSet()->FieldByName(it.key())->SetValue(it.value());
    s.Save();
    return s.IdFld->AsInteger();
}

// The current row of `back` holds the values FillColumns gave in that round.
inline void CompareColumns(TRecordSet& back, const QList<TField*>& columns, int round)
{
    QCOMPARE(back.DataSet()->RecordCount(), 1);
    for (int i = 0; i < columns.size(); ++i)
        QCOMPARE(back.DataSet()->FieldByName(columns[i]->FieldName())->Value(), DistinctValue(columns[i], i, round));
}
}  // namespace Checks
