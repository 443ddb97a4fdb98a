/*
 * Compiles report expressions into Node trees and evaluates them against a Context. Lexer hands
 * Parser one token at a time, and Parser builds the tree by recursive descent, asking the Names
 * callbacks about each variable, data set and field as it goes. Evaluation therefore looks up no
 * names: it works with the stored constants and indexes. TCompiledText does this for text with
 * bracketed expressions in it, keeping literals and trees as parts in order and joining their
 * results. Syntax errors travel as ParseError and end in Compile, whereas unknown names are only
 * reported and yield an empty value.
 */
#include "reports/engine/reportexpr.h"

#include <cmath>

#include "reports/engine/valueformat.h"

namespace ReportExpr {
namespace {
// Carries no position or message; Compile answers it with the whole source text as the error.
struct ParseError {};

// Deep nesting is refused rather than allowed to exhaust the stack.
constexpr int kMaxDepth = 64;

// number is set for Number and punct for Punct, while text holds the content of the String, Ident
// and Quoted kinds, without quotes.
struct Token {
    enum Kind { End, Number, String, Ident, Quoted, Punct } kind = End;
    QString text;
    double number = 0;
    QChar punct;
};

class Lexer {
public:
    // Reads the first token at once, so peek() works from the start and the constructor itself can
    // throw ParseError.
    explicit Lexer(const QString& s) : m_s(s) { advance(); }
    const Token& peek() const { return m_tok; }
    Token take()
    {
        // Copied before advancing, because advance() overwrites m_tok.
        Token t = m_tok;
        advance();
        return t;
    }
    // The character right after the current token, before any space.
    bool dotFollows() const { return m_tok.kind == Token::Punct && m_tok.punct == QLatin1Char('.'); }

private:
    void advance()
    {
        while (m_i < m_s.size() && m_s[m_i].isSpace())
            ++m_i;
        // Resetting leaves an End token if nothing remains, so reading past the end goes on giving
        // End.
        m_tok = Token();
        if (m_i >= m_s.size())
            return;
        const QChar c = m_s[m_i];
        if (c.isDigit()) {
            qsizetype j = m_i;
            // Digits and dots are gathered freely and the conversion judges them, so 1.5 passes
            // and 1.2.3 is an error. A sign is not part of the number; unary() handles it.
            while (j < m_s.size() && (m_s[j].isDigit() || m_s[j] == QLatin1Char('.')))
                ++j;
            bool ok = false;
            m_tok.kind = Token::Number;
            m_tok.number = m_s.mid(m_i, j - m_i).toDouble(&ok);
            if (!ok)
                throw ParseError();
            m_i = j;
            return;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            QString out;
            qsizetype j = m_i + 1;
            for (;;) {
                if (j >= m_s.size())
                    throw ParseError();
                if (m_s[j] == c) {
                    // A doubled quote stands for one quote character: 'it''s' reads as it's.
                    // Reaching the end before the closing quote is an error.
                    if (j + 1 < m_s.size() && m_s[j + 1] == c) {
                        out += c;
                        j += 2;
                        continue;
                    }
                    break;
                }
                out += m_s[j++];
            }
            // Single quotes make a text value, double quotes a name that is only accepted after a
            // dot, as in Orders."Unit price".
            m_tok.kind = c == QLatin1Char('\'') ? Token::String : Token::Quoted;
            m_tok.text = out;
            m_i = j + 1;
            return;
        }
        // isLetter() covers every script, so Chinese names need no quotes.
        if (c.isLetter() || c == QLatin1Char('_')) {
            qsizetype j = m_i;
            while (j < m_s.size() && (m_s[j].isLetterOrNumber() || m_s[j] == QLatin1Char('_')))
                ++j;
            m_tok.kind = Token::Ident;
            m_tok.text = m_s.mid(m_i, j - m_i);
            m_i = j;
            return;
        }
        if (QStringLiteral("+-*/(),.").contains(c)) {
            m_tok.kind = Token::Punct;
            m_tok.punct = c;
            ++m_i;
            return;
        }
        throw ParseError();
    }

