#pragma once
// The page at "/files": the user's cloud files by category as a grid of
// tiles, the details of the selection beside it, previews on a double
// click, and deleting and downloading the selection; a list that could not
// be loaded (a tab, a reload) or a next page that failed is said in a toast.
// While a list is on its way a spinner stands over the grid, and instead of
// it when the list is another tab's; a new list shows from its top, a page
// added scrolls to the end. Its library is its own and
// closes with the page. Until the image cache manager is there the page
// shows only a spinner. Files to upload and the folder to download into are
// picked with the page's file picker.
#include "records/broadcast.h"

#include <QWidget>

#include <QCoro/QCoroTask>

#include <memory>

class QStackedLayout;

namespace mofan {

class AppCacheManager;
class CloudSpaceHeader;
class FilePickerService;
class ResourceDetailPanel;
class ResourceGrid;
class UserResourceBloc;
struct UserResourceState;

class MyFilesPage : public QWidget {
    Q_OBJECT
public:
    // Without a cache manager the page waits for the process's; either way
    // it sends the library its first load.
    MyFilesPage(std::shared_ptr<UserResourceBloc> bloc, std::shared_ptr<FilePickerService> picker,
                std::shared_ptr<AppCacheManager> cacheManager = nullptr, QWidget* parent = nullptr);
    ~MyFilesPage() override;

    const std::shared_ptr<UserResourceBloc>& bloc() const { return bloc_; }
    bool isReady() const { return cacheManager_ != nullptr; }
    CloudSpaceHeader* header() const { return header_; }
    ResourceGrid* grid() const { return grid_; }
    ResourceDetailPanel* detailPanel() const { return panel_; }
    // The spinner over the grid, shown while a list is on its way.
    QWidget* listSpinner() const { return listLoading_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QCoro::Task<> obtainCacheManager();
    void useCacheManager(std::shared_ptr<AppCacheManager> manager);
    void buildContent();
    void render(const UserResourceState& state);
    void followGrowth(const UserResourceState& state);
    void deleteSelection();
    void downloadSelection();

    std::shared_ptr<UserResourceBloc> bloc_;
    std::shared_ptr<FilePickerService> picker_;
    std::shared_ptr<AppCacheManager> cacheManager_;
    Subscription subscription_;
    QStackedLayout* stack_ = nullptr;
    QWidget* content_ = nullptr;
    CloudSpaceHeader* header_ = nullptr;
    ResourceGrid* grid_ = nullptr;
    ResourceDetailPanel* panel_ = nullptr;
    QWidget* listLoading_ = nullptr;
    qsizetype highestCount_ = 0;
    // The bloc's shownLists last rendered: a new list starts at the top.
    int renderedLists_ = 0;
    QString renderedFailure_;
    QString renderedPageFailure_;
};

} // namespace mofan
