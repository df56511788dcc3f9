/*
 * Builds the status cards for a comparison that is running, has failed or has found equal texts.
 * The base class lays out badge, title and message, and each subclass supplies the texts and calls
 * restyle at the end of its own constructor. Palette changes come back through the same virtual
 * restyle. The failure card goes further: it moves the message into a tinted box and has a retry
 * button that restyle makes and replaces.
 */
#include "file_compare/views/comparison_status_views.h"

#include "file_compare/views/file_compare_box.h"
#include "file_compare/views/file_helpers.h"
#include "kit/buttons/general_button.h"
#include "kit/feedback/loading_spinner.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/palettes/file_compare_palette.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/with_opacity.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace mofan {

namespace {

constexpr int kStatusCardPadding = spaceStep::k2xl; // 24
constexpr int kStatusCardRadius = spaceStep::kLg;
constexpr int kStatusBadgeSize = 72;
constexpr int kStatusBadgeRadius = 32;
constexpr int kStatusBadgeIconSize = 36;
constexpr int kStatusSpinnerSize = 36;
constexpr double kStatusSpinnerStroke = 3.0;
constexpr int kStatusTitleGap = spaceStep::kXl;
constexpr int kStatusMessageGap = spaceStep::kSm;
constexpr int kStatusErrorBoxPadding = spaceStep::kMd;
constexpr int kStatusErrorBoxRadius = spaceStep::kSm;
constexpr int kStatusRetryGap = spaceStep::kXl;
constexpr int kStatusIdenticalMargin = spaceStep::k5xl; // 48
// Wide enough for two long names or an error, narrow enough to read as a card.
constexpr int kStatusCardWidth = 440;

// Joins the pieces with both names in quotes: "正在分析", a.txt, b.txt and " 的差异" give 正在分析"a.txt" 和
// "b.txt" 的差异. An empty name is replaced by its side's label, so the quotes are not left empty.
// Spaces around the outer pieces are up to the caller.
QString quotedPairMessage(const QString& before, const QString& left, const QString& right, const QString& after)
{
    return before + u'"' + comparedFileName(left, true) + u'"' + QStringLiteral(" 和 ") + u'"'
        + comparedFileName(right, false) + u'"' + after;
}

} // namespace

QString comparedFileName(const QString& name, bool left)
{
    if (!name.isEmpty())
        return name;
    return left ? QStringLiteral("左侧文件") : QStringLiteral("右侧文件");
}

// Makes the widgets without colours. Calling restyle here would run the base version even for
// ComparisonFailedView, since a virtual call in a constructor does not reach the subclass; that is
// why the subclasses call it themselves.
ComparisonStatusCard::ComparisonStatusCard(Badge badge, QString title, QString message, QWidget* parent)
    : QWidget(parent)
    , badge_(badge)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(spaceStep::k2xl, spaceStep::k2xl, spaceStep::k2xl, spaceStep::k2xl);
    outer->addStretch(1);
    card_ = new FileCompareBox(this);
    card_->setFixedWidth(kStatusCardWidth);
    outer->addWidget(card_, 0, Qt::AlignHCenter);
    outer->addStretch(1);

    auto* column = new QVBoxLayout(card_);
    column->setContentsMargins(kStatusCardPadding, kStatusCardPadding, kStatusCardPadding, kStatusCardPadding);
    column->setSpacing(0);
    badgeBox_ = new FileCompareBox(card_);
    badgeBox_->setFixedSize(kStatusBadgeSize, kStatusBadgeSize);
    auto* badgeLayout = new QVBoxLayout(badgeBox_);
    badgeLayout->setContentsMargins(0, 0, 0, 0);
    // Either the spinner or the icon is made and the other pointer stays null, which restyle
    // relies on when it colours the badge.
    if (badge == Badge::progress) {
        // The invalid colour is a placeholder until restyle sets the badge colour.
        spinner_ = new LoadingSpinner(kStatusSpinnerSize, QColor(), kStatusSpinnerStroke, badgeBox_);
        badgeLayout->addWidget(spinner_, 0, Qt::AlignCenter);
    } else {
        badgeIcon_ = materialIcon(badge == Badge::error ? material::kError : material::kCheckCircle,
                                  kStatusBadgeIconSize, {}, badgeBox_);
        badgeLayout->addWidget(badgeIcon_, 0, Qt::AlignCenter);
    }
    column->addWidget(badgeBox_, 0, Qt::AlignHCenter);
    column->addSpacing(kStatusTitleGap);
    title_ = new QLabel(std::move(title), card_);
    title_->setTextFormat(Qt::PlainText);
    title_->setAlignment(Qt::AlignCenter);
    column->addWidget(title_);
    column->addSpacing(kStatusMessageGap);
    message_ = new QLabel(std::move(message), card_);
    // File names and error texts come from outside and may contain angle brackets; plain text
    // shows them as they are.
    message_->setTextFormat(Qt::PlainText);
    message_->setAlignment(Qt::AlignCenter);
    message_->setWordWrap(true);
    // Lets the user select an error text or a file name in order to copy it.
    message_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(message_);
}

// Gives subclasses the card itself, whose vertical layout they can extend; ComparisonFailedView
// adds its box and button there.
QWidget* ComparisonStatusCard::cardBody() const
{
    return card_;
}

QString ComparisonStatusCard::titleText() const
{
    return title_->text();
}

QString ComparisonStatusCard::messageText() const
{
    return message_->text();
}

