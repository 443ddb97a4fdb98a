#pragma once
#include "core/recordset.h"

// The operators other than the system user, which is never listed.
// Passwords reach the table only as hashes.
class TOperatorSet : public TRecordSet {
    Q_OBJECT
public:
    explicit TOperatorSet(QObject* owner = nullptr);
    TField* LoginIdFld;
    TField* PasswordFld;
    TField* NameFld;
    TField* ContactFld;
    TField* NoteFld;
    TField* RightsFld;

    // A login name already in use is refused with a message before anything is written.
    void Add(const QString& loginId, const QString& password, const QString& rights, const QString& note,
             const QString& contact, const QString& name);
    // An empty password keeps the stored one.
    void Update(const QString& loginId, const QString& password, const QString& rights, const QString& note,
                const QString& contact, const QString& name);
    void Delete(const QString& loginId);

private:
    // Sets the editable values of the row being appended or edited, and posts it.
    void postLocal(const QString& rights, const QString& note, const QString& contact, const QString& name);
};
