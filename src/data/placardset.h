#pragma once
#include <QDate>

#include "core/recordset.h"

// Internal announcements with their comment counts.
class TPlacardSet : public TRecordSet {
    Q_OBJECT
public:
    explicit TPlacardSet(QObject* owner = nullptr);
    TField* IdFld;
    TField* TypesFld;
    TField* SubjectFld;
    TField* ReceiverFld;
    TField* DetailsFld;
    TField* PublisherFld;
    TField* PubTimeFld;
    TField* CommentCountFld;

    // The announcements the logged-in operator may see ("sa" sees all),
    // newest first. Empty texts and invalid dates set no condition.
    void Find(const QString& types, const QDate& from, const QDate& to, const QString& details);
    void Save();
    // Removes the announcement with its comments in one transaction.
    void DeletePlacard();
};
