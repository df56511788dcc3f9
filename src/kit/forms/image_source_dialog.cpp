/*
 * Offers two cards as sources for an image and returns the pick from a coroutine.
 * chooseImageSource creates the dialog, shows it modally and waits; a tap on a card stores its
 * source in choice_ and closes the dialog. The close callback copies that choice into a shared
 * value, which the coroutine returns once the wait is over. The cards take their colours from the
 * theme and from their enabled state.
 */
#include "kit/forms/image_source_dialog.h"

#include "kit/dialogs/show_modal_dialog.h"
#include "kit/hover/focus_card.h"
#include "kit/icons/svg_icon.h"
#include "kit/layout/vertical_gap.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

#include <memory>

namespace mofan {

namespace {
constexpr int kPadding = spaceStep::k2xl;
constexpr int kImageSourceDialogCornerRadius = 10;
constexpr int kButtonGap = spaceStep::kXl;
constexpr int kButtonWidth = 180;
constexpr int kButtonHeight = 140;
constexpr double kButtonRadius = 8;
constexpr int kIconSize = 40;
constexpr int kIconGap = spaceStep::kMd;
constexpr double kImageSourceDialogLabelFontSize = typeStep::kSubtitle;
constexpr double kDisabledOpacity = 0.4;

// One of the two choices: an icon above its label on a card that follows the theme.
class SourceCard : public FocusCard {
public:
    SourceCard(QWidget* content, std::function<void()> onTap, QWidget* parent)
        : FocusCard({.child = content,
                     .onTap = std::move(onTap),
                     .minWidth = kButtonWidth,
                     .minHeight = kButtonHeight,
                     .borderRadius = kButtonRadius},
                    parent)
    {
        // Both cards get the same size, whatever the length of their labels.
        setFixedSize(kButtonWidth, kButtonHeight);
        setCursor(Qt::PointingHandCursor);
        applyTheme();
    }

protected:
    void changeEvent(QEvent* event) override
    {
        FocusCard::changeEvent(event);
        // The enabled state counts too: the dialog disables the cloud card after it was built, and
        // its colours have to follow.
        if (event->type() == QEvent::PaletteChange || event->type() == QEvent::EnabledChange)
            applyTheme();
    }

private:
    void applyTheme()
    {
        const AppTheme& theme = themeOf(this);
        const AppThemeColors& colors = theme.appColors;
        const ColorScheme scheme = theme.colorScheme();
        QColor foreground = colors.text;
        if (!isEnabled())
            foreground.setAlphaF(kDisabledOpacity);
        // Grey on the dialog in both modes; the pointer darkens (dark mode)
        // or tints (light mode) it.
        setCardColors(scheme.inverseSurface, scheme.secondaryContainer, colors.divider);
        // A disabled icon takes the faded text colour instead of the primary one, so icon and
        // label dim together.
        for (auto* icon : findChildren<SvgIcon*>())
            icon->setColor(isEnabled() ? scheme.primary : foreground);
        for (auto* text : findChildren<GeneralText*>())
            text->setColor(foreground);
    }
};

} // namespace

ImageSourceDialog::ImageSourceDialog(bool cloudAvailable, QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("imageSourceDialog"));
    // Leaves the area outside the rounded corners see-through, as paintEvent fills only the card
    // shape.
    setAttribute(Qt::WA_TranslucentBackground);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    row->setSpacing(kButtonGap);
    local_ = sourceButton(QStringLiteral("assets/icons/24x/upload_local"), QStringLiteral("从本地上传"),
                          ImageSource::local);
    local_->setObjectName(QStringLiteral("imageSourceLocal"));
    row->addWidget(local_);
    cloud_ = sourceButton(QStringLiteral("assets/icons/24x/cloud_image"), QStringLiteral("我的云图库"),
                          ImageSource::cloud);
    cloud_->setObjectName(QStringLiteral("imageSourceCloud"));
    cloud_->setEnabled(cloudAvailable);
    row->addWidget(cloud_);
    // Taken once both cards are in the row, since the size hint comes from the layout's contents.
    setFixedSize(sizeHint());
}

FocusCard* ImageSourceDialog::sourceButton(const QString& icon, const QString& label, ImageSource source)
{
    auto* content = new QWidget;
    // Presses on the icon or label pass through to the card beneath, which owns the tap.
    content->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Equal stretches here and at the end keep the icon and label centred vertically.
    column->addStretch(1);
    column->addWidget(new SvgIcon(icon, QSize(kIconSize, kIconSize)), 0, Qt::AlignHCenter);
    column->addWidget(new VerticalGap(kIconGap));
    column->addWidget(new GeneralText({.text = label, .fontSize = kImageSourceDialogLabelFontSize, .maxLines = 1}), 0,
                      Qt::AlignHCenter);
    column->addStretch(1);
    return new SourceCard(content, [this, source] {
        // Stored before closing, because the close callback reads the choice from the dialog.
        choice_ = source;
        closeModalDialog(this);
    }, this);
}

void ImageSourceDialog::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()), kImageSourceDialogCornerRadius, kImageSourceDialogCornerRadius);
    painter.fillPath(card, themeOf(this).colorScheme().surface);
}

QCoro::Task<ImageSource> chooseImageSource(QWidget* context, bool cloudAvailable)
{
    auto* dialog = new ImageSourceDialog(cloudAvailable);
    // Held apart from the dialog, so the result can still be read if the dialog is gone. It starts
    // as none, which stays the answer if the callback finds no dialog.
    auto choice = std::make_shared<ImageSource>(ImageSource::none);
    // Becomes null when the dialog is destroyed, which lets the callback test it before reading.
    QPointer<ImageSourceDialog> shown(dialog);
    // Named before the await: GCC 12 may destroy a temporary of the awaited
    // expression twice.
    std::function<void()> onClosed = [shown, choice] {
        if (shown)
            *choice = shown->choice();
    };
    co_await showModalDialog(dialog, context, std::move(onClosed));
    co_return ImageSource(*choice);
}

} // namespace mofan
