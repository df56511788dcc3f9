#pragma once
// The small views of the publish page: the go-publish bar at the foot of the
// account panel with its button, the hints of the work area while no document
// is chosen or the chosen one is on its way, the button to the accounts page and the panel's divider.
//
// Pressing go-publish (publishSelectedView) takes the bloc's selected
// document as it is at that moment (its name as edited, its cover and text as
// the page has them now, where the page tells) and pins it with its records
// (`PublishPress`); without records to publish it shows a warning, else it
// asks the server for a publish job and hands the job with the press to the
// bloc at once, so the run publishes that document also when another one was
// chosen meanwhile. While the bloc still holds another document than
// the one the panel shows (its records are on their way), the button is
// disabled and a press publishes nothing. A job the
// server refuses, or a server that cannot be reached, shows the same error
// and tells the bloc nothing. The button sends no second job while its job
// request is on its way or the bloc's run is being checked: the bloc would
// ignore that job's run and leave it open on the server. Meanwhile it shows
// itself busy (the kit button's loading state). It also shows, for 4 s, that
// a run's checks failed, and then clears the bloc's time of that failure.
#include "kit/buttons/general_button.h"
#include "kit/layout/horizontal_divider.h"
#include "records/broadcast.h"
#include "workspace/models/view_entity.h"

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

namespace mofan {

class GeneralText;
class LoadingSpinner;
class PublishIIBloc;
struct PublishIIState;

// The document as the user has it at the moment of asking, given the copy
// the bloc holds (which it was chosen with).
using CurrentDocument = std::function<ViewEntity(const ViewEntity& held)>;

// The job request of a press failed on the server's side or did not get
// through.
inline constexpr const char kGoPublishJobFailedMessage[] = "创建发布任务失败：服务器出错，请稍后重试";

// One press of go-publish; `context` shows its toasts (nothing once it is
// gone). Every press makes its own request; nothing is locked meanwhile.
// Without `current` the bloc's copy of the document is sent. With `shownId`
// only that document is published.
QCoro::Task<> publishSelectedView(std::shared_ptr<PublishIIBloc> bloc, QPointer<QWidget> context,
                                  CurrentDocument current = {}, QString shownId = {});

class GoPublishButton : public GeneralButton {
    Q_OBJECT
public:
    static constexpr int kValidateFailedSeconds = 4;

    explicit GoPublishButton(std::shared_ptr<PublishIIBloc> bloc, CurrentDocument current = {},
                             QWidget* parent = nullptr);
    ~GoPublishButton() override;

    // The document its panel shows: a press publishes no other, and the
    // button is disabled until the bloc holds that document's records.
    void setShownDocumentId(QString id);

private:
    QCoro::Task<> press();
    void followChosenDocument(const PublishIIState& state);

    std::shared_ptr<PublishIIBloc> bloc_;
    CurrentDocument current_;
    QString shownId_;
    // From a press until its job request has been answered.
    bool pressing_ = false;
    Subscription subscription_;
};

// 58 high, a 1-unit line along its top, the button centred.
class GoPublishBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 58;

    explicit GoPublishBar(std::shared_ptr<PublishIIBloc> bloc, CurrentDocument current = {},
                          QWidget* parent = nullptr);
    GoPublishButton* button() const { return button_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    GoPublishButton* button_ = nullptr;
};

// A hint of the work area: a small grey text, centred, 30 below the top,
// under a turning spinner while `turning`.
class WorkAreaHint : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTopGap = 30;
    static constexpr int kSpinnerSize = 32;

    WorkAreaHint(const QString& text, bool turning, QWidget* parent = nullptr);
    GeneralText* text() const { return text_; }
    // Null unless turning.
    LoadingSpinner* spinner() const { return spinner_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    GeneralText* text_ = nullptr;
    LoadingSpinner* spinner_ = nullptr;
};

// "creation.noChooseView": no document is chosen.
class NoViewChosenHint : public WorkAreaHint {
    Q_OBJECT
public:
    explicit NoViewChosenHint(QWidget* parent = nullptr);
};

// "加载中..." under a spinner: the chosen document is on its way and no
// other is open.
class DocumentLoadingHint : public WorkAreaHint {
    Q_OBJECT
public:
    explicit DocumentLoadingHint(QWidget* parent = nullptr);
};

// "emptyStates.goBindAccount": opens the accounts page.
class GoBindAccountButton : public GeneralButton {
    Q_OBJECT
public:
    explicit GoBindAccountButton(QWidget* parent = nullptr);
};

// The line between the panel's head and the open record's form.
class PublishPanelDivider : public HorizontalDivider {
    Q_OBJECT
public:
    explicit PublishPanelDivider(QWidget* parent = nullptr) : HorizontalDivider(0, parent) {}
};

} // namespace mofan
