/*
 * Builds a complete UI seam from the workspace's own editors and windows and installs it in one
 * step. Entries not assigned here stay as TUiSeam creates them, and whatever seam was installed
 * before is replaced.
 */
#include "testseam.h"

#include "data/houseimageset.h"
#include "operations/housemgr.h"
#include "workspace/editors/editoradapter.h"
#include "workspace/notices/commenteditorfrm.h"
#include "workspace/notices/noticewindows.h"
#include "workspace/notices/placardeditorfrm.h"
#include "workspace/pictures/imgmgrfrm.h"

void InstallWorkspaceSeam()
{
    TUiSeam seam;
    seam.editor = [](EditorKind kind) -> std::unique_ptr<IEditor> { return MakeWorkspaceEditor(kind); };
    seam.placardEditor = [] { return std::make_unique<TPlacardEditorFrm>(); };
    seam.commentEditor = [] { return std::make_unique<TCommentEditorFrm>(); };
    seam.hintCentre = [](THintMgr& hints) { ShowHintCentre(hints, nullptr); };
    seam.placardCentre = [](TPlacardMgr& placards) { ShowPlacardCentre(placards, nullptr); };
    seam.commentList = [](TPlacardMgr& placards) { ShowCommentList(placards, nullptr); };
    // The picture set is the one the house manager owns, so Images must be set when this runs.
    seam.pictureManager = [](THouseMgr& houses) { ShowImageManager(houses, *houses.Images); };
    UiSeam::Install(std::move(seam));
}
