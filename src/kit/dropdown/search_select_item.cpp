/*
 * Builds one clickable result row from an item, the typed text and a selected flag, all fixed at
 * construction; a change of any of them takes a new row. The label and check mark are child
 * widgets, while the tint and hover highlight are painted behind them. Theme changes arrive as
 * palette changes and go through applyTheme.
 */
#include "kit/dropdown/search_select_item.h"

#include "kit/icons/svg_icon.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"
#include "kit/theme/with_opacity.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>

namespace mofan {

namespace {
constexpr int kSearchSelectItemHorizontalPadding = spaceStep::kMd;
constexpr double kFontSize = typeStep::kBody;
constexpr int kBoldWeight = 700;
constexpr int kRegularWeight = 400;
constexpr int kCheckSize = 16;
constexpr int kCheckGap = spaceStep::kSm;
constexpr double kSelectedOpacity = 0.1;
const QString kCheckIcon = QStringLiteral("assets/icons/24x/check");
} // namespace

bool SearchSelectItem::matches(const QString& label, const QString& query)
{
    // QString::contains finds an empty string in every label, so without the first test an empty
    // query would make all rows bold.
    return !query.isEmpty() && label.contains(query, Qt::CaseInsensitive);
}

SearchSelectItem::SearchSelectItem(DropdownItemModel item, const QString& query, bool selected,
                                   std::function<void()> onTap, QWidget* parent)
    : QAbstractButton(parent), item_(std::move(item)), bold_(matches(item_.label, query) || selected),
      selected_(selected)
{
    setFixedHeight(kHeight);
    setCursor(Qt::PointingHandCursor);
    // Makes Qt repaint the row when the pointer enters or leaves, which paintEvent needs to draw
    // or drop the highlight.
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::NoFocus); // the search box keeps the focus
    connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] {
        if (onTap)
            onTap();
    });
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kSearchSelectItemHorizontalPadding, 0, kSearchSelectItemHorizontalPadding, 0);
    row->setSpacing(kCheckGap);
    label_ = new GeneralText({.text = item_.label,
                              .fontSize = kFontSize,
                              .fontWeight = bold_ ? kBoldWeight : kRegularWeight,
                              .maxLines = 1,
                              .overflow = GeneralText::Overflow::ellipsis});
    // Lets presses on the text reach the row's button underneath.
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(label_, 1, Qt::AlignVCenter);
    if (selected_) {
        check_ = new SvgIcon(kCheckIcon, QSize(kCheckSize, kCheckSize));
        row->addWidget(check_, 0, Qt::AlignVCenter);
    }
    applyTheme();
}

bool SearchSelectItem::showsCheckMark() const
{
    return check_ != nullptr;
}

void SearchSelectItem::applyTheme()
{
    // The icon keeps the colour it was given, so it must be set again for a new theme; the
    // backgrounds read the theme at each paint and need only update().
    if (check_)
        check_->setColor(themeOf(this).colorScheme().primary);
    update();
}

void SearchSelectItem::paintEvent(QPaintEvent*)
{
    const AppTheme& theme = themeOf(this);
    QPainter p(this);
    if (selected_)
        p.fillRect(rect(), withOpacity(theme.colorScheme().primary, kSelectedOpacity));
    // Painted after the tint, so a selected row under the pointer shows both.
    if (underMouse())
        p.fillRect(rect(), theme.fixedColors.hoverHighlight);
}

void SearchSelectItem::changeEvent(QEvent* event)
{
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        applyTheme();
}

} // namespace mofan
