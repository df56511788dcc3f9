#pragma once
// The pending-publish records of the seven platforms, and what code that does
// not know the platform may read of them: a record's id, and of a bound
// account its platform, name, avatar and the account itself.
#include "publishing/models/view_bjh_entity.h"
#include "publishing/models/view_douyin_entity.h"
#include "publishing/models/view_kuaishou_entity.h"
#include "publishing/models/view_shipinhao_entity.h"
#include "publishing/models/view_toutiao_entity.h"
#include "publishing/models/view_xhs_entity.h"
#include "publishing/models/view_zhihu_entity.h"

#include <concepts>
#include <utility>

namespace mofan {

template <class T>
concept PendingPublishRecord = requires(const T& record) {
    { record.id } -> std::convertible_to<QString>;
    { T::fromJson(std::declval<const Json&>()) } -> std::same_as<T>;
};

template <class T>
concept PublishBoundAccount = requires(const T& account) {
    { account.platform } -> std::convertible_to<QString>;
    { account.platformUsername } -> std::convertible_to<QString>;
    { account.platformAvatar } -> std::convertible_to<QString>;
    { account.platformEntity } -> std::convertible_to<Nullable<PlatformEntity>>;
};

static_assert(PendingPublishRecord<ViewBjhEntity> && PendingPublishRecord<ViewDouyinEntity>
              && PendingPublishRecord<ViewKuaishouEntity> && PendingPublishRecord<ViewShipinhaoEntity>
              && PendingPublishRecord<ViewToutiaoEntity> && PendingPublishRecord<ViewXhsEntity>
              && PendingPublishRecord<ViewZhihuEntity>);
static_assert(PublishBoundAccount<ViewBjhCookieEntity> && PublishBoundAccount<ViewDouyinCookieEntity>
              && PublishBoundAccount<ViewKuaishouCookieEntity> && PublishBoundAccount<ViewShipinhaoCookieEntity>
              && PublishBoundAccount<ViewToutiaoCookieEntity> && PublishBoundAccount<ViewXhsCookieEntity>
              && PublishBoundAccount<ViewZhihuCookieEntity>);

} // namespace mofan
