// The settings store on both engines: key values in both access styles,
// the option lists and the pick-list set.
#include <QApplication>
#include <QSqlQuery>
#include <QtTest>

#include "core/database.h"
#include "core/errors.h"
#include "core/keyvalue.h"
#include "core/messages.h"
#include "core/options.h"
#include "core/utils.h"
#include "testdb.h"

namespace {
// Asks the database itself and not a record set under test, so the number is what was really
// stored.
int count(const QString& sql, const TDBParameters& params = {})
{
    return VarToInt(Database().SelectValue(sql, params));
}

// A column name cannot be a bound parameter, so it is put into the text and the caller writes it
// as the statement needs it, such as [Value]. Only the key is bound.
QVariant column(const QString& col, int key)
{
    return Database().SelectValue(QStringLiteral("select %1 from keyvalue where KeyId=:K").arg(col), {{"K", key}});
}

// Inserts directly, past TKeyValue, so that the tests of reading do not depend on its writing. It
// does not update, so the key must not have a row yet; the callers clear the table first.
void putValue(int key, const QVariant& value)
{
    Database().Execute("insert into keyvalue(KeyId, [Value]) values (:K, :V)", {{"K", key}, {"V", value}});
}

// Replaces the table by n lists with keys 0 to n - 1. List 7, for example, is labelled 列表7 and
// holds 甲7 and 乙7 with CR LF between them; n = 0 leaves the table empty.
void fillOptions(int n)
{
    TestDb::ClearTables({"options"});
    for (int k = 0; k < n; ++k)
        Database().Execute("insert into options([Key], Label, List) values (:K, :L, :V)",
                           {{"K", k}, {"L", QString("列表%1").arg(k)}, {"V", QString("甲%1\r\n乙%1").arg(k)}});
}

// Collects the keys in the set's own row order, so a comparison also checks the sorting. Both
// callers have used SetCount on the set before.
QList<int> keysOf(TRecordSet& set)
{
    QList<int> keys;
    for (int r = 0; r < set.DataSet()->RecordCount(); ++r)
        keys << set.DataSet()->FieldByName("Key")->ValueAt(r).toInt();
    return keys;
}
}  // namespace

