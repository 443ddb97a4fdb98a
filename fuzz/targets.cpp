/*
 * Drives the program's parsers with arbitrary bytes and checks what must hold whatever the input
 * is. A target turns the bytes into a QByteArray or, read as UTF-8, a QString, and runs the
 * parser; several write the parsed value out and parse it again, since the two must agree. A
 * broken rule ends in qFatal, which aborts the process, while input refused in the agreed way
 * returns 0 like accepted input. The targets share no changing state.
 */
#include "targets.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include "core/connectionstring.h"
#include "core/errors.h"
#include "core/gridstyle.h"
#include "core/inifile.h"
#include "core/money.h"
#include "core/sqldialect.h"
#include "data/doc.h"
#include "data/schema.h"
#include "imaging/photodecoder.h"
#include "maintenance/upgradescript.h"
#include "operations/sn.h"
#include "tools/inputmethods.h"

namespace FuzzTargets {

int IniFile(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    ::IniFile a;
    a.parse(bytes);
    // After one write the form is stable, and every key reads back the same.
    const QByteArray once = a.toBytes();
    ::IniFile b;
    b.parse(once);
    if (b.toBytes() != once)
        qFatal("INI text not stable after one round");
    // The byte comparison alone would miss a value that the first write altered and the second
    // then kept.
    for (const QString& s : a.sections())
        for (const QString& k : a.keys(s))
            if (a.readRaw(s, k) != b.readRaw(s, k))
                qFatal("INI value changed in a round trip");
    // The results are dropped: whatever text the input put under these two keys, the typed reads
    // only have to return.
    a.readInteger(QStringLiteral("db"), QStringLiteral("providerIdx"), 1);
    a.readBool(QStringLiteral("db"), QStringLiteral("defaultCon"), true);
    return 0;
}

int ConnectionString(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const ::ConnectionString a(text);
    const ::ConnectionString b(a.toString());
    // Compares the second writing with the first, not with the input, so a parser that tidies the
    // text passes if the tidied form stays put.
    if (b.toString() != a.toString())
        qFatal("connection string not stable after one round");
    return 0;
}

int SqlScript(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (const QString& st : Schema::SplitScript(text)) {
        for (Engine e : {Engine::SQLite, Engine::PostgreSQL}) {
            const QString sql = SqlDialect::Rewrite(Schema::TranslateDdl(st, e), e);
            // A rewritten statement is already in the engine's form.
            if (SqlDialect::Rewrite(sql, e) != sql)
                qFatal("rewriting a rewritten statement changed it");
            QStringList names;
            SqlDialect::Positional(sql, &names);
        }
    }
    return 0;
}

int NumberingRule(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // The first NUL splits the input: "ab", NUL, "cd" gives the rule ab and the last code cd.
    // Without a NUL the whole input is the rule and the last code is a null string.
    const qsizetype nul = bytes.indexOf('\0');
    const QString rule = QString::fromUtf8(nul < 0 ? bytes : bytes.left(nul));
    const QString last = nul < 0 ? QString() : QString::fromUtf8(bytes.mid(nul + 1));
    TSN sn;
    try {
        sn.Parse(rule);
    } catch (const AgencyError&) {
        return 0;  // a clear message is the expected outcome of a bad rule
    }
    TSN again;
    // This parse has no try around it: a rule text that the parser itself refuses would throw out
    // of the target.
    again.Parse(sn.RuleText());
    if (again.Prefix != sn.Prefix || again.Digits != sn.Digits || again.Suffix != sn.Suffix)
        qFatal("numbering rule does not survive its own text");
    // The last code comes from the input as well, so a refusal here is a normal outcome; when
    // NextCode throws, LikePattern is not run.
    try {
        sn.NextCode(rule, last);
        sn.LikePattern(rule);
    } catch (const AgencyError&) {
    }
    return 0;
}

int MoneyText(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    Money m;
    if (!Money::TryParse(text, &m))
        return 0;
    Money back;
    // Four decimals must carry the whole value: 1.5 is written as 1.5000 and has to parse back
    // equal.
    if (!Money::TryParse(m.Format(QStringLiteral("0.0000")), &back) || !(back == m))
        qFatal("money does not survive its own text");
    for (const char* p : {",0.00", "#.0000", "#.00", "#"})
        m.Format(QString::fromLatin1(p));
    return 0;
}

int Photo(const uint8_t* data, size_t size)
{
    // The first byte is needed for the format; with no bytes, data[0] would read past the input
    // and size - 1 would wrap round.
    if (size == 0)
        return 0;
    static const char* const exts[] = {".jpg", ".bmp", ".ico"};
    const QString ext = QString::fromLatin1(exts[data[0] % 3]);
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    const QSize tile(120, 100);
    QString error;
    PhotoDecoder::Info info;
    const QImage full = PhotoDecoder::Decode(bytes, ext, &error, &info);
    if (full.isNull() ? error.isEmpty() : full.width() <= 0 || full.height() <= 0)
        qFatal("picture neither decoded nor refused with a reason");
    // Multiplied in 64 bits: 70000 by 70000 is 4,900,000,000, more than a 32-bit int holds.
    if (!full.isNull() && qint64(full.width()) * full.height() > PhotoDecoder::MaxPixels)
        qFatal("decoded picture exceeds the pixel cap");
    // Otherwise a reason left by Decode could pass for one given by Thumbnail.
    error.clear();
    const QImage thumb = PhotoDecoder::Thumbnail(bytes, ext, tile, &error, &info);
    // The expected size is worked out from info.sourceSize. expandedTo keeps each side at one
    // pixel or more: a 12000 by 10 strip scaled to the tile's width of 120 would be only 0.1 high.
    if (thumb.isNull()) {
        if (error.isEmpty())
            qFatal("thumbnail refused without a reason");
    } else if (thumb.size() != PhotoDecoder::FitRect(info.sourceSize, tile).size().expandedTo(QSize(1, 1))) {
        qFatal("thumbnail does not have the fitted size");
    }
    return 0;
}

int GridStyle(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const TGridColumns defaults{{"Code", "编号", 120, true},
                                {"Note", "备注", 200, true},
                                {"Price", "单价", 64, true},
                                {"BillTime", "日期", 130, true},
                                {"ShopName", "门店", 80, true}};
    for (bool hideUnlisted : {false, true}) {
        TGridColumns cols = defaults;
        TGridStyle::Apply(cols, text, hideUnlisted);
        // Every column stays, once, with a width it can show.
        if (cols.size() != defaults.size())
            qFatal("grid style lost or added columns");
        // With the counts equal, finding each default name exactly once proves the result is a
        // reordering of the same columns.
        for (const TGridColumn& d : defaults) {
            int seen = 0;
            for (const TGridColumn& c : cols)
                if (c.FieldName == d.FieldName)
                    ++seen;
            if (seen != 1)
                qFatal("grid style duplicated or dropped a column");
        }
        for (const TGridColumn& c : cols)
            if (c.Width < 0 || c.Width > TGridStyle::MaxWidth)
                qFatal("grid style applied a width out of range");
        // The written form of the result reproduces it.
        TGridColumns again = defaults;
        // Starts from the defaults, not from cols, so the written text alone has to carry order,
        // width and visibility. The comparison goes by position, so a changed order fails too.
        TGridStyle::Apply(again, TGridStyle::Build(cols), hideUnlisted);
        for (qsizetype i = 0; i < cols.size(); ++i)
            if (again[i].FieldName != cols[i].FieldName || again[i].Width != cols[i].Width ||
                again[i].Visible != cols[i].Visible)
                qFatal("grid style does not survive its own text");
    }
    return 0;
}

int DocumentName(const uint8_t* data, size_t size)
{
    const QString source = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString name = TDoc::SafeFileName(source);
    if (name.isEmpty() || name == QLatin1String(".") || name.contains(QStringLiteral("..")))
        qFatal("document name climbs out or is empty");
    for (QChar c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.unicode() < 0x20)
            qFatal("document name keeps a separator or control character");
    if (TDoc::SafeFileName(name) != name)
        qFatal("document name not stable");
    return 0;
}

int InputMethodList(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // The same text goes to all three readers, whichever format it resembles. As n is taken from
    // names, a count other than 1 means a repeat.
    for (const QStringList& names : {InputMethods::FromFcitx5Profile(text), InputMethods::FromFcitxProfile(text),
                                     InputMethods::FromGsettingsList(text)})
        for (const QString& n : names)
            if (n.trimmed().isEmpty() || n.contains(QLatin1Char('\n')) || n.contains(QLatin1Char('\r')) ||
                names.count(n) != 1)
                qFatal("input method names empty, multi-line or repeated");
    return 0;
}

int UpgradeScript(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // The folder holds an apostrophe, the character that ends an SQL string, so putting it into a
    // line also brings in a quote.
    const QList<TUpgradeScript::Line> lines = TUpgradeScript::Parse(bytes, QStringLiteral("/opt/ag'x"));
    if (bytes.isEmpty() != lines.isEmpty())
        qFatal("only an empty script has no line");
    // A text with n line feeds has at most n + 1 pieces: one feed may give two lines, not three.
    if (lines.size() > bytes.count('\n') + 1)
        qFatal("more lines than line ends");
    for (const TUpgradeScript::Line& l : lines) {
        if (l.kind == TUpgradeScript::Kind::Blank && !l.text.isEmpty())
            qFatal("a blank line carries text");
        if (l.kind == TUpgradeScript::Kind::Statement &&
            (l.text.trimmed().isEmpty() || l.text.contains(TUpgradeScript::kFolderMark, Qt::CaseInsensitive)))
            qFatal("a statement is blank or kept the folder mark");
        if (l.text.contains(QLatin1Char('\n')))
            qFatal("a line holds a line end");
    }
    return 0;
}

}  // namespace FuzzTargets
