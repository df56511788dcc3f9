#pragma once
// What fills the publish page while a run publishes: the heading
// "platform.publish.result", the progress of every account of the run and,
// at the foot, the 60-high bar that leads to the publish history.
#include "workspace/models/view_entity.h"

#include <QWidget>

#include <memory>

namespace mofan {

class GeneralText;
class PublishIIBloc;
class PublishProgressList;
class PublishViewDetailBar;

// The heading, large, bold and centred.
class PublishResultTitle : public QWidget {
    Q_OBJECT
public:
    explicit PublishResultTitle(QWidget* parent = nullptr);
    GeneralText* text() const { return text_; }

private:
    GeneralText* text_ = nullptr;
};

class PublishResultView : public QWidget {
    Q_OBJECT
public:
    // `document` is the one being published.
    PublishResultView(ViewEntity document, std::shared_ptr<PublishIIBloc> bloc, QWidget* parent = nullptr);

    const ViewEntity& document() const { return document_; }
    PublishResultTitle* title() const { return title_; }
    PublishProgressList* progressList() const { return list_; }
    PublishViewDetailBar* detailBar() const { return bar_; }

private:
    ViewEntity document_;
    PublishResultTitle* title_ = nullptr;
    PublishProgressList* list_ = nullptr;
    PublishViewDetailBar* bar_ = nullptr;
};

} // namespace mofan
