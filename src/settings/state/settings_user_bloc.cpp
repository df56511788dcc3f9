#include "settings/state/settings_user_bloc.h"

#include "core/account/user_repository.h"
#include "core/logging/log.h"

#include <utility>

namespace mofan {

namespace {

SettingsUserState userInitialState(Ref<UserInfo> profile)
{
    SettingsUserState state;
    state.userProfile = std::move(profile);
    return state;
}

// Built outside the coroutines: GCC 12 may lose a braced aggregate made in one.
SettingsUserEvent receivedProfile(Ref<UserInfo> profile)
{
    return SettingsUserEventDidReceiveUserProfile{std::move(profile)};
}

// An event's run: the result goes nowhere (callers that want it await the
// method instead).
QCoro::Task<> awaited(QCoro::Task<Result<bool>> task)
{
    (void)co_await std::move(task);
}

// A profile change's place in line: it takes the place of the latest change
// and ends its own place when it goes, also on a failure. The next change
// resumes from the event loop, not inside this one's end.
class ProfileChangeTurn {
public:
    explicit ProfileChangeTurn(OneShot<>& latest)
        : ended_(OneShot<>::resumingFromEventLoop()),
          earlier_(std::exchange(latest, ended_))
    {
    }
    ProfileChangeTurn(const ProfileChangeTurn&) = delete;
    ProfileChangeTurn& operator=(const ProfileChangeTurn&) = delete;
    ~ProfileChangeTurn() { ended_.complete(); }

    // Completes when the change before this one has ended.
    const OneShot<>& earlier() const { return earlier_; }

private:
    OneShot<> ended_;
    OneShot<> earlier_;
};

} // namespace

SettingsUserBloc::SettingsUserBloc(Ref<UserInfo> profile, std::shared_ptr<UserRepository> repository)
    : Bloc(userInitialState(std::move(profile))),
      repository_(std::move(repository))
{
    changesEnded_.complete();
    on<SettingsUserEventInitial>([this](const SettingsUserEventInitial&) { return loadProfile(); });
    on<SettingsUserEventUpdateUserName>(
        [this](const SettingsUserEventUpdateUserName& e) { return awaited(updateUserName(e.name)); });
    on<SettingsUserEventUpdateUserIcon>(
        [this](const SettingsUserEventUpdateUserIcon& e) { return awaited(updateUserIcon(e.iconUrl)); });
    on<SettingsUserEventRemoveUserIcon>(
        [this](const SettingsUserEventRemoveUserIcon&) { return awaited(updateUserIcon(QString())); });
    on<SettingsUserEventDidReceiveUserProfile>([this](const SettingsUserEventDidReceiveUserProfile& e) {
        SettingsUserState next = state();
        next.userProfile = e.newUserProfile;
        emit(std::move(next));
    });
}

QString SettingsUserBloc::currentName() const
{
    if (savedName_)
        return *savedName_;
    const Ref<UserInfo>& user = state().userProfile;
    return user ? user->username.valueOr(QString()) : QString();
}

QString SettingsUserBloc::currentIcon() const
{
    if (savedIcon_)
        return *savedIcon_;
    const Ref<UserInfo>& user = state().userProfile;
    return user ? user->iconUrl.valueOr(QString()) : QString();
}

QCoro::Task<> SettingsUserBloc::loadProfile()
{
    auto self = keepAlive();
    auto repository = repository_;
    const RequestOrder::Ticket ticket = profileOrder_.take();
    const Result<Ref<UserInfo>> profile = co_await repository->getCurrentUserProfile();
    // A reload after a rename asked later has the newer profile.
    if (isClosed() || !profileOrder_.isLatest(ticket))
        co_return;
    if (profile.isRight())
        add(receivedProfile(profile.value()));
    else
        logError(QStringLiteral("[SettingsUserBloc] 获取用户信息失败: ") + profile.failure().msg);
}

QCoro::Task<Result<bool>> SettingsUserBloc::updateUserName(QString name)
{
    auto self = keepAlive();
    const ProfileChangeTurn turn(changesEnded_);
    const OneShot<> earlier = turn.earlier();
    co_await earlier;
    auto repository = repository_;
    const QString icon = currentIcon();
    const Result<bool> updated = co_await service_.updateUserProfile(name, icon);
    if (updated.isLeft() || isClosed())
        co_return Result<bool>(updated);
    savedName_ = name;
    // A failed reload is silent: the relaunch that follows shows the server's name.
    const RequestOrder::Ticket ticket = profileOrder_.take();
    const Result<Ref<UserInfo>> profile = co_await repository->getCurrentUserProfile();
    if (profile.isRight() && profile.value() && !isClosed() && profileOrder_.isLatest(ticket)) {
        SettingsUserState next = state();
        next.userProfile = profile.value();
        emit(std::move(next));
    }
    co_return Result<bool>(updated);
}

QCoro::Task<Result<bool>> SettingsUserBloc::updateUserIcon(QString iconUrl)
{
    auto self = keepAlive();
    const ProfileChangeTurn turn(changesEnded_);
    const OneShot<> earlier = turn.earlier();
    co_await earlier;
    const QString name = currentName();
    const Result<bool> updated = co_await service_.updateUserProfile(name, iconUrl);
    if (updated.isLeft())
        logError(QStringLiteral("[SettingsUserBloc] 更新用户头像失败: ") + updated.failure().msg);
    else
        savedIcon_ = iconUrl;
    co_return Result<bool>(updated);
}

} // namespace mofan
