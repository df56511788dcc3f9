#include "shell/router/router_view.h"

#include "core/launch/first_frame_watch.h"
#include "kit/animation/clock_animation.h"
#include "shell/router/placeholder_page.h"
#include "shell/router/route_extra_taker.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace mofan {

namespace {

// An opacity effect that still paints the page, into its buffer, while fully
// transparent: the first frame lays out and draws the page's text, so the
// fade's first visible step has little left to do.
class PageFadeEffect : public QGraphicsOpacityEffect {
public:
    using QGraphicsOpacityEffect::QGraphicsOpacityEffect;

protected:
    void draw(QPainter* painter) override
    {
        if (opacity() > 0) {
            QGraphicsOpacityEffect::draw(painter);
            return;
        }
        QPoint offset;
        (void)sourcePixmap(Qt::DeviceCoordinates, &offset, QGraphicsEffect::NoPad);
    }
};

// Fades a page in on the app clock. It lives on the page, so a page that goes
// early takes its fade along. The page carries its opacity for the first
// frame's watch.
class PageFade : public QObject {
public:
    PageFade(QWidget* page, int ms) : QObject(page), animation_(ms)
    {
        auto* effect = new PageFadeEffect(page);
        effect->setOpacity(0.0);
        page->setGraphicsEffect(effect);
        page->setProperty(FirstFrameWatch::kFadeOpacityProperty, 0.0);
        animation_.setOnTick([this, effect, page] {
            effect->setOpacity(animation_.value());
            page->setProperty(FirstFrameWatch::kFadeOpacityProperty, animation_.value());
        });
        // Drop the effect when done: an opacity effect renders the page offscreen.
        animation_.forward([this, page] {
            page->setGraphicsEffect(nullptr);
            page->setProperty(FirstFrameWatch::kFadeOpacityProperty, QVariant());
            deleteLater();
        });
    }

private:
    ClockAnimation animation_;
};

} // namespace

RouterView::RouterView(AppRouter* router, QWidget* parent) : QWidget(parent), router_(router)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    top_ = new QStackedWidget(this);
    layout->addWidget(top_);
    connect(router, &AppRouter::locationChanged, this, &RouterView::onLocationChanged);
}

QWidget* RouterView::currentPage() const
{
    return pages_.empty() ? nullptr : pages_.back().data();
}

void RouterView::ensureShell()
{
    if (shell_)
        return;
    shellContent_ = new QStackedWidget;
    shell_ = shellFactory_ ? shellFactory_(shellContent_) : shellContent_;
    top_->addWidget(shell_);
}

QWidget* RouterView::buildPage(const RouteDefinition* route, const QString& path, const RouteExtra& extra)
{
    if (!route)
        return new PlaceholderPage(path, PlaceholderPage::Kind::notFound);
    if (route->build)
        if (QWidget* page = route->build(extra))
            return page;
    return new PlaceholderPage(path, PlaceholderPage::Kind::notBuilt);
}

void RouterView::onLocationChanged(const QString& path, const QVariant& extra, NavigationKind kind)
{
    // The page on show, opened again, may take the new extra itself.
    if (kind == NavigationKind::replace && !pages_.empty() && pages_.back() && pages_.back()->objectName() == path) {
        if (auto* taker = dynamic_cast<RouteExtraTaker*>(pages_.back().data())) {
            lastTransition_ = RouteTransition::none();
            taker->takeRouteExtra(extra);
            return;
        }
    }
    if (kind == NavigationKind::replace || kind == NavigationKind::pop) {
        if (!pages_.empty()) {
            if (QWidget* old = pages_.back())
                old->deleteLater();
            pages_.pop_back();
        }
    }
    const RouteDefinition* route = router_ ? router_->match(path) : nullptr;
    lastTransition_ = route ? route->transition : RouteTransition::none();

    QWidget* page = nullptr;
    if (kind == NavigationKind::pop && !pages_.empty()) {
        page = pages_.back();
    } else {
        page = buildPage(route, path, extra);
        page->setObjectName(path);
        pages_.emplace_back(page);
    }
    if (!page)
        return;

    if (route && route->inShell) {
        ensureShell();
        if (shellContent_->indexOf(page) < 0)
            shellContent_->addWidget(page);
        shellContent_->setCurrentWidget(page);
        top_->setCurrentWidget(shell_);
    } else {
        if (top_->indexOf(page) < 0)
            top_->addWidget(page);
        top_->setCurrentWidget(page);
    }
    if (kind != NavigationKind::pop && lastTransition_.fades && lastTransition_.openMs > 0)
        fadeIn(page, lastTransition_.openMs);
}

void RouterView::fadeIn(QWidget* page, int ms)
{
    new PageFade(page, ms);
}

} // namespace mofan
