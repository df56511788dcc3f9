#pragma once
// The settings that belong to the document rather than to one platform,
// under the document in the publish work area: the cover images of an
// article (each platform takes as many as its own cover layout needs), and
// the title, description and cover of a video. Every change goes to the
// server at once (ViewMediaActions), after which the view list reads the
// document again; the settings follow the document as the view list holds
// it. They are made for one open document (its editor state): another
// document gets new settings.
#include "kit/forms/publish_image_sources.h"
#include "records/broadcast.h"
#include "workspace/models/view_entity.h"

#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

namespace mofan {

class DocumentAppearanceCubit;
class DocumentService;
class EditorCommandShortcuts;
class EditorState;
class PublishCoverField;
class PublishImagePicker;
class VideoDescriptionEditor;
class ViewListBloc;
class ViewMediaActions;
class WorkTitleField;

struct GeneralPublishSettingsServices {
    // Holds the document; reads it again after every accepted change.
    std::shared_ptr<ViewListBloc> viewList;
    // Renames the local document when the video title is left.
    std::shared_ptr<DocumentService> documents;
    // Where cover images come from (local files uploaded, the cloud library).
    PublishImageSources images;
    // The description editor's text size and key bindings.
    std::shared_ptr<DocumentAppearanceCubit> documentAppearance;
    std::shared_ptr<EditorCommandShortcuts> shortcuts;
};

// An article's cover images: the heading "作品封面" and the image field with
// the choices 单图, 三图 and 不设置封面.
class ArticleCoverSettings : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFieldWidth = 400;
    // Each slot takes 133 × 100 with the gap after it, so three fit the field.
    static constexpr QSize kSlotSize {133, 100};
    static constexpr int kSlotGap = 10;
    static constexpr int kMaximum = 5;
    static constexpr int kBaseHeight = 48;

    ArticleCoverSettings(std::shared_ptr<EditorState> editorState, ViewEntity document,
                         GeneralPublishSettingsServices services, QWidget* parent = nullptr);
    ~ArticleCoverSettings() override;

    PublishImagePicker* imageField() const { return imageField_; }
    const ViewEntity& document() const { return *document_; }
    // The document as the view list holds it now.
    void setDocument(ViewEntity document);

private:
    std::shared_ptr<EditorState> editorState_;
    std::shared_ptr<ViewEntity> document_;
    std::shared_ptr<const ViewMediaActions> actions_;
    PublishImagePicker* imageField_ = nullptr;
};

// A video's title, description and cover.
class VideoWorkSettings : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTitleMaxLength = 30;
    static constexpr int kDescriptionHeight = 220;

    VideoWorkSettings(std::shared_ptr<EditorState> editorState, ViewEntity document,
                      GeneralPublishSettingsServices services, QWidget* parent = nullptr);
    ~VideoWorkSettings() override;

    WorkTitleField* titleField() const { return titleField_; }
    VideoDescriptionEditor* descriptionEditor() const { return description_; }
    PublishCoverField* coverField() const { return coverField_; }
    // The video's address the cover field was made for ("" without a video),
    // and what it is keyed by: that address, or the editor state's key.
    const QString& coverVideoPath() const { return coverVideoPath_; }
    const QString& coverFieldKey() const { return coverFieldKey_; }
    static QString editorStateKey(const EditorState* state);
    const ViewEntity& document() const { return *document_; }
    void setDocument(ViewEntity document);

private:
    void rebuildCoverField();

    std::shared_ptr<EditorState> editorState_;
    std::shared_ptr<ViewEntity> document_;
    GeneralPublishSettingsServices services_;
    std::shared_ptr<const ViewMediaActions> actions_;
    WorkTitleField* titleField_ = nullptr;
    VideoDescriptionEditor* description_ = nullptr;
    QWidget* coverBox_ = nullptr;
    PublishCoverField* coverField_ = nullptr;
    QString coverVideoPath_;
    QString coverFieldKey_;
};

// The settings of the document's type: ArticleCoverSettings for "article",
// VideoWorkSettings for "video", nothing for any other.
class GeneralPublishSettings : public QWidget {
    Q_OBJECT
public:
    GeneralPublishSettings(std::shared_ptr<EditorState> editorState, ViewEntity document,
                           GeneralPublishSettingsServices services, QWidget* parent = nullptr);
    ~GeneralPublishSettings() override;

    ArticleCoverSettings* articleSettings() const { return article_; }
    VideoWorkSettings* videoSettings() const { return video_; }
    const ViewEntity& document() const { return document_; }
    // The document as the view list holds it now (it follows the list by
    // itself; a host may hand it over too).
    void setDocument(ViewEntity document);

private:
    void build();

    std::shared_ptr<EditorState> editorState_;
    ViewEntity document_;
    GeneralPublishSettingsServices services_;
    Subscription listSubscription_;
    ArticleCoverSettings* article_ = nullptr;
    VideoWorkSettings* video_ = nullptr;
};

// The cover images of a document: its "image" items, in list order.
QList<ViewMedia> documentCoverImages(const ViewEntity& document);
// Its video: the first "video" item.
std::optional<ViewMedia> documentVideo(const ViewEntity& document);

} // namespace mofan
