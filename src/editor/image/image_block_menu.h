#pragma once
// The menu over a hovered image block: copy link, the alignment button with
// its popover, a line, delete; and what each does to the document.
#include "kit/popover/popover_handle.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <memory>

namespace mofan {

class AnchoredPopover;
class EditorState;
class ImageBlockComponent;
class ImageCacheService;
class Node;
class TooltipIconButton;

// The success toast of a copied link.
inline constexpr const char kImageLinkCopiedMessage[] = "图片链接已复制到剪贴板，有效期为 24 小时";
inline constexpr const char kImageLinkFailedMessage[] = "无法获取图片链接，请稍后重试";
// How long a copied link stays valid.
inline constexpr qint64 kImageLinkValiditySeconds = 86400;
// Registered while the alignment popover is open: taps do not move the
// editor's selection.
inline constexpr const char kImageAlignInterceptorKey[] = "image-align";

// The object key of an image address: the path without its leading "/" for
// an http(s) address, else the address as it is.
QString imageLinkObjectKey(const QString& url);
// Signs the key for 24 hours, puts the address on the clipboard as plain text
// and shows the success toast.
QCoro::Task<> copyImageLink(QString url, std::shared_ptr<ImageCacheService> cache);
// Writes "align" in one transaction.
void setImageAlign(EditorState& state, const Node& node, const QString& align);
// Deletes the block in one transaction that leaves no selection.
void deleteImageBlock(EditorState& state, const Node& node);
// The icon of a stored alignment: right and center their own, anything else
// the left one.
QString imageAlignIcon(const QString& align);

class ImageAlignButton : public QWidget {
    Q_OBJECT

public:
    static constexpr int kPopoverGap = 10;

    explicit ImageAlignButton(ImageBlockComponent& block, QWidget* parent = nullptr);
    ~ImageAlignButton() override;

    TooltipIconButton* button() const { return button_; }
    AnchoredPopover* popover() const { return popover_; }
    PopoverHandle& handle() { return handle_; }
    QString iconPath() const { return iconPath_; }
    // Closes the popover and writes the alignment.
    void choose(const QString& align);

private:
    QWidget* buildPopup();
    void popoverClosed();

    QPointer<ImageBlockComponent> block_;
    // Outlives the editor and its blocks.
    EditorState* state_;
    PopoverHandle handle_;
    QString iconPath_;
    TooltipIconButton* button_ = nullptr;
    AnchoredPopover* popover_ = nullptr;
    bool open_ = false;
};

class ImageBlockMenu : public QWidget {
    Q_OBJECT

public:
    static constexpr int kHeight = 32;

    explicit ImageBlockMenu(ImageBlockComponent& block, QWidget* parent = nullptr);

    TooltipIconButton* copyButton() const { return copy_; }
    ImageAlignButton* alignButton() const { return align_; }
    TooltipIconButton* deleteButton() const { return delete_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<ImageBlockComponent> block_;
    TooltipIconButton* copy_ = nullptr;
    ImageAlignButton* align_ = nullptr;
    TooltipIconButton* delete_ = nullptr;
};

} // namespace mofan