    QString m_s;
    qsizetype m_i = 0;
    Token m_tok;
};

struct BuiltinName {
    const char* name;
    Builtin builtin;
};
// Looked up without regard to case, and only after the variables, so a variable of the same name
// hides the built-in one.
const BuiltinName kBuiltins[] = {{"Page", Builtin::Page},
                                 {"TotalPages", Builtin::TotalPages},
                                 {"Date", Builtin::Date},
                                 {"Time", Builtin::Time},
                                 {"Line", Builtin::Line}};

struct AggregateName {
    const char* name;
    Aggregate aggregate;
};
const AggregateName kAggregates[] = {{"SUM", Aggregate::Sum},
                                     {"COUNT", Aggregate::Count},
                                     {"AVG", Aggregate::Avg},
                                     {"MIN", Aggregate::Min},
                                     {"MAX", Aggregate::Max}};

std::unique_ptr<Node> constant(const QVariant& v)
{
    auto n = std::make_unique<Node>();
    n->kind = Node::Constant;
    n->value = v;
    return n;
}

// Searches depth first, left before right, and returns -1 if there is no field. The first field
// thus decides which data set an aggregate runs over: SUM(A.x * B.y) goes through the rows of A.
int firstDataSet(const Node& n)
{
    if (n.kind == Node::Field)
        return n.dataSet;
    for (const Node* child : {n.a.get(), n.b.get()})
        if (child)
            if (const int ds = firstDataSet(*child); ds >= 0)
                return ds;
    return -1;
}

class Parser {
public:
    Parser(const QString& s, const Names& names) : m_lex(s), m_names(names) {}

    std::unique_ptr<Node> parseAll()
    {
        // Whatever follows a complete expression is an error, so 1 2 is refused rather than read
        // as 1.
        auto n = additive(0);
        if (m_lex.peek().kind != Token::End)
            throw ParseError();
        return n;
    }

private:
    bool punct(char c) const { return m_lex.peek().kind == Token::Punct && m_lex.peek().punct == QLatin1Char(c); }
    void expect(char c)
    {
        if (!punct(c))
            throw ParseError();
        m_lex.take();
    }

    std::unique_ptr<Node> binary(char op, std::unique_ptr<Node> a, std::unique_ptr<Node> b)
    {
        auto n = std::make_unique<Node>();
        n->kind = Node::Binary;
        n->op = op;
        n->a = std::move(a);
        n->b = std::move(b);
        return n;
    }

    // The loop makes equal operators group from the left: 10 - 4 - 3 is (10 - 4) - 3 = 3. Operands
    // come from multiplicative(), so 2 + 3 * 4 is 14.
    std::unique_ptr<Node> additive(int depth)
    {
        auto n = multiplicative(depth);
        while (punct('+') || punct('-')) {
            // Taken in a statement of its own so that the operator is consumed before the right
            // operand is parsed.
            const char op = char(m_lex.take().punct.unicode());
            n = binary(op, std::move(n), multiplicative(depth));
        }
        return n;
    }

    std::unique_ptr<Node> multiplicative(int depth)
    {
        auto n = unary(depth);
        while (punct('*') || punct('/')) {
            const char op = char(m_lex.take().punct.unicode());
            n = binary(op, std::move(n), unary(depth));
        }
        return n;
    }

    std::unique_ptr<Node> unary(int depth)
    {
        // Parentheses, aggregate arguments and repeated minus signs each add one to depth, and all
        // of them come back through here, so this one test is enough.
        if (depth > kMaxDepth)
            throw ParseError();
        if (punct('-')) {
            m_lex.take();
            auto n = std::make_unique<Node>();
            n->kind = Node::Negate;
            // Binds tighter than * and /, so -2 * 3 is (-2) * 3, and --5 nests two Negate nodes.
            n->a = unary(depth + 1);
            return n;
        }
        return primary(depth);
    }

