#pragma once
#include <QDialog>
#include <memory>

#include "data/taxset.h"

namespace Ui {
class TTaxEditorFrm;
}

// One tax or fee: its name, and the residential and non-residential rates
// with their units ("%", "元/平方米", "元"; the picker's index is the stored unit id).
class TTaxEditorFrm : public QDialog, public TTaxEditor {
    Q_OBJECT
public:
    explicit TTaxEditorFrm(QWidget* parent = nullptr);
    ~TTaxEditorFrm() override;

    TTaxValues Values() const;
    void SetValues(const TTaxValues& v);
    // Shows the editor through the modal hook; the values come back on OK.
    bool Edit(const QString& caption, TTaxValues& values) override;

private:
    std::unique_ptr<Ui::TTaxEditorFrm> ui;
};
