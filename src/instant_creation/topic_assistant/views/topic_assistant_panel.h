#pragma once
// The open topic assistant under the creation input card: a card as high as
// it is given (at least 120 px) that shows the view for the state of the
// shared creation input's recommendation: the configuration before a
// request and after one that gave no topics, the progress while topics are
// asked for and arrive, the topics when they came, the error when the
// request failed. A view stays while the status asks for the same kind and
// is updated in place (a result view reloads the points once, a requirement
// being typed survives); another kind replaces it. Choosing a topic puts its
// title into the topic field; the assistant stays open. Escape closes it.
#include "records/broadcast.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

namespace mofan {

class CreationInputController;

class TopicAssistantPanel : public QWidget {
    Q_OBJECT
public:
    enum class Shown { configuration, progress, result, error };

    static constexpr int kMinHeight = 120;
    static constexpr double kRadius = 16;

    TopicAssistantPanel(std::shared_ptr<CreationInputController> controller, std::function<void()> onClose,
                        int maxHeight, QWidget* parent = nullptr);

    // The card takes this height (at least 120).
    void setMaxHeight(int maxHeight);

    Shown shown() const { return shown_; }
    // The view now shown (a TopicRecommendationConfigView, ...ProgressView,
    // ...ResultView or ...ErrorView).
    QWidget* currentView() const { return view_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void refresh();

    std::shared_ptr<CreationInputController> controller_;
    std::function<void()> onClose_;
    Subscription subscription_;
    Shown shown_ = Shown::configuration;
    QPointer<QWidget> view_;
};

} // namespace mofan
