#pragma once
#include <QDialog>
#include <functional>
#include <memory>

#include "core/configer.h"

namespace Ui {
class TDBConfigFrm;
}

// Lets the user correct the connection settings of cfg.ini when the
// database cannot be opened at start.
class TDBConfigFrm : public QDialog {
    Q_OBJECT
public:
    explicit TDBConfigFrm(QWidget* parent = nullptr, const QString& iniPath = {});
    ~TDBConfigFrm() override;
    TConfiger& Configer() { return *m_cfg; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private Q_SLOTS:
    void OkBtnClick();
    void ProviderChange(int index);
    void DefaultConChange(bool checked);
    void FileButtonClick();

private:
    void loadFromSettings();
    std::unique_ptr<Ui::TDBConfigFrm> ui;
    std::unique_ptr<TConfiger> m_cfg;
};

// The start-up connect loop: try the stored settings; while that fails show
// the dialog; Cancel gives up. beforeConnect runs before every attempt with
// the connection string about to be tried (the caller creates the default
// local database there when it is missing). afterConnect runs once the
// database is open; false closes it and shows the dialog again.
bool RunConnectLoop(const std::function<bool(const QString&)>& beforeConnect = {}, const QString& iniPath = {},
                    const std::function<bool()>& afterConnect = {});
