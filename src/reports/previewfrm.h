#pragma once
#include <QDialog>
#include <QTimer>
#include <memory>
#include <vector>

#include "reports/engine/reportexport.h"
#include "reports/engine/reportlayout.h"

class QAction;
class QComboBox;
class QLabel;
class QPrinter;
class QScrollArea;
class QSpinBox;
class TPageView;

// The preview: the pages as the engine draws them, zoom and page
// navigation, printing through the system's printer dialog, page set-up and
// the exports. The first page shows while the rest is still being laid out.
class TPreviewFrm : public QDialog {
    Q_OBJECT
public:
    TPreviewFrm(const TReportTemplate& report, std::vector<TReportLayout::Source> sources,
                TReportLayout::Variables variables, const QString& title, QWidget* parent = nullptr);
    ~TPreviewFrm() override;

    const TReportDocument& Document() const;
    bool LayoutFinished() const;
    // Lays out whatever is left at once (printing and exports need it all).
    void FinishLayout();
    int CurrentPage() const { return m_page; }
    void SetPage(int page);
    // 1.0 is the paper's real size on the screen.
    double Zoom() const { return m_zoom; }
    void SetZoom(double zoom);
    QString StatusText() const;

    // The commands of the tool bar; each tells the user why it failed.
    bool Print();
    bool PrintTo(QPrinter& printer);
    bool PageSetup();
    bool ExportPdf();
    bool ExportPng();
    bool ExportJpeg();
    bool ExportXlsx();
    bool ExportRtf();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void relayout();
    void layoutMore();
    void refresh();
    void applyZoomChoice();
    QString suggestedName(const QString& suffix) const;
    using Writer = std::function<bool(const QString& file, QString* error, const ReportExport::Progress&)>;
    bool exportTo(const QString& caption, const QString& filter, const QString& suffix, const Writer& write);

    TReportTemplate m_report;
    std::vector<TReportLayout::Source> m_sources;
    TReportLayout::Variables m_variables;
    QString m_title;
    std::unique_ptr<TReportLayout> m_layout;
    QTimer m_timer;
    int m_page = 0;
    double m_zoom = 1;
    QString m_message;
    TPageView* m_view = nullptr;
    QScrollArea* m_scroll = nullptr;
    QSpinBox* m_pageBox = nullptr;
    QComboBox* m_zoomBox = nullptr;
    QLabel* m_status = nullptr;
};
