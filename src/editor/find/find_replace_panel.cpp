/*
 * Builds the find and replace rows and connects their fields and buttons to the panel's own
 * DocumentSearchService. Input goes one way, from a field or button into the service; the result
 * comes back through the service's listener, which rewrites the counter, so the handlers do not
 * update it themselves. The replace row exists from the start and is only shown or hidden. Closing
 * is left to the onDismiss callback, and returning the focus after Enter goes through the clock
 * given to the constructor.
 */
#include "editor/find/find_replace_panel.h"

#include "core/clock/clock.h"
#include "kit/focus/focus_node.h"
#include "kit/i18n/localization.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/inputs/find_text_field.h"
#include "kit/menu/tooltip_icon_button.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/app_theme_colors.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

namespace mofan {

namespace {

constexpr qreal kFindPanelRadius = 4;
constexpr int kFindPanelRowGap = spaceStep::kSm;
constexpr int kFindPanelSide = spaceStep::kSm;
constexpr int kFindPanelItemGap = spaceStep::kXs;
constexpr QSize kFindPanelField(150, 30);
// A minimum, so short counter texts of different lengths do not shift the buttons to the right; a
// longer text still widens the label.
constexpr int kFindPanelCounterWidth = 80;
// Also part of the replace row's indent, which must equal the toggle's width plus one gap for the
// two fields to line up.
constexpr int kFindPanelButton = 24;
constexpr int kFindPanelIcon = 16;
constexpr int kFindPanelCounterSize = typeStep::kCaption;

SvgIcon* findPanelIcon(const char* name)
{
    return new SvgIcon(QStringLiteral("assets/icons/16x/%1.svg").arg(QString::fromLatin1(name)),
                       QSize(kFindPanelIcon, kFindPanelIcon));
}

// Without isSelected the button is a plain action; the case button is the one that passes it.
TooltipIconButton* findPanelButton(QWidget* icon, QString tooltip, std::function<void()> onPressed,
                                   std::function<bool()> isSelected = {})
{
    TooltipIconButton::Params params;
    params.width = kFindPanelButton;
    params.icon = icon;
    params.tooltip = std::move(tooltip);
    params.onPressed = std::move(onPressed);
    params.isSelected = std::move(isSelected);
    return new TooltipIconButton(std::move(params));
}

} // namespace

// Uses the shared clock; the other constructor takes a clock from the caller, which then controls
// the refocus timer.
FindReplacePanel::FindReplacePanel(EditorState& state, std::function<void()> onDismiss, QWidget* parent)
    : FindReplacePanel(state, std::move(onDismiss), Clock::instance(), parent)
{
}

FindReplacePanel::FindReplacePanel(EditorState& state, std::function<void()> onDismiss, Clock& clock,
                                   QWidget* parent)
    : QWidget(parent), clock_(clock), search_(state), onDismiss_(std::move(onDismiss))
{
    setObjectName(QStringLiteral("findReplacePanel"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kFindPanelSide, kFindPanelRowGap, kFindPanelSide, kFindPanelRowGap);
    layout->setSpacing(kFindPanelRowGap);
    // The panel takes its size from the layout, so it grows and shrinks with the replace row and
    // cannot be resized by hand.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(buildFindRow());
    replaceRow_ = buildReplaceRow();
    // Must agree with replaceShown_ starting as false: setReplaceShown returns early when the
    // value is unchanged and would not correct a row that was visible at the start.
    replaceRow_->hide();
    layout->addWidget(replaceRow_);
    // Registered after the rows are built, because refreshCounter writes to counter_, which
    // buildFindRow creates. The call below fills in the text before any search has run.
    searchChanges_ = search_.listen([this] { refreshCounter(); });
    refreshCounter();
}

FindReplacePanel::~FindReplacePanel()
{
    // The listener captures this and uses the counter, so it is cancelled before the members and
    // child widgets are destroyed.
    searchChanges_.cancel();
}

QWidget* FindReplacePanel::buildFindRow()
{
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kFindPanelItemGap);

    // The toggle's arrow: right while the replace row is hidden, down while shown.
    auto* arrows = new QWidget;
    auto* arrowLayout = new QHBoxLayout(arrows);
    arrowLayout->setContentsMargins(0, 0, 0, 0);
    // Both arrows stay in the button and setReplaceShown swaps their visibility, so the button
    // itself is not rebuilt.
    toggleHidden_ = findPanelIcon("drop_menu_hide");
    toggleShown_ = findPanelIcon("drop_menu_show");
    arrowLayout->addWidget(toggleHidden_);
    arrowLayout->addWidget(toggleShown_);
    toggleShown_->hide();
    toggle_ = findPanelButton(arrows, QString(), [this] { setReplaceShown(!replaceShown_); });
    layout->addWidget(toggle_);

    FindTextField::Params params;
    params.hint = i18n("findAndReplace.find");
    // Since an empty text is not passed on, the service keeps its old pattern: Enter, previous and
    // next still walk the old matches while the field is empty.
    params.onChanged = [this](const QString& text) {
        // Emptying the field keeps the last result in view.
        if (!text.isEmpty())
            search_.searchDocument(text);
    };
    // The handler reads find_ when Enter is pressed, by which time the assignment below has been
    // made. The match moves first, then the focus is asked back after kRefocusDelayMs.
    params.onSubmitted = [this](const QString&) {
        search_.goToMatch();
        refocusLater(find_->focusNode());
    };
    find_ = new FindTextField(std::move(params));
    find_->setFixedSize(kFindPanelField);
    layout->addWidget(find_);

    counter_ = new QLabel;
    counter_->setObjectName(QStringLiteral("findCounter"));
    counter_->setMinimumWidth(kFindPanelCounterWidth);
    counter_->setAlignment(Qt::AlignCenter);
    QFont counterFont = counter_->font();
    counterFont.setPixelSize(kFindPanelCounterSize);
    counter_->setFont(counterFont);
    layout->addWidget(counter_);

    // The press flips the setting, which searches again and updates the counter through the
    // listener. The refresh comes after that, when isSelected already gives the new value.
    case_ = findPanelButton(
        findPanelIcon("text"), i18n("findAndReplace.caseSensitive"),
        [this] {
            search_.setCaseSensitive(!search_.caseSensitive());
            case_->refresh();
        },
        [this] { return search_.caseSensitive(); });
    layout->addWidget(case_);
    previous_ = findPanelButton(findPanelIcon("arrow_up"), i18n("findAndReplace.previousMatch"),
                                [this] { search_.goToMatch(true); });
    layout->addWidget(previous_);
    next_ = findPanelButton(findPanelIcon("arrow_down"), i18n("findAndReplace.nextMatch"),
                            [this] { search_.goToMatch(); });
    layout->addWidget(next_);
    // The panel does not hide or delete itself; without a callback the button does nothing.
    close_ = findPanelButton(findPanelIcon("close"), i18n("findAndReplace.close"), [this] {
        if (onDismiss_)
            onDismiss_();
    });
    layout->addWidget(close_);
    return row;
}

QWidget* FindReplacePanel::buildReplaceRow()
{
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kFindPanelItemGap);
    // The replace field starts under the find field, past the toggle.
    layout->addSpacing(kFindPanelButton + kFindPanelItemGap);

