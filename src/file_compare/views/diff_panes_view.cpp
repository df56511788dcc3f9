/*
 * Lays out two panes of compared lines, each a header band, a hairline and a scrolling row list,
 * and keeps their scroll bars in step. Both row lists point into one shared result, so replacing
 * the inputs swaps the result and then hands each list its own table. A move of either bar goes
 * through follow(), where a flag stops the answering move from coming back. Colours are looked up
 * from the theme at paint time, except those the header pushes into its child widgets, which it
 * sets again on a palette change.
 */
#include "file_compare/views/diff_panes_view.h"

#include "file_compare/views/diff_colors.h"
#include "file_compare/views/diff_row_list.h"
#include "file_compare/views/file_compare_box.h"
#include "file_compare/views/file_helpers.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/palettes/file_compare_palette.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/with_opacity.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>

namespace mofan {

namespace {

constexpr int kDiffHeaderPaddingX = spaceStep::kXl;   // 24
constexpr int kDiffHeaderPaddingY = spaceStep::kMd;   // 12
constexpr int kDiffHeaderIconGap = spaceStep::kLg;    // 16
constexpr int kDiffHeaderIconPadding = 10;            // around the 20 px icon
constexpr int kDiffHeaderIconSize = 20;
constexpr int kDiffHeaderIconRadius = 14;
constexpr int kDiffHeaderBadgePaddingX = spaceStep::kMd; // 12
constexpr int kDiffHeaderBadgePaddingY = 6;
constexpr int kDiffHeaderBadgeRadius = 20;
// Offsets this close are side by side already.
constexpr int kDiffFollowTolerancePx = 1;

// The icon the header shows: the compared files are markdown texts.
const QString kDiffPaneLanguage = QStringLiteral("markdown");

} // namespace

// Delegates with the caption and badge of the comparison view, so both constructors build the same
// band.
DiffPaneHeader::DiffPaneHeader(QString name, QWidget* parent)
    : DiffPaneHeader(std::move(name), QStringLiteral("对比视图"), QStringLiteral("对比"), parent)
{
}

// Builds a row of icon tile, name over caption, and badge. No colours are set while the children
// are made; restyle() at the end supplies them all.
DiffPaneHeader::DiffPaneHeader(QString name, QString caption, QString badge, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(kDiffHeaderPaddingX, kDiffHeaderPaddingY, kDiffHeaderPaddingX,
                               kDiffHeaderPaddingY + 1); // the bottom border
    layout->setSpacing(kDiffHeaderIconGap);

    iconTile_ = new FileCompareBox(this);
    auto* tileLayout = new QVBoxLayout(iconTile_);
    tileLayout->setContentsMargins(kDiffHeaderIconPadding, kDiffHeaderIconPadding, kDiffHeaderIconPadding,
                                   kDiffHeaderIconPadding);
    icon_ = materialIcon(fileIconForLanguage(kDiffPaneLanguage), kDiffHeaderIconSize, {}, iconTile_);
    tileLayout->addWidget(icon_);
    layout->addWidget(iconTile_, 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    name_ = new GeneralText(GeneralText::Params {.text = std::move(name), .fontSize = 16, .fontWeight = 600,
                                                 .maxLines = 2, .overflow = GeneralText::Overflow::ellipsis},
                            this);
    caption_ = new GeneralText(GeneralText::Params {.text = std::move(caption), .fontSize = 11,
                                                    .fontWeight = 500},
                               this);
    texts->addWidget(name_);
    texts->addWidget(caption_);
    // The stretch of 1 gives the texts all the spare width, which keeps the badge at the right
    // edge.
    layout->addLayout(texts, 1);

    badge_ = new FileCompareBox(this);
    auto* badgeLayout = new QHBoxLayout(badge_);
    badgeLayout->setContentsMargins(kDiffHeaderBadgePaddingX, kDiffHeaderBadgePaddingY, kDiffHeaderBadgePaddingX,
                                    kDiffHeaderBadgePaddingY);
    badgeLabel_ = new QLabel(std::move(badge), badge_);
    QFont badgeFont = badgeLabel_->font();
    badgeFont.setPixelSize(10);
    badgeFont.setWeight(QFont::DemiBold);
    badgeFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.3);
    badgeLabel_->setFont(badgeFont);
    badgeLayout->addWidget(badgeLabel_);
    layout->addWidget(badge_, 0, Qt::AlignVCenter);
    // Must come last: restyle() dereferences the tile, icon, texts and badge without null checks.
    restyle();
}

void DiffPaneHeader::setName(const QString& name)
{
    name_->setText(name);
}

// Read back from the child widget, as are the caption and the badge, so there is no second copy to
// keep in step with setName().
QString DiffPaneHeader::name() const
{
    return name_->text();
}

QString DiffPaneHeader::caption() const
{
    return caption_->text();
}

QString DiffPaneHeader::badge() const
{
    return badgeLabel_->text();
}

// Pushes the current theme's colours into the children, which hold on to what they were last
// given. It runs once from the constructor and again on each palette change.
void DiffPaneHeader::restyle()
{
    const DiffColors colors = DiffColors::of(this);
    iconTile_->setLook({.fill = withOpacity(colors.paleAccent, 0.15), .border = withOpacity(colors.accent, 0.2),
                        .borderWidth = 1, .radius = kDiffHeaderIconRadius});
    icon_->setColor(colors.accent);
    name_->setColor(FileComparePalette::of(this).primaryText);
    caption_->setColor(withOpacity(colors.captionText, 0.7));
    badge_->setLook({.fill = withOpacity(colors.paleAccent, 0.2), .border = withOpacity(colors.accent, 0.3),
                     .borderWidth = 1, .radius = kDiffHeaderBadgeRadius});
    // Starts from the label's own palette so that only the text colour changes. It is set on the
    // label and not on the header, so it does not send the header another PaletteChange.
    QPalette palette = badgeLabel_->palette();
    palette.setColor(QPalette::WindowText, colors.accent);
    badgeLabel_->setPalette(palette);
    // The band's fill and bottom line belong to no child; paintEvent() draws them, so they need a
    // repaint of their own.
    update();
}

void DiffPaneHeader::paintEvent(QPaintEvent*)
{
    const DiffColors colors = DiffColors::of(this);
    QPainter painter(this);
    painter.fillRect(rect(), colors.headerFill);
    // The last pixel row, for which the layout's bottom margin leaves one extra pixel.
    painter.fillRect(QRect(0, height() - 1, width(), 1), withOpacity(colors.divider, 0.2));
}

void DiffPaneHeader::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        restyle();
}

