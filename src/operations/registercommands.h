#pragma once

class TRecordChangeSlot;
class TRegisterSet;

// The commands of the house and client lists that the list frame runs,
// one set for both managers.
class IRegisterCommands {
public:
    virtual ~IRegisterCommands() = default;

    // The listed records: the data set, open by Id, and the scroll signal
    // (TRegisterSet::AfterScroll).
    virtual TRegisterSet& Records() = 0;
    // The detail page shown now refreshes itself through this one slot.
    virtual TRecordChangeSlot& RecordChange() = 0;
    // Tells the operator when refused; logs the look when allowed.
    virtual bool CanViewContact() = 0;

    virtual bool AddClick() = 0;
    virtual bool EditClick() = 0;
    // "删除" of the popup: into the recycle box.
    virtual void PutinRecycleClick() = 0;
    // Deleted for good after the question.
    virtual void DropClick() = 0;
    virtual void VisitAddClick() = 0;
    virtual void VisitEditClick() = 0;
    virtual void VisitDeleteClick() = 0;
    virtual void ChangeNotesUpdateClick() = 0;
    // "关注设定" and the watch list.
    virtual void AttentionEditorClick() = 0;
    virtual void OpenByAttentionClick() = 0;
};
