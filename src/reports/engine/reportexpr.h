#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

// Expressions in report texts: the parts in square brackets of
// "编号: [d0."Code"]  共[COUNT(d0)]套". An expression is a data-set field
// (d0."Code" or d0.Code), a name (a report variable such as u_Company, or
// Page, TotalPages, Date, Time, Line), an aggregate over a data set
// (SUM, AVG, MIN, MAX of an expression; COUNT of a data set), a number, a
// 'text', or + - * / of those (+ joins texts).
namespace ReportExpr {
enum class Builtin { Page, TotalPages, Date, Time, Line };
enum class Aggregate { Sum, Count, Avg, Min, Max };

struct Node {
    enum Kind { Constant, Field, Builtin, Aggregate, Binary, Negate } kind = Constant;
    QVariant value;    // Constant
    int dataSet = -1;  // Field, Aggregate
    int field = -1;    // Field
    ReportExpr::Builtin builtin = ReportExpr::Builtin::Page;
    ReportExpr::Aggregate aggregate = ReportExpr::Aggregate::Sum;
    char op = 0;
    std::unique_ptr<Node> a, b;  // operands; an aggregate's argument in a
};

// What names mean while compiling.
struct Names {
    // A data set by name, compared without case: its index, or -1.
    std::function<int(const QString& name)> dataSet;
    // A field of a data set: its index, or -1; may answer with a constant
    // for a field it does not have (the user data set).
    std::function<int(int dataSet, const QString& field, QVariant* constant, bool* isConstant)> field;
    // A report variable: true and its value when there is one.
    std::function<bool(const QString& name, QVariant* value)> variable;
    // Told every name that means nothing and every expression that does not read.
    std::function<void(const QString& what)> missing;
};

// Values while printing.
class Context {
public:
    virtual ~Context() = default;
    virtual QVariant FieldValue(int dataSet, int field) = 0;
    virtual QVariant BuiltinValue(Builtin b) = 0;
    // The rows in scope of the data set, each made current while fn runs.
    virtual void ForEachRow(int dataSet, const std::function<void()>& fn) = 0;
};

std::unique_ptr<Node> Compile(const QString& source, const Names& names, QString* error);
QVariant Evaluate(const Node& node, Context& ctx);
bool Uses(const Node& node, Builtin b);
bool UsesAggregate(const Node& node);

// Text with bracketed expressions.
class TCompiledText {
public:
    void Compile(const QString& text, const Names& names);
    // The parts, each expression's value through format(value).
    QString Evaluate(Context& ctx, const std::function<QString(const QVariant&)>& format) const;
    bool IsConstant() const;
    bool Uses(Builtin b) const;
    // The text is exactly one expression: its value, unformatted.
    bool IsSingleExpression() const { return m_parts.size() == 1 && m_parts[0].expr; }
    QVariant EvaluateSingle(Context& ctx) const;
    // A bare [TotalPages] part, printed as Marker until the count is known.
    static constexpr char16_t Marker = 0xE000;

private:
    struct Part {
        QString literal;
        std::shared_ptr<Node> expr;
        bool totalPages = false;  // the bare [TotalPages]
    };
    std::vector<Part> m_parts;
};

// The expressions of a text, with their brackets removed ("a[b]c[d]" -> b, d).
QStringList Expressions(const QString& text);
}  // namespace ReportExpr
