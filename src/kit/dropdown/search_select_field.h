#pragma once
// A labelled input box whose list of choices the caller fills by searching
// while the user types. Focusing the box searches with its text and opens the
// list under it; every edit searches again (only the newest search's answer
// is shown); choosing a row makes it the whole selection, puts its label into
// the box and closes the list. A failed search shows "无结果".
#include "core/state/request_order.h"
#include "kit/dropdown/dropdown_item_model.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

namespace mofan {

class AnchoredPanelEntry;
class FocusNode;
class GeneralText;
class SearchSelectBox;
class SearchSelectList;
class TextController;

class SearchSelectField : public QWidget {
    Q_OBJECT
public:
    static constexpr int kListOffset = 44; // 4 px below the 40 px box

    using Search = std::function<QCoro::Task<QList<DropdownItemModel>>(QString query)>;

    struct Params {
        QList<DropdownItemModel> initialSelection {};
        std::optional<QString> label {};
        int labelWidth = 100;
        QString hint {};
        int fieldWidth = 300;
        int maxListHeight = 200;
        Search onSearch {};
        std::function<void(std::shared_ptr<const Json> data, const QList<DropdownItemModel>& selection)>
            onSelected {};
        std::function<void()> onClear {};
    };

    explicit SearchSelectField(Params params, QWidget* parent = nullptr);
    ~SearchSelectField() override;

    // Makes the box, and the list opened under it from now on, this wide.
    void setFieldWidth(int width);

    const QList<DropdownItemModel>& selection() const { return selection_; }
    const QList<DropdownItemModel>& results() const { return results_; }
    bool isLoading() const { return loading_; }
    QString text() const;
    bool isListOpen() const;

    SearchSelectBox* box() const { return box_; }
    GeneralText* label() const { return label_; }
    // The open list, or nullptr.
    SearchSelectList* list() const;

private:
    QCoro::Task<> runSearch(QString query);
    void showOverlayEntry();
    void removeOverlayEntry();
    void refreshList();
    void onFocusChanged(bool focused);
    void choose(const DropdownItemModel& item);
    void clearSelection();

    Params params_;
    TextController* controller_ = nullptr;
    FocusNode* focusNode_ = nullptr;
    GeneralText* label_ = nullptr;
    SearchSelectBox* box_ = nullptr;
    QPointer<AnchoredPanelEntry> entry_;
    QPointer<SearchSelectList> list_;
    QList<DropdownItemModel> results_;
    QList<DropdownItemModel> selection_;
    bool loading_ = false;
    RequestOrder searches_; // only the newest search answers
};

} // namespace mofan
