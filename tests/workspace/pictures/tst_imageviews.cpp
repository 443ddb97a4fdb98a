// The house picture views on both engines: tile layout and fit, the two
// menus, add / rename / delete / open / replace / clear / write out through
// the real dialogs, the edit check, pictures that cannot be shown, and a
// house switch while thumbnails are still being decoded.
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFile>
#include <QImageWriter>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <optional>

#include "core/database.h"
#include "core/filedialogs.h"
#include "core/keyvalue.h"
#include "core/messages.h"
#include "core/ui/modaldialog.h"
#include "core/utils.h"
#include "data/houseimageset.h"
#include "data/houseset.h"
#include "imaging/photodecoder.h"
#include "imaging/thumbnailloader.h"
#include "testdb.h"
#include "testpictures.h"
#include "users/operator.h"
#include "workspace/pictures/houseimagefra.h"
#include "workspace/pictures/imagebox.h"
#include "workspace/pictures/imagedlgfrm.h"
#include "workspace/pictures/imgmgrfrm.h"
#include "workspace/pictures/qxphoto.h"

namespace {
using TestPictures::Encoded;
using TestPictures::HousePictures;

// The rights string lists right numbers, each wrapped in its own commas, such as ",4," or
// ",0,,24,". Leaving it out logs in someone with no listed right, so whatever that operator may
// still do comes from the login id or from ownership of the house.
void LoginAs(const QString& loginId, const QString& rights = {})
{
    TOperator op;
    op.LoginId = loginId;
    op.Rights = rights;
    SetCurrentOperator(op, 1);
}

QString RightsText()
{
    // The whole box text, including the leading line break and the closing tab, because the tests
    // compare it for equality. The number in brackets is the right that the editCheck rows grant
    // as ",4,".
    return QStringLiteral("\r\n对不起,您没有该功能的操作权限,请与管理员联系(4).\t");
}

// Separators become "-", so one list comparison checks the order, the wording and the grouping of
// a menu together.
QStringList ItemTexts(const QMenu* menu)
{
    QStringList texts;
    for (const QAction* a : menu->actions())
        texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return texts;
}

// Samples the scaled picture on the tile, not the stored one: for 112 x 84 that is pixel (56, 42).
// With no picture the coordinate is out of range and Qt returns an invalid colour whose parts are
// 0, so both colour checks below fail.
QColor CentreColour(const TqxPhoto* tile)
{
    const QImage pic = tile->Picture();
    return pic.pixelColor(pic.width() / 2, pic.height() / 2);
}

// Thresholds instead of equality, because JPEG is lossy and a pure red may come back a few steps
// off.
bool Reddish(QColor c)
{
    return c.red() > 200 && c.green() < 60 && c.blue() < 60;
}

bool Bluish(QColor c)
{
    return c.blue() > 200 && c.red() < 60 && c.green() < 60;
}

// A missing button only logs a warning and the script runs on, so a misspelt name shows up as a
// failure in a later comparison, not here.
void Click(QDialog* d, const char* name)
{
    if (!ModalHook::clickButton(d, name))
        qWarning("no button %s", name);
}
}  // namespace

// Most tests follow one order: seed the table, construct HousePictures and the view, queue the
// answers and dialog scripts, then trigger the action. Answers and scripts must be queued first,
// because the dialogs run inside the triggering call and the test gets control back only after
// they have closed.
class TestImageViews : public QObject {
    Q_OBJECT

    QTemporaryDir FDir;
    // The filter the last file question was shown with.
    static QString lastFilter()
    {
        // The guard matters because last() must not be called on an empty list; no question asked
        // reads as an empty filter.
        return FileDialogs::asked().isEmpty() ? QString() : FileDialogs::asked().last().filter;
    }
    // Answers of the caption question, in order (nullopt: cancelled).
    static void answerCaptions(const QList<std::optional<QString>>& answers)
    {
        for (const std::optional<QString>& a : answers)
            TextQuestions::queueAnswer(a);
    }

    // The directory lasts for the whole class while init() leaves it alone, so Truncate is what
    // lets a later row reuse a name with shorter contents. The file is closed on return, so its
    // bytes are on disk before a view reads them.
    QString File(const QString& name, const QByteArray& bytes)
    {
        const QString path = FDir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(bytes);
        return path;
    }

    // Reads the table with a separate query instead of through the view's data set, so the
    // comparison is with what was really stored. A NULL photo also comes back as an empty array; a
    // test that must tell the two apart has to query the value itself.
    static QByteArray Stored(int id)
    {
        return Database()
            .SelectValue(QStringLiteral("select Photo from houseimages where Id=:Id"), {{"Id", id}})
            .toByteArray();
    }
    // The column name is put into the text with arg() because SQL cannot bind a name as a
    // parameter; the Id is bound. Callers pass fixed column names only.
    static QString StoredText(const QString& column, int id)
    {
        return VarToStr(Database().SelectValue(QStringLiteral("select %1 from houseimages where Id=:Id").arg(column),
                                               {{"Id", id}}));
    }
    static int Count(int houseId)
    {
        return VarToInt(Database().SelectValue(QStringLiteral("select count(*) from houseimages where HouseId=:H"),
                                               {{"H", houseId}}));
    }
    // Call it before constructing the HousePictures whose rights are under test, as editCheck
    // does, so that the house record is read with the new owners.
    static void SetOwners(int houseId, const QString& broker, const QString& addor)
    {
        Database().Execute(QStringLiteral("update house set Broker=:B, Addor=:A where Id=:Id"),
                           {{"B", broker}, {"A", addor}, {"Id", houseId}});
    }
    // Stores pictures for a house directly; returns their Ids.
    static QList<int> Seed(int houseId, const QList<std::pair<QString, QByteArray>>& pictures)
    {
        // Stores through the set and not through the view, so the view's format check and operator
        // check play no part. That lets badPicturesGetNoTile store data that cannot be shown, and
        // lets the refusal tests start from an existing picture.
        THouseImageSet set;
        set.OpenByOwner(houseId);
        QList<int> ids;
        int n = 0;
        // Captions count from 图1 in the order given, and the Ids come back in the same order;
        // tileLayout and editCheck depend on both.
        for (const auto& [ext, bytes] : pictures)
            ids << set.AddImage(houseId, ext, bytes, QStringLiteral("图%1").arg(++n));
        return ids;
    }

private Q_SLOTS:
    // If this fails QtTest runs none of the test functions, so they may use FDir without checking
    // it again.
    void initTestCase() { QVERIFY(FDir.isValid()); }
    // QtTest calls this before each data row as well as before each plain test. The messages,
    // dialog scripts, file names and captions are held statically, so leftovers from one row would
    // otherwise answer the questions of the next.
    void init()
    {
        Messages::clearShown();
        ModalHook::clear();
        TestDb::ClearTables({QStringLiteral("houseimages")});
        // Only houseimages is emptied above; the house rows stay, so the owners that editCheck
        // changes have to be put back here. Broker and registrant are both zhangwei, which makes
        // lina a stranger to house 1 unless a test says otherwise.
        SetOwners(1, QStringLiteral("zhangwei"), QStringLiteral("zhangwei"));
        // This is the setting the editCheck rows call "key 3".
        TKeyValue::SetValue(Keys::BrokerMayEditOwn.Id, true);
        LoginAs(QStringLiteral("sa"));
        FileDialogs::clear();
        TextQuestions::clear();
    }
    void cleanupTestCase() { QCOMPARE(ModalHook::unscripted(), 0); }

