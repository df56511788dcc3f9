/*
 * Shows the finished topics in a scrolling column above a fixed footer with the buttons for asking
 * again and for clearing. setResult() and refreshBasis() update the sections in place, and both
 * finish in placeGap(), which needs the basis and thinking_ to be current. The footer buttons call
 * the controller directly; the view itself changes only when its owner passes in a new result or
 * replaces it. Separately from the topics, the first show event starts one refresh of the points
 * balance, and a failure there is only logged.
 */
#include "instant_creation/topic_assistant/views/topic_recommendation_result_view.h"

#include "instant_creation/topic_assistant/views/recommendation_sections.h"
#include "instant_creation/topic_assistant/views/thinking_panel.h"
#include "instant_creation/topic_assistant/views/topic_request_pill.h"

#include "instant_creation/topics/state/creation_input_controller.h"

#include "kit/hover/fading_tap_area.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/layout/horizontal_divider.h"
#include "kit/scroll/plain_scroll_area.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/app_theme_colors.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"
#include "shell/main_frame/refresh_points.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <exception>

namespace mofan {

namespace {

constexpr int kResultViewPadding = spaceStep::kXl;
constexpr int kResultFooterPadding = spaceStep::kMd;
constexpr int kClearButtonHeight = 36;
constexpr int kClearButtonPaddingX = spaceStep::kLg;
constexpr int kClearIconSize = 16;
constexpr double kClearButtonHoverDarken = 0.12;

// "清除": a close mark and the label on a grey pill that darkens under the
// pointer.
class ResultClearButton : public FadingTapArea {
public:
    ResultClearButton(std::function<void()> onTap, QWidget* parent) : FadingTapArea(std::move(onTap), parent)
    {
        setObjectName(QStringLiteral("topicClearButton"));
        setAccessibleName(TopicRecommendationResultView::kClear);
        setFixedHeight(kClearButtonHeight);
        // Keeps the pill as wide as its mark, label and paddings; the stretches around the footer
        // buttons take the rest.
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(kClearButtonPaddingX, 0, kClearButtonPaddingX, 0);
        row->setSpacing(spaceStep::kXs);
        row->addWidget(materialIcon(material::kClose, kClearIconSize, {}, this));
        row->addWidget(new GeneralText(GeneralText::Params{.text = TopicRecommendationResultView::kClear,
                                                           .fontSize = double(typeStep::kBodySmall)},
                                       this),
                       0, Qt::AlignVCenter);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const AppTheme& theme = themeOf(this);
        const QColor rest = theme.colors.hoverBG3;
        const QColor dark = theme.fixedColors.ink;
        // Moves the grey towards the ink colour by at most 0.12, scaled by the hover amount:
        // halfway through the fade the mix is 0.06, and at rest it is the plain grey.
        const QColor fill = lerpColor(rest, dark, kClearButtonHoverDarken * hoverAmount());
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        // The radius is half the height, 18 px for the fixed 36 px, which rounds the ends
        // completely.
        painter.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    }
};

} // namespace

TopicRecommendationResultView::TopicRecommendationResultView(std::shared_ptr<CreationInputController> controller,
                                                             std::function<void(const RecommendedTopic&)> onChoose,
                                                             QWidget* parent)
    : QWidget(parent), controller_(std::move(controller))
{
    setObjectName(QStringLiteral("topicRecommendationResultView"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    content_ = new QWidget;
    column_ = new QVBoxLayout(content_);
    column_->setContentsMargins(kResultViewPadding, kResultViewPadding, kResultViewPadding, kResultViewPadding);
    // Spacing comes only from the gap widgets below, which placeGap() can hide one by one.
    column_->setSpacing(0);
    basis_ = new RecommendationBasisSection(controller_, content_);
    column_->addWidget(basis_);
    thinkingGap_ = new QWidget(content_);
    // Uses the same height as the other gap, so the spacing is even whether or not there is
    // reasoning.
    thinkingGap_->setFixedHeight(kTopicsGap);
    column_->addWidget(thinkingGap_);
    topicsGap_ = new QWidget(content_);
    topicsGap_->setFixedHeight(kTopicsGap);
    column_->addWidget(topicsGap_);
    topics_ = new RecommendedTopicsSection(std::move(onChoose), content_);
    column_->addWidget(topics_);
    column_->addStretch(1);
    // Only this part scrolls; the divider and the buttons are added to the outer layout and stay
    // at the bottom.
    outer->addWidget(plainScrollArea(content_), 1);

    outer->addWidget(new HorizontalDivider);
    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(0, kResultFooterPadding, 0, kResultFooterPadding);
    footer->setSpacing(kButtonGap);
    footer->addStretch(1);
    // The speed this view asks with starts as the controller's.
    regenerate_ = new TopicRequestPill(
        kRegenerate, controller_->isDeepThinking(), true,
        [controller = controller_](bool deep) { controller->refreshTopicRecommendations(deep); },
        [controller = controller_](bool deep) { controller->setDeepThinking(deep); }, this);
    footer->addWidget(regenerate_);
    // Like the pill's callbacks, this holds the controller and not the view, since clearing
    // changes the state and can lead the panel to replace this view during the call.
    clear_ = new ResultClearButton([controller = controller_] { controller->clearTopicRecommendation(); }, this);
    footer->addWidget(clear_);
    footer->addStretch(1);
    outer->addLayout(footer);
}

void TopicRecommendationResultView::setResult(const QList<RecommendedTopic>& topics,
                                              const Nullable<QString>& thinkingText)
{
    // Comes before placeGap(), which asks the section whether it applies.
    basis_->refresh();
    const bool hasThinking = thinkingText.hasValue() && !thinkingText->isEmpty();
    if (!hasThinking) {
        // Harmless when there is no panel. Clearing the pointer afterwards matters, as placeGap()
        // tests it and a later result may need a new panel.
        delete thinking_;
        thinking_ = nullptr;
    } else if (thinking_) {
        // Keeps whether the user unfolded it.
        thinking_->setText(*thinkingText);
    } else {
        thinking_ = new ThinkingPanel(ThinkingPanel::kTitle, *thinkingText, false, false, content_);
        // Goes between the two gaps: the thinking gap is at index 1, so the panel takes 2 and
        // pushes the topics gap to 3.
        column_->insertWidget(column_->indexOf(thinkingGap_) + 1, thinking_);
    }
    topics_->setTopics(topics);
    placeGap();
}

void TopicRecommendationResultView::refreshBasis()
{
    // The choices can change from none to some or back, so the gaps have to be worked out again
    // even though the topics stayed the same.
    basis_->refresh();
    placeGap();
}

void TopicRecommendationResultView::placeGap()
{
    // The reasoning stands as far under the basis as the topics under both.
    thinkingGap_->setVisible(thinking_ && basis_->applies());
    // The topics section is not hidden here, so this gap depends only on whether something stands
    // above it. With basis and reasoning both gaps show, with one of them only this one, and with
    // neither the topics start at the top.
    topicsGap_->setVisible(basis_->applies() || thinking_);
}

void TopicRecommendationResultView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Show events also come when a hidden view is shown again or its window is restored. The flag
    // limits the refresh to one for each view object, so a view built for a later result refreshes
    // again.
    if (pointsRefreshed_)
        return;
    // Set before the call, so a further show event during the refresh can't start a second one,
    // and a failed refresh is not retried.
    pointsRefreshed_ = true;
    refreshPointsOnStart();
}

void TopicRecommendationResultView::refreshPointsOnStart()
{
    // A standard exception ends here as a log line, so trouble with the balance doesn't escape
    // into Qt's event handling or keep the topics from being shown.
    try {
        // A false return, meaning that no balance was found, is logged as a failure too, with its
        // own reason.
        if (refreshPoints(this))
            qDebug().noquote() << kPointsRefreshed;
        else
            qDebug().noquote() << kPointsRefreshFailed + QStringLiteral("找不到积分余额");
    } catch (const std::exception& error) {
        // The + binds tighter than <<, so prefix and reason are joined into one string first, and
        // noquote() prints it without quotation marks.
        qDebug().noquote() << kPointsRefreshFailed + QString::fromUtf8(error.what());
    }
}

} // namespace mofan
