#pragma once
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QMenu>
#include <QPointer>
#include <QTableView>

#include "core/datasetmodel.h"
#include "core/gridstyle.h"
#include "workspace/grids/gridexport.h"

class QAction;
class QMenu;

// What both list grids share: binding a data set through their own data
// source, the columns (default columns, style text, stored styles), the
// popup menu and actions, and the user commands: sort dialog, column
// chooser, saving the style, the Excel and HTML exports and the hand-over
// to the general export dialog. Every command checks its right itself, so
// every path to it is guarded.
class TqxGridBase : public QTableView {
    Q_OBJECT
public:
    explicit TqxGridBase(QWidget* parent = nullptr);
    ~TqxGridBase() override;

    static inline const QString NoDataSourceText = QStringLiteral(
        "系统错误: 没有为DBGrid指定DataSource对象,请与作者联系!");
    static inline const QString NotOpenText = QStringLiteral("系统提示: 请先打开数据再操作!");
    static inline const QString LayoutSavedText = QStringLiteral("列样式保存成功.");

    // Binds the data set through the grid's own data source and builds the
    // default columns; nullptr unbinds.
    void SetDataSet(TDataSet* dataSet);
    TDataSet* DataSet() const;
    TDataSetModel* DataSource() const { return m_source; }

    int Tag() const { return m_tag; }
    void SetTag(int tag) { m_tag = tag; }

    // The grid's own popup menu; a host may show its own instead.
    QMenu* PopupMenuQx() const { return m_ownPopup; }
    void SetPopupMenu(QMenu* menu) { m_popup = menu; }

    QAction* ActionExport = nullptr;
    QAction* ActionExport2Excel = nullptr;
    QAction* ActionExport2Html = nullptr;
    QAction* ActionColVisible = nullptr;
    QAction* ActionTableStyleSave = nullptr;
    QAction* ActionSort = nullptr;

    // Columns in display order.
    const TGridColumns& Columns() const { return m_columns; }
    int ColumnIndex(const QString& fieldName) const;
    TField* ColumnField(int column) const;
    void SetColumnVisible(int column, bool visible);
    void SetColumnWidth(int column, int width);
    void MoveColumn(int from, int to);
    // One column per visible field, in field order, at its default width.
    void DefaultColumns();
    // The width that shows the title and a value of the field in the grid's
    // font: dates and numbers whole, texts up to their size but at most
    // textChars average characters.
    int FitWidth(const TField* field, int textChars) const;
    // A list column: texts up to DefaultTextChars.
    int DefaultWidth(const TField* field) const;
    static constexpr int DefaultTextChars = 24;
    // The text budget of a detail column's narrowest width: short codes and
    // names whole.
    static constexpr int DetailTextChars = 8;
    // The style text of the current columns, and applying one.
    QString LayoutText() const { return TGridStyle::Build(m_columns); }
    void ApplyLayout(const QString& text);
    // The visible columns over the rows, for the exports.
    TGridExportSource ExportSource() const;

    // User commands (run them through CommandRunner).
    void SortClick();
    void PickColumnsClick();
    void SaveLayoutClick();
    void SaveToExcelClick();
    void SaveToHtmlClick();
    void ExportClick();
    // Opens the grid's own menu just below the control.
    void PopupButtonClick(QWidget* control);

protected:
    // The text shown when no data set is bound.
    virtual QString noDataSetText() const = 0;
    // The text shown when there is no data source at all.
    virtual QString noDataSourceText() const { return NoDataSourceText; }
    virtual int layoutKey() const { return m_tag; }
    virtual bool hidesUnlisted() const { return false; }
    virtual QString htmlDoneText(int recordCount) const = 0;
    // The model the view shows over the data source.
    virtual QAbstractItemModel* viewModel(TDataSetModel* source) { return source; }
    // After the data set's sort changed through the sort dialog.
    virtual void sortChanged() {}
    virtual void dataSetBound() {}

    // The operations behind the commands.
    virtual bool StoreLayout(int key);
    virtual void WriteExcel(const QString& path);
    virtual void WriteHtml(const QString& path);

    // Shows the failure text and ends the command when there is no open data.
    void requireData() const;
    void syncHeader();
    // Call after replacing the horizontal header.
    void connectHeader();
    int firstVisibleSection() const;

    TDataSetModel* m_source = nullptr;
    TGridColumns m_columns;

private:
    void buildActions();
    void followDataSet(int row);
    void followView(const QModelIndex& current);
    void headerMoved();
    void headerResized(int logical, int newSize);

