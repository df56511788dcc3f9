/*
 * Shows a tree of options as a row of linked selects, one per open level. start() awaits the
 * loaders, puts an unlabelled root into levelParents_ and lets redraw() build the selects while it
 * replays the earlier path from pending_. After that a pick goes through changeAt() to choose()
 * and a clear goes to clearAt(); both trim levelParents_, set deepestLevel_ and call redraw(),
 * which brings selects_ in line. Entry n of levelParents_ is the option whose children level n
 * offers, and a changed number in levelKeys_ makes redraw() replace a select instead of keeping
 * it.
 */
#include "media/views/publish_category_field.h"

#include "core/logging/log.h"
#include "core/state/run_detached.h"
#include "kit/dropdown/dropdown_item_model.h"
#include "kit/dropdown/search_select_box.h"
#include "kit/dropdown/search_select_field.h"
#include "kit/text/general_text.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/type_steps.h"
#include "records/json.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace mofan {

namespace {
constexpr double kCategoryLabelFontSize = typeStep::kSubtitle; // 16
constexpr int kCategoryLabelMaxLines = 2;
constexpr int kCategoryLabelGap = spaceStep::kXs;
constexpr int kCategorySelectGap = spaceStep::kSm;
// The selects' own sizes, the same at every level; each is then as wide as
// its share of the row.
constexpr int kCategorySelectLabelWidth = 100;
constexpr int kCategoryListHeight = 400;
constexpr int kCategorySelectWidth = 300;

const QString kCategoryHint = QStringLiteral("请选择");

// `level` is the number of the list passed in, and the result is the deepest level that holds
// options. If only one of two top options has children, all leaves, the call at 1 recurses with 2
// and gets 2 back; an empty top list gives 1 - 1 = 0.
int categoryDepth(const QList<SelectOption>& options, int level)
{
    if (options.isEmpty())
        return level - 1;
    int deepest = level;
    for (const SelectOption& option : options) {
        if (!option.children.isEmpty())
            deepest = std::max(deepest, categoryDepth(option.children, level + 1));
    }
    return deepest;
}

DropdownItemModel categoryItem(const SelectOption& option)
{
    // The value travels twice: as the item's own value and inside the data object, where
    // makeSelect()'s onSelected handler reads it back under the same key.
    const std::string value = option.value.toStdString();
    return {Json(value), option.label, std::make_shared<const Json>(Json {{"value", value}})};
}

// The result points into parent.children and holds only while that list is unchanged, so callers
// copy the option before choose(). Among equal values the first one wins.
const SelectOption* categoryChild(const SelectOption& parent, const QString& value)
{
    const auto found = std::find_if(parent.children.cbegin(), parent.children.cend(),
                                    [&](const SelectOption& child) { return child.value == value; });
    return found == parent.children.cend() ? nullptr : &*found;
}

// Wraps a list that is already at hand in a task, the form in which onSearch answers.
QCoro::Task<QList<DropdownItemModel>> readyCategoryItems(QList<DropdownItemModel> items)
{
    co_return items;
}
} // namespace

PublishCategoryField::PublishCategoryField(Params params, QWidget* parent) : QWidget(parent), params_(std::move(params))
{
    setFixedSize(params_.width, kHeight);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kCategoryLabelGap);
    column->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    label_ = new GeneralText({.text = params_.label,
                              .fontSize = kCategoryLabelFontSize,
                              .maxLines = kCategoryLabelMaxLines,
                              .overflow = GeneralText::Overflow::clip},
                             this);
    label_->setFixedWidth(params_.labelWidth);
    column->addWidget(label_);
    row_ = new QWidget(this);
    rowLayout_ = new QHBoxLayout(row_);
    rowLayout_->setContentsMargins(0, 0, 0, 0);
    rowLayout_->setSpacing(kCategorySelectGap);
    row_->hide();
    column->addWidget(row_);
    column->addStretch(1);
    // Not awaited: the constructor returns, and the row stays hidden until start() reaches
    // redraw().
    runDetached(start());
}

PublishCategoryField::~PublishCategoryField() = default;

int PublishCategoryField::treeDepth(const QList<SelectOption>& options)
{
    return categoryDepth(options, 1);
}

