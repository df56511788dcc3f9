/*
 * Builds a button that opens a list of languages in a popover and reports the language tapped. The
 * list is made anew at each opening, from the names given at construction and the stored language
 * asked for at that moment. A tap runs from the row through the selector to the caller's callback,
 * together with the popover's handle; the selector itself neither stores the choice nor changes
 * its label. The caller does that, through its own state and setLabel().
 */
#include "editor/code/code_language_menu.h"

#include "editor/code/code_block.h"
#include "kit/icons/svg_icon.h"
#include "kit/menu/text_action_button.h"
#include "kit/popover/anchored_popover.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

namespace mofan {

namespace {

constexpr double kCodeLanguageButtonFontSize = 13;
constexpr QMargins kCodeLanguageRowPadding(spaceStep::kSm, 0, spaceStep::kSm, 0);
constexpr QMargins kCodeLanguageListPadding(spaceStep::kXsSm, spaceStep::kXsSm, spaceStep::kXsSm, spaceStep::kXsSm);
constexpr int kCodeLanguageHoverAlpha = 127; // the hover colour at half strength
constexpr qreal kCodeLanguageRowRadius = spaceStep::kXs;

} // namespace

// The label and the check mark let mouse events through, so that hovering and clicking anywhere on
// the row reach the row itself. The label takes the spare width, which puts the mark at the right
// edge.
CodeLanguageRow::CodeLanguageRow(const QString& language, bool checked, std::function<void()> onTap, QWidget* parent)
    : TapArea(std::move(onTap), parent), language_(language)
{
    setObjectName(QStringLiteral("codeLanguageRow"));
    setFixedHeight(kHeight);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(kCodeLanguageRowPadding);
    layout->setSpacing(spaceStep::kSm);
    label_ = new GeneralText({.text = capitalizeFirst(language), .fontWeight = kLabelWeight, .maxLines = 1}, this);
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(label_, 1, Qt::AlignVCenter);
    if (checked) {
        check_ = new SvgIcon(QStringLiteral("assets/icons/16x/check.svg"), QSize(kCheckSize, kCheckSize), {}, this);
        check_->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(check_, 0, Qt::AlignVCenter);
    }
}

void CodeLanguageRow::paintEvent(QPaintEvent*)
{
    if (!isHovered())
        return;
    // The colour is looked up at each paint rather than kept, so the row needs no update of its
    // own when the theme changes.
    QColor hover = themeOf(this).colorScheme().secondary;
    hover.setAlpha(kCodeLanguageHoverAlpha);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), kCodeLanguageRowRadius, kCodeLanguageRowRadius);
    painter.fillPath(shape, hover);
}

CodeLanguageSelector::CodeLanguageSelector(QStringList languages, std::function<QString()> stored,
                                           std::function<void(const QString&, PopoverHandle&)> onSelected,
                                           QWidget* parent)
    : QWidget(parent), languages_(std::move(languages)), stored_(std::move(stored)), onSelected_(std::move(onSelected))
{
    setObjectName(QStringLiteral("codeLanguageSelector"));
    // White on the dark box in both appearances.
    button_ = new TextActionButton({.text = QStringLiteral("Auto "),
                                    .textColor = themeOf(this).fixedColors.onFill,
                                    .fontSize = kCodeLanguageButtonFontSize,
                                    .overflow = GeneralText::Overflow::ellipsis,
                                    .padding = kButtonPadding,
                                    .fillColor = Qt::transparent,
                                    .hoverColor = Qt::transparent,
                                    .mainAxisAlignment = Qt::AlignLeft,
                                    .constraints = {.maxWidth = kMaxWidth}});
    button_->setObjectName(QStringLiteral("codeLanguageButton"));
    // The builder is kept by the popover and may be called when the selector is gone; the guarded
    // pointer then reads as null and no list is built.
    QPointer<CodeLanguageSelector> self(this);
    // Minimum and maximum width are equal, which fixes the list at 240, while its height may be
    // anything up to 600. The popover is given the address of handle_, the same handle that a tap
    // passes to the callback.
    popover_ = new AnchoredPopover({.child = button_,
                                    .popupBuilder = [self]() -> QWidget* { return self ? self->buildList() : nullptr; },
                                    .direction = PopoverDirection::rightWithTopAligned,
                                    .triggerActions = PopoverTrigger::click,
                                    // The list fills the width it may take, as a list does.
                                    .constraints = {.minWidth = kMenuMaxSize.width(),
                                                    .maxWidth = kMenuMaxSize.width(),
                                                    .maxHeight = kMenuMaxSize.height()},
                                    .margin = kCodeLanguageListPadding,
                                    .clickHandler = PopoverClickHandler::listener,
                                    .handle = &handle_},
                                   this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(popover_);
}

CodeLanguageSelector::~CodeLanguageSelector()
{
    // Has to happen in the destructor's body: handle_ is still alive here, whereas members are
    // destroyed before QWidget's destructor deletes the child widgets, the popover among them.
    closePopover(handle_);
}

void CodeLanguageSelector::setLabel(const QString& label)
{
    // An unchanged label returns early and so causes no new layout. Otherwise both the button and
    // the selector announce a new size hint, as the width follows the text.
    if (button_->label()->text() == label)
        return;
    button_->label()->setText(label);
    button_->updateGeometry();
    updateGeometry();
}

QSize CodeLanguageSelector::buttonSize() const
{
    // Only the width is really limited: a hint of 130 by 28 gives 100 by 28.
    return button_->sizeHint().boundedTo(QSize(kMaxWidth, QWIDGETSIZE_MAX));
}

QWidget* CodeLanguageSelector::buildList()
{
    auto* list = new QWidget;
    list->setObjectName(QStringLiteral("codeLanguageList"));
    auto* layout = new QVBoxLayout(list);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Asked for at each opening, so the check mark follows a language changed since the last one.
    // Without a callback, or with an empty answer, no row is checked.
    const QString stored = stored_ ? stored_() : QString();
    QPointer<CodeLanguageSelector> self(this);
    for (const QString& language : languages_) {
        layout->addWidget(new CodeLanguageRow(language, !stored.isEmpty() && language == stored, [self, language] {
            if (self && self->onSelected_) {
                // Called through a copy, because the callback may close the popover or lead to the
                // selector's end while it runs, and the member would go with the selector.
                const auto onSelected = self->onSelected_;
                onSelected(language, self->handle_);
            }
        }));
    }
    return list;
}

QList<CodeLanguageRow*> CodeLanguageSelector::rows() const
{
    // There is no panel while the list is closed. The search goes through all levels, since the
    // rows are children of the list widget and not of the panel directly.
    QWidget* panel = popover_->panel();
    return panel ? panel->findChildren<CodeLanguageRow*>() : QList<CodeLanguageRow*>{};
}

} // namespace mofan
