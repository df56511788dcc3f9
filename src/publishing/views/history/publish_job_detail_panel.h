#pragma once
// The side panel of one published job, 350 wide: a head with the cover, the
// title (two lines, the whole title as tooltip) and a close button, and under
// it one result tile per account. Without a job it is an empty 0 x 0 box.
#include "publishing/views/history/publish_history_entry.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QAbstractButton;
class QScrollArea;

namespace mofan {

class GeneralText;
class HoverTooltip;
class ImageCacheService;
class PublishAccountResultTile;
class PublishHistoryCover;

class PublishJobDetailPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 350;
    static constexpr int kHeadHeight = 120;

    PublishJobDetailPanel(std::optional<PublishHistoryEntry> entry, std::function<void()> onClose,
                          std::shared_ptr<ImageCacheService> images, QWidget* parent = nullptr);

    const std::optional<PublishHistoryEntry>& entry() const { return entry_; }
    QWidget* head() const { return head_; }
    PublishHistoryCover* cover() const { return cover_; }
    GeneralText* titleText() const { return title_; }
    HoverTooltip* titleTooltip() const { return titleTooltip_; }
    QAbstractButton* closeButton() const { return close_; }
    QScrollArea* resultList() const { return list_; }
    QList<PublishAccountResultTile*> tiles() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<PublishHistoryEntry> entry_;
    std::function<void()> onClose_;
    QWidget* head_ = nullptr;
    PublishHistoryCover* cover_ = nullptr;
    GeneralText* title_ = nullptr;
    HoverTooltip* titleTooltip_ = nullptr;
    QAbstractButton* close_ = nullptr;
    QScrollArea* list_ = nullptr;
};

} // namespace mofan
