/*
 * Shows one source's entry of the bloc's paginationData and asks for other pages through events. A
 * pager button only sends a request; the answer comes back as a new state, and render then picks
 * spinner, error or content. The rows and the pager are made anew for each new entry, while the
 * stacked frame around them stays. The accessors for the spinner, error and rows read the stack's
 * current widget, so they follow what is on screen.
 */
#include "topics/views/hot_source_list_page.h"

#include "topics/state/index_bloc.h"
#include "topics/views/collect_hot_item.h"
#include "topics/views/hot_item_row.h"
#include "topics/views/hot_page_bar.h"
#include "topics/views/hot_topic_pages.h"

#include "kit/feedback/loading_spinner.h"
#include "kit/feedback/toast.h"
#include "kit/icons/svg_icon.h"
#include "kit/layout/centred_box.h"
#include "kit/menu/tooltip_icon_button.h"
#include "kit/scroll/plain_scroll_area.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace mofan {

namespace {
constexpr double kHotSourceListPageTitleFontSize = typeStep::kTitle;
constexpr int kHotSourceListPageTitleWeight = 600;
constexpr int kSpinnerSize = 36;
constexpr double kSpinnerStroke = 4;
constexpr double kErrorFontSize = typeStep::kBody;
constexpr int kPagerHeight = 56;
constexpr int kArrowButtonSize = 36;
constexpr int kArrowIconSize = 24;
constexpr double kPagerFontSize = typeStep::kBody;
constexpr int kPagerGap = spaceStep::kLg;
} // namespace

HotSourceListPage::HotSourceListPage(HotSourceSummary hotData, std::shared_ptr<IndexBloc> bloc, QWidget* parent)
    : QWidget(parent), hotData_(std::move(hotData)), bloc_(std::move(bloc))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* title = new GeneralText({.text = hotData_.title,
                                   .fontSize = kHotSourceListPageTitleFontSize,
                                   .fontWeight = kHotSourceListPageTitleWeight,
                                   .maxLines = 2,
                                   .overflow = GeneralText::Overflow::ellipsis});
    title->setObjectName(QStringLiteral("pageTitle"));
    column->addWidget(new HotPageBar(title, {}));

    auto* bodyBox = new QWidget;
    body_ = new QStackedLayout(bodyBox);
    column->addWidget(bodyBox, 1);

    spinner_ = centredBox(new LoadingSpinner(kSpinnerSize, QColor(), kSpinnerStroke));
    spinner_->setObjectName(QStringLiteral("spinner"));
    body_->addWidget(spinner_);
    auto* error = new GeneralText({.text = QStringLiteral("数据加载失败，请重试"), .fontSize = kErrorFontSize});
    error->setObjectName(QStringLiteral("errorText"));
    error_ = centredBox(error);
    body_->addWidget(error_);

    content_ = new QWidget;
    auto* contentColumn = new QVBoxLayout(content_);
    contentColumn->setContentsMargins(0, 0, 0, 0);
    contentColumn->setSpacing(0);
    pager_ = new QWidget;
    pager_->setFixedHeight(kPagerHeight);
    contentColumn->addWidget(pager_);
    body_->addWidget(content_);

    // Page 0 is asked for before the first render, which then shows whatever entry the state holds
    // by that time.
    requestPage(0);
    render(bloc_->state());
    subscription_ = bloc_->listen([this](const IndexState& state) { render(state); });
}

HotSourceListPage::~HotSourceListPage()
{
    // The listener holds a bare pointer to the page, so it has to end before the page does.
    subscription_.cancel();
}

bool HotSourceListPage::showsSpinner() const
{
    return body_->currentWidget() == spinner_;
}

GeneralText* HotSourceListPage::errorText() const
{
    return body_->currentWidget() == error_ ? error_->findChild<GeneralText*>() : nullptr;
}

// Empty while the spinner or the error is up, even if a list from an earlier page still exists
// behind it.
QList<HotItemRow*> HotSourceListPage::rows() const
{
    if (body_->currentWidget() != content_ || !list_)
        return {};
    return list_->widget()->findChildren<HotItemRow*>(Qt::FindDirectChildrenOnly);
}

// The source's name is the key both of the request and of the entry that render looks up, so the
// two must stay the same.
void HotSourceListPage::requestPage(std::int64_t page)
{
    bloc_->add(IndexEventFetchPage{hotData_.name, page});
}

