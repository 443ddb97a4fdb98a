#pragma once
#include <QDialog>
#include <functional>
#include <memory>

#include "maintenance/backup.h"

class QButtonGroup;
class TDatabase;

namespace Ui {
class TFrmBackup;
}

// "备份设置与恢复": the schedule and folder of the automatic backup, and a
// backup or restore at once. OK stores the settings and stays open when
// that fails; Cancel leaves without storing.
class TFrmBackup : public QDialog {
    Q_OBJECT
public:
    explicit TFrmBackup(TDatabase& db, QWidget* parent = nullptr);
    ~TFrmBackup() override;

    // The settings dialog of the main window; true when OK stored them.
    // afterRestore runs after each restore that succeeded, while the dialog
    // is still open, so what the program holds is read again at once.
    static bool EditBackupSettings(TDatabase& db, QWidget* parent = nullptr, std::function<void()> afterRestore = {});

    // "..." picks the folder; "备份" and "恢复" ask for a file and run.
    void SpeedButton1Click();
    void BackupClick();
    void RestoreClick();
    // The manual backup and restore once the file is chosen.
    void BackupToFile(const QString& file);
    void RestoreFromFile(const QString& file);

    void accept() override;

    std::function<void()> OnRestored;

    static inline const QString kFilter = QStringLiteral("备份文件(*.bak);;所有文件(*.*)");

private:
    // The folder the file dialogs start in.
    QString startFolder() const;
    // Runs a backup or restore and tells how it went; true when it went well.
    bool report(const std::function<void()>& run, const QString& success);

    std::unique_ptr<Ui::TFrmBackup> ui;
    QButtonGroup* m_schedule;
    TBackup m_backup;
};