QCoro::Task<> PublishCategoryField::start()
{
    // The widget can be destroyed while a loader is awaited. Both loaders are therefore copied up
    // front, and `self` is checked after each wait before a member is touched.
    const QPointer<PublishCategoryField> self(this);
    const LoadOptions loadOptions = params_.loadOptions;
    const LoadInitialSelection loadSelection = params_.loadInitialSelection;
    std::optional<QList<SelectOption>> options;
    std::optional<QMap<int, SelectOption>> initial;
    try {
        if (loadOptions)
            options = co_await loadOptions();
        if (!self)
            co_return;
        if (pending_.isEmpty() && loadSelection)
            initial = co_await loadSelection();
    } catch (const std::exception& error) {
        // The field then shows its label only.
        logError(QStringLiteral("[PublishCategoryField] 加载选项失败: ") + QString::fromUtf8(error.what()));
        co_return;
    } catch (...) {
        logError(QStringLiteral("[PublishCategoryField] 加载选项失败"));
        co_return;
    }
    if (!self)
        co_return;
    if (initial)
        pending_ = *initial;
    // The root has an empty label, so level 0 shows the plain hint while deeper levels append
    // their parent's label. If no options came, the root has no children and the depth is 0, yet
    // redraw() still draws one select, as its loop starts with level 0.
    SelectOption root;
    root.children = options.value_or(QList<SelectOption>());
    levelParents_ = {root};
    depth_ = treeDepth(root.children);
    for (int level = 0; level < depth_; ++level)
        freshKey(level);
    loaded_ = true;
    redraw();
    // The earlier path is shown once: what the first drawing did not reach
    // belongs to options no longer offered, or below a leaf.
    pending_.clear();
}

// Gives the level a number not used before. redraw() compares it with the number the shown select
// was made under, so this call is what gets that select rebuilt.
void PublishCategoryField::freshKey(int level)
{
    levelKeys_[level] = nextKey_++;
}

SearchSelectField* PublishCategoryField::levelSelect(int level) const
{
    const auto found = selects_.find(level);
    return found == selects_.end() ? nullptr : found->second.select;
}

QString PublishCategoryField::levelHint(int level) const
{
    if (level < 0 || level >= levelParents_.size())
        return kCategoryHint;
    return kCategoryHint + levelParents_.at(level).label;
}

QList<DropdownItemModel> PublishCategoryField::levelItems(int level, const QString& query) const
{
    QList<DropdownItemModel> items;
    if (level < 0 || level >= levelParents_.size())
        return items;
    const QString wanted = query.toLower();
    for (const SelectOption& option : levelParents_.at(level).children) {
        if (wanted.isEmpty() || option.label.toLower().contains(wanted))
            items.append(categoryItem(option));
    }
    return items;
}

void PublishCategoryField::redraw()
{
    // choose() calls redraw() itself. While the loop below applies the earlier path, that nested
    // call returns here, and the outer loop sees the raised deepestLevel_ on its next turn.
    if (!loaded_ || drawing_)
        return;
    drawing_ = true;
    // deepestLevel_ may grow while the earlier path is applied level by level.
    for (int level = 0; level <= deepestLevel_; ++level) {
        std::optional<SelectOption> selected;
        const auto entry = pending_.find(level);
        if (entry != pending_.end()) {
            const QString value = entry->value;
            pending_.erase(entry);
            if (level < levelParents_.size()) {
                if (const SelectOption* option = categoryChild(levelParents_.at(level), value)) {
                    // A copy: choosing changes the list the option lies in.
                    selected = *option;
                    // Replaying a level reports through onChanged just as a user's pick does. For
                    // an earlier path of A at level 0 and its child B at level 1, choosing A makes
                    // it the parent of level 1 and raises deepestLevel_ to 1, so the loop goes on
                    // and finds B among A's children.
                    choose(*selected, level);
                }
            }
        }
        const quint64 key = levelKeys_[level];
        auto shown = selects_.find(level);
        if (shown != selects_.end() && shown->second.key != key) {
            // The select may be the one whose handler runs now: it goes later.
            shown->second.select->hide();
            shown->second.select->deleteLater();
            selects_.erase(shown);
            shown = selects_.end();
        }
        if (shown == selects_.end())
            selects_[level] = {key, makeSelect(level, selected)};
    }
    // Selects behind the deepest level are left over from a longer path. erase() already returns
    // the next entry, so only the kept ones advance the iterator.
    for (auto it = selects_.begin(); it != selects_.end();) {
        if (it->first <= deepestLevel_) {
            ++it;
            continue;
        }
        it->second.select->hide();
        it->second.select->deleteLater();
        it = selects_.erase(it);
    }
    layOutSelects();
    drawing_ = false;
}

