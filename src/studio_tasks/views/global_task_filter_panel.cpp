#include "studio_tasks/views/global_task_filter_panel.h"

#include "studio_tasks/views/filter_parts.h"
#include "studio_tasks/views/window_width_watch.h"

#include "core/state/run_detached.h"
#include "kit/animation/clock_animation.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/scroll/plain_scroll_area.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/palettes/studio_task_palette.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/text_format.h"
#include "kit/theme/type_steps.h"
#include "studio/state/ai_studio_cubit.h"

#include <QDebug>
#include <QEasingCurve>
#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <exception>

namespace mofan {

namespace {

constexpr int kFilterPanelPadding = spaceStep::kMd;
constexpr int kFilterPanelHeaderIcon = 20;
constexpr int kFilterPanelSectionGap = spaceStep::kLg;

QEasingCurve filterPanelCurve(double x1, double y1, double x2, double y2)
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(x1, y1), QPointF(x2, y2), QPointF(1, 1));
    return curve;
}

// A section's title row: its icon and title in the secondary grey.
QWidget* filterSectionTitle(int icon, const QString& title, QWidget* parent)
{
    auto* row = new FilterSectionTitle(icon, title, parent);
    return row;
}

// A titled section of option rows, added to `column`: the box and its rows.
std::pair<QWidget*, QVBoxLayout*> filterSection(QWidget* parent, QVBoxLayout* column, const char* name, int icon,
                                                const QString& title)
{
    auto* box = new QWidget(parent);
    box->setObjectName(QString::fromLatin1(name));
    auto* rows = new QVBoxLayout(box);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(spaceStep::k2xs);
    rows->addWidget(filterSectionTitle(icon, title, box));
    column->addWidget(box);
    return {box, rows};
}

} // namespace

bool GlobalTaskFilterValues::hasActiveFilters() const
{
    return status || type || priority || complexity || studio || model;
}

GlobalTaskFilterPanel::GlobalTaskFilterPanel(std::shared_ptr<AIStudioCubit> studioCubit,
                                             GlobalTaskFilterCallbacks callbacks, GlobalTaskFilterValues values,
                                             QWidget* parent)
    : QWidget(parent), studioCubit_(std::move(studioCubit)), callbacks_(std::move(callbacks)),
      values_(std::move(values)), slideIn_(std::make_unique<ClockAnimation>(kSlideInMs)),
      expand_(std::make_unique<ClockAnimation>(kExpandMs)), turn_(std::make_unique<ClockAnimation>(kTurnMs))
{
    setObjectName(QStringLiteral("globalTaskFilterPanel"));
    content_ = new QWidget(this);
    content_->setObjectName(QStringLiteral("filterPanelContent"));
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(0, kFilterPanelPadding, 1, kFilterPanelPadding);
    column->setSpacing(spaceStep::kMd);

    auto* header = new QWidget(content_);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(kFilterPanelPadding, 0, kFilterPanelPadding, 0);
    headerRow->setSpacing(spaceStep::kSm);
    headerRow->addWidget(new FilterAccentIcon(material::kFilterList, kFilterPanelHeaderIcon, header));
    auto* title = new GeneralText({.text = QStringLiteral("全局任务")},
                                  TextFormat{studioTaskRole::title, typeStep::kSubtitle, QFont::DemiBold}, header);
    title->setObjectName(QStringLiteral("filterPanelTitle"));
    headerRow->addWidget(title, 1);
    column->addWidget(header);

    auto* inner = new QWidget;
    inner->setObjectName(QStringLiteral("filterPanelOptions"));
    buildStaticSections(inner);
    QScrollArea* scroll = plainScrollArea(inner);
    scroll->setObjectName(QStringLiteral("filterPanelScroll"));
    column->addWidget(scroll, 1);

    auto* footer = new QWidget(content_);
    auto* footerColumn = new QVBoxLayout(footer);
    footerColumn->setContentsMargins(kFilterPanelPadding, 0, kFilterPanelPadding, 0);
    footerColumn->setSpacing(spaceStep::kSm);
    QPointer<GlobalTaskFilterPanel> self(this);
    search_ = new FilterSearchBox(
        values_.searchText,
        [self](const QString& text) {
            if (self && self->callbacks_.onSearchChanged) {
                const auto report = self->callbacks_.onSearchChanged;
                report(text);
            }
        },
        [self](bool focused) {
            if (self) {
                self->isSearchFocused_ = focused;
                self->update();
            }
        },
        footer);
    footerColumn->addWidget(search_);
    footerColumn->addWidget(new FilterCreateButton(
        [self] {
            if (self && self->callbacks_.onCreateTask) {
                const auto create = self->callbacks_.onCreateTask;
                create();
            }
        },
        footer));
    column->addWidget(footer);

    slideIn_->setOnTick([self] {
        if (self)
            self->placeContent();
    });
    expand_->setOnTick([self] {
        if (self)
            self->placeContent();
    });
    turn_->setOnTick([self] {
        if (self)
            self->placeContent();
    });
    windowWatch_ = std::make_unique<WindowWidthWatch>(this, [self] {
        if (self)
            self->followWindow();
    });
    followWindow();
    renderOptions();
    renderStudios();
    slideIn_->forward();
    placeContent();
    runDetached(loadStudioOptions());
}

