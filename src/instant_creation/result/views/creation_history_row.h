#pragma once
// One creation in the history panel: 54 high with rounded corners, shaded
// while it is the open creation, with the primary bar at its left; its topic
// ("未知主题" without one) in at most two lines; a "Pro" badge for a Pro
// creation, orange with the tooltip "内容已被编辑" once the user edited it;
// an orange dot with that tooltip on an edited creation that is not Pro. A
// click opens the creation; a secondary click opens the menu with "删除".
#include "instant_creation/engine/models/tdwim_ai_rag_creation.h"

#include "kit/hover/tap_area.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/type_steps.h"

#include <QColor>
#include <QPoint>

#include <functional>

namespace mofan {

class GeneralText;
class HoverTooltip;

class CreationHistoryRow : public TapArea {
    Q_OBJECT
public:
    static constexpr int kHeight = 54;
    static constexpr int kRadius = 8;
    static constexpr int kBarWidth = 4;
    static constexpr int kBarHeight = 24;
    static constexpr int kBarGap = spaceStep::kSm;
    static constexpr int kTitleSize = typeStep::kBody;
    static constexpr int kTitleLines = 2;
    static constexpr int kBadgeGap = spaceStep::kXs;
    static constexpr int kBadgeTextSize = typeStep::kMicro;
    static constexpr int kDotSize = 8;
    static constexpr int kDotTop = 24;
    static constexpr int kDotRight = 8;
    static inline const QString kUnknownTheme = QStringLiteral("未知主题");
    static inline const QString kEditedTooltip = QStringLiteral("内容已被编辑");
    static inline const QString kProBadge = QStringLiteral("Pro");

    struct Params {
        TDWIMAiRagCreation creation;
        bool selected = false;
        std::function<void()> onOpen {};
        // The pointer's global position of a secondary click.
        std::function<void(QPoint)> onMenu {};
    };

    explicit CreationHistoryRow(Params params, QWidget* parent = nullptr);

    const TDWIMAiRagCreation& creation() const { return params_.creation; }
    bool isSelected() const { return params_.selected; }
    QString title() const;
    // The badge's tooltip holder; nullptr for a creation that is not Pro.
    HoverTooltip* badge() const { return badge_; }
    QColor badgeColor() const;
    QColor badgeTextColor() const;
    // The dot's tooltip holder; nullptr unless the creation shows the dot.
    HoverTooltip* dot() const { return dot_; }

    static bool isPro(const TDWIMAiRagCreation& creation);
    static bool isEdited(const TDWIMAiRagCreation& creation);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void placeDot();

    Params params_;
    GeneralText* title_ = nullptr;
    HoverTooltip* badge_ = nullptr;
    HoverTooltip* dot_ = nullptr;
};

} // namespace mofan