    std::unique_ptr<Node> primary(int depth)
    {
        const Token t = m_lex.take();
        switch (t.kind) {
        case Token::Number:
            return constant(t.number);
        case Token::String:
            return constant(t.text);
        case Token::Punct:
            if (t.punct == QLatin1Char('(')) {
                auto n = additive(depth + 1);
                expect(')');
                return n;
            }
            throw ParseError();
        case Token::Ident:
            return named(t.text, depth);
        // Covers an empty expression, a missing operand at the end and a double-quoted name
        // without a data set before it.
        default:
            throw ParseError();
        }
    }

    // The token after the name decides: a parenthesis makes it an aggregate, a dot a field,
    // anything else a variable or built-in.
    std::unique_ptr<Node> named(const QString& name, int depth)
    {
        if (punct('(')) {
            m_lex.take();
            for (const AggregateName& a : kAggregates)
                if (name.compare(QLatin1String(a.name), Qt::CaseInsensitive) == 0)
                    return aggregate(a.aggregate, depth);
            throw ParseError();
        }
        // The name is already taken, so this tests the token after it. Spaces are skipped between
        // tokens, so Orders . Total works like Orders.Total.
        if (m_lex.dotFollows()) {
            m_lex.take();
            const Token f = m_lex.take();
            if (f.kind != Token::Quoted && f.kind != Token::Ident)
                throw ParseError();
            return field(name, f.text);
        }
        QVariant v;
        // The value is stored in the tree at compile time; a later change of the variable shows
        // only after compiling again.
        if (m_names.variable && m_names.variable(name, &v))
            return constant(v);
        for (const BuiltinName& b : kBuiltins) {
            if (name.compare(QLatin1String(b.name), Qt::CaseInsensitive) == 0) {
                auto n = std::make_unique<Node>();
                n->kind = Node::Builtin;
                n->builtin = b.builtin;
                return n;
            }
        }
        // Reported but not fatal: the name counts as an invalid value, so the rest of the
        // expression still works.
        missing(name);
        return constant(QVariant());
    }

    std::unique_ptr<Node> field(const QString& dataSetName, const QString& fieldName)
    {
        const int ds = m_names.dataSet ? m_names.dataSet(dataSetName) : -1;
        if (ds < 0) {
            missing(dataSetName);
            return constant(QVariant());
        }
        QVariant c;
        bool isConstant = false;
        const int f = m_names.field ? m_names.field(ds, fieldName, &c, &isConstant) : -1;
        // Tested before the index, since a field answered with a constant value needs no valid
        // index.
        if (isConstant)
            return constant(c);
        if (f < 0) {
            missing(dataSetName + QStringLiteral(".\"") + fieldName + QLatin1Char('"'));
            return constant(QVariant());
        }
        auto n = std::make_unique<Node>();
        n->kind = Node::Field;
        n->dataSet = ds;
        n->field = f;
        return n;
    }

    // The opening parenthesis is already consumed. COUNT takes just the name of a data set and
    // leaves a empty, which Evaluate relies on; the others take an expression.
    std::unique_ptr<Node> aggregate(Aggregate a, int depth)
    {
        auto n = std::make_unique<Node>();
        n->kind = Node::Aggregate;
        n->aggregate = a;
        if (a == Aggregate::Count) {
            const Token t = m_lex.take();
            if (t.kind != Token::Ident)
                throw ParseError();
            n->dataSet = m_names.dataSet ? m_names.dataSet(t.text) : -1;
            if (n->dataSet < 0)
                missing(t.text);
        } else {
            n->a = additive(depth + 1);
            // An aggregate inside another is refused, as the inner one would start a loop over
            // rows within the outer loop.
            if (UsesAggregate(*n->a))
                throw ParseError();
            n->dataSet = firstDataSet(*n->a);
        }
        // Checked before the data set, so a missing parenthesis is an error even if the name is
        // unknown. An argument without any field, as in SUM(1), has no rows to run over and gives
        // an invalid constant.
        expect(')');
        if (n->dataSet < 0)
            return constant(QVariant());
        return n;
    }

    void missing(const QString& what)
    {
        if (m_names.missing)
            m_names.missing(what);
    }

