/*
 * Stacks the heading, the progress list and the detail bar from top to bottom. The view passes the
 * bloc on to the list, which does the listening, and itself keeps just the document and pointers
 * to the three parts.
 */
#include "publishing/views/publish_result_view.h"

#include "kit/i18n/localization.h"
#include "kit/text/general_text.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/type_steps.h"
#include "publishing/views/publish_progress_list.h"
#include "publishing/views/publish_view_detail_bar.h"

#include <QVBoxLayout>

namespace mofan {

namespace {

constexpr int kPublishResultTitlePadding = spaceStep::kXl;
constexpr int kPublishResultTitleWeight = 700;

} // namespace

PublishResultTitle::PublishResultTitle(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("publishResultTitle"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, kPublishResultTitlePadding, 0, kPublishResultTitlePadding);
    text_ = new GeneralText({.text = i18n("platform.publish.result"),
                             .fontSize = typeStep::kHeadline,
                             .fontWeight = kPublishResultTitleWeight,
                             .textAlign = Qt::AlignHCenter},
                            this);
    column->addWidget(text_, 0, Qt::AlignHCenter);
}

PublishResultView::PublishResultView(ViewEntity document, std::shared_ptr<PublishIIBloc> bloc, QWidget* parent)
    : QWidget(parent), document_(std::move(document))
{
    setObjectName(QStringLiteral("publishResultView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    title_ = new PublishResultTitle(this);
    column->addWidget(title_);
    // The bloc is moved, so the list holds this reference and the view has none. A null bloc gives
    // a list without cards.
    list_ = new PublishProgressList(std::move(bloc), this);
    // The list alone has a stretch, so it takes the spare height and scrolls while heading and bar
    // keep theirs.
    column->addWidget(list_, 1);
    bar_ = new PublishViewDetailBar(this);
    column->addWidget(bar_);
}

} // namespace mofan
