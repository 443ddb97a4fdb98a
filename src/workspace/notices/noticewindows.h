#pragma once
#include <functional>

class QWidget;
class TEventReportFrm;

// The windows of reminders, announcements and the operation log, as the
// main window opens them.

// Makes the reminder and announcement commands open their windows and
// editors; they centre on parent (the main window) while it lives.
void InstallNoticeWindows(QWidget* parent = nullptr);

// What the log window's "查看相关房源" and "查看相关客户" call with the Id;
// the main window sets them once its centres exist.
void SetRelatedRecordHooks(std::function<void(int id)> showHouse, std::function<void(int id)> showClient);

// "操作日志": a new log window, not modal; it frees itself when closed.
TEventReportFrm* ShowEventReport(QWidget* parent);
