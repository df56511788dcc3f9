/*
 * Shows the form in which the user sets up an AI image and starts its generation. Engine, size and
 * super-resolution live in choice_: a tap goes to a choose method, which changes choice_, writes
 * it to the node through the service and calls showChoice to bring the controls in line. The
 * prompt is not part of choice_; it is written to the node as it is typed and read from the field
 * when generation starts. The constructor must build the sections before showChoice and setError,
 * which use their widgets. Generation runs detached on its own copies, so the view may go before
 * it ends.
 */
#include "ai_editing/image/ai_image_input_view.h"

#include "ai_editing/image/ai_image_generation_service.h"
#include "ai_editing/image/ai_image_node.h"
#include "core/clock/clock.h"
#include "core/state/run_detached.h"
#include "editor/image/image_insertion.h"
#include "kit/buttons/general_button.h"
#include "kit/focus/focus_node.h"
#include "kit/forms/toggle_switch.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/inputs/app_text_field.h"
#include "kit/inputs/input_decorator.h"
#include "kit/layout/wrap_layout.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/palettes/ai_block_palette.h"
#include "kit/theme/palettes/ai_editing_palette.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"
#include "platform/editor/model/node.h"
#include "platform/editor/state/editor_state.h"
#include "records/json.h"
#include "records/json_read.h"

#include <QDebug>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

#include <qcoro/qcorotask.h>

namespace mofan {

namespace {

constexpr int kAiImageInputPadding = spaceStep::kLg;
constexpr int kAiImageInputGap = spaceStep::kMdLg;
constexpr int kAiImageInputLabelGap = spaceStep::kSm;
constexpr double kAiImageInputRadius = 8;
constexpr double kAiImageInputFocusedBorder = 1.5;
constexpr int kAiImageInputFieldLines = 3;
constexpr int kAiImageChipHeight = 32;
constexpr int kAiImageChipPaddingX = spaceStep::kMd;
constexpr int kAiImageChipGap = spaceStep::kXsSm;
constexpr int kAiImageChipIcon = 16;
constexpr int kAiImageSizeGap = spaceStep::kSmMd;
constexpr int kAiImageSizeCardPadding = spaceStep::kSmMd;
constexpr int kAiImageSizeCardLineGap = spaceStep::kXsSm;
constexpr int kAiImageSizePillHeight = 20;
constexpr int kAiImageBadgeHeight = 16;
constexpr double kAiImageChosenFillAlpha = 0.12;
constexpr double kAiImageChosenBorder = 1.5;
constexpr int kAiImageSrRowHeight = 56;
constexpr int kAiImageSrMark = 20;
constexpr int kAiImageErrorPadding = spaceStep::kSmMd;
constexpr int kAiImageErrorIcon = 18;
constexpr int kAiImageFooterIcon = 16;
constexpr int kAiImageInfoIcon = 14;
constexpr int kAiImageFooterGap = spaceStep::kXsSm;
// These two alphas count from 0 to 255, so 26 is about 10 percent and 77 about 30 percent.
// kAiImageChosenFillAlpha above is a fraction of 1 and goes to setAlphaF; swapping the two kinds
// would make a fill nearly opaque or invisible.
constexpr int kAiImageErrorFillAlpha = 26;  // the error colour barely showing
constexpr int kAiImageErrorBorderAlpha = 77;

// Starts from the widget's own font, so the family is inherited and only size and weight change.
// The size is in pixels, like the fixed heights it is laid out against.
QFont aiImageFont(const QWidget* widget, int size, int weight = QFont::Normal)
{
    QFont font = widget->font();
    font.setPixelSize(size);
    font.setWeight(static_cast<QFont::Weight>(weight));
    return font;
}

// Every engine other than huoshan gets the stepfun accent, so a newly added engine takes that
// colour until it has a case here.
QColor aiImageEngineAccent(AIImageEngineType engine, const AppTheme& theme)
{
    const AiEditingPalette palette = AiEditingPalette::of(theme);
    return engine == AIImageEngineType::huoshan ? palette.volcEngineAccent : palette.stepfunAccent;
}

// Text is returned as it is, because dump() would put quotes and escapes around it; other values
// are printed as JSON, so a switch reads true or false.
QString aiImageLoggedValue(const Json& value)
{
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    return QString::fromStdString(value.dump());
}

// The message of a failed generation on a faint tint of the error colour.
class AiImageInputErrorBox : public QWidget {
public:
    explicit AiImageInputErrorBox(QWidget* parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        // The colour is read on each paint and not stored, which is why applyTheme only has to ask
        // this box for a repaint.
        const QColor error = AiBlockPalette::of(this).error;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        // Moving the edge in by half a pixel centres the 1-pixel pen inside the widget; on the
        // bare rect half of the line would fall outside and be cut off.
        path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kAiImageInputRadius, kAiImageInputRadius);
        QColor fill = error;
        fill.setAlpha(kAiImageErrorFillAlpha);
        painter.fillPath(path, fill);
        QColor border = error;
        border.setAlpha(kAiImageErrorBorderAlpha);
        painter.setPen(QPen(border, 1));
        painter.drawPath(path);
    }
};

// The prompt field's box: filled, a thin border, the engine's colour at 1.5
// while focused.
InputDecoration aiImagePromptDecoration(const QWidget* widget, AIImageEngineType engine)
{
    const AiBlockPalette& palette = AiBlockPalette::of(widget);
    InputDecoration decoration;
    decoration.hintText = AiImageInputView::kPromptHint;
    decoration.hintColor = palette.hint;
    decoration.filled = true;
    decoration.fillColor = palette.buttonFill;
    decoration.contentPadding = QMargins(spaceStep::kMd, spaceStep::kSm, spaceStep::kMd, spaceStep::kSm);
    decoration.enabledBorder = InputBorder::outline(palette.border, kAiImageInputRadius);
    // The field is disabled while a generation runs; with the same border as the enabled state its
    // outline does not change then.
    decoration.disabledBorder = InputBorder::outline(palette.border, kAiImageInputRadius);
    decoration.focusedBorder = InputBorder::outline(aiImageEngineColor(engine, themeOf(widget)), kAiImageInputRadius,
                                                    kAiImageInputFocusedBorder);
    return decoration;
}

// The generation, awaited apart from the view, which may go meanwhile;
// `done` tells the view that is still there.
QCoro::Task<> runAiImageGeneration(std::shared_ptr<AiImageGenerationService> service,
                                   std::shared_ptr<EditorState> editor, QString nodeId, QString prompt,
                                   AiImageChoice choice, std::function<void()> done)
{
    // The node is looked up by id when the coroutine runs, so a block that is already deleted
    // starts nothing. The parameters are taken by value because the coroutine can outlive its
    // caller, and references to the view's members would then dangle.
    if (const Node* node = findNodeById(*editor, nodeId))
        co_await service->startImageGeneration(editor, *node, prompt, choice);
    // Reached also when the node was not found, so that a view still there leaves its generating
    // state and can be used again.
    done();
}

} // namespace

