// Detail rows of houses and clients on both engines: visits, deals, change
// logs, pictures and the watch lists.
#include <QApplication>
#include <QtTest>

#include "core/errors.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/utils.h"
#include "data/clientchangeset.h"
#include "data/clientset.h"
#include "data/clientvisitset.h"
#include "data/housechangeset.h"
#include "data/housedealset.h"
#include "data/houseimageset.h"
#include "data/houseset.h"
#include "data/housevisitset.h"
#include "data/shopset.h"
#include "registerchecks.h"
#include "testdb.h"

namespace {
using Checks::Count;
// init() passes this list to ReloadDelivered before each test. The tests expect exact Ids and
// counts, such as 15 for the next visit, so a test that starts writing to a further table needs
// that table added here.
const QStringList kTables{"house",        "client",        "housevisits", "clientvisits",   "deals",
                          "housechanges", "clientchanges", "houseimages", "houseattention", "clientattention"};

using Checks::Column;

// Reads one value with plain SQL, past the record sets, so that a check sees what is stored and
// not what a set still holds in memory.
QVariant value(const QString& sql, const TDBParameters& p = {})
{
    return Database().SelectValue(sql, p);
}
}  // namespace

// Tests write through one set and then read back through a second set or plain SQL. The expected
// Ids, counts and orders build on the delivered rows and on the session user zhangwei that init()
// sets.
class TestFollowups : public QObject {
    Q_OBJECT

    // Two new visits of the owner, saved in this order; returns their Ids.
    template <class VisitSet>
    QList<int> addTwoVisits(VisitSet& s, int ownerId)
    {
        QList<int> made;
        s.OpenByOwner(ownerId);
        // Both visits get the same date and time on purpose: the date then cannot decide their
        // order, and the two order tests see what the sets do with equal dates.
        for (const char* who : {"lina", "wangfang"}) {
            s.DataSet()->Append();
            // OwnerIdFld lets the template serve both sets: the owner is the house in one and the
            // client in the other.
            s.OwnerIdFld->SetValue(ownerId);
            s.VizDateFld->SetValue(QDateTime(QDate(2026, 12, 1), QTime(9, 0)));
            s.VizTypeFld->SetValue(QStringLiteral("上门"));
            s.HandmanFld->SetValue(QString::fromLatin1(who));
            s.Save();
            // After Save() the set still stands on the saved row, so IdFld holds the key that row
            // was given.
            made << s.IdFld->AsInteger();
        }
        return made;
    }

private Q_SLOTS:
    void initTestCase() { SharedShopSet().OpenAll(); }
    // Qt Test calls this before each test function and each data row. houseWatchList leaves
    // another user in the session, so the user has to be set again here and not once per class.
    void init()
    {
        TestDb::ReloadDelivered(kTables);
        Session::Set(QStringLiteral("zhangwei"), 1);
        Messages::clearShown();
    }