// Only the thickness is fixed; the layout stretches the line along its other direction.
DiffDividerLine::DiffDividerLine(Qt::Orientation orientation, double opacity, QWidget* parent)
    : QWidget(parent)
    , opacity_(opacity)
{
    if (orientation == Qt::Horizontal)
        setFixedHeight(1);
    else
        setFixedWidth(1);
}

void DiffDividerLine::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The colour is looked up at each paint, so the line has no stored colour to refresh when the
    // theme changes.
    painter.fillRect(rect(), withOpacity(DiffColors::of(this).divider, opacity_));
}

// Builds both panes with equal stretch, so they share the width evenly on either side of the
// divider, then links their scroll bars.
DiffPanesView::DiffPanesView(std::shared_ptr<const LineDiffResult> result, QString leftName, QString rightName,
                             QWidget* parent)
    : QWidget(parent)
    , result_(std::move(result))
{
    // The panes take addresses inside the result, so a null one is replaced by a default-made
    // result before they are built.
    if (!result_)
        result_ = std::make_shared<const LineDiffResult>();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // Builds one pane and hands its header and row list back through the two pointer references,
    // so the same code fills the left and the right members.
    const auto makePane = [this](const QString& name, const DiffLineTable& table, DiffPaneHeader*& header,
                                 DiffRowList*& rows) {
        auto* pane = new QWidget(this);
        auto* column = new QVBoxLayout(pane);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        header = new DiffPaneHeader(name, pane);
        column->addWidget(header);
        column->addWidget(new DiffDividerLine(Qt::Horizontal, 0.3, pane));
        // This shared pointer points at one table but shares ownership of the whole result, so the
        // table lives as long as the list holds it, even after result_ is replaced.
        rows = new DiffRowList(std::shared_ptr<const DiffLineTable>(result_, &table), pane);
        column->addWidget(rows, 1);
        return pane;
    };
    row->addWidget(makePane(leftName, result_->leftLines, leftHeader_, leftRows_), 1);
    paneDivider_ = new DiffDividerLine(Qt::Vertical, 0.4, this);
    row->addWidget(paneDivider_);
    row->addWidget(makePane(rightName, result_->rightLines, rightHeader_, rightRows_), 1);

    // Linked only now because each connection captures both bars, and so needs both row lists to
    // exist.
    QScrollBar* left = leftRows_->verticalScrollBar();
    QScrollBar* right = rightRows_->verticalScrollBar();
    connect(left, &QScrollBar::valueChanged, this, [this, left, right] { follow(left, right); });
    connect(right, &QScrollBar::valueChanged, this, [this, left, right] { follow(right, left); });
}

