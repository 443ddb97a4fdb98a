#pragma once
#include <QDialog>
#include <memory>

class TShell;

namespace Ui {
class TDocsFrm;
}

// "文档管理器": the documents stored in the database, added from a file,
// retitled, deleted, opened through a copy in the temporary folder, or saved
// elsewhere. The caller rebuilds the document menu when it closes.
class TDocsFrm : public QDialog {
    Q_OBJECT
public:
    explicit TDocsFrm(TShell& shell, QWidget* parent = nullptr);
    ~TDocsFrm() override;

    static void Execute(QWidget* parent, TShell& shell);

    // The open-file dialog first, then the editor.
    void AddClick();
    // These need a selected entry.
    void ChangeClick();
    void DeleteClick();
    void OpenClick();
    void SaveAsClick();
    void LoadList();

private:
    int selectedId() const;
    static void tellToSelect();
    std::unique_ptr<Ui::TDocsFrm> ui;
    TShell& m_shell;
};
