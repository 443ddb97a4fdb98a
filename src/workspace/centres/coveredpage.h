#pragma once
#include <QString>
#include <functional>

class QWidget;
class TFieldsPage;
class TRecordChangeSlot;

// A contact page: the boxes, covered by "对不起，您没有权限查看此信息！"
// whenever mayView says no; asked again on every record change.
QWidget* CoveredPage(TFieldsPage* fields, TRecordChangeSlot* slot, std::function<bool()> mayView, const QString& name,
                     QWidget* parent);
