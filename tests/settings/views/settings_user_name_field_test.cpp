/*
 * Checks the name field of the user page from leaving the field to the restart of the app. A test
 * opens the field with a start name, leaves it with a new text, waits for the loopback server to
 * receive and answer the rename, and then moves the fake clock over the relaunch delay. The
 * counter launches_ tells how often a restart was asked for. The server's answer can be held back
 * or refused, to show that the toast, the saved name and the restart all depend on it.
 */
#include "core/account/user_repository.h"
#include "settings/state/settings_user_bloc.h"
#include "settings/views/settings_user_name_field.h"
#include "signin/signin_view_env.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>

#include <future>

using namespace mofan;

namespace {

class SettingsUserNameFieldTest : public mofan::test::SignInViewEnv {
protected:
    void SetUp() override
    {
        // The base class sets up first, because signing in and the server reply build on its
        // stage. Tests that need another answer to the rename install theirs over this one.
        SignInViewEnv::SetUp();
        signIn(user("tok-settings"));
        server_.replyJson("POST", "/api/v1/update-user", ok(nullptr));
    }
    // May be called several times in one test, but the caller has to delete the previous field
    // first, since field_ keeps only the latest.
    void open(const QString& name)
    {
        UserInfo user;
        user.username = name;
        user.iconUrl = QStringLiteral("cat");
        // Shared with the field, so that a test can still read the bloc's state when the field is
        // done or gone. The icon "cat" is there to be found again in the rename request.
        bloc_ = std::make_shared<SettingsUserBloc>(makeRef<UserInfo>(user), std::make_shared<UserRepository>());
        field_ = new SettingsUserNameField(name, bloc_, launchApp());
        // When window_ already has a layout, as after an earlier call, the new field joins it;
        // otherwise the field is shown as the window's only content.
        if (window_->layout()) {
            window_->layout()->addWidget(field_);
            field_->show();
        } else {
            showAlone(field_);
        }
    }
    void leaveWith(const QString& text)
    {
        // The focus event is sent by hand, so the test does not depend on the window system giving
        // the window focus. sendEvent() handles it before returning, which is also why an event on
        // the stack is fine here.
        field_->field()->setText(text);
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(field_->field(), &out);
    }
    // Until the server has answered the rename in flight.
    void waitForAnswer()
    {
        // Returns at once when nothing is being saved, so tests first wait until the request has
        // reached the server.
        ASSERT_TRUE(mofan::test::pumpUntil([this] { return !field_->isSaving(); }));
    }
    void advance(qint64 ms)
    {
        clock_->advance(ms);
        mofan::test::processPendingEvents();
    }
    // The names the server received, after a later request has ended: a rename
    // the field should not have sent has reached the server by then on most runs
    // (each request has a connection of its own, so this is no barrier).
    QStringList sentNames()
    {
        (void)mofan::test::runTask(UserRepository().getCurrentUserProfile());
        QStringList names;
        for (const auto& request : server_.requestsTo("/api/v1/update-user"))
            names << QString::fromStdString(request.json().at("username").get<std::string>());
        return names;
    }

    // Owned by its Qt parent once open() has placed it. A test may delete it sooner, since a
    // QObject takes itself off its parent, but must not leave the pointer dangling for later use.
    SettingsUserNameField* field_ = nullptr;
    std::shared_ptr<SettingsUserBloc> bloc_;
};

} // namespace

