#pragma once
// What the files view tests share: the signed-in loopback server of the
// files tests serving pictures, a themed window to show views in, a cache
// manager of their own, and resources whose addresses point at the server.
#include "files/files_test_env.h"

#include "core/cloud/app_cache_manager.h"
#include "files/models/user_resource.h"
#include "kit/feedback/toast.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/themed_frame.h"
#include "platform/files/file_picker_service.h"
#include "support/images.h"
#include "support/kit_test_util.h"

#include <QTemporaryDir>

namespace mofan::test {

// Answers the file dialogs as the user would, without showing them.
class ScriptedFilePicker : public FilePickerService {
public:
    QCoro::Task<QStringList> pickFiles(QStringList extensions, bool multiple) override
    {
        offered = extensions;
        askedMultiple = multiple;
        co_return QStringList(files); // a copy: co_return would move the member out
    }
    QCoro::Task<QString> pickFolder() override { co_return QString(folder); }

    QStringList files;
    QString folder;
    QStringList offered;
    bool askedMultiple = false;
};

class FilesViewTest : public ::testing::Test, protected FilesTestEnv {
protected:
    FilesViewTest()
    {
        window_.setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), Brightness::light));
        window_.resize(1200, 760);
        cacheManager_ = AppCacheManager::create({.indexFolder = cacheDir_.filePath("index"),
                                                 .fileFolder = cacheDir_.filePath("files")});
    }

    // A resource whose file the server hands out at "/files/<id>".
    UserResource resource(const std::string& id, const std::string& type = "image", const std::string& name = "",
                          std::int64_t size = 1024)
    {
        Json json = resourceJson(id, type, name, size);
        json["oss_key"] = server_.url(QString::fromStdString("/files/" + id)).toString().toStdString();
        return makeRef<CloudFile>(CloudFile::fromJson(json));
    }
    // The server's list reply of these resources.
    Json listOf(const UserResourceList& resources, bool hasMore)
    {
        Json data = Json::array();
        for (const UserResource& r : resources)
            data.push_back(r->toJson());
        return ok(Json{{"data", data}, {"has_more", hasMore}});
    }
    void servePicture(const std::string& id, QSize size, const QColor& color = QColor(90, 160, 220))
    {
        const QByteArray png = pngOf(color, size);
        server_.reply("GET", "/files/" + id, Reply::text(png.toStdString(), 200, "image/png"));
    }

    QStringList toasts(ToastType type) const
    {
        QStringList out;
        for (Toast* toast : window_.findChildren<Toast*>())
            if (toast->type() == type)
                out << toast->message();
        return out;
    }

    QTemporaryDir cacheDir_;
    std::shared_ptr<AppCacheManager> cacheManager_;
    std::shared_ptr<ScriptedFilePicker> picker_ = std::make_shared<ScriptedFilePicker>();
    ThemedFrame window_;
};

} // namespace mofan::test
