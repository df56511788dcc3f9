/*
 * Builds the surroundings in which one platform's publish form can be opened and its saves read
 * back. A test makes a record and passes it to open(), which puts it into the publish state, tells
 * the loopback server how to answer that platform's update path, and shows the form made from the
 * table. Edits travel through the shared state holder to the server, where waitForBody and
 * formPart give back what was sent. Lookups and server configurations must be set before open(),
 * since the form is made from them there.
 */
#pragma once
// What the tests of the platform forms share: a signed-in user whose uploads
// and record updates the loopback server takes, a publish state holder, the
// form table with lookups a test may fill, and a record of each platform.
#include "core/cloud/image_cache_service.h"
#include "core/config/asset_path.h"
#include "kit/i18n/localization.h"
#include "kit/theme/themed_frame.h"
#include "publishers/platform_publish_form.h"
#include "publishers/publish_form_table.h"
#include "publishing/forms/publish_components.h"
#include "publishing/forms/publish_forms.h"
#include "publishing/state/publish_ii_bloc.h"
#include "records/json_read.h"
#include "support/async.h"
#include "support/images.h"
#include "support/kit_test_util.h"
#include "support/signed_in_storage.h"
#include "support/test_server.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace mofan::test {

struct FormPlatformPaths {
    const char* platform;
    const char* update;
};

inline const FormPlatformPaths kFormPlatformPaths[] = {
    {"baijiahao", "/api/v1/update-bjh-view"},        {"douyin", "/api/v1/update-douyin-view"},
    {"kuaishou", "/api/v1/update-kuaishou-view"},    {"shipinhao", "/api/v1/update-shipinhao-view"},
    {"toutiao", "/api/v1/update-toutiao-view"},      {"xiaohongshu", "/api/v1/update-xhs-view"},
    {"zhihu", "/api/v1/update-zhihu-view"},
};

inline std::string formUpdatePath(const QString& platform)
{
    // A linear search with an exact, case-sensitive match; a platform without a row gives an empty
    // path.
    for (const FormPlatformPaths& paths : kFormPlatformPaths)
        if (platform == QLatin1String(paths.platform))
            return paths.update;
    return {};
}

// A record of the platform with its id, title and nothing else.
inline PublishRecord formRecord(const QString& platform, const QString& id, const QString& name = QStringLiteral("春日西湖"))
{
    // Generic because the seven entities are separate types that share only the member names id
    // and name; each branch below instantiates it for its own entity.
    const auto named = [&](auto record) {
        record.id = id;
        record.name = name;
        return PublishRecord(record);
    };
    if (platform == QLatin1String("baijiahao"))
        return named(ViewBjhEntity());
    if (platform == QLatin1String("douyin"))
        return named(ViewDouyinEntity());
    if (platform == QLatin1String("kuaishou"))
        return named(ViewKuaishouEntity());
    if (platform == QLatin1String("shipinhao"))
        return named(ViewShipinhaoEntity());
    if (platform == QLatin1String("toutiao"))
        return named(ViewToutiaoEntity());
    if (platform == QLatin1String("xiaohongshu"))
        return named(ViewXhsEntity());
    // The fallback as well as Zhihu's branch: a name that matches none of the above also gives a
    // Zhihu record.
    return named(ViewZhihuEntity());
}

// The state with the record as its platform's only, open record.
inline PublishIIState formStateWith(PublishIIState state, const PublishRecord& record)
{
    const QString platform = publishRecordPlatform(record);
    state.openPlatform = platform;
    state.openIndexPerPlatform.insert(platform, 0);
    // Runs for all seven maps, but as<>() gives null for the six types the record is not, so those
    // maps keep what they held and only the record's own map is emptied and refilled.
    const auto only = [](auto& records, const auto* typed) {
        if (!typed)
            return;
        records = {};
        records.insert(typed->id, *typed);
    };
    only(state.bjhViews, record.as<ViewBjhEntity>());
    only(state.douyinViews, record.as<ViewDouyinEntity>());
    only(state.kuaishouViews, record.as<ViewKuaishouEntity>());
    only(state.shipinhaoViews, record.as<ViewShipinhaoEntity>());
    only(state.toutiaoViews, record.as<ViewToutiaoEntity>());
    only(state.xhsViews, record.as<ViewXhsEntity>());
    only(state.zhihuViews, record.as<ViewZhihuEntity>());
    return state;
}

class PublishFormsEnv {
public:
    // The server's success envelope: code 0 with the data. The refusals set in the constructor
    // have the same shape with code 1 and null data.
    static Json okReply(Json data) { return Json{{"code", 0}, {"data", std::move(data)}, {"msg", ""}}; }

