// The user's manual as the program finds it in its share folder: every page
// parses and wears the one style sheet, every page is in the contents, every
// link, anchor and picture between pages resolves, and every topic that a
// window of the program opens leads to its page.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>
#include <QXmlStreamReader>
#include <QtTest>

#include "core/ui/helpviewer.h"

namespace {
// Named relative to the help folder, in the same form as the keys of TManual, so the two compare
// directly.
const QString kContents = QStringLiteral("index.html");
const QString kStyleSheet = QStringLiteral("style.css");

struct TRef {
    QString Target;  // as written in the page
    int Line = 0;
};

// On a parse error the fields keep what was read before it, so they describe the whole page only
// when Error is empty.
struct TPage {
    QString Error;  // empty when the page parsed
    QString Lang;
    QString Title;
    QSet<QString> Ids;
    QList<TRef> Links;        // <a href>
    QList<TRef> Pictures;     // <img src>
    QStringList StyleSheets;  // <link rel="stylesheet" href>
    int StyleElements = 0;    // inline <style> blocks
    // For each id: the first <a class="page"> inside its element, the page
    // that a help button opening "index.html#id" goes on to.
    QHash<QString, QString> PageLinks;
};

// The page is read as XML in one pass, so it must be well formed: an unclosed br element, fine in
// HTML, ends the reading with Error set.
TPage readPage(const QString& path)
{
    TPage page;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        page.Error = file.errorString();
        return page;
    }
    QXmlStreamReader xml(&file);
    QStringList openIds;  // the id of every open element, empty for none
    bool inTitle = false;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            const QString name = xml.name().toString();
            const QXmlStreamAttributes a = xml.attributes();
            const QString id = a.value(QStringLiteral("id")).toString();
            if (!id.isEmpty())
                page.Ids.insert(id);
            // Pushed for elements without an id too, so that the removeLast() at each end tag
            // takes off the entry of its own element.
            openIds << id;
            const int line = int(xml.lineNumber());
            if (name == QLatin1String("html"))
                page.Lang = a.value(QStringLiteral("lang")).toString();
            else if (name == QLatin1String("title"))
                inTitle = true;
            else if (name == QLatin1String("style"))
                ++page.StyleElements;
            else if (name == QLatin1String("img"))
                page.Pictures << TRef{a.value(QStringLiteral("src")).toString(), line};
            else if (name == QLatin1String("link") && a.value(QStringLiteral("rel")) == QLatin1String("stylesheet"))
                page.StyleSheets << a.value(QStringLiteral("href")).toString();
            else if (name == QLatin1String("a") && a.hasAttribute(QStringLiteral("href"))) {
                const QString href = a.value(QStringLiteral("href")).toString();
                page.Links << TRef{href, line};
                // The link counts for every open element with an id, its own included, and the
                // first link wins. Inside an entry "rooms" within a section "front", it is stored
                // for both, unless an earlier link has already taken "front".
                if (a.value(QStringLiteral("class")) == QLatin1String("page"))
                    for (const QString& open : openIds)
                        if (!open.isEmpty() && !page.PageLinks.contains(open))
                            page.PageLinks.insert(open, href);
            }
        } else if (token == QXmlStreamReader::EndElement) {
            openIds.removeLast();
            if (xml.name() == QLatin1String("title"))
                inTitle = false;
        } else if (token == QXmlStreamReader::Characters && inTitle) {
            // The reader may deliver a text in several pieces, so they are appended. Trimming
            // leaves a title of nothing but blanks empty, which the tests then reject.
            page.Title += xml.text().toString().trimmed();
        }
    }
    // atEnd() also turns true after an error, so the loop ends the same way for good and broken
    // pages, and the two are told apart here.
    if (xml.hasError())
        page.Error = QStringLiteral("line %1: %2").arg(xml.lineNumber()).arg(xml.errorString());
    return page;
}

