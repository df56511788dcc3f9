/*
 * Builds each piece of a conversation in its constructor from text widgets and one shared rounded
 * box, and keeps pointers only to the parts that are read or changed later. Box colours are looked
 * up in the theme at every paint. GeneratingView shows either a progress bubble or a typed-out
 * live view; in the second case the live view and this code share a flag, and when it turns true
 * the frame is hidden. UserPromptBubble computes its own width share and height, so its sizing
 * methods must agree with each other.
 */
#include "agents_market/views/conversation_parts.h"

#include "agents_market/views/agent_icon.h"

#include "core/format/format_date_time_text.h"
#include "kit/buttons/general_button.h"
#include "kit/feedback/loading_spinner.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/text/general_text.h"
#include "kit/text/selectable_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/secondary_text.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"
#include "kit/theme/with_opacity.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

namespace mofan {

namespace {

constexpr int kDateChipPaddingX = spaceStep::kSm;
constexpr int kDateChipPaddingY = spaceStep::k2xs;
constexpr double kDateChipRadius = 10;
constexpr double kDateChipFillOpacity = 0.07;
constexpr double kDateChipTextOpacity = 0.6;
// Used for the bubble's margins and again in the width and height sums of UserPromptBubble, so all
// of them have to use this same constant.
constexpr int kPromptBubblePadding = spaceStep::kMd;
constexpr double kPromptBubbleRadius = 12;
// The bubble leaves a quarter of the row free on its left.
constexpr double kPromptBubbleWidthShare = 0.75;
constexpr double kPromptBubbleTint = 0.18;
constexpr int kProgressBubblePadding = spaceStep::kMd;
constexpr int kProgressSpinnerSize = 16;
constexpr double kProgressSpinnerStroke = 2;
constexpr int kProgressHintLines = 2;
constexpr int kIntroPadding = spaceStep::k2xl;
constexpr int kIntroGap = spaceStep::kMd;
constexpr int kIntroAvatarSize = 64;
constexpr int kIntroAvatarIconSize = 44;
constexpr int kIntroDescriptionLines = 6;
constexpr int kIntroGreetingPadding = spaceStep::kMd;
constexpr double kIntroRadius = 16;
constexpr double kIntroFill = 0.6;
constexpr int kIntroIconSize = 18;

// A box painted as a rounded rectangle in a colour of the theme.
class ConversationRoundedBox : public QWidget {
public:
    using Fill = QColor (*)(const AppTheme&);
    // The colours come in as functions of the theme, not as values, so a repaint is enough to
    // follow a change of theme. A null border draws no outline.
    ConversationRoundedBox(double radius, Fill fill, Fill border = nullptr)
        : radius_(radius), fill_(fill), border_(border)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const AppTheme& theme = themeOf(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        // A pen one pixel wide is centred on its path, so the path lies half a pixel inside the
        // widget. For a box of 100 by 40 it runs from 0.5 to 99.5 and from 0.5 to 39.5, and the
        // outline is not cut at the edge.
        path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius_, radius_);
        p.fillPath(path, fill_(theme));
        if (border_) {
            p.setPen(QPen(border_(theme), 1));
            p.drawPath(path);
        }
    }

private:
    double radius_;
    Fill fill_;
    Fill border_;
};

QColor conversationChipFill(const AppTheme& theme)
{
    return withOpacity(theme.colors.text, kDateChipFillOpacity);
}

QColor conversationBubbleFill(const AppTheme& theme)
{
    return withOpacity(theme.colors.primary, kPromptBubbleTint);
}

QColor conversationCardFill(const AppTheme& theme)
{
    return theme.colors.surface;
}

QColor conversationCardBorder(const AppTheme& theme)
{
    return theme.colors.divider;
}

QColor conversationAvatarFill(const AppTheme& theme)
{
    return theme.colors.shader6;
}

QColor conversationIntroFill(const AppTheme& theme)
{
    // Translucent, so what lies behind the panel shows through.
    return withOpacity(theme.colors.surface, kIntroFill);
}

// The chip's text: the body text subdued, readable on the chip in both modes.
QColor conversationChipText(const AppTheme& theme)
{
    return withOpacity(theme.colors.text, kDateChipTextOpacity);
}

} // namespace

