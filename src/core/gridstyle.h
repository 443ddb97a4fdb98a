#pragma once
#include <QList>
#include <QString>

// One column of a list grid: the field it shows, its caption, its width in
// pixels and whether it is shown.
struct TGridColumn {
    QString FieldName;
    QString Caption;
    int Width = 64;
    bool Visible = true;
    int MinWidth = 0;  // the user cannot make it narrower
};
using TGridColumns = QList<TGridColumn>;

// The stored grid style: one "FieldName=<True|False><width>" line per
// column, CR LF between lines, in column order; kept per key in syscols.
class TGridStyle {
public:
    // Widths above this are taken as garbage rather than applied.
    static constexpr int MaxWidth = 10000;

    static QString Build(const TGridColumns& columns);

    // Applies a style to columns in their default state. Each column whose
    // line reads cleanly takes its visibility and width; a line that does
    // not read keeps that column's defaults; lines naming no column are
    // skipped. Listed columns come first in line order, the others follow
    // in their previous order. hideUnlisted (the detail grids): with a
    // non-empty text, columns the text does not name start hidden, unless
    // nothing in the text applies at all.
    static void Apply(TGridColumns& columns, const QString& text, bool hideUnlisted = false);

    // Reads one line's value ("True120"); false when the width is no number.
    static bool ParseValue(const QString& value, bool* visible, int* width);

    // The text stored under a key; empty when there is none.
    static QString Load(int key);
    // Inserts or updates the key's row; true when one row was written.
    static bool Store(int key, const QString& text);
};
