#include "settings/views/settings_user_name_field.h"
#include "signin/signin_view_env.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>

using namespace mofan;

namespace {

class SettingsUserNameFieldTest : public mofan::test::SignInViewEnv {
protected:
    void open(const QString& name)
    {
        field_ = new SettingsUserNameField(
            name, [this](const QString& sent) { sent_ << sent; }, launchApp());
        if (window_->layout()) {
            window_->layout()->addWidget(field_);
            field_->show();
        } else {
            showAlone(field_);
        }
    }
    void leaveWith(const QString& text)
    {
        field_->field()->setText(text);
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(field_->field(), &out);
    }

    SettingsUserNameField* field_ = nullptr;
    QStringList sent_;
};

} // namespace

TEST_F(SettingsUserNameFieldTest, LeavingWithANewNameSendsItConfirmsAndRestartsASecondLater)
{
    struct Case {
        const char* name;
        QString start;
        QString typed;
        bool changes;
    };
    const Case cases[] = {
        {"new name", "Wang", "Li", true},
        {"same name", "Wang", "Wang", false},
        {"emptied", "Wang", "", true},
        {"no name, still none", "", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        delete field_;
        for (auto* t : window_->findChildren<Toast*>())
            delete t;
        sent_.clear();
        *launches_ = 0;
        open(c.start);
        EXPECT_EQ(field_->field()->text(), c.start);
        EXPECT_EQ(field_->label()->text(), "settings.user.name");

        leaveWith(c.typed);
        EXPECT_EQ(sent_, c.changes ? QStringList{c.typed} : QStringList{});
        EXPECT_EQ(visibleToasts(), c.changes ? QStringList{"settings.user.updateSuccess"} : QStringList{});
        clock_->advance(SettingsUserNameField::kRelaunchDelayMs - 1);
        mofan::test::processPendingEvents();
        EXPECT_EQ(*launches_, 0);
        clock_->advance(1);
        mofan::test::processPendingEvents();
        EXPECT_EQ(*launches_, c.changes ? 1 : 0);
    }
}

TEST_F(SettingsUserNameFieldTest, TheRestartHappensEvenWhenTheFieldIsGoneAndANameIsSentOnce)
{
    open("Wang");
    leaveWith("Li");
    leaveWith("Li");
    EXPECT_EQ(sent_, QStringList{"Li"}) << "the sent name is remembered";
    delete field_;
    field_ = nullptr;
    clock_->advance(SettingsUserNameField::kRelaunchDelayMs);
    mofan::test::processPendingEvents();
    EXPECT_EQ(*launches_, 1);
}
