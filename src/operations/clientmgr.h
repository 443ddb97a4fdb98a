#pragma once
#include "data/recordchangeslot.h"
#include "operations/registercommands.h"
#include <QStringList>

#include "core/reportsource.h"
#include "data/clientchangeset.h"
#include "data/clientset.h"
#include "data/clientvisitset.h"

// The client table as the user works with it: the commands of the client
// list, who may run them, the values that pass to and from the editors, and
// the change and operation logs.
class TClientMgr : public TClientSet, public IRegisterCommands {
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
    bool CanViewContact() override;
    QString LastCode();
    // Visits, then changes, of the current client.
    void LoadDetails();
    // The print dialog of the client templates, and the preview of one
    // template, over the list and the current client's details, fresh:
    // d0 clients, d1 visits, d2 change log.
    void PrintDesign();
    void Print(int reportId);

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
    bool AddClick() override;
    bool EditClick() override;
    void PutinRecycleClick() override;
    void DropClick() override;
    void VisitAddClick() override;
    void VisitEditClick() override;
    void VisitDeleteClick() override;
    void ChangeNotesUpdateClick() override;
    void OpenByAttentionClick() override;
    void AttentionEditorClick() override;

public:
    // The detail page shown now refreshes itself through this one slot
    // after the current record changes.
    TRecordChangeSlot OnRecordChange;

    TRegisterSet& Records() override { return *this; }
    TRecordChangeSlot& RecordChange() override { return OnRecordChange; }

private:
    bool isEmpty() const { return !m_ds->Active() || m_ds->IsEmpty(); }
    TReportSources reportSources();
};
