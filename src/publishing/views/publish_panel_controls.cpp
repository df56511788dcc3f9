#include "publishing/views/publish_panel_controls.h"

#include "core/logging/log.h"
#include "core/state/run_detached.h"
#include "kit/feedback/loading_spinner.h"
#include "kit/feedback/toast.h"
#include "kit/i18n/localization.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme_colors.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"
#include "publishing/services/publish_job_api.h"
#include "publishing/state/publish_ii_bloc.h"
#include "publishing/state/publish_platform_keys.h"
#include "shell/router/app_routes.h"
#include "shell/router/navigation.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <exception>
#include <optional>

namespace mofan {

namespace {

constexpr int kGoPublishBarPadding = spaceStep::kSm;
constexpr int kGoPublishBarLine = 1;
constexpr int kWorkAreaHintGap = spaceStep::kSm;
constexpr double kWorkAreaHintSpinnerStroke = 3;

const char* const kNoPublishTargetsKey = "platform.publish.validate_publish_views_empty";

// The job of the press, or why the server did not give one.
QCoro::Task<Result<PublishJob>> createGoPublishJob(ViewEntity view)
{
    std::optional<Result<PublishJob>> created;
    try {
        created = co_await PublishJobApi().createJob(std::move(view));
    } catch (const std::exception& error) {
        created = Result<PublishJob>(ApiFailure(QString::fromUtf8(error.what())));
    }
    Result<PublishJob> outcome = *created;
    co_return outcome;
}

// The job request failed on the server's side (an error status, a refusal,
// no answer): said as such, not as missing accounts; the reason is logged.
QString goPublishFailureText(const ApiFailure& failure)
{
    logError(QStringLiteral("【创建发布任务失败】") + failure.msg);
    return QString::fromUtf8(kGoPublishJobFailedMessage);
}

// Built outside the press's coroutine (GCC 12 can lose a braced value built
// inside one).
void sendGoPublishJob(PublishIIBloc& bloc, const PublishJob& job, const PublishPress& press)
{
    bloc.add(PublishIIEventClickPublish{makeRef<PublishJob>(job), press});
}

GeneralButton::Params goPublishButtonParams(std::function<void()> onPressed)
{
    GeneralButton::Params params;
    params.size = ButtonSize::medium;
    params.type = ButtonType::primary;
    params.text = i18n("creation.goPublish");
    params.onPressed = std::move(onPressed);
    return params;
}

GeneralButton::Params goBindAccountParams()
{
    GeneralButton::Params params;
    params.size = ButtonSize::small;
    params.type = ButtonType::text;
    params.text = i18n("emptyStates.goBindAccount");
    params.onPressed = [] { goToPage(routes::platform); };
    return params;
}

} // namespace

QCoro::Task<> publishSelectedView(std::shared_ptr<PublishIIBloc> bloc, QPointer<QWidget> context,
                                  CurrentDocument current, QString shownId)
{
    if (!bloc)
        co_return;
    const PublishIIState state = bloc->state();
    // No document chosen is no record to publish either, and neither is one
    // whose records have not come yet: the bloc still holds the one before.
    if (!state.selectView || (!shownId.isEmpty() && state.selectView->id != shownId)) {
        if (context)
            showWarningToast(context, i18n(kNoPublishTargetsKey));
        co_return;
    }
    // The bloc took its copy when the document was chosen; since then it
    // may have been named, renamed or given another cover.
    const ViewEntity view = current ? current(*state.selectView) : *state.selectView;
    // Pinned now: the run publishes this document and these records under
    // the job, whatever is chosen while the job is asked for.
    const PublishPress press = publishPressOf(state, view);
    if (press.records.isEmpty()) {
        if (context)
            showWarningToast(context, i18n(kNoPublishTargetsKey));
        co_return;
    }
    const Result<PublishJob> job = co_await createGoPublishJob(view);
    if (job.isLeft()) {
        if (context)
            showErrorToast(context, goPublishFailureText(job.failure()));
        co_return;
    }
    sendGoPublishJob(*bloc, job.value(), press);
}

GoPublishButton::GoPublishButton(std::shared_ptr<PublishIIBloc> bloc, CurrentDocument current, QWidget* parent)
    : GeneralButton(goPublishButtonParams([this] { runDetached(press()); }), parent),
      bloc_(std::move(bloc)), current_(std::move(current))
{
    setObjectName(QStringLiteral("goPublishButton"));
    if (!bloc_)
        return;
    const QPointer<GoPublishButton> self(this);
    subscription_ = bloc_->listen([self](const PublishIIState& state) {
        if (!self)
            return;
        self->followChosenDocument(state);
        if (state.validateTime == 0 || state.validatePass)
            return;
        showErrorToast(self, i18n("platform.publish_validate_failed"), kValidateFailedSeconds);
        // Cleared at once, so the states that follow do not show it again.
        self->bloc_->add(PublishIIEventResetValidateTime{});
    });
}

GoPublishButton::~GoPublishButton()
{
    subscription_.cancel();
}

void GoPublishButton::setShownDocumentId(QString id)
{
    shownId_ = std::move(id);
    if (bloc_)
        followChosenDocument(bloc_->state());
}

void GoPublishButton::followChosenDocument(const PublishIIState& state)
{
    // While the shown document's records are on their way the bloc still
    // holds the one before: a press could only be refused.
    setEnabled(shownId_.isEmpty() || (state.selectView && state.selectView->id == shownId_));
    // A press is ignored from the job request until the run's checks end:
    // the button says so.
    setLoading(pressing_ || state.isLocked);
}

QCoro::Task<> GoPublishButton::press()
{
    const QPointer<GoPublishButton> self(this);
    if (pressing_ || (bloc_ && bloc_->state().isLocked))
        co_return;
    pressing_ = true;
    setLoading(true);
    QCoro::Task<> publishing = publishSelectedView(bloc_, QPointer<QWidget>(this), current_, shownId_);
    co_await std::move(publishing);
    if (!self)
        co_return;
    self->pressing_ = false;
    self->setLoading(self->bloc_ && self->bloc_->state().isLocked);
}

GoPublishBar::GoPublishBar(std::shared_ptr<PublishIIBloc> bloc, CurrentDocument current, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("goPublishBar"));
    setFixedHeight(kHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kGoPublishBarPadding, kGoPublishBarPadding + kGoPublishBarLine, kGoPublishBarPadding,
                            kGoPublishBarPadding);
    button_ = new GoPublishButton(std::move(bloc), std::move(current), this);
    row->addWidget(button_, 0, Qt::AlignCenter);
}