TEST_F(SettingsUserNameFieldTest, LeavingWithANewNameSendsItAndRestartsASecondAfterTheServerStoredIt)
{
    struct Case {
        const char* name;
        QString start;
        QString typed;
        bool changes;
        QString shownAfter;
    };
    // Only the first case is a real change. An emptied field and one with just blanks both fall
    // back to the old name, and neither sends, confirms or restarts anything.
    const Case cases[] = {
        {"new name", "Wang", "Li", true, "Li"},
        {"same name", "Wang", "Wang", false, "Wang"},
        {"emptied: the old name comes back", "Wang", "", false, "Wang"},
        {"blanks only", "Wang", "   ", false, "Wang"},
        {"no name, still none", "", "", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from zero: without this, toasts, requests and launches of the case
        // before would be counted again. In the first pass field_ is null, and deleting that does
        // nothing.
        delete field_;
        for (auto* t : window_->findChildren<Toast*>())
            delete t;
        server_.clearRequests();
        *launches_ = 0;
        open(c.start);
        EXPECT_EQ(field_->field()->text(), c.start);
        EXPECT_EQ(field_->label()->text(), "settings.user.name");

        leaveWith(c.typed);
        if (c.changes) {
            ASSERT_TRUE(server_.waitForRequestsTo("/api/v1/update-user", 1));
            waitForAnswer();
            // The request carries the icon along with the name, so a rename that left it out would
            // lose the user's icon.
            EXPECT_EQ(server_.requestsTo("/api/v1/update-user").back().json(), Json({{"username", c.typed.toStdString()}, {"icon_url", "cat"}}))
                << "the icon is kept";
        }
        EXPECT_EQ(sentNames(), c.changes ? QStringList{c.typed} : QStringList{});
        EXPECT_EQ(field_->field()->text(), c.shownAfter);
        EXPECT_EQ(visibleToasts(), c.changes ? QStringList{"settings.user.updateSuccess"} : QStringList{});
        // Stops one millisecond before the restart is due and then steps onto it, so both a
        // restart that comes too early and one that comes too late fail the test.
        advance(SettingsUserNameField::kRelaunchDelayMs - 1);
        EXPECT_EQ(*launches_, 0);
        advance(1);
        EXPECT_EQ(*launches_, c.changes ? 1 : 0);
    }
}

TEST_F(SettingsUserNameFieldTest, NothingIsConfirmedBeforeTheServerAnswers)
{
    // The handler blocks until the test sets the promise. A shared_future is used because the
    // handler has to be copyable and may wait more than once.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    server_.handle("POST", "/api/v1/update-user", [released](const mofan::test::RecordedRequest&) {
        released.wait();
        return mofan::test::Reply::json(ok(nullptr));
    });
    open("Wang");
    leaveWith("Li");
    ASSERT_TRUE(server_.waitForRequestsTo("/api/v1/update-user", 1));
    // Three times the delay passes with no answer and still nothing restarts: the delay runs from
    // the server's answer, not from the sending.
    advance(3 * SettingsUserNameField::kRelaunchDelayMs);
    EXPECT_TRUE(field_->isSaving());
    EXPECT_EQ(visibleToasts(), QStringList{});
    EXPECT_EQ(*launches_, 0);
    leaveWith("Zhao");
    EXPECT_EQ(server_.requestCount("/api/v1/update-user"), 1u) << "no second rename while one is on its way";

    release.set_value();
    waitForAnswer();
    EXPECT_EQ(visibleToasts(), QStringList{"settings.user.updateSuccess"});
    // "Li" and not "Zhao": the name typed while the first rename was on its way was dropped, not
    // queued.
    EXPECT_EQ(field_->lastSavedName(), "Li");
    advance(SettingsUserNameField::kRelaunchDelayMs);
    EXPECT_EQ(*launches_, 1);
}

TEST_F(SettingsUserNameFieldTest, ARefusedRenameShowsTheErrorKeepsTheOldNameAndRestartsNothing)
{
    // The server's own message is what the toast has to show, word for word.
    server_.replyJson("POST", "/api/v1/update-user", refused("用户名已存在"));
    open("Wang");
    leaveWith("Li");
    ASSERT_TRUE(server_.waitForRequestsTo("/api/v1/update-user", 1));
    waitForAnswer();
    EXPECT_EQ(visibleToasts(), QStringList{"用户名已存在"});
    EXPECT_EQ(field_->field()->text(), "Wang");
    EXPECT_EQ(field_->lastSavedName(), "Wang");
    // The bloc must keep the old name too, not just the text in the field.
    EXPECT_EQ(bloc_->state().userProfile->username.valueOr(QString()), "Wang");
    advance(2 * SettingsUserNameField::kRelaunchDelayMs);
    EXPECT_EQ(*launches_, 0);

    // The next try goes out again.
    server_.replyJson("POST", "/api/v1/update-user", ok(nullptr));
    // The same name goes out a second time because the refusal left lastSavedName() at "Wang". The
    // request count is not cleared, so the wait below is for the second.
    leaveWith("Li");
    ASSERT_TRUE(server_.waitForRequestsTo("/api/v1/update-user", 2));
    waitForAnswer();
    advance(SettingsUserNameField::kRelaunchDelayMs);
    EXPECT_EQ(*launches_, 1);
}

TEST_F(SettingsUserNameFieldTest, TheRestartHappensEvenWhenTheFieldIsGoneAndANameIsSentOnce)
{
    open("Wang");
    leaveWith("Li");
    // Leaving again while the first rename is in flight sends nothing, and neither does leaving
    // after the answer, when the text equals the last saved name.
    leaveWith("Li");
    ASSERT_TRUE(server_.waitForRequestsTo("/api/v1/update-user", 1));
    waitForAnswer();
    leaveWith("Li");
    EXPECT_EQ(sentNames(), QStringList{"Li"}) << "the sent name is remembered";
    // The field is deleted after the answer but before the restart is due, so the pending restart
    // cannot depend on the widget. It also happens once, although the field was left three times.
    delete field_;
    field_ = nullptr;
    advance(SettingsUserNameField::kRelaunchDelayMs);
    EXPECT_EQ(*launches_, 1);
}
