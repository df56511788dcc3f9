/*
 * Shows a spinner, loads the overview once and then swaps the spinner for either a centred message
 * or a header over a row of stat tiles. The constructor starts load(), which picks showMessage()
 * or showData() by the outcome; both go through clearContent() first, so the layout holds one
 * widget at a time, the one content_ points to. raised_ ties the painting to that state:
 * paintEvent() draws the card surface only after showData() has set it.
 */
#include "analytics/views/analytics_overview_card.h"

#include "accounts/views/overview_stat_card.h"
#include "analytics/services/analytics_reports.h"
#include "core/format/format_count.h"
#include "core/logging/log_text.h"
#include "core/state/run_detached.h"
#include "kit/feedback/loading_spinner.h"
#include "kit/i18n/count_units.h"
#include "kit/painters/paint_raised_card.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/app_theme_colors.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"
#include "shell/router/app_routes.h"
#include "shell/router/navigation.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <exception>

namespace mofan {
namespace {

constexpr int kOverviewCardInset = spaceStep::k3xl;
constexpr int kOverviewCardElevation = 2;
constexpr int kOverviewSpinnerSize = 32;

// The group's member, null when the group or the member is missing.
Json overviewFigure(const Json& data, const char* group, const char* key)
{
    // A missing group and one that is not an object both stop here; value() on a non-object would
    // throw.
    const auto found = data.find(group);
    if (found == data.end() || !found->is_object())
        return nullptr;
    return found->value(key, Json());
}

// A count of a tile's extra line: as sent, 0 when missing.
Json overviewExtra(const Json& data, const char* group, const char* key)
{
    // Missing and null alike become 0, so {"fans": {"total": 120}} gives the fans tile 0 for
    // yesterday.
    Json value = overviewFigure(data, group, key);
    return value.is_null() ? Json(0) : value;
}

} // namespace

AnalyticsOverviewCard::AnalyticsOverviewCard(Params params, QWidget* parent) : QWidget(parent), params_(std::move(params))
{
    setObjectName(QStringLiteral("analyticsOverviewCard"));
    // Empty callbacks are replaced before load() starts, since load() and the account tile call
    // them without a test.
    if (!params_.load)
        params_.load = [] { return loadAnalyticsOverview(); };
    if (!params_.openAccounts)
        params_.openAccounts = [] { goToPage(routes::platform); };
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    const AppThemeColors& colours = themeColorsOf(this);
    auto* spinner = new LoadingSpinner(kOverviewSpinnerSize, colours.primary, 3);
    content_ = spinner;
    layout->addWidget(spinner, 0, Qt::AlignCenter);
    // Started last: a loader that finishes at once leads straight to clearContent(), which needs
    // the layout and content_ in place.
    runDetached(load());
}

QCoro::Task<> AnalyticsOverviewCard::load()
{
    // Becomes null when the card is destroyed during the wait.
    QPointer<AnalyticsOverviewCard> self(this);
    // The frame's own copy of the loader keeps its captures alive even if the card and params_ go
    // away during the wait.
    const Load loader = params_.load;
    std::optional<Json> data;
    QString failure;
    bool failed = false;
    try {
        data = co_await loader();
    } catch (...) {
        failed = true;
        failure = describeException(std::current_exception());
    }
    // Members are used from here on, so this test has to come before them; between the wait and
    // this line only locals are touched.
    if (!self)
        co_return;
    loading_ = false;
    if (failed)
        showMessage(QStringLiteral("Error: ") + failure);
    else if (!data || !data->is_object())
        showMessage(QStringLiteral("No data available"));
    else
        showData(*data);
}

void AnalyticsOverviewCard::clearContent()
{
    if (content_) {
        layout()->removeWidget(content_);
        // The event loop deletes it later; taking it out of the layout first frees the place for
        // its successor right away.
        content_->deleteLater();
        content_ = nullptr;
    }
}

void AnalyticsOverviewCard::showMessage(const QString& text)
{
    clearContent();
    message_ = new GeneralText({.text = text, .fontSize = typeStep::kBody, .textAlign = Qt::AlignCenter});
    content_ = message_;
    // addWidget() makes the card the parent, and so the owner, of the text.
    static_cast<QVBoxLayout*>(layout())->addWidget(message_, 0, Qt::AlignCenter);
}

void AnalyticsOverviewCard::showData(const Json& data)
{
    clearContent();
    raised_ = true;
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(kOverviewCardInset, kOverviewCardInset, kOverviewCardInset, kOverviewCardInset);
    column->setSpacing(0);
    // Comes on top of the margin, so the header starts two k3xl steps below the card's edge.
    column->addSpacing(spaceStep::k3xl);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(0);
    header->addSpacing(spaceStep::kSm);
    title_ = new GeneralText({.text = QStringLiteral("数据概览"),
                              .fontSize = typeStep::kHeadlineSmall,
                              .fontWeight = 700,
                              .maxLines = 1,
                              .overflow = GeneralText::Overflow::ellipsis});
    header->addWidget(title_);
    const auto updated = data.find("last_update_date");
    if (updated != data.end() && !updated->is_null()) {
        header->addSpacing(spaceStep::kSmMd);
        // A date that is not a text is shown in its JSON form: the number 20240105 prints as those
        // digits.
        const QString when = updated->is_string() ? QString::fromStdString(updated->get<std::string>())
                                                  : QString::fromStdString(updated->dump());
        update_ = new GeneralText({.text = QStringLiteral("更新时间: ") + when,
                                   .fontSize = typeStep::kBody,
                                   .color = themeColorsOf(this).hint,
                                   .maxLines = 1,
                                   .overflow = GeneralText::Overflow::ellipsis});
        header->addWidget(update_);
    }
    header->addStretch(1);
    column->addLayout(header);
    column->addSpacing(spaceStep::kLg);

    const CountUnits units = translatedCountUnits();
    auto* tiles = new QHBoxLayout;
    tiles->setContentsMargins(0, 0, 0, 0);
    tiles->setSpacing(spaceStep::kLg);
    auto addTile = [&](OverviewStatCard::Params tile) {
        auto* card = new OverviewStatCard(std::move(tile));
        // The same stretch factor for each tile shares the row's width evenly, as far as their
        // minimum widths allow.
        tiles->addWidget(card, 1);
    };
    {
        OverviewStatCard::Params accounts;
        accounts.title = QStringLiteral("账号总数");
        // A missing total stays null and is left to formatStatValue(), unlike the extra counts,
        // which become 0.
        accounts.value = formatStatValue(overviewFigure(data, "accounts", "total"), units);
        accounts.kind = OverviewStatCardKind::account;
        accounts.extra = Json {{"activeCount", overviewExtra(data, "accounts", "active")},
                               {"inactiveCount", overviewExtra(data, "accounts", "inactive")}};
        // Copied into the lambda, so the tile's tap does not reach back into the card's params_.
        const auto open = params_.openAccounts;
        accounts.onTap = [open] { open(); };
        addTile(std::move(accounts));
    }
    // The first of each pair is the group's key in the reply; the tiles follow the accounts tile
    // in this order.
    const std::pair<const char*, QString> dataTiles[] = {
        {"fans", QStringLiteral("总粉丝数")},
        {"contents", QStringLiteral("总作品数")},
        {"views", QStringLiteral("总阅读(播放)量")},
        {"earnings", QStringLiteral("总收益")},
    };
    for (const auto& [group, title] : dataTiles) {
        OverviewStatCard::Params tile;
        tile.title = title;
        tile.value = formatStatValue(overviewFigure(data, group, "total"), units);
        tile.kind = OverviewStatCardKind::data;
        tile.extra = Json {{"yesterday", overviewExtra(data, group, "yesterday")}};
        addTile(std::move(tile));
    }
    column->addLayout(tiles);
    // Takes up the spare height, keeping the header and tiles at the top.
    column->addStretch(1);
    content_ = body;
    layout()->addWidget(body);
    // Asks for a repaint, as raised_ now lets paintEvent() draw the surface.
    update();
}

void AnalyticsOverviewCard::paintEvent(QPaintEvent*)
{
    // With the spinner or a message the card paints nothing itself, and its parent's background
    // shows through.
    if (!raised_)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintRaisedCard(painter, QRectF(rect()), 0, kOverviewCardElevation, themeOf(this));
}

} // namespace mofan