    QAbstractItemModel* m_viewModel = nullptr;
    QMenu* m_ownPopup = nullptr;
    QPointer<QMenu> m_popup;
    int m_tag = 0;
    bool m_syncing = false;
    bool m_following = false;
};

// A horizontal header that paints each section's sort mark.
class TqxHeaderView : public QHeaderView {
    Q_OBJECT
public:
    explicit TqxHeaderView(QWidget* parent = nullptr);
    // 0 none, 1 ascending, 2 descending, by logical index.
    std::function<int(int)> MarkOf;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
};

// The list grid of the house and client centres and the tool windows:
// multi-column sort markers by title click, arrow keys moving the data set,
// and its style stored under LayoutId.
class TqxDBGrid : public TqxGridBase {
    Q_OBJECT
public:
    explicit TqxDBGrid(QWidget* parent = nullptr);

    static inline const QString NoDataSetText = QStringLiteral(
        "系统错误: 没有为DBGrid.DataSource指定DataSet对象,请与作者联系!");
    static inline const QString HtmlDoneText = QStringLiteral("\r\n导出成功,是否现在就打开?    ");

    enum SortMark { NoMark = 0, Ascending = 1, Descending = 2 };

    int LayoutId() const { return m_layoutId; }
    // Stores the key and applies the style stored under it.
    void SetLayoutId(int id);

    // A click on a column's title: none -> ascending -> descending -> none,
    // then the data set sorts by every marked column in marking order.
    void TitleClick(int column);
    SortMark SortMarkOf(const QString& fieldName) const;

Q_SIGNALS:
    // The host's own key handler; runs after the grid's.
    void KeyDown(int key, Qt::KeyboardModifiers modifiers);

protected:
    QString noDataSetText() const override { return NoDataSetText; }
    int layoutKey() const override { return m_layoutId > 0 ? m_layoutId : Tag(); }
    QString htmlDoneText(int) const override { return HtmlDoneText; }
    void sortChanged() override;
    void dataSetBound() override { m_marks.clear(); }
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Mark {
        QString Field;
        bool Desc;
    };
    void applyMarks();
    int markIndex(const QString& fieldName) const;
    QList<Mark> m_marks;  // in marking order
    int m_layoutId = 0;
};

// The view model of the detail grids: cream even rows and the row number
// in the indicator column, bold on the focused row.
class TqxGridcxModel : public QIdentityProxyModel {
    Q_OBJECT
public:
    explicit TqxGridcxModel(QObject* parent = nullptr) : QIdentityProxyModel(parent) {}
    static inline const QColor Cream{0xFF, 0xFB, 0xF0};
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void SetFocusedRow(int row);
    int FocusedRow() const { return m_focused.isValid() ? m_focused.row() : -1; }

private:
    // Moves with the rows inserted or removed before it.
    QPersistentModelIndex m_focused;
};

// The base of the detail and match grids: single selection, the "NO"
// indicator column, cream even rows, and a style applied through Layout.
class TqxGridcx : public TqxGridBase {
    Q_OBJECT
public:
    explicit TqxGridcx(QWidget* parent = nullptr);

    static inline const QString NoDataSetText = QStringLiteral(
        "系统错误: 没有为TqxGridcx.DataSource指定DataSet对象,请与作者联系!");
    static inline const QString IndicatorCaption = QStringLiteral("NO");
    static constexpr int IndicatorWidth = 30;

    QString Layout() const { return LayoutText(); }
    void SetLayout(const QString& text) { ApplyLayout(text); }
    int SelectedCount() const;
    int RowCount() const;
    TqxGridcxModel* ViewModel() const { return m_view; }
    // Adds a column for the field, starting at (and kept to) minWidth.
    void AddColumn(const QString& fieldName, int minWidth);

Q_SIGNALS:
    void DblClick();
    void SelectChanged(bool dataRowFocused);
    void CellClick(TField* field);
    void CellDblClick(TField* field);

protected:
    QString noDataSetText() const override { return NoDataSetText; }
    QString noDataSourceText() const override { return NoDataSetText; }
    bool hidesUnlisted() const override { return true; }
    QString htmlDoneText(int recordCount) const override;
    QAbstractItemModel* viewModel(TDataSetModel* source) override;
    void dataSetBound() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TqxGridcxModel* m_view = nullptr;
};
