/*
 * Shows the current house's pictures as a row of tiles and adds, renames, deletes and replaces
 * them. Reload clears the strip, opens the image set for the house, makes empty tiles and gives
 * the stored bytes to the loader, whose signals later fill or remove tiles. The picture id in a
 * tile's tag links tile, data set row and loader result. Menu, shortcut and drop operations run as
 * CommandRunner commands, and CheckEdit comes before each change. A change goes to the image set
 * first and is then mirrored in the strip without a reload.
 */
#include "workspace/pictures/imagebox.h"

#include <QBuffer>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QProgressDialog>
#include <QShortcut>
#include <QUrl>

#include "core/commandrunner.h"
#include "core/errors.h"
#include "core/filedialogs.h"
#include "core/keyvalue.h"
#include "core/messages.h"
#include "core/ui/modaldialog.h"
#include "data/houseimageset.h"
#include "data/houseset.h"
#include "imaging/photodecoder.h"
#include "imaging/thumbnailloader.h"
#include "users/operator.h"
#include "workspace/pictures/imagedlgfrm.h"
#include "workspace/pictures/qxphoto.h"

namespace {
// The size thumbnails are decoded for, both by the loader and when a picture is added.
const QSize TileSize(TqxPhoto::DefaultWidth, TqxPhoto::DefaultHeight);

// The local files of a drop from the desktop's file manager.
QStringList localFiles(const QMimeData* data)
{
    // Addresses that are not local files are skipped: two files and one web link give two names.
    // Null data gives an empty list.
    QStringList files;
    if (data)
        for (const QUrl& url : data->urls())
            if (url.isLocalFile())
                files << url.toLocalFile();
    return files;
}

bool takes(const QMimeData* data)
{
    return !localFiles(data).isEmpty() || (data && data->hasImage());
}
}  // namespace

TImageBox::TImageBox(THouseSet& houses, THouseImageSet& images, QWidget* parent)
    : QScrollArea(parent),
      FHouses(houses),
      FImages(images),
      FContent(new QWidget),
      FTileMenu(new QMenu(this)),
      FBoxMenu(new QMenu(this)),
      FLoader(new ThumbnailLoader(this))
{
    // Arrange sizes the content widget itself, so the scroll area must not stretch it to the
    // viewport.
    setWidgetResizable(false);
    setWidget(FContent);
    FContent->setObjectName(QStringLiteral("ImageContent1"));
    FTileMenu->setObjectName(QStringLiteral("pmTile1"));
    FBoxMenu->setObjectName(QStringLiteral("pmBox1"));

    auto item = [this](QMenu* menu, const char* name, const QString& text, void (TImageBox::*command)()) {
        QAction* a = menu->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, [this, command] { Run(command); });
    };
    item(FTileMenu, "miOpen1", QStringLiteral("打开"), &TImageBox::OpenClick);
    FTileMenu->addSeparator();
    item(FTileMenu, "miAdd1", QStringLiteral("添加"), &TImageBox::AddClick);
    item(FTileMenu, "miRename1", QStringLiteral("重命名"), &TImageBox::RenameClick);
    FTileMenu->addSeparator();
    item(FTileMenu, "miDelete1", QStringLiteral("删除"), &TImageBox::DeleteClick);
    item(FBoxMenu, "miAdd2", QStringLiteral("添加"), &TImageBox::AddClick);
    // Pictures come by drag and drop from the desktop, and by Ctrl+V.
    viewport()->setAcceptDrops(true);
    auto* paste = new QShortcut(QKeySequence::Paste, this);
    // The shortcut works only while the box or one of its children has the focus, so Ctrl+V in
    // other parts of the window keeps its own meaning.
    paste->setContext(Qt::WidgetWithChildrenShortcut);
    connect(paste, &QShortcut::activated, this, [this] { Run(&TImageBox::PasteClick); });

    ConnectCommand(FLoader, &ThumbnailLoader::thumbnailReady, this, [this](quint64, int id, const QImage& image) {
        // A result can arrive after its tile was removed; the lookup by id then finds nothing and
        // the image is dropped.
        if (TqxPhoto* tile = TileOf(id)) {
            tile->SetThumbnail(image);
            Q_EMIT ThumbnailShown(id);
        }
    });
    ConnectCommand(FLoader, &ThumbnailLoader::thumbnailFailed, this, [this](quint64, int id, const QString&) {
        TqxPhoto* tile = TileOf(id);
        // A failed decode removes just a tile that is still empty; one that has got a picture in
        // the meantime stays.
        if (tile && !tile->HasPicture()) {
            RemoveTile(tile);
            Arrange();
        }
    });
    ConnectCommand(FLoader, &ThumbnailLoader::finished, this, [this](quint64) {
        FLoading = false;
        Q_EMIT Loaded();
    });
    Arrange();
}