    // The first column must be one of the six keys of the map in the test below; the rest is the
    // field name and the label and visibility expected of it.
    void fieldsOfTheDetailSets_data()
    {
        QTest::addColumn<QString>("set");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("visible");
        QTest::newRow("visit owner") << "housevisit"
                                     << "HouseId"
                                     << "HouseId" << false;
        QTest::newRow("visit date") << "housevisit"
                                    << "VizDate"
                                    << "日期" << true;
        QTest::newRow("visit details") << "housevisit"
                                       << "Details"
                                       << "详情描述" << false;
        QTest::newRow("visit hint days") << "housevisit"
                                         << "HintDays"
                                         << "提前日数" << false;
        QTest::newRow("client visit owner") << "clientvisit"
                                            << "ClientId"
                                            << "ClientId" << false;
        QTest::newRow("deal type") << "deal"
                                   << "DealType"
                                   << "类别" << true;
        // HintDays exists in visits and in deals with different settings: 提前日数 and hidden there,
        // 提醒日数 and visible here. A change to one set must not be copied to the other.
        QTest::newRow("deal hint days") << "deal"
                                        << "HintDays"
                                        << "提醒日数" << true;
        QTest::newRow("deal handler") << "deal"
                                      << "Handman"
                                      << "经办人" << true;
        QTest::newRow("change notes") << "housechange"
                                      << "Notes"
                                      << "备注" << true;
        QTest::newRow("client change owner") << "clientchange"
                                             << "ClientId"
                                             << "ClientId" << false;
        // The owner column is visible in the picture set, while the visit and client change rows
        // above expect it hidden.
        QTest::newRow("image house") << "image"
                                     << "HouseId"
                                     << "HouseId" << true;
        QTest::newRow("image photo") << "image"
                                     << "Photo"
                                     << "Photo" << true;
    }
    void fieldsOfTheDetailSets()
    {
        QFETCH(QString, set);
        QFETCH(QString, name);
        QFETCH(QString, label);
        QFETCH(bool, visible);
        // None of the sets is opened: labels and visibility have to be in place once the
        // constructor has run.
        THouseVisitSet hv;
        TClientVisitSet cv;
        THouseDealSet d;
        THouseChangeSet hc;
        TClientChangeSet cc;
        THouseImageSet im;
        // A key that is not in this map would make operator[] return a null pointer, which the
        // next statement dereferences.
        QMap<QString, TRecordSet*> sets{{"housevisit", &hv},  {"clientvisit", &cv},  {"deal", &d},
                                        {"housechange", &hc}, {"clientchange", &cc}, {"image", &im}};
        TField* f = sets[set]->DataSet()->FieldByName(name);
        QCOMPARE(f->DisplayLabel(), label);
        QCOMPARE(f->Visible(), visible);
        // Compares the pointers: both names must lead to the same field object, or a value set
        // through OwnerIdFld in addTwoVisits would not reach HouseIdFld.
        QCOMPARE(hv.HouseIdFld, hv.OwnerIdFld);
        QCOMPARE(cc.ClientIdFld->FieldName(), QStringLiteral("ClientId"));
        QCOMPARE(im.SaleIdFld->FieldName(), QStringLiteral("HouseId"));
    }

    // House 5 has no delivered visits, so the two new ones are the whole list. As their dates are
    // equal, the second one saved can only come first if something beyond the date decides.
    void houseVisitsComeNewestFirst()
    {
        THouseVisitSet s;
        const QList<int> made = addTwoVisits(s, 5);
        THouseVisitSet back;
        QCOMPARE(back.OpenByOwner(5), 2);
        QCOMPARE(Column(back, "Id"), QStringLiteral("%1,%2").arg(made[1]).arg(made[0]));
        QCOMPARE(Column(back, "Handman"), QStringLiteral("wangfang,lina"));
    }

    // The same two visits as for houses, but here the one saved first stays first; the two visit
    // sets differ in their order.
    void clientVisitsComeInTableOrder()
    {
        TClientVisitSet s;
        const QList<int> made = addTwoVisits(s, 5);
        TClientVisitSet back;
        QCOMPARE(back.OpenByOwner(5), 2);
        QCOMPARE(Column(back, "Id"), QStringLiteral("%1,%2").arg(made[0]).arg(made[1]));
    }