// The pages are read once, in the constructor, and not changed later, so the references that
// Page() gives out stay valid as long as the manual lives.
class TManual {
public:
    explicit TManual(const QString& folder) : m_folder(folder)
    {
        // The listing does not go into subfolders, so the keys are bare file names such as
        // "rights.html".
        for (const QString& name : QDir(folder).entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name))
            m_pages.insert(name, readPage(QDir(folder).filePath(name)));
    }

    const QString& Folder() const { return m_folder; }
    QStringList Names() const
    {
        // QHash returns its keys in no fixed order; sorting keeps the test rows and the problem
        // lists the same from run to run.
        QStringList names = m_pages.keys();
        names.sort();
        return names;
    }
    // The name must be one that Has() accepts. For another, constFind() returns the end iterator,
    // which must not be dereferenced.
    const TPage& Page(const QString& name) const { return *m_pages.constFind(name); }
    bool Has(const QString& name) const { return m_pages.contains(name); }

    // Why a reference from a page does not resolve; empty when it does.
    // Links leave the manual only by a scheme (a web address), which is not
    // checked here.
    QString Problem(const QString& fromPage, const QString& reference) const
    {
        if (reference.isEmpty())
            return QStringLiteral("empty reference");
        // A scheme of one letter is not taken as a web address, because QUrl reads the drive in
        // "C:/page.html" as the scheme "c".
        if (QUrl(reference).scheme().size() > 1)
            return {};
        // "rights.html#admin" has its hash at 11 and splits into "rights.html" and "admin".
        // "#admin" has it at 0, and the empty path then stands for the page itself. Decoding comes
        // after the split, so an encoded %23 in a file name is not mistaken for the separator.
        const qsizetype hash = reference.indexOf(QLatin1Char('#'));
        const QString path = QUrl::fromPercentEncoding(reference.left(hash < 0 ? reference.size() : hash).toUtf8());
        const QString fragment = hash < 0 ? QString() : QUrl::fromPercentEncoding(reference.mid(hash + 1).toUtf8());
        const QString target = path.isEmpty() ? fromPage : path;
        const QString file = QDir::cleanPath(QDir(m_folder).filePath(target));
        // cleanPath() has folded any ".." by now, so "../other.html" no longer starts with the
        // folder. The slash in the prefix keeps a neighbour such as "help2" from passing for
        // "help".
        if (!file.startsWith(m_folder + QLatin1Char('/')))
            return QStringLiteral("leaves the help folder");
        if (!QFileInfo(file).isFile())
            return QStringLiteral("no file %1").arg(target);
        // Back to the form of the keys, so "./rights.html" finds the page "rights.html". A
        // fragment on a file that is not a page, such as a picture, is reported as a missing
        // anchor.
        const QString page = QDir(m_folder).relativeFilePath(file);
        if (!fragment.isEmpty() && (!Has(page) || !Page(page).Ids.contains(fragment)))
            return QStringLiteral("no anchor \"%1\" in %2").arg(fragment, page);
        return {};
    }

private:
    // Used as a path prefix in Problem(), so it must be in clean form and without a trailing
    // slash.
    QString m_folder;
    QHash<QString, TPage> m_pages;
};

// The topics that the program's windows open: literal topics handed to the
// help viewer, its button binder, and the editors' help buttons.
QStringList topicsOpenedBySources(const QString& sourceFolder)
{
    const QRegularExpression literal(QStringLiteral("QStringLiteral\\(\"([^\"]*)\"\\)"));
    // The first pattern takes the whole argument list, so a conditional choosing between two
    // literals yields both topics. The other two want the literal itself as the last argument. A
    // topic passed in a variable matches none of them.
    const QList<QRegularExpression> calls = {
        QRegularExpression(QStringLiteral("HelpViewer::Open\\(([^;]*)\\)\\s*;")),
        QRegularExpression(QStringLiteral("HelpViewer::BindButton\\([^,;]*,\\s*(QStringLiteral\\(\"[^\"]*\"\\))\\)")),
        QRegularExpression(QStringLiteral("\\bbindButtons\\((QStringLiteral\\(\"[^\"]*\"\\))\\)")),
    };
    QStringList topics;
    QDirIterator it(sourceFolder, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(f.readAll());
        for (const QRegularExpression& call : calls)
            for (auto m = call.globalMatch(text); m.hasNext();)
                for (auto l = literal.globalMatch(m.next().captured(1)); l.hasNext();) {
                    const QString topic = l.next().captured(1);
                    if (!topics.contains(topic))
                        topics << topic;
                }
    }
    // The directory iterator promises no order, so sorting makes the failure texts repeatable.
    topics.sort();
    return topics;
}
}  // namespace

class TestHelpPages : public QObject {
    Q_OBJECT

    const TManual& manual()
    {
        // Built at the first call and shared by all tests, so the pages are parsed once for the
        // whole run.
        static const TManual m(HelpViewer::Folder());
        return m;
    }

private slots:
    void initTestCase()
    {
        // Checked ahead of the first manual() call, because the static there keeps the folder it
        // was first given. When initTestCase() fails, Qt Test skips the remaining tests.
        QVERIFY2(!HelpViewer::Folder().isEmpty(), "no help folder with index.html in the share folder");
        // The contents, the start for a new user, and the rights table are the manual's spine.
        for (const QString& page : {kContents, QStringLiteral("quickstart.html"), QStringLiteral("rights.html"),
                                    QStringLiteral("admin.html"), QStringLiteral("terms.html")})
            QVERIFY2(manual().Has(page), qPrintable(page));
    }

