/*
 * Ties four check boxes to switches of the key-value store through one table, and a combo box to
 * one option list. The constructor fills the widgets and Apply walks the same table to write them
 * back.
 */
#include "core/ui/options/fradgcoloroptions.h"

#include "core/keyvalue.h"
#include "core/options.h"
#include "ui_fradgcoloroptions.h"

namespace {
struct Switch {
    Keys::BoolKey Key;
    // A pointer to member names a box without needing a form, so the table can be static; it is
    // resolved against the page's own form with ->*.
    QCheckBox* Ui::TfraDgColorOptions::*Box;
};
const Switch kSwitches[] = {
    {Keys::BrokerMayEditOwn, &Ui::TfraDgColorOptions::CheckBox1},
    {Keys::LeftAlignData, &Ui::TfraDgColorOptions::CheckBox3},
    {Keys::LoginIsBroker, &Ui::TfraDgColorOptions::CheckBox4},
    {Keys::FullAutoCode, &Ui::TfraDgColorOptions::cbAutoCode1},
};
}  // namespace

TfraDgColorOptions::TfraDgColorOptions(TOptions& options, const QStringList& inputMethods, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::TfraDgColorOptions>())
{
    ui->setupUi(this);
    for (const Switch& s : kSwitches)
        (ui.get()->*s.Box)->setChecked(TKeyValue::GetBool(s.Key));
    const QString stored = options.GetList(InputMethodList).trimmed();
    if (inputMethods.isEmpty()) {
        ui->ComboBox1->setEditable(true);
        ui->ComboBox1->setEditText(stored);
    } else {
        // An empty first entry, so an unset choice stays unset; a stored
        // name the desktop no longer offers stays too.
        ui->ComboBox1->addItem(QString());
        ui->ComboBox1->addItems(inputMethods);
        if (!stored.isEmpty() && !inputMethods.contains(stored))
            ui->ComboBox1->addItem(stored);
        // A combo box that is not editable only selects text it already holds, so the stored name
        // has to be added before this call.
        ui->ComboBox1->setCurrentText(stored);
    }
}

TfraDgColorOptions::~TfraDgColorOptions() = default;

void TfraDgColorOptions::Apply(TOptions& options) const
{
    options.SetList(InputMethodList, ui->ComboBox1->currentText());
    for (const Switch& s : kSwitches)
        TKeyValue::SetValue(s.Key.Id, (ui.get()->*s.Box)->isChecked());
}
