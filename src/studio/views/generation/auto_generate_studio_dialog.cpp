/*
 * Collects a description, member settings and capability hints for a new studio, sends them as one
 * request and shows the wait, the timeout or the error. The constructor builds the form, waiting
 * and timeout views into one content widget, lays an overlay beside it and starts loading the
 * capabilities. The flags generating_, submitting_, overlayShown_ and timedOut_ hold the state of
 * a run, and refreshRun turns them into what is visible and enabled. Pressing generate validates,
 * builds the request and waits for it under a time limit while a countdown ticks. Leaving happens
 * once and stores the outcome for the opener.
 */
#include "studio/views/generation/auto_generate_studio_dialog.h"

#include "studio/views/guide_navigation_buttons.h"
#include "studio/views/studio_icon_badge.h"
#include "studio/views/studio_roles.h"
#include "kit/theme/palettes/studio_palette.h"

#include "studio/services/capability_api.h"
#include "studio/services/studio_api_service.h"

#include "core/clock/clock.h"
#include "core/clock/time_limit.h"
#include "core/logging/log_text.h"
#include "core/state/run_detached.h"
#include "kit/buttons/general_button.h"
#include "kit/dialogs/show_modal_dialog.h"
#include "kit/feedback/loading_spinner.h"
#include "kit/feedback/toast.h"
#include "kit/forms/toggle_switch.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/inputs/app_text_field.h"
#include "kit/inputs/text_controller.h"
#include "kit/layout/wrap_layout.h"
#include "kit/painters/paint_tinted_chip.h"
#include "kit/scroll/plain_scroll_area.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/text_format.h"
#include "kit/theme/type_steps.h"

#include <QDebug>
#include <QGraphicsBlurEffect>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>

namespace mofan {

namespace {

constexpr int kGenerationRadius = 20;
constexpr int kGenerationMinWidth = 800;
constexpr int kGenerationMaxWidth = 1200;
constexpr int kGenerationBodyHeight = 240; // the least height of the form, which scrolls in a low window
// The least height of the waiting and timeout views, which take the form's place in the column.
constexpr int kGenerationBandHeight = 400;
constexpr int kGenerationWaitingSpinner = 64;
constexpr int kGenerationOverlaySpinner = 52;
constexpr int kGenerationOverlayCard = 300;
constexpr int kGenerationOverlayBlur = 12;
constexpr int kGenerationTimeoutBadge = 80;
// Upper end of both the slider's range and the clamp in setMemberCount. The label at the slider's
// right end spells the 10 out as text, so a change here needs one there too.
constexpr int kGenerationMembersMax = 10;
constexpr int kGenerationCardRadius = 14;
constexpr GeneralText::Overflow kGenerationCut = GeneralText::Overflow::ellipsis;
constexpr TextFormat kGenerationBodyBold{studioRole::text, typeStep::kBody, 700};
constexpr TextFormat kGenerationBodySecondary{studioRole::secondaryText, typeStep::kBody, 400};
constexpr TextFormat kGenerationBodySemibold{studioRole::text, typeStep::kBody, 600};
constexpr TextFormat kGenerationBodySemiboldAccent{studioRole::accent, typeStep::kBody, 600};
constexpr TextFormat kGenerationBodySemiboldDanger{studioRole::danger, typeStep::kBody, 600};
constexpr TextFormat kGenerationBodySmallSecondary{studioRole::secondaryText, typeStep::kBodySmall, 400};
constexpr TextFormat kGenerationCaption{studioRole::text, typeStep::kCaption, 400};
constexpr TextFormat kGenerationCaptionDanger{studioRole::danger, typeStep::kCaption, 400};
constexpr TextFormat kGenerationCaptionSecondary{studioRole::secondaryText, typeStep::kCaption, 400};
constexpr TextFormat kGenerationCaptionSemiboldAccent{studioRole::accent, typeStep::kCaption, 600};
constexpr TextFormat kGenerationCaptionTertiary{studioRole::tertiaryText, typeStep::kCaption, 400};
constexpr TextFormat kGenerationSubtitleBold{studioRole::text, typeStep::kSubtitle, 700};
constexpr TextFormat kGenerationSubtitleSemibold{studioRole::text, typeStep::kSubtitle, 600};
constexpr TextFormat kGenerationTitleBold{studioRole::text, typeStep::kTitle, 700};
constexpr TextFormat kGenerationTitleSemibold{studioRole::text, typeStep::kTitle, 600};

GeneralButton* accentButton(const QString& text, std::function<void()> onPressed, QWidget* parent)
{
    GeneralButton::Params params;
    params.type = ButtonType::primary;
    params.text = text;
    params.onPressed = std::move(onPressed);
    params.backgroundColor = StudioPalette::of(parent).accent;
    params.textColor = StudioPalette::of(parent).onAccent;
    return new GeneralButton(std::move(params), parent);
}

// A field's title, with a red star when the field is required.
QHBoxLayout* generationLabel(QWidget* form, const QString& text, bool required = false)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(spaceStep::kXs);
    row->addWidget(
        new GeneralText({.text = text, .maxLines = 1, .overflow = kGenerationCut}, kGenerationBodySemibold, form));
    if (required)
        row->addWidget(new GeneralText({.text = QStringLiteral("*"), .maxLines = 1, .overflow = kGenerationCut},
                                       kGenerationBodySemiboldDanger, form));
    // The stretch takes the spare width, which keeps the star right behind the title.
    row->addStretch(1);
    return row;
}

// A field's counter, at the row's right end.
QHBoxLayout* generationCounterRow(QWidget* form, GeneralText*& counter)
{
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    // The label is made here and handed back through the reference, so the caller's member points
    // at it. It has no text until refreshCounters fills it.
    counter = new GeneralText({.maxLines = 1, .overflow = kGenerationCut}, kGenerationCaptionTertiary, form);
    row->addWidget(counter);
    return row;
}

// The wire text of the capability's type. It is what hints_ stores, what a chip compares itself
// with and what the request sends, so two capabilities of one type share one hint.
QString hintOf(const SystemCapability& capability)
{
    return QString::fromUtf8(std::string(enumWire(kSystemCapabilityTypeWire, capability.type)));
}

// A rounded card in the palette's raised colour.
class GenerationPanel : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        const StudioPalette colours = StudioPalette::of(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(colours.border, 1));
        p.setBrush(colours.cardRaised);
        // The half pixel on each side puts the centre of the 1 px pen inside the widget; on the
        // bare rectangle half of the line would be cut off at the edges.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kGenerationCardRadius, kGenerationCardRadius);
    }
};

