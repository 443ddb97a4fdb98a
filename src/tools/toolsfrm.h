#pragma once
#include <QDialog>
#include <memory>

namespace Ui {
class TToolsFrm;
}

// "工具菜单设置": the links of the tool menu, created, edited and deleted
// here. The caller rebuilds the tool menu when it closes.
class TToolsFrm : public QDialog {
    Q_OBJECT
public:
    explicit TToolsFrm(QWidget* parent = nullptr);
    ~TToolsFrm() override;

    static void Execute(QWidget* parent);

    void NewClick();
    // Needs a selected entry; so does DeleteClick.
    void PropertiesClick();
    void DeleteClick();
    void LoadList();

private:
    static void tellToSelect();
    std::unique_ptr<Ui::TToolsFrm> ui;
};
