#pragma once
// The block of an "image" node: the ImagePlaceholder while its url is
// empty, the picture (ResizableImage) when the url is a web
// address or an existing file, else UnsupportedImageBox. It takes part in
// selection as one whole block whose box is the picture's. While the pointer
// is over it (or its alignment popover is open) the builder's menu lies over
// its top right corner.
#include "editor/image/image_placeholder.h"
#include "platform/editor/view/block_component.h"
#include "platform/editor/view/component_builder.h"

#include <QPointer>

#include <functional>
#include <memory>

namespace mofan {

class ImageBlockComponent;
class ImageBlockImages;
class ImageCacheService;
class ResizableImage;

// A url that can be shown neither as a web address nor as a file: 52 high,
// rounded, the image icon and "document.imageBlock.unableToLoadImage".
class UnsupportedImageBox : public QWidget {
    Q_OBJECT

public:
    static constexpr int kHeight = 52;
    explicit UnsupportedImageBox(QWidget* parent = nullptr);
    QString text() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Makes the menu laid over a hovered image block.
using ImageBlockMenuBuilder = std::function<QWidget*(ImageBlockComponent& block, QWidget* parent)>;

class ImageBlockBuilder : public BlockComponentBuilder {
public:
    // The menu's place over the block.
    static constexpr int kMenuTop = 0;
    static constexpr int kMenuRight = 10;

    // `sources` serve the placeholders' menus; pictures are fetched
    // through `cache`.
    explicit ImageBlockBuilder(std::shared_ptr<ImageCacheService> cache, ImageSources sources = {});

    BlockComponent* build(const BlockComponentContext& context, QWidget* parent) const override;

    const std::shared_ptr<ImageBlockImages>& images() const { return images_; }
    // The editor's placeholders by key, to open a new one's menu.
    const std::shared_ptr<ImagePlaceholderMenus>& placeholderMenus() const { return menus_; }
    // ImageBlockMenu by default.
    ImageBlockMenuBuilder menuBuilder;

private:
    std::shared_ptr<ImageBlockImages> images_;
    ImageSources sources_;
    std::shared_ptr<ImagePlaceholderMenus> menus_;
};

class ImageBlockComponent : public BlockComponent {
    Q_OBJECT

public:
    enum class Content { placeholder, image, unsupported };

    ImageBlockComponent(const BlockComponentContext& context, std::shared_ptr<ImageBlockImages> images,
                        ImageBlockMenuBuilder menuBuilder, QWidget* parent, ImageSources sources = {},
                        std::shared_ptr<ImagePlaceholderMenus> menus = {});
    ~ImageBlockComponent() override;

    Content content() const { return content_; }
    ResizableImage* image() const { return image_; }
    ImagePlaceholder* placeholder() const { return placeholder_; }
    UnsupportedImageBox* unsupportedBox() const { return unsupported_; }
    QWidget* menu() const { return menu_; }
    const std::shared_ptr<ImageBlockImages>& images() const { return images_; }

    bool isHovered() const { return hovered_; }
    void setHovered(bool hovered);
    // While the alignment popover is open the menu stays.
    bool keepMenuOpen() const { return keepMenuOpen_; }
    void setKeepMenuOpen(bool keep) { keepMenuOpen_ = keep; }

    void nodeChanged() override;
    void styleChanged() override;
    void selectionChanged() override;
    QRectF selectionBox() const override;

protected:
    int layoutFor(int width) override;
    void placeChildren() override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void rebuild();
    void buildPlaceholder();
    void refreshMenu();
    QMarginsF padding() const;

    std::shared_ptr<ImageBlockImages> images_;
    ImageBlockMenuBuilder menuBuilder_;
    ImageSources sources_;
    std::shared_ptr<ImagePlaceholderMenus> menus_;
    ImagePlaceholder* placeholder_ = nullptr;
    QString placeholderKey_;
    Content content_ = Content::placeholder;
    ResizableImage* image_ = nullptr;
    UnsupportedImageBox* unsupported_ = nullptr;
    QWidget* selectionOverlay_ = nullptr;
    QPointer<QWidget> menu_;
    QRectF contentRect_;
    bool hovered_ = false;
    bool keepMenuOpen_ = false;
    bool building_ = true;
};

} // namespace mofan
