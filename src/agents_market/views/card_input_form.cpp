/*
 * Draws and runs the input form for one card: a main request field with a send or stop button and,
 * when the card defines further fields, a row of summary chips and an expandable panel of
 * controls. The field definitions in params_ decide which widgets exist. Edits go into text
 * controllers or the ordered value store, validateForm() turns them into error texts, and redraw()
 * pushes that state into the widgets. Pressing send copies the controller texts into the store,
 * validates once more and hands the list to onSubmit. The constructor must fill the values before
 * it builds widgets, and build before the first redraw, because each step reads what the previous
 * one made.
 */
#include "agents_market/views/card_input_form.h"

#include "agents_market/views/form_field_controls.h"
#include "kit/animation/clock_animation.h"
#include "kit/inputs/app_text_field.h"
#include "kit/inputs/input_decoration.h"
#include "kit/inputs/text_controller.h"
#include "kit/layout/horizontal_divider.h"
#include "kit/layout/wrap_layout.h"
#include "kit/painters/paint_raised_card.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"

#include <QDebug>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace mofan {

namespace {
constexpr int kCardFormPadding = spaceStep::k5xl; // each side of the form
constexpr int kCardFormRadius = 16;
constexpr int kCardFormInnerPadding = spaceStep::kMd;
constexpr int kCardFormSendGap = spaceStep::kSmMd;
constexpr int kCardFormPanelGap = spaceStep::kSm;
constexpr int kCardFormMainMinHeight = 36;  // one line of the main request
constexpr int kCardFormMainMaxHeight = 100; // then it scrolls
constexpr int kCardFormMainMaxLines = 1000; // no line limit
constexpr int kCardFormPanelPadding = spaceStep::kLg;
constexpr int kCardFormCellGap = spaceStep::kLg;
constexpr int kCardFormRowGap = spaceStep::kMd;
constexpr int kCardFormChipGap = spaceStep::kXs;
constexpr int kCardFormChipRadius = 12;
// CardFormSurface insets its painted box by this much, so the layouts placed on it add the same
// amount to their side margins to keep content clear of the edge.
constexpr int kCardFormShadow = 3;
constexpr int kCardFormCloseSize = 24;
constexpr qint64 kFormSendLookMs = 200;
constexpr qint64 kCardFormPanelResizeMs = 300;

// These strings are compared with AIConfig::configType. A kind that is not listed gets no control,
// and validation checks it only for being filled in when required.
const QString kKindHidden = QStringLiteral("hidden");
const QString kKindInput = QStringLiteral("input");
const QString kKindRichText = QStringLiteral("rich_text");
const QString kKindSlider = QStringLiteral("slider");
const QString kKindNumber = QStringLiteral("number");
const QString kKindSelect = QStringLiteral("single_select");

// Text kinds keep their current text in a TextController, and their min and max limit its length.
// For sliders and numbers the same two limits bound the value itself.
bool isTextKind(const QString& kind)
{
    return kind == kKindInput || kind == kKindRichText;
}

// A character stored as a surrogate pair counts once here, although QString::size() would report
// two. The length checks in validateForm() and canSubmit() use this count.
qsizetype codePointCount(const QString& text)
{
    return text.toUcs4().size();
}

void setCardFormLabelColor(QLabel* label, const QColor& color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

// The rounded card and the panel under it.
class CardFormSurface : public QWidget {
public:
    explicit CardFormSurface(bool raised) : raised_(raised) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const AppTheme& theme = themeOf(this);
        // A widget cannot paint outside its own rect, so the box leaves room for the shadow: a 100
        // by 50 widget gets a 94 by 46 box at (3, 1).
        const QRectF box = QRectF(rect()).adjusted(kCardFormShadow, 1, -kCardFormShadow, -kCardFormShadow);
        paintRaisedCard(p, box, kCardFormRadius, raised_ ? kCardFormShadow : 1, theme, theme.colors.divider);
    }

private:
    bool raised_;
};

// The "高级选项" toggle: an options icon, the text and a chevron.
class AdvancedOptionsToggle : public TapArea {
public:
    explicit AdvancedOptionsToggle(std::function<void()> onTap) : TapArea(std::move(onTap))
    {
        setObjectName(QStringLiteral("advancedToggle"));
    }
    // This changes the look only. The form owns the open state and passes it in from redraw(), so
    // a tap does not flip the toggle by itself.
    void setOpen(bool open)
    {
        open_ = open;
        update();
    }
    QSize sizeHint() const override
    {
        QFont font = this->font();
        font.setPixelSize(typeStep::kCaption);
        // The 48 px must cover the offsets used in paintEvent(): text starts at 22 and the chevron
        // is centred 10 px after it, reaching 4 px further, which is text width + 36 and leaves 12
        // px at the right.
        return {QFontMetrics(font).horizontalAdvance(QStringLiteral("高级选项")) + 48, 26};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const auto& colors = themeOf(this).colors;
        if (open_ || isHovered()) {
            // Open wins over hovered, so an open toggle keeps its primary tint under the mouse.
            QColor fill = open_ ? colors.primary : colors.hoverBG3;
            if (open_)
                fill.setAlphaF(0.12);
            p.setPen(Qt::NoPen);
            p.setBrush(fill);
            p.drawRoundedRect(QRectF(rect()), 8, 8);
        }
        const QColor fg = open_ ? colors.primary : colors.hint;
        p.setPen(QPen(fg, 1.4, Qt::SolidLine, Qt::RoundCap));
        // Options icon: three sliders.
        const double cy = height() / 2.0;
        for (int i = -1; i <= 1; ++i) {
            const double y = cy + i * 4;
            p.drawLine(QPointF(8, y), QPointF(18, y));
        }
        p.setBrush(fg);
        p.drawEllipse(QPointF(11, cy - 4), 1.6, 1.6);
        p.drawEllipse(QPointF(15, cy), 1.6, 1.6);
        p.drawEllipse(QPointF(11, cy + 4), 1.6, 1.6);
        QFont font = this->font();
        font.setPixelSize(typeStep::kCaption);
        p.setFont(font);
        p.setPen(fg);
        const int textWidth = QFontMetrics(font).horizontalAdvance(QStringLiteral("高级选项"));
        p.drawText(QRect(22, 0, textWidth + 2, height()), Qt::AlignVCenter, QStringLiteral("高级选项"));
        // Chevron: down while closed, up while open.
        p.setPen(QPen(fg, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const double cx = 22 + textWidth + 10;
        // The sign of d flips the chevron. Closed, d is 2, so the ends sit at cy - 2 and the tip
        // at cy + 2; open, d is -2 and the tip moves to cy - 2.
        const double d = open_ ? -2 : 2;
        p.drawLine(QPointF(cx - 4, cy - d), QPointF(cx, cy + d));
        p.drawLine(QPointF(cx, cy + d), QPointF(cx + 4, cy - d));
    }

private:
    bool open_ = false;
};

// The panel's round close button.
class CardFormCloseButton : public TapArea {
public:
    using TapArea::TapArea;
    QSize sizeHint() const override { return {kCardFormCloseSize, kCardFormCloseSize}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const auto& colors = themeOf(this).colors;
        p.setPen(Qt::NoPen);
        p.setBrush(isHovered() ? colors.hoverBG2 : colors.hoverBG3);
        p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        p.setPen(QPen(colors.hint, 1.6, Qt::SolidLine, Qt::RoundCap));
        const QRectF box = QRectF(rect()).adjusted(8, 8, -8, -8);
        p.drawLine(box.topLeft(), box.bottomRight());
        p.drawLine(box.topRight(), box.bottomLeft());
    }
};

// The panel header's settings mark: a small gear drawn as a ring with teeth.
class CardFormSettingsMark : public QWidget {
public:
    CardFormSettingsMark() { setFixedSize(16, 16); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor color = themeOf(this).colors.primary;
        p.setPen(QPen(color, 2, Qt::SolidLine, Qt::RoundCap));
        const QPointF c(8, 8);
        // Eight teeth, 45 degrees apart. Each turn starts from a saved painter state, otherwise
        // the translations and rotations would add up. A tooth reaches radius 7 plus half of the 2
        // px round pen, which is 8, exactly the edge of the 16 px widget.
        for (int i = 0; i < 8; ++i) {
            p.save();
            p.translate(c);
            p.rotate(i * 45);
            p.drawLine(QPointF(0, -5.5), QPointF(0, -7));
            p.restore();
        }
        p.setPen(QPen(color, 1.6));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(c, 4.5, 4.5);
        p.drawEllipse(c, 1.6, 1.6);
    }
};
} // namespace

namespace {

// Follows its content's height over 300 ms (ease-in-out): messages that
// appear or go grow and shrink the panel instead of making it jump. The
// content is laid out at its full height and clipped while the box moves.
class CardFormResizingBox : public QWidget {
public:
    explicit CardFormResizingBox(QWidget* content) : content_(content), resize_(kCardFormPanelResizeMs)
    {
        // Reparenting hands the content to this box, which deletes it with its other children.
        content_->setParent(this);
        content_->installEventFilter(this);
        // Progress 1 means at rest, where shownHeight() equals to_. Each tick calls
        // updateGeometry() so that the surrounding layout asks for the new height.
        resize_.setValue(1);
        resize_.setOnTick([this] { updateGeometry(); });
        // The fixed vertical policy makes the layout take the size hint as the exact height, so
        // the animated value is what appears on screen.
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override { return {content_->sizeHint().width(), shownHeight()}; }
    // The minimum width of 0 lets the form become narrower than its content would like, while the
    // height may not be squeezed below the animated value.
    QSize minimumSizeHint() const override { return {0, shownHeight()}; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Qt sends LayoutRequest to the content when something in its layout changes size or
        // visibility, such as an error message appearing. Returning false below lets the content
        // handle the event as well.
        if (watched == content_ && event->type() == QEvent::LayoutRequest)
            follow();
        return false;
    }

    void resizeEvent(QResizeEvent*) override
    {
        // A new width can change the content's height, so the target is measured again. The
        // animation's own height steps also arrive here, but their target equals to_, so follow()
        // returns without restarting.
        content_->setGeometry(0, 0, width(), contentHeight());
        follow();
    }

    void showEvent(QShowEvent*) override
    {
        // Opening shows the panel at once; only later changes move.
        to_ = from_ = contentHeight();
        // With both ends equal and the progress at 1, shownHeight() gives the full height from the
        // first frame.
        resize_.setValue(1);
        content_->setGeometry(0, 0, width(), to_);
        updateGeometry();
    }

private:
    int contentHeight() const
    {
        // Content whose height depends on its width, such as wrapped cells, is measured at the
        // box's current width.
        return content_->hasHeightForWidth() ? content_->heightForWidth(width()) : content_->sizeHint().height();
    }

    int shownHeight() const
    {
        // Interpolates between the two ends on the eased progress: from 100 to 160 with an eased
        // value of 0.25 gives 115.
        const double t = ClockAnimation::easeInOut().valueForProgress(resize_.value());
        return int(std::lround(from_ + (to_ - from_) * t));
    }

    void follow()
    {
        const int target = contentHeight();
        // The content gets its final height at once, even when the box is still moving, and the
        // box clips whatever does not fit yet.
        content_->setGeometry(0, 0, width(), target);
        if (target == to_)
            return;
        // Nobody sees a hidden box move, so it takes the new height directly.
        if (!isVisible()) {
            from_ = to_ = target;
            updateGeometry();
            return;
        }
        // Read the shown height before to_ and the progress change, since it is computed from
        // both. If a move from 100 to 160 has reached 130 when the target becomes 200, the new
        // move starts at 130 and nothing jumps.
        from_ = shownHeight();
        to_ = target;
        resize_.setValue(0);
        resize_.forward();
        updateGeometry();
    }

    QWidget* content_;
    ClockAnimation resize_;
    // The two ends of the current move. to_ is also the last measured height, against which
    // follow() decides whether anything changed.
    int from_ = 0;
    int to_ = 0;
};

} // namespace

// ---- FormSendButton

FormSendButton::FormSendButton(std::function<void()> onPress, QWidget* parent)
    : TapArea(std::move(onPress), parent), look_(std::make_unique<ClockAnimation>(kFormSendLookMs))
{
    setObjectName(QStringLiteral("sendButton"));
    setFixedSize(kSize, kSize);
    // Starts at rest, so the first paint shows the plain background without a blend.
    look_->setValue(1);
    look_->setOnTick([this] { update(); });
}

FormSendButton::~FormSendButton() = default;

void FormSendButton::setLook(bool generating, bool enabled)
{
    // The form's redraw() calls this after each edit; without this return the colour blend would
    // start again on every keystroke.
    if (generating_ == generating && enabled_ == enabled)
        return;
    // Must be taken before the flags change, because the shown colour is derived from them. In the
    // middle of a blend this picks up the mixed colour, so a quick second change continues from
    // what is on screen.
    fromColor_ = shownBackgroundColor();
    generating_ = generating;
    enabled_ = enabled;
    look_->setValue(0);
    look_->forward();
    update();
}

QColor FormSendButton::shownBackgroundColor() const
{
    const QColor to = backgroundColor();
    const double t = ClockAnimation::easeInOut().valueForProgress(look_->value());
    // At rest, or before a start colour was recorded, the target is returned directly. It is read
    // from the theme on each call, so a theme change shows without a stored copy to update.
    if (t >= 1.0 || !fromColor_.isValid())
        return to;
    // Linear mix per channel, alpha included: 0.2 towards 0.6 at t = 0.25 gives 0.3. Both colours
    // are converted to RGB first so that their channels can be compared.
    const auto mix = [t](float a, float b) { return a + (b - a) * float(t); };
    const QColor from = fromColor_.toRgb();
    const QColor target = to.toRgb();
    return QColor::fromRgbF(mix(from.redF(), target.redF()), mix(from.greenF(), target.greenF()),
                            mix(from.blueF(), target.blueF()), mix(from.alphaF(), target.alphaF()));
}

QColor FormSendButton::backgroundColor() const
{
    const auto& colors = themeOf(this).colors;
    // Generating takes precedence over enabled, so the stop look stays red even while the form
    // could not be submitted.
    if (generating_)
        return colors.red;
    return enabled_ ? colors.primary : colors.hoverBG3;
}

void FormSendButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const AppTheme& theme = themeOf(this);
    const auto& colors = theme.colors;
    p.setPen(Qt::NoPen);
    p.setBrush(shownBackgroundColor());
    p.drawEllipse(QRectF(rect()));
    const QPointF c(width() / 2.0, height() / 2.0);
    if (generating_) {
        p.setBrush(theme.fixedColors.onFill);
        p.drawRoundedRect(QRectF(c.x() - 6, c.y() - 6, 12, 12), 2, 2);
        return;
    }
    // An arrow pointing up.
    const QColor fg = enabled_ ? theme.fixedColors.onFill : colors.hint;
    p.setPen(QPen(fg, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(c.x(), c.y() + 7), QPointF(c.x(), c.y() - 7));
    p.drawLine(QPointF(c.x() - 6, c.y() - 1), QPointF(c.x(), c.y() - 7));
    p.drawLine(QPointF(c.x() + 6, c.y() - 1), QPointF(c.x(), c.y() - 7));
}

// ---- FormSummaryChips

FormSummaryChips::FormSummaryChips(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("summaryChips"));
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(0, 0, 0, 0);
    row_->setSpacing(kCardFormChipGap);
    // The stretch takes the spare width and keeps the chips at the left. rebuild() removes it with
    // the chips and has to add it again.
    row_->addStretch(1);
}

QString FormSummaryChips::shortened(const QString& text)
{
    // A text of exactly kMaxChipLength is kept whole. A longer one is cut to kCutChipLength
    // characters before the dots are added.
    if (text.size() <= kMaxChipLength)
        return text;
    return text.left(kCutChipLength) + QStringLiteral("...");
}

void FormSummaryChips::setChips(const QStringList& texts)
{
    QStringList shown;
    for (const QString& text : texts)
        shown.append(shortened(text));
    // The comparison uses the shortened texts, so typing beyond the cut leaves the labels alone
    // instead of recreating them on each keystroke.
    if (shown == texts_)
        return;
    texts_ = shown;
    rebuild();
}

void FormSummaryChips::rebuild()
{
    // takeAt() gives up ownership, so the widget and its layout item are both deleted here. The
    // stretch has no widget, and deleting the resulting null pointer does nothing.
    while (row_->count() > 0) {
        QLayoutItem* item = row_->takeAt(0);
        delete item->widget();
        delete item;
    }
    const auto& colors = themeOf(this).colors;
    QColor fill = colors.primary;
    fill.setAlphaF(0.1);
    for (const QString& text : texts_) {
        auto* chip = new QLabel(text);
        chip->setObjectName(QStringLiteral("summaryChip"));
        // The tint needs the ARGB form of the colour name, because the plain form would drop the
        // 10% alpha. The colours become fixed text in the style sheet here.
        chip->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; border-radius: %3px; font-size: %4px;"
                                           " padding: 2px 8px; }")
                                .arg(fill.name(QColor::HexArgb), colors.primary.name())
                                .arg(kCardFormChipRadius / 2)
                                .arg(typeStep::kMicro));
        row_->addWidget(chip);
    }
    row_->addStretch(1);
}