// A capability hint chip: the name after a check or a plain mark.
class HintChip : public TapArea {
public:
    HintChip(QString name, QString hint, std::function<void()> onTap, QWidget* parent)
        : TapArea(std::move(onTap), parent), name_(std::move(name)), hint_(std::move(hint))
    {
        // The font is set on the widget as well as measured, because paintEvent draws with the
        // widget's font and the fixed width below is right only for that one.
        QFont f = font();
        f.setPixelSize(typeStep::kBodySmall);
        setFont(f);
        // The width follows the layout in paintEvent: a margin of kMd, the mark of kLg, a gap of
        // kXsSm, the name, and kMd again at the right. A change to one of the two places needs the
        // same change in the other.
        setFixedSize(QFontMetrics(f).horizontalAdvance(name_) + 2 * spaceStep::kMd + spaceStep::kLg + spaceStep::kXsSm,
                     spaceStep::k3xl);
    }
    const QString& hint() const { return hint_; }
    void setChosen(bool chosen)
    {
        chosen_ = chosen;
        update();
    }
    bool isChosen() const { return chosen_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const StudioPalette colours = StudioPalette::of(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor ground = colours.accent;
        // A chosen chip is tinted with 14 % of the accent. The tint is used only in that case;
        // otherwise the brush is the hover fill or the card colour.
        ground.setAlphaF(chosen_ ? 0.14f : 0.0f);
        p.setPen(QPen(chosen_ ? colours.accent : colours.border, 1));
        p.setBrush(chosen_ ? ground : (isHovered() ? colours.hoverFill : colours.card));
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
        const QRectF mark(spaceStep::kMd, (height() - spaceStep::kLg) / 2.0, spaceStep::kLg, spaceStep::kLg);
        p.setPen(QPen(chosen_ ? colours.accent : colours.tertiaryText, 1.6, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(mark.adjusted(1, 1, -1, -1));
        if (chosen_) {
            // Three points inside the mark's circle: from the left at mid height, down to the low
            // point just left of the centre, then up to the right.
            const QPointF tick[] = {{mark.left() + 4, mark.center().y()},
                                    {mark.center().x() - 1, mark.bottom() - 4},
                                    {mark.right() - 3.5, mark.top() + 4.5}};
            p.drawPolyline(tick, 3);
        }
        p.setPen(chosen_ ? colours.accent : colours.text);
        // The rectangle is as wide as the whole chip and so runs past its right edge. That does no
        // harm to the name, which starts at the left and for which the fixed width has room.
        p.drawText(QRectF(mark.right() + spaceStep::kXsSm, 0, width(), height()), Qt::AlignVCenter, name_);
    }

private:
    QString name_;
    QString hint_;
    bool chosen_ = false;
};

// The countdown: an icon and the time on an accent pill. Not a kit tinted
// chip: its ends are round at whatever height its text gives it.
class CountdownPill : public QWidget {
public:
    // Takes over `text`: the label becomes a child of the pill, so callers make it without a
    // parent and keep only a pointer for updating it.
    CountdownPill(GeneralText* text, QWidget* parent) : QWidget(parent)
    {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(spaceStep::kMd, spaceStep::kXsSm, spaceStep::kMd, spaceStep::kXsSm);
        row->setSpacing(spaceStep::kXsSm);
        row->addWidget(materialIcon(material::kAlarm, spaceStep::kLg, StudioPalette::of(this).accent, this));
        text->setParent(this);
        row->addWidget(text);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // Half the current height as radius keeps the ends round when the text's height changes.
        paintTintedChip(p, QRectF(rect()), StudioPalette::of(this).accent, height() / 2.0);
    }
};

// The overlay over the blurred dialog.
class GenerationOverlay : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        const StudioPalette colours = StudioPalette::of(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor veil = colours.ground;
        veil.setAlphaF(0.35f);
        p.setPen(Qt::NoPen);
        p.setBrush(veil);
        p.drawRoundedRect(QRectF(rect()), kGenerationRadius, kGenerationRadius);
        // The card is a plain widget without a ground of its own, so the overlay paints it,
        // finding it by object name. As a direct child its geometry is already in the overlay's
        // coordinates. Renaming it in buildOverlay would make its ground and border disappear.
        if (QWidget* card = findChild<QWidget*>(QStringLiteral("overlayCard"))) {
            p.setPen(QPen(colours.border, 1));
            p.setBrush(colours.card);
            p.drawRoundedRect(QRectF(card->geometry()), kGenerationRadius, kGenerationRadius);
        }
    }
};

// Takes both arguments by value, so that the coroutine's own frame holds the service and the
// request while the call is on its way.
QCoro::Task<AutoGenerateStudioResult> generateWith(std::shared_ptr<StudioApiServiceImpl> service,
                                                   AutoGenerateStudioRequest request)
{
    // The service lives as long as its call, also past the caller's limit.
    auto call = service->autoGenerateStudio(std::move(request));
    AutoGenerateStudioResult result = co_await std::move(call);
    co_return result;
}

} // namespace

// Gives the message to show, or nullopt when the text will do. Lengths are taken after trimming,
// so blanks at either end do not help a short text to the minimum. They are counted in UTF-16
// units, as QString does, so a character outside the basic plane counts as two.
std::optional<QString> validateStudioDescription(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("请输入目标描述");
    if (trimmed.size() < AutoGenerateStudioDialog::kDescriptionMin)
        return QStringLiteral("描述至少需要10个字符");
    if (trimmed.size() > AutoGenerateStudioDialog::kDescriptionMax)
        return QStringLiteral("描述不能超过1000个字符");
    return std::nullopt;
}

QString generationCountdownText(int remainingSeconds)
{
    // A negative rest is shown as 00:00. Otherwise minutes and seconds are padded to two digits
    // each: 125 gives 02:05 and 60 gives 01:00.
    const int seconds = std::max(0, remainingSeconds);
    return QStringLiteral("%1:%2").arg(seconds / 60, 2, 10, QLatin1Char('0')).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// The selection is fixed when the card is built, since it decides which child widgets exist. To
// change it, refreshPresets replaces the cards instead of updating them.
StudioPresetCard::StudioPresetCard(const StudioPreset& preset, int index, bool selected, std::function<void()> onTap,
                                   std::function<void()> onApply, QWidget* parent)
    : TapArea(std::move(onTap), parent), index_(index), selected_(selected)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(spaceStep::kLg, spaceStep::kMd, spaceStep::kLg, spaceStep::kMd);
    column->setSpacing(spaceStep::kXsSm);
    auto* head = new QHBoxLayout;
    head->setSpacing(spaceStep::kSm);
    head->addWidget(materialIcon(selected_ ? material::kCheckCircle : material::kLightbulbOutline, spaceStep::kLgXl,
                                 selected_ ? StudioPalette::of(this).accent : StudioPalette::of(this).tertiaryText,
                                 this),
                    0, Qt::AlignTop);
    name_ =
        new GeneralText({.text = preset.name, .maxLines = 2, .overflow = kGenerationCut}, kGenerationBodyBold, this);
    head->addWidget(name_, 1);
    column->addLayout(head);
    column->addWidget(new GeneralText({.text = preset.description, .maxLines = 3, .overflow = kGenerationCut},
                                      kGenerationCaptionSecondary, this));
    // Only the selected card shows goal and audience and carries the apply button; on the others
    // onApply is dropped unused.
    if (selected_) {
        auto* line = new QWidget(this);
        line->setFixedHeight(1);
        // The line draws nothing itself; paintEvent finds it by this name and fills its place with
        // the border colour.
        line->setObjectName(QStringLiteral("presetDivider"));
        column->addSpacing(spaceStep::kXs);
        column->addWidget(line);
        column->addWidget(
            new GeneralText({.text = QStringLiteral("目标: ") + preset.goal, .maxLines = 2, .overflow = kGenerationCut},
                            kGenerationCaption, this));
        column->addWidget(new GeneralText(
            {.text = QStringLiteral("受众: ") + preset.audience, .maxLines = 2, .overflow = kGenerationCut},
            kGenerationCaption, this));
        GeneralButton::Params apply;
        apply.size = ButtonSize::small;
        apply.type = ButtonType::primary;
        apply.text = QStringLiteral("一键填充");
        apply.onPressed = std::move(onApply);
        apply.backgroundColor = StudioPalette::of(this).accent;
        apply.textColor = StudioPalette::of(this).onAccent;
        apply.mainAxisSizeMin = false;
        apply_ = new GeneralButton(std::move(apply), this);
        column->addSpacing(spaceStep::kXs);
        column->addWidget(apply_);
    }
}

QString StudioPresetCard::name() const
{
    return name_->text();
}

void StudioPresetCard::paintEvent(QPaintEvent*)
{
    const StudioPalette colours = StudioPalette::of(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor ground = colours.accent;
    // The tint of the selected card is stronger on a dark palette, 16 % against 7 %.
    ground.setAlphaF(colours.isDark ? 0.16f : 0.07f);
    p.setPen(QPen(selected_ ? colours.accent : colours.border, 1));
    p.setBrush(selected_ ? ground : (isHovered() ? colours.hoverFill : colours.card));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kGenerationCardRadius, kGenerationCardRadius);
    // Unselected cards have no divider, so the search gives null there and nothing is filled.
    if (auto* line = findChild<QWidget*>(QStringLiteral("presetDivider")))
        p.fillRect(line->geometry(), colours.border);
}

AutoGenerateStudioDialog::AutoGenerateStudioDialog(StudioMakers makers,
                                                   std::function<void(const AIStudio&)> onStudioCreated,
                                                   std::function<void()> onFinished, Outcome outcome, QWidget* parent)
    : QWidget(parent), makers_(std::move(makers)), onStudioCreated_(std::move(onStudioCreated)),
      onFinished_(std::move(onFinished)),
      outcome_(std::move(outcome)), presets_(parseStudioPresets(studioPresetEntries()))
{
    // The first preset starts out selected, so its card opens with its details and the apply
    // button. With no presets selected_ keeps its initial value.
    if (!presets_.isEmpty())
        selected_ = 0;
    setMinimumWidth(kGenerationMinWidth);
    setMaximumSize(kGenerationMaxWidth, kMaxHeight);

    // Everything but the overlay lives in content_. The blur is set on this one widget, and the
    // overlay, being its sibling, stays sharp above it.
    content_ = new QWidget(this);
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    column->addWidget(buildHeader());

    // The form, waiting and timeout views share the place between header and footer with equal
    // stretch. refreshRun keeps at most one of them visible, and a hidden widget takes no room in
    // the layout.
    column->addWidget(buildFormView(), 1);
    waitingView_ = buildWaitingView();
    column->addWidget(waitingView_, 1);
    timeoutView_ = buildTimeoutView();
    column->addWidget(timeoutView_, 1);

    column->addWidget(buildFooter());

    blur_ = new QGraphicsBlurEffect(content_);
    blur_->setBlurRadius(kGenerationOverlayBlur);
    blur_->setBlurHints(QGraphicsBlurEffect::QualityHint);
    // The blur stays off until a request runs; refreshRun switches it together with the overlay.
    blur_->setEnabled(false);
    content_->setGraphicsEffect(blur_);
    overlay_ = buildOverlay();

    // From here on the widgets exist that the refresh methods write to. These calls have to stay
    // below the building of the views, since they use the pointers without a check.
    setMemberCount(memberCount_);
    for (AppTextField* field : {goal_, audience_})
        field->setMinimumHeight(spaceStep::k4xl);
    // Every change of a text, typed or filled from a template, moves its counter.
    for (AppTextField* field : {description_, goal_, audience_})
        connect(field->controller(), &TextController::changed, this, [this] { refreshCounters(); });
    refreshPresets();
    refreshCounters();
    refreshCapabilities();
    refreshRun();
    // Comes last, because the coroutine runs at once up to its first wait and calls
    // refreshCapabilities on the way, which needs the spinner, the note and the chip box.
    runDetached(loadCapabilities());
}

QWidget* AutoGenerateStudioDialog::buildHeader()
{
    auto* header = new QWidget(content_);
    auto* headRow = new QHBoxLayout(header);
    headRow->setContentsMargins(spaceStep::k2xl, spaceStep::kLgXl, spaceStep::k2xl, spaceStep::kLgXl);
    headRow->setSpacing(spaceStep::kMd);
    headRow->addWidget(materialIcon(material::kAutoAwesome, spaceStep::k2xl, StudioPalette::of(header).accent, header));
    headRow->addWidget(
        new GeneralText({.text = QStringLiteral("AI 生成工作室"), .maxLines = 1, .overflow = kGenerationCut},
                        kGenerationTitleBold, header),
        1);
    close_ = new GuideRoundButton(material::kClose, QStringLiteral("关闭"), [this] {
        // Closing is refused while a request is running or the overlay is up. The handler checks
        // the flags itself and does not rely on refreshRun having disabled the button.
        if (!submitting_ && !overlayShown_)
            leave(AutoGenerateStudioDialogStatus::cancelled);
    }, header);
    headRow->addWidget(close_);
    return header;
}

QWidget* AutoGenerateStudioDialog::buildFormView()
{
    formView_ = new QWidget(content_);
    auto* split = new QHBoxLayout(formView_);
    split->setContentsMargins(0, 0, 0, 0);
    split->setSpacing(0);
    QScrollArea* formScroll = plainScrollArea(buildForm());
    formScroll->setParent(formView_);
    // The form and the template pane share the width 3 to 2 beside the fixed 1 px divider: 1001 px
    // would give 600 and 400, as long as neither needs more.
    split->addWidget(formScroll, 3);
    auto* divider = new QWidget(formView_);
    // The divider is painted by the dialog's paintEvent, which looks it up by this name.
    divider->setObjectName(QStringLiteral("generationDivider"));
    divider->setFixedWidth(1);
    split->addWidget(divider);
    QScrollArea* paneScroll = plainScrollArea(buildTemplatePane());
    paneScroll->setParent(formView_);
    split->addWidget(paneScroll, 2);
    formView_->setMinimumHeight(kGenerationBodyHeight);
    return formView_;
}

QWidget* AutoGenerateStudioDialog::buildFooter()
{
    footer_ = new QWidget(content_);
    auto* foot = new QHBoxLayout(footer_);
    foot->setContentsMargins(spaceStep::k2xl, spaceStep::kLg, spaceStep::k2xl, spaceStep::kLg);
    foot->setSpacing(spaceStep::kMd);
    foot->addStretch(1);
    GeneralButton::Params cancel;
    cancel.type = ButtonType::outline;
    cancel.text = QStringLiteral("取消");
    cancel.onPressed = [this] {
        if (!submitting_)
            leave(AutoGenerateStudioDialogStatus::cancelled);
    };
    cancel_ = new GeneralButton(std::move(cancel), footer_);
    foot->addWidget(cancel_);
    // The task is detached because a press has nobody to wait for it; requestStudioAutoGeneration
    // catches a failure of the call itself and shows it.
    generate_ = accentButton(QStringLiteral("开始生成"), [this] { runDetached(requestStudioAutoGeneration()); }, footer_);
    foot->addWidget(generate_);
    return footer_;
}

AutoGenerateStudioDialog::~AutoGenerateStudioDialog() = default;

QSize AutoGenerateStudioDialog::sizeHint() const
{
    // As large as allowed: the modal barrier gives a lower window less.
    return {kWidth, kMaxHeight};
}

QWidget* AutoGenerateStudioDialog::buildForm()
{
    auto* form = new QWidget;
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(spaceStep::k2xl, spaceStep::kLg, spaceStep::k2xl, spaceStep::k2xl);
    column->setSpacing(spaceStep::kSm);

    addTextFields(form, column);
    addMemberFields(form, column);
    addCapabilityHints(form, column);
    column->addStretch(1);
    return form;
}

void AutoGenerateStudioDialog::addTextFields(QWidget* form, QVBoxLayout* column)
{
    column->addLayout(generationLabel(form, QStringLiteral("目标描述"), true));
    AppTextField::Params description;
    description.hint = QStringLiteral("请详细描述您希望创建的工作室的目标、用途和场景...");
    description.maxLength = kDescriptionMax;
    description.showCounter = false;
    description.minLines = 4;
    description.maxLines = 4;
    description.onChanged = [this](const QString&) { refreshCounters(); };
    description_ = new AppTextField(std::move(description), form);
    column->addWidget(description_);
    auto* underDescription = new QHBoxLayout;
    descriptionError_ = new GeneralText({.maxLines = 1, .overflow = kGenerationCut}, kGenerationCaptionDanger, form);
    // Hidden until a press on generate finds the text invalid. descriptionError reads this hidden
    // state to tell whether there is an error.
    descriptionError_->hide();
    underDescription->addWidget(descriptionError_, 1);
    descriptionCounter_ =
        new GeneralText({.maxLines = 1, .overflow = kGenerationCut}, kGenerationCaptionTertiary, form);
    underDescription->addWidget(descriptionCounter_);
    column->addLayout(underDescription);

    column->addSpacing(spaceStep::kSm);
    // The two optional one-line fields, each with its counter below.
    const auto shortField = [&](const QString& title, const QString& hint, GeneralText*& counter) {
        column->addLayout(generationLabel(form, title));
        AppTextField::Params params;
        params.hint = hint;
        params.maxLength = kShortTextMax;
        params.showCounter = false;
        // refreshCounters reads every field and counter of the form. That works because the
        // callback runs on a later change, when all of them have been made.
        params.onChanged = [this](const QString&) { refreshCounters(); };
        auto* field = new AppTextField(std::move(params), form);
        column->addWidget(field);
        column->addLayout(generationCounterRow(form, counter));
        return field;
    };
    goal_ = shortField(QStringLiteral("工作室目标"), QStringLiteral("输入工作室的首要目标或场景（可选）"), goalCounter_);
    audience_ = shortField(QStringLiteral("目标受众"), QStringLiteral("描述目标受众画像（可选）"), audienceCounter_);
}

void AutoGenerateStudioDialog::addMemberFields(QWidget* form, QVBoxLayout* column)
{
    column->addLayout(generationLabel(form, QStringLiteral("协作模式")));
    auto* mode = new GenerationPanel(form);
    auto* modeColumn = new QVBoxLayout(mode);
    modeColumn->setContentsMargins(spaceStep::kLg, spaceStep::kMd, spaceStep::kLg, spaceStep::kMd);
    modeColumn->addWidget(
        new GeneralText({.text = QStringLiteral("智能协作模式"), .maxLines = 1, .overflow = kGenerationCut},
                        kGenerationBodySemibold, mode));
    modeColumn->addWidget(new GeneralText(
        {.text = QStringLiteral("AI自动分析和分配任务给最适合的成员"), .maxLines = 1, .overflow = kGenerationCut},
        kGenerationCaptionSecondary, mode));
    column->addWidget(mode);

    column->addSpacing(spaceStep::kSm);
    auto* countRow = new QHBoxLayout;
    countRow->addWidget(
        new GeneralText({.text = QStringLiteral("期望成员数量"), .maxLines = 1, .overflow = kGenerationCut},
                        kGenerationBodySemibold, form));
    countRow->addStretch(1);
    memberBadge_ = new GeneralText({.maxLines = 1, .overflow = kGenerationCut}, kGenerationCaptionSemiboldAccent, form);
    countRow->addWidget(memberBadge_);
    column->addLayout(countRow);
    slider_ = new QSlider(Qt::Horizontal, form);
    // The range has to come before the value: a slider cuts its value to the range it has, and a
    // new one spans 0 to 99. The value in turn is set before the connection, so building the form
    // does not call setMemberCount.
    slider_->setRange(1, kGenerationMembersMax);
    slider_->setPageStep(1);
    slider_->setValue(memberCount_);
    connect(slider_, &QSlider::valueChanged, this, [this](int value) { setMemberCount(value); });
    column->addWidget(slider_);
    auto* ends = new QHBoxLayout;
    ends->addWidget(new GeneralText({.text = QStringLiteral("1"), .maxLines = 1, .overflow = kGenerationCut},
                                    kGenerationCaptionTertiary, form));
    ends->addStretch(1);
    ends->addWidget(new GeneralText({.text = QStringLiteral("10"), .maxLines = 1, .overflow = kGenerationCut},
                                    kGenerationCaptionTertiary, form));
    column->addLayout(ends);

    auto* existing = new GenerationPanel(form);
    auto* existingRow = new QHBoxLayout(existing);
    existingRow->setContentsMargins(spaceStep::kLg, spaceStep::kMd, spaceStep::kLg, spaceStep::kMd);
    auto* existingTexts = new QVBoxLayout;
    existingTexts->addWidget(
        new GeneralText({.text = QStringLiteral("优先添加已有虚拟人"), .maxLines = 1, .overflow = kGenerationCut},
                        kGenerationBodySemibold, existing));
    existingLine_ = new GeneralText({.maxLines = 1, .overflow = kGenerationCut}, kGenerationCaptionSecondary, existing);
    existingTexts->addWidget(existingLine_);
    existingRow->addLayout(existingTexts, 1);
    // The callback reaches the switch through switch_, which is assigned only after the
    // constructor has returned; it must therefore not run during construction. It keeps the flag,
    // the switch and the line of text below the title in step.
    switch_ = new ToggleSwitch(false, [this](bool on) {
        useExisting_ = on;
        switch_->setOn(on);
        existingLine_->setText(existingLine());
    }, existing);
    existingRow->addWidget(switch_, 0, Qt::AlignVCenter);
    column->addWidget(existing);
    existingLine_->setText(existingLine());
}

void AutoGenerateStudioDialog::addCapabilityHints(QWidget* form, QVBoxLayout* column)
{
    column->addSpacing(spaceStep::kSm);
    auto* hintsHead = new QHBoxLayout;
    auto* hintsTexts = new QVBoxLayout;
    hintsTexts->addWidget(
        new GeneralText({.text = QStringLiteral("工作室能力启用"), .maxLines = 1, .overflow = kGenerationCut},
                        kGenerationBodySemibold, form));
    hintsTexts->addWidget(
        new GeneralText({.text = QStringLiteral("选择要启用的能力（可选）"), .maxLines = 1, .overflow = kGenerationCut},
                        kGenerationCaptionSecondary, form));
    hintsHead->addLayout(hintsTexts, 1);
    hintBadge_ = new GeneralText({.maxLines = 1, .overflow = kGenerationCut}, kGenerationCaptionSemiboldAccent, form);
    hintsHead->addWidget(hintBadge_, 0, Qt::AlignTop);
    column->addLayout(hintsHead);
    // Spinner, note and chip box stand below one another, but refreshCapabilities shows just one:
    // the spinner during a load, the note for an empty list, the chips otherwise.
    spinner_ = new LoadingSpinner(spaceStep::kXl, StudioPalette::of(form).accent, 2, form);
    column->addWidget(spinner_, 0, Qt::AlignLeft);
    noCapabilities_ =
        new GeneralText({.text = QStringLiteral("暂无可用系统能力"), .maxLines = 1, .overflow = kGenerationCut},
                        kGenerationCaptionTertiary, form);
    column->addWidget(noCapabilities_);
    chipBox_ = new QWidget(form);
    chipLayout_ = new WrapLayout(spaceStep::kSm, spaceStep::kSm, chipBox_);
    chipLayout_->setContentsMargins(0, 0, 0, 0);
    column->addWidget(chipBox_);
}

QWidget* AutoGenerateStudioDialog::buildTemplatePane()
{
    auto* pane = new QWidget;
    auto* column = new QVBoxLayout(pane);
    column->setContentsMargins(spaceStep::kXl, spaceStep::kLg, spaceStep::kXl, spaceStep::k2xl);
    column->setSpacing(spaceStep::kMd);
    auto* head = new QHBoxLayout;
    head->setSpacing(spaceStep::kSm);
    head->addWidget(materialIcon(material::kAutoAwesome, spaceStep::kXl, StudioPalette::of(pane).accent, pane), 0,
                    Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->addWidget(new GeneralText({.text = QStringLiteral("推荐模板"), .maxLines = 1, .overflow = kGenerationCut},
                                     kGenerationSubtitleBold, pane));
    texts->addWidget(new GeneralText(
        {.text = QStringLiteral("快速套用场景模板，自动填充表单内容"), .maxLines = 1, .overflow = kGenerationCut},
        kGenerationCaptionSecondary, pane));
    head->addLayout(texts, 1);
    column->addLayout(head);
    GeneralButton::Params batch;
    batch.size = ButtonSize::small;
    batch.type = ButtonType::outline;
    batch.onPressed = [this] { showNextPresetBatch(); };
    // The text is worked out from presets_, which the constructor's initialiser list has filled
    // before any view is built.
    batch.text = batchButtonText();
    batch.icon = materialIcon(material::kRefresh, spaceStep::kLg, QColor(), nullptr);
    batchButton_ = new GeneralButton(std::move(batch), pane);
    // With a single batch there is nothing to change to, so the button shows from two batches up.
    // The presets are read once, so this need not be decided again.
    batchButton_->setVisible(studioPresetBatchCount(presets_.size()) >= 2);
    column->addWidget(batchButton_, 0, Qt::AlignLeft);
    cardBox_ = new QWidget(pane);
    auto* cards = new QVBoxLayout(cardBox_);
    cards->setContentsMargins(0, 0, 0, 0);
    cards->setSpacing(spaceStep::kMd);
    column->addWidget(cardBox_);
    column->addStretch(1);
    return pane;
}

QWidget* AutoGenerateStudioDialog::buildWaitingView()
{
    auto* view = new QWidget(content_);
    auto* column = new QVBoxLayout(view);
    column->setAlignment(Qt::AlignCenter);
    column->setSpacing(spaceStep::kLg);
    // Keeps the band tall enough when the form, which otherwise gives the place its height, is
    // hidden.
    view->setMinimumHeight(kGenerationBandHeight);
    column->addWidget(new LoadingSpinner(kGenerationWaitingSpinner, StudioPalette::of(view).accent, 4, view), 0,
                      Qt::AlignHCenter);
    column->addWidget(
        new GeneralText({.text = QStringLiteral("AI 正在生成工作室..."), .maxLines = 1, .overflow = kGenerationCut},
                        kGenerationTitleSemibold, view),
        0, Qt::AlignHCenter);
    // Made without a parent, as the pill on the next line adopts it. refreshRun writes the
    // remaining time into it.
    waitingCountdown_ = new GeneralText({.maxLines = 1, .overflow = kGenerationCut}, kGenerationBodySemiboldAccent);
    column->addWidget(new CountdownPill(waitingCountdown_, view), 0, Qt::AlignHCenter);
    column->addWidget(
        new GeneralText({.text = QStringLiteral("预计需要 60 秒，请稍候"), .maxLines = 1, .overflow = kGenerationCut},
                        kGenerationBodySmallSecondary, view),
        0, Qt::AlignHCenter);
    return view;
}

QWidget* AutoGenerateStudioDialog::buildTimeoutView()
{
    auto* view = new QWidget(content_);
    auto* column = new QVBoxLayout(view);
    column->setAlignment(Qt::AlignCenter);
    column->setSpacing(spaceStep::kLg);
    view->setMinimumHeight(kGenerationBandHeight);
    column->addWidget(new StudioIconBadge(
                          kGenerationTimeoutBadge, material::kAlarm,
                          [](const QWidget* badge) { return QBrush(StudioPalette::of(badge).warning); }, view),
                      0, Qt::AlignHCenter);
    column->addWidget(
        new GeneralText({.text = QStringLiteral("创建过程可能仍在继续"), .maxLines = 1, .overflow = kGenerationCut},
                        kGenerationTitleBold, view),
        0, Qt::AlignHCenter);
    column->addWidget(
        new GeneralText({.text = QStringLiteral(
                             "由于网络或其他原因，创建请求可能需要更长时间。\n请稍后刷新工作室列表查看创建结果。"),
                         .textAlign = Qt::AlignHCenter,
                         .maxLines = 2,
                         .overflow = kGenerationCut},
                        kGenerationBodySecondary, view),
        0, Qt::AlignHCenter);
    GeneralButton::Params button;
    button.type = ButtonType::primary;
    button.text = QStringLiteral("关闭并刷新列表");
    button.icon = materialIcon(material::kRefresh, spaceStep::kLg, StudioPalette::of(this).onAccent, nullptr);
    button.backgroundColor = StudioPalette::of(this).accent;
    button.textColor = StudioPalette::of(this).onAccent;
    // Leaving with the timeout status also calls the opener's onFinished_, as leave does for each
    // status but success.
    button.onPressed = [this] { leave(AutoGenerateStudioDialogStatus::timeout); };
    closeAndRefresh_ = new GeneralButton(std::move(button), view);
    column->addWidget(closeAndRefresh_, 0, Qt::AlignHCenter);
    return view;
}

QWidget* AutoGenerateStudioDialog::buildOverlay()
{
    auto* overlay = new GenerationOverlay(this);
    auto* centre = new QVBoxLayout(overlay);
    centre->setAlignment(Qt::AlignCenter);
    auto* card = new QWidget(overlay);
    // The name by which GenerationOverlay::paintEvent finds the card to paint its ground.
    card->setObjectName(QStringLiteral("overlayCard"));
    card->setFixedWidth(kGenerationOverlayCard);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(spaceStep::k2xl, spaceStep::k2xl, spaceStep::k2xl, spaceStep::k2xl);
    column->setSpacing(spaceStep::kMd);
    column->addWidget(new LoadingSpinner(kGenerationOverlaySpinner, StudioPalette::of(card).accent, 4, card), 0,
                      Qt::AlignHCenter);
    column->addWidget(
        new GeneralText({.text = QStringLiteral("AI 正在生成工作室"), .maxLines = 1, .overflow = kGenerationCut},
                        kGenerationSubtitleSemibold, card),
        0, Qt::AlignHCenter);
    // A second countdown label beside the one in the waiting view. Both show remaining_, but this
    // one without the words in front.
    overlayCountdown_ = new GeneralText({.maxLines = 1, .overflow = kGenerationCut}, kGenerationBodySemiboldAccent);
    column->addWidget(new CountdownPill(overlayCountdown_, card), 0, Qt::AlignHCenter);
    column->addWidget(
        new GeneralText({.text = QStringLiteral("预计需要 60 秒，请稍候"), .maxLines = 1, .overflow = kGenerationCut},
                        kGenerationCaptionSecondary, card),
        0, Qt::AlignHCenter);
    centre->addWidget(card);
    overlay->hide();
    return overlay;
}

void AutoGenerateStudioDialog::resizeEvent(QResizeEvent*)
{
    // The dialog has no layout of its own, so both children are fitted here. They cover the same
    // area, the overlay lying exactly over the content.
    content_->setGeometry(rect());
    overlay_->setGeometry(rect());
}

void AutoGenerateStudioDialog::paintEvent(QPaintEvent*)
{
    const StudioPalette colours = StudioPalette::of(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colours.border, 1));
    p.setBrush(colours.card);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kGenerationRadius, kGenerationRadius);
    // Hiding the form view makes the divider invisible too, and the line is then left out of the
    // waiting and timeout views. The divider sits several parents down, so its corner is mapped
    // into the dialog's coordinates.
    if (auto* divider = findChild<QWidget*>(QStringLiteral("generationDivider")); divider && divider->isVisible())
        p.fillRect(QRect(divider->mapTo(this, QPoint()), divider->size()), colours.border);
}

