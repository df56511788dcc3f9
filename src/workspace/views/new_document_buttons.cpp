/*
 * Draws a two-part control: a plus button that starts a document at once and an arrow button that
 * opens a menu of document kinds. build makes the two buttons for a wide or a narrow layout and
 * runs again when a resize crosses kWideFrom, while place sets their geometry. Both routes end in
 * create, which calls the supplied open_ or falls back to openNewDocument. The open menu is
 * tracked in menuEntry_, and closeMenu is the one place that removes it: before reopening, after a
 * choice, on dismissal and on destruction.
 */
#include "workspace/views/new_document_buttons.h"

#include "kit/i18n/localization.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/overlay/anchored_panel_entry.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "workspace/views/menu_action_row.h"
#include "workspace/views/open_new_document.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

namespace mofan {

namespace {

constexpr double kBadgeHoverScale = 1.05;
constexpr int kMenuPadding = spaceStep::kXsSm;
constexpr int kNewDocumentButtonsShadowMargin = 8;
constexpr int kNewDocumentButtonsElevationBlur = 16; // elevation 8
constexpr int kMenuSidePadding = spaceStep::kMd;

// Which corners of a button are rounded.
enum Corners { kTop = 1, kBottom = 2, kLeft = 4, kRight = 8 };

// Outlines a rectangle in which a corner is rounded when either side meeting there is named in
// `corners`. kLeft (4), for instance, matches the masks kTop|kLeft (5) and kBottom|kLeft (6), so
// both left corners are round and both right ones stay square. Each curve is quadratic, with the
// sharp corner as its control point.
QPainterPath roundedPath(const QRectF& r, int corners, double radius)
{
    // Limited to half the shorter side so that two curves on one edge cannot overlap: a radius of
    // 8 on a 20 by 10 rectangle becomes 5.
    const double rad = std::min(radius, std::min(r.width(), r.height()) / 2);
    const bool tl = corners & (kTop | kLeft), tr = corners & (kTop | kRight);
    const bool bl = corners & (kBottom | kLeft), br = corners & (kBottom | kRight);
    QPainterPath path;
    path.moveTo(r.left() + (tl ? rad : 0), r.top());
    path.lineTo(r.right() - (tr ? rad : 0), r.top());
    if (tr)
        path.quadTo(r.topRight(), QPointF(r.right(), r.top() + rad));
    path.lineTo(r.right(), r.bottom() - (br ? rad : 0));
    if (br)
        path.quadTo(r.bottomRight(), QPointF(r.right() - rad, r.bottom()));
    path.lineTo(r.left() + (bl ? rad : 0), r.bottom());
    if (bl)
        path.quadTo(r.bottomLeft(), QPointF(r.left(), r.bottom() - rad));
    path.lineTo(r.left(), r.top() + (tl ? rad : 0));
    if (tl)
        path.quadTo(r.topLeft(), QPointF(r.left() + rad, r.top()));
    path.closeSubpath();
    return path;
}

// A button of the control: rounded on the given sides, another background
// under the pointer.
class ShapedButton : public QAbstractButton {
public:
    explicit ShapedButton(int corners) : corners_(corners)
    {
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
    }
    bool hovered() const { return hovered_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const AppTheme& theme = themeOf(this);
        const QPainterPath shape = roundedPath(QRectF(rect()), corners_, NewDocumentButtons::kRadius);
        p.fillPath(shape, theme.fixedColors.newDocumentFill);
        // The hover colour is painted over the base fill, not in place of it.
        if (hovered_)
            p.fillPath(shape, theme.fixedColors.navHovered);
    }
    void enterEvent(QEnterEvent* event) override
    {
        hovered_ = true;
        hoverChanged();
        QAbstractButton::enterEvent(event);
    }
    void leaveEvent(QEvent* event) override
    {
        hovered_ = false;
        hoverChanged();
        QAbstractButton::leaveEvent(event);
    }
    // Runs after hovered_ has changed, so an override can read hovered(). It must also call this
    // version, which asks for the repaint.
    virtual void hoverChanged() { update(); }

private:
    int corners_;
    bool hovered_ = false;
};

// The white plus on a circle of the primary colour; it grows a little while
// its button is hovered.
class PlusBadge : public QWidget {
public:
    explicit PlusBadge(int size) : size_(size)
    {
        setFixedSize(size, size);
        // Lets the pointer through to the button beneath, so the badge does not swallow its
        // clicks.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void setGrown(bool grown)
    {
        grown_ = grown;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double scale = grown_ ? kBadgeHoverScale : 1.0;
        const QPointF centre = QRectF(rect()).center();
        // Dividing by the hover scale reserves room for growth inside the fixed size. With size 42
        // the radius is 21 / 1.05 = 20 at rest and 21 when grown, which just fills the widget
        // without being clipped.
        const double radius = size_ / 2.0 * scale / kBadgeHoverScale;
        const AppThemeColors& colors = themeColorsOf(this);
        p.setPen(Qt::NoPen);
        p.setBrush(colors.primary);
        p.drawEllipse(centre, radius, radius);
        // The add glyph on the 24 grid: bars 2 wide and 14 long.
        const double unit = radius * 2 / 24.0;
        p.setBrush(colors.onPrimary);
        // With a radius of 12 one unit is 1 pixel: this bar runs from 7 left to 7 right of the
        // centre and 1 above to 1 below, and the next one is the same bar upright.
        p.drawRect(QRectF(centre.x() - 7 * unit, centre.y() - unit, 14 * unit, 2 * unit));
        p.drawRect(QRectF(centre.x() - unit, centre.y() - 7 * unit, 2 * unit, 14 * unit));
    }

private:
    int size_;
    bool grown_ = false;
};

// Passes its own hover state on to the badge. The pointer does not own the badge: the button's
// layout makes the badge a child of the button, so the two are deleted together.
class BadgeButton : public ShapedButton {
public:
    BadgeButton(int corners, PlusBadge* badge) : ShapedButton(corners), badge_(badge) {}

protected:
    void hoverChanged() override
    {
        ShapedButton::hoverChanged();
        badge_->setGrown(hovered());
    }

private:
    PlusBadge* badge_;
};

// The panel the arrow opens: one MenuActionRow per document kind, each reporting its type string
// through the callback given at construction.
class KindMenu : public QWidget {
public:
    explicit KindMenu(std::function<void(const QString&)> choose) : choose_(std::move(choose))
    {
        setObjectName(QStringLiteral("newDocumentMenu"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, kMenuPadding, 0, kMenuPadding);
        column->setSpacing(0);
        const struct {
            const char* type;
            const char* icon;
            const char* label;
        } kinds[] = {{"article", "assets/icons/24x/image-01.svg", "views.new_article"},
                     {"video", "assets/icons/24x/play-square.svg", "views.new_video"}};
        for (const auto& kind : kinds) {
            const QString type = QString::fromLatin1(kind.type);
            MenuActionRow::Params row;
            row.icon = QString::fromLatin1(kind.icon);
            row.iconSize = NewDocumentButtons::kMenuIconSize;
            row.label = i18n(kind.label);
            row.height = NewDocumentButtons::kMenuRowHeight;
            row.sidePadding = kMenuSidePadding;
            row.gap = NewDocumentButtons::kBadgeGap;
            // Captures `type` by value because the loop's string is gone by the time a row is
            // clicked.
            row.onClick = [this, type] { this->choose(type); };
            auto* widget = new MenuActionRow(std::move(row));
            widget->setObjectName(QStringLiteral("newDocumentKind"));
            column->addWidget(widget);
        }
        auto* shadow = new QGraphicsDropShadowEffect(this);
        shadow->setBlurRadius(kNewDocumentButtonsElevationBlur);
        shadow->setOffset(0, 3);
        shadow->setColor(themeOf(this).colorScheme().shadow);
        setGraphicsEffect(shadow);
    }
    void choose(const QString& type)
    {
        // The callback closes the menu this panel belongs to, so it runs from a local copy, which
        // does not depend on the member staying alive.
        auto choose = choose_;
        choose(type);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        // A 1 pixel pen is centred on its path, so the half-pixel inset makes the border cover
        // whole pixels and keeps it inside the widget: at width 100 the path runs from 0.5 to
        // 99.5.
        path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        p.fillPath(path, themeColorsOf(this).surface);
        p.setPen(QPen(themeColorsOf(this).divider, 1));
        p.drawPath(path);
    }

private:
    std::function<void(const QString&)> choose_;
};

} // namespace

NewDocumentButtons::NewDocumentButtons(Open open, QWidget* parent) : QWidget(parent), open_(std::move(open))
{
    setObjectName(QStringLiteral("newDocumentButtons"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The width may not be the laid-out one yet; resizeEvent switches the layout if this first
    // pick was wrong.
    build(width() >= kWideFrom);
}

NewDocumentButtons::~NewDocumentButtons()
{
    closeMenu();
}

QSize NewDocumentButtons::sizeHint() const
{
    return {kWideFrom, wide_ ? kWideHeight : kNarrowHeight};
}

// Replaces both buttons with those of the requested layout. It returns early when that layout is
// already up; built_ lets the first call through even if wide_ already has the requested value.
void NewDocumentButtons::build(bool wide)
{
    if (built_ && wide == wide_)
        return;
    // Both flags are set before any layout work because setFixedHeight below can trigger a resize
    // event, and the nested build must then find the layout current and return.
    built_ = true;
    wide_ = wide;
    delete newButton_;
    delete arrowButton_;
    QPointer<NewDocumentButtons> self(this);
    // The plus button names no kind: it passes a null type, where a menu row passes "article" or
    // "video".
    const auto create = [self] {
        if (self)
            self->create(Nullable<QString>());
    };
    if (wide) {
        auto* badge = new PlusBadge(kBadgeSize);
        auto* button = new BadgeButton(kLeft, badge);
        auto* row = new QHBoxLayout(button);
        row->setContentsMargins(4, 0, 4, 0);
        row->setSpacing(kBadgeGap);
        row->addWidget(badge);
        auto* label = new QLabel(i18n(QStringLiteral("views.new_article")));
        label->setObjectName(QStringLiteral("newArticleLabel"));
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        QFont font = label->font();
        font.setPixelSize(kLabelSize);
        label->setFont(font);
        row->addWidget(label, 1);
        newButton_ = button;
        arrowButton_ = new ShapedButton(kRight);
    } else {
        auto* badge = new PlusBadge(kBadgeSize);
        auto* button = new BadgeButton(kTop, badge);
        auto* centre = new QHBoxLayout(button);
        centre->setContentsMargins(0, 0, 0, 0);
        centre->addWidget(badge, 0, Qt::AlignCenter);
        newButton_ = button;
        arrowButton_ = new ShapedButton(kBottom);
    }
    // Both layouts use the same object names, so a lookup by name works in either.
    newButton_->setObjectName(QStringLiteral("newDocumentButton"));
    arrowButton_->setObjectName(QStringLiteral("newDocumentArrow"));
    auto* arrowRow = new QHBoxLayout(arrowButton_);
    arrowRow->setContentsMargins(0, 0, 0, 0);
    arrowRow->addWidget(materialIcon(material::kArrowDropDown, 24), 0, Qt::AlignCenter);
    // The parent has to be set before show(), or the button would open as a window of its own. The
    // explicit show() is needed because children added to an already visible widget stay hidden.
    newButton_->setParent(this);
    arrowButton_->setParent(this);
    connect(newButton_, &QAbstractButton::clicked, this, create);
    connect(arrowButton_, &QAbstractButton::clicked, this, [this] { openMenu(); });
    newButton_->show();
    arrowButton_->show();
    setFixedHeight(wide ? kWideHeight : kNarrowHeight);
    // Needed even after setFixedHeight, since an unchanged height brings no resize event to
    // position the new buttons.
    place();
}

// Wide: the arrow keeps its width and the plus button takes the rest between the margins. If the
// margin were 10, the arrow 30 and the control 300 wide, the plus button would span 10 to 260 and
// the arrow 260 to 290. Narrow: both are centred and stacked, the arrow filling the height left
// below the plus.
void NewDocumentButtons::place()
{
    if (wide_) {
        const int inner = std::max(0, width() - 2 * kSideMargin);
        newButton_->setGeometry(kSideMargin, 0, std::max(0, inner - kArrowWidth), kWideHeight);
        arrowButton_->setGeometry(kSideMargin + std::max(0, inner - kArrowWidth), 0, kArrowWidth, kWideHeight);
    } else {
        const int left = (width() - kNarrowButtonWidth) / 2;
        newButton_->setGeometry(left, 0, kNarrowButtonWidth, kPlusHeight);
        arrowButton_->setGeometry(left, kPlusHeight, kNarrowButtonWidth, kNarrowHeight - kPlusHeight);
    }
}

void NewDocumentButtons::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    build(width() >= kWideFrom);
    // build does nothing while the layout stays the same, so a plain width change still needs
    // this.
    place();
}

void NewDocumentButtons::create(Nullable<QString> viewType)
{
    if (open_)
        open_(std::move(viewType));
    else
        openNewDocument(this, std::move(viewType));
}

QWidget* NewDocumentButtons::menu() const
{
    return menuEntry_ ? menuEntry_->panel() : nullptr;
}

// Takes the same path as a click on a row, and does nothing when no menu is open. `viewType` is
// passed on without a check against the listed kinds.
void NewDocumentButtons::chooseFromMenu(const QString& viewType)
{
    if (auto* kinds = dynamic_cast<KindMenu*>(menu()))
        kinds->choose(viewType);
}

void NewDocumentButtons::openMenu()
{
    // Removes a menu that is still open first, as menuEntry_ can track just one.
    closeMenu();
    QPointer<NewDocumentButtons> self(this);
    auto* kinds = new KindMenu([self](const QString& type) {
        // The callbacks hold a QPointer, so one that runs after the control is destroyed does
        // nothing.
        if (!self)
            return;
        self->closeMenu();
        self->create(Nullable<QString>(type));
    });
    AnchoredPanelEntry::Params params;
    params.anchor = arrowButton_;
    params.panel = kinds;
    // Counts in the arrow's current height, so the same kMenuDrop serves both layouts.
    params.offset = QPoint(0, arrowButton_->height() + kMenuDrop);
    params.width = kMenuWidth;
    // Dismissal goes through closeMenu so that menuEntry_ is reset too and menu() gives null
    // again.
    params.onDismiss = [self] {
        if (self)
            self->closeMenu();
    };
    params.takeFocus = true;
    params.decorationMargins = QMargins(kNewDocumentButtonsShadowMargin, kNewDocumentButtonsShadowMargin, kNewDocumentButtonsShadowMargin, kNewDocumentButtonsShadowMargin);
    menuEntry_ = AnchoredPanelEntry::show(std::move(params));
}

// Does nothing when no menu is open, so callers need not check first.
void NewDocumentButtons::closeMenu()
{
    if (menuEntry_) {
        menuEntry_->remove();
        menuEntry_ = nullptr;
    }
}

} // namespace mofan