    PublishFormsEnv()
    {
        Localization::instance().setDirectory(assetFilePath(QStringLiteral("assets/translations")));
        Localization::instance().setLocale(AppLocale::zhCN());
        storage.acceptUploads();
        // A fixed present, so times shown do not depend on the day of the run; a delay of
        // 2025-03-09 08:00 lies 17.5 hours ahead of it.
        storage.clock->setNow(QDateTime(QDate(2025, 3, 8), QTime(14, 30)));
        server.reply("GET", "/u1/*",
                     Reply::text(pngOf(QColor(0x4a, 0x90, 0xd9), QSize(160, 120)).toStdString(), 200, "image/png"));
        // Refused by default, so a statement has no choices until a test sets a configuration; a
        // later replyJson for the same path takes the place of this one.
        server.replyJson("GET", "/api/v1/get-toutiao-config", Json{{"code", 1}, {"data", nullptr}, {"msg", "no"}});
        server.replyJson("GET", "/api/v1/get-zhihu-config", Json{{"code", 1}, {"data", nullptr}, {"msg", "no"}});
        server.replyJson("POST", "/api/v1/view_data", Json{{"code", 1}, {"data", nullptr}, {"msg", "no"}});
        bloc = initPublishIIBloc();
        document.id = QStringLiteral("doc-1");
        document.name = QStringLiteral("西湖游记");
        frame.resize(460, 900);
    }
    ~PublishFormsEnv()
    {
        // The form goes before the state holder closes, and events are drained after each step so
        // that deferred work runs while the server and storage still exist.
        delete shown;
        processPendingEvents();
        bloc->close();
        processPendingEvents();
    }

    PublishFormServices services()
    {
        // Each call makes a new image cache service, but over the same temporary folder.
        return {bloc, nullptr, storage.clock, {std::make_shared<ImageCacheService>(cache.path()), nullptr, nullptr}};
    }

    // The form of the record in the frame, in place of the one shown before,
    // with the record open in the state as the panel shows it.
    PlatformPublishForm* open(const PublishRecord& record)
    {
        delete shown;
        bloc->emit(formStateWith(bloc->state(), record));
        const std::string path = formUpdatePath(publishRecordPlatform(record));
        // The reply is fixed here to the record as opened, so a save is answered without the edit
        // in it. A test that wants a refusal must set it after open().
        server.replyJson("POST", path, okReply(record.visit([](const auto& r) { return r.toJson(); })));
        // make() returns the platform's outer component, a child of the frame; the form that holds
        // the fields is looked up inside it below.
        shown = platformPublishForms(lookups)->make(record, document, services(), &frame);
        EXPECT_NE(shown, nullptr);
        shown->setGeometry(16, 16, 440, 880);
        shown->show();
        showActive(&frame);
        return shown ? shown->findChild<PlatformPublishForm*>() : nullptr;
    }

    template <class W>
    W* fieldOf(PlatformPublishForm* form, const char* word)
    {
        // Keys are the word followed by the record's id: "title" for record "d1" is "titled1". The
        // id is read from the form at each call, so the lookup follows a change of record; a
        // missing field or another type gives null.
        return dynamic_cast<W*>(form->field(QString::fromLatin1(word) + form->record().id()));
    }

    // The bodies the platform's update path received, in order.
    std::vector<Json> bodiesTo(const QString& platform) const
    {
        std::vector<Json> bodies;
        for (const RecordedRequest& request : server.requestsTo(formUpdatePath(platform)))
            bodies.push_back(request.json());
        return bodies;
    }
    // The last body, once `count` have come.
    Json waitForBody(const QString& platform, std::size_t count)
    {
        // The count covers all bodies sent to the path so far, not those since the last call, and
        // picks by position: with three received and a count of 2 the result is the second.
        EXPECT_TRUE(server.waitForRequestsTo(formUpdatePath(platform), count));
        EXPECT_TRUE(pumpUntil([&] { return bodiesTo(platform).size() >= count; }));
        const std::vector<Json> bodies = bodiesTo(platform);
        return bodies.size() >= count ? bodies[count - 1] : Json();
    }
    // The body without "id" and the account keys every update carries.
    static Json formPart(Json body)
    {
        // Works on its own copy, so the caller's body keeps the keys; erasing a key that is absent
        // does nothing.
        for (const char* key : {"id", "cookie_op", "cookie_id"})
            body.erase(key);
        return body;
    }

    // Declared first because the storage is built from it, and members are destroyed in reverse
    // order, so the server outlives everything that talks to it.
    TestServer server;
    SignedInStorage storage {server};
    QTemporaryDir cache;
    std::shared_ptr<PublishIIBloc> bloc;
    PublishFormLookups lookups;
    ViewEntity document;
    ThemedFrame frame;
    // A guarded pointer: it turns null if the frame deletes its child first, so the deletes in
    // open() and the destructor cannot hit the same widget twice.
    QPointer<PublishComponent> shown;
};

} // namespace mofan::test
