/*
 * Builds the notice windows on demand and hands each the manager or callbacks it works with. The
 * modal ones live on the stack and hold the caller in ExecModal until closed, while the log window
 * lives on the heap and outlasts the call.
 */
#include "workspace/notices/noticewindows.h"

#include "core/ui/modaldialog.h"
#include "operations/hintmgr.h"
#include "operations/placardmgr.h"
#include "operations/uiseam.h"
#include "workspace/grids/detailgrid.h"
#include "workspace/notices/commentlistorfrm.h"
#include "workspace/notices/eventreportfrm.h"
#include "workspace/notices/hintcenterfrm.h"
#include "workspace/notices/placardlistorfrm.h"

void ShowHintCentre(THintMgr& hints, QWidget* parent)
{
    THintCenterFrm frm(&hints, parent);
    frm.ShowCounts();
    ExecModal(&frm);
}

void ShowPlacardCentre(TPlacardMgr& placards, QWidget* parent)
{
    TPlacardListorFrm frm(&placards, parent);
    ExecModal(&frm);
}

void ShowCommentList(TPlacardMgr& placards, QWidget* parent)
{
    TCommentListorFrm frm(parent);
    // The lambdas hold placards by reference; that holds because frm is gone before this function
    // returns.
    frm.OnAddClick = [&placards] { placards.AddCommentClick(); };
    frm.OnEditClick = [&placards] { placards.EditCommentClick(); };
    frm.OnDeleteClick = [&placards] { placards.DropCommentClick(); };
    frm.OnRefreshClick = [&placards] { placards.OpenCommentClick(); };
    frm.DetailGrid()->SetComments(placards.CommentSet);
    ExecModal(&frm);
}

TEventReportFrm* ShowEventReport(QWidget* parent)
{
    auto* frm = new TEventReportFrm(parent);
    // With a parent, a plain widget would be embedded in it; this flag makes it a top-level
    // window.
    frm->setWindowFlag(Qt::Window);
    // The returned pointer is dead once the window has closed.
    frm->setAttribute(Qt::WA_DeleteOnClose);
    frm->OnShowHouse = UiSeam::Get().showHouse;
    frm->OnShowClient = UiSeam::Get().showClient;
    frm->show();
    return frm;
}
