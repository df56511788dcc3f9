/*
 * Builds a floating option list in the window's overlay, animates it in, and reports at most one
 * picked label to a callback. showScenarioSubmenu() creates the object and open() lays out an
 * entry widget holding the card and its rows; a row tap goes to choose(), a press elsewhere
 * arrives through the application event filter, and both end in close(). close() takes the widgets
 * down at once, while the object lives on until finishIfDone() finds it closed with no choice
 * outstanding. Timers, animation callbacks and row taps reach the object through QPointer guards,
 * since it deletes itself.
 */
#include "ai_editing/assistant/ai_scenario_submenu.h"

#include "ai_editing/assistant/ai_operation_type.h"
#include "core/clock/clock.h"
#include "kit/animation/clock_animation.h"
#include "kit/hover/tap_area.h"
#include "kit/overlay/overlay_layer.h"
#include "kit/text/general_text.h"
#include "kit/theme/palettes/ai_block_palette.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/type_steps.h"

#include <QApplication>
#include <QDebug>
#include <QEasingCurve>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QVBoxLayout>

#include <cmath>
#include <exception>

namespace mofan {

namespace {

constexpr int kAiSubmenuRowHeight = 32;
constexpr int kAiSubmenuPadding = spaceStep::kXs;
constexpr int kAiSubmenuRowPaddingX = spaceStep::kMd;
constexpr double kAiSubmenuRadius = 8;
constexpr int kAiSubmenuShadow = 8; // room the shadow takes around the card
constexpr int kAiSubmenuDividerHeight = 1;
// Used both as the title row's bottom margin and in dividerY(), so the painted line keeps step
// with the layout.
constexpr int kAiSubmenuTitleGap = 2 * kAiSubmenuPadding;

// noquote() prints the text as it is, without quotation marks or escapes.
void printAiSubmenuLine(const QString& line)
{
    qDebug().noquote() << line;
}

// One option across the panel's width: its label on the hover and press
// colours.
class AiSubmenuOptionRow : public TapArea {
public:
    AiSubmenuOptionRow(const QString& label, std::function<void()> onTap, QWidget* parent)
        : TapArea(std::move(onTap), parent)
    {
        // The label is part of the object name, so a row can be found by its option text.
        setObjectName(QStringLiteral("aiSubmenuOption_") + label);
        setFixedHeight(kAiSubmenuRowHeight);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(kAiSubmenuRowPaddingX, 0, kAiSubmenuRowPaddingX, 0);
        text_ = new GeneralText({.text = label, .fontSize = typeStep::kBodySmall}, this);
        row->addWidget(text_, 1, Qt::AlignVCenter);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // At rest nothing is painted and the card's own background shows through.
        if (!isHovered() && !isPressed())
            return;
        const AiBlockPalette& palette = AiBlockPalette::of(this);
        QPainter painter(this);
        // Pressed is tested first because a pressed row is usually hovered as well.
        painter.fillRect(rect(), isPressed() ? palette.splash : palette.hover);
    }
    // Made before it is in the window: its colours come once it is shown.
    void showEvent(QShowEvent* event) override
    {
        TapArea::showEvent(event);
        text_->setColor(AiBlockPalette::of(this).bodyText);
    }
    void changeEvent(QEvent* event) override
    {
        TapArea::changeEvent(event);
        if (event->type() == QEvent::PaletteChange && text_)
            text_->setColor(AiBlockPalette::of(this).bodyText);
    }

private:
    GeneralText* text_ = nullptr;
};

// The card: the title over a thin divider, then the rows.
class AiSubmenuPanel : public QWidget {
public:
    AiSubmenuPanel(const QString& title, QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("aiScenarioSubmenu"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, kAiSubmenuPadding, 0, kAiSubmenuPadding);
        column->setSpacing(0);
        auto* titleRow = new QHBoxLayout;
        // As much room below the title as above it, then the divider.
        titleRow->setContentsMargins(kAiSubmenuRowPaddingX, kAiSubmenuPadding, kAiSubmenuRowPaddingX,
                                     kAiSubmenuTitleGap);
        title_ = new GeneralText({.text = title, .fontSize = typeStep::kCaption}, this);
        title_->setObjectName(QStringLiteral("aiScenarioSubmenuTitle"));
        titleRow->addWidget(title_);
        column->addLayout(titleRow);
        // The divider is painted, not a widget, so the layout has to set its height aside here.
        column->addSpacing(kAiSubmenuDividerHeight);
        // Rows go into the same column as the title, which places each addRow() below what is
        // already there.
        rows_ = column;
    }
    void addRow(QWidget* row) { rows_->addWidget(row); }
    // Read from the laid-out title rather than computed, so it follows the font's height; it means
    // something only once the layout has run.
    int dividerY() const { return title_->geometry().bottom() + kAiSubmenuTitleGap; }

protected:
    void showEvent(QShowEvent* event) override
    {
        QWidget::showEvent(event);
        title_->setColor(AiBlockPalette::of(this).secondaryText);
    }
    void changeEvent(QEvent* event) override
    {
        QWidget::changeEvent(event);
        if (event->type() == QEvent::PaletteChange && title_)
            title_->setColor(AiBlockPalette::of(this).secondaryText);
    }
    void paintEvent(QPaintEvent*) override
    {
        const AiBlockPalette& palette = AiBlockPalette::of(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath card;
        card.addRoundedRect(QRectF(rect()), kAiSubmenuRadius, kAiSubmenuRadius);
        painter.fillPath(card, palette.background);
        // The divider spans the full width; the clip keeps it and anything painted later inside
        // the rounded card.
        painter.setClipPath(card);
        painter.fillRect(QRect(0, dividerY(), width(), kAiSubmenuDividerHeight), palette.divider);
    }

private:
    GeneralText* title_ = nullptr;
    QVBoxLayout* rows_ = nullptr;
};

// The overlay entry: it covers the window but takes the pointer only over
// the card and its shadow, which it paints.
class AiSubmenuEntry : public QWidget {
public:
    explicit AiSubmenuEntry(QWidget* parent = nullptr) : QWidget(parent) {}
    // The card and the box it takes once it has grown.
    void setCard(QWidget* card, const QRect& box)
    {
        // The box is the card's final place, not its animated one, so the mask stays the same
        // while the card grows.
        card_ = card;
        box_ = box;
        fitMask();
    }
    void setShade(double opacity)
    {
        shade_ = opacity;
        update();
    }
    void fitMask()
    {
        // A widget mask limits both painting and mouse input, so presses outside it reach the
        // widgets below. With 8 pixels on each side, a card 180 wide gets a region 196 wide.
        if (card_)
            setMask(QRegion(box_.adjusted(-kAiSubmenuShadow, -kAiSubmenuShadow, kAiSubmenuShadow, kAiSubmenuShadow)));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!card_)
            return;
        // A soft shadow: rings of the shadow colour fading outwards.
        const AiBlockPalette& palette = AiBlockPalette::of(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // The shadow follows the card's current geometry, not the final box, so it grows along
        // with the entrance.
        const QRectF box(card_->geometry());
        // Rings are filled shapes painted from the largest to the smallest, so they overlap and
        // the shade adds up towards the card. At full shade ring 8 gets (1 - 8/9) / 4, about 0.03
        // of the shadow's alpha, and ring 1 gets (1 - 1/9) / 4, about 0.22.
        for (int ring = kAiSubmenuShadow; ring > 0; --ring) {
            QColor colour = palette.shadow;
            colour.setAlphaF(colour.alphaF() * shade_ * (1.0 - double(ring) / (kAiSubmenuShadow + 1)) / 4);
            painter.setBrush(colour);
            // The shift of 2 pixels drops the shadow slightly below the card.
            painter.drawRoundedRect(box.adjusted(-ring, -ring + 2, ring, ring + 2), kAiSubmenuRadius + ring,
                                    kAiSubmenuRadius + ring);
        }
    }
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        fitMask();
    }

private:
    QPointer<QWidget> card_;
    QRect box_;
    // Zero until the first setShade(), so no shadow shows ahead of the card.
    double shade_ = 0;
};

} // namespace

AiScenarioSubmenu::AiScenarioSubmenu(QWidget* view, std::function<void(const QString&)> onSelected,
                                     QStringList options)
    : view_(view), onSelected_(std::move(onSelected)), options_(std::move(options)),
      entranceAnimation_(std::make_unique<ClockAnimation>(kEntranceMs))
{
    // The title depends on the options alone: a list equal to the translate languages, order
    // included, gets the language title, and any other list the style title.
    title_ = options_ == translateLanguageOptions() ? kLanguageTitle : kStyleTitle;
}

AiScenarioSubmenu::~AiScenarioSubmenu()
{
    // Covers deletion without a close(). After close() the handler is gone and entry_ is null, so
    // nothing is done twice.
    removeHandler();
    if (entry_ && overlay_)
        overlay_->remove(entry_);
}

double AiScenarioSubmenu::entrance() const
{
    return entranceAnimation_->value();
}

// Returns false when nothing could be shown; the caller then has to dispose of the object, because
// the usual way through close() is not taken.
bool AiScenarioSubmenu::open(QWidget* anchor)
{
    printAiSubmenuLine(QStringLiteral("打开场景子菜单, 选项数量: %1").arg(options_.size()));
    if (!anchor) {
        printAiSubmenuLine(QStringLiteral("子菜单锚点不存在"));
        return false;
    }
    OverlayLayer* overlay = view_ ? OverlayLayer::of(view_) : nullptr;
    QWidget* window = overlay ? overlay->window() : nullptr;
    if (!overlay || !window) {
        printAiSubmenuLine(QStringLiteral("找不到窗口的浮层"));
        return false;
    }
    overlay_ = overlay;
    const QPoint anchorTop = anchor->mapTo(window, QPoint(0, 0));
    // For an anchor at (300, 400) that is 260 wide, x is 300 + 260 - 190 = 370. Five options put y
    // at 400 + 40 = 440, six put it at 400 - 160 = 240.
    origin_ = QPoint(anchorTop.x() + anchor->width() - kLeftOfAnchorEnd,
                     options_.size() < kOptionsOpeningAbove ? anchorTop.y() + kBelowAnchorTop
                                                            : anchorTop.y() - kAboveAnchorTop);
    printAiSubmenuLine(QStringLiteral("子菜单位置: (%1, %2)").arg(origin_.x()).arg(origin_.y()));

    try {
        auto* entry = new AiSubmenuEntry;
        entry->setObjectName(QStringLiteral("aiScenarioSubmenuEntry"));
        // The panel is a child of the entry and the rows are children of the panel, so removing
        // the entry takes the whole tree.
        auto* panel = new AiSubmenuPanel(title_, entry);
        QPointer<AiScenarioSubmenu> self(this);
        for (const QString& option : options_) {
            panel->addRow(new AiSubmenuOptionRow(
                option,
                [self, option] {
                    if (self)
                        self->choose(option);
                },
                panel));
        }
        // Must come after the rows are added, since the height is the panel's size hint with all
        // of them in it. The card starts kPanelMargin to the right of origin_.
        const QRect card(origin_ + QPoint(kPanelMargin, 0), QSize(kPanelWidth, panel->sizeHint().height()));
        entry->setCard(panel, card);
        entry_ = entry;
        panel_ = panel;
        overlay->insert(entry);
        entry->fitMask();

        // The entrance: fades in and grows from 95 % about its centre.
        auto* fade = new QGraphicsOpacityEffect(panel);
        // The panel takes ownership of the effect, so the raw pointer captured below holds as long
        // as the panel does; the tick checks panel_ before using it.
        panel->setGraphicsEffect(fade);
        entranceAnimation_->setOnTick([self, card, fade] {
            if (!self || !self->panel_)
                return;
            // Halfway through, OutCubic turns 0.5 into 0.875, so the scale is 0.95 + 0.05 * 0.875
            // = 0.99375 and a width of 180 becomes about 179.
            const double t = QEasingCurve(QEasingCurve::OutCubic).valueForProgress(self->entranceAnimation_->value());
            const double scale = kEntranceScale + (1 - kEntranceScale) * t;
            const QSizeF size(card.width() * scale, card.height() * scale);
            const QPointF centre = QRectF(card).center();
            self->panel_->setGeometry(QRectF(centre - QPointF(size.width() / 2, size.height() / 2), size).toRect());
            fade->setOpacity(t);
            // The cast holds because entry_ is only ever set to an AiSubmenuEntry or to null.
            if (auto* shown = static_cast<AiSubmenuEntry*>(self->entry_.data()))
                shown->setShade(t);
        });
        entranceAnimation_->setValue(0);
        entranceAnimation_->forward([self, card] {
            // Settles on the exact box, whatever rounding the last tick left.
            if (self && self->panel_)
                self->panel_->setGeometry(card);
        });
        entry->show();
    } catch (const std::exception& e) {
        printAiSubmenuLine(QStringLiteral("插入子菜单失败: ") + QString::fromUtf8(e.what()));
        return false;
    }

    QPointer<AiScenarioSubmenu> self(this);
    // Keeping the handle lets close() cancel the installation when the list goes away within the
    // delay.
    handlerLater_ = Clock::instance().singleShot(kHandlerDelayMs, [self] {
        if (self && !self->closed_)
            self->installHandler();
    });
    return true;
}

void AiScenarioSubmenu::installHandler()
{
    if (handlerInstalled_ || !qApp)
        return;
    // A filter on the application object sees events for its widgets whichever window they are in,
    // which is how outside presses are noticed.
    qApp->installEventFilter(this);
    handlerInstalled_ = true;
}

void AiScenarioSubmenu::removeHandler()
{
    if (!handlerInstalled_)
        return;
    if (qApp)
        qApp->removeEventFilter(this);
    handlerInstalled_ = false;
}

// Returns false on every path: a press that closes the list still reaches the widget it was aimed
// at.
bool AiScenarioSubmenu::eventFilter(QObject* watched, QEvent* event)
{
    // Objects that are not widgets, such as a QWindow, can be offered the press too and are passed
    // over.
    if (event->type() != QEvent::MouseButtonPress || !watched->isWidgetType())
        return false;
    // One press reaches the filter once per widget it is offered to; the
    // first decides.
    const QPoint global = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
    // Global coordinates are needed because the watched widget can be any in the application. A
    // press on the title or divider counts as inside and leaves the list open.
    if (panel_ && panel_->isVisible() && panel_->rect().contains(panel_->mapFromGlobal(global)))
        return false;
    removeHandler();
    close();
    return false;
}

void AiScenarioSubmenu::choose(const QString& label)
{
    if (closed_) {
        printAiSubmenuLine(QStringLiteral("子菜单已关闭, 忽略点击: ") + label);
        return;
    }
    if (!view_) {
        printAiSubmenuLine(QStringLiteral("AI块已不在, 忽略点击: ") + label);
        return;
    }
    printAiSubmenuLine(QStringLiteral("选择子菜单选项: ") + label);
    // Must be set before close(), which ends in finishIfDone(); otherwise the object would be
    // scheduled for deletion before the choice is handed on.
    choicePending_ = true;
    close();
    // The choice runs once the panel has gone, in the next frame.
    QPointer<AiScenarioSubmenu> self(this);
    selectedLater_ = Clock::instance().singleShot(0, [self, label] {
        if (!self)
            return;
        if (self->onSelected_)
            self->onSelected_(label);
        // The callback is used once; clearing it releases whatever it captured.
        self->onSelected_ = {};
        self->choicePending_ = false;
        self->finishIfDone();
    });
}

void AiScenarioSubmenu::close()
{
    if (closed_)
        return;
    // Set first, so a second call made while the widgets are being taken down returns at once.
    closed_ = true;
    // The handler goes with the panel: nothing is left to close.
    handlerLater_.cancel();
    removeHandler();
    entranceAnimation_->stop();
    try {
        if (entry_ && overlay_)
            overlay_->remove(entry_);
        else if (entry_)
            entry_->deleteLater();
    } catch (const std::exception& e) {
        printAiSubmenuLine(QStringLiteral("移除子菜单失败: ") + QString::fromUtf8(e.what()));
    }
    // Null pointers make later ticks do nothing and keep the destructor from removing the entry
    // again.
    entry_ = nullptr;
    panel_ = nullptr;
    finishIfDone();
}

// After an outside press, the call from close() deletes the object. After a choice that call finds
// choicePending_ set, and the later one from the timer does it. deleteLater() is needed because
// the object's own methods are still running.
void AiScenarioSubmenu::finishIfDone()
{
    if (closed_ && !choicePending_)
        deleteLater();
}

QPointer<AiScenarioSubmenu> showScenarioSubmenu(QWidget* view, std::function<void(const QString&)> onSelected,
                                                const QStringList& options, QWidget* anchor)
{
    // Created without a parent: its life is governed by finishIfDone(), or by the failure branch
    // below.
    auto* submenu = new AiScenarioSubmenu(view, std::move(onSelected), options);
    if (!submenu->open(anchor)) {
        // close() is not used here; an entry inserted before open() failed is removed by the
        // destructor.
        submenu->closed_ = true;
        submenu->deleteLater();
        return nullptr;
    }
    // The caller does not own the submenu; the returned pointer turns null when it deletes itself.
    return submenu;
}

} // namespace mofan