QString AutoGenerateStudioDialog::descriptionCounter() const
{
    return descriptionCounter_->text();
}

// Counts the raw text, outer blanks included, as the counter shows it, while
// validateStudioDescription counts the trimmed text. An empty field is already in error here, so
// the counter starts out in the danger colour.
bool AutoGenerateStudioDialog::descriptionCounterInError() const
{
    const qsizetype length = description_->text().size();
    return length < kDescriptionMin || length > kDescriptionMax;
}

QString AutoGenerateStudioDialog::descriptionError() const
{
    // Asks isHidden and not isVisible: the latter is also false for a label that is merely inside
    // a dialog not yet shown.
    return descriptionError_->isHidden() ? QString() : descriptionError_->text();
}

void AutoGenerateStudioDialog::refreshCounters()
{
    const StudioPalette colours = StudioPalette::of(this);
    descriptionCounter_->setText(QString::number(description_->text().size()) + QStringLiteral("/")
                                 + QString::number(kDescriptionMax));
    descriptionCounter_->setColor(descriptionCounterInError() ? colours.danger : colours.tertiaryText);
    // The two short fields are optional, so only a length above the maximum is marked; an empty
    // text or exactly kShortTextMax characters keep the normal colour.
    const auto shortCounter = [&](GeneralText* counter, const AppTextField* field) {
        const qsizetype length = field->text().size();
        counter->setText(QString::number(length) + QStringLiteral("/") + QString::number(kShortTextMax));
        counter->setColor(length > kShortTextMax ? colours.danger : colours.tertiaryText);
    };
    shortCounter(goalCounter_, goal_);
    shortCounter(audienceCounter_, audience_);
}