void ComparisonStatusCard::restyle()
{
    const AppTheme& theme = themeOf(this);
    const bool dark = theme.isDark();
    const FileComparePalette colors = FileComparePalette::of(theme);
    card_->setLook({.fill = colors.statusCardSurface,
                    .border = withOpacity(colors.neutralBorder, 0.4), .borderWidth = 1,
                    .radius = kStatusCardRadius});
    // One colour per badge kind drives the whole badge: its pale fill, stronger on a dark theme
    // (0.2 against 0.1), its border and the spinner or icon.
    QColor badgeColor;
    switch (badge_) {
    case Badge::progress:
        badgeColor = colors.accent;
        break;
    case Badge::error:
        badgeColor = colors.failure;
        break;
    case Badge::identical:
        badgeColor = colors.warmAccent;
        break;
    }
    badgeBox_->setLook({.fill = withOpacity(badgeColor, dark ? 0.2 : 0.1),
                        .border = withOpacity(badgeColor, 0.2), .borderWidth = 1, .radius = kStatusBadgeRadius});
    if (spinner_)
        spinner_->setColor(badgeColor);
    if (badgeIcon_)
        badgeIcon_->setColor(badgeColor);
    TextStyle title = theme.textTheme.titleMedium;
    title.fontSize = 20;
    title.fontWeight = 600;
    title.color = colors.primaryText;
    title.applyTo(title_);
    TextStyle message = secondaryTextStyle(theme);
    message.fontSize = 14;
    message.applyTo(message_);
}

void ComparisonStatusCard::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The call is virtual, so on a failure card a theme change also renews the message box and the
    // button.
    if (event->type() == QEvent::PaletteChange)
        restyle();
}

ComparingView::ComparingView(const QString& leftName, const QString& rightName, QWidget* parent)
    : ComparisonStatusCard(Badge::progress, QStringLiteral("正在计算差异..."),
                           quotedPairMessage(QStringLiteral("正在分析"), leftName, rightName, QStringLiteral(" 的差异")),
                           parent)
{
    restyle();
}

ComparisonFailedView::ComparisonFailedView(const QString& errorMessage, std::function<void()> onRetry,
                                           QWidget* parent)
    : ComparisonStatusCard(Badge::error, QStringLiteral("对比计算失败"), errorMessage, parent)
{
    // The message sits in a box tinted like removed text.
    auto* column = static_cast<QVBoxLayout*>(cardBody()->layout());
    // The position is taken before the removal so that the box lands where the message was. The
    // column holds badge, gap, title, gap, message, so it is 4 here.
    const int at = column->indexOf(message_);
    column->removeWidget(message_);
    messageBox_ = new FileCompareBox(cardBody());
    auto* boxLayout = new QVBoxLayout(messageBox_);
    boxLayout->setContentsMargins(kStatusErrorBoxPadding, kStatusErrorBoxPadding, kStatusErrorBoxPadding,
                                  kStatusErrorBoxPadding);
    message_->setParent(messageBox_);
    boxLayout->addWidget(message_);
    column->insertWidget(at, messageBox_);
    // The gap is added before restyle appends the button, which puts the button below it.
    column->addSpacing(kStatusRetryGap);
    // Must be stored before restyle runs, because restyle copies it into the button it makes.
    onRetry_ = std::move(onRetry);
    restyle();
}

void ComparisonFailedView::restyle()
{
    // The base goes first: it gives the message the secondary text style, and the removed-text
    // colour set further down has to replace that style's colour.
    ComparisonStatusCard::restyle();
    // The box is null until the constructor has made it; the steps below need both the box and the
    // stored callback.
    if (!messageBox_)
        return;
    const AppTheme& theme = themeOf(this);
    const FileComparePalette colors = FileComparePalette::of(theme);
    messageBox_->setLook({.fill = colors.leftTint, .radius = kStatusErrorBoxRadius});
    QPalette palette = message_->palette();
    palette.setColor(QPalette::WindowText, colors.removedText);
    message_->setPalette(palette);
    // The button takes its colours when made: a new one for each theme.
    const QColor accent = colors.accent;
    // A palette change that leaves the accent as it was keeps the present button.
    if (retry_ && retry_->params().backgroundColor == accent)
        return;
    auto* column = static_cast<QVBoxLayout*>(cardBody()->layout());
    // Deleting the widget also takes it out of the column. On the first call the pointer is null
    // and the delete does nothing.
    delete retry_;
    // The lambda captures this local copy and not the view, so a press reads no member of the
    // card. An empty callback makes the press do nothing.
    const std::function<void()> onRetry = onRetry_;
    retry_ = new GeneralButton(GeneralButton::Params {.size = ButtonSize::medium,
                                                      .onPressed = [onRetry] {
                                                          if (onRetry)
                                                              onRetry();
                                                      },
                                                      .text = QStringLiteral("重试"),
                                                      .backgroundColor = accent,
                                                      .textColor = theme.fixedColors.onFill,
                                                      .borderColor = accent},
                               cardBody());
    // Appending keeps the button last in the column, under the message box and the gap, after each
    // replacement too.
    column->addWidget(retry_, 0, Qt::AlignHCenter);
}

IdenticalContentView::IdenticalContentView(const QString& leftName, const QString& rightName, QWidget* parent)
    : ComparisonStatusCard(Badge::identical, QStringLiteral("文件内容相同"),
                           quotedPairMessage(QStringLiteral("选中的两个文件 "), leftName, rightName,
                                             QStringLiteral(" 内容完全相同，没有发现任何差异")),
                           parent)
{
    // The margins narrow the text inside the card: 440 - 2 * 24 of padding - 2 * 48 leaves 296 px
    // before the message wraps.
    message_->setContentsMargins(kStatusIdenticalMargin, 0, kStatusIdenticalMargin, 0);
    restyle();
}

} // namespace mofan
