#pragma once
// The publish history of "/history": the user's publish jobs ten to a page,
// most recently completed first, filtered by a date range, a keyword and the
// document type. Each job is a line with its serial, cover, title, type,
// time, platform logos and two actions: "查看" opens the job's detail panel
// from the end side, "重新编辑" copies the document and goes to the publish
// page. The page keeps its own state and asks the server itself; every load
// starts on its own, and only the answer of the load asked last is shown, so
// a page or filter chosen quickly is never replaced by an earlier one's.
#include "core/paging/paginated_list.h"
#include "core/state/request_order.h"
#include "publishing/views/history/publish_history_entry.h"
#include "publishing/views/history/publish_history_source.h"

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QBoxLayout;
class QScrollArea;
class QStackedLayout;
class QVBoxLayout;

namespace mofan {

class AppTextField;
class DateRangeField;
class GeneralButton;
class ImageCacheService;
class PageNumberBar;
class PublishHistoryLine;
class PublishJobDetailPanel;
class TextController;
class ViewListBloc;
template <class T>
class GeneralInputDropdown;

struct PublishHistoryServices {
    // Where covers are downloaded to; without it covers show the placeholder.
    std::shared_ptr<ImageCacheService> images;
    // The main frame's view list unless given; "重新编辑" copies through it.
    std::function<std::shared_ptr<ViewListBloc>()> viewList;
};

struct HistoryTypeOption {
    QString label;
    QString value;
};

class PublishHistoryPage : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kEmptyPicture = "assets/images/empty_states/empty-states-3.png";
    static constexpr int kEmptyPictureSize = 240;
    static constexpr int kMaxVisiblePages = 10;

    explicit PublishHistoryPage(PublishHistoryServices services = {}, QWidget* parent = nullptr);
    ~PublishHistoryPage() override;

    static const QList<HistoryTypeOption>& typeOptions();
    static const QStringList& columnHeads();

    // The state.
    int currentPage() const { return currentPage_; }
    int totalPages() const { return totalPages_; }
    const PublishHistoryQuery& filters() const { return filters_; }
    const QList<PublishHistoryEntry>& entries() const { return entries_; }
    // A load has been asked whose answer has not come.
    bool isLoading() const { return loadsUnderWay_ > 0; }
    bool emptyFirstPage() const { return emptyFirstPage_; }
    const std::optional<PublishHistoryEntry>& selectedEntry() const { return selectedEntry_; }

    // Loads page currentPage() with the current filters; nothing awaits it.
    void loadPublishHistory();
    // A page chosen in the page-number bar.
    void choosePage(int page);
    // "查看": the job in the detail panel.
    void openDetail(const PublishHistoryEntry& entry);
    void closeDetail();
    // "重新编辑": to the publish page, with a copy of the job's document asked for.
    void reeditPublishedDocument(const PublishHistoryEntry& entry);

    // The views, as a user finds them.
    DateRangeField* dateRangeField() const { return dateRange_; }
    AppTextField* keywordInput() const { return keywordInput_; }
    QWidget* keywordClearButton() const;
    GeneralInputDropdown<QString>* typeChoice() const { return typeChoice_; }
    GeneralButton* searchButton() const { return search_; }
    QWidget* columnHeader() const { return header_; }
    QList<PublishHistoryLine*> lines() const;
    // Shown while there is no line.
    QWidget* emptyState() const { return empty_; }
    // Nullptr while hidden.
    PageNumberBar* pageBar() const;
    // Nullptr while closed.
    PublishJobDetailPanel* detailPanel() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QCoro::Task<> runLoad(PublishHistoryQuery query);
    void showReply(const PaginatedList& list, int page);
    void renderLines();
    std::shared_ptr<ViewListBloc> viewList() const;
    QWidget* buildSearchBar();
    void keywordChanged();

    PublishHistoryServices services_;
    // The loads of a page of jobs: only the latest one's answer is shown.
    RequestOrder loads_;
    int loadsUnderWay_ = 0;
    int currentPage_ = 1;
    int totalPages_ = 1;
    PublishHistoryQuery filters_; // the sort and the filters; its page is not used
    QList<PublishHistoryEntry> entries_;
    bool emptyFirstPage_ = false;
    std::optional<PublishHistoryEntry> selectedEntry_;

    TextController* keywordText_ = nullptr;
    DateRangeField* dateRange_ = nullptr;
    AppTextField* keywordInput_ = nullptr;
    QWidget* keywordClear_ = nullptr;
    GeneralInputDropdown<QString>* typeChoice_ = nullptr;
    GeneralButton* search_ = nullptr;
    QWidget* header_ = nullptr;
    QStackedLayout* body_ = nullptr;
    QWidget* empty_ = nullptr;
    QWidget* linesBox_ = nullptr;
    QVBoxLayout* linesColumn_ = nullptr;
    QList<PublishHistoryLine*> lines_;
    QWidget* pageBarBox_ = nullptr;
    PageNumberBar* pageBar_ = nullptr;
    QWidget* drawer_ = nullptr;
    QPointer<PublishJobDetailPanel> panel_;
};

// One job line: seven equal columns; the actions "查看" and "重新编辑" stand
// one above the other in a column too narrow for the two side by side.
class PublishHistoryLine : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 80;

    PublishHistoryLine(PublishHistoryEntry entry, std::shared_ptr<ImageCacheService> images,
                       std::function<void(const PublishHistoryEntry&)> onView,
                       std::function<void(const PublishHistoryEntry&)> onReedit, QWidget* parent = nullptr);

    const PublishHistoryEntry& entry() const { return entry_; }
    // The texts of the columns as shown (serial, title, type, time).
    QString serialText() const;
    QString titleText() const;
    QString typeText() const;
    QString timeText() const;
    QWidget* cover() const { return cover_; }
    // The logo pictures in order; each has its asset path as property "asset".
    QList<QWidget*> logos() const { return logos_; }
    GeneralButton* viewButton() const { return view_; }
    GeneralButton* reeditButton() const { return reedit_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitActions();

    PublishHistoryEntry entry_;
    QWidget* cover_ = nullptr;
    QList<QWidget*> logos_;
    QList<QWidget*> texts_;
    GeneralButton* view_ = nullptr;
    GeneralButton* reedit_ = nullptr;
    QWidget* actions_ = nullptr;
    QBoxLayout* actionRow_ = nullptr;
    QScrollArea* actionScroller_ = nullptr;
    QWidget* actionCell_ = nullptr;
    bool actionsFitted_ = false;
};

} // namespace mofan
