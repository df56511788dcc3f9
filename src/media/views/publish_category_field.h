#pragma once
// The multi-level category field of the publish forms (Baijiahao "分类",
// Kuaishou "领域"): one searchable select per level of an option tree, left
// to right. Choosing an option with children opens the next level empty;
// choosing a leaf or clearing a level closes the levels behind it. The path
// chosen earlier is shown once, right after the tree has loaded; what of it
// the tree no longer offers is dropped.
//
//   PublishCategoryField::Params p;
//   p.label = "分类";
//   p.loadOptions = [] -> QCoro::Task<std::optional<QList<SelectOption>>> { ... };
//   p.onChanged = [](const SelectOption& option, int level) { ... };
//   auto* field = new PublishCategoryField(std::move(p), parent);
#include "media/views/select_option.h"

#include <QList>
#include <QMap>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <map>
#include <optional>

class QHBoxLayout;

namespace mofan {

struct DropdownItemModel;
class GeneralText;
class SearchSelectField;

class PublishCategoryField : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 72;

    using LoadOptions = std::function<QCoro::Task<std::optional<QList<SelectOption>>>()>;
    // The path chosen earlier, by level (0 is the first).
    using LoadInitialSelection = std::function<QCoro::Task<std::optional<QMap<int, SelectOption>>>()>;

    struct Params {
        QString label {};
        int labelWidth = 100;
        int width = 300;
        LoadOptions loadOptions {};
        LoadInitialSelection loadInitialSelection {};
        std::function<void(const SelectOption& option, int level)> onChanged {};
        std::function<void(int level)> onCleared {};
    };

    explicit PublishCategoryField(Params params, QWidget* parent = nullptr);
    ~PublishCategoryField() override;

    // The number of levels of the tree: 0 for none, 1 for a flat list.
    static int treeDepth(const QList<SelectOption>& options);

    // Whether both loaders have answered (false for good when one failed).
    bool isLoaded() const { return loaded_; }
    int depth() const { return depth_; }
    int deepestLevel() const { return deepestLevel_; }
    // The selects shown, one per level from 0.
    int levelCount() const { return int(selects_.size()); }
    SearchSelectField* levelSelect(int level) const;
    // "请选择" and the label of the option the level's choices belong to.
    QString levelHint(int level) const;
    // What the level's list offers for the query: the options under the
    // level's parent whose labels hold it, letter case ignored.
    QList<DropdownItemModel> levelItems(int level, const QString& query) const;
    GeneralText* labelText() const { return label_; }

private:
    struct LevelSelect {
        quint64 key = 0;
        SearchSelectField* select = nullptr;
    };

    QCoro::Task<> start();
    void redraw();
    void choose(const SelectOption& option, int level);
    void changeAt(int level, const QString& value, const QString& label);
    void clearAt(int level);
    void freshKey(int level);
    SearchSelectField* makeSelect(int level, const std::optional<SelectOption>& selected);
    void layOutSelects();

    Params params_;
    GeneralText* label_ = nullptr;
    QWidget* row_ = nullptr;
    QHBoxLayout* rowLayout_ = nullptr;

    bool loaded_ = false;
    bool drawing_ = false;
    QMap<int, SelectOption> pending_;
    QList<SelectOption> levelParents_;
    int deepestLevel_ = 0;
    int depth_ = 0;
    std::map<int, quint64> levelKeys_;
    quint64 nextKey_ = 1;
    std::map<int, LevelSelect> selects_;
};

} // namespace mofan
