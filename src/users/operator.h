#pragma once
#include <QString>

#include "core/right.h"

// An operator as loaded from the operator table; the global instance is the
// logged-in one. Empty until the first login.
class TOperator {
public:
    QString LoginId;
    QString Password;  // the stored column: a hash, empty, or a legacy plain text
    QString Name;
    QString Contact;
    QString Note;
    QString Rights;

    // Copies the row of the login name; without exactly one row the object
    // stays as it was. Returns whether a row was copied.
    bool Load(const QString& loginId);
    // A legacy plain password that matches is replaced by its hash at once.
    bool CheckPassword(const QString& password);
    bool HasRight(Right right) const;
    // Without the right: tells the user, then ends the command silently
    // when abort is set. Returns HasRight.
    bool CheckRight(Right right, bool abort = true) const;
    bool IsSystemUser() const;
    void RequireSystemUser() const;
};

// The logged-in operator.
TOperator& CurrentOperator();
// Makes a loaded operator the logged-in one, working in the shop.
void SetCurrentOperator(const TOperator& op, int shopId);
