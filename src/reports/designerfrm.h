#pragma once
#include <QDialog>
#include <QUndoStack>
#include <memory>

#include "reports/engine/reporttemplate.h"

namespace Ui {
class TDesignerFrm;
}
class QAction;
class QComboBox;
class QToolBar;
class TDesignCanvas;
class TRep;

// The report designer, modal over one job's template: the band list, the
// design surface, the properties of the selected object or band, page
// set-up, undo and redo, preview, and the job's open, save and save-as
// hooks. It offers no new report.
class TDesignerFrm : public QDialog {
    Q_OBJECT
public:
    explicit TDesignerFrm(TRep& rep, QWidget* parent = nullptr);
    ~TDesignerFrm() override;

    TDesignCanvas* Canvas() const { return m_canvas; }
    QUndoStack* UndoStack() { return &m_undo; }
    bool Modified() const { return !m_undo.isClean(); }

    // The commands (tool bar and shortcuts).
    void AddObject(TObjectKind kind);
    void AddBand(TBandKind kind);
    void DeleteSelected();
    void MoveBand(int delta);
    void InsertField(const QString& expression);
    bool OpenClick();
    bool SaveClick();
    bool SaveAsClick();
    bool PageSetupClick();
    void PreviewClick();

    void reject() override;

private:
    class Snapshot;
    void beginChange();
    void endChange(const QString& what, int mergeId = -1);
    void restore(const QByteArray& bytes);
    void refreshBands();
    void loadProperties();
    void applyObject();
    void applyBand();
    void bindProperties();
    void pickColor(bool fill);
    void updateTitle();
    TRptBand* targetBand();

    TRep& m_rep;
    std::unique_ptr<Ui::TDesignerFrm> ui;
    QToolBar* m_bar = nullptr;
    TDesignCanvas* m_canvas = nullptr;
    QUndoStack m_undo;
    QByteArray m_before;
    bool m_pending = false;
    bool m_loading = false;
};
