#pragma once
#include <QDate>

#include "core/recordset.h"

// The operation log.
class TEventSet : public TRecordSet {
    Q_OBJECT
public:
    explicit TEventSet(QObject* owner = nullptr);
    TField* AutoIdFld;
    TField* LoginIdFld;
    TField* EventTimeFld;
    TField* EventItemFld;
    TField* EventResultFld;
    TField* DescriptionFld;
    TField* ReferHouseIdFld;
    TField* ReferClientIdFld;

    // Writes one entry for the logged-in operator at the server's time.
    static void Log(const QString& eventItem, const QString& eventResult, int referClientId = 0, int referHouseId = 0,
                    const QString& description = {});
    // Newest first; empty texts and invalid dates set no condition.
    void Find(const QString& loginId, const QString& eventItem, const QDate& from, const QDate& to);
    void DeleteEvent();
};
