#pragma once
#include <QDialog>
#include <memory>

class QListWidgetItem;

namespace Ui {
class TOperatorEditorFrm;
}

// Edits one operator: login name, password twice, name, contact, note and
// the ticked rights. The rights list starts empty; its owner adds the rows.
class TOperatorEditorFrm : public QDialog {
    Q_OBJECT
public:
    // New login names are capped to fit the broker and creator columns of
    // houses and clients.
    static constexpr int kMaxNewLoginId = 20;

    explicit TOperatorEditorFrm(QWidget* parent = nullptr);
    ~TOperatorEditorFrm() override;

    // Appends a row to the rights list; the row carries its right number.
    void AddRight(int no, const QString& caption);
    int RightCount() const;

    // For a new operator: everything empty, nothing ticked, login editable.
    void Clear();
    // For an existing one: the login name is shown but cannot be changed,
    // and empty password edits keep the stored password.
    void SetOperator(const QString& loginId, const QString& name, const QString& contact, const QString& note,
                     const QString& rights);
    bool Editing() const { return m_editing; }

    QString LoginId() const;
    QString Password() const;
    QString Name() const;
    QString Contact() const;
    QString Note() const;
    // The rights text of the ticked rows.
    QString Rights() const;
    // Ticks each row whose right the text grants and clears the others.
    void SetRights(const QString& rights);

private Q_SLOTS:
    void OkBtnClick();
    void RightDblClick(QListWidgetItem* item);

private:
    std::unique_ptr<Ui::TOperatorEditorFrm> ui;
    bool m_editing = false;
    QString m_loginId;  // the edited operator's login name, exactly as stored
};
