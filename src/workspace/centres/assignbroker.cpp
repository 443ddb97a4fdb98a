#include "workspace/centres/assignbroker.h"

#include <QDialog>

#include "core/dataset.h"
#include "core/ui/modaldialog.h"
#include "data/registerset.h"
#include "users/operator.h"
#include "workspace/pickers/brokerpickerfrm.h"

void AssignBroker(TRegisterSet& records, QWidget* parent)
{
    TDataSet* ds = records.DataSet();
    if (!ds->Active() || ds->IsEmpty())
        return;
    CurrentOperator().CheckRight(Right::AssignBroker);
    TBrokerPickerFrm picker(parent);
    if (ExecModal(&picker) != QDialog::Accepted)
        return;
    const QString broker = picker.Broker();
    if (!picker.UpdateAll()) {
        records.ChangeBroker(broker);
        return;
    }
    ds->First();
    while (!ds->Eof()) {
        records.ChangeBroker(broker);
        ds->Next();
    }
    ds->First();
}
