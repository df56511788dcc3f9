#pragma once
// The list under a SearchSelectField's box: a spinner row while a search
// runs, the results (scrolling beyond the maximum height), or "无结果". Its
// top corners are square so that it joins the focused box above it.
#include "kit/dropdown/dropdown_item_model.h"

#include <QList>
#include <QWidget>
#include <functional>
#include <optional>

class QScrollArea;
class QVBoxLayout;

namespace mofan {

class SearchSelectItem;

class SearchSelectList : public QWidget {
    Q_OBJECT
public:
    static constexpr int kStatusRowHeight = 40;
    static constexpr double kBottomRadius = 6;
    static constexpr int kBorderWidth = 1;
    static const QString noResultsText; // "无结果"

    // The frame under a field: square top corners, rounded bottom ones, the
    // border on three sides. Lists that drop from a field paint it too.
    static void paintFrame(QWidget* list);

    SearchSelectList(int maxListHeight, std::function<void(const DropdownItemModel&)> onChoose,
                     QWidget* parent = nullptr);

    // Shows the state of the field's search; `selectedId` marks the selected item.
    void showState(bool loading, const QList<DropdownItemModel>& results, const QString& query,
                   const std::optional<Json>& selectedId);

    bool showsLoading() const { return loading_; }
    bool showsNoResults() const;
    QList<SearchSelectItem*> items() const { return items_; }
    QScrollArea* scrollArea() const { return scroll_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int maxListHeight_;
    std::function<void(const DropdownItemModel&)> onChoose_;
    bool loading_ = false;
    QScrollArea* scroll_ = nullptr;
    QWidget* rows_ = nullptr;
    QVBoxLayout* rowsLayout_ = nullptr;
    QList<SearchSelectItem*> items_;
    QWidget* status_ = nullptr;
};

} // namespace mofan
