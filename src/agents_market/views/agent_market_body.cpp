/*
 * Paints the market home and swaps its child widgets as the bloc's state moves between loading,
 * failed and loaded. Each state goes through redraw(), which clears and rebuilds the pieces only
 * when the face changes, then fills them from the state. It ends in placeChildren(), since the
 * pieces are positioned by hand and not by a layout. The backdrop is rendered into a cached image
 * that both painting and the search bar draw on, and a new size or palette has it rendered afresh.
 */
#include "agents_market/views/agent_market_body.h"

#include "agents_market/state/ai_market_bloc.h"
#include "agents_market/state/market_card_lists.h"
#include "agents_market/views/agent_card_grid.h"
#include "agents_market/views/market_search_bar.h"
#include "agents_market/views/market_welcome_banner.h"

#include "core/config/asset_path.h"
#include "kit/feedback/loading_spinner.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/secondary_text.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"
#include "kit/theme/with_opacity.h"

#include <QEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QVBoxLayout>

#include <array>

namespace mofan {

namespace {

constexpr int kMarketBannerSide = spaceStep::kLg;
constexpr int kMarketSpinnerSize = 36;
constexpr double kMarketSpinnerStroke = 4;
constexpr int kMarketEmptyGap = spaceStep::kSm;
constexpr double kMarketCircleOpacity = 0.85;

// The backdrop's circles: centre and radius as shares of the home's width
// and height.
struct MarketCircle {
    double x, y, radius;
};
constexpr std::array<MarketCircle, 3> kMarketCircles{{{0.12, 0.08, 0.28}, {0.88, 0.32, 0.32}, {0.42, 0.92, 0.34}}};

} // namespace

AgentMarketBody::AgentMarketBody(std::shared_ptr<AIMarketBloc> bloc, std::function<void(const AICard&)> onCardSelected,
                                 QWidget* parent)
    : QWidget(parent), bloc_(std::move(bloc)), onCardSelected_(std::move(onCardSelected))
{
    setObjectName(QStringLiteral("agentMarketBody"));
    subscription_ = bloc_->listen([this](const AIMarketState& state) { redraw(state); });
    // The face starts as none, so this first call always differs from it and builds the pieces.
    redraw(bloc_->state());
}

AgentMarketBody::~AgentMarketBody()
{
    // The listener holds a bare pointer to this widget and must not outlive it.
    subscription_.cancel();
}

bool AgentMarketBody::showsSpinner() const
{
    return face_ == Face::loading;
}

// The piece is null unless the market face is built, so the pointer is tested before its
// visibility.
bool AgentMarketBody::showsGridSpinner() const
{
    return gridSpinner_ && !gridSpinner_->isHidden();
}

bool AgentMarketBody::showsEmpty() const
{
    return empty_ && !empty_->isHidden();
}

QString AgentMarketBody::shownError() const
{
    return face_ == Face::failed && error_ ? error_->text() : QString();
}

void AgentMarketBody::clearMarket()
{
    for (QWidget* piece : std::initializer_list<QWidget*>{spinner_, error_, banner_, searchBar_, grid_, gridSpinner_,
                                                          empty_}) {
        if (piece) {
            // Later: the tap that changed the market may run inside it.
            piece->hide();
            piece->deleteLater();
        }
    }
    // deleteLater() leaves the widgets alive for a while and does not reset these pointers. Null
    // keeps placeChildren() and the accessors away from pieces that are on their way out.
    spinner_ = nullptr;
    error_ = nullptr;
    banner_ = nullptr;
    searchBar_ = nullptr;
    grid_ = nullptr;
    gridSpinner_ = nullptr;
    empty_ = nullptr;
}

// States with the same face keep the existing widgets and only refresh their content. Loading
// outranks an error, as the order of the choice below shows.
void AgentMarketBody::redraw(const AIMarketState& state)
{
    const Face face = state.isLoading ? Face::loading : state.errorMessage ? Face::failed : Face::market;
    if (face != face_) {
        clearMarket();
        face_ = face;
        if (face == Face::loading) {
            spinner_ = new LoadingSpinner(kMarketSpinnerSize, themeOf(this).colors.primary, kMarketSpinnerStroke, this);
            spinner_->show();
        } else if (face == Face::failed) {
            error_ = new GeneralText({.textAlign = Qt::AlignCenter}, this);
            error_->show();
        } else {
            buildMarket(state);
        }
    }
    if (face == Face::failed)
        error_->setText(state.errorMessage.value());
    if (face == Face::market) {
        const QList<AICard> tiles = marketTileCards(state);
        banner_->setTileCount(int(tiles.size()));
        searchBar_->setCategories(state.originCategories);
        // One of three pieces fills the grid's area. No tiles shows the empty picture; 12 tiles
        // with no categories in view shows the spinner and hands the grid an empty list; 12 tiles
        // with categories shows the grid.
        const bool noTiles = tiles.isEmpty();
        const bool waiting = !noTiles && state.categories.isEmpty();
        empty_->setVisible(noTiles);
        gridSpinner_->setVisible(waiting);
        grid_->setVisible(!noTiles && !waiting);
        grid_->setCards(noTiles || waiting ? QList<AICard>() : tiles);
    }
    // Runs after the content is set, because new pieces have no geometry yet and the height of the
    // error label depends on its text.
    placeChildren();
}

void AgentMarketBody::buildMarket(const AIMarketState& state)
{
    banner_ = new MarketWelcomeBanner(0, this);
    // The category list's offset is measured from the bar's own top: 230 - 166 = 64 px.
    searchBar_ = new MarketSearchBar(
        {.bloc = bloc_,
         .categories = state.originCategories,
         .listOffset = kCategoryListTop - kSearchBarTop,
         .backdrop = [this](const QRect& area) {
             // The area comes in the bar's coordinates and is moved into the home's: with the bar
             // at (0, 166), a point (20, 10) is read at (20, 176). The pointer is still null while
             // the bar's constructor runs, and a call at that time gets a null image. The
             // conversion gives the bar one pixel format whether or not the cached backdrop has an
             // alpha channel.
             return searchBar_ ? backdrop()
                                     .copy(area.translated(searchBar_->pos()))
                                     .convertToFormat(QImage::Format_ARGB32_Premultiplied)
                               : QImage();
         }},
        this);
    grid_ = new AgentCardGrid(onCardSelected_, this);
    gridSpinner_ = new LoadingSpinner(kMarketSpinnerSize, themeOf(this).colors.primary, kMarketSpinnerStroke, this);

    empty_ = new QWidget(this);
    empty_->setObjectName(QStringLiteral("marketEmpty"));
    auto* column = new QVBoxLayout(empty_);
    column->addStretch(1);
    auto* picture = new QLabel;
    picture->setObjectName(QStringLiteral("marketEmptyPicture"));
    picture->setFixedSize(kEmptyPictureSize, kEmptyPictureSize);
    picture->setPixmap(QPixmap(assetFilePath(kEmptyPicture))
                           .scaled(picture->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    column->addWidget(picture, 0, Qt::AlignHCenter);
    column->addSpacing(kMarketEmptyGap);
    column->addWidget(new GeneralText({.text = kEmptyText,
                                       .fontSize = typeStep::kSubtitle,
                                       .textAlign = Qt::AlignCenter,
                                       .colorOf = [](const AppTheme& theme) { return secondaryTextColor(theme); }}),
                      0, Qt::AlignHCenter);
    column->addStretch(1);

    // Children added to a parent that is already visible stay hidden until shown. redraw() then
    // hides those that the state does not call for.
    for (QWidget* piece : std::initializer_list<QWidget*>{banner_, searchBar_, grid_, gridSpinner_, empty_})
        piece->show();
    // The bar lies over the grid's top edge and the banner's lower one.
    searchBar_->raise();
}

// Stands in for a layout: it runs after each redraw() and each resize, and skips pieces that do
// not exist.
void AgentMarketBody::placeChildren()
{
    const int w = width();
    const int h = height();
    if (spinner_)
        spinner_->move((w - kMarketSpinnerSize) / 2, (h - kMarketSpinnerSize) / 2);
    if (error_) {
        const int textHeight = error_->heightForWidth(w);
        error_->setGeometry(0, (h - textHeight) / 2, w, textHeight);
    }
    // Past this point the market pieces are used without a null test, so face_ may be market only
    // while buildMarket()'s widgets are in place.
    if (face_ != Face::market)
        return;
    const int bannerWidth = std::max(0, w - 2 * kMarketBannerSide);
    banner_->setGeometry(kMarketBannerSide, 0, bannerWidth, banner_->sizeHint().height());
    searchBar_->setGeometry(0, kSearchBarTop, w, MarketSearchBar::kHeight);
    // A home 900 px high leaves 660 px for the grid; one lower than 240 px gives a height of 0,
    // not a negative one.
    const QRect gridArea(0, kGridTop, w, std::max(0, h - kGridTop));
    grid_->setGeometry(gridArea);
    empty_->setGeometry(gridArea);
    gridSpinner_->move(gridArea.center() - QPoint(kMarketSpinnerSize / 2, kMarketSpinnerSize / 2));
}

// Returns the cached image while its size matches the widget, which makes repeated paints cheap.
// It also sets backdropOpaque_, which describes the image last rendered.
QImage AgentMarketBody::backdrop() const
{
    const AppTheme& theme = themeOf(this);
    if (backdrop_.size() == size() && !backdrop_.isNull())
        return backdrop_;
    // At least one pixel each way, since a painter cannot work on the null image that an empty
    // size would give.
    backdrop_ = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    const AppThemeColors& colors = theme.appColors;
    const bool dark = theme.isDark();
    QPainter p(&backdrop_);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, 0, height());
    const QColor top = dark ? colors.sidebarBg : colors.bg1;
    fill.setColorAt(0, top);
    fill.setColorAt(1, colors.surface);
    // The circles keep an opaque ground opaque.
    backdropOpaque_ = top.alpha() == 255 && colors.surface.alpha() == 255;
    p.fillRect(backdrop_.rect(), fill);
    // Lighter tints in the light mode, dark greys in the dark one.
    const std::array<QColor, 3> tints = dark ? std::array<QColor, 3>{colors.shader2, colors.shader3, colors.shader2}
                                             : std::array<QColor, 3>{colors.tint9, colors.tint1, colors.tint2};
    for (std::size_t i = 0; i < kMarketCircles.size(); ++i) {
        const MarketCircle& circle = kMarketCircles[i];
        const QPointF centre(circle.x * width(), circle.y * height());
        // The radius is a share of the longer side. In a home of 1000 x 800 the first circle has
        // its centre at (120, 64) and a radius of 280, so it runs past the top and left edges.
        const double radius = circle.radius * std::max(width(), height());
        QRadialGradient soft(centre, radius);
        soft.setColorAt(0, withOpacity(tints[i], kMarketCircleOpacity));
        // The tint fades to nothing at the rim, so the ellipse shows no hard edge.
        soft.setColorAt(1, withOpacity(tints[i], 0));
        p.setPen(Qt::NoPen);
        p.setBrush(soft);
        p.drawEllipse(centre, radius, radius);
    }
    // The painter must let go of the image before its format is changed.
    p.end();
    // The same bytes as an image without alpha: Qt copies it onto the window
    // row by row, where a blend or a copy with alpha is split across its
    // thread pool and waited for at every frame.
    if (backdropOpaque_)
        backdrop_.reinterpretAsFormat(QImage::Format_RGB32);
    return backdrop_;
}

void AgentMarketBody::paintEvent(QPaintEvent*)
{
    // Must come first, as it may render the backdrop and so change the opaque flag used below.
    const QImage ground = backdrop();
    // An opaque home covers what lies under it: from the next frame on that
    // is not painted first.
    setAttribute(Qt::WA_OpaquePaintEvent, backdropOpaque_);
    QPainter(this).drawImage(0, 0, ground);
}

void AgentMarketBody::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeChildren();
}

void AgentMarketBody::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        // The size test in backdrop() cannot notice new colours, so the image is dropped to force
        // a new one.
        backdrop_ = QImage();
        update();
    }
}

} // namespace mofan
