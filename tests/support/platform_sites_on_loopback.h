/*
 * Swaps addresses held behind static calls for as long as a guard object lives: the constructor
 * gives one base URL to each site in kAll and to the signing service, and the destructor resets
 * both. The guard saves no earlier values, so an address set before it is not put back, and of two
 * overlapping guards the first to go ends the redirection for both.
 */
#pragma once
// Every outside platform site, and the outside signing service, pointed at a
// loopback test server for one test; back to the public addresses (and no
// signing service) when it goes.
#include "core/sites/platform_sites.h"
#include "core/sites/signing_service.h"
#include "support/test_server.h"

namespace mofan::test {

class PlatformSitesOnLoopback {
public:
    // The URL is read once, here; the guard keeps no reference to the server.
    explicit PlatformSitesOnLoopback(const TestServer& server) : PlatformSitesOnLoopback(server.baseUrl()) {}
    explicit PlatformSitesOnLoopback(const QString& baseUrl)
    {
        for (PlatformSite site : kAll)
            PlatformSites::setAddress(site, baseUrl);
        SigningService::set(baseUrl);
    }
    ~PlatformSitesOnLoopback()
    {
        PlatformSites::resetAll();
        SigningService::reset();
    }
    PlatformSitesOnLoopback(const PlatformSitesOnLoopback&) = delete;
    PlatformSitesOnLoopback& operator=(const PlatformSitesOnLoopback&) = delete;

    // The constructor redirects only the sites listed here, so a new PlatformSite must be added
    // too, or it keeps its address during tests.
    static constexpr PlatformSite kAll[] = {
        PlatformSite::douyinCreator,      PlatformSite::toutiaoMediaPlatform,    PlatformSite::xiaohongshuCreator,
        PlatformSite::zhihuMain,          PlatformSite::shipinhaoAssistant,      PlatformSite::kuaishouCreatorPlatform,
        PlatformSite::kuaishouMain,       PlatformSite::baijiahao,               PlatformSite::weixinOfficialAccounts,
        PlatformSite::bilibiliApi,        PlatformSite::bilibiliMember,          PlatformSite::acfunMember,
        PlatformSite::miaopaiCreator,     PlatformSite::yidianMediaPlatform,     PlatformSite::weibo,
        PlatformSite::neteaseMediaPlatform, PlatformSite::pinduoduoLive,        PlatformSite::sohuMediaPlatform,
        PlatformSite::bilibiliPassport,   PlatformSite::acfunMain,               PlatformSite::toutiaoMain,
        PlatformSite::toutiaoVideo,       PlatformSite::xiaohongshuMain,       PlatformSite::xiaohongshuCreatorApi,
    };
};

} // namespace mofan::test
