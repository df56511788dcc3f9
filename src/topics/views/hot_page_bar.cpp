/*
 * Lays out the bar as one row: back button, title, then the actions in the order given. The layout
 * makes the title and the actions children of the bar, which then owns them.
 */
#include "topics/views/hot_page_bar.h"

#include "kit/icons/svg_icon.h"
#include "kit/menu/tooltip_icon_button.h"
#include "kit/theme/spacing_steps.h"
#include "shell/router/navigation.h"

#include <QHBoxLayout>

namespace mofan {

namespace {
constexpr int kHotPageBarHeight = 56;
constexpr QMargins kHotPageBarPadding(spaceStep::kSm, spaceStep::kSm, spaceStep::kLg, spaceStep::kSm);
constexpr int kBackSize = 36;
constexpr int kBackIconSize = 24;
constexpr int kGapAfterBack = spaceStep::kSm;
constexpr int kActionGap = spaceStep::kSm;
} // namespace

HotPageBar::HotPageBar(QWidget* title, QList<QWidget*> actions, QWidget* parent) : QWidget(parent)
{
    // Only a minimum, so a title of two lines can make the bar higher.
    setMinimumHeight(kHotPageBarHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kHotPageBarPadding);
    // The gaps are put in one by one: each action brings the gap before it, so none is left over
    // after the last.
    row->setSpacing(0);
    TooltipIconButton::Params back;
    back.width = kBackSize;
    back.icon = new SvgIcon(QStringLiteral("assets/icons/24x/chevron_left.svg"), QSize(kBackIconSize, kBackIconSize));
    back.onPressed = [] { goToPreviousPage(); };
    back_ = new TooltipIconButton(std::move(back));
    back_->setObjectName(QStringLiteral("backButton"));
    row->addWidget(back_, 0, Qt::AlignVCenter);
    row->addSpacing(kGapAfterBack);
    row->addWidget(title, 1, Qt::AlignVCenter);
    for (QWidget* action : actions) {
        row->addSpacing(kActionGap);
        row->addWidget(action, 0, Qt::AlignVCenter);
    }
}

} // namespace mofan
