#pragma once
#include "data/recordchangeslot.h"
#include <QStringList>

#include "data/clientchangeset.h"
#include "data/clientset.h"
#include "data/clientvisitset.h"

// The client table as the user works with it: the commands of the client
// list, who may run them, the values that pass to and from the editors, and
// the change and operation logs.
class TClientMgr : public TClientSet {
    Q_OBJECT
public:
    explicit TClientMgr(QObject* owner = nullptr);

    TClientVisitSet* Visits;
    TClientChangeSet* Changes;

    // "客户ID是%d, 编号是%s."
    QString IdAndCode() const;
    // Tells the operator why not when refused; false on an empty list.
    bool CanModify();
    // Logs the look when allowed.
    bool CanViewContact();
    QString LastCode();
    // Visits, then changes, of the current client.
    void LoadDetails();

    // The editor properties, each carrying the client column of its name.
    static const QStringList EditorProperties;
    // The ones the change log compares; the ranges are left out.
    static const QStringList ComparedProperties;

    static inline const QString kRefusal = QStringLiteral(
        "对不起，您没有权限修改该信息，可能的原因是：\r\n\r\n"
        "1. 您不是该信息的经纪人或者系统不允许经纪人修改\r\n"
        "2. 您没有超级修改权限\r\n"
        "3. 只能修改登陆分店的记录.");

public Q_SLOTS:
    bool AddClick();
    bool EditClick();
    void PutinRecycleClick();
    void DropClick();
    void VisitAddClick();
    void VisitEditClick();
    void VisitDeleteClick();
    void ChangeNotesUpdateClick();
    void OpenByAttentionClick();
    void AttentionEditorClick();

public:
    // The detail page shown now refreshes itself through this one slot
    // after the current record changes.
    TRecordChangeSlot OnRecordChange;

Q_SIGNALS:
    // The cursor moved to another client.
    void AfterScroll();

private:
    bool isEmpty() const { return !m_ds->Active() || m_ds->IsEmpty(); }
};