void TImageBox::Run(void (TImageBox::*command)())
{
    CommandRunner::run([this, command] { (this->*command)(); });
}

TqxPhoto* TImageBox::TileOf(int id) const
{
    for (TqxPhoto* tile : FTiles)
        if (tile->Tag() == id)
            return tile;
    return nullptr;
}

// Searches the rows one by one. The result is -1 when the picture is no longer in the set, which
// has to be tested before ValueAt is called with it.
int TImageBox::RowOf(int id) const
{
    TDataSet* ds = FImages.DataSet();
    for (int row = 0; row < ds->RecordCount(); ++row)
        if (FImages.IdFld->ValueAt(row).toInt() == id)
            return row;
    return -1;
}

void TImageBox::Select(TqxPhoto* tile)
{
    // Passing null clears the selection, since no tile in the loop equals it.
    FSelected = tile;
    for (TqxPhoto* t : FTiles)
        t->SetSelected(t == tile);
}

TqxPhoto* TImageBox::NewTile(int id, const QString& subject, const QString& ext)
{
    auto* tile = new TqxPhoto(FContent);
    tile->SetTag(id);
    tile->SetCaption(subject);
    tile->SetExt(ext);
    // The menu and double-click commands act on FSelected, not on this tile, so they rely on the
    // mouse press having selected it first.
    ConnectCommand(tile, &TqxPhoto::OnMouseDown, this, [this, tile](Qt::MouseButton, QPoint) { Select(tile); });
    ConnectCommand(tile, &TqxPhoto::OnRightClick, this,
                   [this](QPoint globalPos) { FTileMenu->popup(globalPos + QPoint(10, 15)); });
    connect(tile, &TqxPhoto::OnDblClick, this, [this] { Run(&TImageBox::OpenClick); });
    // A child created after its parent is on screen stays hidden until it is shown explicitly.
    tile->show();
    FTiles.append(tile);
    return tile;
}

void TImageBox::RemoveTile(TqxPhoto* tile)
{
    FTiles.removeOne(tile);
    // FSelected must not go on pointing at a tile that is about to be deleted.
    if (FSelected == tile)
        FSelected = nullptr;
    // The tile may be the sender of the event being handled.
    tile->hide();
    // Takes the tile off the content widget at once, although its deletion waits for the event
    // loop.
    tile->setParent(nullptr);
    tile->deleteLater();
}

void TImageBox::ClearTiles()
{
    while (!FTiles.isEmpty())
        RemoveTile(FTiles.last());
}

void TImageBox::Arrange()
{
    int left = FirstLeft;
    int bottom = FirstTop;
    for (TqxPhoto* tile : FTiles) {
        tile->SetLeft(left);
        tile->SetTop(FirstTop);
        left += tile->Width() + Gap;
        // QRect::bottom() is top + height - 1, so one is added to get the real edge: top 10 and
        // height 120 give 129 + 1 = 130.
        bottom = qMax(bottom, tile->geometry().bottom() + 1);
    }
    // After the loop, left is one gap too far. Three tiles 100 wide start at 10, 130 and 250 and
    // leave left at 370; 370 - 20 + 10 = 360, the last edge at 350 plus a margin of 10.
    const int right = FTiles.isEmpty() ? 0 : left - Gap + FirstLeft;
    const QSize view = viewport()->size();
    FContent->resize(qMax(view.width(), right), qMax(view.height(), bottom + FirstTop));
}

void TImageBox::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    Arrange();
}

void TImageBox::Reload()
{
    FLoader->cancel();
    // Reset by hand, because a house without pictures starts no load that could finish and clear
    // it.
    FLoading = false;
    ClearTiles();
    // Without a current house there is no owner id to open images for, so the strip stays empty.
    if (FHouses.DataSet()->IsEmpty()) {
        Arrange();
        return;
    }
    FImages.OpenByOwner(FHouses.IdFld->AsInteger());
    TDataSet* ds = FImages.DataSet();
    for (int row = 0; row < ds->RecordCount(); ++row)
        NewTile(FImages.IdFld->ValueAt(row).toInt(), FImages.SubjectFld->ValueAt(row).toString(),
                FImages.ExtFld->ValueAt(row).toString());
    Arrange();
    LoadMissing();
}

