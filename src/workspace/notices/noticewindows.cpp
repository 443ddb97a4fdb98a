#include "workspace/notices/noticewindows.h"

#include <QPointer>

#include "core/modalhook.h"
#include "operations/hintmgr.h"
#include "operations/placardmgr.h"
#include "workspace/notices/commenteditorfrm.h"
#include "workspace/notices/commentlistorfrm.h"
#include "workspace/grids/detailgrid.h"
#include "workspace/notices/eventreportfrm.h"
#include "workspace/notices/hintcenterfrm.h"
#include "workspace/notices/placardeditorfrm.h"
#include "workspace/notices/placardlistorfrm.h"

namespace {
struct Related {
    std::function<void(int)> showHouse;
    std::function<void(int)> showClient;
};
Related& related()
{
    static Related r;
    return r;
}

QPointer<QWidget>& owner()
{
    static QPointer<QWidget> w;
    return w;
}
}  // namespace

void InstallNoticeWindows(QWidget* parent)
{
    owner() = parent;
    TPlacardEditorFrm::Install();
    TCommentEditorFrm::Install();
    THintMgr::SetCentre([](THintMgr& mgr) {
        THintCenterFrm frm(&mgr, owner());
        frm.ShowCounts();
        ExecModal(&frm);
    });
    TPlacardMgr::SetCentre([](TPlacardMgr& mgr) {
        TPlacardListorFrm frm(&mgr, owner());
        ExecModal(&frm);
    });
    TPlacardMgr::SetCommentList([](TPlacardMgr& mgr) {
        TCommentListorFrm frm(owner());
        frm.OnAddClick = [&mgr] { mgr.AddCommentClick(); };
        frm.OnEditClick = [&mgr] { mgr.EditCommentClick(); };
        frm.OnDeleteClick = [&mgr] { mgr.DropCommentClick(); };
        frm.OnRefreshClick = [&mgr] { mgr.OpenCommentClick(); };
        frm.DetailGrid()->SetComments(mgr.CommentSet);
        ExecModal(&frm);
    });
}

void SetRelatedRecordHooks(std::function<void(int)> showHouse, std::function<void(int)> showClient)
{
    related() = {std::move(showHouse), std::move(showClient)};
}

TEventReportFrm* ShowEventReport(QWidget* parent)
{
    auto* frm = new TEventReportFrm(parent);
    frm->setWindowFlag(Qt::Window);
    frm->setAttribute(Qt::WA_DeleteOnClose);
    frm->OnShowHouse = related().showHouse;
    frm->OnShowClient = related().showClient;
    frm->show();
    return frm;
}
