#pragma once
// One avatar style in a strip: its animation, built only once the tile comes
// near the visible part of the strip. The chosen tile is marked by its look:
// `raised`, a thick primary border over a shadow that AvatarRow paints;
// `tinted`, a primary border, a light primary tint and a check badge.
// With `chosenOnlyPlays` only the chosen tile's animation runs.
#include "kit/theme/spacing_steps.h"

#include <QAbstractButton>

namespace mofan {

class LottieView;

class AvatarTile : public QAbstractButton {
    Q_OBJECT
public:
    enum class Look { raised, tinted };
    static constexpr int kSize = 120;
    static constexpr int kGap = spaceStep::kMd;
    static constexpr int kRoom = 8; // around the tiles, for the chosen one's shadow

    AvatarTile(QString path, const QString& tooltip, Look look, bool chosenOnlyPlays, QWidget* parent = nullptr);

    const QString& path() const { return path_; }
    bool isChosen() const { return chosen_; }
    bool isBuilt() const { return animation_ != nullptr; }
    bool isPlaying() const;
    void setChosen(bool chosen);
    // Near the visible part: built and may play; away from it: still.
    void setNear(bool near);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void updatePlaying();

    QString path_;
    Look look_;
    bool chosenOnlyPlays_;
    bool chosen_ = false;
    bool near_ = false;
    LottieView* animation_ = nullptr;
    QWidget* badge_ = nullptr;
};

// The row that holds the tiles; paints the raised chosen tile's shadow under it.
class AvatarRow : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace mofan
