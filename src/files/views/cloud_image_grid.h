#pragma once
// The cloud image library's grid: 3 columns of 4:3 tiles (10 apart, rows
// 16 apart), each the picture filling its field and the file name on one
// line below it, a spinner under the last row while a page is loading and
// "加载失败，点击重试" there after one failed.
// Only the rows in view and the row after them have tile widgets; a tile
// leaving the view is reused for one coming in, and pictures already seen
// are kept, so a list of thousands scrolls as lightly as a short one.
#include "files/models/user_resource.h"

#include "core/state/request_order.h"
#include "kit/hover/tap_area.h"

#include <QAbstractScrollArea>
#include <QCache>
#include <QHash>
#include <QImage>
#include <QList>
#include <QSet>

#include <QCoro/QCoroTask>

#include <functional>

namespace mofan {

class CloudImageTile;
class LoadingSpinner;

class CloudImageGrid : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr int kColumns = 3;
    static constexpr int kColumnGap = 10;
    static constexpr int kRowGap = 16;
    static constexpr int kNameHeight = 20;
    // How close to the end a scroll asks for the next page.
    static constexpr int kLoadMoreDistance = 100;
    static constexpr int kSpinnerRow = 40;
    static inline const QString kRetryText = QStringLiteral("加载失败，点击重试");

    // Loads the picture of an object key; a null image when it cannot.
    using PictureLoader = std::function<QCoro::Task<QImage>(QString key)>;

    explicit CloudImageGrid(PictureLoader loader, QWidget* parent = nullptr);
    ~CloudImageGrid() override;

    // A page added to the list keeps the place scrolled to.
    void setResources(const UserResourceList& resources);
    // A new list, shown from its top.
    void showList(const UserResourceList& resources);
    const UserResourceList& resources() const { return resources_; }
    // What stands under the last row: the spinner while a next page loads,
    // else the retry row once one failed (a tap on it asks again), else
    // nothing. Set together, so the list never grows shorter between the two.
    void setPageState(bool loading, bool failed);
    // The tiles with a check mark (the library dialog's choice).
    void setChecked(const QSet<QString>& objectKeys);
    bool isChecked(const QString& objectKey) const { return checked_.contains(objectKey); }

    // The tiles built now, by position in the list.
    QList<CloudImageTile*> builtTiles() const;
    CloudImageTile* tileAt(int index) const { return tiles_.value(index); }
    // The size of one tile for the grid's width now.
    QSize tileSize() const;
    int rowHeight() const;
    int contentHeight() const;
    LoadingSpinner* spinner() const { return spinner_; }
    TapArea* retryRow() const { return retry_; }
    // Scrolls the list (tests, benchmarks): the same path as the wheel.
    void scrollTo(int offset);

    // A picture loaded for a tile, kept for tiles built again later.
    QImage cachedPicture(const QString& key) const;
    void storePicture(const QString& key, const QImage& picture);
    const PictureLoader& loader() const { return loader_; }

Q_SIGNALS:
    void tileTapped(int index);
    // The view came within kLoadMoreDistance of the end.
    void nearEnd();
    // The retry row was tapped.
    void retryRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void changeEvent(QEvent* event) override;

private:
    void relayout();
    void placeTiles();
    void checkNearEnd();
    // The row under the last one, for the spinner or the retry row.
    int endRowTop() const;

    PictureLoader loader_;
    UserResourceList resources_;
    QHash<int, CloudImageTile*> tiles_;
    QList<CloudImageTile*> spare_;
    QSet<QString> checked_;
    QCache<QString, QImage> pictures_;
    LoadingSpinner* spinner_ = nullptr;
    TapArea* retry_ = nullptr;
    bool loadingMore_ = false;
    bool pageFailed_ = false;
};

// One picture of the grid; it can be bound to another resource when reused.
class CloudImageTile : public TapArea {
    Q_OBJECT
public:
    explicit CloudImageTile(CloudImageGrid* grid);

    void bind(int index, const UserResource& resource);
    int index() const { return index_; }
    const UserResource& resource() const { return resource_; }
    QString nameText() const;
    bool hasPicture() const { return !picture_.isNull(); }
    bool isChecked() const;

Q_SIGNALS:
    void tapped(int index);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QCoro::Task<> loadPicture(QString key, RequestOrder::Ticket load);

    CloudImageGrid* grid_;
    UserResource resource_;
    int index_ = -1;
    // Every resource bound supersedes it: a picture of an earlier one is dropped.
    RequestOrder pictureLoads_;
    QImage picture_;
};

} // namespace mofan