GlobalTaskFilterPanel::~GlobalTaskFilterPanel() = default;

int GlobalTaskFilterPanel::filterPanelWidth(int windowWidth)
{
    if (windowWidth < 900)
        return 180;
    return windowWidth < 1440 ? 200 : 240;
}

void GlobalTaskFilterPanel::followWindow()
{
    setFixedWidth(filterPanelWidth(windowWatch_ ? windowWatch_->width() : window()->width()));
}

void GlobalTaskFilterPanel::buildStaticSections(QWidget* inner)
{
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(kFilterPanelPadding, 0, kFilterPanelPadding, kFilterPanelPadding);
    column->setSpacing(kFilterPanelSectionGap);
    QPointer<GlobalTaskFilterPanel> self(this);
    clearButton_ = new FilterClearButton(
        [self] {
            if (self && self->values_.hasActiveFilters() && self->callbacks_.onClearFilters) {
                const auto clear = self->callbacks_.onClearFilters;
                clear();
            }
        },
        inner);
    column->addWidget(clearButton_);
    buildStatusSection(inner, column);
    buildStudioSection(inner, column);
    buildModelSection(inner, column);
    buildMoreFilters(inner, column);
    column->addStretch();
}

template <class Member, class Value>
std::function<void()> GlobalTaskFilterPanel::reporter(Member member, Value value)
{
    return [self = QPointer<GlobalTaskFilterPanel>(this), member, value] {
        if (!self)
            return;
        const auto callback = self->callbacks_.*member;
        if (callback)
            callback(value);
    };
}

// Status: "全部状态" then every status in declaration order.
void GlobalTaskFilterPanel::buildStatusSection(QWidget* inner, QVBoxLayout* column)
{
    auto [box, rows] = filterSection(inner, column, "statusSection", material::kChecklist, QStringLiteral("任务状态"));
    auto* all =
        new FilterOptionRow({.label = QStringLiteral("全部状态"),
                             .dot = FilterOptionRow::Dot::faint,
                             .optionColor = FilterOptionRow::accentOption(),
                             .hasCount = true},
                            reporter(&GlobalTaskFilterCallbacks::onStatusChanged, Nullable<GlobalTaskStatus>{}), box);
    rows->addWidget(all);
    statusRows_.push_back(all);
    for (const GlobalTaskStatus status : enumValues<GlobalTaskStatus>()) {
        auto* row = new FilterOptionRow(
            {.label = globalTaskStatusLabel(status),
             .markColor = globalTaskStatusColor(status),
             .optionColor = FilterOptionRow::accentOption(),
             .hasCount = true},
            reporter(&GlobalTaskFilterCallbacks::onStatusChanged, Nullable<GlobalTaskStatus>(status)), box);
        rows->addWidget(row);
        statusRows_.push_back(row);
    }
}

// Studios: filled by renderStudios.
void GlobalTaskFilterPanel::buildStudioSection(QWidget* inner, QVBoxLayout* column)
{
    auto [box, rows] = filterSection(inner, column, "studioSection", material::kBusiness, QStringLiteral("工作室"));
    studioBox_ = new QWidget(box);
    studioBox_->setObjectName(QStringLiteral("studioOptions"));
    auto* studioRows = new QVBoxLayout(studioBox_);
    studioRows->setContentsMargins(0, 0, 0, 0);
    studioRows->setSpacing(spaceStep::k2xs);
    rows->addWidget(studioBox_);
}

