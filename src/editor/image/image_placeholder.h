#pragma once
// The content of an image block without a url: a 52-high box with the image
// icon and "document.plugins.image.addAnImage" that opens the source menu
// below itself on a click (and closes it on the next). A choice closes the
// menu and then, in the next turn of the event loop, runs the matching
// insertion path on this block; closing the menu without a choice leaves
// the block as it is.
#include "editor/image/image_insertion.h"
#include "kit/popover/popover_handle.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <memory>

namespace mofan {

class AnchoredPopover;
class CloudImageLibrary;
class EditorState;
class FilePickerService;
class ImagePlaceholder;
class ImageSourceMenu;

// Where an editor's pictures come from: uploads and downloads through
// `images`, local files through `files`, the cloud tab through `library`
// (left out without one).
struct ImageSources {
    std::shared_ptr<ImageCacheService> images;
    std::shared_ptr<FilePickerService> files;
    std::shared_ptr<CloudImageLibrary> library;
};

// The placeholders of one editor by the key in their block's extra
// information, so that the code that inserts one can open its menu.
class ImagePlaceholderMenus {
public:
    void attach(const QString& key, ImagePlaceholder* placeholder);
    void detach(const QString& key, ImagePlaceholder* placeholder);
    // Opens the menu of the placeholder under `key`; one not built yet opens
    // it as it is built.
    void open(const QString& key);
    // Whether a placeholder being built under `key` is to open at once.
    bool takePendingOpen(const QString& key);

private:
    QHash<QString, QPointer<ImagePlaceholder>> placeholders_;
    QSet<QString> pending_;
};

// The toolbar's and the slash menu's image entry: the placeholder goes in
// at the caret under a new key and its menu opens in the next turn of the
// event loop. Nothing without a caret.
void insertImagePlaceholderAndOpenMenu(EditorState& state, std::shared_ptr<ImagePlaceholderMenus> menus);

class ImagePlaceholder : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 52;
    static constexpr int kIconSize = 24;
    static constexpr int kMenuMaxWidth = 540;
    static constexpr int kMenuMinHeight = 80;
    static constexpr int kMenuMaxHeight = 360;

    struct Params {
        // The block's state and its run-time id; the state lives as long as
        // `owner`.
        EditorState* state = nullptr;
        QPointer<QObject> owner;
        QString nodeId;
        ImageSources sources;
    };

    explicit ImagePlaceholder(Params params, QWidget* parent = nullptr);
    ~ImagePlaceholder() override;

    QString text() const;
    bool isHovered() const;
    PopoverHandle& handle() { return handle_; }
    AnchoredPopover* popover() const { return popover_; }
    // The menu while it is open, else null.
    ImageSourceMenu* menu() const;
    void setNodeId(const QString& id) { params_.nodeId = id; }

private:
    QWidget* buildMenu();
    // Closes the menu, then runs `path` from the event loop.
    void closeAndRun(std::function<void(ImageInsertTarget, QString)> path);

    Params params_;
    PopoverHandle handle_;
    AnchoredPopover* popover_ = nullptr;
    QWidget* box_ = nullptr;
    QPointer<ImageSourceMenu> menu_;
};

} // namespace mofan