AiImageEngineChip::AiImageEngineChip(AIImageEngineType engine, std::function<void()> onTap, QWidget* parent)
    : TapArea(std::move(onTap), parent), engine_(engine)
{
    setObjectName(QStringLiteral("aiImageEngine_") + enumName(engine));
    setFixedHeight(kAiImageChipHeight);
    // The icon is made without a colour; restyle() at the end of the constructor gives it the one
    // for the unchosen state.
    icon_ = materialIcon(engineInfo(engine).iconGlyph, kAiImageChipIcon, QColor(), this);
    // The icon is a child widget lying on the chip. Without this it would be the target of a press
    // on it, and the chip would not get that press directly.
    icon_->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The icon is placed by hand, as the chip has no layout: (32 - 16) / 2 puts it 8 pixels from
    // the top. The label is painted next to it, and sizeHint and paintEvent must add up the same
    // paddings.
    icon_->move(kAiImageChipPaddingX, (kAiImageChipHeight - kAiImageChipIcon) / 2);
    restyle();
}

void AiImageEngineChip::setChosen(bool chosen)
{
    if (chosen_ == chosen)
        return;
    chosen_ = chosen;
    restyle();
}

// The icon keeps the colour it was given, so it has to be set again when the choice or the theme
// changes. Background and label read their colours while painting and need only the repaint.
void AiImageEngineChip::restyle()
{
    icon_->setColor(chosen_ ? themeOf(this).fixedColors.onFill : AiBlockPalette::of(this).bodyText);
    update();
}

// The width is the padding on both sides, the icon, the gap and the label, measured in the same
// font paintEvent draws with. A change of font in one of the two must be made in the other, or the
// label no longer fits.
QSize AiImageEngineChip::sizeHint() const
{
    const int text = QFontMetrics(aiImageFont(this, typeStep::kBodySmall, QFont::Medium))
                         .horizontalAdvance(engineInfo(engine_).label);
    return {2 * kAiImageChipPaddingX + kAiImageChipIcon + kAiImageChipGap + text, kAiImageChipHeight};
}

bool AiImageEngineChip::startsTap(const QPoint&) const
{
    // setGenerating clears reactive_ through setReactive, so the engine cannot be switched by a
    // tap while a task is being created.
    return reactive_;
}

void AiImageEngineChip::paintEvent(QPaintEvent*)
{
    const AiBlockPalette& palette = AiBlockPalette::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(box, kAiImageInputRadius, kAiImageInputRadius);
    // A chosen chip is filled with its engine's gradient and has no border. An unchosen one has
    // the border, and its hover colour shows only while it reacts to taps, so a locked chip does
    // not look clickable.
    if (chosen_) {
        painter.fillPath(path, aiImageEngineGradient(engine_, themeOf(this)).in(box));
    } else {
        painter.fillPath(path, isHovered() && reactive_ ? palette.hover : palette.background);
        painter.setPen(QPen(palette.border, 1));
        painter.drawPath(path);
    }
    painter.setFont(aiImageFont(this, typeStep::kBodySmall, QFont::Medium));
    painter.setPen(chosen_ ? themeOf(this).fixedColors.onFill : palette.bodyText);
    const int left = kAiImageChipPaddingX + kAiImageChipIcon + kAiImageChipGap;
    painter.drawText(QRect(left, 0, width() - left, height()), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextDontClip,
                     engineInfo(engine_).label);
}