void AutoGenerateStudioDialog::setMemberCount(int count)
{
    // Brings the count into 1 to 10, so 14 becomes 10 and 0 becomes 1.
    memberCount_ = std::clamp(count, 1, kGenerationMembersMax);
    // Setting the slider emits valueChanged, which calls this method again. In that inner call the
    // two values agree, so it goes straight on to the texts and the chain ends.
    if (slider_->value() != memberCount_)
        slider_->setValue(memberCount_);
    memberBadge_->setText(memberBadgeText());
    slider_->setToolTip(memberBadgeText());
}

QString AutoGenerateStudioDialog::memberBadgeText() const
{
    return QString::number(memberCount_) + QStringLiteral(" 人");
}

QString AutoGenerateStudioDialog::existingLine() const
{
    return useExisting_ ? QStringLiteral("将优先使用已创建的虚拟人") : QStringLiteral("按需创建全新虚拟人");
}

QString AutoGenerateStudioDialog::hintBadgeText() const
{
    // No choice gives an empty text and not a 0; the callers hide the badge in the same case.
    return hints_.isEmpty() ? QString() : QString::number(hints_.size());
}

bool AutoGenerateStudioDialog::showsNoCapabilities() const
{
    return !noCapabilities_->isHidden();
}

// Adds the type at the end of hints_ or takes it out, so the request lists the hints in the order
// in which they were chosen.
void AutoGenerateStudioDialog::toggleHint(const QString& type)
{
    if (hints_.contains(type))
        hints_.removeAll(type);
    else
        hints_.append(type);
    // Each chip's state is set from hints_ and not just flipped on the tapped one, so chips that
    // share a type change together. The cast holds because refreshCapabilities puts only HintChip
    // objects into chips_.
    for (TapArea* chip : chips_)
        static_cast<HintChip*>(chip)->setChosen(hints_.contains(static_cast<HintChip*>(chip)->hint()));
    hintBadge_->setText(hintBadgeText());
    hintBadge_->setVisible(!hints_.isEmpty());
}

