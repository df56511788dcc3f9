#pragma once
// The update feed on a loopback server for one test: the app updater reads
// "/api/v1/auto-updater" there, and the addresses it would hand to the
// browser are recorded instead of opened. When the stage goes, the updater
// has no feed and no browser again.
//
//   test::UpdateFeedStage feed(server_);
//   feed.serve({{"9.0.0", "https://dl.example.com/mofan-9.0.0.exe"}});
//   ... check ...
//   EXPECT_EQ(feed.opened(), QList<QUrl>{QUrl("https://dl.example.com/mofan-9.0.0.exe")});
#include "core/platform/platform_info.h"
#include "core/update/app_updater.h"
#include "support/async.h"
#include "support/test_server.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <memory>
#include <string>
#include <vector>

namespace mofan::test {

struct AppcastRelease {
    std::string version;
    std::string url;
    std::string os {}; // the enclosure's sparkle:os; none when empty
};

// An appcast naming the releases in the given order, each version on its
// enclosure.
inline std::string appcastText(const std::vector<AppcastRelease>& releases)
{
    std::string text = R"(<?xml version="1.0" encoding="utf-8"?>)"
                       "\n"
                       R"(<rss version="2.0" xmlns:sparkle="http://www.andymatuschak.org/xml-namespaces/sparkle">)"
                       "\n<channel><title>墨帆</title>\n";
    for (const AppcastRelease& release : releases) {
        text += "<item><title>Version " + release.version + "</title><enclosure url=\"" + release.url
                + "\" sparkle:version=\"" + release.version + "\"";
        if (!release.os.empty())
            text += " sparkle:os=\"" + release.os + "\"";
        text += " length=\"0\" type=\"application/octet-stream\"/></item>\n";
    }
    return text + "</channel></rss>\n";
}

class UpdateFeedStage {
public:
    static constexpr const char* kPath = "/api/v1/auto-updater";

    explicit UpdateFeedStage(TestServer& server) : server_(server)
    {
        AppUpdater::instance().setFeedUrl(server.baseUrl() + QString::fromLatin1(kPath));
        AppUpdater::instance().setOpenUrl([opened = opened_](const QUrl& url) {
            opened->append(url);
            return true;
        });
    }
    ~UpdateFeedStage()
    {
        AppUpdater::instance().setFeedUrl(QString());
        AppUpdater::instance().setOpenUrl({});
    }
    UpdateFeedStage(const UpdateFeedStage&) = delete;
    UpdateFeedStage& operator=(const UpdateFeedStage&) = delete;

    // The version the updater compares with.
    static QString installedVersion() { return runTask(PlatformInfo::packageInfo()).version; }

    void serve(const std::vector<AppcastRelease>& releases)
    {
        server_.reply("GET", kPath, Reply::text(appcastText(releases), 200, "application/rss+xml; charset=utf-8"));
    }
    void serveReply(Reply reply) { server_.reply("GET", kPath, std::move(reply)); }

    // What would have gone to the browser.
    QList<QUrl> opened() const { return *opened_; }
    std::size_t feedRequests() const { return server_.requestCount(kPath); }

private:
    TestServer& server_;
    std::shared_ptr<QList<QUrl>> opened_ = std::make_shared<QList<QUrl>>();
};

} // namespace mofan::test
