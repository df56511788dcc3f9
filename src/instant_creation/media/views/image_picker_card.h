#pragma once
// The card of images beside a created article (web images, Pixabay images):
// the first image large, up to three more as tiles and "查看更多" for the
// rest; a click opens the image viewer on that image. The page passes the
// card's texts and the quote operation of its viewer.
#include "instant_creation/media/views/image_viewer_actions.h"
#include "instant_creation/media/views/media_picker_card.h"

#include "instant_creation/engine/models/image_reference.h"

#include <QList>
#include <QPointer>

namespace mofan {

class ImageViewerDialog;

inline const QString kWebImagesTitle = QStringLiteral("图片来自于网络");
inline const QString kWebImagesNotice = QStringLiteral("图片解析失败");
inline const QString kPixabayImagesTitle = QStringLiteral("图片来自于 pixabay (免费正版图片)");
inline const QString kPixabayImagesNotice = QStringLiteral("没有找到图片");

class ImagePickerCard : public MediaPickerCard {
    Q_OBJECT
public:
    struct Params {
        QList<ImageReference> items;
        QString title;
        // Material icon code points; 0: the picture icon.
        int headerIcon = 0;
        int noticeIcon = 0;
        QString noticeText;
        // Whether the creation has finished; read each time the card draws.
        std::function<bool()> isFinished {};
        // The viewer's title.
        QString topic;
        ImageQuote onQuote {};
        MediaViewerServices services {};
    };

    explicit ImagePickerCard(Params params, QWidget* parent = nullptr);

    const QList<ImageReference>& items() const { return items_; }
    // Another list (other items) takes the place of the card's own and draws
    // the card again; the same items change nothing.
    void setItems(const QList<ImageReference>& items);
    // The viewer opened last, while it is open.
    ImageViewerDialog* openDialog() const { return dialog_; }

protected:
    int itemCount() const override { return int(items_.size()); }
    MediaPictureOptions pictureOf(int index) const override;
    void openViewer(int index) override;

private:
    QList<ImageReference> items_;
    QString topic_;
    ImageQuote onQuote_;
    QPointer<ImageViewerDialog> dialog_;
};

} // namespace mofan
