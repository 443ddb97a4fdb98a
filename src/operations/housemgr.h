#pragma once
#include "data/recordchangeslot.h"
#include "operations/registercommands.h"
#include <QStringList>
#include <functional>

#include "core/reportsource.h"
#include "data/housechangeset.h"
#include "data/housedealset.h"
#include "data/houseimageset.h"
#include "data/houseset.h"
#include "data/housevisitset.h"

class IEditor;
namespace Confidential {
enum class TClass;
}

// The house table as the user works with it: the commands of the house
// list and its detail grids, who may run them, the values that pass to and
// from the editors, the change and operation logs, and the search dialog.
class THouseMgr : public THouseSet, public IRegisterCommands {
    Q_OBJECT
public:
    explicit THouseMgr(QObject* owner = nullptr);

    TField* DecorationCalcFld;
    THouseVisitSet* Visits;
    THouseDealSet* Deals;
    THouseChangeSet* Changes;
    THouseImageSet* Images;

    QVariant CalcFields(const TField* field, int phys) const override;

    // The secret address and the title-deed number, or "无权限"; a reading
    // that shows the value is logged.
    QString DoorNo();
    QString PropNo();
    // "房源ID是%d, 编号是%s."
    QString IdAndCode() const;

    // Tells the operator when refused; false on an empty list.
    bool CanModify();
    bool CanViewSecret() const;
    // Logs the look when allowed.
    bool CanViewContact() override;
    QString LastCode();
    // Visits, deals, changes and images of the current house.
    // anyStored false: the current house was registered just now, so its
    // lists open empty without a read.
    void LoadDetails(bool anyStored = true);
    // The print dialog of the house templates, and the preview of one
    // template, over the list and the current house's details, fresh:
    // d0 houses, d1 pictures, d2 visits, d3 deals, d4 change log.
    void PrintDesign();
    void Print(int reportId);

    // The editor properties, each carrying the house column of its name, in
    // the order the change log compares them.
    static const QStringList EditorProperties;
    static inline const QString kRefusal = QStringLiteral("对不起，您没有权限修改该信息.");
    static inline const QString kNoRight = QStringLiteral("无权限");

public Q_SLOTS:
    bool AddClick() override;
    bool CopyClick();
    bool EditClick() override;
    void PutinRecycleClick() override;
    void DropClick() override;
    void VisitAddClick() override;
    void VisitEditClick() override;
    void VisitDeleteClick() override;
    void DealAddClick();
    void DealEditClick();
    void DealDeleteClick();
    void ChangeNotesUpdateClick() override;
    void OpenByAttentionClick() override;
    void AttentionEditorClick() override;
    void ShowAddmanClick();
    void ShowBrokermanClick();
    void FindClick() {}
    // The search dialog; the deal type comes from the house list. True when
    // the query was run again.
    bool OpenFinder(const QString& dealType);

public:
    // The detail page shown now refreshes itself through this one slot
    // after the current record changes.
    TRecordChangeSlot OnRecordChange;

    TRegisterSet& Records() override { return *this; }
    TRecordChangeSlot& RecordChange() override { return OnRecordChange; }

    // "图片信息": the picture manager of the current house (through the UI seam).
    void PictureClick();

private:
    bool isEmpty() const { return !m_ds->Active() || m_ds->IsEmpty(); }
    TReportSources reportSources();
    bool mayView(Confidential::TClass cls) const;
    QString secret(TField* field, const QString& event);
    bool registerHouse(IEditor& ed, bool makeCodeOnSave);
    void prepareNew(IEditor& ed);
    void writeDeal(IEditor& ed, int houseId);
    bool requireDealOwner() const;
    void showContact(const QString& loginId);
};