    // Each tile shows its picture fitted by the rounded ratios: by height
    // when they tie (400 x 300 -> 112 x 84), centred, never nearer than 2 to
    // the left or top edge, on the loader's thumbnails and on a picture set
    // directly alike.
    void fitOnTiles_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QRect>("shown");
        // Fitting by width would give 104 x 78, so the size tells which side was chosen. The
        // offsets centre it in the 120 x 100 frame: (120 - 112) / 2 = 4 and (100 - 84) / 2 = 8.
        QTest::newRow("400x300 ties, by height") << QSize(400, 300) << QRect(4, 8, 112, 84);
        // 300 * 84 / 400 = 63 wide; the left offset (120 - 63) / 2 = 28.5 is cut to 28.
        QTest::newRow("portrait") << QSize(300, 400) << QRect(28, 8, 63, 84);
        // 100 * 104 / 1000 = 10.4 gives a height of 10, centred at left (120 - 104) / 2 = 8 and
        // top (100 - 10) / 2 = 45.
        QTest::newRow("wide strip, by width") << QSize(1000, 100) << QRect(8, 45, 104, 10);
        // Fitted by height the width is 234 * 84 / 126 = 156, more than the tile's 120. Centring
        // would give a left of (120 - 156) / 2 = -18, which the lower limit turns into 2.
        QTest::newRow("wider than the tile keeps 2 left") << QSize(234, 126) << QRect(2, 8, 156, 84);
    }
    void fitOnTiles()
    {
        QFETCH(QSize, picture);
        QFETCH(QRect, shown);
        Seed(1, {{".jpg", Encoded(picture, Qt::red, "jpg")}});
        HousePictures p;
        TImageBox box(p.Houses, p.Images);
        box.Reload();
        // The wait has to process events: thumbnails are decoded off the UI thread and reach the
        // box through the event loop, so a plain QVERIFY would look too early.
        QTRY_VERIFY(!box.Loading());
        QCOMPARE(box.Tiles().size(), 1);
        QCOMPARE(box.Tiles()[0]->PictureRect(), shown);
        QVERIFY(Reddish(CentreColour(box.Tiles()[0])));

        // The second route: a tile on its own, without box or loader, is handed the full-size
        // picture and has to fit it itself. Both routes must end at the same rectangle, or a tile
        // would jump when its picture is replaced in place.
        TqxPhoto tile;
        QImage full(picture, QImage::Format_RGB32);
        full.fill(Qt::blue);
        tile.SetPicture(full);
        QCOMPARE(tile.PictureRect(), shown);
        // Picture() is the scaled image and keeps its full fitted size even where it is wider than
        // the tile, as with 156 x 84.
        QCOMPARE(tile.Picture().size(), shown.size());
    }

    // One row of tiles at left 10, top 10, 20 pixels apart, in record order,
    // each with its caption, format and Id; the tile's parts around its
    // 120 x 100 frame; captions show before any picture is decoded.
    void tileLayout()
    {
        const QList<int> ids = Seed(1, {{".jpg", Encoded({400, 300}, Qt::red, "jpg")},
                                        {".bmp", Encoded({50, 40}, Qt::green, "bmp")},
                                        {".jpeg", Encoded({80, 60}, Qt::blue, "jpg")}});
        HousePictures p;
        TImageBox box(p.Houses, p.Images);
        box.resize(300, 160);
        box.show();
        box.Reload();
        // Decoding happens off the UI thread: the tiles stand before any picture.
        QCOMPARE(box.Tiles().size(), 3);
        // This check must stay ahead of the first QTRY_VERIFY, whose event processing lets
        // finished thumbnails arrive.
        for (const TqxPhoto* t : box.Tiles())
            QVERIFY(!t->HasPicture());
        QTRY_VERIFY(!box.Loading());

        const QStringList exts{".jpg", ".bmp", ".jpeg"};
        for (int i = 0; i < 3; ++i) {
            const TqxPhoto* t = box.Tiles()[i];
            // Tag holds the Id of the houseimages record; the other tests use it to look up what a
            // tile stands for.
            QCOMPARE(t->Tag(), ids[i]);
            QCOMPARE(t->Caption(), QStringLiteral("图%1").arg(i + 1));
            QCOMPARE(t->Ext(), exts[i]);
            // The step of 140 is the 120 pixel frame plus the gap of 20, so the tiles start at 10,
            // 150 and 290.
            QCOMPARE(QPoint(t->Left(), t->Top()), QPoint(10 + i * 140, 10));
            QCOMPARE(QSize(t->Width(), t->Height()), QSize(120, 100));
            QVERIFY(t->HasPicture());
        }
        const TqxPhoto* t = box.Tiles()[0];
        QCOMPARE(t->Bevel()->geometry(), QRect(0, 0, 120, 100));
        QCOMPARE(t->Outline()->geometry(), QRect(1, 1, 118, 98));
        // The caption runs from y 99 to 116, below the 100 pixel frame that Height() reports.
        // Height() is therefore not the full space a tile needs.
        QCOMPARE(t->CaptionLabel()->geometry(), QRect(1, 99, 119, 17));
        QCOMPARE(t->CaptionLabel()->alignment(), Qt::AlignCenter);
        // The row is wider than the box: it scrolls.
        QCOMPARE(box.widget()->width(), 10 + 3 * 120 + 2 * 20 + 10);
        // The row needs 10 + 360 + 40 + 10 = 420 pixels and the box was resized to 300, so there
        // must be something to scroll.
        QVERIFY(box.horizontalScrollBar()->maximum() > 0);
    }

    // Tile menu and background menu, in order; pressing a tile selects it
    // alone, the right button opens the tile menu 10 right of and 15 below
    // the pointer; a house without pictures offers "添加" on the background.
    void menus()
    {
        Seed(1, {{".bmp", Encoded({40, 30}, Qt::red, "bmp")}, {".bmp", Encoded({40, 30}, Qt::red, "bmp")}});
        HousePictures p(QStringLiteral("1,2"));
        TImageBox box(p.Houses, p.Images);
        box.resize(400, 160);
        box.show();
        // The menus are tested by position and visibility, which needs a window that is really on
        // screen.
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        // Checked before Reload() on purpose: the menus exist with their full contents from
        // construction and do not depend on any picture being loaded.
        QCOMPARE(ItemTexts(box.TileMenu()), (QStringList{"打开", "-", "添加", "重命名", "-", "删除"}));
        QCOMPARE(ItemTexts(box.BoxMenu()), QStringList{"添加"});

        box.Reload();
        QTRY_VERIFY(!box.Loading());
        TqxPhoto* first = box.Tiles()[0];
        TqxPhoto* second = box.Tiles()[1];
        QTest::mousePress(first, Qt::LeftButton, {}, QPoint(30, 30));
        QTest::mouseRelease(first, Qt::LeftButton, {}, QPoint(30, 30));
        QVERIFY(first->Selected() && !second->Selected());
        QCOMPARE(box.SelectedTile(), first);

        const QPoint at(20, 25);
        // The menu opens on the press, so no release is sent. The press also has to move the
        // selection from the first tile, because the menu's commands act on the selected one.
        QTest::mousePress(second, Qt::RightButton, {}, at);
        QVERIFY(second->Selected() && !first->Selected());
        QTRY_VERIFY(box.TileMenu()->isVisible());
        QCOMPARE(box.TileMenu()->pos(), second->mapToGlobal(at) + QPoint(10, 15));
        QVERIFY(!box.BoxMenu()->isVisible());
        // An open popup grabs the mouse and would get in the way of the background menu tested
        // next.
        box.TileMenu()->hide();

        // The box reads the current house when Reload() is called, so moving the record alone is
        // not enough here. Following the house list is the work of THouseImageFra, tested in
        // houseSwitchDropsOldThumbnails.
        p.Houses.DataSet()->Next();  // house 2 has no pictures
        box.Reload();
        QVERIFY(box.Tiles().isEmpty());
        // Sent straight to the content widget, at a point where no tile can be in the way since
        // the list has just been found empty.
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(200, 50), box.widget()->mapToGlobal(QPoint(200, 50)));
        QApplication::sendEvent(box.widget(), &event);
        QTRY_VERIFY(box.BoxMenu()->isVisible());
        QVERIFY(!box.TileMenu()->isVisible());
        box.BoxMenu()->hide();
    }

    // The manager opened by the picture command: add, rename (also to an
    // empty caption), view and delete through its tool bar, on a list that
    // is not empty; an empty list opens nothing.
    void managerRoundTrip()
    {
        const QByteArray jpg = Encoded({400, 300}, Qt::red, "jpg");
        // The upper-case extension is deliberate: the stored Ext is expected in lower case further
        // down.
        FileDialogs::setNextFileName(File(QStringLiteral("客厅.JPG"), jpg));
        // One answer for the add and one for each of the two renames. The last is an accepted
        // empty text, which must be stored; a cancelled question would be nullopt and change
        // nothing.
        answerCaptions({QStringLiteral("客厅"), QStringLiteral("客厅南向"), QString()});
        HousePictures p;
        int tilesAfterAdd = -1, shownInDialog = 0;
        QString captionAfterRename, dialogTitle;
        // The script runs inside ShowImageManager, while the dialog is open. The locals captured
        // by reference are therefore filled by the time that call returns and can be compared
        // after it.
        ModalHook::push([&](QDialog* d) {
            dialogTitle = d->windowTitle();
            auto* box = d->findChild<TImageBox*>(QStringLiteral("ImageBox1"));
            Click(d, "btnAdd1");
            tilesAfterAdd = box->Tiles().size();
            box->Select(box->Tiles().value(0));
            Click(d, "btnRename1");
            captionAfterRename = box->Tiles().value(0)->Caption();
            // Pushed from within the running script because the next click opens a second dialog
            // and does not return until that one is closed.
            ModalHook::push([&](QDialog* view) {
                shownInDialog = qobject_cast<TImageDlgFrm*>(view)->Picture().width();
                Click(view, "CancelBtn1");
            });
            Click(d, "btnView1");
            Click(d, "btnRename1");
            Click(d, "btnClose1");
        });
        ShowImageManager(p.Houses, p.Images);
        // Zero pending proves that both scripts ran, so the picture dialog really opened.
        QCOMPARE(ModalHook::pending(), 0);
        QCOMPARE(dialogTitle, QStringLiteral("图片管理"));
        QCOMPARE(lastFilter(), PhotoDecoder::OpenFileFilter());
        QCOMPARE(tilesAfterAdd, 1);
        QCOMPARE(captionAfterRename, QStringLiteral("客厅南向"));
        // The dialog shows the picture at its stored width of 400, not the 112 pixel thumbnail of
        // the tile.
        QCOMPARE(shownInDialog, 400);
        // The add question starts empty, while each rename offers the caption the picture has at
        // that moment.
        QCOMPARE(TextQuestions::prefills(), (QStringList{"", "客厅", "客厅南向"}));
        QCOMPARE(Count(1), 1);
        // Needs no condition because init() emptied the table and exactly one picture was added.
        const int id = VarToInt(Database().SelectValue(QStringLiteral("select Id from houseimages")));
        QCOMPARE(StoredText("Ext", id), QStringLiteral(".jpg"));  // lower case
        QCOMPARE(StoredText("Subject", id), QString());           // renamed to empty
        QCOMPARE(Stored(id), jpg);                                // the file as it was

        // Delete asks nothing and the strip follows.
        ModalHook::push([&](QDialog* d) {
            auto* box = d->findChild<TImageBox*>(QStringLiteral("ImageBox1"));
            QTRY_VERIFY(!box->Loading());
            box->Select(box->Tiles().value(0));
            Click(d, "btnDelete1");
            tilesAfterAdd = box->Tiles().size();
            Click(d, "btnClose1");
        });
        ShowImageManager(p.Houses, p.Images);
        QCOMPARE(tilesAfterAdd, 0);
        QCOMPARE(Count(1), 0);
        QVERIFY(Messages::shown().isEmpty());

        THouseSet none;
        none.Query(QStringLiteral("select * from house where Id=-1"));
        // The counter is compared before and after, so the check concerns this one call and not
        // what earlier dialogs may have counted.
        const int unscripted = ModalHook::unscripted();
        ShowImageManager(none, p.Images);  // strict hook: a dialog would count as unscripted
        QCOMPARE(ModalHook::unscripted(), unscripted);
    }

    // What "添加" refuses stores nothing: a format that cannot be shown, a
    // damaged file, a missing file, no file chosen, a cancelled caption.
    // An overlong caption keeps to the column.
    void addFromFiles_data()
    {
        // Some values are markers that addFromFiles() interprets: the file name "-" means the file
        // question is cancelled, an empty one means a path that does not exist, and the message
        // "missing" stands for a text that contains the path.
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("captionGiven");
        QTest::addColumn<QString>("message");  // empty: stored
        QTest::newRow("bmp") << "a.bmp" << Encoded({30, 20}, Qt::red, "bmp") << true << "";
        QTest::newRow("png cannot be shown")
            << "a.png" << Encoded({30, 20}, Qt::red, "png") << true << PhotoDecoder::UnknownFormatText;
        // The length of 12 is the four leading bytes, the seven letters and the closing zero of
        // the literal. It starts as a JPEG does but holds no picture, so the name and the first
        // bytes alone must not get it accepted.
        QTest::newRow("damaged jpg") << "b.jpg" << QByteArray("\xff\xd8\xff\xe0garbage", 12) << true
                                     << PhotoDecoder::BadDataText;
        QTest::newRow("missing file") << "" << QByteArray() << true << "missing";
        QTest::newRow("caption cancelled") << "c.jpg" << Encoded({30, 20}, Qt::red, "jpg") << false << "";
        QTest::newRow("no file chosen") << "-" << QByteArray() << true << "";
    }
    void addFromFiles()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, captionGiven);
        QFETCH(QString, message);
        if (fileName == QLatin1String("-"))
            FileDialogs::setNextFileName(QString());
        else if (fileName.isEmpty())
            FileDialogs::setNextFileName(FDir.filePath(QStringLiteral("nothing-here.jpg")));
        else
            FileDialogs::setNextFileName(File(fileName, bytes));
        // Forty characters against the thirty expected in the column, so the tile and the record
        // must both show the cut caption.
        const QString longCaption(40, QChar(0x623F));
        // The type is spelled out because the two branches of the conditional need a common one.
        // The answer is queued for all rows, even where the caption question should not come up;
        // init() discards what is left.
        answerCaptions({captionGiven ? std::optional<QString>(longCaption) : std::nullopt});
        // With one picture already there, an added tile must come second, and a refusal must leave
        // exactly the old one.
        Seed(1, {{".bmp", Encoded({40, 30}, Qt::blue, "bmp")}});
        HousePictures p;
        TImageBox box(p.Houses, p.Images);
        box.Reload();
        QTRY_VERIFY(!box.Loading());
        box.BoxMenu()->findChild<QAction*>(QStringLiteral("miAdd2"))->trigger();

        // True for the bmp row alone. The two cancelled rows have an empty message too, since a
        // user who cancels needs no explanation, so the message by itself does not tell whether
        // something was stored.
        const bool stored = message.isEmpty() && captionGiven && fileName != QLatin1String("-");
        QCOMPARE(Count(1), stored ? 2 : 1);
        QCOMPARE(box.Tiles().size(), stored ? 2 : 1);
        if (stored) {
            QCOMPARE(box.Tiles()[1]->Caption(), longCaption.left(30));
            QCOMPARE(StoredText("Subject", box.Tiles()[1]->Tag()), longCaption.left(30));
            QCOMPARE(Stored(box.Tiles()[1]->Tag()), bytes);
            QCOMPARE(box.Tiles()[1]->Left(), 150);
            // No wait here, unlike after Reload(): the new tile must have its picture as soon as
            // the command returns.
            QVERIFY(box.Tiles()[1]->HasPicture());
        }
        if (message.isEmpty()) {
            QVERIFY(Messages::shown().isEmpty());
        } else {
            QCOMPARE(Messages::shown().size(), 1);
            // The user's to correct: an information box with its Chinese text only.
            QCOMPARE(Messages::shown().last().kind, MsgKind::Info);
            // Only the beginning is compared, because the rest of the text names a file in the
            // temporary directory and differs from run to run.
            if (message == QLatin1String("missing"))
                QVERIFY2(Messages::lastText().startsWith(QStringLiteral("\r\n无法读取文件:\r\n")),
                         qPrintable(Messages::lastText()));
            else
                QCOMPARE(Messages::lastText(), QStringLiteral("\r\n") + message + QLatin1Char('\t'));
        }
    }

    // Three files dropped from the file manager, one damaged: the other two
    // are stored with their names as captions; the damaged one is named.
    void dropFiles_data()
    {
        QTest::addColumn<QString>("rights");  // of lina, who is not the broker; "sa": sa
        QTest::addColumn<int>("added");
        QTest::newRow("allowed") << "sa" << 2;
        // Holds right 24 but not 4, so a check that merely searched the string for the digit 4
        // would wrongly let lina through.
        QTest::newRow("refused as for 添加") << ",0,,24," << 0;
    }
    void dropFiles()
    {
        QFETCH(QString, rights);
        QFETCH(int, added);
        if (rights != QLatin1String("sa"))
            LoginAs(QStringLiteral("lina"), rights);
        const QByteArray jpg = Encoded({30, 20}, Qt::red, "jpg");
        const QByteArray bmp = Encoded({30, 20}, Qt::blue, "bmp");
        // The damaged file stands in the middle, so a drop that stopped at the first failure would
        // lose the third file and fail the count.
        const QStringList files{File(QStringLiteral("客厅.jpg"), jpg),
                                File(QStringLiteral("damaged.jpg"), QByteArray("\xff\xd8\xff\xe0garbage", 12)),
                                File(QStringLiteral("卧室.bmp"), bmp)};
        HousePictures p;
        TImageBox box(p.Houses, p.Images);
        box.Reload();
        QTRY_VERIFY(!box.Loading());
        // The drag and drop events keep only a pointer to this object, so it has to outlive both
        // of them.
        QMimeData mime;
        QList<QUrl> urls;
        for (const QString& f : files)
            urls << QUrl::fromLocalFile(f);
        mime.setUrls(urls);
        QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        // A scroll area receives its drag and drop events through the viewport, so they are sent
        // there and not to the box itself.
        QApplication::sendEvent(box.viewport(), &enter);
        // Accepted in the refused row too: the operator is checked when the files are dropped, not
        // while they are dragged in.
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box.viewport(), &drop);

        QCOMPARE(Count(1), added);
        QCOMPARE(box.Tiles().size(), added);
        // One message in both rows: a single refusal for all three files, or a single list of what
        // was not added.
        QCOMPARE(Messages::shown().size(), 1);
        if (added == 0) {
            QCOMPARE(Messages::lastText(), RightsText());
            return;
        }
        // The caption is the file name without its extension. No caption answer has been queued,
        // since a drop is not meant to ask for one.
        QCOMPARE(box.Tiles()[0]->Caption(), QStringLiteral("客厅"));
        QCOMPARE(box.Tiles()[1]->Caption(), QStringLiteral("卧室"));
        QCOMPARE(Stored(box.Tiles()[0]->Tag()), jpg);
        QCOMPARE(StoredText("Ext", box.Tiles()[1]->Tag()), QStringLiteral(".bmp"));
        QCOMPARE(Messages::lastText(),
                 QStringLiteral("\r\n以下图片没有添加:\r\ndamaged.jpg: %1\t").arg(PhotoDecoder::BadDataText));
    }

    // Ctrl+V with a picture on the clipboard stores it as a JPEG.
    void pasteStoresAJpeg()
    {
        QImage image(40, 30, QImage::Format_ARGB32);
        image.fill(Qt::red);
        QGuiApplication::clipboard()->setImage(image);
        answerCaptions({QStringLiteral("剪贴")});
        HousePictures p;
        TImageBox box(p.Houses, p.Images);
        box.Reload();
        QTRY_VERIFY(!box.Loading());
        // Calls the paste handler through Run() and sends no key event, so the Ctrl+V shortcut
        // itself is not exercised here.
        box.Run(&TImageBox::PasteClick);
        QCOMPARE(Count(1), 1);
        QCOMPARE(box.Tiles().size(), 1);
        QCOMPARE(box.Tiles()[0]->Caption(), QStringLiteral("剪贴"));
        QCOMPARE(StoredText("Ext", box.Tiles()[0]->Tag()), QStringLiteral(".jpg"));
        // These two bytes open every JPEG file. They show that the data was really encoded as JPEG
        // and not merely labelled .jpg.
        QVERIFY(Stored(box.Tiles()[0]->Tag()).startsWith("\xff\xd8"));
        QTRY_VERIFY(box.Tiles()[0]->HasPicture());
        QVERIFY(Reddish(CentreColour(box.Tiles()[0])));
        // Nothing on the clipboard: told, nothing stored.
        QGuiApplication::clipboard()->clear();
        box.Run(&TImageBox::PasteClick);
        QCOMPARE(Count(1), 1);
        QCOMPARE(Messages::lastText(), QStringLiteral("\r\n剪贴板中没有图片.\t"));
    }

    // Open (double click), then "载入" a JPEG over a bitmap and "确定": the
    // stored format and bytes follow the file, and so does the tile.
    void replaceThroughLoad()
    {
        const QList<int> ids = Seed(1, {{".bmp", Encoded({60, 40}, Qt::blue, "bmp")}});
        const QByteArray jpeg = Encoded({90, 60}, Qt::red, "jpg");
        FileDialogs::setNextFileName(File(QStringLiteral("new.jpeg"), jpeg));
        HousePictures p;
        TImageBox box(p.Houses, p.Images);
        box.show();
        box.Reload();
        QTRY_VERIFY(!box.Loading());
        // The pointer is kept across the replacement on purpose: the checks after the dialog read
        // the same tile, so the box has to update it in place and not build a new one.
        TqxPhoto* tile = box.Tiles()[0];
        QVERIFY(Bluish(CentreColour(tile)));
        QSize before, after;
        QString title;
        ModalHook::push([&](QDialog* d) {
            auto* dlg = qobject_cast<TImageDlgFrm*>(d);
            title = d->windowTitle();
            before = dlg->Picture().size();
            Click(d, "btnLoad1");
            after = dlg->Picture().size();
            Click(d, "OkBtn1");
        });
        // What a double click delivers: press, release, double click.
        QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(20, 20));
        // The dialog opens and closes within this call, which is why its script is pushed
        // beforehand.
        QTest::mouseDClick(tile, Qt::LeftButton, {}, QPoint(20, 20));
        QCOMPARE(ModalHook::pending(), 0);
        QCOMPARE(title, QStringLiteral("图像"));
        // Loading in the picture dialog offers JPEG files only, while adding in the manager uses
        // PhotoDecoder::OpenFileFilter().
        QCOMPARE(lastFilter(), QStringLiteral("JPEG Image File (*.jpg);;JPEG Image File (*.jpeg)"));
        QCOMPARE(before, QSize(60, 40));
        QCOMPARE(after, QSize(90, 60));
        QCOMPARE(StoredText("Ext", ids[0]), QStringLiteral(".jpeg"));
        QCOMPARE(Stored(ids[0]), jpeg);
        // Read before any Reload(), so the tile must have taken over the new extension and picture
        // directly.
        QCOMPARE(tile->Ext(), QStringLiteral(".jpeg"));
        QCOMPARE(tile->PictureRect(), PhotoDecoder::FitRect({90, 60}, {120, 100}));
        QVERIFY(Reddish(CentreColour(tile)));

        // Reopened, the stored picture decodes by its new format.
        box.Reload();
        // This time the picture comes from the database by way of the loader. Had the bytes been
        // replaced without Ext, the decoder would be given the wrong format.
        QTRY_VERIFY(!box.Loading());
        QCOMPARE(box.Tiles().size(), 1);
        QVERIFY(Reddish(CentreColour(box.Tiles()[0])));
    }

    // "输出" writes the picture's own bytes; "取消" changes nothing; "清除"
    // then "确定" stores an empty picture.
    void writeOutAndClear()
    {
        const QByteArray jpg = Encoded({50, 50}, Qt::red, "jpg");
        const QList<int> ids = Seed(1, {{".jpg", jpg}});
        HousePictures p;
        TImageBox box(p.Houses, p.Images);
        box.Reload();
        QTRY_VERIFY(!box.Loading());
        // Opening acts on the selected tile, and Reload() alone is not relied on to select one.
        box.Select(box.Tiles()[0]);

        const QString saved = FDir.filePath(QStringLiteral("out.jpg"));
        FileDialogs::setNextFileName(saved);
        ModalHook::push([&](QDialog* d) {
            Click(d, "btnSave1");
            Click(d, "CancelBtn1");
        });
        box.TileMenu()->findChild<QAction*>(QStringLiteral("miOpen1"))->trigger();
        QFile out(saved);
        QVERIFY(out.open(QIODevice::ReadOnly));
        // Equal byte for byte: writing out must not encode the picture again, which would lose
        // quality with each JPEG round.
        QCOMPARE(out.readAll(), jpg);
        QCOMPARE(Stored(ids[0]), jpg);

        // A file that cannot be written is reported, nothing else happens.
        FileDialogs::setNextFileName(FDir.filePath(QStringLiteral("no-such-dir/out.jpg")));
        ModalHook::push([&](QDialog* d) {
            Click(d, "btnSave1");
            Click(d, "CancelBtn1");
        });
        box.OpenClick();
        // The shown messages add up from init() on, so a count of one also proves that the
        // successful write before it reported nothing.
        QCOMPARE(Messages::shown().size(), 1);
        QVERIFY(Messages::lastText().contains(QStringLiteral("out.jpg")));

        ModalHook::push([&](QDialog* d) {
            Click(d, "btnClear1");
            QVERIFY(qobject_cast<TImageDlgFrm*>(d)->Picture().isNull());
            Click(d, "OkBtn1");
        });
        box.OpenClick();
        // Queried directly because Stored() would return an empty array for NULL as well as for an
        // empty value, and the cleared picture must be NULL.
        QVERIFY(Database()
                    .SelectValue(QStringLiteral("select Photo from houseimages where Id=:Id"), {{"Id", ids[0]}})
                    .isNull());
        // The tile itself stays after clearing and only loses its picture. On a fresh load a
        // record without picture data gets no tile, as badPicturesGetNoTile shows.
        QVERIFY(!box.Tiles()[0]->HasPicture());
    }

    // A failing replacement shows its message and opens the dialog again;
    // the next OK stores.
    void replaceFailureReopens()
    {
        const QList<int> ids = Seed(1, {{".bmp", Encoded({20, 20}, Qt::blue, "bmp")}});
        const QByteArray jpg = Encoded({30, 30}, Qt::red, "jpg");
        FileDialogs::setNextFileName(File(QStringLiteral("r.jpg"), jpg));
        HousePictures p;
        TImageBox box(p.Houses, p.Images);
        box.Reload();
        QTRY_VERIFY(!box.Loading());
        box.Select(box.Tiles()[0]);
        // Set after Seed() and limited to updates, so that only the replacement fails. It stays in
        // force until the second script lifts it.
        TestDb::FailOn(QStringLiteral("houseimages"), QStringLiteral("update"));
        int opened = 0;
        ModalHook::push([&](QDialog* d) {
            ++opened;
            Click(d, "btnLoad1");
            Click(d, "OkBtn1");
        });
        // This script clicks OK without loading a file again. The stored bytes checked below are
        // the JPEG's, so the reopened dialog must still hold the picture chosen the first time.
        ModalHook::push([&](QDialog* d) {
            ++opened;
            TestDb::StopFailing(QStringLiteral("houseimages"));
            Click(d, "OkBtn1");
        });
        box.OpenClick();
        QCOMPARE(opened, 2);
        QCOMPARE(Messages::shown().size(), 1);
        QCOMPARE(Messages::shown()[0].kind, MsgKind::Info);
        QCOMPARE(Stored(ids[0]), jpg);
        QCOMPARE(StoredText("Ext", ids[0]), QStringLiteral(".jpg"));
        // The open data set is checked as well as the table, because a failed update followed by a
        // retry could leave the two with different values.
        QCOMPARE(p.Images.ExtFld->AsString(), QStringLiteral(".jpg"));
    }

    // Who may change a house's pictures.
    void editCheck_data()
    {
        // The rows together describe the rule: allowed are sa, a holder of right 4, the house's
        // broker while key 3 is on, and the registrant when the house has no broker. Each reason
        // is enough by itself.
        QTest::addColumn<QString>("broker");
        QTest::addColumn<QString>("addor");
        QTest::addColumn<bool>("key3");
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("rights");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("broker, key 3 on") << "zhangwei"
                                          << "lina" << true << "zhangwei"
                                          << "" << true;
        // He is also the registrant here, and that does not help: with a broker on the house the
        // registrant's own claim does not count, even when both are the same person.
        QTest::newRow("broker, key 3 off") << "zhangwei"
                                           << "zhangwei" << false << "zhangwei"
                                           << "" << false;
        QTest::newRow("broker, key 3 off, right 4") << "zhangwei"
                                                    << "" << false << "zhangwei"
                                                    << ",4," << true;
        QTest::newRow("registrant of a brokered house") << "lina"
                                                        << "zhangwei" << true << "zhangwei"
                                                        << "" << false;
        // Key 3 is off, which shows that the setting concerns the broker only and not the
        // registrant.
        QTest::newRow("registrant, no broker") << ""
                                               << "zhangwei" << false << "zhangwei"
                                               << "" << true;
        QTest::newRow("someone else, no broker") << ""
                                                 << "lina" << true << "zhangwei"
                                                 << ",0,,28," << false;
        QTest::newRow("someone else, right 4") << ""
                                               << "lina" << true << "zhangwei"
                                               << ",4," << true;
        QTest::newRow("another broker, right 4") << "lina"
                                                 << "lina" << true << "zhangwei"
                                                 << ",4," << true;
        QTest::newRow("sa") << "lina"
                            << "lina" << false << "sa"
                            << "" << true;
    }
    void editCheck()
    {
        QFETCH(QString, broker);
        QFETCH(QString, addor);
        QFETCH(bool, key3);
        QFETCH(QString, login);
        QFETCH(QString, rights);
        QFETCH(bool, allowed);
        const QList<int> ids = Seed(1, {{".bmp", Encoded({20, 20}, Qt::blue, "bmp")}});
        SetOwners(1, broker, addor);
        TKeyValue::SetValue(Keys::BrokerMayEditOwn.Id, key3);
        LoginAs(login, rights);
        HousePictures p;
        TImageBox box(p.Houses, p.Images);
        box.Reload();
        QTRY_VERIFY(!box.Loading());
        box.Select(box.Tiles()[0]);
        // Queued for refused rows as well. The prefill count further down then tells whether the
        // question was asked at all, which the unchanged caption alone could not.
        answerCaptions({QStringLiteral("新名")});
        box.TileMenu()->findChild<QAction*>(QStringLiteral("miRename1"))->trigger();
        QCOMPARE(StoredText("Subject", ids[0]), allowed ? QStringLiteral("新名") : QStringLiteral("图1"));
        QCOMPARE(TextQuestions::prefills().size(), allowed ? 1 : 0);
        if (allowed)
            QVERIFY(Messages::shown().isEmpty());
        else
            QCOMPARE(Messages::lastText(), RightsText());
    }

    // A refused operator changes nothing by any operation and is asked for
    // nothing; viewing needs no right.
    void refusedChangesNothing_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("add") << "miAdd1";
        QTest::newRow("delete") << "miDelete1";
        QTest::newRow("replace") << "miOpen1";
    }
    void refusedChangesNothing()
    {
        QFETCH(QString, action);
        const QByteArray bmp = Encoded({20, 20}, Qt::blue, "bmp");
        const QList<int> ids = Seed(1, {{".bmp", bmp}});
        LoginAs(QStringLiteral("lina"), QStringLiteral(",0,,24,"));
        // File and caption are ready and valid, so the missing right is the only thing left that
        // can stop the operation.
        FileDialogs::setNextFileName(File(QStringLiteral("x.jpg"), Encoded({30, 30}, Qt::red, "jpg")));
        answerCaptions({QStringLiteral("x")});
        HousePictures p;
        TImageBox box(p.Houses, p.Images);
        box.Reload();
        QTRY_VERIFY(!box.Loading());
        box.Select(box.Tiles()[0]);
        bool viewed = false;
        // Only the replace row opens a dialog, so a script is pushed for that row alone. It also
        // shows that lina may see the picture and load a file; the refusal comes with OK.
        if (action == QLatin1String("miOpen1"))
            ModalHook::push([&](QDialog* d) {
                viewed = !qobject_cast<TImageDlgFrm*>(d)->Picture().isNull();
                Click(d, "btnLoad1");
                Click(d, "OkBtn1");
            });
        box.TileMenu()->findChild<QAction*>(action)->trigger();
        QCOMPARE(Messages::lastText(), RightsText());
        QCOMPARE(Count(1), 1);
        QCOMPARE(Stored(ids[0]), bmp);
        QCOMPARE(StoredText("Ext", ids[0]), QStringLiteral(".bmp"));
        QCOMPARE(box.Tiles().size(), 1);
        // Adding must be refused before the file question, so no file dialog is counted. Replacing
        // has asked once by then, since loading into the dialog changes nothing yet.
        QCOMPARE(FileDialogs::asked().size(), action == QLatin1String("miOpen1") ? 1 : 0);
        QCOMPARE(viewed, action == QLatin1String("miOpen1"));
    }

    // Pictures that cannot be shown get no tile; the others show, in order
    // and without gaps.
    void badPicturesGetNoTile()
    {
        const QByteArray good = Encoded({40, 30}, Qt::red, "jpg");
        QByteArray damaged = good;
        damaged.resize(damaged.size() / 3);
        // The two good pictures are the first and the last of seven, so the five bad ones lie
        // between them. Lengths are given where a literal contains zero bytes, since QByteArray
        // would otherwise stop at the first zero.
        const QList<int> ids = Seed(1, {{".jpg", good},
                                        {".jpg", damaged},
                                        {".png", Encoded({40, 30}, Qt::red, "png")},
                                        {".jpg", QByteArray()},
                                        {".wmf", QByteArray("\xd7\xcd\xc6\x9a\0\0", 6)},
                                        {".bmp", QByteArray("BM\x10\0\0\0garbage", 13)},
                                        {".bmp", Encoded({40, 30}, Qt::blue, "bmp")}});
        HousePictures p;
        TImageBox box(p.Houses, p.Images);
        box.Reload();
        QTRY_VERIFY(!box.Loading());
        // Counted only after loading has ended, because the tiles are placed before decoding and a
        // bad picture is found out when its decoding fails.
        QCOMPARE(box.Tiles().size(), 2);
        QCOMPARE(box.Tiles()[0]->Tag(), ids.first());
        QCOMPARE(box.Tiles()[1]->Tag(), ids.last());
        // The second place in the row, 10 + 140, although its record is the seventh: the remaining
        // tiles have to close up.
        QCOMPARE(box.Tiles()[1]->Left(), 150);
        QVERIFY(Reddish(CentreColour(box.Tiles()[0])));
        QVERIFY(Bluish(CentreColour(box.Tiles()[1])));
        QVERIFY(Messages::shown().isEmpty());
    }

    // The picture page follows the house list; moving on while a house's
    // large photos are still being decoded drops them: no thumbnail of the
    // house left behind is delivered.
    void houseSwitchDropsOldThumbnails()
    {
        // Large enough, and stored eight times, so that decoding is still going on when the house
        // changes below. With small pictures the old thumbnails might be finished first and the
        // test would prove nothing.
        const QByteArray big = Encoded({2400, 1800}, Qt::red, "jpg");
        Seed(1, QList<std::pair<QString, QByteArray>>(8, {".jpg", big}));
        const QList<int> newIds = Seed(
            2, {{".jpg", Encoded({80, 60}, Qt::blue, "jpg")}, {".bmp", Encoded({80, 60}, Qt::blue, "bmp")}});
        HousePictures p(QStringLiteral("1,2"));
        // The page loads the current house by itself on construction, so no Reload() is called in
        // this test.
        THouseImageFra page(p.Houses, p.Images);
        TImageBox* box = page.ImageBox();
        // Connected before any event processing, so a thumbnail of the first house that slipped
        // through later would be recorded too.
        QSignalSpy delivered(box->Loader(), &ThumbnailLoader::thumbnailReady);
        QCOMPARE(box->Tiles().size(), 8);
        QVERIFY(box->Loading());

        // The moves go from house 1 to 2, back to 1 and to 2 again. They only mark a reload as
        // pending; it runs once the event loop turns and uses the house that is current then.
        p.Houses.DataSet()->Next();
        p.Houses.DataSet()->Prior();
        p.Houses.DataSet()->Next();  // three moves, one reload
        QVERIFY(page.ReloadPending());
        QTRY_VERIFY(!page.ReloadPending());
        QTRY_VERIFY(!box->Loading());
        QCOMPARE(box->Tiles().size(), 2);
        QList<int> ids;
        // The second argument of the signal is the picture's Id. One from house 1 would appear
        // here as an extra entry and break the comparison.
        for (const QList<QVariant>& args : delivered)
            ids << args.at(1).toInt();
        // Sorted because thumbnails need not arrive in record order, while the Ids of the seeded
        // pictures ascend.
        std::sort(ids.begin(), ids.end());
        QCOMPARE(ids, newIds);
        for (const TqxPhoto* t : box->Tiles())
            QVERIFY(Bluish(CentreColour(t)));
    }

    // The picture dialog grows to show its picture, and a check decides
    // whether "确定" closes it.
    void dialogSizing_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("form");
        QTest::newRow("fits") << QSize(300, 200) << QSize(400, 300);
        // A form starts at 400 x 300. The width grows to the picture's plus 30, here 500 + 30 =
        // 530, and the height stays because 100 fits.
        QTest::newRow("wider") << QSize(500, 100) << QSize(530, 300);
        // The limit is 300 - 50 = 250; beyond it the height becomes the picture's plus 100, so 260
        // gives 360.
        QTest::newRow("taller than height - 50") << QSize(100, 260) << QSize(400, 360);
        // Exactly at the limit the form does not grow, which fixes the comparison as "greater
        // than".
        QTest::newRow("exactly height - 50") << QSize(100, 250) << QSize(400, 300);
        QTest::newRow("both") << QSize(640, 480) << QSize(670, 580);
    }
    void dialogSizing()
    {
        QFETCH(QSize, picture);
        QFETCH(QSize, form);
        TImageDlgFrm dlg;
        QCOMPARE(dlg.size(), QSize(400, 300));
        QVERIFY(dlg.SetPicture(Encoded(picture, Qt::red, "bmp"), QStringLiteral(".bmp")));
        QCOMPARE(dlg.size(), form);
        QCOMPARE(dlg.findChild<QLabel*>(QStringLiteral("Image1"))->size(), picture);
        // isVisibleTo() is needed because the dialog has not been shown: isVisible() would be
        // false for all its children and prove nothing.
        QVERIFY(!dlg.findChild<QToolButton*>(QStringLiteral("btnZoomIn1"))->isVisibleTo(&dlg));
    }
    // A picture larger than the screen never takes the form past it: the
    // caption and the scroll bars stay reachable.
    void dialogFitsTheScreen_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("room");
        QTest::addColumn<QSize>("form");
        // Unlimited, the form would be 4030 + 30 = 4060 by 3100 + 100 = 3200; each side is cut to
        // the room separately. The strips below are cut on one side and keep the starting size on
        // the other.
        QTest::newRow("large photo") << QSize(4030, 3100) << QSize(1584, 960) << QSize(1584, 960);
        QTest::newRow("wide strip") << QSize(3000, 100) << QSize(1584, 960) << QSize(1584, 300);
        QTest::newRow("tall strip") << QSize(100, 2000) << QSize(1584, 960) << QSize(400, 960);
        QTest::newRow("fits") << QSize(640, 480) << QSize(1584, 960) << QSize(670, 580);
    }
    void dialogFitsTheScreen()
    {
        QFETCH(QSize, picture);
        QFETCH(QSize, room);
        QFETCH(QSize, form);
        // The room is passed in, so these numbers hold on any machine whatever its screen.
        QCOMPARE(TImageDlgFrm::FittedSize(QSize(400, 300), picture, room), form);
    }
    void dialogShownWithinTheScreen()
    {
        TImageDlgFrm dlg;
        const QRect screen = dlg.screen()->availableGeometry();
        // Derived from the real screen, so the picture is too large in both directions wherever
        // the test runs.
        const QSize picture = screen.size() + QSize(300, 200);
        QVERIFY(dlg.SetPicture(Encoded(picture, Qt::blue, "jpg"), QStringLiteral(".jpg")));
        QVERIFY(dlg.width() <= dlg.ScreenRoom().width() && dlg.height() <= dlg.ScreenRoom().height());
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        // The frame geometry includes the title bar and borders, which are known only once the
        // window is on screen; hence the wait before it. The size check above covers the form
        // without them.
        QVERIFY2(screen.contains(dlg.frameGeometry()), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                      .arg(dlg.frameGeometry().x())
                                                                      .arg(dlg.frameGeometry().y())
                                                                      .arg(dlg.frameGeometry().width())
                                                                      .arg(dlg.frameGeometry().height())));
        // The whole picture is in the scroll box, which scrolls to it.
        QCOMPARE(dlg.findChild<QLabel*>(QStringLiteral("Image1"))->size(), dlg.Picture().size());
        auto* scroll = dlg.findChild<QScrollArea*>(QStringLiteral("ScrollBox1"));
        // Both maxima must be above 0, since the label keeps the picture's full size while the
        // form was held to the screen.
        QVERIFY(scroll->horizontalScrollBar()->maximum() > 0);
        QVERIFY(scroll->verticalScrollBar()->maximum() > 0);
    }
    void dialogCheck()
    {
        TImageDlgFrm dlg;
        dlg.SetPicture(Encoded({20, 20}, Qt::red, "bmp"), QStringLiteral(".bmp"));
        int asked = 0;
        bool answer = false;
        // The check is given the picture now in the dialog. It reads the local answer through a
        // reference, so the script can turn the refusal into consent between two clicks.
        dlg.SetCheck([&](const QImage& picture) {
            ++asked;
            return answer && !picture.isNull();
        });
        ModalHook::push([&](QDialog* d) {
            Click(d, "OkBtn1");
            QVERIFY(d->isVisible());  // refused: stays open
            answer = true;
            Click(d, "OkBtn1");
        });
        // The result comes from the second OK. The first one was refused, so it must neither close
        // the dialog nor leave a result behind.
        QCOMPARE(ExecModal(&dlg), int(QDialog::Accepted));
        QCOMPARE(asked, 2);
    }
};

// The moc include after this line is needed because the Q_OBJECT class is declared in a source
// file. Without it the class has no meta-object, through which QtTest finds the test slots.
AGENCY_TEST_ON_ENGINES(TestImageViews, Delivered)
#include "tst_imageviews.moc"
