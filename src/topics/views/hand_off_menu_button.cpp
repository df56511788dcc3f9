/*
 * Fills a general button with a label and an arrow, and opens the hand-off menu below itself when
 * clicked. The menu's choice goes straight to handOffHotTopic with the button's title. Colours
 * come from the theme and are set again on each palette change.
 */
#include "topics/views/hand_off_menu_button.h"

#include "topics/views/hand_off_hot_topic.h"
#include "topics/views/hand_off_menu.h"

#include "kit/icons/svg_icon.h"
#include "kit/overlay/anchored_panel_entry.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"

#include <QEvent>
#include <QHBoxLayout>

namespace mofan {

namespace {
constexpr int kHandOffMenuButtonHeight = 32;
constexpr double kHandOffMenuButtonLabelFontSize = typeStep::kBodySmall;
constexpr int kLabelWeight = 500;
constexpr int kArrowSize = 16;
constexpr int kArrowGap = spaceStep::k2xs;
// Measured from the button's top-left corner: at 24 of the button's 32 px height, the menu
// overlaps its lower 8 px.
constexpr QPoint kMenuOffset(0, 24);
constexpr int kMenuEntryHeight = 40;
} // namespace

HandOffMenuButton::HandOffMenuButton(const QString& topicTitle, QWidget* parent)
    : GeneralButton(
          [] {
              Params p;
              p.size = ButtonSize::small;
              p.type = ButtonType::outline;
              p.height = kHandOffMenuButtonHeight;
              // The base class needs its label before this class's members exist, so it gets an
              // empty widget here, which the constructor body then fills with the text and the
              // arrow.
              p.label = new QWidget;
              return p;
          }(),
          parent),
      topicTitle_(topicTitle)
{
    setObjectName(QStringLiteral("handOffMenuButton"));
    QWidget* face = params().label;
    auto* row = new QHBoxLayout(face);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kArrowGap);
    text_ = new GeneralText({.text = QStringLiteral("AI 创作"),
                             .fontSize = kHandOffMenuButtonLabelFontSize,
                             .fontWeight = kLabelWeight,
                             .maxLines = 1});
    row->addWidget(text_);
    arrow_ = new SvgIcon(QStringLiteral("assets/icons/24x/expand_more.svg"), QSize(kArrowSize, kArrowSize));
    row->addWidget(arrow_);
    connect(this, &QAbstractButton::clicked, this, [this] { openMenu(); });
    // Needs text_ and arrow_, so it comes after both are created.
    recolor();
}

void HandOffMenuButton::openMenu()
{
    // The QPointer clears itself when the entry is destroyed, so a later click can open a new menu
    // while a click during an open one does nothing.
    if (menu_)
        return;
    // The callback takes its own copy of the title, so it does not depend on this button still
    // existing when a row is chosen.
    const QString title = topicTitle_;
    menu_ = showHandOffMenu(this, {kMenuOffset, kMenuEntryHeight, false},
                            [title](CreationHandOffTarget target) { handOffHotTopic(target, title); });
}

void HandOffMenuButton::recolor()
{
    const QColor color = themeOf(this).colors.main1;
    text_->setColor(color);
    arrow_->setColor(color);
}

void HandOffMenuButton::changeEvent(QEvent* event)
{
    // The base class handles the event first; the label's and arrow's colours are then set on top
    // of whatever it changed.
    GeneralButton::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        recolor();
}

} // namespace mofan
