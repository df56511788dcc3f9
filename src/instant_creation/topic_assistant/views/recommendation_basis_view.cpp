/*
 * Shows what a recommendation is based on as a wrapping row of chips: fixed labels first, then the
 * user's extra requirements, each with a remove mark, and at the end either a button or a small
 * editor for adding one. The requirements live in the controller; the view reads them anew in
 * rebuildChips() and keeps no copy of the list. Adding and removing only call the controller, so a
 * change shows up once refresh() or setLabels() runs. The button and the editor are made once and
 * survive each rebuild, while the chips are replaced.
 */
#include "instant_creation/topic_assistant/views/recommendation_basis_view.h"

#include "instant_creation/topics/state/creation_input_controller.h"

#include "core/clock/clock.h"
#include "kit/buttons/general_button.h"
#include "kit/focus/focus_node.h"
#include "kit/hover/tap_area.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/inputs/app_text_field.h"
#include "kit/inputs/text_controller.h"
#include "kit/layout/wrap_layout.h"
#include "kit/painters/paint_tinted_chip.h"
#include "kit/text/tinted_chip.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPainter>
#include <QResizeEvent>
#include <QWheelEvent>

#include <algorithm>

namespace mofan {

namespace {

constexpr int kBasisChipHeight = 28;
constexpr int kBasisChipPaddingX = spaceStep::kSmMd;
constexpr double kBasisChipRadius = 14;
constexpr int kBasisChipTextSize = typeStep::kBodySmall;
constexpr int kBasisChipCloseSize = 14;
// Lets the layout squeeze a long text down to this width; the rest is reached with the wheel.
constexpr int kBasisTextMinWidth = spaceStep::k2xl;
constexpr int kBasisAddIconSize = 16;
constexpr double kBasisMoreHoverOpacity = 0.2;
constexpr double kBasisMoreRestOpacity = 0.08;

// A chip's text: as wide as it is, or, with less room, cut at the chip's
// edge and scrolled sideways by the wheel.
class BasisChipText : public QWidget {
public:
    explicit BasisChipText(const QString& text, QWidget* parent = nullptr) : QWidget(parent), text_(text)
    {
        setObjectName(QStringLiteral("basisChipText"));
        setAccessibleName(text);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }

    QString text() const { return text_; }
    int offset() const { return offset_; }

    QSize sizeHint() const override
    {
        // Measured with the same font that paintEvent uses; if the two differed, the overflow
        // computed in wheelEvent would be wrong.
        const QFontMetrics metrics(textFont());
        return {metrics.horizontalAdvance(text_) + 1, metrics.height()};
    }
    QSize minimumSizeHint() const override { return {kBasisTextMinWidth, QFontMetrics(textFont()).height()}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setClipRect(rect());
        painter.setFont(textFont());
        painter.setPen(themeOf(this).colors.text);
        // Shifts the left edge by the offset and puts the right edge back where it was. At width
        // 100 and offset 30 the text is drawn from -30 to 100, and the clip hides what lies left
        // of 0.
        painter.drawText(rect().translated(-offset_, 0).adjusted(0, 0, offset_, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         text_);
    }
    void wheelEvent(QWheelEvent* event) override
    {
        const int overflow = sizeHint().width() - width();
        // A text that fits has nothing to scroll, so the event is passed on and the view around it
        // can scroll.
        if (overflow <= 0) {
            event->ignore();
            return;
        }
        const QPoint delta = event->angleDelta();
        // A sideways movement takes precedence; a plain vertical wheel scrolls the text sideways
        // too.
        const int step = delta.x() != 0 ? delta.x() : delta.y();
        // A usual wheel notch is 120, so it moves the text 30 px. With an overflow of 80, turning
        // the wheel down gives the offsets 30, 60 and 80, where the clamp stops it.
        offset_ = std::clamp(offset_ - step / 4, 0, overflow);
        update();
        event->accept();
    }
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        // A wider chip has less to scroll. If the offset was 80 and the overflow shrinks to 30,
        // the offset drops to 30, so no gap opens after the text; once everything fits it returns
        // to 0.
        offset_ = std::clamp(offset_, 0, std::max(0, sizeHint().width() - width()));
    }

private:
    QFont textFont() const
    {
        QFont chip = font();
        chip.setPixelSize(kBasisChipTextSize);
        return chip;
    }

