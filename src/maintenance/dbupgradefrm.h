#pragma once
#include <QDialog>
#include <memory>

#include "maintenance/dbupgrader.h"

class QButtonGroup;
class TDatabase;

namespace Ui {
class TDBUpgradeFrm;
}

// "第一次使用": offered once after installation. The first use keeps the
// delivered demonstration data; an old user picks the release to carry the
// data over from, and the dialog stays open until the upgrade succeeds or
// the user closes it.
class TDBUpgradeFrm : public QDialog {
    Q_OBJECT
public:
    explicit TDBUpgradeFrm(TDatabase& db, QWidget* parent = nullptr);
    ~TDBUpgradeFrm() override;

    // The runner behind "确定" (tests point its folders elsewhere).
    TDBUpgrader& Upgrader() { return m_upgrader; }
    // The chosen release, -1 when none is picked.
    int Choice() const;

    // "确定": closes on the first use, else runs the chosen upgrade.
    void OkBtn1Click();

private:
    std::unique_ptr<Ui::TDBUpgradeFrm> ui;
    QButtonGroup* m_choices;
    TDBUpgrader m_upgrader;
};