void FormSummaryChips::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Existing chips keep the colours written into their style sheets, so a palette change needs
    // new chips even when the texts are the same.
    if (event->type() == QEvent::PaletteChange && row_)
        rebuild();
}

// ---- CardInputForm

CardInputForm::CardInputForm(Params params, QWidget* parent) : QWidget(parent), params_(std::move(params))
{
    setObjectName(QStringLiteral("cardInputForm"));
    const QList<AIConfig>& definitions = params_.card.aiConfigs;
    // Returns the key of the first definition of a kind in card order, optionally looking at
    // required ones only.
    const auto firstKey = [&](const QString& kind, bool requiredOnly) -> std::optional<QString> {
        for (const AIConfig& d : definitions) {
            if (d.configType == kind && (!requiredOnly || d.required))
                return d.configKey;
        }
        return std::nullopt;
    };
    // The main request is picked in four tries: a required input, any input, a required rich text,
    // any rich text. The kind counts more than the required flag, so an optional input wins over a
    // required rich text.
    mainKey_ = firstKey(kKindInput, true);
    if (!mainKey_)
        mainKey_ = firstKey(kKindInput, false);
    if (!mainKey_)
        mainKey_ = firstKey(kKindRichText, true);
    if (!mainKey_)
        mainKey_ = firstKey(kKindRichText, false);
    // Visible fields other than the main one go to the panel. Hidden ones get no widget, but their
    // values are still submitted.
    for (const AIConfig& d : definitions) {
        if (d.configType != kKindHidden && d.configKey != mainKey_)
            further_.append(d);
    }
    // The order matters: build() passes controllers and start values to the controls, and redraw()
    // returns early until build() has set card_.
    initFormValues();
    build();
    redraw();
}