    Lexer m_lex;
    // Held by reference, so names must outlive the parser; Compile uses the parser as a temporary,
    // which keeps to that.
    const Names& m_names;
};

QVariant arithmetic(char op, const QVariant& a, const QVariant& b)
{
    double x = 0, y = 0;
    const bool nx = ValueFormat::ToNumber(a, &x);
    const bool ny = ValueFormat::ToNumber(b, &y);
    const bool isText = a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString;
    // Plus joins as text if either side is a string or cannot be read as a number, so '3' + 4
    // gives 34 and not 7. Two invalid values are not joined, so that missing data does not turn
    // into an empty string.
    if (op == '+' && (isText || !nx || !ny) && (a.isValid() || b.isValid()))
        return ValueFormat::Text(a) + ValueFormat::Text(b);
    if (!nx || !ny)
        return {};
    switch (op) {
    case '+':
        return x + y;
    case '-':
        return x - y;
    case '*':
        return x * y;
    case '/':
        // Dividing by zero gives an invalid value instead of infinity.
        return y == 0 ? QVariant() : QVariant(x / y);
    }
    return {};
}

// Splits "a[b]c" into literal and bracketed parts; quotes inside brackets
// may hold ']'. An unclosed '[' is literal text.
struct RawPart {
    QString text;
    bool expr;
};
// For example, No. [A.x]/[B] gives the literal No. with its space, the expression A.x, the literal
// / and the expression B. Empty literals are not stored, but [] gives an empty expression.
std::vector<RawPart> split(const QString& text)
{
    std::vector<RawPart> out;
    QString literal;
    qsizetype i = 0;
    while (i < text.size()) {
        if (text[i] != QLatin1Char('[')) {
            literal += text[i++];
            continue;
        }
        qsizetype j = i + 1;
        QChar quote;
        bool closed = false;
        for (; j < text.size(); ++j) {
            const QChar c = text[j];
            // Inside quotes only the same quote character counts. A doubled quote closes and
            // reopens at once, so it needs no case of its own.
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
            } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
                quote = c;
            } else if (c == QLatin1Char(']')) {
                closed = true;
                break;
            }
        }
        // A quote left open hides the closing bracket and also ends here: everything from the
        // bracket on becomes literal text.
        if (!closed) {
            literal += text.mid(i);
            break;
        }
        if (!literal.isEmpty())
            out.push_back({literal, false});
        literal.clear();
        out.push_back({text.mid(i + 1, j - i - 1), true});
        i = j + 1;
    }
    if (!literal.isEmpty())
        out.push_back({literal, false});
    return out;
}
}  // namespace

std::unique_ptr<Node> Compile(const QString& source, const Names& names, QString* error)
{
    if (error)
        error->clear();
    try {
        // The parser is built inside the try because its lexer already reads the first token and
        // may throw.
        return Parser(source, names).parseAll();
    } catch (const ParseError&) {
        if (error)
            *error = source;
        return nullptr;
    }
}

QVariant Evaluate(const Node& n, Context& ctx)
{
    switch (n.kind) {
    case Node::Constant:
        return n.value;
    case Node::Field:
        return ctx.FieldValue(n.dataSet, n.field);
    case Node::Builtin:
        return ctx.BuiltinValue(n.builtin);
    case Node::Negate: {
        double v = 0;
        // A value that is not a number has no negative and gives an invalid result.
        return ValueFormat::ToNumber(Evaluate(*n.a, ctx), &v) ? QVariant(-v) : QVariant();
    }
    case Node::Binary:
        return arithmetic(n.op, Evaluate(*n.a, ctx), Evaluate(*n.b, ctx));
    case Node::Aggregate: {
        // count takes in every row, numbers only those whose value is numeric. If three rows give
        // 4, a non-number and 10, the sum is 14 and the average 14 / 2 = 7.
        double sum = 0, best = 0;
        int count = 0, numbers = 0;
        // The argument reads its fields through the same ctx, so ForEachRow has to make each row
        // current before it calls back.
        ctx.ForEachRow(n.dataSet, [&] {
            ++count;
            if (!n.a)
                return;
            double v = 0;
            if (!ValueFormat::ToNumber(Evaluate(*n.a, ctx), &v))
                return;
            // The first number is taken as it is; compared with the starting 0, the minimum of 5
            // and 8 would come out as 0.
            if (numbers == 0 || (n.aggregate == Aggregate::Min ? v < best : v > best))
                best = v;
            sum += v;
            ++numbers;
        });
        switch (n.aggregate) {
        case Aggregate::Count:
            return count;
        case Aggregate::Sum:
            // Without any numbers the sum is 0, whereas average, minimum and maximum are invalid.
            return sum;
        case Aggregate::Avg:
            return numbers ? QVariant(sum / numbers) : QVariant();
        case Aggregate::Min:
        case Aggregate::Max:
            return numbers ? QVariant(best) : QVariant();
        }
        return {};
    }
    }
    return {};
}

