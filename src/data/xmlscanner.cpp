/*
 * Splits XML text into tokens one at a time, without building a tree or copying the text. Next
 * dispatches on the bytes at the read position and hands start tags to startTag; names, attribute
 * values and character data are kept as views into the scanner's own byte array. Entities and line
 * ends are resolved only when a caller asks for an attribute or text. The stack of open qualified
 * names checks nesting, and also tells ReadElementText and SkipCurrentElement where their element
 * ends. Attributes and character data belong to the current token, so they must be read before the
 * next call to Next.
 */
#include "data/xmlscanner.h"

#include <cstring>

namespace {
bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The equals sign is included so that the same test ends attribute names as well as element names.
bool endsName(char c)
{
    return isSpace(c) || c == '/' || c == '>' || c == '=';
}

// The local part of a qualified name.
std::string_view local(std::string_view name)
{
    const size_t colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// Needs a non-empty pattern, since what[0] is read. The search stops at the last place where the
// whole pattern still fits, so memcmp stays within the text.
const char* find(const char* from, const char* end, std::string_view what)
{
    if (size_t(end - from) < what.size())
        return nullptr;
    const char* last = end - what.size();
    for (const char* p = from; p <= last; ++p) {
        p = static_cast<const char*>(std::memchr(p, what[0], size_t(last - p) + 1));
        if (!p)
            return nullptr;
        if (std::memcmp(p, what.data(), what.size()) == 0)
            return p;
    }
    return nullptr;
}

void appendUtf8(QString& out, std::string_view s)
{
    if (!s.empty())
        out += QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// A numeric character reference's code point, or 0 when it is none.
char32_t codePoint(std::string_view digits)
{
    const bool hex = !digits.empty() && (digits[0] == 'x' || digits[0] == 'X');
    if (hex)
        digits.remove_prefix(1);
    // Eight digits at most keep v within 32 bits: even eight hex digits reach just 0xFFFFFFFF. For
    // "x41" the loop gives 4, then 4 * 16 + 1 = 65, the letter A.
    if (digits.empty() || digits.size() > 8)
        return 0;
    char32_t v = 0;
    for (char c : digits) {
        int d = -1;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        if (d < 0)
            return 0;
        v = v * (hex ? 16 : 10) + char32_t(d);
    }
    // Surrogates and values past the Unicode range count as no reference, so resolveInto leaves
    // them as written.
    if (v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF))
        return 0;
    return v;
}
}  // namespace

TXmlScanner::TXmlScanner(const QByteArray& utf8) : m_text(utf8)
{
    // Set in the body rather than an initializer list, because m_text is declared after both
    // pointers and must be built first.
    m_p = m_text.constData();
    m_end = m_p + m_text.size();
    if (m_text.startsWith("\xEF\xBB\xBF"))
        m_p += 3;
}

TXmlScanner::Token TXmlScanner::fail(const char* reason)
{
    m_error = QString::fromUtf8(reason);
    // Nothing after an error is scanned; together with the Invalid token this makes the error
    // final.
    m_p = m_end;
    return m_token = Invalid;
}

TXmlScanner::Token TXmlScanner::Next()
{
    if (m_token == EndDocument || m_token == Invalid)
        return m_token;
    m_attrs.clear();
    // A tag like <x/> yields two tokens. The start left its name on m_open and in m_name, so the
    // end needs only the pop and reports the same name.
    if (m_selfClosing) {
        m_selfClosing = false;
        m_open.pop_back();
        return m_token = EndElement;
    }
    for (;;) {
        if (m_p >= m_end) {
            // Running out of text is a proper end only when no element is still open.
            if (!m_open.empty())
                return fail("文件意外结束");
            return m_token = EndDocument;
        }
        if (*m_p != '<') {
            // Text runs up to the next tag, comment or CDATA section, so one element's text may
            // arrive as several Characters tokens.
            const char* lt = static_cast<const char*>(std::memchr(m_p, '<', size_t(m_end - m_p)));
            const char* stop = lt ? lt : m_end;
            m_raw = std::string_view(m_p, size_t(stop - m_p));
            m_cdata = false;
            m_p = stop;
            return m_token = Characters;
        }
        const size_t left = size_t(m_end - m_p);
        if (left >= 4 && std::memcmp(m_p, "<!--", 4) == 0) {
            const char* e = find(m_p + 4, m_end, "-->");
            if (!e)
                return fail("注释没有结束");
            m_p = e + 3;
            continue;
        }
        if (left >= 9 && std::memcmp(m_p, "<![CDATA[", 9) == 0) {
            const char* e = find(m_p + 9, m_end, "]]>");
            if (!e)
                return fail("CDATA 没有结束");
            m_raw = std::string_view(m_p + 9, size_t(e - m_p - 9));
            m_cdata = true;
            m_p = e + 3;
            return m_token = Characters;
        }
        // Must follow the comment and CDATA tests, which also begin with "<!"; whatever else does
        // is refused.
        if (left >= 2 && m_p[1] == '!')
            return fail("不读取文档类型声明");
        if (left >= 2 && m_p[1] == '?') {
            const char* e = find(m_p + 2, m_end, "?>");
            if (!e)
                return fail("处理指令没有结束");
            m_p = e + 2;
            continue;
        }
        if (left >= 2 && m_p[1] == '/') {
            const char* gt = static_cast<const char*>(std::memchr(m_p, '>', left));
            if (!gt)
                return fail("结束标记没有结束");
            std::string_view name(m_p + 2, size_t(gt - m_p - 2));
            while (!name.empty() && isSpace(name.back()))
                name.remove_suffix(1);
            // The full name with its prefix is compared here, although callers are given only the
            // local part.
            if (m_open.empty() || m_open.back() != name)
                return fail("结束标记与开始标记不符");
            m_open.pop_back();
            m_name = local(name);
            m_p = gt + 1;
            return m_token = EndElement;
        }
        return startTag();
    }
}

TXmlScanner::Token TXmlScanner::startTag()
{
    const char* p = m_p + 1;
    const char* nameStart = p;
    while (p < m_end && !endsName(*p))
        ++p;
    // Reaching the end of the text inside the name means the tag was cut off.
    if (p == nameStart || p >= m_end)
        return fail("标记不完整");
    const std::string_view qname(nameStart, size_t(p - nameStart));
    for (;;) {
        while (p < m_end && isSpace(*p))
            ++p;
        if (p >= m_end)
            return fail("标记不完整");
        if (*p == '>') {
            ++p;
            break;
        }
        if (*p == '/') {
            if (p + 1 >= m_end || p[1] != '>')
                return fail("标记不完整");
            p += 2;
            // Next delivers the matching EndElement on its following call, before it reads further
            // text.
            m_selfClosing = true;
            break;
        }
        const char* an = p;
        while (p < m_end && !endsName(*p))
            ++p;
        const std::string_view attrName(an, size_t(p - an));
        while (p < m_end && isSpace(*p))
            ++p;
        if (attrName.empty() || p >= m_end || *p != '=')
            return fail("属性不完整");
        ++p;
        while (p < m_end && isSpace(*p))
            ++p;
        if (p >= m_end || (*p != '"' && *p != '\''))
            return fail("属性值没有引号");
        const char quote = *p++;
        // Searching for the same quote character lets a value contain '>', '/' or the other kind
        // of quote.
        const char* close = static_cast<const char*>(std::memchr(p, quote, size_t(m_end - p)));
        if (!close)
            return fail("属性值没有结束");
        m_attrs.push_back({local(attrName), std::string_view(p, size_t(close - p))});
        p = close + 1;
    }
    m_open.push_back(qname);
    m_name = local(qname);
    m_p = p;
    return m_token = StartElement;
}

// Unchanged stretches are copied in one go: from marks the first byte not yet appended. For
// "a&lt;b", i is 1 and semi is 4, so "a" and '<' are appended, from becomes 5 and the last append
// adds "b". The cuts fall at ASCII characters, so no multi-byte UTF-8 sequence is split.
bool TXmlScanner::resolveInto(QString& out, std::string_view raw) const
{
    // Line ends read as LF, as XML has them.
    size_t from = 0;
    for (size_t i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c == '\r') {
            appendUtf8(out, raw.substr(from, i - from));
            out += QLatin1Char('\n');
            // CR LF counts as one line end; a lone CR becomes an LF too.
            if (i + 1 < raw.size() && raw[i + 1] == '\n')
                ++i;
            from = i + 1;
        } else if (c == '&') {
            const size_t semi = raw.find(';', i);
            if (semi == std::string_view::npos || semi - i > 12)
                continue;  // a bare ampersand stays as it is
            const std::string_view ent = raw.substr(i + 1, semi - i - 1);
            QChar one;
            char32_t cp = 0;
            if (ent == "lt")
                one = QLatin1Char('<');
            else if (ent == "gt")
                one = QLatin1Char('>');
            else if (ent == "amp")
                one = QLatin1Char('&');
            else if (ent == "quot")
                one = QLatin1Char('"');
            else if (ent == "apos")
                one = QLatin1Char('\'');
            else if (!ent.empty() && ent[0] == '#')
                cp = codePoint(ent.substr(1));
            // A null one together with a zero cp means nothing was recognized; from stays put, so
            // the text goes out with the next stretch.
            if (one.isNull() && cp == 0)
                continue;  // unknown: kept as written
            appendUtf8(out, raw.substr(from, i - from));
            if (!one.isNull())
                out += one;
            else
                out += QString::fromUcs4(&cp, 1);
            i = semi;
            from = semi + 1;
        }
    }
    appendUtf8(out, raw.substr(from));
    return true;
}

