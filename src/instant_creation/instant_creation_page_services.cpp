/*
 * Gathers what the instant-creation page works with from the registry, the environment, the root
 * view and its main frame, and reads the page's title from a route extra. The parts are filled in
 * order, because later ones reuse earlier ones: the appearance, the image cache and the editor
 * options' file picker are each handed to several places.
 */
#include "instant_creation/instant_creation_page_services.h"

#include "core/cloud/image_cache_service.h"
#include "core/config/environment_file.h"
#include "core/registry/service_registry.h"
#include "core/storage/key_value_store.h"
#include "editor/page/registered_editor_options.h"
#include "instant_creation/topics/state/creation_input_controller.h"
#include "platform/files/file_picker_service.h"
#include "platform/webview/web_view.h"
#include "core/account/points_bloc.h"
#include "shell/main_frame/main_frame.h"
#include "shell/router/router_view.h"
#include "shell/root/root_view.h"

namespace mofan {

InstantCreationPageServices instantCreationPageServices(ServiceRegistry& r, RootView* root)
{
    InstantCreationPageServices services;
    if (root)
        services.appearance = root->appearanceSettings();
    services.pageReaderBaseUrl = EnvironmentFile::instance().pageReaderBaseUrl().value_or(QString());
    services.makeDetectorWebView = defaultWebViewFactory();
    // The frame's balance: every paid call of the page (the template
    // editor's extraction too) reloads the header's points.
    MainFrame* frame = root && root->routerView() ? qobject_cast<MainFrame*>(root->routerView()->shellFrame()) : nullptr;
    // The cast gives null when the shell frame is no MainFrame, and the points are read only if
    // the frame provides them; otherwise services.points keeps its default.
    if (frame && frame->holders().provides<PointsBloc>())
        services.points = frame->holders().read<PointsBloc>();
    // Has to come before the get below, which does not ask first whether the controller is
    // registered.
    registerCreationInputController(r);
    services.controller = r.get<CreationInputController>();
    if (r.isRegistered<KeyValueStore>())
        services.store = r.get<KeyValueStore>();

    std::shared_ptr<ImageCacheService> images;
    if (r.isRegistered<ImageCacheService>())
        images = r.get<ImageCacheService>();

    services.output.actions.newArticle.appearance = services.appearance;
    services.output.actions.imageCache = images;
    // Shared, so the page's editor options and the media and attachment services below draw on the
    // same file picker.
    auto editor = std::make_shared<DocumentEditorPageOptions>(
        registeredEditorOptions(r, root ? root->documentAppearance() : nullptr));
    services.editorOptions = editor;
    services.media.images = images;
    const std::shared_ptr<FilePickerService> files = editor->imageFiles;
    services.media.folders = files;
    services.charts.cloud = images;
    services.attachmentImages = {images, files, editor->cloudImages};
    return services;
}

QString aiAgentTitle(const QVariant& extra)
{
    // The types are tested strictly instead of converted: a "title" of 5 gives an empty title, not
    // "5". A missing key gives an invalid variant, which fails the second test too.
    if (extra.typeId() != QMetaType::QVariantMap)
        return {};
    const QVariant title = extra.toMap().value(QStringLiteral("title"));
    return title.typeId() == QMetaType::QString ? title.toString() : QString();
}

} // namespace mofan