    void visitSaveWritesEveryColumnAndDeleteRemovesIt()
    {
        THouseVisitSet s;
        s.OpenByOwner(1);
        QCOMPARE(s.DataSet()->RecordCount(), 1);
        s.DataSet()->Append();
        s.HouseIdFld->SetValue(1);
        s.VizDateFld->SetValue(QDateTime(QDate(2026, 12, 30), QTime(14, 5)));
        s.VizTypeFld->SetValue(QStringLiteral("电话"));
        s.HandmanFld->SetValue(QStringLiteral("lina"));
        s.DetailFld->SetValue(QStringLiteral("客户再次询价"));
        s.HintDateFld->SetValue(QDateTime(QDate(2027, 1, 6), QTime(0, 0)));
        s.HintDaysFld->SetValue(4);
        s.BillmanFld->SetValue(QStringLiteral("lina"));
        s.Save();
        // 14 visits are delivered, so the new one gets 15.
        QCOMPARE(s.IdFld->AsInteger(), 15);
        THouseVisitSet back;
        back.OpenByOwner(1);
        QCOMPARE(back.DataSet()->RecordCount(), 2);
        QCOMPARE(back.IdFld->AsInteger(), 15);  // newest first
        // The fields belong to s, so each is looked up by name in back before the values are
        // compared; back was filled from the database alone.
        for (TField* f : {s.HouseIdFld, s.VizDateFld, s.VizTypeFld, s.HandmanFld, s.DetailFld, s.HintDateFld,
                          s.HintDaysFld, s.BillmanFld})
            QCOMPARE(back.DataSet()->FieldByName(f->FieldName())->Value(), f->Value());

        // The set still stands on visit 15. Saving after EditRecord() has to update that row,
        // which the unchanged total of 15 visits confirms; a second insert would give 16.
        s.DataSet()->EditRecord();
        s.DetailFld->SetValue(QStringLiteral("已约周六看房"));
        s.Save();
        QCOMPARE(VarToStr(value("select Details from housevisits where Id=15")), QStringLiteral("已约周六看房"));
        QCOMPARE(Count("select count(*) from housevisits"), 15);

        // The row leaves the set and the table in one call, without reopening. The last count
        // makes sure the other visit of house 1 stays.
        s.DeleteCurrent();
        QCOMPARE(s.DataSet()->RecordCount(), 1);
        QCOMPARE(Count("select count(*) from housevisits where Id=15"), 0);
        QCOMPARE(Count("select count(*) from housevisits where HouseId=1"), 1);
    }

    void clientVisitDeleteRemovesItInTheDatabase()
    {
        TClientVisitSet s;
        s.OpenByOwner(1);
        QCOMPARE(s.DataSet()->RecordCount(), 1);
        s.DeleteCurrent();
        QCOMPARE(s.DataSet()->RecordCount(), 0);
        QCOMPARE(Count("select count(*) from clientvisits where ClientId=1"), 0);
        s.DeleteCurrent();  // empty: nothing
        // Ten visits are delivered and one was deleted, so 9 are left; the second call on the
        // empty set took no further row.
        QCOMPARE(Count("select count(*) from clientvisits"), 9);
    }

    void dealsSaveAndDelete()
    {
        THouseDealSet s;
        QCOMPARE(s.OpenByOwner(7), 1);
        s.DataSet()->Append();
        s.HouseIdFld->SetValue(7);
        s.DealTypeFld->SetValue(QStringLiteral("租赁"));
        s.ClientNameFld->SetValue(QStringLiteral("孙先生"));
        s.ClientTelFld->SetValue(QStringLiteral("13800009999"));
        s.ClientNoteFld->SetValue(QStringLiteral("短租"));
        s.SignDateFld->SetValue(QDateTime(QDate(2026, 12, 30), QTime(11, 0)));
        s.ContentFld->SetValue(QStringLiteral("月租3000元"));
        s.HintDateFld->SetValue(QDateTime(QDate(2027, 6, 30), QTime(0, 0)));
        s.HintDaysFld->SetValue(15);
        s.HandmanFld->SetValue(QStringLiteral("lina"));
        s.BillmanFld->SetValue(QStringLiteral("zhangwei"));
        s.Save();
        // Three deals are delivered, one of them, Id 1, for house 7; the new deal becomes number
        // 4.
        QCOMPARE(s.IdFld->AsInteger(), 4);
        THouseDealSet back;
        QCOMPARE(back.OpenByOwner(7), 2);
        QCOMPARE(Column(back, "Id"), QStringLiteral("1,4"));  // table order
        // Deals come in ascending order, so the last row is the new one. With newest first, this
        // would compare deal 1 with the values of deal 4.
        back.DataSet()->Last();
        // Walks over the fields of the set itself, so a field added later is compared too, without
        // a change here. Field 0 is left out.
        for (int i = 1; i < s.DataSet()->FieldCount(); ++i) {
            TField* f = s.DataSet()->Field(i);
            QCOMPARE(back.DataSet()->FieldByName(f->FieldName())->Value(), f->Value());
        }
        back.DataSet()->First();
        back.DeleteCurrent();
        QCOMPARE(Column(back, "Id"), QStringLiteral("4"));
        QCOMPARE(Count("select count(*) from deals where Id=1"), 0);
        // Three delivered, one added, one deleted.
        QCOMPARE(Count("select count(*) from deals"), 3);
    }

