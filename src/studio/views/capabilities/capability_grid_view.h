#pragma once
// The content of the capability management page over the page's
// CapabilityCubit: a loading tile while the first page loads with nothing
// held, the welcome ("欢迎探索能力世界！") when there is nothing and no
// criterion, "未找到匹配的能力" when the criteria hide everything, else the
// cards in as many columns as the window's width allows (built only while in
// view, each entering once) and the paging footer while a page follows.
#include "studio/models/capability_records.h"

#include "records/broadcast.h"

#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QStackedLayout;

namespace mofan {

class CapabilityCard;
class CapabilityCubit;
class GeneralButton;
class GeneralText;
class LazyTileGrid;
class LoadingSpinner;
struct CapabilityListState;

class CapabilityGridView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSpacing = 16;
    // A cell's width over its height.
    static constexpr double kCellWidthPerHeight = 0.7;

    enum class Content { loading, welcome, noMatch, grid };

    struct Criteria {
        QString searchText {};
        std::optional<CapabilityStatus> statusFilter {};
        std::optional<QString> categoryFilter {};
        bool isSelectionMode = false;
        QStringList selectedIds {};
        bool operator==(const Criteria&) const = default;
    };

    struct Params {
        std::shared_ptr<CapabilityCubit> cubit {};
        std::function<void(const QString& id)> onToggleSelection {};
        std::function<void(const SoftCapability&)> onEditCapability {};
        std::function<void(const QString& id)> onDeleteCapability {};
        std::function<void()> onMembersUpdated {};
        std::function<void()> onCapabilitiesChanged {};
        std::function<void()> onCreateCapability {};
    };

    explicit CapabilityGridView(Params params, QWidget* parent = nullptr);
    ~CapabilityGridView() override;

    void setCriteria(Criteria criteria);
    const Criteria& criteria() const { return criteria_; }

    Content content() const { return content_; }
    const QList<SoftCapability>& visibleCapabilities() const { return visible_; }
    int columns() const { return columns_; }
    // Null outside the grid content.
    LazyTileGrid* grid() const { return grid_; }
    // The built card of a capability, or null.
    CapabilityCard* cardOf(const QString& id) const;
    // The footer's three texts; empty while it is hidden.
    QStringList footerTexts() const;
    bool showsFooter() const;
    GeneralButton* loadMoreButton() const { return loadMore_; }
    LoadingSpinner* footerSpinner() const { return spinner_; }
    // The welcome's "立即创建能力".
    GeneralButton* createButton() const { return create_; }

    // As a card's status button.
    void changeStatus(const SoftCapability& capability, CapabilityStatus status);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    void rebuildGrid();
    QWidget* buildCard(int index);
    QWidget* buildLoading();
    QWidget* buildWelcome();
    QWidget* buildWelcomeAction();
    QWidget* buildNoMatch();
    QWidget* buildGridPage();
    void watchWindow();

    Params params_;
    Criteria criteria_;
    Content content_ = Content::loading;
    QList<SoftCapability> visible_;
    QStringList shownIds_;
    int columns_ = 1;
    Subscription subscription_;
    QStackedLayout* stack_ = nullptr;
    QWidget* loadingPage_ = nullptr;
    QWidget* welcomePage_ = nullptr;
    QWidget* noMatchPage_ = nullptr;
    QWidget* gridPage_ = nullptr;
    QWidget* gridHolder_ = nullptr;
    LazyTileGrid* grid_ = nullptr;
    QWidget* footer_ = nullptr;
    GeneralText* pageText_ = nullptr;
    GeneralText* totalText_ = nullptr;
    GeneralText* heldText_ = nullptr;
    GeneralButton* loadMore_ = nullptr;
    LoadingSpinner* spinner_ = nullptr;
    GeneralButton* create_ = nullptr;
    QWidget* watchedWindow_ = nullptr;
};

} // namespace mofan
