#pragma once
// The left panel of the accounts page: the platforms an account can be bound
// on, grouped by media kind ("platform.left.mediaText" over the "graphic"
// tiles, "platform.left.mediaVideo" over the "video" ones). A tile opens the
// platform's login dialog for a new binding; each recognised login calls
// onBound.
#include "accounts/views/platform_login_dialog.h"
#include "kit/hover/tap_area.h"

#include <QHash>
#include <QList>
#include <QPixmap>

#include <functional>
#include <memory>

namespace mofan {

class ClockAnimation;

// One platform: its logo above its name, 70 × 48. Under the pointer it is
// drawn at 105 % and its name turns to the primary colour over 300 ms.
class PlatformBindTile : public TapArea {
    Q_OBJECT
public:
    static constexpr int kWidth = 70;
    static constexpr int kHeight = 48;
    static constexpr double kHoverScale = 1.05;
    static constexpr qint64 kNameTransitionMs = 300;

    PlatformBindTile(PlatformLoginEntry entry, std::function<void()> onBound, QWidget* parent = nullptr);
    ~PlatformBindTile() override;

    const PlatformLoginEntry& entry() const { return entry_; }
    // The scale the tile is drawn at now.
    double drawnScale() const;
    // The name's colour as drawn now.
    QColor nameColour() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void hoverChanged(bool hovered) override;

private:
    PlatformLoginEntry entry_;
    std::function<void()> onBound_;
    QPixmap logo_;
    std::unique_ptr<ClockAnimation> nameTransition_;
};

class PlatformBindPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 200;

    PlatformBindPanel(PlatformLoginSupport support, std::function<void()> onBound, QWidget* parent = nullptr);

    // The tiles of a media kind ("graphic", "video"), in order.
    QList<PlatformBindTile*> tiles(const QString& mediaKind) const;

private:
    QWidget* tileBlock(const QString& mediaKind, int height);

    PlatformLoginSupport support_;
    std::function<void()> onBound_;
    QHash<QString, QList<PlatformBindTile*>> tiles_;
};

} // namespace mofan