void AiImageEngineChip::changeEvent(QEvent* event)
{
    TapArea::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        restyle();
}

AiImageSizeCard::AiImageSizeCard(ImageResolutionOption option, std::function<void()> onTap, QWidget* parent)
    : TapArea(std::move(onTap), parent), option_(std::move(option))
{
    setObjectName(QStringLiteral("aiImageSize_") + option_.id);
    // The size is fixed once, here. It depends on the fonts and not on what display() sets, so
    // choosing a card or changing its size text never moves its neighbours.
    setFixedSize(sizeHint());
}

QString AiImageSizeCard::ratioText() const
{
    return QStringLiteral("比例 ") + aspectRatioLabel(option_);
}

// Gives the card what it cannot know from its option alone. The same option can stand for another
// size text under another engine or with super-resolution on, so showChoice calls this for its
// cards after each change; until the first call there is no size text to draw.
void AiImageSizeCard::display(AIImageEngineType engine, bool useSuperResolution, bool chosen)
{
    engine_ = engine;
    sizeText_ = resolutionSizeText(option_, engine, useSuperResolution);
    chosen_ = chosen;
    update();
}

QSize AiImageSizeCard::sizeHint() const
{
    // The label is measured in DemiBold whatever the state, although it is drawn Bold when chosen
    // and Medium otherwise. One measure for both keeps the height the same in either state.
    const int label = QFontMetrics(aiImageFont(this, typeStep::kBodySmall, QFont::DemiBold)).height();
    const int ratio = QFontMetrics(aiImageFont(this, typeStep::kCaptionSmall)).height();
    return {kWidth, 2 * kAiImageSizeCardPadding + label + kAiImageSizePillHeight + ratio + 2 * kAiImageSizeCardLineGap};
}