void TImageBox::LoadMissing()
{
    QList<PhotoItem> items;
    for (TqxPhoto* tile : FTiles) {
        if (tile->HasPicture())
            continue;
        const int row = RowOf(tile->Tag());
        // A tile whose row has gone from the set is queued with empty bytes, not skipped.
        items.append({tile->Tag(), row < 0 ? QByteArray() : FImages.PhotoFld->ValueAt(row).toByteArray(), tile->Ext()});
    }
    if (items.isEmpty())
        return;
    FLoading = true;
    FLoader->Load(items, TileSize);
}

bool TImageBox::CheckEdit() const
{
    const QString me = CurrentOperator().LoginId;
    // An empty login id is kept out, as it would otherwise equal an empty registrant field.
    if (!FHouses.DataSet()->IsEmpty() && !me.isEmpty()) {
        const QString broker = FHouses.BrokerFld->AsString();
        // Once a broker is set, being the registrant no longer counts. With broker A and
        // registrant B, A passes if BrokerMayEditOwn is on, while B goes on to the SuperModify
        // check.
        if (broker.isEmpty() ? FHouses.AddorFld->AsString() == me
                             : broker == me && TKeyValue::GetBool(Keys::BrokerMayEditOwn))
            return true;
    }
    return CurrentOperator().CheckRight(Right::SuperModify);
}

bool TImageBox::AskCaption(QString* caption)
{
    if (!TextQuestions::ask(QStringLiteral("提示"), QStringLiteral("请输入图片名称"), caption))
        return false;
    // The caption column holds 30 characters.
    *caption = caption->left(FImages.SubjectFld->Size());
    return true;
}

void TImageBox::AddClick()
{
    if (FHouses.DataSet()->IsEmpty())
        return;
    // Rights are checked before the file dialog, so nobody picks a file and a caption only to be
    // refused.
    CheckEdit();
    const QString fileName = FileDialogs::ask({FileKind::Open, {}, {}, PhotoDecoder::OpenFileFilter()});
    if (fileName.isEmpty())
        return;
    QString caption;
    if (!AskCaption(&caption))
        return;
    addPicture(PictureDialogs::ReadFile(fileName), PictureDialogs::ExtOf(fileName), caption);
}

void TImageBox::addPicture(const QByteArray& bytes, const QString& ext, const QString& caption)
{
    // Only a picture that can be shown is stored, so none vanishes once added.
    QString error;
    // Decoded right here and not by the loader, because the result decides whether a row is
    // written at all.
    const QImage thumbnail = PhotoDecoder::Thumbnail(bytes, ext, TileSize, &error);
    if (thumbnail.isNull())
        throw InputError(error);
    const int id = FImages.AddImage(FHouses.IdFld->AsInteger(), ext, bytes, caption);
    // The set already holds the new row at its end: the strip follows locally.
    TqxPhoto* tile = NewTile(id, caption, ext);
    // The thumbnail from the check above is reused, so the new tile needs no loader run.
    tile->SetThumbnail(thumbnail);
    Arrange();
    // Scrolling needs the tile's final position, so it has to follow Arrange.
    ensureWidgetVisible(tile);
}

int TImageBox::AddFiles(const QStringList& files)
{
    if (FHouses.DataSet()->IsEmpty() || files.isEmpty())
        return 0;
    CheckEdit();
    QProgressDialog progress(QStringLiteral("正在添加图片..."), QStringLiteral("取消"), 0, int(files.size()), this);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    QStringList failed;
    int added = 0;
    for (int i = 0; i < files.size() && !progress.wasCanceled(); ++i) {
        // For a modal progress dialog setValue() also processes events, which lets a click on
        // cancel reach wasCanceled() before the next file.
        progress.setValue(i);
        const QString& file = files.at(i);
        const QFileInfo info(file);
        try {
            // No caption is asked for here: "room.east.jpg" becomes "room.east", cut to the column
            // size. An exception other than AgencyError ends the whole run.
            addPicture(PictureDialogs::ReadFile(file), PictureDialogs::ExtOf(file),
                       info.completeBaseName().left(FImages.SubjectFld->Size()));
            ++added;
        } catch (const AgencyError& e) {
            // One bad file stops nothing: it is named at the end.
            failed << info.fileName() + QStringLiteral(": ") + e.message().simplified();
        }
    }
    // Reaching the maximum closes the progress dialog by default, so it is out of the way before
    // the message appears.
    progress.setValue(int(files.size()));
    if (!failed.isEmpty())
        ShowInfo(QStringLiteral("以下图片没有添加:\r\n") + failed.join(QStringLiteral("\r\n")));
    return added;
}

