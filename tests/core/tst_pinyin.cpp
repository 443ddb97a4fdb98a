// Pinyin initials: the readings file turned into the table, the table the
// build made from Debian's copy of it, the stored spellings and which typed
// texts count as initials.
#include <QRegularExpression>
#include <QtTest>

#include "core/pinyin.h"
#include "core/pinyinreadings.h"

namespace {
// Turns a string of letters into a mask with bit 0 for 'a' up to bit 25 for 'z': "cz" gives 0x4
// and 0x2000000, together 0x2000004. Order and repeats make no difference, but the letters must be
// lower case a to z, since the distance from 'a' is the shift count.
quint32 bits(const char* letters)
{
    quint32 m = 0;
    for (const char* p = letters; *p; ++p)
        m |= 1u << (*p - 'a');
    return m;
}

// A few lines as the readings file has them, with the fields left out too.
const char* const kReadings =
    "# Unihan_Readings.txt\n"
    "U+4E00\tkDefinition\tone; a, an; alone\n"
    "U+4E00\tkMandarin\tyī\n"
    "U+4E00\tkHanyuPinyin\t10001.010:yī\n"
    "U+957F\tkHanyuPinlu\tzhǎng(1879) cháng(1179)\n"
    "U+957F\tkMandarin\tzhǎng\n"
    "U+957F\tkXHC1983\t0121.040:cháng 1456.020:zhǎng\n"
    "U+9526\tkMandarin\tjǐn\n"
    "U+9528\tkMandarin\txiān\n"
    "U+56ED\tkHanyuPinyin\t10714.020:wán,yuán\n"
    "U+56ED\tkMandarin\tyuán\n"
    "U+5730\tkMandarin\tde dì\n"
    "U+53A6\tkMandarin\tshà\n"
    "U+53A6\tkTGHZ2013\t323.040:shà 397.010:xià\n"
    "U+20000\tkMandarin\tǒu\n"
    "U+20001\tkHanyuPinyin\t10001.020:qiū\n"
    "U+9FA0\tkMandarin\t\n";
}  // namespace

