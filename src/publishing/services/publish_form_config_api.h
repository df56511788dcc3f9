#pragma once
// The server's settings of the Toutiao and Zhihu publish forms, read once per
// sign-in and shared by every form that asks: the forms of one launch (the
// publishers' form table holds one `PublishFormConfigs`) read each path once,
// and forms asking while it is read wait for that read. A failed read is not
// kept, so the next form asks again; another sign-in (a token of its own)
// reads anew, and so does every launch, whose table is new.
#include "publishing/models/publish_form_configs.h"
#include "records/one_shot.h"

#include <QByteArray>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <memory>
#include <optional>

namespace mofan {

inline constexpr const char* kToutiaoConfigPath = "/api/v1/get-toutiao-config";
inline constexpr const char* kZhihuConfigPath = "/api/v1/get-zhihu-config";

class PublishFormConfigs : public std::enable_shared_from_this<PublishFormConfigs> {
public:
    static std::shared_ptr<PublishFormConfigs> create();

    // The configuration of a success reply; nothing for a refusal, a reply
    // whose data does not read, or when no reply came.
    QCoro::Task<std::optional<ToutiaoConfig>> toutiao();
    QCoro::Task<std::optional<ZhihuConfig>> zhihu();

private:
    PublishFormConfigs() = default;

    // The read of one path: the sign-in it was asked for and its answer,
    // numbered so that a read that ends after another took its place leaves
    // that one alone.
    template <class Config>
    struct SharedRead {
        std::uint64_t number = 0; // 0: none kept
        QByteArray signIn;
        OneShot<std::optional<Config>> answer;
    };
    template <class Config>
    QCoro::Task<std::optional<Config>> read(SharedRead<Config> PublishFormConfigs::*slot, const char* path);

    SharedRead<ToutiaoConfig> toutiao_;
    SharedRead<ZhihuConfig> zhihu_;
    std::uint64_t reads_ = 0;
};

} // namespace mofan
