#pragma once
// The listed cloud files as a scrolling grid of tiles (at most 180 wide, 8
// apart, 9:11), with the "加载更多" button under it while the server has
// more for the category. Tiles are kept while the listed objects stay, so a
// longer page only adds tiles.
#include "files/models/user_resource.h"
#include "kit/theme/spacing_steps.h"
#include "records/ordered_set.h"

#include <QList>
#include <QWidget>

class QScrollArea;

namespace mofan {

class ClockAnimation;
class GeneralButton;
class ResourceTile;

class ResourceGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxTileWidth = 180;
    static constexpr int kSpacing = spaceStep::kSm;
    static constexpr qint64 kScrollMs = 300;

    explicit ResourceGrid(QWidget* parent = nullptr);
    ~ResourceGrid() override;

    void setResources(const UserResourceList& resources, const OrderedSet<UserResource>& selected, bool hasMore);
    // Scrolls to the end within kScrollMs, easing out.
    void scrollToEnd();
    // Back to the top at once (a new list), ending a scroll to the end.
    void scrollToTop();

    const QList<ResourceTile*>& tiles() const { return tiles_; }
    GeneralButton* loadMoreButton() const { return loadMore_; }
    QScrollArea* scrollArea() const { return scroll_; }

Q_SIGNALS:
    void tileTapped(const UserResource& resource, Qt::KeyboardModifiers modifiers);
    void tileDoubleTapped(const UserResource& resource);
    void loadMoreRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutTiles();

    QScrollArea* scroll_ = nullptr;
    QWidget* content_ = nullptr;
    GeneralButton* loadMore_ = nullptr;
    UserResourceList resources_;
    QList<ResourceTile*> tiles_;
    ClockAnimation* scrollAnimation_ = nullptr;
    int scrollFrom_ = 0;
};

} // namespace mofan
