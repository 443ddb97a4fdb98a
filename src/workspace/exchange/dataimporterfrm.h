#pragma once
#include <QDialog>
#include <memory>

#include "data/dataimport.h"
#include "data/workbookreader.h"

class QAction;
class TPreviewModel;
class TRegisterSet;
class TSheetModel;

namespace Ui {
class TDataImporterFrm;
}

// The import wizard: choose a workbook, a sheet, the sheet column of each
// field, correct the rows in a preview, then save them all in one
// transaction. The importers below bind it to their record set; nothing
// reaches the database before the last page's "完成(&N)".
class TDataImporterFrm : public QDialog {
    Q_OBJECT
public:
    ~TDataImporterFrm() override;

    enum Page { Prepare, Source, Mapping, Preview };
    int CurrentPage() const;
    TRegisterSet* Target() const { return m_target; }
    // The mapping as the grid shows it now.
    QList<TImportMapping> CurrentMapping() const;
    // The preview commands of the grid's menu; the selected rows and the
    // current column are the grid's.
    QAction* BulkEditAction() const { return m_bulkEdit; }
    QAction* DeleteAction() const { return m_delete; }

    static inline const QString DoneText = QStringLiteral("导入非常成功,建议打开该资料表查证一下!\t\t");
    static inline const QString DeleteRowsText = QStringLiteral("确定要删除所选中的行吗?");
    static QString MissingFileText(const QString& path);

protected:
    // sampleFile is the workbook shipped as the pattern ("house.xls").
    TDataImporterFrm(const QString& sampleFile, QWidget* parent);
    // Binds the wizard to the importer's set; codeRule is the option list
    // of the numbering rule that gives codes to rows without one.
    void bind(TRegisterSet* target, int codeRule);

    // The steps an importer may change, in the order they run.
    virtual void BuildMapping();
    virtual void FillPreview();
    virtual void Import();

private Q_SLOTS:
    void NextClick();
    void PriorClick();
    void BrowseClick();
    void OpenExampleClick();
    void HelpClick();
    void BulkEditClick();
    void DeleteClick();

private:
    void showPage(int page);
    bool openWorkbook();
    void openSheet(int index);
    QList<int> selectedRows() const;
    void progressStart(int maximum);
    void progressStep(int done);

    std::unique_ptr<Ui::TDataImporterFrm> ui;
    TRegisterSet* m_target = nullptr;
    int m_codeRule = 0;
    std::unique_ptr<TWorkbookReader> m_reader;
    TSheetModel* m_sheet;
    TPreviewModel* m_preview = nullptr;
    QList<TImportMapping> m_mapping;
    // The mapping the preview was filled with.
    QList<TImportMapping> m_filled;
    QAction* m_bulkEdit;
    QAction* m_delete;
};

class THouseSet;
class TClientSet;

// Houses from a workbook; the pattern is house.xls.
class THouseImporterFrm : public TDataImporterFrm {
    Q_OBJECT
public:
    explicit THouseImporterFrm(QWidget* parent = nullptr);
    THouseSet* Houses() const { return m_houses; }
    // Runs the wizard; true when rows were imported.
    static bool Execute(QWidget* parent);

private:
    THouseSet* m_houses;
};

// Clients from a workbook; the pattern is client.xls.
class TClientImporterFrm : public TDataImporterFrm {
    Q_OBJECT
public:
    explicit TClientImporterFrm(QWidget* parent = nullptr);
    TClientSet* Clients() const { return m_clients; }
    static bool Execute(QWidget* parent);

private:
    TClientSet* m_clients;
};