void AutoGenerateStudioDialog::refreshCapabilities()
{
    spinner_->setVisible(loadingCapabilities_);
    noCapabilities_->setVisible(!loadingCapabilities_ && capabilities_.isEmpty());
    chipBox_->setVisible(!loadingCapabilities_ && !capabilities_.isEmpty());
    // The chips are built once, by the first call that finds capabilities; later calls change only
    // what is visible. A list that changed afterwards would not show unless chips_ were emptied
    // first.
    if (chips_.isEmpty() && !capabilities_.isEmpty()) {
        for (const SystemCapability& capability : capabilities_) {
            const QString hint = hintOf(capability);
            // Falls back to the plain name when there is no display name, so that the chip is not
            // left without text.
            const QString name = capability.displayName.isEmpty() ? capability.name : capability.displayName;
            // The hint is captured by value, because the loop's variable is gone by the time the
            // chip is tapped.
            auto* chip = new HintChip(name, hint, [this, hint] { toggleHint(hint); }, chipBox_);
            chip->setChosen(hints_.contains(hint));
            chipLayout_->addWidget(chip);
            chips_.append(chip);
        }
    }
    hintBadge_->setText(hintBadgeText());
    hintBadge_->setVisible(!hints_.isEmpty());
}

QCoro::Task<> AutoGenerateStudioDialog::loadCapabilities()
{
    // Taken before the wait: the dialog may be destroyed while the request is under way, and a
    // member access after that would touch freed memory.
    const QPointer<AutoGenerateStudioDialog> self(this);
    loadingCapabilities_ = true;
    refreshCapabilities();
    // The local pointer holds the client in the coroutine's frame until the answer has come,
    // independent of the dialog.
    const std::shared_ptr<CapabilityAPI> api = makers_.capabilityApi();
    QList<SystemCapability> loaded;
    try {
        auto call = api->getBuiltInSystemCapabilities();
        const SystemCapabilityCatalog catalog = co_await std::move(call);
        loaded = catalog.capabilities;
    } catch (...) {
        // A failure is only logged. `loaded` stays empty, so the form shows the note for no
        // capabilities and can still be sent without hints.
        qDebug().noquote() << QStringLiteral("加载系统能力失败: ") + describeException(std::current_exception());
    }
    if (!self)
        co_return;
    capabilities_ = loaded;
    loadingCapabilities_ = false;
    refreshCapabilities();
}