    void everyPageParsesAndWearsTheStyleSheet_data()
    {
        QTest::addColumn<QString>("name");
        // One row for each page, so a failure carries the name of the page.
        for (const QString& name : manual().Names())
            QTest::newRow(qPrintable(name)) << name;
    }
    void everyPageParsesAndWearsTheStyleSheet()
    {
        QFETCH(QString, name);
        const TPage& page = manual().Page(name);
        // Comes first, since a page that broke off half way could fail the checks below for want
        // of data and hide the real cause.
        QVERIFY2(page.Error.isEmpty(), qPrintable(page.Error));
        QCOMPARE(page.Lang, QStringLiteral("zh-CN"));
        QVERIFY(!page.Title.isEmpty());
        // The whole list is compared, so a second style sheet fails as well as a missing one.
        QCOMPARE(page.StyleSheets, QStringList{kStyleSheet});
        QCOMPARE(page.StyleElements, 0);
    }

    void linksAnchorsAndPicturesResolve()
    {
        // Problems are collected and reported together, so one run shows all the broken
        // references.
        QStringList problems;
        int checked = 0;
        for (const QString& name : manual().Names()) {
            const TPage& page = manual().Page(name);
            for (const QList<TRef>* refs : {&page.Links, &page.Pictures})
                for (const TRef& ref : *refs) {
                    ++checked;
                    const QString why = manual().Problem(name, ref.Target);
                    if (!why.isEmpty())
                        problems << QStringLiteral("%1:%2: %3 (%4)").arg(name).arg(ref.Line).arg(ref.Target, why);
                }
            for (const QString& sheet : page.StyleSheets)
                if (const QString why = manual().Problem(name, sheet); !why.isEmpty())
                    problems << QStringLiteral("%1: %2 (%3)").arg(name, sheet, why);
        }
        // Without any reference found, the empty problem list would prove nothing.
        QVERIFY(checked > 0);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }

    void everyPageIsInTheContents()
    {
        QSet<QString> listed;
        // The part before the hash counts, so "rights.html#admin" lists "rights.html". A link
        // within the contents, such as "#admin", adds an empty name that matches no page.
        for (const TRef& ref : manual().Page(kContents).Links)
            listed.insert(QUrl::fromPercentEncoding(ref.Target.section(QLatin1Char('#'), 0, 0).toUtf8()));
        QStringList missing;
        for (const QString& name : manual().Names())
            if (name != kContents && !listed.contains(name))
                missing << name;
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral(", "))));
    }

    void everyTopicTheProgramOpensLeadsToItsPage()
    {
        // AGENCY_SOURCE_DIR must expand to a string literal, as it is joined with "/src" at
        // compile time.
        QStringList topics = topicsOpenedBySources(QStringLiteral(AGENCY_SOURCE_DIR "/src"));
        // A floor, so that a scan which matches nothing cannot pass.
        QVERIFY2(topics.size() >= 20, qPrintable(topics.join(QStringLiteral(", "))));
        // And the topics that F1 opens by window.
        topics << HelpViewer::WindowTopics();
        // A window topic may also be opened by a literal in the sources, and would otherwise be
        // reported twice.
        topics.removeDuplicates();
        QStringList problems;
        for (const QString& topic : topics) {
            const QUrl url = HelpViewer::TopicUrl(topic);
            const QString file = url.toLocalFile();
            // The file path is turned back into a key of the manual; a file outside the help
            // folder gives a path that Has() does not know.
            const QString page = QDir(manual().Folder()).relativeFilePath(file);
            if (!QFileInfo(file).isFile() || !manual().Has(page)) {
                problems << QStringLiteral("%1: no page %2").arg(topic, file);
                continue;
            }
            // Decoded in full, because the ids were read from the pages as plain text and "%20"
            // would not match a blank.
            const QString anchor = url.fragment(QUrl::FullyDecoded);
            // A topic without an anchor is settled once its page exists.
            if (anchor.isEmpty())
                continue;
            if (!manual().Page(page).Ids.contains(anchor)) {
                problems << QStringLiteral("%1: no anchor in %2").arg(topic, page);
                continue;
            }
            // An anchor of the contents is an entry that goes on to the topic's page.
            if (page == kContents) {
                // value() gives an empty string for an entry without a page link, which is
                // reported below. So is a target such as "index.html#rooms", which would lead back
                // into the contents.
                const QString target = manual().Page(page).PageLinks.value(anchor);
                if (target.isEmpty() || target.section(QLatin1Char('#'), 0, 0) == kContents ||
                    !manual().Problem(page, target).isEmpty())
                    problems << QStringLiteral("%1: the contents entry links no page (%2)").arg(topic, target);
            }
        }
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }
};

// Files are read and no window is opened, so a QCoreApplication is enough and the test needs no
// display.
QTEST_GUILESS_MAIN(TestHelpPages)
#include "tst_helppages.moc"
