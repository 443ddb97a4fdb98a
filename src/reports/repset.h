#pragma once
#include "core/recordset.h"

// The stored report templates of one group (table report).
class TRepSet : public TRecordSet {
    Q_OBJECT
public:
    explicit TRepSet(QObject* owner = nullptr);

    TField* IdField;
    TField* TitleField;

    // The templates of the group, ordered by title.
    int OpenGroup(int groupId);
    // The same as Id and title pairs.
    static QList<QPair<int, QString>> Titles(int groupId);
};
