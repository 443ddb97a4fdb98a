#pragma once
#include <QByteArray>
#include <QString>
#include <string_view>
#include <vector>

// A forward scanner over the UTF-8 text of one workbook part. It knows just
// what the parts of a spreadsheet use: elements with attributes, character
// data with the predefined and numeric entities, CDATA, comments and
// processing instructions. Names are local (a prefix is dropped). A
// document type declaration, a tag that does not close, an end tag that
// does not match its start or a document cut short is an error; an
// ampersand that starts no known entity stays as written. It reads many
// times faster than a general XML reader, which matters for sheets of many
// thousand rows.
class TXmlScanner {
public:
    enum Token { StartElement, EndElement, Characters, EndDocument, Invalid };

    explicit TXmlScanner(const QByteArray& utf8);

    // The next token; after EndDocument or Invalid it stays there.
    Token Next();
    Token Current() const { return m_token; }
    // Why the text is not well formed (Invalid).
    QString ErrorString() const { return m_error; }

    // The element's local name (start and end).
    std::string_view Name() const { return m_name; }
    bool IsStart(std::string_view name) const { return m_token == StartElement && m_name == name; }
    bool IsEnd(std::string_view name) const { return m_token == EndElement && m_name == name; }
    // The value of the start element's attribute of that local name, its
    // entities resolved; found tells whether it is there.
    QString Attribute(std::string_view name, bool* found = nullptr) const;
    // The raw attribute text, for values that hold no entities (numbers, refs).
    std::string_view RawAttribute(std::string_view name) const;

    // The character data as it stands in the text, when it needs no
    // resolving (no entity, no CR, no CDATA); false otherwise.
    bool PlainText(std::string_view* out) const;
    // Appends the character data (entities resolved, line ends as LF).
    void AppendText(QString& out) const;
    // The text of the current start element up to its end, child elements'
    // text included; the scanner stands on its end element afterwards.
    QString ReadElementText();
    // Skips to the end element of the current start element.
    void SkipCurrentElement();

private:
    Token fail(const char* reason);
    bool resolveInto(QString& out, std::string_view raw) const;
    Token startTag();

    const char* m_p;
    const char* m_end;
    QByteArray m_text;  // keeps the bytes alive
    Token m_token = Characters;
    std::string_view m_name;
    std::string_view m_raw;  // character data
    bool m_cdata = false;
    bool m_selfClosing = false;  // a pending end of <x/>
    struct Attr {
        std::string_view name;
        std::string_view value;
    };
    std::vector<Attr> m_attrs;
    std::vector<std::string_view> m_open;
    QString m_error;
};
