#pragma once
// One studio at "/ai_studio_detail": its own AIStudioCubit (given by the
// route, closed with the page), a side panel (back, name, tabs, quick
// statistics) and the current tab: overview, members or settings. It starts
// with the studio, then the members 500 ms later unless it has gone. A failed
// load keeps the error view with "重试" until the next load, also after its
// toast.
#include "studio/state/studio_makers.h"

#include "records/broadcast.h"
#include "records/maybe.h"

#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace mofan {

struct AIStudio;
class AIStudioCubit;
class GeneralButton;
class GeneralText;
class StudioOverviewTab;
class StudioSettingsTab;
class TimerHandle;

enum class StudioDetailTab { overview, members, settings };

class StudioDetailPage : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 kMembersDelayMs = 500;
    static constexpr int kSidePanelWidth = 200;

    struct Services {
        // The page's own holder, closed with the page.
        std::shared_ptr<AIStudioCubit> studio;
        // What the members and settings tabs make as they go.
        StudioMakers makers;
        // Back to the studio list; goToPageOutsideHistory unless a test gives its own.
        std::function<void(const QString&, const QVariant&)> leave;
    };

    // The route's "studioId": a non-empty text, else nothing.
    static std::optional<QString> studioIdOf(const QVariant& extra);

    StudioDetailPage(QString studioId, Services services, QWidget* parent = nullptr);
    ~StudioDetailPage() override;

    const QString& studioId() const { return studioId_; }
    const std::shared_ptr<AIStudioCubit>& cubit() const { return cubit_; }
    StudioDetailTab tab() const { return tab_; }
    void setTab(StudioDetailTab tab);
    void backToList();
    void retry();
    void editStudio();
    // The settings tab's update: the members again, and the studio unless the
    // detail already holds `updated`.
    void reloadStudioAndMembers(const AIStudio& updated);
    // The members' load, kMembersDelayMs from now unless the page goes first.
    void startMembersSoon();

    bool showsSpinner() const;
    bool showsError() const;
    QString errorText() const;
    GeneralButton* retryButton() const { return retry_; }
    QWidget* tabEntry(StudioDetailTab tab) const;
    GeneralText* memberStat() const { return memberStat_; }
    GeneralText* ageStat() const { return ageStat_; }
    QWidget* content() const { return content_; }
    QWidget* currentTabView() const { return tabView_; }
    GeneralText* titleText() const { return title_; }

private:
    void start();
    void render();
    void buildStudioView();
    void fillSidePanel();
    void buildTab();

    QString studioId_;
    Services services_;
    std::shared_ptr<AIStudioCubit> cubit_;
    StudioDetailTab tab_ = StudioDetailTab::overview;
    Nullable<QString> viewError_;
    Subscription detailSubscription_;
    Subscription errorSubscription_;
    std::unique_ptr<TimerHandle> membersTimer_;
    QWidget* spinner_ = nullptr;
    QWidget* errorView_ = nullptr;
    GeneralText* errorLabel_ = nullptr;
    GeneralButton* retry_ = nullptr;
    QWidget* studioView_ = nullptr;
    QWidget* side_ = nullptr;
    QWidget* content_ = nullptr;
    QWidget* tabView_ = nullptr;
    GeneralText* title_ = nullptr;
    GeneralText* subtitle_ = nullptr;
    GeneralText* memberStat_ = nullptr;
    GeneralText* ageStat_ = nullptr;
    std::vector<QWidget*> tabEntries_;
    std::unique_ptr<AIStudio> shown_; // the studio the view was built from
};

} // namespace mofan
