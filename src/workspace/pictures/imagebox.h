#pragma once
#include <QList>
#include <QScrollArea>
#include <QSize>
#include <QString>

class QImage;
class QMenu;
class THouseImageSet;
class THouseSet;
class ThumbnailLoader;
class TqxPhoto;

// The pictures of the current house as one row of captioned tiles. Works on
// a house list (its current row) and the image set of that house; decoding
// runs off the UI thread, so a house with many large photos never blocks the
// window, and work for a house the user has left is dropped.
class TImageBox : public QScrollArea {
    Q_OBJECT
public:
    static constexpr int FirstLeft = 10;
    static constexpr int FirstTop = 10;
    static constexpr int Gap = 20;  // between one tile's right edge and the next

    TImageBox(THouseSet& houses, THouseImageSet& images, QWidget* parent = nullptr);

    // Removes every tile, opens the images of the current house and makes
    // one tile per picture in record order; the pictures follow as they are
    // decoded, and one that cannot be decoded loses its tile.
    void Reload();

    QList<TqxPhoto*> Tiles() const { return FTiles; }
    TqxPhoto* TileOf(int id) const;
    TqxPhoto* SelectedTile() const { return FSelected; }
    void Select(TqxPhoto* tile);
    // True while pictures of the last reload are still being decoded.
    bool Loading() const { return FLoading; }
    ThumbnailLoader* Loader() const { return FLoader; }

    // "打开", "-", "添加", "重命名", "-", "删除"
    QMenu* TileMenu() const { return FTileMenu; }
    // "添加"
    QMenu* BoxMenu() const { return FBoxMenu; }

    // May the operator change this house's pictures: its broker when brokers
    // may change their own houses, its registrant when it has no broker, else
    // right 4 (the rights message, then a silent abort).
    bool CheckEdit() const;

    // The box's operations; they run inside a command (CommandRunner).
    void AddClick();
    void RenameClick();
    void DeleteClick();
    // Shows the selected picture; each OK replaces the stored picture.
    void OpenClick();
    // Files dropped from the desktop: each through the checks of "添加",
    // captioned with its name, under one progress dialog; those that cannot
    // be added are listed by name at the end. Returns how many were added.
    int AddFiles(const QStringList& files);
    // Ctrl+V: the clipboard's image, stored as a JPEG, captioned as "添加" asks.
    void PasteClick();
    // Runs one of the operations above as a user command.
    void Run(void (TImageBox::*command)());

Q_SIGNALS:
    void ThumbnailShown(int id);
    // Every tile of the last reload has its picture or is gone.
    void Loaded();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    TqxPhoto* NewTile(int id, const QString& subject, const QString& ext);
    void RemoveTile(TqxPhoto* tile);
    void ClearTiles();
    void Arrange();
    void LoadMissing();
    int RowOf(int id) const;
    bool AskCaption(QString* caption);
    // Stores a picture that can be shown and gives it a tile; InputError when it cannot.
    void addPicture(const QByteArray& bytes, const QString& ext, const QString& caption);
    void addImage(const QImage& image);

    THouseSet& FHouses;
    THouseImageSet& FImages;
    QWidget* FContent;
    QMenu* FTileMenu;
    QMenu* FBoxMenu;
    ThumbnailLoader* FLoader;
    QList<TqxPhoto*> FTiles;
    TqxPhoto* FSelected = nullptr;
    bool FLoading = false;
};