// Models: all, standard, advanced.
void GlobalTaskFilterPanel::buildModelSection(QWidget* inner, QVBoxLayout* column)
{
    const StudioTaskPalette palette = StudioTaskPalette::of(this);
    auto [box, rows] = filterSection(inner, column, "modelSection", material::kPsychology, QStringLiteral("模型类型"));
    const std::pair<QString, Nullable<bool>> options[] = {
        {QStringLiteral("全部模型"), {}}, {QStringLiteral("标准模型"), false}, {QStringLiteral("高级模型"), true}};
    for (const auto& [label, value] : options) {
        FilterOptionRow::Params params{.label = label};
        if (!value) {
            params.dot = FilterOptionRow::Dot::faint;
            params.optionColor = FilterOptionRow::accentOption();
        } else if (*value) {
            params.markColor = palette.advancedModel;
            params.optionColor = [](const StudioTaskPalette& p) { return p.advancedModel; };
            params.trailingIcon = material::kAutoAwesome;
        } else {
            params.markColor = palette.standardModel;
            params.optionColor = [](const StudioTaskPalette& p) { return p.standardModel; };
        }
        auto* row = new FilterOptionRow(params, reporter(&GlobalTaskFilterCallbacks::onModelChanged, value), box);
        rows->addWidget(row);
        modelRows_.push_back(row);
    }
}

// "更多筛选": type, priority, complexity, each without an "all" option.
void GlobalTaskFilterPanel::buildMoreFilters(QWidget* inner, QVBoxLayout* column)
{
    QPointer<GlobalTaskFilterPanel> self(this);
    moreHeader_ = new FilterMoreHeader(
        [self] {
            if (self)
                self->toggleMoreFilters();
        },
        inner);
    column->addWidget(moreHeader_);
    moreBody_ = new QWidget(inner);
    moreBody_->setObjectName(QStringLiteral("moreFiltersBody"));
    auto* more = new QVBoxLayout(moreBody_);
    more->setContentsMargins(0, 0, 0, 0);
    more->setSpacing(kFilterPanelSectionGap);
    {
        auto [box, rows] =
            filterSection(moreBody_, more, "typeSection", material::kDashboard, QStringLiteral("任务类型"));
        for (const TaskType type : enumValues<TaskType>()) {
            const QColor colour = taskTypeColor(type);
            auto* row = new FilterOptionRow({.label = taskTypeLabel(type),
                                             .icon = taskTypeIcon(type),
                                             .optionColor = [colour](const StudioTaskPalette&) { return colour; }},
                                            reporter(&GlobalTaskFilterCallbacks::onTypeChanged, type), box);
            rows->addWidget(row);
            typeRows_.push_back(row);
        }
    }
    {
        auto [box, rows] = filterSection(moreBody_, more, "prioritySection", material::kFlag, QStringLiteral("优先级"));
        for (const TaskPriority priority : enumValues<TaskPriority>()) {
            const QColor colour = taskPriorityColor(priority);
            auto* row = new FilterOptionRow({.label = taskPriorityLabel(priority),
                                             .markColor = colour,
                                             .dot = FilterOptionRow::Dot::fadesUnselected,
                                             .optionColor = [colour](const StudioTaskPalette&) { return colour; }},
                                            reporter(&GlobalTaskFilterCallbacks::onPriorityChanged, priority), box);
            rows->addWidget(row);
            priorityRows_.push_back(row);
        }
    }
    {
        auto [box, rows] =
            filterSection(moreBody_, more, "complexitySection", material::kBarChart, QStringLiteral("复杂度"));
        for (const TaskComplexity complexity : enumValues<TaskComplexity>()) {
            const QColor colour = taskComplexityColor(complexity);
            auto* row = new FilterOptionRow({.label = taskComplexityLabel(complexity),
                                             .icon = material::kBarChart,
                                             .optionColor = [colour](const StudioTaskPalette&) { return colour; }},
                                            reporter(&GlobalTaskFilterCallbacks::onComplexityChanged, complexity), box);
            rows->addWidget(row);
            complexityRows_.push_back(row);
        }
    }
    column->addWidget(moreBody_);
    moreBody_->hide();
}