CardInputForm::~CardInputForm() = default;

void CardInputForm::initFormValues()
{
    for (const AIConfig& d : params_.card.aiConfigs) {
        const QString& key = d.configKey;
        const QString& kind = d.configType;
        if (isTextKind(kind) || kind == kKindNumber) {
            // A later definition with the same key takes the key over.
            if (TextController* old = controllers_.value(key))
                old->deleteLater();
            // The form is the parent of each controller and keeps it alive; the fields only edit
            // through it.
            controllers_.insert(key, new TextController(this));
        }
        if (kind == kKindSlider) {
            // A slider with a minimum of 5 starts at "5". With a repeated key, the value set first
            // stays.
            if (!values_.contains(key))
                setValue(key, QString::number(d.min));
        } else if (kind == kKindNumber) {
            if (!values_.contains(key))
                setValue(key, QString::number(d.min));
            // A number lives in two places, the value store and the controller behind its text
            // box, so both start with the same text.
            controllers_.value(key)->setText(values_.value(key));
        } else if (kind == kKindSelect) {
            // The first option is preselected. A select without options gets no entry at all, so
            // it counts as empty and blocks submitting when it is required.
            if (!d.aiOptions.isEmpty() && !values_.contains(key))
                setValue(key, d.aiOptions.first().optionValue);
        } else if (!values_.contains(key)) {
            // Text, hidden and unknown kinds start with an empty string, which puts their keys
            // into the submitted list.
            setValue(key, QString());
        }
    }
}