void TImageBox::addImage(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // JPEG has no alpha: transparent parts turn white, not black.
    QImage flat(image.size(), QImage::Format_RGB32);
    // A newly made QImage has uninitialised pixels, so it must be filled before anything is drawn
    // over it.
    flat.fill(Qt::white);
    // The painter is a temporary that ends with this statement, so painting is finished before
    // save() reads the image.
    QPainter(&flat).drawImage(0, 0, image);
    if (!flat.save(&buffer, "JPEG", 90))
        throw InputError(QStringLiteral("无法把图片保存为 JPEG."));
    QString caption;
    if (!AskCaption(&caption))
        return;
    addPicture(bytes, QStringLiteral(".jpg"), caption);
}

void TImageBox::PasteClick()
{
    if (FHouses.DataSet()->IsEmpty())
        return;
    CheckEdit();
    const QImage image = QGuiApplication::clipboard()->image();
    if (image.isNull()) {
        ShowInfo(QStringLiteral("剪贴板中没有图片."));
        return;
    }
    addImage(image);
}

void TImageBox::dragEnterEvent(QDragEnterEvent* event)
{
    if (takes(event->mimeData()) && !FHouses.DataSet()->IsEmpty())
        event->acceptProposedAction();
}

void TImageBox::dragMoveEvent(QDragMoveEvent* event)
{
    if (takes(event->mimeData()) && !FHouses.DataSet()->IsEmpty())
        event->acceptProposedAction();
}

void TImageBox::dropEvent(QDropEvent* event)
{
    const QMimeData* data = event->mimeData();
    const QStringList files = localFiles(data);
    // Files win over image data: when a drop carries both, the image is ignored.
    const QImage image = files.isEmpty() && data && data->hasImage() ? qvariant_cast<QImage>(data->imageData())
                                                                     : QImage();
    if (files.isEmpty() && image.isNull())
        return;
    event->acceptProposedAction();
    // The lambda refers to locals of this function, so it must have finished by the time run()
    // returns.
    CommandRunner::run([&] {
        if (!files.isEmpty()) {
            AddFiles(files);
        } else if (!FHouses.DataSet()->IsEmpty()) {
            // AddFiles makes its own house and rights checks; addImage makes neither, so they are
            // done here.
            CheckEdit();
            addImage(image);
        }
    });
}

void TImageBox::RenameClick()
{
    TqxPhoto* tile = FSelected;
    if (!tile)
        return;
    CheckEdit();
    QString caption = tile->Caption();
    if (!AskCaption(&caption))
        return;
    // The tile takes the new caption only when the set reports the rename as done.
    if (FImages.RenameImage(tile->Tag(), caption))
        tile->SetCaption(caption);
}

void TImageBox::DeleteClick()
{
    CheckEdit();
    TqxPhoto* tile = FSelected;
    if (!tile)
        return;
    // The stored picture goes first: if this throws, the tile stays in the strip.
    FImages.DeleteImage(tile->Tag());
    RemoveTile(tile);
    Arrange();
}

void TImageBox::OpenClick()
{
    TqxPhoto* tile = FSelected;
    if (!tile || FHouses.DataSet()->IsEmpty())
        return;
    // Kept by value, so the picture can still be identified after the dialog even if its tile has
    // gone.
    const int id = tile->Tag();
    const int row = RowOf(id);
    if (row < 0)
        return;
    TImageDlgFrm dialog(this);
    QString error;
    if (!dialog.SetPicture(FImages.PhotoFld->ValueAt(row).toByteArray(), tile->Ext(), &error))
        throw InputError(error);
    // A database error shows its message and opens the same dialog again, with the chosen picture
    // still in it. Closing without OK, a false result from SetImage or a successful save ends the
    // loop.
    while (ExecModal(&dialog) == QDialog::Accepted) {
        // Asked only after OK, so just looking at a picture needs no right to change it.
        CheckEdit();
        try {
            if (!FImages.SetImage(id, dialog.Ext(), dialog.Bytes()))
                return;
        } catch (const DbError& e) {
            ShowInfo(e.message());
            continue;
        }
        // The tile may have gone while the dialog was open.
        if (TqxPhoto* shown = TileOf(id)) {
            shown->SetExt(dialog.Ext());
            shown->SetPicture(dialog.Picture(), dialog.SourceSize());
        }
        return;
    }
}

void TImageBox::contextMenuEvent(QContextMenuEvent* event)
{
    // This menu has the add command alone, as there need not be a tile under the cursor.
    FBoxMenu->popup(event->globalPos());
    event->accept();
}
