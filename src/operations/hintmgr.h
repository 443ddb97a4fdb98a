#pragma once
#include <QObject>
#include <QStringList>
#include <functional>

#include "core/recordset.h"

// Reminders of visits and deals that are due now: the reminder date lies
// ahead by at most its days of advance notice, on the server's clock.

// House or client visits with the owner's code.
class TVisitHintSet : public TRecordSet {
    Q_OBJECT
public:
    TField* IdFld;
    TField* OwnerIdFld;
    TField* CodeFld;
    TField* VizDateFld;
    TField* HandmanFld;
    TField* VizTypeFld;
    TField* DetailsFld;
    TField* HintDateFld;
    TField* HintDaysFld;
    TField* BillmanFld;

    // Loads the due reminders; returns their number.
    int OpenDue();

protected:
    TVisitHintSet(QObject* owner, const QString& table, const QString& ownerColumn, const QString& ownerTable,
                  const QString& codeColumn, const QString& codeLabel);

private:
    QString m_table, m_ownerColumn, m_ownerTable, m_codeColumn;
};

class THouseVisitHintSet : public TVisitHintSet {
    Q_OBJECT
public:
    explicit THouseVisitHintSet(QObject* owner = nullptr);
};

class TClientVisitHintSet : public TVisitHintSet {
    Q_OBJECT
public:
    explicit TClientVisitHintSet(QObject* owner = nullptr);
};

class THouseDealHintSet : public TRecordSet {
    Q_OBJECT
public:
    explicit THouseDealHintSet(QObject* owner = nullptr);
    TField* IdFld;
    TField* HouseIdFld;
    TField* HouseCodeFld;
    TField* DealTypeFld;
    TField* ClientNameFld;
    TField* ClientTelFld;
    TField* SignDateFld;
    TField* ContentFld;
    TField* HintDateFld;
    TField* HandmanFld;
    TField* BillmanFld;

    int OpenDue();
};

class THintMgr : public QObject {
    Q_OBJECT
public:
    explicit THintMgr(QObject* owner = nullptr);

    THouseVisitHintSet* VisitHintSet;
    THouseDealHintSet* DealHintSet;
    TClientVisitHintSet* ClientVisitHintSet;

    // Reads the three lists; true when any of them holds a due reminder.
    // A failing list shows its SQL error and counts as empty.
    bool Refresh();
    // The captions of the three lists with their counts: "房源跟踪(2)", ...
    QStringList Captions() const;
    static const QStringList& ListCaptions();

    // The reminder centre (through the UI seam) shows a refreshed manager
    // modally; without one nothing opens.
    // After login: the centre opens only when something is due. Returns
    // whether anything was.
    static bool ShowAtStartup();
    // "事务提醒": the centre when something is due, else a message.
    static void HintCenterClick();
};

// The notices after login: recent announcements first, then due reminders.
void ShowStartupNotices();