void CardInputForm::setValue(const QString& key, const QString& value)
{
    // valueKeys_ remembers the order in which keys were first set, and overwriting a value does
    // not move its key. Writing to values_ directly would leave a new key out of values().
    if (!values_.contains(key))
        valueKeys_.append(key);
    values_.insert(key, value);
}

CardFormInputs CardInputForm::values() const
{
    CardFormInputs inputs;
    // The order is that of the first setValue() per key. Text typed into panel fields stays in its
    // controllers until submitForm() copies it here.
    inputs.reserve(valueKeys_.size());
    for (const QString& key : valueKeys_)
        inputs.append({key, values_.value(key)});
    return inputs;
}

std::optional<QString> CardInputForm::valueOf(const QString& key) const
{
    // Tells a key that was never set (nullopt) from one that was set to an empty string.
    if (!values_.contains(key))
        return std::nullopt;
    return values_.value(key);
}

// The pointer leads into the list in params_, so it holds only as long as that list is not
// changed. Null means the card has no text field to use as the main request.
const AIConfig* CardInputForm::mainDefinition() const
{
    if (!mainKey_)
        return nullptr;
    for (const AIConfig& d : params_.card.aiConfigs) {
        if (d.configKey == *mainKey_)
            return &d;
    }
    return nullptr;
}