// Qt Test runs the slots in the order they are declared, and that order matters here. The first
// test needs the delivered switches, which later tests clear away, and the tests that read
// delivered lists must come before fillOptions replaces them. A new test that needs delivered rows
// has to stand before those that clear the table.
class TestSettings : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs before each test and each data row. It drops recorded messages only; what a test leaves
    // in the tables is still there for the next one.
    void init() { Messages::clearShown(); }

    void deliveredSwitchesReadOn()
    {
        // The default passed is false, so a true can only come from the stored row and not from
        // the fallback.
        for (Keys::BoolKey k :
             {Keys::TipOfTheDay, Keys::BrokerMayEditOwn, Keys::LeftAlignData, Keys::LoginIsBroker, Keys::FullAutoCode})
            QVERIFY2(TKeyValue::GetBool(k.Id, false), qPrintable(QString::number(k.Id)));
        QVERIFY(TKeyValue::GetText(Keys::HouseExportColumns).startsWith(QString("编号")));
    }

    // hasRow tells a missing row from a row that holds null; both must give the default. For texts
    // that do convert, the default is the opposite of the expected value, so a fallback cannot
    // pass for a conversion.
    void getBoolConvertsOrFallsBack_data()
    {
        QTest::addColumn<bool>("hasRow");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("defaultValue");
        QTest::addColumn<bool>("expected");
        QTest::newRow("no row, default on") << false << QVariant() << true << true;
        QTest::newRow("no row, default off") << false << QVariant() << false << false;
        QTest::newRow("null value") << true << QVariant() << true << true;
        QTest::newRow("'1'") << true << QVariant("1") << false << true;
        QTest::newRow("'0'") << true << QVariant("0") << true << false;
        QTest::newRow("'-1'") << true << QVariant("-1") << false << true;
        QTest::newRow("'True'") << true << QVariant("True") << false << true;
        QTest::newRow("'false'") << true << QVariant("false") << true << false;
        QTest::newRow("not a boolean, default on") << true << QVariant("abc") << true << true;
        QTest::newRow("not a boolean, default off") << true << QVariant("abc") << false << false;
        // Empty text counts as no value for a switch, although GetText hands it back as a real
        // value.
        QTest::newRow("empty text") << true << QVariant("") << true << true;
    }
    void getBoolConvertsOrFallsBack()
    {
        QFETCH(bool, hasRow);
        QFETCH(QVariant, stored);
        QFETCH(bool, defaultValue);
        QFETCH(bool, expected);
        // The body runs once per data row, so key 50 may still be there from the row before and
        // would collide with the insert.
        TestDb::ClearTables({"keyvalue"});
        if (hasRow)
            putValue(50, stored);
        QCOMPARE(TKeyValue::GetBool(50, defaultValue), expected);
    }

    void getTextGivesDefaultOnlyForNull()
    {
        TestDb::ClearTables({"keyvalue"});
        QCOMPARE(TKeyValue::GetText(6, "默认"), QString("默认"));
        QVERIFY(VarIsNull(TKeyValue::GetValue(6)));
        // Key 6 was read while it had no row and is now inserted behind TKeyValue's back. The next
        // read must see it, so a missing key may not be remembered as missing.
        putValue(6, "");
        QCOMPARE(TKeyValue::GetText(6, "默认"), QString(""));
        putValue(7, "编号\r\n地址");
        QCOMPARE(TKeyValue::GetText(7, ""), QString("编号\r\n地址"));
    }

    void setValueInsertsOnceThenUpdates()
    {
        TestDb::ClearTables({"keyvalue"});
        TKeyValue::SetValue(20, QString("第一"));
        QCOMPARE(count("select count(*) from keyvalue where KeyId=20"), 1);
        TKeyValue::SetValue(20, QString("第二"));
        // Counts without a key, so a second row under some other key would be noticed too.
        QCOMPARE(count("select count(*) from keyvalue"), 1);
        QCOMPARE(TKeyValue::GetText(20, ""), QString("第二"));
    }

    void setValueOfBooleanWritesBothColumns_data()
    {
        QTest::addColumn<bool>("hasRow");
        QTest::addColumn<bool>("value");
        QTest::newRow("insert off") << false << false;
        QTest::newRow("insert on") << false << true;
        QTest::newRow("update off") << true << false;
        QTest::newRow("update on") << true << true;
    }
    void setValueOfBooleanWritesBothColumns()
    {
        QFETCH(bool, hasRow);
        QFETCH(bool, value);
        TestDb::ClearTables({"keyvalue"});
        // The prepared row holds the opposite value in both columns. An update that wrote only one
        // of them would leave the other visibly wrong.
        if (hasRow)
            Database().Execute("insert into keyvalue(KeyId, [Value], Vbool) values (3, :V, :B)",
                               {{"V", value ? "0" : "1"}, {"B", !value}});
        TKeyValue::SetValue(Keys::BrokerMayEditOwn.Id, value);
        // The value is written under BrokerMayEditOwn.Id but read back under 3, so this also fixes
        // that key's number, which existing databases rely on.
        QCOMPARE(VarToStr(column("[Value]", 3)), KeyValueBoolText(value));
        QCOMPARE(VarToInt(column("Vbool", 3)), value ? 1 : 0);
        // Passing the opposite as default makes sure the answer comes from the row.
        QCOMPARE(TKeyValue::GetBool(3, !value), value);
    }

    // Ensure makes the row of a key current and inserts it if there is none. The calls 7, 7, 0 and
    // 7 must leave two rows.
    void ensureInsertsAMissingRowOnce()
    {
        TestDb::ClearTables({"keyvalue"});
        TKeyValue2 kv;
        kv.Ensure(7);
        QCOMPARE(kv.KeyIdFld->AsInteger(), 7);
        kv.Ensure(7);
        kv.Ensure(0);
        QCOMPARE(count("select count(*) from keyvalue"), 2);
        // Row 0 is current now, so Ensure has to go back to a row that it neither inserts nor
        // finds already selected.
        kv.Ensure(7);
        QCOMPARE(kv.KeyIdFld->AsInteger(), 7);
    }

    // A row written through the Value style after the typed set was opened
    // must be found, not inserted a second time.
    void ensureFindsARowWrittenSinceOpening()
    {
        TestDb::ClearTables({"keyvalue"});
        TKeyValue2 kv;
        kv.Ensure(0);
        TKeyValue::SetValue(1, true);
        // The set was loaded before key 1 was written, so its local rows do not have it. Trusting
        // them would insert key 1 again, over the switch stored a moment ago.
        kv.Ensure(1);
        QCOMPARE(kv.KeyIdFld->AsInteger(), 1);
        QCOMPARE(kv.VboolFld->AsBoolean(), true);
        QCOMPARE(count("select count(*) from keyvalue"), 2);
    }

    void setAllWritesTypedColumnsAndTheLocalRow_data()
    {
        QTest::addColumn<bool>("hasRow");
        QTest::newRow("missing row is inserted") << false;
        QTest::newRow("existing row is updated") << true;
    }
    void setAllWritesTypedColumnsAndTheLocalRow()
    {
        QFETCH(bool, hasRow);
        TestDb::ClearTables({"keyvalue"});
        // A bystander: its 其它 and 5 are checked at the end, to show that SetAll for key 40 did not
        // write into the row that was current.
        Database().Execute("insert into keyvalue(KeyId, Vstr, Vint) values (2, '其它', 5)");
        if (hasRow)
            Database().Execute("insert into keyvalue(KeyId, Vstr, Vint, Vfloat, Vbool) values (40, 'a', 1, 1.5, 0)");
        TKeyValue2 kv;
        kv.Ensure(2);  // another row is current
        // After the key come text, switch, fraction and whole number, so 2.25 goes to Vfloat and 7
        // to Vint. In the update case all four differ from what the row held.
        kv.SetAll(40, "窗口", true, 2.25, 7);
        QCOMPARE(count("select count(*) from keyvalue where KeyId=40"), 1);
        QCOMPARE(VarToStr(column("Vstr", 40)), QString("窗口"));
        QCOMPARE(VarToInt(column("Vint", 40)), 7);
        QCOMPARE(VarToFloat(column("Vfloat", 40)), 2.25);
        QCOMPARE(VarToInt(column("Vbool", 40)), 1);
        // The local copy follows without a reload, in the row of that key.
        QVERIFY(kv.DataSet()->Locate("KeyId", 2));
        QCOMPARE(kv.VstrFld->AsString(), QString("其它"));
        QCOMPARE(kv.VintFld->AsInteger(), 5);
        QVERIFY(kv.DataSet()->Locate("KeyId", 40));
        QCOMPARE(kv.VstrFld->AsString(), QString("窗口"));
        QCOMPARE(kv.VintFld->AsInteger(), 7);
        QCOMPARE(kv.VboolFld->AsBoolean(), true);
    }

    void typedGetBoolOfAnUnsetValueGivesTheDefault()
    {
        TestDb::ClearTables({"keyvalue"});
        TKeyValue2 kv;
        // Called without a default, GetBool falls back to true.
        QCOMPARE(kv.GetBool(Keys::FeedbackWindow.Id), true);
        QCOMPARE(kv.GetBool(Keys::FeedbackWindow.Id, false), false);
        kv.SetBool(0, false);
        // A stored false must win over that built-in true, or a switch turned off would read as
        // on.
        QCOMPARE(kv.GetBool(0), false);
        QCOMPARE(count("select count(*) from keyvalue"), 1);
    }

    // Key 1 is written by the tips window through Vbool and read at start
    // through [Value]: both must show the same switch, whichever style wrote it.
    void tipOfTheDaySwitchAgreesInBothStyles_data()
    {
        QTest::addColumn<bool>("typedWriter");
        QTest::addColumn<bool>("delivered");
        QTest::addColumn<bool>("value");
        // Eight rows, one for each combination. addRow formats the name as printf does, for
        // example "Vbool, no row, on".
        for (bool typed : {true, false})
            for (bool delivered : {true, false})
                for (bool value : {false, true})
                    QTest::addRow("%s, %s row, %s", typed ? "Vbool" : "Value", delivered ? "delivered" : "no",
                                  value ? "on" : "off")
                        << typed << delivered << value;
    }
    void tipOfTheDaySwitchAgreesInBothStyles()
    {
        QFETCH(bool, typedWriter);
        QFETCH(bool, delivered);
        QFETCH(bool, value);
        TestDb::ClearTables({"keyvalue"});
        // The row starts with the opposite value in both columns, so a writer that forgets one of
        // them leaves the two styles in disagreement.
        if (delivered)
            Database().Execute(
                "insert into keyvalue(KeyId, [Value], Vstr, Vint, Vfloat, Vbool) values (1, :V, '', 0, 0, :B)",
                {{"V", KeyValueBoolText(!value)}, {"B", !value}});
        const int key = Keys::TipOfTheDay.Id;
        if (typedWriter) {
            TKeyValue2 writer;
            writer.SetBool(key, value);
            QCOMPARE(writer.GetBool(key, !value), value);
        } else {
            TKeyValue::SetValue(key, value);
        }
        QCOMPARE(TKeyValue::GetBool(key, !value), value);
        // A second set loads the row afresh, so its answer cannot come from the local copy of the
        // writer.
        TKeyValue2 reader;
        QCOMPARE(reader.GetBool(key, !value), value);
        QCOMPARE(count("select count(*) from keyvalue"), 1);
    }

    // The option tests below read the delivered lists; the pick-list tests
    // after them replace the table.
    void optionsReadListsByPosition()
    {
        TOptions opts;
        QCOMPARE(opts.GetList(11), QString("FY\r\n5\r\n"));
        QCOMPARE(opts.Choices(0).value(0), QString("锦江区"));
        QVERIFY(opts.Choices(48).contains("成都"));
        // 49 and -1 lie just outside the delivered lists 0 to 48. Reading there gives an empty
        // text, whereas SetList on 49 throws.
        QCOMPARE(opts.GetList(49), QString());
        QCOMPARE(opts.GetList(-1), QString());
    }

    void optionChoices_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("choices");
        QTest::newRow("CR LF with trailing break") << "南\r\n北\r\n" << QStringList{"南", "北"};
        QTest::newRow("LF") << "南\n北" << QStringList{"南", "北"};
        // A line that is empty or has only blanks is no choice, while blanks inside a choice
        // belong to it.
        QTest::newRow("empty and blank lines") << "\r\n南\r\n\r\n  \n北" << QStringList{"南", "北"};
        QTest::newRow("empty") << "" << QStringList{};
        QTest::newRow("inner blanks kept") << "东 南\r\n" << QStringList{"东 南"};
    }
    void optionChoices()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, choices);
        QCOMPARE(OptionChoices(text), choices);
    }

    void setListStaysLocalUntilSaveAll()
    {
        TOptions opts;
        opts.SetList(2, "甲\r\n乙");
        QCOMPARE(opts.GetList(2), QString("甲\r\n乙"));
        // The table still has the delivered empty text, so SetList has changed the local rows
        // only.
        QCOMPARE(VarToStr(Database().SelectValue("select List from options where [Key]=2")), QString(""));
        opts.SaveAll();
        // A new object reads from the database, which is what shows that SaveAll stored the list.
        TOptions reread;
        QCOMPARE(reread.GetList(2), QString("甲\r\n乙"));
        // Lists that were not set must come through SaveAll unchanged, the trailing line break
        // included.
        QCOMPARE(reread.GetList(11), QString("FY\r\n5\r\n"));
        QCOMPARE(reread.GetList(1), opts.GetList(1));
        QVERIFY_THROWS_EXCEPTION(AgencyError, opts.SetList(49, "x"));
    }

    void setCountAddsEmptyListsUpToTheCount()
    {
        fillOptions(8);
        TPickListSet pick;
        QCOMPARE(pick.Count(), 8);
        pick.SetCount(10);
        QCOMPARE(pick.Count(), 10);
        // New keys go on after the highest one: 8 lists raised to 10 add keys 8 and 9.
        QCOMPARE(keysOf(pick), (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
        QCOMPARE(count("select count(*) from options"), 10);
        // The new lists must hold empty text; a null would not match List='' and the count would
        // fall short.
        QCOMPARE(count("select count(*) from options where [Key] in (8, 9) and List=''"), 2);
        // A count below the present one removes nothing, so lists that exist cannot be lost this
        // way.
        pick.SetCount(5);
        QCOMPARE(pick.Count(), 10);
        QCOMPARE(count("select count(*) from options"), 10);
        TOptions opts;
        QCOMPARE(opts.GetList(7), QString("甲7\r\n乙7"));
        QCOMPARE(opts.GetList(9), QString(""));
    }

    // Lists are addressed by position from 0, so an empty table must start at key 0.
    void setCountOnAnEmptyTableStartsAtKeyZero()
    {
        fillOptions(0);
        TPickListSet pick;
        // An empty table has no highest key to go on from. Taking it as 0 would number the new
        // lists 1 to 3 and shift each by one position.
        pick.SetCount(3);
        QCOMPARE(keysOf(pick), (QList<int>{0, 1, 2}));
        QCOMPARE(count("select count(*) from options where [Key] in (0, 1, 2)"), 3);
    }

    void openReadsAgainOnlyWhenForced()
    {
        fillOptions(3);
        TPickListSet pick;
        QCOMPARE(pick.Count(), 3);
        Database().Execute("insert into options([Key], List) values (3, '新')");
        // An open set answers from the rows it has loaded, so the row just inserted is not counted
        // until Open(true) reads again.
        QCOMPARE(pick.Count(), 3);
        pick.Open(true);
        QCOMPARE(pick.Count(), 4);
        // Row 3 is the new list because the rows are sorted by key.
        QCOMPARE(pick.ListFld->ValueAt(3).toString(), QString("新"));
        QCOMPARE(pick.LabelFld->ValueAt(0).toString(), QString("列表0"));
    }
};

AGENCY_TEST_ON_ENGINES(TestSettings, Delivered)
#include "tst_settings.moc"
