#pragma once
#include <QWidget>
#include <memory>

class TDataSetModel;
class TTaxSet;

namespace Ui {
class TfraTaxCfgor;
}

// "税费设定": the tax list with its add, edit and delete actions. Every
// change is stored at once, so cancelling the options dialog keeps it.
class TfraTaxCfgor : public QWidget {
    Q_OBJECT
public:
    TfraTaxCfgor(TTaxSet& taxes, QWidget* parent = nullptr);
    ~TfraTaxCfgor() override;

    void AddClick();
    void EditClick();
    // Deletes the current row at once, without a question.
    void DeleteClick();

private:
    void followGrid();
    std::unique_ptr<Ui::TfraTaxCfgor> ui;
    TTaxSet& m_taxes;
    TDataSetModel* m_model;
};