void CardInputForm::build()
{
    // card_ stays null on this path, and redraw() relies on that to return before it dereferences
    // mainKey_.
    if (!mainKey_)
        return; // a card without a text field shows nothing
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(kCardFormPadding, 0, kCardFormPadding, 0);
    auto* body = new QWidget;
    body->setMaximumWidth(kMaxWidth);
    body->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The body takes the width up to its maximum; beyond that the two stretches share the rest and
    // centre it.
    outer->addStretch(0);
    outer->addWidget(body, 1);
    outer->addStretch(0);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kCardFormPanelGap);
    card_ = buildCard();
    column->addWidget(card_);
    if (!further_.isEmpty()) {
        // The panel is built only when it has fields. Otherwise panel_, toggle_, chips_ and
        // counter_ stay null, which is why redraw() tests each of them.
        panel_ = new CardFormResizingBox(buildPanel());
        column->addWidget(panel_);
    }
    column->addStretch(1);
}

QWidget* CardInputForm::buildCard()
{
    const AIConfig* main = mainDefinition();
    auto* card = new CardFormSurface(true);
    card->setObjectName(QStringLiteral("formCard"));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(kCardFormInnerPadding + kCardFormShadow, kCardFormInnerPadding,
                               kCardFormInnerPadding + kCardFormShadow, kCardFormInnerPadding / 2 + kCardFormShadow);
    column->setSpacing(spaceStep::kSm);

    auto* mainRow = new QHBoxLayout;
    mainRow->setSpacing(kCardFormSendGap);
    auto* mainColumn = new QVBoxLayout;
    mainColumn->setSpacing(spaceStep::k2xs);
    AppTextField::Params fieldParams;
    // Field and form share this controller, so the form can read, clear or restore the text
    // without going through the widget. build() has already made sure that mainKey_ is set.
    fieldParams.controller = controllers_.value(*mainKey_);
    fieldParams.minLines = 1;
    fieldParams.maxLines = kCardFormMainMaxLines;
    InputDecoration decoration;
    decoration.hintText = main && !main->description.isEmpty() ? main->description : QStringLiteral("说说你的灵感");
    decoration.hintItalic = true;
    decoration.collapsed = true;
    decoration.border = InputBorder::none();
    decoration.minHeight = kCardFormMainMinHeight;
    decoration.maxHeight = kCardFormMainMaxHeight;
    fieldParams.decoration = decoration;
    // Each edit validates, stores and redraws through onMainChanged().
    fieldParams.onChanged = [this](const QString&) { onMainChanged(); };
    mainField_ = new AppTextField(std::move(fieldParams));
    mainField_->setObjectName(QStringLiteral("mainField"));
    mainColumn->addWidget(mainField_);
    mainError_ = new QLabel;
    mainError_->setObjectName(QStringLiteral("mainError"));
    QFont errorFont = mainError_->font();
    errorFont.setPixelSize(typeStep::kCaption);
    mainError_->setFont(errorFont);
    mainError_->hide();
    mainColumn->addWidget(mainError_);
    mainRow->addLayout(mainColumn, 1);
    send_ = new FormSendButton([this] { pressSend(); });
    // Bottom alignment keeps the button beside the last line as the field grows.
    mainRow->addWidget(send_, 0, Qt::AlignBottom);
    column->addLayout(mainRow);

    if (!further_.isEmpty()) {
        column->addWidget(new HorizontalDivider);
        advancedRow_ = new QWidget;
        advancedRow_->setObjectName(QStringLiteral("advancedRow"));
        auto* row = new QHBoxLayout(advancedRow_);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(spaceStep::kSm);
        // The toggle reads the form's state at the moment of the tap, so it stays right after the
        // panel was closed by its own button or by a submit.
        toggle_ = new AdvancedOptionsToggle([this] { setAdvancedOpen(!advancedOpen_); });
        row->addWidget(toggle_);
        auto* strip = new QScrollArea;
        strip->setObjectName(QStringLiteral("chipStrip"));
        strip->setFrameShape(QFrame::NoFrame);
        strip->setWidgetResizable(true);
        strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        strip->viewport()->setAutoFillBackground(false);
        // The selectors name the strip, its viewport and the chip container only. The chip labels
        // lie deeper and keep their own background.
        strip->setStyleSheet(QStringLiteral("#chipStrip, #chipStrip > QWidget, #summaryChips { background: transparent; }"));
        chips_ = new FormSummaryChips;
        strip->setWidget(chips_);
        strip->setFixedHeight(24);
        row->addWidget(strip, 1);
        counter_ = new QLabel;
        counter_->setObjectName(QStringLiteral("mainCounter"));
        QFont font = counter_->font();
        font.setPixelSize(typeStep::kCaption);
        counter_->setFont(font);
        row->addWidget(counter_);
        column->addWidget(advancedRow_);
    }
    return card;
}