    // House 3 has one delivered change, Id 1. The two added here get 4 and 5, so newest first
    // reads 5,4,1. AddChange is called on a set that was not opened before.
    void changesComeNewestFirst()
    {
        THouseChangeSet s;
        s.AddChange(3, QStringLiteral("状态: \"正常\" → \"已成交\"\r\n"));
        s.AddChange(3, QStringLiteral("售价(万元): \"85\" → \"83\"\r\n"));
        THouseChangeSet back;
        QCOMPARE(back.OpenByOwner(3), 3);
        QCOMPARE(Column(back, "Id"), QStringLiteral("5,4,1"));
    }

    void addChangeRecordsOperatorAndServerTime()
    {
        TClientChangeSet s;
        s.OpenByOwner(2);
        s.AddChange(2, QStringLiteral("朝向: \"南北\" → \"南\"\r\n"));
        // Browse state means that AddChange has finished the row itself; the caller has no Save()
        // or Post() to add.
        QCOMPARE(s.DataSet()->state(), TDataSet::dsBrowse);
        QCOMPARE(s.DataSet()->RecordCount(), 2);
        const int id = s.IdFld->AsInteger();
        QCOMPARE(id, 3);
        QCOMPARE(s.ClientIdFld->AsInteger(), 2);
        // The caller passes no name: the operator is the session user from init().
        QCOMPARE(s.ChangerFld->AsString(), QStringLiteral("zhangwei"));
        QVERIFY(s.ChangeTimeFld->AsDateTime().isValid());
        QCOMPARE(VarToStr(value("select Changer from clientchanges where Id=3")), QStringLiteral("zhangwei"));
        QCOMPARE(VarToStr(value("select ChangeDetails from clientchanges where Id=3")),
                 QStringLiteral("朝向: \"南北\" → \"南\"\r\n"));
        // The time shown in the set must equal the stored one, so a list on screen does not change
        // when it is read again.
        QCOMPARE(VarToDateTime(value("select ChangeTime from clientchanges where Id=3")),
                 s.ChangeTimeFld->AsDateTime());

        // A new set that was never opened takes the row as well.
        THouseChangeSet fresh;
        fresh.AddChange(9, QStringLiteral("x"));
        QCOMPARE(fresh.DataSet()->RecordCount(), 1);
        QCOMPARE(Count("select count(*) from housechanges where HouseId=9"), 1);
    }

    // Notes has its own way into the database: SetNotes writes it at once, and Save() leaves that
    // column out. A note changed only in the field is therefore not stored, while ChangeDetails
    // from the same Save() is.
    void notesSurviveASave()
    {
        THouseChangeSet s;
        s.OpenByOwner(3);
        s.SetNotes(QStringLiteral("业主再次确认"));
        QCOMPARE(s.NotesFld->AsString(), QStringLiteral("业主再次确认"));
        QCOMPARE(VarToStr(value("select Notes from housechanges where Id=1")), QStringLiteral("业主再次确认"));

        s.DataSet()->EditRecord();
        s.ChangeDetailsFld->SetValue(QStringLiteral("新内容"));
        s.NotesFld->SetValue(QStringLiteral("本地改动"));
        s.Save();
        QCOMPARE(VarToStr(value("select ChangeDetails from housechanges where Id=1")), QStringLiteral("新内容"));
        QCOMPARE(VarToStr(value("select Notes from housechanges where Id=1")), QStringLiteral("业主再次确认"));

        s.DeleteCurrent();
        QCOMPARE(Count("select count(*) from housechanges where Id=1"), 0);
        s.SetNotes(QStringLiteral("空集合"));  // nothing left: nothing written
        QCOMPARE(Count("select count(*) from housechanges where Notes='空集合'"), 0);
    }