// The tests that call PinyinReadings directly work on fixed texts in this file; those that call
// Pinyin depend on the table compiled into the program. A slot ending in _data supplies the rows
// for the slot of the same name, which Qt Test runs once for each row.
class TestPinyin : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A row holds a code point, the preferred letter counted from 0 for 'a', and the mask of all
    // its letters. For 957F, kMandarin gives zhǎng and so 25, while cháng from the other two
    // fields adds c to the mask.
    void readingsBecomeInitials_data()
    {
        QTest::addColumn<uint>("cp");
        QTest::addColumn<int>("primary");
        QTest::addColumn<uint>("letters");
        QTest::newRow("one reading") << 0x4E00u << int('y' - 'a') << bits("y");
        QTest::newRow("polyphonic: preferred first, the dictionaries' too") << 0x957Fu << int('z' - 'a') << bits("cz");
        // The reading wán stands only in the kHanyuPinyin line, which must add nothing, so there
        // is no bit for w.
        QTest::newRow("historical reading left out") << 0x56EDu << int('y' - 'a') << bits("y");
        QTest::newRow("two preferred readings, one letter") << 0x5730u << int('d' - 'a') << bits("d");
        QTest::newRow("second reading from another dictionary") << 0x53A6u << int('s' - 'a') << bits("sx");
        QTest::newRow("vowel with tone mark") << 0x20000u << int('o' - 'a') << bits("o");
    }
    void readingsBecomeInitials()
    {
        QFETCH(uint, cp);
        QFETCH(int, primary);
        QFETCH(uint, letters);
        // The stream reads through a pointer to this string, so the string has to outlive it and
        // cannot be a temporary.
        QString text = QString::fromUtf8(kReadings);
        QTextStream in(&text);
        const auto table = PinyinReadings::Parse(in);
        const auto it = table.find(char32_t(cp));
        // A failed QVERIFY leaves the test at once, so the iterator is not dereferenced below when
        // nothing was found.
        QVERIFY(it != table.end());
        QCOMPARE(it->second.primary, primary);
        QCOMPARE(uint(it->second.letters), letters);
        // Only kHanyuPinyin, or an empty value: no entry.
        QVERIFY(!table.count(0x20001));
        QVERIFY(!table.count(0x9FA0));
        // The sample names ten distinct code points; without 20001 and 9FA0 eight are left.
        QCOMPARE(int(table.size()), 8);
    }

    // The generated source is read back as text with two patterns and not compiled. A run is
    // matched as first code point in hex, length and a third number, of which the first two are
    // compared.
    void tableSourceRunsAndSharesEntries()
    {
        QString text = QString::fromUtf8(kReadings);
        QTextStream in(&text);
        const QString source = QString::fromUtf8(PinyinReadings::TableSource(PinyinReadings::Parse(in)));
        // 锦 and 锨 share a run (the code point between them has no entry);
        // characters further apart start their own.
        static const QRegularExpression run(QStringLiteral("\\{0x([0-9a-f]+), (\\d+), (\\d+)\\}"));
        QStringList runs;
        for (auto m = run.globalMatch(source); m.hasNext();) {
            const auto r = m.next();
            runs << r.captured(1) + QLatin1Char('/') + r.captured(2);
        }
        // Runs come in ascending order of code point, and a length includes the gap: 9526/3 covers
        // 9526, the empty 9527 and 9528. The lengths therefore add up to 9 for eight characters.
        QCOMPARE(runs, (QStringList{"4e00/1", "53a6/1", "56ed/1", "5730/1", "9526/3", "957f/1", "20000/1"}));
        QVERIFY(source.contains(QStringLiteral("kRunCount = 7;")));
        // Entries: none, then one per distinct (preferred, letters): 园 and 一 share y.
        static const QRegularExpression entry(QStringLiteral("\\{(\\d+), 0x([0-9a-f]+)\\},"));
        int entries = 0;
        // The step takes the next match and drops it. Without that the iterator would stand still
        // and the loop would not end.
        for (auto m = entry.globalMatch(source); m.hasNext(); m.next())
            ++entries;
        // The seven pairs are y, z with cz, j, x, d, s with sx, and o. Eight characters need only
        // seven because y is used twice.
        QCOMPARE(entries, 1 + 7);
    }

    void initialOfASyllable_data()
    {
        QTest::addColumn<QString>("syllable");
        QTest::addColumn<int>("letter");
        QTest::newRow("plain") << "hua" << int('h' - 'a');
        QTest::newRow("tone on the first letter") << "ǎi" << int('a' - 'a');
        // The macron over ê is a combining mark of its own, so this one visible letter is longer
        // than one QChar.
        QTest::newRow("circumflex") << "ê̄" << int('e' - 'a');
        QTest::newRow("syllabic n") << "ńg" << int('n' - 'a');
        // No initial is -1 and not 0, because 0 already stands for the letter a.
        QTest::newRow("nothing") << "" << -1;
        QTest::newRow("digit") << "1" << -1;
    }
    void initialOfASyllable()
    {
        QFETCH(QString, syllable);
        QFETCH(int, letter);
        QCOMPARE(PinyinReadings::InitialOf(syllable), letter);
    }

    // The table the build made from Debian's readings.
    void builtTableKnowsCommonCharacters_data()
    {
        QTest::addColumn<QString>("character");
        QTest::addColumn<uint>("letters");
        QTest::newRow("锦") << "锦" << bits("j");
        QTest::newRow("华") << "华" << bits("h");
        QTest::newRow("成") << "成" << bits("c");
        QTest::newRow("都 (dōu, dū)") << "都" << bits("d");
        QTest::newRow("长 (cháng, zhǎng)") << "长" << bits("cz");
        QTest::newRow("行 (xíng, háng)") << "行" << bits("hx");
        QTest::newRow("厦 (shà, xià)") << "厦" << bits("sx");
        // A Latin letter is its own initial, folded to lower case, whereas a digit or punctuation
        // mark has an empty mask.
        QTest::newRow("Latin letter") << "Q" << bits("q");
        QTest::newRow("digit") << "8" << 0u;
        QTest::newRow("punctuation") << "，" << 0u;
    }
    void builtTableKnowsCommonCharacters()
    {
        QFETCH(QString, character);
        QFETCH(uint, letters);
        // toUcs4 joins surrogate pairs, so Letters is given a whole code point. front needs a text
        // that is not empty, which holds for the rows above.
        QCOMPARE(uint(Pinyin::Letters(character.toUcs4().front())), letters);
    }

    void storedInitials_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("initials");
        QTest::newRow("estate") << "锦华花园"
                                << "jhhy";
        QTest::newRow("digits and punctuation left out") << "锦华路一段66号"
                                                         << "jhlydh";
        QTest::newRow("Latin letters kept, lower case") << "华润A座"
                                                        << "hraz";
        // 长 offers z, then c, and 城 only c, which makes two spellings divided by a blank.
        QTest::newRow("polyphonic: preferred spelling first") << "长城"
                                                              << "zc cc";
        // Two letters each make four spellings. The last character changes fastest: 长 stays z
        // while 行 goes from x to h, then the same again with c.
        QTest::newRow("two polyphonic characters") << "长行"
                                                   << "zx zh cx ch";
        // The high surrogate 0xD800 is followed by 园, not by a low surrogate. It must be skipped
        // alone; skipping two units would swallow 园 and lose the y.
        QTest::newRow("emoji and an unpaired surrogate left out") << QStringLiteral("锦😀华") + QChar(0xd800) + "园"
                                                                  << "jhy";
        QTest::newRow("nothing to spell") << "12-3"
                                          << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void storedInitials()
    {
        QFETCH(QString, text);
        QFETCH(QString, initials);
        QCOMPARE(Pinyin::Initials(text), initials);
    }

    void spellingsStopAtTheColumnWidth()
    {
        // 40 characters of 长: 2^40 spellings could not be stored; as many as fit are.
        const QString name(40, QChar(0x957F));
        const QString stored = Pinyin::Initials(name);
        QVERIFY(stored.size() <= Pinyin::kWidth);
        const QStringList spellings = stored.split(QLatin1Char(' '));
        // n spellings of 40 letters with n - 1 blanks take 41n - 1 characters, so n is (kWidth +
        // 1) / 41 rounded down. A width of 81 would hold exactly two.
        QCOMPARE(spellings.size(), (Pinyin::kWidth + 1) / 41);
        QCOMPARE(spellings.front(), QString(40, QLatin1Char('z')));
        // The last spelling must be whole: the list ends early and no spelling is cut to fill up
        // the column.
        QCOMPARE(spellings.back().size(), 40);
        // Longer than the column: the preferred spelling, cut.
        QCOMPARE(Pinyin::Initials(QString(300, QChar(0x9526))), QString(Pinyin::kWidth, QLatin1Char('j')));
    }

    void onlyLatinLettersAreInitials_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("initials");
        QTest::addColumn<QString>("letters");
        QTest::newRow("letters") << "JHhy" << true << "jhhy";
        QTest::newRow("blanks around") << "  cd " << true << "cd";
        QTest::newRow("Chinese") << "锦华" << false << "";
        QTest::newRow("digits") << "66" << false << "";
        QTest::newRow("letters and digits") << "a6" << false << "";
        // Blanks are trimmed at the ends only; one between letters makes the text an ordinary
        // search.
        QTest::newRow("inner blank") << "j h" << false << "";
        QTest::newRow("wildcard") << "j%" << false << "";
        // Unicode counts the full-width j as a letter, so a check with QChar::isLetter would
        // wrongly let it through.
        QTest::newRow("full-width letter") << "ｊ" << false << "";
        QTest::newRow("empty") << "" << false << "";
    }
    void onlyLatinLettersAreInitials()
    {
        QFETCH(QString, typed);
        QFETCH(bool, initials);
        QFETCH(QString, letters);
        // Starts empty, so the rows that expect false show that the call puts nothing into it.
        QString out;
        QCOMPARE(Pinyin::IsInitialsQuery(typed, &out), initials);
        QCOMPARE(out, letters);
    }
};

// Supplies main. The moc output is included below because the Q_OBJECT class is declared in this
// .cpp and not in a header.
QTEST_MAIN(TestPinyin)
#include "tst_pinyin.moc"