void GlobalTaskFilterPanel::setValues(GlobalTaskFilterValues values)
{
    const bool searchChanged = values.searchText != values_.searchText;
    values_ = std::move(values);
    if (searchChanged)
        search_->setText(values_.searchText);
    renderOptions();
    renderStudios();
}

void GlobalTaskFilterPanel::renderOptions()
{
    static_cast<FilterClearButton*>(clearButton_)->setActive(values_.hasActiveFilters());
    std::int64_t total = 0;
    for (auto it = values_.statusCounts.cbegin(); it != values_.statusCounts.cend(); ++it)
        total += it.value();
    statusRows_[0]->setSelected(!values_.status);
    statusRows_[0]->setCount(total);
    const auto statuses = enumValues<GlobalTaskStatus>();
    for (std::size_t i = 0; i < statuses.size(); ++i) {
        const GlobalTaskStatus status = statuses[i];
        FilterOptionRow* row = statusRows_[i + 1];
        row->setSelected(values_.status == status);
        row->setCount(values_.statusCounts.value(QString::fromLatin1(enumWire(kGlobalTaskStatusWire, status)), 0));
    }
    modelRows_[0]->setSelected(!values_.model);
    modelRows_[1]->setSelected(values_.model == false);
    modelRows_[2]->setSelected(values_.model == true);
    const auto types = enumValues<TaskType>();
    for (std::size_t i = 0; i < types.size(); ++i)
        typeRows_[i]->setSelected(values_.type == types[i]);
    const auto priorities = enumValues<TaskPriority>();
    for (std::size_t i = 0; i < priorities.size(); ++i)
        priorityRows_[i]->setSelected(values_.priority == priorities[i]);
    const auto complexities = enumValues<TaskComplexity>();
    for (std::size_t i = 0; i < complexities.size(); ++i)
        complexityRows_[i]->setSelected(values_.complexity == complexities[i]);
}

void GlobalTaskFilterPanel::renderStudios()
{
    auto* rows = static_cast<QVBoxLayout*>(studioBox_->layout());
    // Made anew: a few dozen rows at most, and only when the studios or the choice change.
    while (QLayoutItem* item = rows->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->setParent(nullptr);
            widget->deleteLater();
        }
        delete item;
    }
    QPointer<GlobalTaskFilterPanel> self(this);
    const auto chooseStudio = [self](Nullable<QString> id) {
        return [self, id] {
            if (self && self->callbacks_.onStudioChanged) {
                const auto report = self->callbacks_.onStudioChanged;
                report(id);
            }
        };
    };
    auto* all = new FilterOptionRow({.label = QStringLiteral("全部工作室"), .dot = FilterOptionRow::Dot::faint,
                                     .optionColor = FilterOptionRow::accentOption()},
                                    chooseStudio({}), studioBox_);
    all->setSelected(!values_.studio);
    rows->addWidget(all);
    if (isLoadingStudios_ && studioOptions_.empty()) {
        rows->addWidget(new FilterOptionRow({.label = QStringLiteral("加载工作室中..."), .dot = FilterOptionRow::Dot::none,
                                             .optionColor = FilterOptionRow::accentOption(), .tappable = false,
                                             .spinner = true, .spinnerFirst = true},
                                            {}, studioBox_));
    } else {
        for (const auto& [id, name] : studioOptions_) {
            const bool selected = values_.studio == id;
            auto* row = new FilterOptionRow({.label = name, .dot = FilterOptionRow::Dot::accentWhenSelected,
                                             .optionColor = FilterOptionRow::accentOption(), .elide = true},
                                            chooseStudio(id), studioBox_);
            row->setSelected(selected);
            rows->addWidget(row);
        }
    }
    if (hasMoreStudios_) {
        auto* more = new FilterOptionRow(
            {.label = QStringLiteral("加载更多工作室"), .dot = FilterOptionRow::Dot::none,
             .optionColor = FilterOptionRow::accentOption(),
             .trailingIcon = isLoadingStudios_ ? 0 : material::kExpandMore, .spinner = isLoadingStudios_},
            [self] {
                if (self)
                    runDetached(self->loadMoreStudioOptions());
            },
            studioBox_);
        more->setObjectName(QStringLiteral("loadMoreStudios"));
        rows->addWidget(more);
    }
    // Shown now rather than at the layout's posted turn, so the section never paints half made.
    for (int i = 0; i < rows->count(); ++i)
        if (QWidget* widget = rows->itemAt(i)->widget())
            widget->show();
}

