#pragma once
#include <QPair>
#include <QString>
#include <initializer_list>

#include "workspace/grids/qxdbgrids.h"

class TRecordSet;
class THouseVisitSet;
class TClientVisitSet;
class THouseChangeSet;
class TClientChangeSet;
class THouseDealSet;
class THouseVisitHintSet;
class TClientVisitHintSet;
class THouseDealHintSet;
class TOperatorSet;
class THouseSet;
class TClientSet;
class TShopSet;
class TPlacardSet;
class TCommentSet;

// A detail grid that knows how to show each of the program's record sets
// with a fixed choice of columns. Setting one of the sets clears the
// columns, binds the set's data and adds its columns at their widths (or
// wider, where the grid's font needs it to show a date, a number or a code
// whole), which are also the narrowest the user can make them. nullptr
// unbinds.
class TDetailGrid : public TqxGridcx {
    Q_OBJECT
public:
    explicit TDetailGrid(QWidget* parent = nullptr);

    void SetVisits(THouseVisitSet* set);
    void SetClientVisits(TClientVisitSet* set);
    void SetHouseChanges(THouseChangeSet* set);
    void SetClientChanges(TClientChangeSet* set);
    void SetDeals(THouseDealSet* set);
    // The reminder lists share the grid's width among their columns.
    void SetHouseVisitHints(THouseVisitHintSet* set);
    void SetClientVisitHintSet(TClientVisitHintSet* set);
    void SetDealHints(THouseDealHintSet* set);
    void SetOperatorSet(TOperatorSet* set);
    void SetHouseSet(THouseSet* set);
    void SetClientSet(TClientSet* set);
    void SetShops(TShopSet* set);
    void SetPlacards(TPlacardSet* set);
    void SetComments(TCommentSet* set);

    // Columns stretched over the grid's width, in proportion to their
    // widths and never below them.
    bool AutoWidth() const { return m_autoWidth; }
    void SetAutoWidth(bool on);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    using ColumnList = std::initializer_list<QPair<const char*, int>>;
    void bindColumns(TRecordSet* set, ColumnList columns, bool autoWidth = false);
    void fitColumns();

    bool m_autoWidth = false;
};
