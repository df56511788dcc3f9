#pragma once
// The right edge of the publish work area. Made for one value of the
// document, it tells the page's publish bloc which document is published and
// shows, after a gap of 16, the account panel of the document the view list
// has selected (of the followed document in a task's work area): 366 wide
// and as high as the window less 41; with none it takes no room. Its size
// changes over 360 ms, easing in and out, and the panel is made again only
// for another document.
//
// In automatic mode (a task's work area) it starts the work area's run for
// its document. The run belongs to the work area, which starts it once: a
// coordinator made again for a changed document starts nothing more, and one
// that goes leaves the run going.
#include "publishing/views/publish_account_panel.h"
#include "records/broadcast.h"
#include "workspace/models/view_entity.h"

#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>

#include <memory>

namespace mofan {

class AutoPublishRun;
class ClockAnimation;
class PublishIIBloc;
class ViewListBloc;
struct ViewsState;

struct PublishCoordinatorSources {
    std::shared_ptr<ViewListBloc> viewList;
    std::shared_ptr<PublishIIBloc> bloc;
    PublishAccountPanelServices panel;
    // The document whose panel shows; the view list's selection when empty.
    QString followedId;
};

class PublishCoordinator : public QWidget {
    Q_OBJECT
public:
    static constexpr int kGap = 16;
    static constexpr int kPanelWidth = 366;
    // The window's height less this is the panel's.
    static constexpr int kWindowHeightLess = 41;
    static constexpr qint64 kResizeMs = 360;

    // `autoRun` is the work area's automatic run (none in manual mode).
    PublishCoordinator(ViewEntity view, PublishCoordinatorSources sources,
                       std::shared_ptr<AutoPublishRun> autoRun = {}, QWidget* parent = nullptr);
    ~PublishCoordinator() override;

    const ViewEntity& view() const { return view_; }
    // Null while no document is selected.
    PublishAccountPanel* panel() const { return panel_; }
    // The size it takes once its animation has ended.
    QSize targetSize() const;
    bool isResizing() const;
    // True while the automatic run is under way.
    bool busy() const;

    QSize sizeHint() const override { return size(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void follow(const ViewsState& state);
    void resizeTo(QSize target);
    void placePanel();
    int panelHeight() const;

    ViewEntity view_;
    PublishCoordinatorSources sources_;
    std::shared_ptr<AutoPublishRun> autoRun_;
    Subscription viewsSubscription_;
    PublishAccountPanel* panel_ = nullptr;
    QString panelViewId_;
    std::unique_ptr<ClockAnimation> resize_;
    QSize from_;
    QSize to_;
    bool sized_ = false;
    QPointer<QWidget> watchedWindow_;
};

} // namespace mofan
