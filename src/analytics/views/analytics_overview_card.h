#pragma once
// The overview of the data page: the server's totals of all bound accounts
// in five figure tiles. It loads once, when made; while loading it shows a
// spinner, then the card, "No data available" or "Error: " and the error.
#include "records/json.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace mofan {

class GeneralText;

struct AnalyticsOverviewCardParams {
    // By default loadAnalyticsOverview.
    std::function<QCoro::Task<std::optional<Json>>()> load {};
    // The account tile's tap; by default it opens the accounts page.
    std::function<void()> openAccounts {};
};

class AnalyticsOverviewCard : public QWidget {
    Q_OBJECT
public:
    using Params = AnalyticsOverviewCardParams;
    using Load = std::function<QCoro::Task<std::optional<Json>>()>;

    explicit AnalyticsOverviewCard(Params params = {}, QWidget* parent = nullptr);

    bool isLoading() const { return loading_; }
    // The centred text of the failed and empty states; null otherwise.
    GeneralText* messageText() const { return message_; }
    // The header's "更新时间: …"; null when the reply has none.
    GeneralText* updateText() const { return update_; }
    GeneralText* titleText() const { return title_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QCoro::Task<> load();
    void showMessage(const QString& text);
    void showData(const Json& data);
    void clearContent();

    Params params_;
    bool loading_ = true;
    bool raised_ = false;
    QWidget* content_ = nullptr;
    GeneralText* message_ = nullptr;
    GeneralText* title_ = nullptr;
    GeneralText* update_ = nullptr;
};

} // namespace mofan