void GlobalTaskFilterPanel::copyStudios()
{
    studioOptions_.clear();
    if (!studioCubit_)
        return;
    const StudioListState& state = studioCubit_->listCubit()->state();
    for (const AIStudio& studio : state.studios())
        studioOptions_.emplace_back(studio.id, studio.name);
    hasMoreStudios_ = state.hasMore;
}

QCoro::Task<> GlobalTaskFilterPanel::loadStudioOptions()
{
    co_await loadStudios(false);
}

QCoro::Task<> GlobalTaskFilterPanel::loadMoreStudioOptions()
{
    if (!hasMoreStudios_)
        co_return;
    co_await loadStudios(true);
}

QCoro::Task<> GlobalTaskFilterPanel::loadStudios(bool more)
{
    if (isLoadingStudios_ || !studioCubit_)
        co_return;
    isLoadingStudios_ = true;
    renderStudios();
    QPointer<GlobalTaskFilterPanel> self(this);
    const std::shared_ptr<StudioListCubit> list = studioCubit_->listCubit();
    QString failure;
    bool failed = false;
    try {
        if (more)
            co_await list->loadMoreStudios();
        else
            co_await list->refreshStudioList();
    } catch (const std::exception& e) {
        failed = true;
        failure = QString::fromUtf8(e.what());
    }
    if (!self)
        co_return;
    if (failed) {
        qDebug().noquote() << (more ? QStringLiteral("加载更多工作室数据失败: ") : QStringLiteral("加载工作室数据失败: "))
                + failure;
    } else if (!more && list->state().isLoading) {
        // A later load of the holder superseded this refresh while it ran:
        // that load brings the list.
        studioWatch_ = list->listen([self](const StudioListState& state) {
            if (!self || state.isLoading)
                return;
            self->studioWatch_.cancel();
            self->copyStudios();
            self->isLoadingStudios_ = false;
            self->renderStudios();
        });
        co_return;
    } else {
        copyStudios();
    }
    isLoadingStudios_ = false;
    renderStudios();
}

void GlobalTaskFilterPanel::toggleMoreFilters()
{
    showMoreFilters_ = !showMoreFilters_;
    static_cast<FilterMoreHeader*>(moreHeader_)->setOpen(showMoreFilters_);
    if (showMoreFilters_) {
        expand_->forward();
        turn_->forward();
    } else {
        expand_->reverse();
        turn_->reverse();
    }
    placeContent();
}

double GlobalTaskFilterPanel::moreFiltersOpening() const
{
    return expand_->value();
}

void GlobalTaskFilterPanel::placeContent()
{
    static const QEasingCurve slide = filterPanelCurve(0.215, 0.61, 0.355, 1.0);
    static const QEasingCurve open = filterPanelCurve(0.645, 0.045, 0.355, 1.0);
    const double shift = 1.0 - slide.valueForProgress(slideIn_->value());
    content_->setGeometry(-int(shift * width()), 0, width(), height());
    const double opening = open.valueForProgress(expand_->value());
    static_cast<FilterMoreHeader*>(moreHeader_)->setTurns(0.5 * turn_->value());
    if (opening <= 0) {
        moreBody_->hide();
    } else {
        moreBody_->show();
        const int full = moreBody_->layout()->sizeHint().height();
        moreBody_->setMaximumHeight(opening >= 1 ? QWIDGETSIZE_MAX : int(full * opening));
    }
}

void GlobalTaskFilterPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeContent();
}

void GlobalTaskFilterPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const StudioTaskPalette palette = StudioTaskPalette::of(this);
    p.fillRect(rect(), palette.panelBackground);
    p.fillRect(QRect(width() - 1, 0, 1, height()), palette.rule);
}

} // namespace mofan