    void picturesAddRenameReplaceDelete()
    {
        THouseImageSet s;
        QCOMPARE(s.OpenByOwner(1), 0);
        // The length is given because the data holds a zero byte, at which a constructor without a
        // length would stop. 4 marker bytes, 22 of text and 2 at the end make 28.
        const QByteArray jpeg("\xFF\xD8\xFF\xE0 not really a picture \x00\x01", 28);
        const int first = s.AddImage(1, QStringLiteral(".jpg"), jpeg, QStringLiteral("客厅"));
        // A picture without data: Photo is stored as Null, and the extension passed here is
        // dropped, as the checks on back show.
        const int second = s.AddImage(1, QStringLiteral(".bmp"), QByteArray(), QStringLiteral("卧室"));
        QCOMPARE(first, 1);
        QCOMPARE(second, 2);
        QCOMPARE(s.DataSet()->RecordCount(), 2);

        THouseImageSet back;
        QCOMPARE(back.OpenByOwner(1), 2);
        QVERIFY(back.DataSet()->Locate("Id", first));
        QCOMPARE(back.PhotoFld->AsBytes(), jpeg);
        QCOMPARE(back.ExtFld->AsString(), QStringLiteral(".jpg"));
        QCOMPARE(back.SubjectFld->AsString(), QStringLiteral("客厅"));
        QVERIFY(back.TypeIdFld->IsNull());  // not written: reads as a floor plan
        QVERIFY(back.DataSet()->Locate("Id", second));
        QVERIFY(back.PhotoFld->IsNull());
        QCOMPARE(back.ExtFld->AsString(), QString());

        // RenameImage moves the set to the picture it renames: the set stood on the second one
        // added, yet SubjectFld afterwards shows the new name of the first.
        QVERIFY(s.RenameImage(first, QStringLiteral("大客厅")));
        QCOMPARE(s.SubjectFld->AsString(), QStringLiteral("大客厅"));
        QCOMPARE(VarToStr(value("select Subject from houseimages where Id=1")), QStringLiteral("大客厅"));

        const QByteArray png("\x89PNG\r\n\x1a\n", 8);
        // The picture had neither data nor extension until now; SetImage writes both together.
        QVERIFY(s.SetImage(second, QStringLiteral(".png"), png));
        QCOMPARE(value("select Photo from houseimages where Id=2").toByteArray(), png);
        QCOMPARE(VarToStr(value("select Ext from houseimages where Id=2")), QStringLiteral(".png"));
        QVERIFY(s.SetImage(first, QStringLiteral(".jpg"), QByteArray()));  // cleared
        QVERIFY(VarIsNull(value("select Photo from houseimages where Id=1")));
        QVERIFY(s.PhotoFld->IsNull());

        s.DeleteImage(first);
        QCOMPARE(s.DataSet()->RecordCount(), 1);
        QCOMPARE(Count("select count(*) from houseimages"), 1);
    }

    // Pictures read in the order they were added (by Id), whatever order the
    // engine keeps its rows in: space freed by deletes is reused, a restored
    // table comes back in dump order.
    void picturesReadInTheOrderTheyWereAdded()
    {
        for (int id : {3, 1, 2})
            Database().Execute("insert into houseimages(Id, HouseId, Subject) values (:Id, 3, :S)",
                               {{"Id", id}, {"S", QStringLiteral("图%1").arg(id)}});
        THouseImageSet s;
        QCOMPARE(s.OpenByOwner(3), 3);
        QList<int> order;
        // ValueAt() takes a row number, so the loop needs no stepping through the records.
        for (int r = 0; r < s.DataSet()->RecordCount(); ++r)
            order << s.IdFld->ValueAt(r).toInt();
        QCOMPARE(order, (QList<int>{1, 2, 3}));
    }

    // Picture 7 belongs to house 2, but the set has loaded house 1. The Id alone is not enough for
    // the three methods: they act on loaded rows, and for others SetImage and RenameImage return
    // false.
    void picturesThatAreNotLoadedAreLeftAlone()
    {
        Database().Execute("insert into houseimages(Id, HouseId, Subject) values (7, 2, '外景')");
        THouseImageSet s;
        s.OpenByOwner(1);
        QVERIFY(!s.SetImage(7, QStringLiteral(".jpg"), QByteArray("x")));
        QVERIFY(!s.RenameImage(7, QStringLiteral("改名")));
        s.DeleteImage(7);
        QCOMPARE(VarToStr(value("select Subject from houseimages where Id=7")), QStringLiteral("外景"));
        QVERIFY(VarIsNull(value("select Photo from houseimages where Id=7")));
    }

