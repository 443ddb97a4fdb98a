/*
 * Binds record sets to the grid, each with its own table of field names and widths. The setters
 * differ only in that table and in whether the columns stretch; bindColumns does the work for
 * them, replacing the base grid's default columns with the listed ones. In stretching mode
 * fitColumns then shares out the viewport's width, once on binding and again on each resize. The
 * listed width serves as a column's first width, its lower limit and its weight when stretching.
 */
#include "workspace/grids/detailgrid.h"

#include <QResizeEvent>

#include "core/dataset.h"

#include "data/clientchangeset.h"
#include "data/clientset.h"
#include "data/clientvisitset.h"
#include "data/commentset.h"
#include "data/housechangeset.h"
#include "data/housedealset.h"
#include "data/houseset.h"
#include "data/housevisitset.h"
#include "data/placardset.h"
#include "data/shopset.h"
#include "operations/hintmgr.h"
#include "users/operatorset.h"

TDetailGrid::TDetailGrid(QWidget* parent) : TqxGridcx(parent) {}

// The order matters: SetDataSet fills m_columns with the default columns, so the list is cleared
// after it, not before, and the widths are fitted last, when the columns exist. A name the set has
// no field for adds no column. With a null set there is no data set and the list stays empty.
void TDetailGrid::bindColumns(TRecordSet* set, ColumnList columns, bool autoWidth)
{
    SetDataSet(set ? set->DataSet() : nullptr);
    m_columns.clear();
    TDataSet* ds = DataSet();
    for (const auto& [name, width] : columns) {
        const TField* f = ds ? ds->FindField(QString::fromLatin1(name)) : nullptr;
        // Never so narrow that a date, a number or a code is cut.
        AddColumn(QString::fromLatin1(name), f ? std::max(width, FitWidth(f, DetailTextChars)) : width);
    }
    // AddColumn syncs by itself, but when no name matched a field it never got that far, and the
    // default columns would still be showing.
    syncHeader();
    SetAutoWidth(autoWidth);
}

void TDetailGrid::SetVisits(THouseVisitSet* set)
{
    bindColumns(set, {{"VizDate", 70}, {"Details", 330}, {"VizType", 80}, {"Handman", 60}, {"Billman", 60}});
}

void TDetailGrid::SetClientVisits(TClientVisitSet* set)
{
    bindColumns(set, {{"VizDate", 70}, {"Details", 300}, {"VizType", 80}, {"Handman", 60}, {"Billman", 60}});
}

void TDetailGrid::SetHouseChanges(THouseChangeSet* set)
{
    bindColumns(set, {{"ChangeTime", 120}, {"ChangeDetails", 400}, {"Changer", 70}, {"Notes", 150}});
}

void TDetailGrid::SetClientChanges(TClientChangeSet* set)
{
    bindColumns(set, {{"ChangeTime", 120}, {"ChangeDetails", 400}, {"Changer", 70}, {"Notes", 150}});
}

void TDetailGrid::SetDeals(THouseDealSet* set)
{
    bindColumns(set, {{"DealType", 50},
                      {"SignDate", 70},
                      {"ClientName", 100},
                      {"ClientTel", 120},
                      {"Content", 150},
                      {"Handman", 70},
                      {"HintDate", 70},
                      {"ClientNote", 150}});
}

void TDetailGrid::SetHouseVisitHints(THouseVisitHintSet* set)
{
    // The last argument turns stretching on. It is set at each binding, so a grid that goes from a
    // reminder list to another set stops stretching.
    bindColumns(
        set, {{"HouseCode", 50}, {"VizDate", 60}, {"Details", 250}, {"VizType", 100}, {"Handman", 60}, {"Billman", 60}},
        true);
}

void TDetailGrid::SetClientVisitHintSet(TClientVisitHintSet* set)
{
    bindColumns(
        set,
        {{"ClientCode", 50}, {"VizDate", 60}, {"Details", 250}, {"VizType", 100}, {"Handman", 60}, {"Billman", 60}},
        true);
}