void AiImageSizeCard::paintEvent(QPaintEvent*)
{
    // Chinese glyphs come from a fallback font taller than the font's own
    // line: the texts are drawn without clipping to their line boxes.
    const AiBlockPalette& palette = AiBlockPalette::of(this);
    const QColor accent = aiImageEngineAccent(engine_, themeOf(this));
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The box is moved in by half the pen's width, so the whole line stays inside the card: 0.75
    // pixels for the chosen border of 1.5, and 0.5 for the plain border of 1.
    const double border = chosen_ ? kAiImageChosenBorder : 1.0;
    const QRectF box = QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
    QPainterPath path;
    path.addRoundedRect(box, kAiImageInputRadius, kAiImageInputRadius);
    QColor fill = palette.background;
    // Being chosen comes before hovering: a chosen card keeps its faint accent fill under the
    // pointer. The accent colour itself stays opaque for the border and the texts, as only the
    // copy in fill is made transparent.
    if (chosen_) {
        fill = accent;
        fill.setAlphaF(kAiImageChosenFillAlpha);
    } else if (isHovered()) {
        fill = palette.hover;
    }
    painter.fillPath(path, fill);
    painter.setPen(QPen(chosen_ ? accent : palette.border, border));
    painter.drawPath(path);

    // top is the running upper edge of the next line. Label, pill and ratio each start where the
    // one before ended plus the line gap, the same sum sizeHint uses for the height.
    int top = kAiImageSizeCardPadding;
    const int left = kAiImageSizeCardPadding;
    const int inner = width() - 2 * kAiImageSizeCardPadding;
    // The label, and the badge of a recommended size after it.
    const QFont labelFont = aiImageFont(this, typeStep::kBodySmall, chosen_ ? QFont::Bold : QFont::Medium);
    const QFontMetrics labelMetrics(labelFont);
    painter.setFont(labelFont);
    painter.setPen(chosen_ ? accent : palette.bodyText);
    painter.drawText(QRect(left, top, inner, labelMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, option_.label);
    if (option_.recommended) {
        const QFont badgeFont = aiImageFont(this, typeStep::kMicro, QFont::DemiBold);
        const QString badge = QStringLiteral("推荐");
        const int badgeWidth = QFontMetrics(badgeFont).horizontalAdvance(badge) + 2 * spaceStep::kXs;
        const QRectF badgeBox(left + labelMetrics.horizontalAdvance(option_.label) + spaceStep::kXs,
                              top + (labelMetrics.height() - kAiImageBadgeHeight) / 2.0, badgeWidth,
                              kAiImageBadgeHeight);
        QPainterPath badgePath;
        badgePath.addRoundedRect(badgeBox, kAiImageBadgeHeight / 2.0, kAiImageBadgeHeight / 2.0);
        painter.fillPath(badgePath, aiImageEngineGradient(engine_, themeOf(this)).in(badgeBox));
        painter.setFont(badgeFont);
        painter.setPen(themeOf(this).fixedColors.onFill);
        painter.drawText(badgeBox, Qt::AlignCenter | Qt::TextDontClip, badge);
    }
    top += labelMetrics.height() + kAiImageSizeCardLineGap;

    // The size in its pill.
    const QFont sizeFont = aiImageFont(this, typeStep::kCaptionSmall, QFont::Medium);
    const int sizeWidth = QFontMetrics(sizeFont).horizontalAdvance(sizeText_) + 2 * spaceStep::kXsSm;
    // The pill fits its text but is never wider than the card's inner width. A longer text is
    // still drawn whole, as it is not clipped, and then reaches past the pill on both sides.
    const QRectF pill(left, top, std::min(sizeWidth, inner), kAiImageSizePillHeight);
    QPainterPath pillPath;
    pillPath.addRoundedRect(pill, spaceStep::kXs, spaceStep::kXs);
    painter.fillPath(pillPath, chosen_ ? palette.background : palette.buttonFill);
    painter.setFont(sizeFont);
    painter.setPen(chosen_ ? accent : palette.secondaryText);
    painter.drawText(pill, Qt::AlignCenter | Qt::TextDontClip, sizeText_);
    top += kAiImageSizePillHeight + kAiImageSizeCardLineGap;

    const QFont ratioFont = aiImageFont(this, typeStep::kCaptionSmall);
    painter.setFont(ratioFont);
    painter.setPen(palette.secondaryText);
    painter.drawText(QRect(left, top, inner, QFontMetrics(ratioFont).height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip,
                     ratioText());
}

// The base gets an empty callback because tap() handles a press on the row itself. A change can
// thus come from the row or from the switch in it, and both paths end in onChanged_.
AiImageSuperResolutionRow::AiImageSuperResolutionRow(std::function<void(bool)> onChanged, QWidget* parent)
    : TapArea({}, parent), onChanged_(std::move(onChanged))
{
    setObjectName(QStringLiteral("aiImageSuperResolution"));
    setFixedHeight(kAiImageSrRowHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(spaceStep::kMd, 0, spaceStep::kMd, 0);
    // The stretch pushes the switch to the right edge. The mark and the two texts have no widgets;
    // paintEvent draws them in the space left of the switch.
    row->addStretch(1);
    QPointer<AiImageSuperResolutionRow> self(this);
    switch_ = new ToggleSwitch(
        false,
        [self](bool on) {
            if (!self)
                return;
            // The change came from the switch itself, so only the row's own state and its painting
            // follow; the switch is not set again from here.
            self->on_ = on;
            self->update();
            if (self->onChanged_)
                self->onChanged_(on);
        },
        this);
    switch_->setOnColor(aiImageEngineColor(AIImageEngineType::huoshan, themeOf(this)));
    row->addWidget(switch_, 0, Qt::AlignVCenter);
}

// Sets the state from outside, as showChoice does, and does not call onChanged_ itself. This lets
// the view put the row in line with its choice without treating that as a new choice by the user.
void AiImageSuperResolutionRow::setOn(bool on)
{
    on_ = on;
    switch_->setOn(on);
    update();
}

void AiImageSuperResolutionRow::tap()
{
    // The row shows the new state first and reports it afterwards. The view answers by calling
    // setOn with the value its choice really holds, so that value is what the row shows in the
    // end.
    setOn(!on_);
    if (onChanged_)
        onChanged_(on_);
}

QSize AiImageSuperResolutionRow::sizeHint() const
{
    // The width comes from the layout, which knows only the switch and the margins and not the
    // painted texts; the height is the fixed 56.
    return {QWidget::sizeHint().width(), kAiImageSrRowHeight};
}

void AiImageSuperResolutionRow::paintEvent(QPaintEvent*)
{
    const AiBlockPalette& palette = AiBlockPalette::of(this);
    const QColor orange = aiImageEngineColor(AIImageEngineType::huoshan, themeOf(this));
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(box, kAiImageInputRadius, kAiImageInputRadius);
    painter.fillPath(path, isHovered() ? palette.hover : palette.buttonFill);

    // The mark: a check on the gradient while on, a grey ring while off.
    const QRectF mark(spaceStep::kMd, (height() - kAiImageSrMark) / 2.0, kAiImageSrMark, kAiImageSrMark);
    if (on_) {
        QPainterPath circle;
        circle.addEllipse(mark);
        painter.fillPath(circle, aiImageEngineGradient(AIImageEngineType::huoshan, themeOf(this)).in(mark));
        QPainterPath check;
        // The check is given in fractions of the mark, so it scales with it. For the 20-pixel mark
        // the points lie at about (5.6, 10), (8.8, 13.2) and (14.4, 7.2) from its corner: down to
        // the right, then up.
        check.moveTo(mark.left() + mark.width() * 0.28, mark.center().y());
        check.lineTo(mark.left() + mark.width() * 0.44, mark.top() + mark.height() * 0.66);
        check.lineTo(mark.left() + mark.width() * 0.72, mark.top() + mark.height() * 0.36);
        painter.setPen(QPen(themeOf(this).fixedColors.onFill, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(check);
    } else {
        painter.setPen(QPen(palette.hint, 1.5));
        painter.setBrush(Qt::NoBrush);
        // Half of the 1.5-pixel pen is taken off on each side, so the ring's outer edge is as
        // large as the filled circle and the mark does not change size when switched.
        painter.drawEllipse(mark.adjusted(0.75, 0.75, -0.75, -0.75));
    }

    const int left = spaceStep::kMd + kAiImageSrMark + spaceStep::kSmMd;
    const QFont titleFont = aiImageFont(this, typeStep::kBodySmall, QFont::DemiBold);
    const QFont hintFont = aiImageFont(this, typeStep::kCaptionSmall);
    const int titleHeight = QFontMetrics(titleFont).height();
    const int hintHeight = QFontMetrics(hintFont).height();
    // The title, a small gap and the hint are centred together as one block in the row's height.
    const int top = (height() - titleHeight - hintHeight - spaceStep::k2xs) / 2;
    // The texts end a small step before the switch. Its position is read from the layout at each
    // paint, so the width follows when the row is resized.
    const int textWidth = switch_->x() - left - spaceStep::kSm;
    painter.setFont(titleFont);
    painter.setPen(on_ ? orange : palette.bodyText);
    painter.drawText(QRect(left, top, textWidth, titleHeight), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, kTitle);
    painter.setFont(hintFont);
    painter.setPen(palette.secondaryText);
    painter.drawText(QRect(left, top + titleHeight + spaceStep::k2xs, textWidth, hintHeight),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, kHint);
}

// The base takes the editor and the service out of params; the error fields are other members and
// can still be read after that. The choice is read from the node here, and from then on choice_ is
// what the controls show.
AiImageInputView::AiImageInputView(const Node& node, Params params, QWidget* parent)
    : AiImageBlockPart(node, std::move(params.editor), std::move(params.service), kMinHeight, parent),
      choice_(imageChoiceFromNode(node)),
      hasError_(params.hasError),
      errorMessage_(std::move(params.errorMessage))
{
    setObjectName(QStringLiteral("aiImageInputView"));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kAiImageInputPadding, kAiImageInputPadding, kAiImageInputPadding,
                               kAiImageInputPadding);
    column->setSpacing(kAiImageInputGap);
    QPointer<AiImageInputView> self(this);
    header_ = new AiImageHeader(
        kTitle,
        [self] {
            if (self)
                self->deleteBlock();
        },
        this);
    column->addWidget(header_);
    column->addWidget(buildPromptSection());
    column->addWidget(buildEngineSection());
    column->addWidget(buildSizeSection());
    srRow_ = new AiImageSuperResolutionRow(
        [self](bool on) {
            if (self)
                self->chooseSuperResolution(on);
        },
        this);
    column->addWidget(srRow_);
    column->addWidget(buildErrorBox());
    column->addWidget(buildFooter());
    // Fills in what the sections were built without: the size cards, the cost text and the chosen
    // marks. The error follows last, because it shows or hides the box built above.
    showChoice();
    setError(hasError_, errorMessage_);
}

AiImageInputView::~AiImageInputView() = default;

QWidget* AiImageInputView::buildPromptSection()
{
    const AiBlockPalette& palette = AiBlockPalette::of(this);
    auto* section = new QWidget(this);
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kAiImageInputLabelGap);
    auto* label = new QHBoxLayout;
    label->setSpacing(0);
    promptLabel_ = new GeneralText(
        {.text = kPromptLabel, .fontSize = typeStep::kBodySmall, .fontWeight = QFont::DemiBold, .color = palette.bodyText},
        section);
    promptStar_ = new GeneralText({.text = QStringLiteral(" *"),
                                   .fontSize = typeStep::kBodySmall,
                                   .fontWeight = QFont::DemiBold,
                                   .color = palette.error},
                                  section);
    promptStar_->setObjectName(QStringLiteral("aiImagePromptStar"));
    label->addWidget(promptLabel_);
    label->addWidget(promptStar_);
    label->addStretch(1);
    column->addLayout(label);

    promptFocus_ = new FocusNode(this);
    // Escape leaves the field and is reported as handled, so it is not passed on as an unanswered
    // key. Other keys are ignored here and keep their usual effect in the field.
    promptFocus_->setKeyHandler([focus = QPointer<FocusNode>(promptFocus_)](const QKeyEvent& event) {
        if (event.key() != Qt::Key_Escape || !focus)
            return FocusNode::KeyResult::ignored;
        focus->unfocus();
        return FocusNode::KeyResult::handled;
    });
    // While the user types here, the document should have no selection of its own, so gaining the
    // focus clears it; losing the focus does nothing.
    connect(promptFocus_, &FocusNode::focusChanged, this, [this](bool focused) {
        if (focused)
            clearSelectionLater();
    });
    const Node* current = node();
    QPointer<AiImageInputView> self(this);
    // The field starts with the node's stored prompt, or empty if the node cannot be found. On
    // each change the node and the editor are looked up again, since either may have gone since
    // the field was built; the text is then not written.
    prompt_ = new AppTextField({.hint = kPromptHint,
                                .initialText = current ? readText(current->attributes(), aiImageNode::kPrompt) : QString(),
                                .onChanged =
                                    [self](const QString& text) {
                                        const Node* node = self ? self->node() : nullptr;
                                        const std::shared_ptr<EditorState> editor = self ? self->editor_.lock() : nullptr;
                                        if (node && editor && self->service_)
                                            self->service_->writeImageNodePrompt(*node, text, *editor);
                                    },
                                .focusNode = promptFocus_,
                                .minLines = kAiImageInputFieldLines,
                                .maxLines = kAiImageInputFieldLines,
                                .decoration = aiImagePromptDecoration(this, choice_.engine)},
                               section);
    prompt_->setObjectName(QStringLiteral("aiImagePrompt"));
    column->addWidget(prompt_);
    return section;
}

// Makes a titled section and hands its column back through the reference, so the caller can add
// its controls under the title. The title is remembered in sectionLabels_, through which
// applyTheme recolours it.
QWidget* AiImageInputView::buildSection(const QString& label, QVBoxLayout*& column)
{
    auto* section = new QWidget(this);
    column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kAiImageInputLabelGap);
    auto* title = new GeneralText({.text = label,
                                   .fontSize = typeStep::kBodySmall,
                                   .fontWeight = QFont::DemiBold,
                                   .color = AiBlockPalette::of(this).bodyText},
                                  section);
    sectionLabels_.push_back(title);
    column->addWidget(title);
    return section;
}

QWidget* AiImageInputView::buildEngineSection()
{
    QVBoxLayout* column = nullptr;
    QWidget* section = buildSection(kEngineLabel, column);
    auto* row = new QHBoxLayout;
    row->setSpacing(kAiImageSizeGap);
    QPointer<AiImageInputView> self(this);
    // The chips come from the list of offered engines. Their callbacks copy the engine, because
    // the loop variable is gone by the time of a tap.
    for (const AIImageEngineType engine : offeredImageEngines()) {
        auto* chip = new AiImageEngineChip(
            engine,
            [self, engine] {
                if (self)
                    self->chooseEngine(engine);
            },
            section);
        chips_.push_back(chip);
        row->addWidget(chip);
    }
    row->addStretch(1);
    column->addLayout(row);
    return section;
}

QWidget* AiImageInputView::buildSizeSection()
{
    QVBoxLayout* column = nullptr;
    QWidget* section = buildSection(kSizeLabel, column);
    // The host stays empty here. The cards depend on the engine, and the first showChoice finds
    // none and has them built.
    sizeHost_ = new QWidget(section);
    sizeRow_ = new WrapLayout(kAiImageSizeGap, kAiImageSizeGap, sizeHost_);
    sizeRow_->setContentsMargins(0, 0, 0, 0);
    column->addWidget(sizeHost_);
    return section;
}

QWidget* AiImageInputView::buildErrorBox()
{
    const AiBlockPalette& palette = AiBlockPalette::of(this);
    errorBox_ = new AiImageInputErrorBox(this);
    errorBox_->setObjectName(QStringLiteral("aiImageErrorBox"));
    auto* row = new QHBoxLayout(errorBox_);
    row->setContentsMargins(kAiImageErrorPadding, kAiImageErrorPadding, kAiImageErrorPadding, kAiImageErrorPadding);
    row->setSpacing(spaceStep::kSm);
    errorIcon_ = materialIcon(material::kWarning, kAiImageErrorIcon, palette.error, errorBox_);
    // The icon is held at the top, so it stays beside the beginning of the message when the text
    // is taller than the icon.
    row->addWidget(errorIcon_, 0, Qt::AlignTop);
    errorText_ = new GeneralText({.fontSize = typeStep::kBodySmall, .color = palette.error}, errorBox_);
    errorText_->setObjectName(QStringLiteral("aiImageErrorText"));
    row->addWidget(errorText_, 1);
    return errorBox_;
}

QWidget* AiImageInputView::buildFooter()
{
    const AiBlockPalette& palette = AiBlockPalette::of(this);
    auto* footer = new QWidget(this);
    auto* column = new QVBoxLayout(footer);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kAiImageInputGap);
    footerLine_ = new QWidget(footer);
    footerLine_->setFixedHeight(1);
    // A plain widget paints no background of its own. With this it fills itself with its palette's
    // window colour, which applyTheme sets to the divider colour.
    footerLine_->setAutoFillBackground(true);
    column->addWidget(footerLine_);

    auto* row = new QHBoxLayout;
    row->setSpacing(kAiImageFooterGap);
    costIcon_ = new SvgIcon(QStringLiteral("assets/icons/24x/ai_icon.svg"), QSize(kAiImageFooterIcon, kAiImageFooterIcon),
                            aiImageEngineColor(choice_.engine, themeOf(this)), footer);
    row->addWidget(costIcon_, 0, Qt::AlignVCenter);
    cost_ = new GeneralText({.fontSize = typeStep::kCaption, .color = palette.secondaryText}, footer);
    cost_->setObjectName(QStringLiteral("aiImageCost"));
    row->addWidget(cost_, 0, Qt::AlignVCenter);
    costInfo_ = materialIcon(material::kInfo, kAiImageInfoIcon, palette.hint, footer);
    costInfo_->setObjectName(QStringLiteral("aiImageCostInfo"));
    row->addWidget(costInfo_, 0, Qt::AlignVCenter);
    row->addStretch(1);

    QPointer<AiImageInputView> self(this);
    cancel_ = new GeneralButton({.size = ButtonSize::small,
                                 .type = ButtonType::none,
                                 .onPressed =
                                     [self] {
                                         if (self)
                                             self->deleteBlock();
                                     },
                                 .text = kCancelText},
                                footer);
    cancel_->setObjectName(QStringLiteral("aiImageCancel"));
    row->addWidget(cancel_);
    generate_ = new AiImageGradientButton(
        kGenerateText, material::kAutoFixHigh, aiImageEngineGradient(choice_.engine, themeOf(this)),
        [self] {
            if (self)
                self->generate();
        },
        footer);
    generate_->setObjectName(QStringLiteral("aiImageGenerate"));
    row->addWidget(generate_);
    column->addLayout(row);
    // The footer is the last section built, so at this point the labels, the error box and the
    // line exist and all get their colours.
    applyTheme();
    return footer;
}

// Replaces the cards with those of the current engine. The old ones leave the layout at once but
// are deleted only when control is back in the event loop, so code still running in them stays
// valid. New cards carry no state yet; showChoice must call display() on them next.
void AiImageInputView::rebuildSizeCards()
{
    for (AiImageSizeCard* card : cards_) {
        sizeRow_->removeWidget(card);
        card->deleteLater();
    }
    cards_.clear();
    QPointer<AiImageInputView> self(this);
    for (const ImageResolutionOption& option : resolutionsForEngine(choice_.engine)) {
        auto* card = new AiImageSizeCard(
            option,
            [self, option] {
                if (self)
                    self->chooseSize(option);
            },
            sizeHost_);
        sizeRow_->addWidget(card);
        cards_.push_back(card);
    }
}

// The one place that turns choice_ into what is seen. It writes nothing to the node and can be
// repeated at will, so the choose methods, the constructor and a change of theme all use it.
void AiImageInputView::showChoice()
{
    const AIImageEngineType engine = choice_.engine;
    for (AiImageEngineChip* chip : chips_)
        chip->setChosen(chip->engine() == engine);
    // The first card stands for the whole set: if its option lists the engine, the cards are kept.
    // This relies on the first option of one engine's set not being listed for another engine, as
    // the old cards would then stay.
    const auto ofEngine = [engine](const AiImageSizeCard* card) {
        const std::vector<AIImageEngineType>& engines = card->option().engines;
        return std::find(engines.begin(), engines.end(), engine) != engines.end();
    };
    if (cards_.empty() || !ofEngine(cards_.front()))
        rebuildSizeCards();
    // Runs for kept and new cards alike, because the size text also changes with super-resolution
    // while the cards stay the same. The chosen card is found by its option's id.
    for (AiImageSizeCard* card : cards_)
        card->display(engine, choice_.useSuperResolution, card->option().id == choice_.resolution.id);
    // Super-resolution is offered for the huoshan engine alone. The row is hidden and not removed,
    // and it still takes the value, so it is right when it shows again.
    srRow_->setVisible(engine == AIImageEngineType::huoshan);
    srRow_->setOn(choice_.useSuperResolution);

    // The cost belongs to the engine and not to the size. An engine at 5 points per image would
    // read "消耗 5 积分", with the same number in the tooltip.
    const int points = engineInfo(engine).pointsPerImage;
    cost_->setText(QStringLiteral("消耗 %1 积分").arg(points));
    costInfo_->setToolTip(QStringLiteral("图片成功生成后消耗 %1 积分，积分不足时无法生成图片\n（生成的图片会同步到我的云空间）")
                              .arg(points));
    costIcon_->setColor(aiImageEngineColor(engine, themeOf(this)));
    generate_->setGradient(aiImageEngineGradient(engine, themeOf(this)));

    // The field keeps the height its lines gave it.
    InputDecoration decoration = aiImagePromptDecoration(this, engine);
    const InputDecoration& shown = prompt_->decorator()->decoration();
    decoration.minHeight = shown.minHeight;
    decoration.maxHeight = shown.maxHeight;
    // The whole decoration is replaced to change one colour, that of the focused border. The two
    // heights are therefore copied over first, as a newly made decoration does not have them.
    prompt_->decorator()->setDecoration(decoration);
    // Hiding the row or changing the cards can alter the height the view needs, so the surrounding
    // layout is told to ask again.
    updateGeometry();
}

QString AiImageInputView::promptText() const
{
    return prompt_->text();
}

QString AiImageInputView::shownError() const
{
    // isVisibleTo asks whether the box would show if the view did. Plain isVisible would be false,
    // and the error reported as empty, whenever the view itself is not on screen.
    return errorBox_->isVisibleTo(this) ? errorText_->text() : QString();
}

QString AiImageInputView::costText() const
{
    return cost_->text();
}

QString AiImageInputView::costTooltip() const
{
    return costInfo_->toolTip();
}

void AiImageInputView::setError(bool hasError, const QString& message)
{
    hasError_ = hasError;
    errorMessage_ = message;
    // An error without a message shows no box, since it would be an empty red frame; hasError_
    // still records it. Without an error the text is cleared too, so an old message cannot come
    // back with the box.
    const bool shown = hasError && !message.isEmpty();
    errorText_->setText(shown ? message : QString());
    errorBox_->setVisible(shown);
    updateGeometry();
}

void AiImageInputView::setGenerating(bool generating)
{
    generating_ = generating;
    prompt_->setEnabled(!generating);
    for (AiImageEngineChip* chip : chips_)
        chip->setReactive(!generating);
    cancel_->setEnabled(!generating);
    generate_->setEnabled(!generating);
    generate_->setDimmed(generating);
}

// Does nothing while a generation is running or when the editor, the service or the node is
// missing. The generating state is set before the coroutine starts, so a second press finds it and
// creates no second task.
void AiImageInputView::generate()
{
    const std::shared_ptr<EditorState> editor = editor_.lock();
    if (generating_ || !editor || !service_ || !node())
        return;
    setGenerating(true);
    QPointer<AiImageInputView> self(this);
    // The callback holds the view weakly, because the view may be destroyed before the task has
    // been created; the call then has no effect.
    std::function<void()> done = [self] {
        if (self)
            self->setGenerating(false);
    };
    // The prompt and the choice are copied now, and the block is passed as an id. The coroutine
    // shares ownership of the service and the editor, so both outlast the view if need be.
    runDetached(runAiImageGeneration(service_, editor, nodeId_, promptText(), choice_, std::move(done)));
}

void AiImageInputView::chooseEngine(AIImageEngineType engine)
{
    if (generating_)
        return;
    // This may change more of the choice than the engine. All three attributes are therefore
    // written with the values choice_ holds afterwards, and in one call, so that a single undo
    // takes the switch back as a whole.
    chooseImageEngine(choice_, engine);
    updateNode(Json{{aiImageNode::kEngineType, jsonText(enumName(choice_.engine))},
                    {aiImageNode::kResolution, jsonText(choice_.resolution.id)},
                    {aiImageNode::kUseSuperResolution, choice_.useSuperResolution}});
    showChoice();
}

void AiImageInputView::chooseSize(const ImageResolutionOption& option)
{
    choice_.resolution = option;
    updateNode(Json{{aiImageNode::kResolution, jsonText(option.id)}}, aiImageNode::kResolution);
    showChoice();
}

void AiImageInputView::chooseSuperResolution(bool on)
{
    // The value written is read back from choice_ and not taken from the argument, so the node,
    // the row and the size texts agree on what was really set.
    setImageSuperResolution(choice_, on);
    updateNode(Json{{aiImageNode::kUseSuperResolution, choice_.useSuperResolution}}, aiImageNode::kUseSuperResolution);
    showChoice();
}

// Sends the changes to the node, with a debug line if a key is named. That key must be one of
// those in changes, as at() throws for a missing one. The line is printed before the editor and
// node are looked up, so it does not prove that anything was written.
void AiImageInputView::updateNode(const Json& changes, const char* loggedKey)
{
    if (loggedKey)
        qDebug().noquote() << QStringLiteral("更新节点属性: ") + QString::fromLatin1(loggedKey) + QStringLiteral(" = ")
                                  + aiImageLoggedValue(changes.at(loggedKey));
    const std::shared_ptr<EditorState> editor = editor_.lock();
    const Node* current = node();
    if (editor && current && service_)
        service_->updateImageNodeAttributes(*current, changes, *editor);
}

// Shared by the header's delete and the cancel button. It passes the id and not a node pointer,
// and does nothing once the editor has gone.
void AiImageInputView::deleteBlock()
{
    if (const std::shared_ptr<EditorState> editor = editor_.lock())
        deleteAiImageBlock(nodeId_, *editor);
}

void AiImageInputView::clearSelectionLater()
{
    // After the frame, so the editor does not take the focus back.
    QPointer<AiImageInputView> self(this);
    // A delay of 0 runs this on a later turn of the event loop. The view, the editor and the
    // selection are checked only then, as each may have changed in between; without a selection
    // there is no update to send.
    clearSelectionLater_ = Clock::instance().singleShot(0, [self] {
        const std::shared_ptr<EditorState> editor = self ? self->editor_.lock() : nullptr;
        if (editor && editor->selection())
            editor->updateSelectionWithReason(std::nullopt);
    });
}

// Renews the colours that were handed to child widgets when they were made, as those do not follow
// the theme by themselves. It covers the colours that do not depend on the engine; the others are
// set in showChoice. The checks let it run before all sections exist.
void AiImageInputView::applyTheme()
{
    const AiBlockPalette& palette = AiBlockPalette::of(this);
    if (promptLabel_) {
        promptLabel_->setColor(palette.bodyText);
        promptStar_->setColor(palette.error);
    }
    for (GeneralText* label : sectionLabels_)
        label->setColor(palette.bodyText);
    if (errorText_) {
        errorText_->setColor(palette.error);
        errorIcon_->setColor(palette.error);
    }
    if (cost_) {
        cost_->setColor(palette.secondaryText);
        costInfo_->setColor(palette.hint);
    }
    if (footerLine_) {
        QPalette colours = footerLine_->palette();
        colours.setColor(QPalette::Window, palette.divider);
        footerLine_->setPalette(colours);
    }
    if (errorBox_)
        errorBox_->update();
}

void AiImageInputView::changeEvent(QEvent* event)
{
    AiImageBlockPart::changeEvent(event);
    // A change of theme arrives here as a palette change. Both steps are needed: applyTheme for
    // the plain colours, showChoice for the engine's icon colour, gradient and focused border.
    if (event->type() == QEvent::PaletteChange) {
        applyTheme();
        if (prompt_)
            showChoice();
    }
}

} // namespace mofan