// Replaces texts and tables in the existing widgets, so the scroll bar connections stay valid. A
// null result becomes a default-made one, as in the constructor.
void DiffPanesView::setInputs(std::shared_ptr<const LineDiffResult> result, QString leftName, QString rightName)
{
    result_ = result ? std::move(result) : std::make_shared<const LineDiffResult>();
    leftHeader_->setName(leftName);
    rightHeader_->setName(rightName);
    // Until this call the left list still shares ownership of the previous result, so reassigning
    // result_ above leaves it no dangling table. The same holds for the right list.
    leftRows_->setTable(std::shared_ptr<const DiffLineTable>(result_, &result_->leftLines));
    rightRows_->setTable(std::shared_ptr<const DiffLineTable>(result_, &result_->rightLines));
}

void DiffPanesView::follow(QScrollBar* leader, QScrollBar* follower)
{
    // The follower's own notification comes back here while it jumps; it must
    // not move the leader again, also when the follower could not reach the
    // offset because its rows end sooner.
    if (following_)
        return;
    // With the leader at 501 and the follower at 500 nothing moves; at 502 the follower jumps to
    // 502.
    if (std::abs(follower->value() - leader->value()) <= kDiffFollowTolerancePx)
        return;
    // Set around setValue() because the follower's valueChanged arrives inside that call. With the
    // leader at 500 and a follower that ends at 300, the follower stops at 300 and the nested call
    // returns here, so the leader stays at 500.
    following_ = true;
    follower->setValue(leader->value());
    following_ = false;
}

// A flat card colour in the light theme, a diagonal gradient in the dark one.
void DiffPanesView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const AppTheme& theme = themeOf(this);
    const FileComparePalette colors = FileComparePalette::of(theme);
    if (!theme.isDark()) {
        painter.fillRect(rect(), colors.cardSurface);
        return;
    }
    // The dark page's greys, darkest at the top left.
    QLinearGradient gradient(rect().topLeft(), rect().bottomRight());
    gradient.setColorAt(0.0, colors.pageBottom);
    gradient.setColorAt(0.3, colors.cardSurface);
    gradient.setColorAt(0.7, colors.pageTop);
    gradient.setColorAt(1.0, colors.mutedFill);
    painter.fillRect(rect(), gradient);
}

// A repaint is enough, since paintEvent() reads the theme afresh and this view stores no colours.
void DiffPanesView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        update();
}

} // namespace mofan
