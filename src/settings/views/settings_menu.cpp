/*
 * Builds one button for each row of kItems and marks the one whose page equals current_. The mark
 * has two parts: applyTheme() colours icon and label, and paintEvent() fills the background behind
 * the button. A tap just calls onSelect and leaves current_ alone, so the owner has to answer with
 * setCurrent() for the mark to move. The entries are created once in the constructor, in the order
 * of kItems, and later code relies on that order.
 */
#include "settings/views/settings_menu.h"

#include "kit/i18n/localization.h"
#include "kit/icons/svg_icon.h"
#include "kit/menu/icon_text_button.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/app_theme_colors.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace mofan {

namespace {

constexpr int kIconSize = 16;
constexpr double kLabelSize = typeStep::kBody;
constexpr int kLabelWeight = 600;
constexpr int kLabelMaxLines = 2;
constexpr int kEntryGap = spaceStep::kSmMd;
constexpr double kEntryRadius = 5;
constexpr QMargins kEntryPadding(spaceStep::kSm, spaceStep::kSm, spaceStep::kSm, spaceStep::kSm);

// The label is kept as a translation key, not as text, so that it can be looked up again when the
// language changes.
struct MenuItem {
    SettingsPage page;
    const char* labelKey;
    const char* icon;
};

// The row order is the order on screen. A row's index is also the index of its entry in entries_,
// so rows must not be skipped when the buttons are built.
constexpr MenuItem kItems[] = {
    {SettingsPage::appearance, "settings.menu.appearance", "assets/icons/16x/appearance.svg"},
    {SettingsPage::files, "settings.menu.files", "assets/icons/16x/folder.svg"},
    {SettingsPage::user, "settings.menu.user", "assets/icons/16x/user.svg"},
    {SettingsPage::upgrade, "settings.menu.upgrades", "assets/icons/16x/upgrade.svg"},
    // Not in the design's four, but without an entry these pages could not be reached.
    {SettingsPage::notifications, "settings.menu.notifications", "assets/icons/16x/bell.svg"},
    {SettingsPage::shortcuts, "settings.menu.shortcuts", "assets/icons/16x/keyboard.svg"},
};

} // namespace

SettingsMenu::SettingsMenu(SettingsPage current, std::function<void(SettingsPage)> onSelect, QWidget* parent)
    : QWidget(parent), current_(current)
{
    setFixedWidth(kWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kEntryGap);
    for (const MenuItem& item : kItems) {
        auto* icon = new SvgIcon(QString::fromLatin1(item.icon), QSize(kIconSize, kIconSize));
        auto* label = new GeneralText({.text = i18n(item.labelKey),
                                       .fontSize = kLabelSize,
                                       .fontWeight = kLabelWeight,
                                       .maxLines = kLabelMaxLines,
                                       .overflow = GeneralText::Overflow::ellipsis});
        // The lambda takes its own copies of the page and the callback, since it runs long after
        // the constructor has returned.
        const SettingsPage page = item.page;
        auto* button = new IconTextButton({.text = label,
                                           .onTap = [onSelect, page] {
                                               if (onSelect)
                                                   onSelect(page);
                                           },
                                           .margin = kEntryPadding,
                                           .leftIcon = icon,
                                           .radius = kEntryRadius},
                                          this);
        button->setObjectName(QStringLiteral("settingsMenu.") + enumName(page));
        column->addWidget(button);
        // The entry keeps plain pointers for recolouring and relabelling; the button is a child of
        // this menu and goes with it.
        entries_.push_back({page, button, icon, label});
    }
    column->addStretch(1);
    // Must follow the loop, because it colours what is already in entries_.
    applyTheme();
}

void SettingsMenu::setCurrent(SettingsPage page)
{
    if (current_ == page)
        return;
    current_ = page;
    applyTheme();
    // applyTheme() touches just icons and labels. The background belongs to this widget's own
    // painting, so it needs a repaint to leave the old entry and reach the new one.
    update();
}

QList<SettingsPage> SettingsMenu::pages() const
{
    QList<SettingsPage> out;
    for (const Entry& entry : entries_)
        out << entry.page;
    return out;
}

// The returned pointer stays valid for the menu's lifetime, as entries_ grows in the constructor
// and nowhere else. A page without a row gives null, which the callers check.
const SettingsMenu::Entry* SettingsMenu::find(SettingsPage page) const
{
    for (const Entry& entry : entries_)
        if (entry.page == page)
            return &entry;
    return nullptr;
}

QWidget* SettingsMenu::entry(SettingsPage page) const
{
    const Entry* found = find(page);
    return found ? found->button : nullptr;
}

QString SettingsMenu::label(SettingsPage page) const
{
    const Entry* found = find(page);
    return found ? found->label->text() : QString();
}

bool SettingsMenu::isHighlighted(SettingsPage page) const
{
    const Entry* found = find(page);
    // Compares the label's actual colour instead of current_, so it tells what applyTheme() has
    // really put on screen.
    return found && found->label->textColor() == themeOf(this).colorScheme().primary;
}

void SettingsMenu::paintEvent(QPaintEvent*)
{
    // The current entry on grey (its text is in the primary colour, which a
    // tint of the primary colour would swallow in dark mode).
    const Entry* current = find(current_);
    // A current page that has no entry is allowed; then nothing is marked.
    if (!current)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The button is a direct child, so its geometry is already in this widget's coordinates.
    // Children paint after their parent, which puts the fill behind icon and label.
    path.addRoundedRect(QRectF(current->button->geometry()), kEntryRadius, kEntryRadius);
    p.fillPath(path, themeOf(this).appColors.hoverBG3);
}

void SettingsMenu::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Colours are set explicitly and do not follow the palette by themselves. For a new language,
    // entry i takes its key from row i of kItems: entry 1, for instance, reads settings.menu.files
    // again.
    if (event->type() == QEvent::PaletteChange)
        applyTheme();
    else if (event->type() == QEvent::LanguageChange)
        for (std::size_t i = 0; i < entries_.size(); ++i)
            entries_[i].label->setText(i18n(kItems[i].labelKey));
}

void SettingsMenu::applyTheme()
{
    const ColorScheme scheme = themeOf(this).colorScheme();
    for (const Entry& entry : entries_) {
        const QColor color = entry.page == current_ ? scheme.primary : scheme.onBackground;
        entry.icon->setColor(color);
        entry.label->setColor(color);
    }
}

} // namespace mofan
