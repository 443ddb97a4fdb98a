#pragma once
#include <QDateTime>
#include <QFontMetricsF>
#include <QHash>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "reports/engine/reportdata.h"
#include "reports/engine/reportdocument.h"
#include "reports/engine/reportexpr.h"
#include "reports/engine/reporttemplate.h"

// Lays a template out over named data sets into a TReportDocument, a number
// of master rows at a time, so a preview can show the first page while the
// rest is still being laid out.
//
// Order on the pages: the report title on the first page, page headers at
// the top and page footers at the bottom of every page; for every master row
// its group headers, the master band, then every detail band over all rows
// of its data set (with its data header and footer); group footers when the
// group ends; the master data footer and the report summary at the end.
class TReportLayout {
public:
    struct Source {
        QString name;  // "d0", "u", ...
        const IReportData* data = nullptr;
    };
    // Report variables by name (the bare names of expressions).
    using Variables = std::function<bool(const QString& name, QVariant* value)>;

    TReportLayout(const TReportTemplate& report, std::vector<Source> sources, Variables variables = {});
    ~TReportLayout();
    TReportLayout(const TReportLayout&) = delete;
    TReportLayout& operator=(const TReportLayout&) = delete;

    // Lays out up to rows master rows; true once the document is complete.
    bool Step(int rows);
    // Everything at once.
    void Run();
    bool Finished() const;
    const TReportDocument& Document() const { return *m_doc; }
    std::shared_ptr<const TReportDocument> SharedDocument() const { return m_doc; }

    // The date and time the report prints for [Date] and [Time].
    void SetNow(const QDateTime& now) { m_now = now; }

private:
    struct Compiled;
    struct Piece;
    enum class Phase { Start, Rows, Done };

    void compile();
    void begin();
    void finish();
    void processRow(int index);
    void openPage();
    void closePage();
    void newPage();
    float printFixed(int band, float y);
    void printFlow(int band);
    void printHeader(int band, int next);
    float bandHeight(int band, std::vector<Piece>& pieces);
    void emitBand(int band, float y, float height, std::vector<Piece>& pieces, bool first, bool onlyStretch);
    void emitObject(const Compiled& c, float top, Piece* piece, bool first);
    int imageIndex(const QByteArray& bytes, const QSizeF& mm);
    const QFontMetricsF& metrics(int style);
    void problem(const QString& text);

    // ReportExpr::Context
    class Eval;
    friend class Eval;

    TReportTemplate m_template;
    std::vector<Source> m_sources;
    Variables m_variables;
    std::shared_ptr<TReportDocument> m_doc;
    std::unique_ptr<Eval> m_eval;
    std::vector<Compiled> m_objects;
    std::vector<std::vector<int>> m_bandObjects;  // compiled objects of each band
    QDateTime m_now;
    Phase m_phase = Phase::Start;

    // Roles of the bands.
    std::vector<int> m_titles, m_pageHeaders, m_pageFooters, m_summaries, m_groupHeaders, m_groupFooters;
    std::vector<std::pair<int, int>> m_details;  // band, data set
    int m_master = -1;
    int m_masterSet = -1;
    QHash<int, int> m_dataHeader, m_dataFooter;  // data set -> band
    std::vector<std::unique_ptr<ReportExpr::Node>> m_groupConditions;

    // Progress.
    std::vector<int> m_masterRows;
    int m_next = 0;
    std::vector<int> m_row;  // current row of each data set
    std::vector<QVariant> m_groupValues;
    std::vector<int> m_groupStart;
    int m_groupEnd = -1;  // last master row index of the groups being closed
    int m_line = 0;
    int m_pageNo = 0;
    float m_y = 0;
    float m_top = 0;
    float m_bottom = 0;
    int m_pageFirst = -1;  // first and last master row indexes printed on this page
    int m_pageLast = -1;
    int m_serial = 0;
    int m_scopeBand = -1;  // the band being printed, for aggregate scopes
    bool m_inRows = false;
    bool m_needsTotal = false;
    int m_knownTotal = 0;
    QHash<QByteArray, int> m_imageCache;
    std::vector<std::optional<QFontMetricsF>> m_metrics;  // by style
};
