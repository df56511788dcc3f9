/*
 * Places a fixed-height decorated line edit above an error label by hand, without a layout, and
 * sets its own fixed height from the two. setErrorText starts an animation whose ticks change
 * shownErrorHeight_, and the widget's height follows from that value. User edits store the text,
 * call onChanged and then refresh, which brings the echo mode and the toggle in line with hidden_
 * and the stored text. A palette change sets fonts, colours and borders again.
 */
#include "kit/inputs/form_text_input.h"

#include "core/config/asset_path.h"
#include "kit/animation/clock_animation.h"
#include "kit/inputs/input_decorator.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"

#include <QEvent>
#include <QResizeEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace mofan {

namespace {
constexpr int kErrorLineSpacing = spaceStep::kXs;
constexpr qint64 kErrorGrowMs = 400;
constexpr int kFormTextInputHorizontalPadding = spaceStep::kSmMd;
constexpr double kFormTextInputCornerRadius = 10;

QIcon orAssetIcon(const QIcon& icon, const char* path)
{
    if (!icon.isNull())
        return icon;
    return QIcon(assetFilePath(QLatin1String(path)));
}
} // namespace

FormTextInput::FormTextInput(Params params, QWidget* parent)
    : QWidget(parent), params_(std::move(params)), hidden_(params_.obscurable),
      heightAnimation_(std::make_unique<ClockAnimation>(kErrorGrowMs))
{
    decorator_ = new InputDecorator(this);
    field_ = new QLineEdit;
    decorator_->setEditor(field_);
    connect(field_, &QLineEdit::textEdited, this, &FormTextInput::onEdited);

    if (params_.obscurable) {
        // A toggle without a picture would be an invisible button.
        params_.showIcon = orAssetIcon(params_.showIcon, kDefaultShowIcon);
        params_.hideIcon = orAssetIcon(params_.hideIcon, kDefaultHideIcon);
        // This fixed-size box stays in place when the toggle inside it is hidden, so the text area
        // keeps its width as the field becomes empty or filled.
        auto* trailing = new QWidget;
        trailing->setFixedSize(kToggleSize, kToggleSize);
        toggle_ = new QToolButton(trailing);
        toggle_->setObjectName(QStringLiteral("visibilityToggle"));
        toggle_->setFixedSize(kToggleSize, kToggleSize);
        toggle_->setIconSize(QSize(kToggleSize, kToggleSize));
        toggle_->setAutoRaise(true);
        toggle_->setCursor(Qt::PointingHandCursor);
        toggle_->setStyleSheet(QStringLiteral("QToolButton { border: none; padding: 0; background: transparent; }"));
        connect(toggle_, &QToolButton::clicked, this, [this] {
            hidden_ = !hidden_;
            refresh();
        });
        emptyBox_ = trailing;
        decorator_->setTrailing(trailing);
    }

    errorLine_ = new QLabel(this);
    errorLine_->setObjectName(QStringLiteral("errorLine"));
    errorLine_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    errorLine_->hide();

    // Each tick maps linear progress to an eased height between the two ends. Growing from 0 to
    // 24, an eased t of 0.5 gives 12 and a widget height of 60. On a shrink the label is hidden
    // only once the animation has stopped, so the message stays while the room closes.
    heightAnimation_->setOnTick([this] {
        const double t = ClockAnimation::easeInOut().valueForProgress(heightAnimation_->value());
        shownErrorHeight_ = fromHeight_ + (toHeight_ - fromHeight_) * t;
        if (!heightAnimation_->isAnimating() && toHeight_ == 0)
            errorLine_->hide();
        setFixedHeight(kFieldHeight + qRound(shownErrorHeight_));
        layoutChildren();
    });

    // Must come before errorLineHeight below, since it gives the label the font that is measured.
    // An error present from the start is shown at full height without animation.
    applyDecoration();
    if (!params_.errorText.isEmpty()) {
        shownErrorHeight_ = errorLineHeight();
        errorLine_->setText(params_.errorText);
        errorLine_->show();
    }
    setFixedHeight(kFieldHeight + qRound(shownErrorHeight_));
    refresh();
}