void GoPublishBar::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(QRect(0, 0, width(), kGoPublishBarLine), themeColorsOf(this).divider);
}

WorkAreaHint::WorkAreaHint(const QString& text, bool turning, QWidget* parent) : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, kTopGap, 0, 0);
    column->setSpacing(kWorkAreaHintGap);
    if (turning) {
        spinner_ = new LoadingSpinner(kSpinnerSize, QColor(), kWorkAreaHintSpinnerStroke, this);
        column->addWidget(spinner_, 0, Qt::AlignHCenter);
    }
    text_ = new GeneralText({.text = text, .fontSize = typeStep::kCaption, .textAlign = Qt::AlignHCenter}, this);
    text_->setColor(themeColorsOf(this).hint);
    column->addWidget(text_, 0, Qt::AlignHCenter);
    column->addStretch(1);
}

void WorkAreaHint::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        text_->setColor(themeColorsOf(this).hint);
}

NoViewChosenHint::NoViewChosenHint(QWidget* parent) : WorkAreaHint(i18n("creation.noChooseView"), false, parent)
{
    setObjectName(QStringLiteral("noViewChosenHint"));
}

DocumentLoadingHint::DocumentLoadingHint(QWidget* parent) : WorkAreaHint(QStringLiteral("加载中..."), true, parent)
{
    setObjectName(QStringLiteral("documentLoadingHint"));
}

GoBindAccountButton::GoBindAccountButton(QWidget* parent) : GeneralButton(goBindAccountParams(), parent)
{
    setObjectName(QStringLiteral("goBindAccountButton"));
}

} // namespace mofan
