#pragma once
// A sideways-scrolling row of avatar tiles, one per path in the given order;
// a click on a tile reports its path. Tiles build their animation only once
// they come near the visible part. With arrows, a round button lies over the
// left end while the strip can scroll left ("向左滚动") and one over the
// right end while it can scroll right ("向右滚动"); each glides the strip 150
// towards its side in 300 ms, on the app clock.
#include "virtual_humans/views/avatar_tile.h"

#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class QAbstractButton;
class QScrollArea;

namespace mofan {

class ClockAnimation;

class AvatarStrip : public QWidget {
    Q_OBJECT
public:
    static constexpr int kScrollStep = 150;
    static constexpr int kScrollMs = 300;

    struct Params {
        QStringList paths;
        QStringList tooltips; // by position; may be shorter
        AvatarTile::Look look = AvatarTile::Look::raised;
        bool chosenOnlyPlays = false;
        bool arrows = false;
        std::function<void(const QString&)> onChoose;
    };

    explicit AvatarStrip(Params params, QWidget* parent = nullptr);
    ~AvatarStrip() override;

    void setChosen(const QString& path);
    QList<AvatarTile*> tiles() const;
    int builtTiles() const;
    QScrollArea* scrollArea() const { return area_; }
    bool canScrollLeft() const { return canScrollLeft_; }
    bool canScrollRight() const { return canScrollRight_; }
    // The arrows as shown; hidden while their side cannot scroll.
    QAbstractButton* leftArrow() const { return left_; }
    QAbstractButton* rightArrow() const { return right_; }
    // Glides 150 towards the start (-1) or the end (+1), within the range.
    void scrollTowards(int direction);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void onScrolled();
    void placeArrows();

    Params params_;
    QScrollArea* area_ = nullptr;
    QAbstractButton* left_ = nullptr;
    QAbstractButton* right_ = nullptr;
    bool canScrollLeft_ = false;
    bool canScrollRight_ = true;
    std::unique_ptr<ClockAnimation> glide_;
    int glideFrom_ = 0;
    int glideTo_ = 0;
};

} // namespace mofan
