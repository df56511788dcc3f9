#pragma once
// Pieces of the instant-creation page's result side: the error view of a
// failed run, the section of the images quoted into a creation, and the
// drawer with all the sources of a creation.
#include "instant_creation/engine/models/search_context.h"
#include "instant_creation/engine/models/tdwim_ai_rag_creation.h"

#include "kit/forms/publish_image_sources.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

namespace mofan {

class AllResourcesPanel;
class GeneralButton;
class GeneralText;
class PublishImagePicker;

inline const QString kBackToCreationText = QStringLiteral("返回创作");
inline const QString kQuotedImagesTitle = QStringLiteral("引用图片");
inline const QString kQuotedImagesTip =
    QStringLiteral("被引用的图片会随着创建新爆文插入文末 \n(注意：在使用来自网络图片时请注意版权风险\n"
                   "来自 pixabay 的图片可以放心使用，无版权风险)");

// A raised card with the error in red beside its mark and "返回创作" under it.
class CreationErrorView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRadius = 8;
    static constexpr int kIconSize = 28;
    static constexpr int kTextSize = 18;
    static constexpr int kButtonWidth = 96;
    static constexpr int kButtonHeight = 48;

    explicit CreationErrorView(std::function<void()> onBack, QWidget* parent = nullptr);

    void setErrorText(const QString& text);
    QString errorText() const;
    GeneralButton* backButton() const { return back_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    GeneralText* text_ = nullptr;
    GeneralButton* back_ = nullptr;
};

// "引用图片" with its help mark, and the creation's attachments as 144 × 144
// thumbnails, each with a delete control.
class CreationAttachmentsSection : public QWidget {
    Q_OBJECT
public:
    static constexpr int kIconSize = 30;
    static constexpr int kTitleSize = 20;
    static constexpr int kThumbnailSize = 144;
    static constexpr int kBoxRadius = 16;

    CreationAttachmentsSection(const QList<TDWIMAiRagCreationAttachment>& attachments, PublishImageSources sources,
                               std::function<void(QString attachmentId)> onDelete, QWidget* parent = nullptr);

    QWidget* helpIcon() const { return help_; }
    PublishImagePicker* strip() const { return strip_; }

private:
    QWidget* help_ = nullptr;
    PublishImagePicker* strip_ = nullptr;
};

// The page's end drawer: a scrim over the page and the list of all sources
// along its end side; a press on the scrim or a chosen source closes it.
class SourcesDrawer : public QWidget {
    Q_OBJECT
public:
    explicit SourcesDrawer(QWidget* page);

    void open(const QList<SearchContext>& sources);
    void close();
    bool isOpen() const { return !isHidden(); }
    AllResourcesPanel* panel() const { return panel_; }
    // Covers the page again (after the page's size changed).
    void place();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QPointer<AllResourcesPanel> panel_;
};

} // namespace mofan