QWidget* CardInputForm::buildPanel()
{
    auto* panel = new CardFormSurface(false);
    panel->setObjectName(QStringLiteral("advancedPanel"));
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(kCardFormPanelPadding + kCardFormShadow, kCardFormPanelPadding,
                               kCardFormPanelPadding + kCardFormShadow, kCardFormPanelPadding);
    column->setSpacing(kCardFormRowGap);
    auto* header = new QHBoxLayout;
    header->setSpacing(spaceStep::kSm);
    header->addWidget(new CardFormSettingsMark);
    auto* title = new QLabel(QStringLiteral("选项配置"));
    QFont font = title->font();
    font.setPixelSize(typeStep::kBody);
    font.setWeight(QFont::Medium);
    title->setFont(font);
    header->addWidget(title);
    header->addStretch(1);
    auto* close = new CardFormCloseButton([this] { setAdvancedOpen(false); });
    close->setObjectName(QStringLiteral("panelClose"));
    panelClose_ = close;
    header->addWidget(close);
    column->addLayout(header);

    auto* fields = new QWidget;
    QLayout* layout = nullptr;
    // Four or more fields are laid out as fixed-width cells that wrap to the available width; one
    // to three fields stack in a single column.
    const bool cells = further_.size() >= 4;
    if (cells) {
        layout = new WrapLayout(kCardFormCellGap, kCardFormRowGap, fields);
    } else {
        auto* plain = new QVBoxLayout(fields);
        plain->setSpacing(further_.size() == 1 ? 0 : kCardFormRowGap);
        layout = plain;
    }
    layout->setContentsMargins(0, 0, 0, 0);
    for (const AIConfig& d : further_) {
        FormFieldControl* control = buildControl(d);
        QWidget* item = nullptr;
        if (control) {
            auto* frame = new FormFieldFrame(d, control);
            // Frames show errors and controls show values. redraw() looks both up by key, so a
            // field of an unknown kind, which is in neither map, is passed over there.
            frames_.insert(d.configKey, frame);
            controls_.insert(d.configKey, control);
            item = frame;
        } else {
            item = new QWidget; // a kind the form does not know: an empty box
            item->setFixedSize(0, 0);
        }
        if (cells && control)
            item->setFixedWidth(kFieldCellWidth);
        layout->addWidget(item);
    }
    column->addWidget(fields);
    return panel;
}

FormFieldControl* CardInputForm::buildControl(const AIConfig& d)
{
    // A copy, because the store callback lives as long as the control and must not depend on the
    // reference passed in.
    const QString key = d.configKey;
    const QString& kind = d.configType;
    // Text controls write into their controller, where checkedValue() reads them, so an edit only
    // needs a new validation. The other kinds have to put their value into the store first.
    const auto recheck = [this](const QString&) { validateForm(); };
    const auto store = [this, key](const QString& text) { setFieldValue(key, text); };
    if (kind == kKindInput)
        return new TextFieldControl(d, controllers_.value(key), recheck);
    if (kind == kKindRichText)
        return new RichTextFieldControl(d, controllers_.value(key), recheck);
    if (kind == kKindSlider)
        return new SliderFieldControl(d, values_.value(key, QString::number(d.min)), store);
    if (kind == kKindNumber)
        return new NumberFieldControl(d, controllers_.value(key), store);
    if (kind == kKindSelect)
        return new SingleSelectFieldControl(d, values_.value(key), store);
    return nullptr;
}

void CardInputForm::setFieldValue(const QString& key, const QString& value)
{
    // Store first: validateForm() reads the stored value and then redraws, so the reverse order
    // would judge the previous one.
    setValue(key, value);
    validateForm();
}

void CardInputForm::setGenerating(bool generating)
{
    params_.isGenerating = generating;
    redraw();
}

void CardInputForm::setAdvancedOpen(bool open)
{
    advancedOpen_ = open;
    redraw();
}

std::optional<QString> CardInputForm::checkedValue(const AIConfig& d) const
{
    // For text the controller is the current source, since the store lags behind it until it is
    // synchronised. The other kinds are read from the store.
    if (isTextKind(d.configType)) {
        const TextController* controller = controllers_.value(d.configKey);
        if (!controller)
            return std::nullopt;
        return controller->text();
    }
    return valueOf(d.configKey);
}