QString TXmlScanner::Attribute(std::string_view name, bool* found) const
{
    // Should two attributes share a local name, the first in the tag wins.
    for (const Attr& a : m_attrs)
        if (a.name == name) {
            if (found)
                *found = true;
            QString out;
            resolveInto(out, a.value);
            return out;
        }
    if (found)
        *found = false;
    return {};
}

std::string_view TXmlScanner::RawAttribute(std::string_view name) const
{
    for (const Attr& a : m_attrs)
        if (a.name == name)
            return a.value;
    // A missing attribute and an empty one both give an empty view; Attribute with found can tell
    // them apart.
    return {};
}

bool TXmlScanner::PlainText(std::string_view* out) const
{
    // When this returns false, out is left untouched and AppendText can supply the text instead.
    if (m_token != Characters || m_cdata || m_raw.find_first_of("&\r") != std::string_view::npos)
        return false;
    *out = m_raw;
    return true;
}

void TXmlScanner::AppendText(QString& out) const
{
    if (m_token != Characters)
        return;
    // Entities have no meaning in CDATA, so "&lt;" there stays four characters.
    if (m_cdata)
        appendUtf8(out, m_raw);
    else
        resolveInto(out, m_raw);
}

QString TXmlScanner::ReadElementText()
{
    QString out;
    if (m_token != StartElement)
        return out;
    // The depth already counts this element. At depth 3, a child's end brings the stack back to 3,
    // and only the element's own end brings it to 2. On an error the text gathered so far is
    // returned, so Current must be checked for Invalid.
    const size_t depth = m_open.size();
    while (Next() != EndDocument && m_token != Invalid) {
        if (m_token == Characters)
            AppendText(out);
        else if (m_token == EndElement && m_open.size() < depth)
            break;
    }
    return out;
}

void TXmlScanner::SkipCurrentElement()
{
    if (m_token != StartElement)
        return;
    // Uses the same depth test as ReadElementText, so nested elements of the same name do not end
    // the skip early.
    const size_t depth = m_open.size();
    while (Next() != EndDocument && m_token != Invalid)
        if (m_token == EndElement && m_open.size() < depth)
            break;
}