QString AutoGenerateStudioDialog::batchButtonText() const
{
    // batch_ counts from zero and the text from one: the first of three batches reads 1/3.
    return QStringLiteral("换一批 (") + QString::number(batch_ + 1) + QStringLiteral("/")
           + QString::number(studioPresetBatchCount(presets_.size())) + QStringLiteral(")");
}

void AutoGenerateStudioDialog::refreshPresets()
{
    batchButton_->setButtonText(batchButtonText());
    for (StudioPresetCard* card : cards_)
        card->deleteLater();
    cards_.clear();
    auto* layout = static_cast<QVBoxLayout*>(cardBox_->layout());
    const int first = batch_ * kStudioPresetBatchSize;
    // The last batch may be shorter, hence the minimum: if the batch size were 3 and there were 7
    // presets, batch 2 would begin at 6 and end before 7, giving one card.
    for (int i = first; i < std::min<int>(first + kStudioPresetBatchSize, int(presets_.size())); ++i) {
        // The handlers capture the index in the whole preset list, not the place within the batch,
        // so tapPreset and applyStudioPreset can use it directly.
        auto* card = new StudioPresetCard(presets_[i], i, selected_ == i, [this, i] { tapPreset(i); },
                                          [this, i] { applyStudioPreset(presets_[i]); }, cardBox_);
        layout->addWidget(card);
        cards_.append(card);
    }
}