SearchSelectField* PublishCategoryField::makeSelect(int level, const std::optional<SelectOption>& selected)
{
    SearchSelectField::Params params;
    if (selected)
        params.initialSelection = {categoryItem(*selected)};
    params.labelWidth = kCategorySelectLabelWidth;
    params.hint = levelHint(level);
    params.fieldWidth = kCategorySelectWidth;
    params.maxListHeight = kCategoryListHeight;
    // The list is filtered from levelParents_ at search time. The handlers capture `this` because
    // the select sits under row_, a child of this field, and is destroyed with it.
    params.onSearch = [this, level](QString query) { return readyCategoryItems(levelItems(level, query)); };
    params.onSelected = [this, level](std::shared_ptr<const Json> data, const QList<DropdownItemModel>& selection) {
        if (selection.isEmpty())
            return;
        QString value;
        if (data && data->is_object() && data->contains("value") && (*data)["value"].is_string())
            value = QString::fromStdString((*data)["value"].get<std::string>());
        changeAt(level, value, selection.first().label);
    };
    params.onClear = [this, level] { clearAt(level); };
    auto* select = new SearchSelectField(std::move(params), row_);
    return select;
}

void PublishCategoryField::layOutSelects()
{
    // takeAt() hands over the layout item, not the select, so deleting it leaves the widget alive
    // to be added again below.
    while (rowLayout_->count() > 0)
        delete rowLayout_->takeAt(0);
    const int count = int(selects_.size());
    row_->setVisible(count > 0);
    if (count == 0)
        return;
    // The gaps come off before the division: three selects in a width of 300 get (300 - 2 * gap) /
    // 3 each, rounded down. The return above keeps a count of 0 from reaching this line.
    const int boxWidth = (params_.width - kCategorySelectGap * (count - 1)) / count;
    for (auto& [level, shown] : selects_) {
        shown.select->setFieldWidth(boxWidth);
        rowLayout_->addWidget(shown.select, 1);
        shown.select->show();
    }
}

void PublishCategoryField::changeAt(int level, const QString& value, const QString& label)
{
    if (level >= levelParents_.size())
        return;
    if (const SelectOption* option = categoryChild(levelParents_.at(level), value)) {
        const SelectOption chosen = *option;
        choose(chosen, level);
        return;
    }
    // A value the level does not list becomes an option without children, so choose() reports it
    // and treats it as a leaf.
    SelectOption chosen;
    chosen.value = value;
    chosen.label = label;
    choose(chosen, level);
}

// Keeps the parents up to `level` and drops those behind. Picking an option with children at level
// 0 trims the list to the root, appends the option as the parent of level 1 and renews that
// level's key, so its select comes up empty; a leaf leaves level 0 the deepest. `option` must not
// lie inside levelParents_, which changes here while `option` is still in use.
void PublishCategoryField::choose(const SelectOption& option, int level)
{
    while (levelParents_.size() > level + 1)
        levelParents_.removeLast();
    if (!option.children.isEmpty()) {
        levelParents_.append(option);
        deepestLevel_ = level + 1;
        freshKey(level + 1);
    } else {
        deepestLevel_ = level;
    }
    // Runs after the path has changed but before the redraw: a handler that asks deepestLevel()
    // gets the new value, while levelCount() still counts the old selects.
    if (params_.onChanged)
        params_.onChanged(option, level);
    redraw();
}

// Here the owner is told before the path changes. The cleared level gets a new key itself, so its
// select is replaced by an empty one, whereas choose() renews only the level behind.
void PublishCategoryField::clearAt(int level)
{
    if (params_.onCleared)
        params_.onCleared(level);
    while (levelParents_.size() > level + 1)
        levelParents_.removeLast();
    deepestLevel_ = level;
    freshKey(level);
    redraw();
}

} // namespace mofan
