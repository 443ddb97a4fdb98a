#pragma once

class QWidget;
class TEventReportFrm;
class THintMgr;
class TPlacardMgr;

// The windows of reminders, announcements and the operation log, as the UI
// seam opens them; each centres on parent (the main window).

// The reminder centre over a refreshed manager, modal.
void ShowHintCentre(THintMgr& hints, QWidget* parent);
// The announcement centre, modal.
void ShowPlacardCentre(TPlacardMgr& placards, QWidget* parent);
// The comments of the current announcement, modal.
void ShowCommentList(TPlacardMgr& placards, QWidget* parent);

// "操作日志": a new log window, not modal; it frees itself when closed. Its
// "查看相关房源" and "查看相关客户" open the record through the UI seam.
TEventReportFrm* ShowEventReport(QWidget* parent);