void AutoGenerateStudioDialog::showNextPresetBatch()
{
    if (presets_.isEmpty())
        return;
    const int batches = studioPresetBatchCount(presets_.size());
    // Starts over after the last batch; the check above for an empty list also keeps the division
    // by the batch count out of that case. With three batches the order is 0, 1, 2, 0.
    batch_ = (batch_ + 1) % batches;
    // Selects the first card of the new batch, so a selected card is in view; the minimum keeps
    // the index inside the list.
    selected_ = std::min<int>(batch_ * kStudioPresetBatchSize, int(presets_.size()) - 1);
    refreshPresets();
}

void AutoGenerateStudioDialog::tapPreset(int index)
{
    // The first tap on a card selects it and opens its details; a tap on the card already selected
    // fills the form, like its button.
    if (selected_ == index) {
        applyStudioPreset(presets_[index]);
        return;
    }
    selected_ = index;
    // The batch follows from the index, which keeps the selected card within the batch that is
    // shown.
    batch_ = index / kStudioPresetBatchSize;
    refreshPresets();
}

void AutoGenerateStudioDialog::applyStudioPreset(const StudioPreset& preset)
{
    description_->controller()->setText(preset.description);
    goal_->controller()->setText(preset.goal);
    audience_->controller()->setText(preset.audience);
    // The preset is looked up by value, so the first equal entry counts. One that is not in the
    // list still fills the fields but leaves selection and batch alone.
    const qsizetype at = presets_.indexOf(preset);
    if (at >= 0) {
        const bool changed = selected_ != int(at);
        selected_ = int(at);
        batch_ = int(at) / kStudioPresetBatchSize;
        // Cards are rebuilt only when the selection moved. On the usual way, a tap on the selected
        // card or its button, they stay as they are. `preset` may refer into presets_, which
        // refreshPresets does not alter.
        if (changed)
            refreshPresets();
    }
    refreshCounters();
    showSuccessToast(this, QStringLiteral("已填充推荐模板"));
}

AutoGenerateStudioRequest AutoGenerateStudioDialog::buildRequest() const
{
    AutoGenerateStudioRequest request;
    // The texts are trimmed here in the same way as in the check, so what is sent is what was
    // validated.
    request.description = description_->text().trimmed();
    const QString audience = audience_->text().trimmed();
    // Audience, goal and hints are set only when there is something in them. A field of nothing
    // but blanks counts as left out and not as an empty text.
    if (!audience.isEmpty())
        request.targetAudience = audience;
    const QString goal = goal_->text().trimmed();
    if (!goal.isEmpty())
        request.primaryGoal = goal;
    request.memberCount = memberCount_;
    request.useExistingVirtualHumans = useExisting_;
    if (!hints_.isEmpty())
        request.systemCapabilityHints = hints_;
    return request;
}

