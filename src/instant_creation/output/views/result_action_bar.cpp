/*
 * Builds the row of actions under a finished answer and keeps its state in an OutputActionHost
 * that the buttons' callbacks share. The constructor fills the host from the params first, since
 * the buttons, the like state and the cost line all read from it. New article, copy and export
 * start detached tasks with the content as it is at the moment of the press, so setContent needs
 * no rebuild. A like press goes through pressRecordLike, and the host's changed callback brings
 * both like buttons in line with its likeState.
 */
#include "instant_creation/output/views/result_action_bar.h"

#include "instant_creation/output/models/response_record.h"
#include "instant_creation/output/views/output_pieces.h"

#include "instant_creation/actions/views/output_actions.h"

#include "ai_editing/shared/char_count_rules.h"
#include "core/state/run_detached.h"
#include "kit/buttons/animated_like_button.h"
#include "kit/hover/hover_tooltip.h"
#include "kit/icons/svg_icon.h"
#include "kit/menu/export_menu_button.h"
#include "kit/menu/tooltip_icon_button.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"

#include <QDebug>
#include <QHBoxLayout>

#include <exception>

namespace mofan {

namespace {

// Distances in row order from left to right. The layout's own spacing is 0, so these alone
// separate the items; the toggle and the export menu have no gap between them.
constexpr int kResultBarLead = spaceStep::kLg;
constexpr int kResultBarAfterNewArticle = spaceStep::kMd;
constexpr int kResultBarAfterCopy = spaceStep::kSm;
constexpr int kResultBarLikeGap = spaceStep::kMd;
constexpr int kResultBarBeforeCost = spaceStep::kXs;
constexpr int kResultBarTrail = spaceStep::kMd;
constexpr int kResultBarIconSize = 20;
constexpr int kResultBarButtonSize = 32;
constexpr double kResultBarCostSize = typeStep::kCaption;

TooltipIconButton* resultBarButton(const QString& icon, const QString& tooltip, std::function<void()> onPressed)
{
    auto* button = new TooltipIconButton({.width = kResultBarButtonSize,
                                          .icon = new SvgIcon(icon, QSize(kResultBarIconSize, kResultBarIconSize)),
                                          .onPressed = std::move(onPressed),
                                          .tooltip = tooltip});
    // The tooltip doubles as the object name, so the toggle's name changes with the view it
    // offers.
    button->setObjectName(tooltip);
    return button;
}

} // namespace

// The host is taken by value so that the coroutine's own reference keeps it alive while it waits
// for the server.
QCoro::Task<bool> pressRecordLike(std::shared_ptr<OutputActionHost> host, LikeButton button, bool pressed)
{
    bool shown = pressed;
    try {
        shown = co_await setRecordLike(host, button, pressed);
    } catch (const std::exception& error) {
        qDebug().noquote() << QStringLiteral("点赞失败: ") + QString::fromUtf8(error.what());
        // A failed request gives back the state from before the press, so the button does not show
        // a like that was not stored.
        shown = pressed;
    }
    co_return shown;
}

AnimatedLikeButton* makeRecordLikeButton(std::shared_ptr<OutputActionHost> host, LikeButton button,
                                         QColor pressedColor)
{
    const bool like = button == LikeButton::like;
    // Both buttons compare the one likeState with their own value, so at most one of the pair
    // starts pressed.
    const qint64 pressedState = like ? kCallRecordLiked : kCallRecordDisliked;
    auto* widget = new AnimatedLikeButton(
        {.size = kLikeButtonSize,
         .isLiked = host->likeState == pressedState,
         .iconPath = like ? QStringLiteral("assets/icons/24x/good_ouline_24px.svg")
                          : QStringLiteral("assets/icons/24x/bad_ouline_24px.svg"),
         .likedColor = pressedColor,
         .onTap = [weak = std::weak_ptr<OutputActionHost>(host), button](bool pressed) -> QCoro::Task<bool> {
             if (const auto shared = weak.lock())
                 return pressRecordLike(shared, button, pressed);
             // With the host gone there is no record to change, and the button is told it is not
             // pressed. The lambda captures nothing, so its coroutine depends on no closure
             // object.
             return []() -> QCoro::Task<bool> { co_return false; }();
         }});
    widget->setObjectName((like ? QStringLiteral("like_button_") : QStringLiteral("unlike_button_"))
                          + host->callRecord.id);
    return widget;
}

ResultActionBar::ResultActionBar(Params params, QWidget* parent)
    : QWidget(parent), content_(std::move(params.content)), onToggleView_(std::move(params.onToggleView)),
      host_(std::make_shared<OutputActionHost>())
{
    setObjectName(QStringLiteral("resultActionBar"));
    host_->context = this;
    host_->creation = std::move(params.creation);
    // Read before the next line moves the record away; from then on the record is found in
    // host_->callRecord only.
    host_->likeState = params.record.like;
    host_->callRecord = std::move(params.record);
    host_->services = std::move(params.services);
    host_->changed = [this] { showLikeState(); };

    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(kResultBarLead, 0, kResultBarTrail, 0);
    row_->setSpacing(0);
    const std::weak_ptr<OutputActionHost> weak = host_;
    newArticle_ = resultBarButton(QStringLiteral("assets/icons/24x/sidebar-article04.svg"),
                                  QStringLiteral("创建新爆文"), [this, weak] {
                                      if (const auto host = weak.lock())
                                          runDetached(createArticleFromResult(host, content_));
                                  });
    row_->addWidget(newArticle_);
    row_->addSpacing(kResultBarAfterNewArticle);
    copy_ = resultBarButton(QStringLiteral("assets/icons/24x/copy.svg"), QStringLiteral("复制"), [this, weak] {
        if (const auto host = weak.lock())
            runDetached(copyCreationResult(host, content_));
    });
    row_->addWidget(copy_);
    row_->addSpacing(kResultBarAfterCopy);
    // Called at this point because the first call appends the toggle, which fixes its place
    // between copy and export.
    placeToggle();
    export_ = new ExportMenuButton(kResultBarIconSize, [this, weak](int value) {
        const auto host = weak.lock();
        // Other menu values end here, so the choice below can take everything that is not PDF as
        // Word.
        if (!host || (value != kExportPdfMenuValue && value != kExportWordMenuValue))
            return;
        runDetached(exportCreationResult(host, content_,
                                         value == kExportPdfMenuValue ? ExportFileType::pdf : ExportFileType::word));
    });
    row_->addWidget(export_);
    // Takes up the free width and pushes the like buttons and the cost line to the right end.
    row_->addStretch(1);

    like_ = makeRecordLikeButton(host_, LikeButton::like);
    row_->addWidget(new HoverTooltip(kLikeTooltip, like_));
    row_->addSpacing(kResultBarLikeGap);
    dislike_ = makeRecordLikeButton(host_, LikeButton::dislike);
    row_->addWidget(new HoverTooltip(kDislikeTooltip, dislike_));
    row_->addSpacing(kResultBarBeforeCost);

    const ResultCostLine cost =
        resultCostLine(host_->callRecord.validGenerateChars, host_->callRecord.finalDeductionPower);
    cost_ = new GeneralText({.text = cost.text,
                             .fontSize = kResultBarCostSize,
                             .color = themeOf(this).colors.hint,
                             .maxLines = 1,
                             .overflow = GeneralText::Overflow::ellipsis});
    cost_->setObjectName(QStringLiteral("resultCostLine"));
    cost_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    if (cost.showsRules) {
        costTooltip_ = new HoverTooltip(kAiCharCountRules, cost_);
        row_->addWidget(costTooltip_, 0);
    } else {
        row_->addWidget(cost_, 0);
    }
}

qint64 ResultActionBar::likeState() const
{
    return host_->likeState;
}

// Makes the toggle for the current markdownShown_. Its icon and tooltip name the view a press
// leads to: while Markdown is shown it offers the raw text.
void ResultActionBar::placeToggle()
{
    const bool markdown = markdownShown_;
    auto* toggle = resultBarButton(markdown ? QStringLiteral("assets/icons/16x/text.svg")
                                            : QStringLiteral("assets/icons/24x/markdown.svg"),
                                   markdown ? kShowRawText : kShowMarkdownText, [this] { flipView(); });
    if (toggle_) {
        // Later: the press on the old button is what runs this.
        row_->replaceWidget(toggle_, toggle);
        // Hidden at once, because the old button remains a child of the bar until the event loop
        // deletes it.
        toggle_->hide();
        toggle_->deleteLater();
    } else {
        row_->addWidget(toggle);
    }
    toggle_ = toggle;
}

void ResultActionBar::flipView()
{
    // Flipped before placeToggle, which reads it. The owner's callback gets no argument, so the
    // owner keeps its own view in step by counting each call as one switch.
    markdownShown_ = !markdownShown_;
    placeToggle();
    if (onToggleView_)
        onToggleView_();
}

// Sets both buttons, since a change to one state also releases the other.
void ResultActionBar::showLikeState()
{
    like_->setLiked(host_->likeState == kCallRecordLiked);
    dislike_->setLiked(host_->likeState == kCallRecordDisliked);
}

} // namespace mofan