bool CardInputForm::validateForm()
{
    // The errors are collected from scratch on each run, so a field that has been corrected loses
    // its message without separate clearing.
    errors_.clear();
    bool valid = true;
    for (const AIConfig& d : params_.card.aiConfigs) {
        const QString& kind = d.configType;
        if (kind == kKindHidden)
            continue;
        const std::optional<QString> value = checkedValue(d);
        const bool empty = !value || value->isEmpty();
        // An empty field fails only when it is required. An optional text with a minimum of 10 may
        // be left empty, but 3 characters in it are too few.
        if (empty) {
            if (d.required) {
                errors_.insert(d.configKey, d.configName + QStringLiteral(" 是必填项"));
                valid = false;
            }
            continue;
        }
        if (isTextKind(kind)) {
            // With limits 5 and 10, 4 characters give the minimum message, 11 give the maximum
            // message, and 5 and 10 both pass.
            const qsizetype n = codePointCount(*value);
            QString message;
            if (n < d.min)
                message = d.configName + QStringLiteral(" 最少需要 %1 个字").arg(d.min);
            if (n > d.max)
                message = d.configName + QStringLiteral(" 最多输入 %1 个字").arg(d.max);
            if (!message.isEmpty()) {
                errors_.insert(d.configKey, message);
                valid = false;
            }
        } else if (kind == kKindSlider || kind == kKindNumber) {
            bool ok = false;
            // The whole text must be a base 10 integer, so "3.5" or "12a" gives the message for an
            // invalid number instead of being cut to 3 or 12.
            const qlonglong number = value->toLongLong(&ok, 10);
            QString message;
            if (!ok) {
                message = d.configName + QStringLiteral(" 必须是有效数字");
            } else {
                if (number < d.min)
                    message = d.configName + QStringLiteral(" 最小值是 %1").arg(d.min);
                if (number > d.max)
                    message = d.configName + QStringLiteral(" 最大值是 %1").arg(d.max);
            }
            if (!message.isEmpty()) {
                errors_.insert(d.configKey, message);
                valid = false;
            }
        } else if (kind == kKindSelect && !d.aiOptions.isEmpty()) {
            // A restored value may name an option the card no longer offers. A select without
            // options is not checked.
            const bool known = std::any_of(d.aiOptions.begin(), d.aiOptions.end(),
                                           [&](const AIConfigOption& o) { return o.optionValue == *value; });
            if (!known) {
                errors_.insert(d.configKey, d.configName + QStringLiteral(" 选项无效"));
                valid = false;
            }
        }
    }
    // Runs on success as well, so that old messages disappear. Callers that change state
    // afterwards have to redraw again.
    redraw();
    return valid;
}

bool CardInputForm::canSubmit() const
{
    // Looks only at required fields and, for text, at the minimum length. An optional field with
    // too long a text therefore does not disable sending; the validation in submitForm() stops it
    // and opens the panel.
    for (const AIConfig& d : params_.card.aiConfigs) {
        if (!d.required || d.configType == kKindHidden)
            continue;
        const std::optional<QString> value = checkedValue(d);
        if (!value || value->isEmpty())
            return false;
        if (isTextKind(d.configType) && codePointCount(*value) < d.min)
            return false;
    }
    return true;
}

bool CardInputForm::sendEnabled() const
{
    const TextController* main = mainKey_ ? controllers_.value(*mainKey_) : nullptr;
    const QString mainText = main ? main->text() : QString();
    // Also consults the errors of the last validation. A required main text over its maximum
    // passes canSubmit(), but its entry in errors_ keeps the button disabled.
    const bool mainOk = mainKey_ && !mainText.isEmpty() && !errors_.contains(*mainKey_);
    const AIConfig* definition = mainDefinition();
    const bool mainRequired = definition && definition->required;
    return canSubmit() && (!mainRequired || mainOk);
}

void CardInputForm::pressSend()
{
    // While generating, the same button means stop, so the field values play no part here.
    if (params_.isGenerating) {
        if (params_.onStop)
            params_.onStop();
        return;
    }
    if (sendEnabled()) {
        submitForm();
        return;
    }
    const TextController* main = mainKey_ ? controllers_.value(*mainKey_) : nullptr;
    const bool mainOk = mainKey_ && main && !main->text().isEmpty() && !errors_.contains(*mainKey_);
    const AIConfig* definition = mainDefinition();
    const bool mainRequired = definition && definition->required;
    // With the main request missing the press does nothing; otherwise the
    // missing fields show their messages.
    if (mainOk || !mainRequired)
        validateForm();
}

void CardInputForm::submitForm()
{
    // Brings the store up to date with text typed into the panel. setValue() does not touch
    // controllers_, so the iteration stays valid.
    for (auto it = controllers_.cbegin(); it != controllers_.cend(); ++it)
        setValue(it.key(), it.value()->text());
    if (!validateForm()) {
        // Nothing is sent or cleared on failure. The panel opens because the failing field may be
        // in it.
        setAdvancedOpen(true);
        return;
    }
    // Taken before the main field is cleared, so the callback receives the submitted text.
    const CardFormInputs inputs = values();
    QStringList printed;
    for (const auto& [key, value] : inputs)
        printed.append(key + QStringLiteral(": ") + value);
    qDebug().noquote() << QStringLiteral("提交表单数据: {") + printed.join(QStringLiteral(", ")) + QStringLiteral("}");
    if (params_.onSubmit)
        params_.onSubmit(inputs);
    advancedOpen_ = false;
    if (mainKey_) {
        // Only the main request is emptied. The panel fields keep their values for the next
        // submission.
        if (TextController* main = controllers_.value(*mainKey_))
            main->clear();
        setValue(*mainKey_, QString());
    }
    redraw();
}

