#pragma once
// The user's cloud image library as a picker: the picture resources of the
// cloud space ("image") in a grid with a search field, loading the next page
// as the grid nears its end. A spinner stands in until the storage domain
// and the image cache manager are known, and while a list (the first page,
// a search) is on its way; a new list shows from its top. A list that could
// not be had is said in place of the pictures, or in a toast over pictures
// already shown. A next page that failed is said in a toast and asked for
// again only by a tap on the grid's retry row. A tap gives the picture's address
// (storage domain + "/" + object key) to onSelected and its key and address
// to onSelectedWithKeys; in the checking mode (the library dialog) a tap
// checks or unchecks it instead. Without a storage domain a tap does nothing.
#include "files/models/user_resource.h"
#include "records/broadcast.h"
#include "records/enum.h"

#include <QStringList>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QStackedLayout;

namespace mofan {

class AppCacheManager;
class CloudImageGrid;
class CloudImageSearchField;
class LoadingSpinner;
class UserResourceBloc;
struct UserResourceState;

// How the gallery is laid out; the editor and the dialogs use halfScreen.
enum class CloudImageType { halfScreen, fullScreen };
MOFAN_ENUM(CloudImageType, halfScreen, fullScreen)

class CloudImageGallery : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSearchHeight = 44;
    static constexpr int kResultGap = 12;
    static inline const QString kEmptyText = QStringLiteral("没有找到图片");

    struct Params {
        CloudImageType mode = CloudImageType::halfScreen;
        std::function<void(QStringList addresses)> onSelected {};
        std::function<void(QStringList objectKeys, QStringList addresses)> onSelectedWithKeys {};
        // A tap checks or unchecks a picture instead of choosing it.
        bool checking = false;
        // The process's image cache manager unless given.
        std::shared_ptr<AppCacheManager> cacheManager {};
    };

    // The gallery closes `bloc` when it goes.
    CloudImageGallery(std::shared_ptr<UserResourceBloc> bloc, Params params, QWidget* parent = nullptr);
    ~CloudImageGallery() override;

    // Both the storage domain and the cache manager are known.
    bool isReady() const { return domainLoaded_ && cacheReady_; }
    std::optional<QString> storageDomain() const { return storageDomain_; }
    QString query() const { return query_; }
    CloudImageGrid* grid() const { return grid_; }
    CloudImageSearchField* searchField() const { return search_; }
    // The spinner shown now (the one before the gallery is ready, the one of
    // a list on its way, or the one under the grid), null when none is.
    QWidget* visibleSpinner() const;
    // Whether "没有找到图片" is shown.
    bool showsEmptyText() const;
    // Why no list could be had, as shown in place of the pictures; empty
    // while that is not shown.
    QString failureText() const;
    const std::shared_ptr<UserResourceBloc>& bloc() const { return bloc_; }

    // The checked pictures in the order they were checked.
    QStringList checkedKeys() const { return checkedKeys_; }
    QStringList checkedAddresses() const;

    // A tap on the resource at `index` of the list.
    void tapResource(int index);

Q_SIGNALS:
    void checkedChanged();

private:
    QCoro::Task<> loadDomain();
    QCoro::Task<> loadCacheManager();
    void becomeReadyIfKnown();
    void render(const UserResourceState& state);
    void maybeLoadMore();
    QString addressOf(const QString& key) const;

    std::shared_ptr<UserResourceBloc> bloc_;
    Params params_;
    Subscription subscription_;
    std::optional<QString> storageDomain_;
    bool domainLoaded_ = false;
    std::shared_ptr<AppCacheManager> cacheManager_;
    bool cacheReady_ = false;
    QString query_;
    QStringList checkedKeys_;
    // The bloc's listFailure and pageFailure last rendered, so each failure
    // is told once.
    QString renderedFailure_;
    QString renderedPageFailure_;
    // The bloc's shownLists last rendered: a new list starts at the top.
    int renderedLists_ = 0;

    QStackedLayout* stack_ = nullptr;
    LoadingSpinner* waiting_ = nullptr;
    CloudImageSearchField* search_ = nullptr;
    QStackedLayout* results_ = nullptr;
    LoadingSpinner* firstPage_ = nullptr;
    QWidget* empty_ = nullptr;
    CloudImageGrid* grid_ = nullptr;
    QLabel* failure_ = nullptr;
};

// The gallery's search field: 44 high, the search icon before the text and
// a clear button while it holds text. Every change goes to onChanged, Enter
// to onSubmitted.
class CloudImageSearchField : public QWidget {
    Q_OBJECT
public:
    CloudImageSearchField(std::function<void(QString)> onChanged, std::function<void()> onSubmitted,
                          QWidget* parent = nullptr);

    QLineEdit* editor() const { return editor_; }
    QWidget* clearButton() const { return clear_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* editor_ = nullptr;
    QWidget* icon_ = nullptr;
    QWidget* clear_ = nullptr;
};

} // namespace mofan