ConversationDateChip::ConversationDateChip(const Nullable<QString>& label, const QString& dateText, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("conversationDateChip"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    auto* chip = new ConversationRoundedBox(kDateChipRadius, conversationChipFill);
    auto* inside = new QHBoxLayout(chip);
    inside->setContentsMargins(kDateChipPaddingX, kDateChipPaddingY, kDateChipPaddingX, kDateChipPaddingY);
    text_ = new GeneralText({.text = label ? *label : formatDateTimeText(dateText),
                             .fontSize = typeStep::kCaptionSmall,
                             .textAlign = Qt::AlignCenter,
                             .colorOf = conversationChipText});
    inside->addWidget(text_);
    // Equal stretches on both sides centre the chip, which keeps the width of its text.
    row->addStretch(1);
    row->addWidget(chip);
    row->addStretch(1);
}

QString ConversationDateChip::text() const
{
    return text_->text();
}

UserPromptBubble::UserPromptBubble(const QString& text, QWidget* parent) : QWidget(parent), text_(text)
{
    setObjectName(QStringLiteral("userPromptBubble"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    // An empty request takes no height and gets no bubble. bubble_ and label_ then stay null,
    // which is why the sizing methods test bubble_ first.
    if (text.isEmpty()) {
        setFixedHeight(0);
        return;
    }
    bubble_ = new ConversationRoundedBox(kPromptBubbleRadius, conversationBubbleFill);
    auto* inside = new QVBoxLayout(bubble_);
    inside->setContentsMargins(kPromptBubblePadding, kPromptBubblePadding, kPromptBubblePadding, kPromptBubblePadding);
    auto* label = new SelectableText({.text = text});
    label_ = label;
    inside->addWidget(label);
    // Only the left side has a stretch, which pushes the bubble to the right edge.
    row->addStretch(1);
    row->addWidget(bubble_);
    // As wide as its longest line, so a short request is not wrapped.
    for (const QString& line : text.split(u'\n'))
        textWidth_ = std::max(textWidth_, label->fontMetrics().horizontalAdvance(line));
    // textWidth_ is the width of the whole bubble, padding included. The one pixel more keeps the
    // label slightly wider than its longest line.
    textWidth_ += 2 * kPromptBubblePadding + 1;
}

int UserPromptBubble::bubbleWidth(int width) const
{
    // The text's own width, capped at the share of the row. In a row of 400 the cap is 300: a
    // bubble of 180 stays at 180, one of 500 becomes 300 and its text wraps.
    return std::min(textWidth_, int(width * kPromptBubbleWidthShare));
}

bool UserPromptBubble::hasHeightForWidth() const
{
    return bubble_ != nullptr;
}

int UserPromptBubble::heightForWidth(int width) const
{
    if (!bubble_)
        return 0;
    // The label is asked for its height at the width it will really get, which is the bubble
    // without its padding. This has to use the same bubbleWidth as resizeEvent, or the row would
    // be too low or too high for the wrapped text.
    return label_->heightForWidth(bubbleWidth(width) - 2 * kPromptBubblePadding) + 2 * kPromptBubblePadding;
}

void UserPromptBubble::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The layout knows nothing of the width share, so the bubble's width is fixed anew at each
    // resize.
    if (bubble_)
        bubble_->setFixedWidth(bubbleWidth(width()));
}

// A pending task wins over any render mode. The mode is compared exactly, so a null mode, an
// unknown one or "LongText" with capitals all end at the hint.
GeneratingView::Face GeneratingView::faceFor(bool pendingTask, const Nullable<QString>& renderMode)
{
    if (pendingTask)
        return Face::resume;
    const QString mode = renderMode.valueOr(QString());
    if (mode == u"longtext")
        return Face::liveLongText;
    if (mode == u"completion")
        return Face::liveCompletion;
    return Face::hint;
}

GeneratingView::GeneratingView(Params params, QWidget* parent) : QWidget(parent), face_(params.face)
{
    setObjectName(QStringLiteral("generatingView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    switch (face_) {
    case Face::resume:
        column->addWidget(progressBubble(kResumeTitle, kResumeNote));
        break;
    case Face::hint:
        column->addWidget(progressBubble(params.hintText.isEmpty() ? kProcessingHint : params.hintText, QString()));
        break;
    case Face::liveLongText:
    case Face::liveCompletion: {
        // The flag must exist before the live view, which receives it in its constructor.
        completed_ = std::make_shared<CompletedFlag>();
        // Each face reads one of the two streams: the long text takes the chunks, the completion
        // takes the messages. The other stream in the params is not used.
        if (face_ == Face::liveLongText)
            live_ = new LongTextStreamView(params.chunks, completed_, params.clock);
        else
            live_ = new CompletionStreamView(params.messages, completed_, params.clock);
        // The frame is told dark or light as a plain value, so changeEvent has to pass it on again
        // when the theme changes.
        frame_ = new StreamingOutputFrame(live_, themeOf(this).isDark());
        column->addWidget(frame_);
        // Everything typed out: nothing stands in the answer's place.
        completedSubscription_ = completed_->listen([this](bool completed) {
            if (completed)
                frame_->hide();
        });
        // Covers a flag that was already true before the listener was attached, for example one
        // set while the live view was being built.
        if (completed_->value())
            frame_->hide();
        break;
    }
    }
}

// Members are destroyed in reverse order of declaration, so the subscription, whose callback uses
// this view and its frame, goes before the flag does.
GeneratingView::~GeneratingView() = default;

StreamingTextView* GeneratingView::liveView() const
{
    return showsLiveView() ? live_ : nullptr;
}

bool GeneratingView::showsLiveView() const
{
    // isHidden tells whether the frame itself was hidden, not whether it is on screen. A view
    // whose page has not been shown yet therefore still counts as showing its live view.
    return frame_ && !frame_->isHidden();
}

QStringList GeneratingView::bubbleTexts() const
{
    return bubbleTexts_;
}

// Returns a full-width row with the bubble at its left. Each call also appends its texts to
// bubbleTexts_, in the order shown and without an empty note, so it is meant to run once per view.
QWidget* GeneratingView::progressBubble(const QString& title, const QString& note)
{
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    auto* bubble = new ConversationRoundedBox(kPromptBubbleRadius, conversationCardFill, conversationCardBorder);
    auto* inside = new QHBoxLayout(bubble);
    inside->setContentsMargins(kProgressBubblePadding, kProgressBubblePadding, kProgressBubblePadding,
                               kProgressBubblePadding);
    inside->setSpacing(spaceStep::kSm);
    inside->addWidget(new LoadingSpinner(kProgressSpinnerSize, themeOf(this).colors.primary, kProgressSpinnerStroke),
                      0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(spaceStep::kXs);
    texts->addWidget(new GeneralText({.text = title,
                                      .fontSize = typeStep::kBody,
                                      .maxLines = kProgressHintLines,
                                      .overflow = GeneralText::Overflow::ellipsis}));
    bubbleTexts_ << title;
    if (!note.isEmpty()) {
        texts->addWidget(
            new GeneralText({.text = note, .fontSize = typeStep::kCaption, .colorOf = secondaryTextColor}));
        bubbleTexts_ << note;
    }
    inside->addLayout(texts, 1);
    // The bubble has no stretch and the space after it takes the rest, so it stays at the left and
    // no wider than its content asks for.
    line->addWidget(bubble, 0);
    line->addStretch(1);
    return row;
}

void GeneratingView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // frame_ is null for the resume and hint faces, and also until the constructor has built it.
    if (event->type() == QEvent::PaletteChange && frame_)
        frame_->setDark(themeOf(this).isDark());
}

// Exactly one of button_ and end_ is created, and text() relies on that. At the end of the history
// onLoadMore is not kept.
HistoryPagingRow::HistoryPagingRow(bool hasMore, std::function<void()> onLoadMore, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("historyPagingRow"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    if (hasMore) {
        button_ = new GeneralButton({.size = ButtonSize::small,
                                     .type = ButtonType::text,
                                     .onPressed = std::move(onLoadMore),
                                     .text = kLoadMoreHistoryText,
                                     .icon = materialIcon(material::kRefresh, kIntroIconSize)});
        row->addWidget(button_);
    } else {
        end_ = new GeneralText({.text = kNoMoreHistoryText, .fontSize = typeStep::kCaption, .colorOf = secondaryTextColor});
        row->addWidget(end_);
    }
    row->addStretch(1);
}

QString HistoryPagingRow::text() const
{
    return button_ ? button_->params().text : end_->text();
}

AgentIntroPanel::AgentIntroPanel(Params params, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("agentIntroPanel"));
    // Refers into params, so it is valid only while the constructor runs; nothing below may keep
    // the reference.
    const AICard& card = params.card;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kIntroPadding, kIntroPadding, kIntroPadding, kIntroPadding);
    column->setSpacing(kIntroGap);

    const QString remoteIcon = card.remoteIcon.valueOr(QString());
    // A card with neither a built-in nor a remote icon gets no disc, instead of an empty one.
    if (!card.icon.isEmpty() || !remoteIcon.isEmpty()) {
        // A light disc under the icon, so a dark icon reads in the dark mode too.
        auto* disc = new ConversationRoundedBox(kIntroAvatarSize / 2.0, conversationAvatarFill);
        disc->setFixedSize(kIntroAvatarSize, kIntroAvatarSize);
        auto* inside = new QVBoxLayout(disc);
        // Centres the icon on the disc: (64 - 44) / 2 leaves 10 pixels on each side.
        const int inset = (kIntroAvatarSize - kIntroAvatarIconSize) / 2;
        inside->setContentsMargins(inset, inset, inset, inset);
        auto* avatar = new AgentIcon(card.icon, remoteIcon, kIntroAvatarIconSize);
        avatar->setCircular(true);
        inside->addWidget(avatar);
        column->addWidget(disc, 0, Qt::AlignHCenter);
    }
    column->addWidget(new GeneralText({.text = card.title,
                                       .fontSize = typeStep::kTitle,
                                       .fontWeight = QFont::Bold,
                                       .textAlign = Qt::AlignCenter}));
    // Skipped when empty, since an empty text would still add the column's spacing and leave a
    // gap.
    if (!card.description.isEmpty())
        column->addWidget(new GeneralText({.text = card.description,
                                           .fontSize = typeStep::kBody,
                                           .textAlign = Qt::AlignCenter,
                                           .maxLines = kIntroDescriptionLines,
                                           .overflow = GeneralText::Overflow::ellipsis,
                                           .colorOf = secondaryTextColor}));
    const QString greeting = card.greeting.valueOr(QString());
    if (!greeting.isEmpty()) {
        auto* box = new ConversationRoundedBox(kPromptBubbleRadius, conversationCardFill, conversationCardBorder);
        auto* inside = new QVBoxLayout(box);
        inside->setContentsMargins(kIntroGreetingPadding, kIntroGreetingPadding, kIntroGreetingPadding,
                                   kIntroGreetingPadding);
        auto* text = new QLabel(greeting);
        text->setObjectName(QStringLiteral("agentGreeting"));
        // By default a QLabel guesses whether its text is markup. Plain text makes a greeting with
        // angle brackets appear exactly as written.
        text->setTextFormat(Qt::PlainText);
        text->setWordWrap(true);
        QFont italic = text->font();
        italic.setItalic(true);
        italic.setPixelSize(typeStep::kBody);
        text->setFont(italic);
        inside->addWidget(text);
        column->addWidget(box);
    }
    // Without cached records neither widget is made, so historyButton() and countText() both
    // return null and callers must check them.
    if (params.historyCount > 0) {
        historyButton_ = new GeneralButton(
            {.size = ButtonSize::small,
             .type = ButtonType::outline,
             .onPressed = params.onShowHistory,
             .text = params.historyOpened ? kContinueHistoryText : kShowHistoryText,
             .icon = materialIcon(material::kEmojiRecent, kIntroIconSize)});
        column->addWidget(historyButton_, 0, Qt::AlignHCenter);
        // With a count of 3 the line reads "已缓存 3 条对话记录".
        count_ = new GeneralText({.text = QStringLiteral("已缓存 %1 条对话记录").arg(params.historyCount),
                                  .fontSize = typeStep::kCaption,
                                  .textAlign = Qt::AlignCenter,
                                  .colorOf = secondaryTextColor});
        column->addWidget(count_);
    }
}

void AgentIntroPanel::paintEvent(QPaintEvent*)
{
    const AppTheme& theme = themeOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kIntroRadius, kIntroRadius);
    // Filled first and outlined second, so the fill does not cover the inner half of the line.
    p.fillPath(path, conversationIntroFill(theme));
    p.setPen(QPen(theme.colors.divider, 1));
    p.drawPath(path);
}

} // namespace mofan