    // There is no onChanged here: typing a replacement neither searches nor alters the document.
    FindTextField::Params params;
    params.hint = i18n("findAndReplace.replace");
    params.onSubmitted = [this](const QString&) {
        // Enter moves on; replacing is the buttons' work.
        search_.goToMatch();
        refocusLater(replaceText_->focusNode());
    };
    replaceText_ = new FindTextField(std::move(params));
    replaceText_->setFixedSize(kFindPanelField);
    layout->addWidget(replaceText_);
    // The text is read at the moment of the press. The service ignores an empty one, so this
    // button cannot be used to delete a match.
    replace_ = findPanelButton(materialIcon(material::kFindBarReplace, kFindPanelIcon), i18n("findAndReplace.replace"),
                               [this] { search_.replaceCurrentMatch(replaceText_->field()->text()); });
    layout->addWidget(replace_);
    replaceAll_ = findPanelButton(materialIcon(material::kFindBarReplaceAll, kFindPanelIcon),
                                  i18n("findAndReplace.replaceAll"),
                                  [this] { search_.replaceEveryMatch(replaceText_->field()->text()); });
    layout->addWidget(replaceAll_);
    layout->addStretch(1);
    return row;
}

QLineEdit* FindReplacePanel::findField() const
{
    return find_->field();
}

QLineEdit* FindReplacePanel::replaceField() const
{
    return replaceText_->field();
}

FocusNode* FindReplacePanel::findFocus() const
{
    return find_->focusNode();
}

FocusNode* FindReplacePanel::replaceFocus() const
{
    return replaceText_->focusNode();
}

// The two arrows, the row and the flag change together here, so other code should not show or hide
// replaceRow_ directly. The last step fits the panel to its new height at once.
void FindReplacePanel::setReplaceShown(bool shown)
{
    if (shown == replaceShown_)
        return;
    replaceShown_ = shown;
    toggleHidden_->setVisible(!shown);
    toggleShown_->setVisible(shown);
    replaceRow_->setVisible(shown);
    adjustSize();
}

QString FindReplacePanel::counterText() const
{
    // This text also stands before the first search and after replacing every match, since both
    // leave no hits.
    if (search_.matchCount() == 0)
        return i18n("findAndReplace.noResult");
    // The index counts from 0 and the display from 1: index 2 among 12 matches reads "3 of 12".
    return QStringLiteral("%1 of %2").arg(search_.currentIndex() + 1).arg(search_.matchCount());
}

void FindReplacePanel::refreshCounter()
{
    counter_->setText(counterText());
}

void FindReplacePanel::refocusLater(FocusNode* node)
{
    // The field may be destroyed before the timer fires; the guarded pointer is then null and the
    // request is dropped.
    QPointer<FocusNode> target(node);
    refocus_ = clock_.singleShot(kRefocusDelayMs, [target] {
        if (target)
            target->requestFocus();
    });
}

void FindReplacePanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The find field takes the focus the first time the panel is shown; hiding and showing the
    // same panel again leaves the focus where it is.
    if (!focusedOnce_) {
        focusedOnce_ = true;
        find_->focusNode()->requestFocus();
    }
}

void FindReplacePanel::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // paintEvent reads the theme's colours while drawing, so a repaint is enough to pick up a new
    // theme.
    if (event->type() == QEvent::PaletteChange)
        update();
}

void FindReplacePanel::keyPressEvent(QKeyEvent* event)
{
    // The panel lies inside the editor: a key its fields let pass (Enter
    // after moving to the next match) must not reach the document.
    event->accept();
}

void FindReplacePanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The half-pixel inset keeps the one-pixel outline inside the widget: at a width of 200 the
    // path runs from 0.5 to 199.5 and the stroke covers whole pixels.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kFindPanelRadius, kFindPanelRadius);
    painter.fillPath(path, themeOf(this).colorScheme().surface);
    painter.setPen(QPen(themeColorsOf(this).divider, 1));
    painter.drawPath(path);
}

} // namespace mofan
