#pragma once
#include <QDialog>
#include <memory>

class TDatabase;
class TRecordSet;

namespace Ui {
class TClearDataFrm;
}

// "数据清理": deletes all house data or all client data for good. The lists
// given are read again after a clearing, so they show the empty table.
class TClearDataFrm : public QDialog {
    Q_OBJECT
public:
    TClearDataFrm(TDatabase& db, TRecordSet* houseList, TRecordSet* clientList, QWidget* parent = nullptr);
    ~TClearDataFrm() override;

    // OK: the choice, the question, then the clearing; any refusal or
    // failure keeps the dialog open.
    void accept() override;

private:
    std::unique_ptr<Ui::TClearDataFrm> ui;
    TDatabase& m_db;
    TRecordSet* m_houseList;
    TRecordSet* m_clientList;
};
