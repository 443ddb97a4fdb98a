#pragma once
#include <QDialog>
#include <memory>

namespace Ui {
class TReporterFrm;
}
class TRep;

// The print dialog: the templates of a group, previewed with a double
// click or "预览"; with the design right also created, deleted, renamed and
// designed.
class TReporterFrm : public QDialog {
    Q_OBJECT
public:
    explicit TReporterFrm(QWidget* parent = nullptr);
    ~TReporterFrm() override;

    int GroupId() const { return m_groupId; }
    // Reloads the list.
    void SetGroupId(int groupId);
    TRep* Reper() const { return m_rep; }
    void SetReper(TRep* rep) { m_rep = rep; }
    bool CanDesign() const { return m_canDesign; }
    void SetCanDesign(bool on);

    // The selected template's Id and title; 0 and empty when none.
    int SelectedId() const;
    QString SelectedTitle() const;

    // Where the form goes for a cursor at the given point (screen pixels).
    static QPoint Placement(const QPoint& cursor, const QSize& form, const QSize& screen);

public Q_SLOTS:
    void Button1Click();  // 新建
    void Button2Click();  // 删除
    void Button3Click();  // 设计
    void Button4Click();  // 预览
    void Button5Click();  // 重命名

protected:
    void showEvent(QShowEvent* event) override;

private:
    void reload();
    bool requireSelection() const;
    bool askText(const QString& caption, const QString& prompt, QString* text);

    std::unique_ptr<Ui::TReporterFrm> ui;
    int m_groupId = 0;
    TRep* m_rep = nullptr;
    bool m_canDesign = false;
};
