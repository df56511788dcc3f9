#pragma once
// What the full-window image and video viewers share: a spinner until the
// image cache is there, then the heading (the topic, the chip of the shown
// item's source page, the close button), a divider, and a row of the shown
// item large (two thirds) beside a grid of every item (one third, two
// columns of 16:9 tiles built only while in view). A click on a tile shows
// that item large, frames its tile blue and tells the owner; the buttons over
// the large view act on the shown item. The selection lives as long as the
// viewer: each opening starts from the clicked item.
#include "instant_creation/media/views/media_pictures.h"
#include "instant_creation/media/views/media_viewer_services.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QStackedLayout;
class QVBoxLayout;

namespace mofan {

class AppCacheManager;
class LazyTileGrid;
class LoadingSpinner;
class NetworkPicture;
class SourceLinkChip;
class ViewerHeading;

class MediaViewerDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int kColumns = 2;
    static constexpr int kTileBorder = 3;
    // From the window's edges.
    static constexpr int kWindowInset = 10;

    ~MediaViewerDialog() override;

    bool isReady() const { return ready_; }
    int selectedIndex() const { return selected_; }
    int itemCount() const { return count_; }
    LazyTileGrid* grid() const { return grid_; }
    // The picture of a tile while it is built.
    NetworkPicture* tilePicture(int index) const;
    // What the large view shows now; null until ready.
    QWidget* largeView() const { return large_; }
    SourceLinkChip* sourceChip() const;
    ViewerHeading* heading() const { return heading_; }
    LoadingSpinner* spinner() const { return spinner_; }
    // The buttons over the large view, top to bottom (each in its tooltip).
    QList<QWidget*> actionButtons() const { return buttons_; }

    // As a click on the item's tile.
    void select(int index);
    // As the close button: closes the modal dialog this lies in.
    void closeDialog();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

    MediaViewerDialog(QString title, int count, int initial, MediaViewerServices services,
                      std::function<void(int)> onSelected, QWidget* parent);

    // Starts the wait for the image cache; subclasses call it once their items are set.
    void start();
    virtual QString sourcePageOf(int index) const = 0;
    virtual MediaPictureOptions tilePictureOf(int index) const = 0;
    // The large view of an item, and whether the shown one may stay for it.
    virtual QWidget* buildLarge(int index) = 0;
    virtual bool keepsLarge(int shown, int next) const { return shown == next; }
    virtual QList<QWidget*> buildButtons() = 0;

    const MediaViewerServices& services() const { return services_; }
    std::shared_ptr<AppCacheManager> cacheManager() const { return cacheManager_; }
    // An icon button with a tooltip, for the buttons over the large view.
    QWidget* actionButton(const QString& icon, const QString& tooltip, std::function<void()> onPressed);

private:
    QCoro::Task<> waitForImageCache();
    void showContent();
    QWidget* buildTile(int index);
    void showLarge(int previous);
    void markTiles();

    QString title_;
    int count_ = 0;
    int selected_ = 0;
    MediaViewerServices services_;
    std::function<void(int)> onSelected_;
    std::shared_ptr<AppCacheManager> cacheManager_;
    bool ready_ = false;
    QStackedLayout* stack_ = nullptr;
    LoadingSpinner* spinner_ = nullptr;
    ViewerHeading* heading_ = nullptr;
    QWidget* largeHost_ = nullptr;
    QVBoxLayout* largeLayout_ = nullptr;
    QWidget* large_ = nullptr;
    QWidget* buttonColumn_ = nullptr;
    QList<QWidget*> buttons_;
    LazyTileGrid* grid_ = nullptr;
};

// Shows the viewer over the window of `context` in a modal dialog that fills
// the window but for kWindowInset, on an opaque black barrier that a click
// closes. Completes when it has closed.
QCoro::Task<> showMediaViewer(MediaViewerDialog* viewer, QWidget* context);

} // namespace mofan