void CardInputForm::restoreInputs(const CardFormInputs& inputs)
{
    if (mainKey_) {
        TextController* main = controllers_.value(*mainKey_);
        // A request already being typed is not overwritten; in that case none of the inputs are
        // applied, the panel values included.
        if (main && !main->text().isEmpty())
            return;
    }
    for (const auto& [key, value] : inputs) {
        if (TextController* controller = controllers_.value(key))
            controller->setText(value);
        // Keys without a definition are stored too and go out with the next submission. Text and
        // numbers are also set in their controller above, because that is what the field displays.
        setValue(key, value);
    }
    validateForm();
    redraw();
}

void CardInputForm::onMainChanged()
{
    // Validation may come first because it reads the main text from the controller. The store is
    // then brought in line for values().
    validateForm();
    const TextController* main = controllers_.value(*mainKey_);
    setValue(*mainKey_, main ? main->text() : QString());
    redraw();
}

QString CardInputForm::mainErrorText() const
{
    return mainError_ ? mainError_->text() : QString();
}

void CardInputForm::fitMainField()
{
    // The main field grows with its lines from one line to its limit, then scrolls.
    auto* edit = qobject_cast<QPlainTextEdit*>(mainField_->editorWidget());
    if (!edit)
        return;
    // A plain text document reports its height in lines, not pixels, so the result is a line count
    // with at least 1 for empty text.
    const int lines = std::max(1, int(edit->document()->size().height()));
    const int height = lines * edit->fontMetrics().lineSpacing() + 2 * spaceStep::kSm;
    // At 18 px per line, ten lines need 180 px before padding and are held at 100, after which the
    // editor scrolls.
    mainField_->setFixedHeight(std::clamp(height, kCardFormMainMinHeight, kCardFormMainMaxHeight));
}

void CardInputForm::redraw()
{
    // Null while the form is being constructed and for a card without a main field. Past this
    // point mainKey_ is set and may be dereferenced.
    if (!card_)
        return;
    fitMainField();
    const auto& colors = themeOf(this).colors;
    const AIConfig* main = mainDefinition();

    const QString mainMessage = errors_.value(*mainKey_);
    mainError_->setText(mainMessage);
    // A hidden label takes no room in the layout, so the card grows only while there is a message.
    mainError_->setVisible(!mainMessage.isEmpty());
    setCardFormLabelColor(mainError_, colors.red);

    send_->setLook(params_.isGenerating, sendEnabled());

    if (counter_ && main) {
        const TextController* controller = controllers_.value(*mainKey_);
        const qsizetype n = controller ? controller->text().size() : 0; // UTF-16 code units
        counter_->setText(QStringLiteral("%1/%2").arg(n).arg(main->max));
        // For a required text with limits 10 and 100, a length of 120 is red, 50 is neutral and 5
        // is yellow. An optional text of length 5 stays neutral.
        if (n > main->max)
            counterColor_ = colors.red;
        else if (n >= main->min || !main->required)
            counterColor_ = colors.hint;
        else
            counterColor_ = colors.yellow;
        setCardFormLabelColor(counter_, counterColor_);
    }

    if (chips_) {
        QStringList chips;
        for (const AIConfig& d : params_.card.aiConfigs) {
            if (d.configType == kKindHidden)
                continue;
            std::optional<QString> value = checkedValue(d);
            if (!value || value->isEmpty())
                continue;
            QString shown = *value;
            // The store holds an option's value, while the chip shows its key. If no option
            // matches, the raw value is shown.
            if (d.configType == kKindSelect) {
                for (const AIConfigOption& option : d.aiOptions) {
                    if (option.optionValue == *value) {
                        shown = option.optionKey;
                        break;
                    }
                }
            }
            chips.append(d.configName + QStringLiteral(": ") + shown);
        }
        chips_->setChips(chips);
    }
    // The cast holds because buildCard() puts nothing but an AdvancedOptionsToggle into this
    // member.
    if (toggle_)
        static_cast<AdvancedOptionsToggle*>(toggle_)->setOpen(advancedOpen_);

    for (const AIConfig& d : further_) {
        if (FormFieldFrame* frame = frames_.value(d.configKey))
            frame->setError(errors_.value(d.configKey));
        if (FormFieldControl* control = controls_.value(d.configKey)) {
            QString value = values_.value(d.configKey);
            if (d.configType == kKindSlider && !values_.contains(d.configKey))
                value = QString::number(d.min);
            control->redraw(value);
        }
    }
    // Comes last so that the frames already carry their messages when the panel opens. The
    // resizing box then measures the full height at once and has nothing to animate.
    if (panel_)
        panel_->setVisible(advancedOpen_);
}

void CardInputForm::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The error and counter colours are set by hand, so they have to be applied again for a new
    // palette. Setting a child label's palette does not send this event back to the form, so it
    // does not loop.
    if (event->type() == QEvent::PaletteChange)
        redraw();
}

} // namespace mofan
