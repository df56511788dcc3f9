#pragma once
// One card of the market home: its icon, title, description, generation and
// like counts and its points price, on a rounded card that rises 5 px and
// casts a soft shadow while the pointer is over it (in 100 ms on the app
// clock). A tap calls onTap.
//
// The widget is larger than the card it draws: room above for the rise and
// around for the shadow (tileRoom()), so a grid places it over its cell with
// that room added and the tile never moves under the pointer.
#include "agents_market/models/ai_card.h"

#include "kit/hover/tap_area.h"

#include <QMargins>

#include <functional>
#include <memory>

namespace mofan {

class AgentIcon;
class ClockAnimation;
class GeneralText;
class SvgIcon;

class AgentCardTile : public TapArea {
    Q_OBJECT
public:
    static constexpr int kTileSize = 260;
    static constexpr int kCornerRadius = 15;
    static constexpr int kRise = 5;
    static constexpr qint64 kHoverMs = 100;

    AgentCardTile(AICard card, std::function<void()> onTap, QWidget* parent = nullptr);
    ~AgentCardTile() override;

    // Kept around the card: the rise above it, the shadow's room beside and
    // below it.
    static QMargins tileRoom();

    const AICard& card() const { return card_; }
    // Whether the tile can show another card as if made for it: nothing is
    // under way on it (no pointer over it, no press, no tap waiting, no rise).
    bool isAtRest() const;
    // Shows `card` instead, tapping to onTap: as a tile made for it shows it.
    // A grid filtering its cards moves its tiles on rather than making new
    // ones, which costs a frame.
    void showCard(AICard card, std::function<void()> onTap);
    // Where the card lies in the tile now (it rises while hovered).
    QRect cardRect() const;
    // How far the card has risen, 0 to kRise.
    double riseOffset() const;
    // What a person reads on the tile.
    QString titleText() const;
    QString descriptionText() const;
    QString countsText() const;
    QString costText() const;
    AgentIcon* icon() const { return icon_; }

    QSize sizeHint() const override;

protected:
    void hoverChanged(bool hovered) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeFace();
    void layoutFace();
    void showIcon();

    AICard card_;
    QWidget* face_ = nullptr;
    AgentIcon* icon_ = nullptr;
    GeneralText* title_ = nullptr;
    GeneralText* description_ = nullptr;
    SvgIcon* generatedIcon_ = nullptr;
    GeneralText* generated_ = nullptr;
    SvgIcon* likedIcon_ = nullptr;
    GeneralText* liked_ = nullptr;
    SvgIcon* costIcon_ = nullptr;
    GeneralText* cost_ = nullptr;
    std::unique_ptr<ClockAnimation> hover_;
};

} // namespace mofan
