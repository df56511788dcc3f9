#pragma once
// What the image and video cards beside a created article share: while the
// creation runs without items, a loading skeleton; with items, a spinner
// until the image cache is there, then a column 308 wide with the header, the
// first item large and up to four tiles below it, inside the header's padding (the fourth, when there are
// more, a box "查看更多 " with the number of all items); once the creation
// has ended without items, the card's notice. A click on a picture opens the
// card's viewer on that item, the box on the first. The card keeps no
// selection; the page hands it each new item list and asks it to draw again.
#include "instant_creation/media/views/media_pictures.h"
#include "instant_creation/media/views/media_viewer_services.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QVBoxLayout;

namespace mofan {

class AppCacheManager;
class NetworkPicture;

inline const QString kMediaCardMoreText = QStringLiteral("查看更多 ");

class MediaPickerCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 308;
    static constexpr int kPadding = 8;
    // The pictures stand inside the card's padding, as its header does.
    static constexpr int kPictureWidth = kWidth - 2 * kPadding;
    static constexpr int kNoticeWidth = 288;
    static constexpr int kNoticeHeight = 44;
    static constexpr int kTileWidth = 134;
    static constexpr int kTileHeight = 100;
    static constexpr int kMaxTiles = 4;
    static constexpr int kSkeletonLargeWidth = 292;
    static constexpr int kSkeletonLargeHeight = 228;
    static constexpr int kSkeletonSmallHeight = 98;

    enum class Face { skeleton, waiting, items, notice };

    // What tells the cards apart.
    struct Look {
        QString title;
        int headerIcon = 0;
        int noticeIcon = 0;
        QString noticeText;
        int skeletonTileWidth = 142;
        // The play marks over the large picture and the tiles; 0: none.
        int largeMarkSize = 0;
        int tileMarkSize = 0;
    };

    ~MediaPickerCard() override;

    Face face() const { return face_; }
    bool isReady() const { return ready_; }
    // What the card shows now.
    QWidget* content() const { return content_; }
    // The pictures shown: the large one first, then the tiles (the box left out).
    QList<NetworkPicture*> pictures() const { return pictures_; }
    // The "查看更多" box and its text, while shown.
    QWidget* moreBox() const { return more_; }
    QString moreText() const { return more_ ? moreText_ : QString(); }
    // The items after the first, when there are two or more.
    int tileCount() const;

    // Draws again (the page redrew: the finished flag may have changed).
    void refresh();
    // As a click on the item's picture.
    void openItem(int index);

protected:
    MediaPickerCard(Look look, std::function<bool()> isFinished, MediaViewerServices services, QWidget* parent);

    // Starts the wait for the image cache; subclasses call it once their items are set.
    void start();
    virtual int itemCount() const = 0;
    // The address of an item's picture and the headers it is asked with.
    virtual MediaPictureOptions pictureOf(int index) const = 0;
    virtual void openViewer(int index) = 0;

    const MediaViewerServices& services() const { return services_; }
    std::shared_ptr<AppCacheManager> cacheManager() const { return cacheManager_; }

private:
    QCoro::Task<> waitForImageCache();
    QWidget* buildSkeleton();
    QWidget* buildItems();
    QWidget* buildNotice();

    Look look_;
    std::function<bool()> isFinished_;
    MediaViewerServices services_;
    std::shared_ptr<AppCacheManager> cacheManager_;
    bool ready_ = false;
    Face face_ = Face::skeleton;
    QVBoxLayout* layout_ = nullptr;
    QWidget* content_ = nullptr;
    QList<NetworkPicture*> pictures_;
    QWidget* more_ = nullptr;
    QString moreText_;
};

} // namespace mofan