void TDetailGrid::SetDealHints(THouseDealHintSet* set)
{
    bindColumns(set,
                {{"HouseCode", 50},
                 {"DealType", 30},
                 {"SignDate", 60},
                 {"ClientName", 90},
                 {"ClientTel", 100},
                 {"Content", 180},
                 {"Handman", 60},
                 {"HintDate", 60}},
                true);
}

void TDetailGrid::SetOperatorSet(TOperatorSet* set)
{
    bindColumns(set, {{"LoginId", 70}, {"Name", 80}, {"Contact", 100}, {"Note", 150}});
}

void TDetailGrid::SetHouseSet(THouseSet* set)
{
    bindColumns(set, {{"Code", 50},
                      {"HouseName", 90},
                      {"RoomTypeCalc", 95},
                      {"AreaCalc", 60},
                      {"DealType", 35},
                      {"Fund", 50},
                      {"RentFund", 60},
                      {"FloorStr", 50},
                      {"Address", 120},
                      {"Billman", 60},
                      {"Broker", 60}});
}

void TDetailGrid::SetClientSet(TClientSet* set)
{
    bindColumns(set, {{"Code", 50},
                      {"DealType", 50},
                      {"RoomCalc", 60},
                      {"AreaCalc", 80},
                      {"PriceCalc", 80},
                      {"Place", 100},
                      {"State", 60},
                      {"ComeFrom", 65},
                      {"BillTime", 70},
                      {"Broker", 65},
                      {"Billman", 65}});
}

void TDetailGrid::SetShops(TShopSet* set)
{
    bindColumns(set, {{"Id", 50}, {"ShopName", 120}, {"Address", 200}, {"Tel", 180}, {"Manager", 80}});
}

void TDetailGrid::SetPlacards(TPlacardSet* set)
{
    bindColumns(set, {{"Types", 50}, {"Subject", 450}, {"Publisher", 50}, {"PubTime", 120}, {"CommentCount", 35}});
}

void TDetailGrid::SetComments(TCommentSet* set)
{
    bindColumns(set, {{"Content", 350}, {"Addman", 60}, {"AddTime", 120}});
}

void TDetailGrid::SetAutoWidth(bool on)
{
    // Turning it off leaves the columns at the widths they have; only later resizes stop changing
    // them.
    m_autoWidth = on;
    if (on)
        fitColumns();
}

void TDetailGrid::resizeEvent(QResizeEvent* event)
{
    TqxGridcx::resizeEvent(event);
    fitColumns();
}

// Weights are the MinWidth values, not the current widths, so repeated resizes do not add up
// rounding errors. It also means that a width the user dragged is replaced at the next fit.
void TDetailGrid::fitColumns()
{
    if (!m_autoWidth || !DataSet())
        return;
    QList<int> shown;
    int total = 0;
    for (int c = 0; c < m_columns.size(); ++c)
        if (m_columns[c].Visible) {
            shown << c;
            total += m_columns[c].MinWidth;
        }
    // Nothing to share out, and total is a divisor below.
    if (shown.isEmpty() || total <= 0)
        return;
    // Narrower than the columns need: they keep their own widths and scroll.
    const int room = std::max(viewport()->width(), total);
    int left = room;
    for (int i = 0; i < shown.size(); ++i) {
        const int c = shown[i];
        // Rounding down loses pixels, so the last column takes what is left. Minimum widths 50, 60
        // and 60 in a room of 200 give 58, 70 and 72. No share falls below its minimum, because
        // room is at least total.
        const int width = i + 1 == shown.size() ? left : m_columns[c].MinWidth * room / total;
        left -= width;
        // Setting a width syncs the whole header, so columns that already fit are skipped.
        if (m_columns[c].Width != width)
            SetColumnWidth(c, width);
    }
}