    void pictureCountsByKind()
    {
        THouseImageSet s;
        s.OpenByOwner(4);
        // The table is delivered empty, so the pictures get Ids 1 to 6, which the updates below
        // rely on.
        for (int i = 0; i < 6; ++i)
            s.AddImage(4, QStringLiteral(".jpg"), QByteArray(), QStringLiteral("图%1").arg(i));
        // Kinds: two never set (floor plans), one floor plan, two renderings, one location map.
        Database().Execute("update houseimages set TypeId=0 where Id=3");
        Database().Execute("update houseimages set TypeId=1 where Id in (4, 5)");
        Database().Execute("update houseimages set TypeId=2 where Id=6");
        THouseImageSet back;
        back.OpenByOwner(4);
        // Ids 1 and 2 have a Null kind and 3 has kind 0; Null counts as 0, which makes 3.
        QCOMPARE(back.DoorCount(), 3);
        // Counting runs the set to its end and does not go back. EffectCount still finds 2 from
        // there, so the counts do not depend on the current row, but a caller that needs its row
        // must locate it again.
        QVERIFY(back.DataSet()->Eof());
        QCOMPARE(back.EffectCount(), 2);
        QCOMPARE(back.PlaceCount(), 1);
        THouseImageSet none;
        none.OpenByOwner(5);
        QCOMPARE(none.DoorCount(), 0);
    }

    void houseWatchList()
    {
        THouseSet s;
        QCOMPARE(s.OpenWatched(), 2);
        QCOMPARE(Column(s, "Id").split(',').size(), 2);
        QVERIFY(s.DataSet()->Locate("Id", 12));
        QVERIFY(s.IsWatched());

        THouseSet recycled;
        recycled.OpenById(29);
        QVERIFY(!recycled.IsWatched());
        // Each call adds a row without looking for one that is there. OpenWatched therefore must
        // not repeat a house for two marks, and SetWatched(false) must remove both.
        recycled.SetWatched(true);
        recycled.SetWatched(true);  // a second mark, no check made
        QVERIFY(recycled.IsWatched());
        QCOMPARE(Count("select count(*) from houseattention where HouseId=29 and LoginId='zhangwei'"), 2);
        QCOMPARE(s.OpenWatched(), 3);  // recycled houses are listed too, once
        recycled.SetWatched(false);
        QVERIFY(!recycled.IsWatched());
        QCOMPARE(Count("select count(*) from houseattention where HouseId=29"), 0);

        Session::Set(QStringLiteral("lina"), 1);
        QCOMPARE(s.OpenWatched(), 1);
        QCOMPARE(s.IdFld->AsInteger(), 3);
        // Pasted into the statement, this name would end the quoted text and add a condition that
        // holds for each row. An empty list shows that it is compared as a name.
        Session::Set(QStringLiteral("' or 1=1 --"), 1);
        QCOMPARE(s.OpenWatched(), 0);
    }

    void clientWatchList()
    {
        TClientSet s;
        s.OpenById(4);
        QVERIFY(!s.IsWatched());  // lina watches client 4, not zhangwei
        s.SetWatched(true);
        s.SetWatched(true);
        // Two marks of zhangwei and the one lina already had.
        QCOMPARE(Count("select count(*) from clientattention where ClientId=4"), 3);
        QCOMPARE(s.OpenWatched(), 2);
        QCOMPARE(Column(s, "Id").split(',').size(), 2);
        // SetWatched acts on the current row, so the set has to stand on client 4 before the mark
        // is taken off.
        QVERIFY(s.DataSet()->Locate("Id", 4));
        s.SetWatched(false);
        QCOMPARE(Count("select count(*) from clientattention where ClientId=4 and LoginId='zhangwei'"), 0);
        // Unmarking is limited to the session user; the mark of lina stays.
        QCOMPARE(Count("select count(*) from clientattention where ClientId=4 and LoginId='lina'"), 1);
        QCOMPARE(s.OpenWatched(), 1);
        QCOMPARE(s.IdFld->AsInteger(), 1);
    }
};

// The class uses Q_OBJECT inside a .cpp file, so the moc output must be included after it; without
// that include the program does not link.
AGENCY_TEST_ON_ENGINES(TestFollowups, Delivered)
#include "tst_followups.moc"