// Defined here because the unique_ptr needs the full ClockAnimation type, which the header only
// declares.
FormTextInput::~FormTextInput() = default;

int FormTextInput::errorLineHeight() const
{
    return errorLine_->fontMetrics().height() + 2 * kErrorLineSpacing;
}

QSize FormTextInput::sizeHint() const
{
    return QSize(decorator_->sizeHint().width(), kFieldHeight + qRound(shownErrorHeight_));
}

QSize FormTextInput::minimumSizeHint() const
{
    return QSize(decorator_->minimumSizeHint().width(), kFieldHeight + qRound(shownErrorHeight_));
}

void FormTextInput::setErrorText(const QString& text)
{
    const bool had = !params_.errorText.isEmpty();
    params_.errorText = text;
    applyDecoration();
    // An empty text leaves the old message in the label, so the line does not go blank while it
    // shrinks.
    if (!text.isEmpty())
        errorLine_->setText(text);
    const bool has = !text.isEmpty();
    // Replacing one message by another starts no animation.
    if (had == has)
        return;
    // Starting from the height shown now avoids a jump when an earlier animation is still running:
    // cleared at 12 of 24, it shrinks from 12.
    fromHeight_ = shownErrorHeight_;
    toHeight_ = has ? errorLineHeight() : 0;
    if (has)
        errorLine_->show();
    heightAnimation_->setValue(0);
    heightAnimation_->forward();
}

void FormTextInput::applyDecoration()
{
    const AppTheme& theme = themeOf(this);
    const ColorScheme scheme = theme.colorScheme();
    const TextStyle style = params_.textStyle.value_or(theme.textTheme.bodyLarge);
    field_->setFont(style.font(field_->font()));
    QPalette fp = field_->palette();
    fp.setColor(QPalette::Text, style.color);
    field_->setPalette(fp);
    errorLine_->setFont(style.font(errorLine_->font()));
    QPalette ep = errorLine_->palette();
    ep.setColor(QPalette::WindowText, style.color);
    errorLine_->setPalette(ep);

    const bool error = !params_.errorText.isEmpty();
    // An error recolours the ordinary borders; the decoration gets no errorText, as the message
    // has its own label.
    const QColor enabled = error ? scheme.error : params_.borderColor;
    const QColor focused = error ? scheme.error : scheme.primary;
    InputDecoration d;
    d.hintText = params_.hint;
    d.hintColor = theme.colors.hint;
    d.filled = true;
    d.contentPadding = QMargins(kFormTextInputHorizontalPadding, 0, kFormTextInputHorizontalPadding, 0);
    d.minHeight = kFieldHeight;
    d.maxHeight = kFieldHeight;
    d.enabledBorder = InputBorder::outline(enabled, kFormTextInputCornerRadius);
    d.focusedBorder = InputBorder::outline(focused, kFormTextInputCornerRadius);
    decorator_->setDecoration(d);
    layoutChildren();
}

void FormTextInput::layoutChildren()
{
    decorator_->setGeometry(0, 0, width(), kFieldHeight);
    // The label has its full height from the first tick; the widget clips it and uncovers it while
    // growing.
    errorLine_->setGeometry(0, kFieldHeight + kErrorLineSpacing, width(),
                            errorLineHeight() - 2 * kErrorLineSpacing);
}

void FormTextInput::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutChildren();
}

void FormTextInput::onEdited(const QString& text)
{
    // Stored before the callback, so text() already gives the new text inside onChanged.
    text_ = text;
    if (params_.onChanged)
        params_.onChanged(text);
    refresh();
}

void FormTextInput::refresh()
{
    field_->setEchoMode(hidden_ ? QLineEdit::Password : QLineEdit::Normal);
    if (toggle_) {
        toggle_->setVisible(!text_.isEmpty());
        // The icon stands for the present state, not for what a click will do.
        toggle_->setIcon(hidden_ ? params_.hideIcon : params_.showIcon);
    }
}

void FormTextInput::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        applyDecoration();
}

} // namespace mofan
