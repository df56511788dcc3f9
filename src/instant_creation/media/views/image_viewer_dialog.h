#pragma once
// The full-window viewer of a card's images: the shown image large, covering
// its area, zoomed with the wheel and dragged about; a click on it opens the
// image's page. Three buttons over it act on the shown image: "同步到我的云空间",
// "下载图片到本地" and "引用该图片到正文". The viewer stays open after each.
#include "instant_creation/media/views/image_viewer_actions.h"
#include "instant_creation/media/views/media_viewer_dialog.h"

#include "instant_creation/engine/models/image_reference.h"

#include <QList>

namespace mofan {

inline const QString kSyncImageTooltip = QStringLiteral("同步到我的云空间");
inline const QString kDownloadImageTooltip = QStringLiteral("下载图片到本地");
inline const QString kQuoteImageTooltip = QStringLiteral("引用该图片到正文");

class ImageViewerDialog : public MediaViewerDialog {
    Q_OBJECT
public:
    struct Params {
        QList<ImageReference> items;
        int initial = 0;
        QString title;
        std::function<void(const ImageReference&)> onSelected {};
        ImageQuote onQuote {};
        MediaViewerServices services {};
    };

    explicit ImageViewerDialog(Params params, QWidget* parent = nullptr);

    const ImageReference& selectedImage() const { return items_.at(selectedIndex()); }
    const QList<ImageReference>& items() const { return items_; }

    // The three buttons' actions on the shown image; complete when done.
    QCoro::Task<> syncSelected();
    QCoro::Task<> downloadSelected();
    QCoro::Task<> quoteSelected();

protected:
    QString sourcePageOf(int index) const override;
    MediaPictureOptions tilePictureOf(int index) const override;
    QWidget* buildLarge(int index) override;
    QList<QWidget*> buildButtons() override;

private:
    QList<ImageReference> items_;
    ImageQuote onQuote_;
};

} // namespace mofan
