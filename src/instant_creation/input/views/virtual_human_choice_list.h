#pragma once
// The virtual humans to write with, beside the creation input: as rows (the
// avatar, the name in bold and the title, each on one line) in a list 200
// pixels high, or, while the page's list is folded, as round avatars only.
// The chosen one is highlighted with a border (and a check on a row); an
// avatar plays its animation only while it is chosen or under the pointer. A
// tap chooses; the pointer's coming and going is reported per virtual human.
#include "virtual_humans/models/virtual_human.h"

#include "kit/hover/tap_area.h"
#include "records/maybe.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace mofan {

class LottieView;

class VirtualHumanChoiceTile : public TapArea {
    Q_OBJECT
public:
    enum class Look { row, avatar };

    // A row holds a 40 px avatar; the folded list a 40 px avatar in a 48 px ring.
    static constexpr int kAvatarSize = 40;
    static constexpr int kRingSize = 48;
    static constexpr int kRowHeight = 56;

    VirtualHumanChoiceTile(Look look, const VirtualHuman& virtualHuman, bool chosen, std::function<void()> onTap,
                           std::function<void(bool hovered)> onHover, QWidget* parent = nullptr);

    const VirtualHuman& virtualHuman() const { return virtualHuman_; }
    bool isChosen() const { return chosen_; }
    void setChosen(bool chosen);
    // Whether the avatar's animation runs.
    bool isAnimating() const;
    LottieView* avatar() const { return avatar_; }
    // The check of the chosen row, while it is shown.
    QWidget* check() const;

protected:
    void hoverChanged(bool hovered) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateAnimation();
    QRect avatarRect() const;

    Look look_;
    VirtualHuman virtualHuman_;
    bool chosen_ = false;
    std::function<void(bool)> onHover_;
    LottieView* avatar_ = nullptr;
    QWidget* check_ = nullptr;
};

class VirtualHumanChoiceList : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 200;
    static constexpr int kTileGap = 4;

    struct Params {
        VirtualHumanChoiceTile::Look look = VirtualHumanChoiceTile::Look::row;
        QList<VirtualHuman> virtualHumans {};
        Nullable<QString> chosenId {};
        std::function<void(const VirtualHuman&)> onChoose {};
        std::function<void(const QString& id, bool hovered)> onHover {};
    };

    explicit VirtualHumanChoiceList(Params params, QWidget* parent = nullptr);

    // Other virtual humans make new tiles; the same ones only move the choice.
    void setParams(Params params);
    const Params& params() const { return params_; }

    QList<VirtualHumanChoiceTile*> tiles() const { return tiles_; }
    VirtualHumanChoiceTile* tile(const QString& id) const;

private:
    void buildTiles();

    Params params_;
    QVBoxLayout* column_ = nullptr;
    QList<VirtualHumanChoiceTile*> tiles_;
};

} // namespace mofan