// Looks through the whole tree, the arguments of aggregates included.
bool Uses(const Node& n, Builtin b)
{
    if (n.kind == Node::Builtin && n.builtin == b)
        return true;
    return (n.a && Uses(*n.a, b)) || (n.b && Uses(*n.b, b));
}

bool UsesAggregate(const Node& n)
{
    return n.kind == Node::Aggregate || (n.a && UsesAggregate(*n.a)) || (n.b && UsesAggregate(*n.b));
}

void TCompiledText::Compile(const QString& text, const Names& names)
{
    // The object can be compiled again with other text; nothing of the old parts remains.
    m_parts.clear();
    for (const RawPart& raw : split(text)) {
        Part p;
        if (!raw.expr) {
            p.literal = raw.text;
        } else {
            QString error;
            std::unique_ptr<Node> node = ReportExpr::Compile(raw.text, names, &error);
            if (!node) {
                // A part that does not parse is reported in its brackets and dropped, while the
                // parts around it are kept.
                if (names.missing)
                    names.missing(QLatin1Char('[') + raw.text + QLatin1Char(']'));
                continue;
            }
            // True only if the brackets hold nothing but the total page count; within a larger
            // expression it is evaluated like any other built-in.
            p.totalPages = node->kind == Node::Builtin && node->builtin == Builtin::TotalPages;
            p.expr = std::move(node);
        }
        m_parts.push_back(std::move(p));
    }
}

QString TCompiledText::Evaluate(Context& ctx, const std::function<QString(const QVariant&)>& format) const
{
    QString out;
    for (const Part& p : m_parts) {
        if (!p.expr)
            out += p.literal;
        else if (p.totalPages)
            out += QChar(Marker);
        else if (p.expr->kind == Node::Constant)
            out += format(p.expr->value);
        else
            out += format(ReportExpr::Evaluate(*p.expr, ctx));
    }
    return out;
}

// Variables and unknown names were stored as constants, so they count as constant here, and so
// does text without expressions. 1 + 2 does not, since operators are kept as nodes and not worked
// out beforehand.
bool TCompiledText::IsConstant() const
{
    for (const Part& p : m_parts)
        if (p.expr && p.expr->kind != Node::Constant)
            return false;
    return true;
}

bool TCompiledText::Uses(Builtin b) const
{
    for (const Part& p : m_parts)
        if (p.expr && ReportExpr::Uses(*p.expr, b))
            return true;
    return false;
}

QVariant TCompiledText::EvaluateSingle(Context& ctx) const
{
    // Returns the raw value, without turning it into text. The test also guards m_parts[0], as the
    // list may be empty.
    return IsSingleExpression() ? ReportExpr::Evaluate(*m_parts[0].expr, ctx) : QVariant();
}

// Returns the sources without their brackets, in order and with repeats. Nothing is compiled, so
// an expression with a syntax error is listed too.
QStringList Expressions(const QString& text)
{
    QStringList out;
    for (const RawPart& p : split(text))
        if (p.expr)
            out << p.text;
    return out;
}
}  // namespace ReportExpr
