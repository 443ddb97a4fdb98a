#pragma once
#include <QDialog>
#include <memory>

#include "core/keyvalue.h"

class TDataSet;

namespace Ui {
class TDataExporterFrm;
}

// The export dialog: a two-page wizard that lets the user pick and order
// the columns of a data set, then choose a format and a file, and writes
// every row there (TDataExport). The data set's rows are never changed.
class TDataExporterFrm : public QDialog {
    Q_OBJECT
public:
    explicit TDataExporterFrm(TDataSet* dataSet, QWidget* parent = nullptr);
    ~TDataExporterFrm() override;

    // The export of a list: a stored column choice (the house and the client
    // lists keep theirs under a key-value key; nullptr: none) is read before
    // the dialog shows and written back after OK; the current row is the
    // same afterwards. True when the file was written.
    static bool Execute(TDataSet* dataSet, QWidget* parent, const Keys::TextKey* storedSelection = nullptr);

    // The labels of the selected columns joined by line breaks. Setting it
    // moves each available entry of such a label, in order, to the selected
    // list; labels without an entry are skipped.
    QString SelectedFields() const;
    void SetSelectedFields(const QString& labels);

    // The save dialog's filter and default extension for the chosen format
    // (empty while none is chosen).
    QString SaveFilter() const;
    QString DefaultExt() const;
    // The rows of the last file written.
    int RowsWritten() const { return m_written; }

    static inline const QString NoColumnsText = QStringLiteral("没有选择任何要导出的列,请返回上一步并选择.");
    static inline const QString NoFormatText = QStringLiteral("必须指定要导出的格式.");
    static inline const QString NoFileText = QStringLiteral("必须指定要导出的文件位置.");
    static inline const QString OverwriteText = QStringLiteral("\r\n该文件已经存在,是否继续执行并覆盖文件?");
    static QString DoneText(int rows);

private Q_SLOTS:
    void AddClick();
    void RemoveClick();
    void UpClick();
    void DownClick();
    void NextClick();
    void PriorClick();
    void BrowseClick();
    void HelpClick();

private:
    void formatChosen(int format);
    void showPage(int page);
    void updateButtons();
    void moveSelected(int by);
    // The checks and the write of OK; true when the dialog may close.
    bool finish();
    QString targetPath() const;

    std::unique_ptr<Ui::TDataExporterFrm> ui;
    TDataSet* m_ds;
    int m_format = -1;
    int m_written = 0;
};
