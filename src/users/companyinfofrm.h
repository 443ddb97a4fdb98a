#pragma once
#include <QDialog>
#include <memory>

class TCompany;
namespace Ui {
class TCompanyInfoFrm;
}

// The company dialog ("公司信息").
class TCompanyInfoFrm : public QDialog {
    Q_OBJECT
public:
    explicit TCompanyInfoFrm(QWidget* parent = nullptr);
    ~TCompanyInfoFrm() override;
    void SetReadOnly(bool readOnly);
    void SetValues(const TCompany& company);
    void GetValues(TCompany& company) const;

private:
    std::unique_ptr<Ui::TCompanyInfoFrm> ui;
};

// The company dialog over the record; readOnly disables OK. Returns whether
// it was saved.
bool EditCompany(TCompany& company, bool readOnly);
