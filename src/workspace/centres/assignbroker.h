#pragma once

class QWidget;
class TRegisterSet;

// "指定经纪人" of both centres: nothing on an empty list; right 1; the
// broker picker; then the current record, or every listed record ending on
// the first.
void AssignBroker(TRegisterSet& records, QWidget* parent);