void HotSourceListPage::render(const IndexState& state)
{
    const Ref<HotPageEntry> entry = state.paginationData.value(hotData_.name);
    // An entry with neither data nor an error counts as still loading. This also makes sure that
    // data is there when its value is taken below.
    if (!entry || entry->isLoading || (!entry->hasError && !entry->data)) {
        body_->setCurrentWidget(spinner_);
        return;
    }
    if (entry->hasError) {
        body_->setCurrentWidget(error_);
        return;
    }
    // States also arrive for changes elsewhere. With the same entry the rows are kept, and with
    // them the scroll position.
    if (entry != shown_) {
        shown_ = entry;
        showPage(entry->data.value());
    }
    body_->setCurrentWidget(content_);
}

void HotSourceListPage::showPage(const HotSourceSummary& page)
{
    // A new page is a new list, starting at its top.
    if (list_) {
        // deleteLater leaves the old list in the layout until control is back in the event loop;
        // hidden, it takes no room beside the new one.
        list_->hide();
        list_->deleteLater();
    }
    auto* column = new QWidget;
    auto* rows = new QVBoxLayout(column);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    HotItemRow::Actions actions;
    // Collecting does nothing once the page is gone, as the rows' callbacks hold it only through
    // this guarded pointer.
    QPointer<HotSourceListPage> self(this);
    actions.collect = [self](const HotItem& item) {
        if (self)
            collectHotItem(self, item, item.source);
    };
    actions.open = [](const HotItem& item) { openHotDetail(item); };
    actions.copyTitle = [self](const QString& title) {
        QGuiApplication::clipboard()->setText(title);
        showSuccessToast(self, QStringLiteral("当前标题已复制"));
    };
    for (qsizetype i = 0; i < page.items.size(); ++i) {
        // The rank counts within this page, so the first row of every page has rank 1.
        auto* row = new HotItemRow(page.items[i], int(i + 1), actions, column);
        rows->addWidget(row);
    }
    // Takes up the spare height, so a short page keeps its rows together at the top.
    rows->addStretch(1);
    list_ = plainScrollArea(column);
    list_->setObjectName(QStringLiteral("rowList"));
    // Index 0 puts the list above the pager, which the constructor added first; the stretch gives
    // it all the height the pager leaves.
    static_cast<QVBoxLayout*>(content_->layout())->insertWidget(0, list_, 1);

    // The pager: the arrows go one page back and forth within the pages there are.
    delete pager_->layout();
    // A widget accepts no second layout, so the old one is deleted first. That does not delete the
    // widgets it arranged, so they are removed here. The pager's member pointers are stale until
    // they are set again below.
    qDeleteAll(pager_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    auto* bar = new QHBoxLayout(pager_);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setSpacing(kPagerGap);
    bar->addStretch(1);
    const FixedColors& fixed = themeOf(this).fixedColors;
    // Makes one pager button. The target page is fixed when the button is made, which is enough
    // because each new page brings new buttons.
    auto arrow = [&](const char* icon, bool enabled, std::int64_t target) {
        TooltipIconButton::Params p;
        p.width = kArrowButtonSize;
        p.icon = new SvgIcon(QString::fromLatin1(icon), QSize(kArrowIconSize, kArrowIconSize));
        if (!enabled)
            p.iconColor = fixed.arrowDisabled;
        p.onPressed = [this, target] { requestPage(target); };
        auto* button = new TooltipIconButton(std::move(p));
        button->setEnabled(enabled);
        return button;
    };
    // Pages count from 0 but are shown from 1. With page 0 and maxPage 4 the text is "1 / 5", next
    // leads to page 1, and previous is disabled, so its target of -1 is not requested. On page 4
    // the next button is the disabled one.
    previous_ = arrow("assets/icons/24x/chevron_left.svg", page.page >= 1, page.page - 1);
    previous_->setObjectName(QStringLiteral("previousPage"));
    bar->addWidget(previous_);
    pagerText_ = new GeneralText({.text = QStringLiteral("%1 / %2").arg(page.page + 1).arg(page.maxPage + 1),
                                  .fontSize = kPagerFontSize});
    pagerText_->setObjectName(QStringLiteral("pagerText"));
    bar->addWidget(pagerText_, 0, Qt::AlignVCenter);
    next_ = arrow("assets/icons/24x/chevron_right.svg", page.page < page.maxPage, page.page + 1);
    next_->setObjectName(QStringLiteral("nextPage"));
    bar->addWidget(next_);
    bar->addStretch(1);
}

} // namespace mofan