QString AutoGenerateStudioDialog::waitingCountdownText() const
{
    return waitingCountdown_->text();
}

void AutoGenerateStudioDialog::refreshRun()
{
    // A running request has precedence over timedOut_: if the countdown runs out first, the
    // waiting view stays until the request ends or reaches its limit. Only with generating_ and
    // submitting_ cleared does timedOut_ bring up the timeout view.
    const bool waiting = generating_ && submitting_;
    formView_->setVisible(!waiting && !timedOut_);
    waitingView_->setVisible(waiting);
    timeoutView_->setVisible(!waiting && timedOut_);
    // The timeout view has its own button for leaving, so the footer is hidden there as well as
    // under the overlay.
    footer_->setVisible(!overlayShown_ && !timedOut_);
    cancel_->setEnabled(!submitting_);
    generate_->setEnabled(!submitting_);
    close_->setEnabled(!submitting_ && !overlayShown_);
    waitingCountdown_->setText(QStringLiteral("剩余时间: ") + generationCountdownText(remaining_));
    overlayCountdown_->setText(generationCountdownText(remaining_));
    blur_->setEnabled(overlayShown_);
    overlay_->setVisible(overlayShown_);
    if (overlayShown_)
        overlay_->raise();
}

void AutoGenerateStudioDialog::startGenerationCountdown()
{
    // One tick a second, each followed by a refresh. The tick that finds 0 ends the countdown, so
    // 00:00 stays on show for a second: 1 becomes 0 on one tick, and the next sets timedOut_. This
    // does not end the request, whose limit is kept separately by awaitWithin.
    countdown_ = Clock::instance().periodic(1000, [this] {
        if (remaining_ <= 0) {
            countdown_ = {};
            timedOut_ = true;
        } else {
            --remaining_;
        }
        refreshRun();
    });
}

void AutoGenerateStudioDialog::stopGenerationCountdown()
{
    // Giving up the handle ends the ticks; doing so when none is running changes nothing, so
    // callers need not ask first.
    countdown_ = {};
}

QCoro::Task<> AutoGenerateStudioDialog::requestStudioAutoGeneration()
{
    const std::optional<QString> invalid = validateStudioDescription(description_->text());
    // Label and visibility are set on each press, so a message from an earlier attempt goes away
    // once the text is valid.
    descriptionError_->setText(invalid.value_or(QString()));
    descriptionError_->setVisible(invalid.has_value());
    if (invalid || submitting_)
        co_return;
    // Set before the first wait, so that a second press finds submitting_ true and returns without
    // sending another request.
    generating_ = submitting_ = overlayShown_ = true;
    remaining_ = kSeconds;
    timedOut_ = false;
    refreshRun();
    startGenerationCountdown();

    const QPointer<AutoGenerateStudioDialog> self(this);
    // The fields are read before the wait, while the dialog is surely there; the coroutine then
    // works from this copy.
    const AutoGenerateStudioRequest request = buildRequest();
    // The opener's callbacks outlive a dialog taken down meanwhile.
    const std::function<void()> onFinished = onFinished_;
    const std::function<void(const AIStudio&)> onStudioCreated = onStudioCreated_;
    // Fetched from the member before the wait, and held here and by generateWith, so the call does
    // not depend on the dialog.
    const std::shared_ptr<StudioApiServiceImpl> service = makers_.studioService();
    std::optional<AutoGenerateStudioResult> result;
    std::exception_ptr error;
    bool limitPassed = false;
    try {
        // The wait ends in one of three ways, told apart below: a result, the limit passed, or
        // another error. Passing the limit says nothing about the server, which may still finish
        // the studio.
        auto wait = awaitWithin(Clock::instance(), kLimitMs, generateWith(service, request));
        result = co_await std::move(wait);
    } catch (const TimeLimitError&) {
        limitPassed = true;
    } catch (...) {
        error = std::current_exception();
    }
    if (self)
        stopGenerationCountdown();
    if (result) {
        // On success the opener is told even if the dialog has gone, since the studio exists
        // either way. The studio is passed on before `result` is moved into leave.
        if (onFinished)
            onFinished();
        if (onStudioCreated)
            onStudioCreated(result->studio);
        // Asked again after the callbacks, since they are the opener's code and may have taken the
        // dialog down.
        if (self)
            leave(AutoGenerateStudioDialogStatus::success, std::move(result));
        co_return;
    }
    if (limitPassed) {
        // The opener is told of the limit with or without a dialog. onFinished must bear a second
        // call: after a timeout or a failure the dialog stays open, and leave calls it again when
        // the user closes it.
        if (onFinished)
            onFinished();
        if (!self)
            co_return;
        // With timedOut_ set and the other three cleared, refreshRun shows the timeout view,
        // removes the overlay and enables the close button again. The dialog stays until the user
        // leaves it.
        timedOut_ = true;
        generating_ = submitting_ = overlayShown_ = false;
        refreshRun();
        showWarningToast(this, QStringLiteral("请求超时，请稍后在工作室列表中查看最新状态"));
        co_return;
    }
    if (!self)
        co_return;
    if (onFinished)
        onFinished();
    // Clearing the three flags takes away the overlay and the blur and enables the buttons again.
    // The fields are not touched, so what was typed is kept.
    generating_ = submitting_ = overlayShown_ = false;
    refreshRun();
    showErrorToast(this, QStringLiteral("生成失败: ") + describeException(error));
}

void AutoGenerateStudioDialog::leave(AutoGenerateStudioDialogStatus status, std::optional<AutoGenerateStudioResult> result)
{
    // Only the first call counts. A later one would report a second outcome and close the dialog
    // twice.
    if (left_)
        return;
    left_ = true;
    stopGenerationCountdown();
    // Success is left out because requestStudioAutoGeneration has already called onFinished before
    // it comes here.
    if (status != AutoGenerateStudioDialogStatus::success && onFinished_)
        onFinished_();
    if (outcome_)
        *outcome_ = AutoGenerateStudioDialogResult{status, std::move(result)};
    closeModalDialog(this);
}

QCoro::Task<std::optional<AutoGenerateStudioDialogResult>>
showAutoGenerateStudioDialog(QWidget* context, StudioMakers makers,
                             std::function<void(const AIStudio&)> onStudioCreated, std::function<void()> onFinished)
{
    // Shared by the dialog, which writes it, and this coroutine, which reads it, so the value is
    // still there when the dialog is not. It stays empty if the dialog goes away without a call to
    // leave, and the caller then gets nullopt.
    auto outcome = std::make_shared<std::optional<AutoGenerateStudioDialogResult>>();
    auto* dialog = new AutoGenerateStudioDialog(std::move(makers), std::move(onStudioCreated), std::move(onFinished),
                                                outcome);
    co_await showModalDialog(dialog, context, nullptr, ModalDismissal::byOwnerOnly);
    // Read from the shared holder and not from `dialog`, which may no longer exist after the wait.
    std::optional<AutoGenerateStudioDialogResult> shown = *outcome;
    co_return shown;
}

} // namespace mofan
