/*
 * Builds a scrolling column that either lists what the topics will be based on or says that there
 * is nothing, followed by the request pill and the cost. refresh() reads the choices and
 * requirements from the controller and shows one of the two basis widgets, never both. A request
 * leaves through the onRecommend callback, while a change of speed is written straight to the
 * controller. The view does not listen for changes itself, so its owner has to call refresh()
 * after the first one made by the constructor.
 */
#include "instant_creation/topic_assistant/views/topic_recommendation_config_view.h"

#include "instant_creation/topic_assistant/views/recommendation_basis_view.h"
#include "instant_creation/topic_assistant/views/topic_assistant_badge.h"
#include "instant_creation/topic_assistant/views/topic_request_pill.h"

#include "instant_creation/topics/state/creation_input_controller.h"

#include "kit/icons/material_icon.h"
#include "kit/scroll/plain_scroll_area.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/secondary_text.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace mofan {

namespace {

constexpr int kConfigViewPadding = spaceStep::kXl;
constexpr int kConfigViewBadgeGap = spaceStep::kMd;
constexpr int kConfigViewButtonGap = spaceStep::k2xl;
constexpr int kConfigViewCostGap = spaceStep::kSm;

} // namespace

TopicRecommendationConfigView::TopicRecommendationConfigView(std::shared_ptr<CreationInputController> controller,
                                                             std::function<void(bool)> onRecommend, QWidget* parent)
    : QWidget(parent), controller_(std::move(controller))
{
    setObjectName(QStringLiteral("topicRecommendationConfigView"));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(kConfigViewPadding, kConfigViewPadding, kConfigViewPadding, kConfigViewPadding);
    column->setSpacing(0);
    column->addWidget(topicAssistantBadge(kBasedOn, material::kAutoAwesome), 0, Qt::AlignLeft);
    column->addSpacing(kConfigViewBadgeGap);
    basis_ = new RecommendationBasisView(topicBasisLabels(*controller_), controller_, content);
    column->addWidget(basis_);
    noBasis_ = new GeneralText(GeneralText::Params{.text = kNoBasis,
                                                   .fontSize = double(typeStep::kBodySmall),
                                                   .textAlign = Qt::AlignHCenter,
                                                   .colorOf = secondaryTextColor},
                               content);
    noBasis_->setObjectName(QStringLiteral("topicNoBasisNote"));
    // The widget's font can't be changed in place, so italic is set on a copy that is then handed
    // back; size and family stay as they were.
    QFont italic = noBasis_->font();
    italic.setItalic(true);
    noBasis_->setFont(italic);
    column->addWidget(noBasis_);
    column->addSpacing(kConfigViewButtonGap);
    // The speed is read from the controller once, here. After that the pill holds its own value
    // and passes the user's changes back through the second callback.
    pill_ = new TopicRequestPill(
        kRecommend, controller_->isDeepThinking(), false, std::move(onRecommend),
        [controller = controller_](bool deep) { controller->setDeepThinking(deep); }, content);
    column->addWidget(pill_, 0, Qt::AlignHCenter);
    column->addSpacing(kConfigViewCostGap);
    cost_ = new GeneralText(GeneralText::Params{.text = kCost,
                                                .fontSize = double(typeStep::kCaption),
                                                .textAlign = Qt::AlignHCenter,
                                                .colorOf = [](const AppTheme& theme) {
                                                    return theme.fixedColors.generationCost;
                                                }},
                            content);
    cost_->setObjectName(QStringLiteral("topicCostNote"));
    column->addWidget(cost_);
    // Takes the spare height, so the column stays at the top of a tall card.
    column->addStretch(1);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(plainScrollArea(content));
    // Both basis widgets exist by now; this hides the one that doesn't apply before the view is
    // first shown.
    refresh();
}

void TopicRecommendationConfigView::refresh()
{
    const QStringList labels = topicBasisLabels(*controller_);
    // Either source is enough: with no labels but some extra requirements, the basis view is shown
    // and the note is hidden.
    const bool hasBasis = !labels.isEmpty() || !controller_->extraRequirements().isEmpty();
    // Set even when the list is empty, since the basis may stay visible for the requirements alone
    // and must not keep labels of choices that were removed.
    basis_->setLabels(labels);
    basis_->setVisible(hasBasis);
    noBasis_->setVisible(!hasBasis);
}

bool TopicRecommendationConfigView::isDeep() const
{
    // Asks the pill, not the controller, whose mode may have been changed elsewhere since this
    // view was made.
    return pill_->isDeep();
}

} // namespace mofan
