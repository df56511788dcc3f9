/*
 * Builds the publish settings common to a work's platforms: the covers of an article, or the
 * title, description and cover of a video; other kinds show nothing. GeneralPublishSettings picks
 * the section by viewType and hands it newer versions of the document as the view list reports
 * them. Each section shares its copy of the document with its cover field's callbacks through a
 * shared pointer, so an edit begun later works on the latest version. Cover edits go out through
 * ViewMediaActions in coroutines that own what they use and can outlast the widgets.
 */
#include "publishing/views/general_publish_settings.h"

#include "core/images/image_entry.h"
#include "core/state/run_detached.h"
#include "editor/page/video_description_editor.h"
#include "kit/forms/cover_type_option.h"
#include "kit/forms/publish_image_picker.h"
#include "kit/hover/hover_tooltip.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/text/general_text.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/type_steps.h"
#include "media/views/publish_cover_field.h"
#include "platform/editor/state/editor_state.h"
#include "publishing/views/work_title_field.h"
#include "workspace/state/view_list_bloc.h"
#include "workspace/state/view_media_actions.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace mofan {

namespace {

constexpr double kGeneralSettingsHeadingSize = typeStep::kSubtitle;
constexpr int kGeneralSettingsHeadingWeight = 500;
constexpr int kGeneralSettingsInfoIconSize = 16;
constexpr int kGeneralSettingsHeadingGap = spaceStep::kXs;
constexpr int kGeneralSettingsHeadingBottom = spaceStep::kSm;
constexpr int kGeneralSettingsSectionGap = spaceStep::kXl;

const QString kArticleCoverTooltip = QStringLiteral("通用的作品封面，每个平台根据各自封面数量进行匹配");
const QString kVideoTitleTooltip = QStringLiteral("这是可选的属性，部分平台支持显示标题");
const QString kVideoDescriptionTooltip =
    QStringLiteral("1.这是通用的作品描述，大部分视频平台都需要。\n2.请确保描述与标题内容不同。");
const QString kVideoCoverTooltip = QStringLiteral("1.上传视频后，系统会自动截取首帧作为默认封面。\n"
                                                  "2.你可以手动截取新的封面或上传本地图片进行替换。\n"
                                                  "3.如果已有封面，重新上传视频时不会覆盖原来的封面。");

// "作品封面" and the like, with an information icon whose tooltip explains it.
QWidget* generalSettingsHeading(const QString& title, const QString& tooltip, const QString& name)
{
    // Made without a parent: the caller's layout adopts the heading when it is added, as this row
    // adopts the text and the tooltip.
    auto* heading = new QWidget;
    heading->setObjectName(name);
    auto* row = new QHBoxLayout(heading);
    row->setContentsMargins(0, 0, 0, kGeneralSettingsHeadingBottom);
    row->setSpacing(kGeneralSettingsHeadingGap);
    auto* text = new GeneralText(
        {.text = title, .fontSize = kGeneralSettingsHeadingSize, .fontWeight = kGeneralSettingsHeadingWeight});
    text->setObjectName(QStringLiteral("headingText"));
    row->addWidget(text, 0, Qt::AlignVCenter);
    auto* info = materialIcon(material::kInfo, kGeneralSettingsInfoIconSize);
    info->setObjectName(QStringLiteral("headingInfo"));
    // The tooltip wraps the icon, so it is the wrapper and not the icon that goes into the row.
    auto* hover = new HoverTooltip(tooltip, info);
    hover->setObjectName(QStringLiteral("headingTooltip"));
    row->addWidget(hover, 0, Qt::AlignVCenter);
    row->addStretch(1);
    return heading;
}

// Names an existing media item by its id alone. The other fields keep their defaults, so an action
// given this value can learn nothing but the id from it.
ViewMedia mediaWithId(const QString& id)
{
    ViewMedia media;
    media.id = id;
    return media;
}

// The image field's callbacks read the document as it is when they run.
QCoro::Task<std::optional<QString>> addArticleCover(std::shared_ptr<const ViewMediaActions> actions,
                                                    std::shared_ptr<ViewEntity> document, int index,
                                                    UploadedImageInfo info)
{
    // Copied before the wait: setDocument() may overwrite the shared document while the request
    // runs, and this call must keep one consistent version. The parameters are taken by value for
    // a like reason, since the coroutine outlives the caller's arguments.
    const ViewEntity view = *document;
    const std::optional<QString> id = co_await actions->addViewMediaItem(view, index, info.url);
    co_return std::optional<QString>(id);
}

QCoro::Task<> replaceArticleCover(std::shared_ptr<const ViewMediaActions> actions,
                                  std::shared_ptr<ViewEntity> document, int index, UploadedImageInfo info,
                                  std::optional<ImageEntry> previous)
{
    const ViewEntity view = *document;
    // Without a previous entry the action is told of no item to replace, rather than being given
    // one with an empty id.
    const std::optional<ViewMedia> item = previous ? std::optional<ViewMedia>(mediaWithId(previous->id)) : std::nullopt;
    co_await actions->updateViewMediaItem(view, index, info.url, item);
}

QCoro::Task<std::optional<QString>> addVideoWorkCover(std::shared_ptr<const ViewMediaActions> actions,
                                                      std::shared_ptr<ViewEntity> document, UploadedMedia media)
{
    const ViewEntity view = *document;
    const std::optional<QString> id = co_await actions->addVideoCover(view, media.url);
    co_return std::optional<QString>(id);
}

QCoro::Task<> replaceVideoWorkCover(std::shared_ptr<const ViewMediaActions> actions,
                                    std::shared_ptr<ViewEntity> document, UploadedMedia media, ViewMediaItem current)
{
    const ViewEntity view = *document;
    // The URL comes from the new upload while the id is that of the cover being replaced.
    co_await actions->updateVideoCover(view, media.url, mediaWithId(current.id));
}

QCoro::Task<> removeVideoWorkCover(std::shared_ptr<const ViewMediaActions> actions,
                                   std::shared_ptr<ViewEntity> document, ViewMediaItem current)
{
    const ViewEntity view = *document;
    co_await actions->deleteVideoCover(view, mediaWithId(current.id));
}

// Detached runs hold the actions for as long as they run.
QCoro::Task<> setArticleCoverType(std::shared_ptr<const ViewMediaActions> actions, ViewEntity view, CoverType mode)
{
    // The view is a parameter by value, so the version current when the run starts stays with it
    // after the callback has returned.
    co_await actions->updateViewCoverType(view, mode);
}

QCoro::Task<> removeArticleCover(std::shared_ptr<const ViewMediaActions> actions, ViewEntity view, QString id)
{
    co_await actions->deleteViewMediaItem(view, mediaWithId(id));
}

// Installs a column without margins or spacing on the owner, so that the gaps between sections
// come only from the headings' bottom margin and explicit addSpacing() calls. It also gives the
// owner the layout() that later code adds widgets to.
QVBoxLayout* settingsColumn(QWidget* owner)
{
    auto* column = new QVBoxLayout(owner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    return column;
}

} // namespace

// Keeps the order of the document's media, which matters because the video section takes the first
// image as its cover. A document without a media list gives an empty result.
QList<ViewMedia> documentCoverImages(const ViewEntity& document)
{
    QList<ViewMedia> images;
    for (const ViewMedia& media : document.viewMedia.valueOr(QList<ViewMedia>()))
        if (media.mediaType == QLatin1String("image"))
            images.append(media);
    return images;
}

// The first video in the list counts; any later ones are ignored. The result is a copy, so it
// stays valid when the document is overwritten.
std::optional<ViewMedia> documentVideo(const ViewEntity& document)
{
    for (const ViewMedia& media : document.viewMedia.valueOr(QList<ViewMedia>()))
        if (media.mediaType == QLatin1String("video"))
            return media;
    return std::nullopt;
}

// --- ArticleCoverSettings ---

ArticleCoverSettings::ArticleCoverSettings(std::shared_ptr<EditorState> editorState, ViewEntity document,
                                           GeneralPublishSettingsServices services, QWidget* parent)
    : QWidget(parent), editorState_(std::move(editorState)),
      document_(std::make_shared<ViewEntity>(std::move(document))),
      actions_(std::make_shared<const ViewMediaActions>(ViewMediaService(), services.viewList))
{
    setObjectName(QStringLiteral("articleCoverSettings"));
    QVBoxLayout* column = settingsColumn(this);
    column->addWidget(generalSettingsHeading(QStringLiteral("作品封面"), kArticleCoverTooltip,
                                             QStringLiteral("articleCoverHeading")));

    PublishImagePicker::Params params;
    params.mode = coverTypeFromNumber(document_->coverType);
    // Custom is for the platforms' own lists, not the document's covers.
    params.coverTypeOptions = {{CoverType::Single, QStringLiteral("单图")},
                               {CoverType::Triple, QStringLiteral("三图")},
                               {CoverType::None, QStringLiteral("不设置封面")}};
    // The id travels with each picture so that replacing or removing it later can name the stored
    // item.
    for (const ViewMedia& image : documentCoverImages(*document_))
        params.images.append(ImageEntry {image.id, image.mediaURL});
    params.width = kFieldWidth;
    params.labelRowWidth = 40;
    // The gap is taken out of the slot's width, so one slot and the gap beside it together fill
    // kSlotSize.width().
    params.slotSize = QSize(kSlotSize.width() - kSlotGap, kSlotSize.height());
    params.gap = kSlotGap;
    params.maximum = kMaximum;
    params.baseHeight = kBaseHeight;
    // The callbacks capture these shared pointers and not the widget, so they hold the actions and
    // the document even if the widget goes first. They are plain lambdas that call coroutine
    // functions: a lambda that was itself a coroutine would lose its captures when the picker is
    // destroyed during a wait.
    const std::shared_ptr<const ViewMediaActions> actions = actions_;
    const std::shared_ptr<ViewEntity> current = document_;
    params.onModeChanged = [actions, current](CoverType mode) {
        // The mode callback gives the picker no task to wait for, so the run is detached;
        // dereferencing here copies the document as it is at this moment.
        runDetached(setArticleCoverType(actions, *current, mode));
    };
    params.onAdded = [actions, current](int index, UploadedImageInfo info) {
        return addArticleCover(actions, current, index, std::move(info));
    };
    params.onReplaced = [actions, current](int index, UploadedImageInfo info, std::optional<ImageEntry> previous) {
        return replaceArticleCover(actions, current, index, std::move(info), std::move(previous));
    };
    // The position is ignored: the image is removed by id, which still names the right one if the
    // order has changed.
    params.onRemoved = [actions, current](int, ImageEntry removed) {
        runDetached(removeArticleCover(actions, *current, removed.id));
    };
    imageField_ = new PublishImagePicker(std::move(params), services.images, this);
    column->addWidget(imageField_, 0, Qt::AlignLeft);
    column->addStretch(1);
}

ArticleCoverSettings::~ArticleCoverSettings() = default;

// Writes into the shared object instead of pointing document_ at a new one; the picker's callbacks
// hold the old pointer and would otherwise go on sending the first version.
void ArticleCoverSettings::setDocument(ViewEntity document)
{
    // The field keeps its images and layout while the document is the same:
    // they already show what was sent.
    *document_ = std::move(document);
}

// --- VideoWorkSettings ---

VideoWorkSettings::VideoWorkSettings(std::shared_ptr<EditorState> editorState, ViewEntity document,
                                     GeneralPublishSettingsServices services, QWidget* parent)
    : QWidget(parent), editorState_(std::move(editorState)),
      document_(std::make_shared<ViewEntity>(std::move(document))), services_(std::move(services)),
      actions_(std::make_shared<const ViewMediaActions>(ViewMediaService(), services_.viewList))
{
    setObjectName(QStringLiteral("videoWorkSettings"));
    QVBoxLayout* column = settingsColumn(this);

    column->addWidget(generalSettingsHeading(QStringLiteral("作品标题"), kVideoTitleTooltip,
                                             QStringLiteral("videoTitleHeading")));
    // The title field gets its own copy of the document, which is why setDocument() has to pass
    // each new version on to it.
    titleField_ = new WorkTitleField(kTitleMaxLength, *document_, {services_.documents, services_.viewList}, this);
    column->addWidget(titleField_);
    column->addSpacing(kGeneralSettingsSectionGap);

    column->addWidget(generalSettingsHeading(QStringLiteral("作品描述"), kVideoDescriptionTooltip,
                                             QStringLiteral("videoDescriptionHeading")));
    // Without an editor state the heading stands alone and description_ is left as it was
    // initialised; the other sections do not depend on it.
    if (editorState_) {
        VideoDescriptionEditorOptions options;
        options.documentAppearance = services_.documentAppearance;
        options.shortcuts = services_.shortcuts;
        options.imageCache = services_.images.cache;
        options.imageFiles = services_.images.files;
        options.cloudImages = services_.images.library;
        // The editor takes the state by reference, so editorState_ has to live longer than
        // description_; the destructor sees to that order.
        description_ = new VideoDescriptionEditor(*editorState_, std::move(options), this);
        description_->setFixedHeight(kDescriptionHeight);
        column->addWidget(description_);
    }
    column->addSpacing(kGeneralSettingsSectionGap);

    column->addWidget(generalSettingsHeading(QStringLiteral("作品封面"), kVideoCoverTooltip,
                                             QStringLiteral("videoCoverHeading")));
    // A box of its own holds the cover field's place in the column, so rebuildCoverField() can
    // swap the field without touching the rows around it.
    coverBox_ = new QWidget(this);
    auto* coverColumn = settingsColumn(coverBox_);
    Q_UNUSED(coverColumn);
    column->addWidget(coverBox_);
    column->addStretch(1);
    // Comes last because the new field is put into the layout that settingsColumn() gave the box.
    rebuildCoverField();
}

VideoWorkSettings::~VideoWorkSettings()
{
    // The description editor works on editorState_, which this object may hold
    // last: it goes before the members do, not with the children after them.
    delete description_;
}

// Stands in for the video path when there is none. The address is written in hexadecimal, so a
// state at 0x1f40 gives "editorState:1f40" and a null one "editorState:0"; the prefix keeps such a
// key apart from a path.
QString VideoWorkSettings::editorStateKey(const EditorState* state)
{
    return QStringLiteral("editorState:%1").arg(reinterpret_cast<quintptr>(state), 0, 16);
}

// The document is overwritten first, since both the title field and rebuildCoverField() are then
// served from it.
void VideoWorkSettings::setDocument(ViewEntity document)
{
    *document_ = std::move(document);
    titleField_->setWork(*document_);
    rebuildCoverField();
}

// Decides by key whether the cover field may stay. With a video at "a.mp4" the key is "a.mp4": an
// update that changes only the title or cover leaves it equal and returns early, while one with
// "b.mp4" makes a new field. When the video is removed, the key falls back to the editor state's
// and a field with an empty path takes over.
void VideoWorkSettings::rebuildCoverField()
{
    const std::optional<ViewMedia> video = documentVideo(*document_);
    const QString videoPath = video ? video->mediaURL : QString();
    const QString key = videoPath.isEmpty() ? editorStateKey(editorState_.get()) : videoPath;
    // Another video gives a new field, which takes the cover as it is now;
    // the same video keeps the field and what it shows.
    if (coverField_ && key == coverFieldKey_)
        return;
    if (coverField_) {
        // The deletion waits for the event loop, so the old field is hidden now and does not stand
        // beside the new one until then.
        coverField_->hide();
        coverField_->deleteLater();
        coverField_ = nullptr;
    }
    coverFieldKey_ = key;
    coverVideoPath_ = videoPath;

    PublishCoverField::Params params;
    params.videoPath = videoPath;
    // Only the first image is shown as the cover; with no images initialCover is left unset.
    const QList<ViewMedia> images = documentCoverImages(*document_);
    if (!images.isEmpty()) {
        ViewMediaItem cover;
        cover.id = images.first().id;
        cover.url = images.first().mediaURL;
        params.initialCover = cover;
    }
    const std::shared_ptr<const ViewMediaActions> actions = actions_;
    const std::shared_ptr<ViewEntity> current = document_;
    // A video work has one cover here, so the position the field reports is not used.
    params.addCover = [actions, current](int, UploadedMedia media) {
        return addVideoWorkCover(actions, current, std::move(media));
    };
    params.replaceCover = [actions, current](int, UploadedMedia media, ViewMediaItem cover) {
        return replaceVideoWorkCover(actions, current, std::move(media), std::move(cover));
    };
    params.removeCover = [actions, current](ViewMediaItem cover) {
        return removeVideoWorkCover(actions, current, std::move(cover));
    };
    coverField_ = new PublishCoverField(std::move(params), services_.images, coverBox_);
    coverBox_->layout()->addWidget(coverField_);
}

// --- GeneralPublishSettings ---

GeneralPublishSettings::GeneralPublishSettings(std::shared_ptr<EditorState> editorState, ViewEntity document,
                                               GeneralPublishSettingsServices services, QWidget* parent)
    : QWidget(parent), editorState_(std::move(editorState)), document_(std::move(document)),
      services_(std::move(services))
{
    setObjectName(QStringLiteral("generalPublishSettings"));
    // build() adds its section to layout(), so the column must exist before it runs.
    settingsColumn(this);
    build();
    if (services_.viewList) {
        const QPointer<GeneralPublishSettings> self(this);
        // The id is fixed at construction: the subscription follows this one view in the list,
        // whatever else the list holds.
        const QString id = document_.id;
        listSubscription_ = services_.viewList->listen([self, id](const ViewsState& state) {
            if (!self)
                return;
            // A list without this id changes nothing, so the settings keep showing the last
            // version they had.
            for (const ViewEntity& view : state.views)
                if (view.id == id) {
                    self->setDocument(view);
                    return;
                }
        });
    }
}

GeneralPublishSettings::~GeneralPublishSettings() = default;

// Takes a newer version of the document. An equal one is dropped at once, so list updates that
// concern other views cost nothing here. While the kind stays the same the section is kept and
// updated in place, which spares the fields' own state; a change from "article" to "video"
// replaces the whole section.
void GeneralPublishSettings::setDocument(ViewEntity document)
{
    if (document == document_)
        return;
    // Compared before document_ is overwritten; afterwards the two kinds would no longer differ.
    const bool sameKind = document.viewType == document_.viewType;
    document_ = std::move(document);
    if (!sameKind) {
        build();
        return;
    }
    if (article_)
        article_->setDocument(document_);
    if (video_)
        video_->setDocument(document_);
}

// Leaves at most one of article_ and video_ set, and neither for another kind, which is why
// setDocument() tests both. Deleting a section also takes it out of the layout, and deleting null
// on the first run does nothing.
void GeneralPublishSettings::build()
{
    delete article_;
    delete video_;
    article_ = nullptr;
    video_ = nullptr;
    if (document_.viewType == QLatin1String("article")) {
        article_ = new ArticleCoverSettings(editorState_, document_, services_, this);
        layout()->addWidget(article_);
    } else if (document_.viewType == QLatin1String("video")) {
        video_ = new VideoWorkSettings(editorState_, document_, services_, this);
        layout()->addWidget(video_);
    }
}

} // namespace mofan