    QString text_;
    int offset_ = 0;
};

// A null closeMark makes a plain label chip. With a mark, the mark becomes the last piece of the
// chip and the object name changes, so the two kinds can be told apart.
TintedChip* basisChip(const QString& text, TapArea* closeMark, QWidget* parent)
{
    QList<QWidget*> pieces{new BasisChipText(text)};
    if (closeMark)
        pieces.append(closeMark);
    auto* chip = new TintedChip(TintedChip::Params{.padding = QMargins(kBasisChipPaddingX, 0, kBasisChipPaddingX, 0),
                                                   .radius = kBasisChipRadius},
                                pieces, parent);
    chip->setObjectName(closeMark ? QStringLiteral("basisRequirementChip") : QStringLiteral("basisLabelChip"));
    chip->setFixedHeight(kBasisChipHeight);
    return chip;
}

// "更多要求": an add mark and the label, tinted more while hovered.
class BasisMoreButton : public TapArea {
public:
    BasisMoreButton(std::function<void()> onTap, QWidget* parent) : TapArea(std::move(onTap), parent)
    {
        setObjectName(QStringLiteral("basisMoreButton"));
        setAccessibleName(RecommendationBasisView::kMoreRequirements);
        setFixedHeight(kBasisChipHeight);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(kBasisChipPaddingX, 0, kBasisChipPaddingX, 0);
        row->setSpacing(spaceStep::kXs);
        add_ = materialIcon(material::kAdd, kBasisAddIconSize, {}, this);
        row->addWidget(add_);
        label_ = new BasisChipText(RecommendationBasisView::kMoreRequirements, this);
        row->addWidget(label_);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const QColor primary = themeOf(this).colors.primary;
        // Set at paint time, so the mark follows the theme together with the chip's tint.
        add_->setColor(primary);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        paintTintedChip(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), primary, kBasisChipRadius,
                        isHovered() ? kBasisMoreHoverOpacity : kBasisMoreRestOpacity, 1);
    }

private:
    SvgIcon* add_ = nullptr;
    BasisChipText* label_ = nullptr;
};

} // namespace

// Collects the choices in a fixed order and leaves out those that are unset or empty, so the
// result may be shorter than the list of choices or empty.
QStringList topicBasisLabels(const CreationInputController& controller)
{
    QStringList labels;
    for (const Nullable<QString>* choice : {&controller.virtualHumanName(), &controller.platformId(),
                                            &controller.domainName(), &controller.subDomainName(),
                                            &controller.trackName()}) {
        if (choice->hasValue() && !(*choice)->isEmpty())
            labels.append(**choice);
    }
    return labels;
}

RecommendationBasisView::RecommendationBasisView(QStringList labels,
                                                 std::shared_ptr<CreationInputController> controller, QWidget* parent)
    : QWidget(parent), labels_(std::move(labels)), controller_(std::move(controller))
{
    setObjectName(QStringLiteral("recommendationBasisView"));
    row_ = new WrapLayout(kItemSpacing, kLineSpacing, this);
    row_->setContentsMargins(0, 0, 0, 0);

    moreButton_ = new BasisMoreButton([this] { startEditing(); }, this);

    editor_ = new QWidget(this);
    editor_->setObjectName(QStringLiteral("basisRequirementEditor"));
    auto* editorRow = new QHBoxLayout(editor_);
    editorRow->setContentsMargins(0, 0, 0, 0);
    editorRow->setSpacing(spaceStep::kXs);
    text_ = new TextController(editor_);
    focus_ = new FocusNode(editor_);
    AppTextField::Params params;
    params.hint = kInputHint;
    params.controller = text_;
    params.focusNode = focus_;
    params.maxLength = kRequirementMaxLength;
    params.showCounter = false;
    // Enter in the field and the check button both end in submit(), so they treat the input alike.
    params.onSubmitted = [this](const QString&) { submit(); };
    input_ = new AppTextField(std::move(params), editor_);
    input_->setObjectName(QStringLiteral("basisRequirementInput"));
    input_->setMaximumWidth(kInputMaxWidth);
    input_->setFixedHeight(kInputHeight);
    editorRow->addWidget(input_, 1);
    GeneralButton::Params check;
    check.size = ButtonSize::small;
    check.type = ButtonType::primary;
    check.icon = materialIcon(material::kCheck, kBasisAddIconSize);
    check.width = kInputHeight;
    check.height = kInputHeight;
    check.onPressed = [this] { submit(); };
    confirm_ = new GeneralButton(std::move(check), editor_);
    confirm_->setObjectName(QStringLiteral("basisConfirmButton"));
    confirm_->setToolTip(kConfirmTooltip);
    editorRow->addWidget(confirm_);
    // The field at its widest, the gap and the square check button, added up.
    editor_->setFixedWidth(kInputMaxWidth + spaceStep::kXs + kInputHeight);

    // Settles which of button and editor is visible before rebuildChips() puts both into the row.
    showEditing(false);
    rebuildChips();
}

