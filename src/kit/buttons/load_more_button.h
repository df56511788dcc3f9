#pragma once
// "加载更多" under a paged list: the find-more icon and the text centred on
// one row, with 16 of space above and below; a click loads the next page.
#include "kit/hover/tap_area.h"
#include "kit/theme/spacing_steps.h"

#include <functional>

namespace mofan {

class LoadMoreButton : public TapArea {
    Q_OBJECT
public:
    static constexpr int kIconSize = 20;
    static constexpr int kGap = spaceStep::kSm;
    static constexpr int kVertical = spaceStep::kLg;
    static inline const QString kText = QStringLiteral("加载更多");
    static inline const QString kIcon = QStringLiteral("assets/icons/24x/ai_find_more.svg");

    explicit LoadMoreButton(std::function<void()> onClick, QWidget* parent = nullptr);
};

} // namespace mofan
