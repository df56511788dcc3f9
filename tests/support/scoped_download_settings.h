#pragma once
// The process-wide download settings for one test: saved when the guard is
// made and put back when it goes, also when an ASSERT ends the test early.
//
//   test::ScopedDownloadSettings downloads;
//   downloads->storageBaseUrl = server.baseUrl();
#include "core/launch/download_settings.h"

namespace mofan::test {

class ScopedDownloadSettings {
public:
    ScopedDownloadSettings() : saved_(DownloadSettings::instance()) {}
    ~ScopedDownloadSettings() { DownloadSettings::instance() = saved_; }
    ScopedDownloadSettings(const ScopedDownloadSettings&) = delete;
    ScopedDownloadSettings& operator=(const ScopedDownloadSettings&) = delete;

    DownloadSettings& operator*() const { return DownloadSettings::instance(); }
    DownloadSettings* operator->() const { return &DownloadSettings::instance(); }

private:
    DownloadSettings saved_;
};

} // namespace mofan::test
