#pragma once
#include <QList>
#include <QString>

// One key of a sort text.
struct TSortKey {
    QString Field;
    bool Desc = false;
};

// Reads a sort text: keys separated by commas, each a field name with an
// optional "ASC" or "DESC" (any case) after it; blanks around words and
// commas are free ("Code DESC , BillTime", "Price ASC,Code DESC"). Empty
// parts are skipped. A direction of any other word is an AgencyError naming
// the part. Field names are not checked here.
QList<TSortKey> ParseSortText(const QString& text);