RecommendationBasisView::~RecommendationBasisView() = default;

void RecommendationBasisView::setLabels(const QStringList& labels)
{
    labels_ = labels;
    rebuildChips();
}

// The view does not subscribe to the controller, so whoever learns of a changed requirement list
// has to call this.
void RecommendationBasisView::refresh()
{
    rebuildChips();
}

void RecommendationBasisView::rebuildChips()
{
    // Deletes only the layout items. The button and the editor are widgets of the view and go back
    // into the row below.
    while (QLayoutItem* item = row_->takeAt(0))
        delete item;
    // The chips are deleted later rather than at once, because a tap on a remove mark changes the
    // controller and may lead back here while that mark's handler is still running.
    for (const QPointer<QWidget>& chip : chips_) {
        if (chip) {
            chip->hide();
            chip->deleteLater();
        }
    }
    chips_.clear();
    // Shows the chip explicitly, since a child made after its parent became visible stays hidden
    // otherwise, and records it for the next rebuild.
    const auto place = [this](QWidget* chip) {
        // The row gives a chip at most its own width; a longer text scrolls.
        chip->show();
        chips_.append(chip);
        row_->addWidget(chip);
    };
    for (const QString& label : labels_)
        place(basisChip(label, nullptr, this));
    const QStringList requirements = controller_->extraRequirements();
    for (qsizetype i = 0; i < requirements.size(); ++i) {
        auto* close = new TapArea({}, this);
        close->setObjectName(QStringLiteral("basisRemoveMark"));
        // removeMark() finds the mark by this name, so it has to be the exact requirement text.
        close->setAccessibleName(requirements[i]);
        close->setFixedSize(kBasisChipCloseSize, kBasisChipCloseSize);
        auto* closeLayout = new QHBoxLayout(close);
        closeLayout->setContentsMargins(0, 0, 0, 0);
        closeLayout->addWidget(materialIcon(material::kClose, kBasisChipCloseSize, {}, close));
        // Removed by its text: the list may have changed since the chip was made.
        close->setOnTap([controller = controller_, text = requirements[i]] {
            // If the text is no longer in the list, indexOf gives -1 and the tap does nothing.
            const qsizetype at = controller->extraRequirements().indexOf(text);
            if (at >= 0)
                controller->removeExtraRequirement(at);
        });
        place(basisChip(requirements[i], close, this));
    }
    // Both are added last, so they follow the chips whatever their number; showEditing() decides
    // which one is seen.
    row_->addWidget(moreButton_);
    row_->addWidget(editor_);
    updateGeometry();
}

// The one place that switches modes: it keeps editing_ and the two widgets in step, with one of
// them shown at a time.
void RecommendationBasisView::showEditing(bool editing)
{
    editing_ = editing;
    moreButton_->setVisible(!editing_);
    editor_->setVisible(editing_);
    updateGeometry();
}

void RecommendationBasisView::startEditing()
{
    showEditing(true);
    QPointer<RecommendationBasisView> self(this);
    // Focus is requested after a short delay. By then the view may be gone or the editor closed
    // again, so the callback checks both before it touches focus_.
    focusTimer_ = Clock::instance().singleShot(kFocusDelayMs, [self] {
        if (self && self->editing_)
            self->focus_->requestFocus();
    });
}

void RecommendationBasisView::submit()
{
    // Taken before the field is cleared. Input of spaces alone trims to an empty text, which
    // closes the editor and adds nothing.
    const QString requirement = text_->text().trimmed();
    text_->clear();
    showEditing(false);
    // Last: the controller tells the assistant, which may rebuild around us.
    if (!requirement.isEmpty())
        controller_->addExtraRequirement(requirement);
}

// Follows the order in which the chips were placed, labels before requirements, and passes over
// chips that no longer exist.
QStringList RecommendationBasisView::chipTexts() const
{
    QStringList texts;
    for (const QPointer<QWidget>& chip : chips_) {
        if (!chip)
            continue;
        if (auto* text = chip->findChild<BasisChipText*>())
            texts.append(text->text());
    }
    return texts;
}

// Label chips have no mark, so a text that is only a label gives null, as does an unknown one. The
// mark lasts only until the next rebuild.
TapArea* RecommendationBasisView::removeMark(const QString& requirement) const
{
    for (const QPointer<QWidget>& chip : chips_) {
        if (!chip)
            continue;
        for (TapArea* mark : chip->findChildren<TapArea*>(QStringLiteral("basisRemoveMark")))
            if (mark->accessibleName() == requirement)
                return mark;
    }
    return nullptr;
}

} // namespace mofan
