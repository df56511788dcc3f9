/*
 * Shows the state of the view list as a column in a scroll area and sends clicks back to the list
 * as events. Each state from the subscription goes to rebuild, which first tries to swap just the
 * changed cards and otherwise builds the whole column anew. A palette change goes straight to the
 * full build, because unchanged views would keep cards in the old colours. The pointers to the
 * button and label widgets belong to the current column and are null when it has no such widget;
 * updateInPlace and the accessors rely on that.
 */
#include "workspace/views/view_list_panel.h"

#include "kit/buttons/general_button.h"
#include "kit/buttons/load_more_button.h"
#include "kit/i18n/localization.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/theme_colors_of.h"
#include "workspace/state/view_list_bloc.h"
#include "workspace/views/view_context_menu.h"
#include "workspace/views/view_list_item.h"

#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace mofan {

ViewListPanel::ViewListPanel(std::shared_ptr<ViewListBloc> viewList, QWidget* parent)
    : QWidget(parent), viewList_(std::move(viewList))
{
    setObjectName(QStringLiteral("viewListPanel"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    scroll_ = new QScrollArea;
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->viewport()->setAutoFillBackground(false);
    outer->addWidget(scroll_);
    // Without a list the panel stays blank: content_ remains null, and cards() then returns an
    // empty list.
    if (!viewList_)
        return;
    QPointer<ViewListPanel> self(this);
    subscription_ = viewList_->listen([self](const ViewsState& state) {
        if (self)
            self->rebuild(state);
    });
    // Draws the state the list already has, without waiting for its next change.
    rebuild(viewList_->state());
}

ViewListPanel::~ViewListPanel()
{
    subscription_.cancel();
}

QList<ViewListItem*> ViewListPanel::cards() const
{
    QList<ViewListItem*> out;
    QLayout* column = content_ ? content_->layout() : nullptr;
    // Stretches and spacings have no widget and the load-more button is no card; the cast gives
    // null for both, so they are skipped.
    for (int i = 0; column && i < column->count(); ++i)
        if (auto* card = qobject_cast<ViewListItem*>(column->itemAt(i)->widget()))
            out << card;
    return out;
}

QString ViewListPanel::emptyText() const
{
    return emptyLabel_ ? emptyLabel_->text() : QString();
}

bool ViewListPanel::updateInPlace(const ViewsState& state)
{
    // Typing saves the open document into its listed view at every key:
    // only the cards that changed are made again.
    const QList<ViewListItem*> current = cards();
    // A first build, the empty state, or a load-more button that has to appear or vanish changes
    // the column itself and needs the full build.
    if (!content_ || state.views.isEmpty() || current.size() != state.views.size()
        || state.hasMore != (loadMore_ != nullptr))
        return false;
    // The same ids must stand in the same order. Going from [a, b] to [b, a] returns false, while
    // a new name for b replaces only that card. The check ends before the first replacement, so a
    // false result leaves the column untouched.
    for (qsizetype i = 0; i < current.size(); ++i)
        if (current[i]->view().id != state.views[i].id)
            return false;
    auto* column = static_cast<QVBoxLayout*>(content_->layout());
    for (qsizetype i = 0; i < current.size(); ++i) {
        if (current[i]->view() == state.views[i])
            continue;
        ViewListItem* card = makeCard(state.views[i]);
        column->replaceWidget(current[i], card);
        // The old card has left the layout but is still a child of content_, so it would stay
        // visible until the event loop deletes it.
        current[i]->hide();
        current[i]->deleteLater();
        // A child made under a parent that is already visible starts hidden.
        card->show();
    }
    return true;
}

ViewListItem* ViewListPanel::makeCard(const ViewEntity& view)
{
    // Cards do not keep the list alive.
    const std::weak_ptr<ViewListBloc> viewList = viewList_;
    const bool selected = view.isSelected.valueOr(false);
    const AppTheme& theme = themeOf(this);
    return new ViewListItem(
        view,
        [viewList, view] {
            if (auto list = viewList.lock())
                list->add(selectViewEvent(view));
        },
        selected ? theme.fixedColors.viewCardSelected : theme.fixedColors.clear,
        [viewList, self = QPointer<ViewListPanel>(this)](const ViewEntity& v, QPoint at) {
            if (!self)
                return;
            // The callback receives a view and a position but no widget, so the card is looked up
            // by id. If the id is no longer listed, no menu opens.
            for (ViewListItem* c : self->cards())
                if (c->view().id == v.id) {
                    showViewContextMenu(c, at, v, viewList.lock());
                    return;
                }
        },
        content_);
}

void ViewListPanel::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The cards' colours come from the theme they were made in.
    if (event->type() == QEvent::PaletteChange && viewList_)
        rebuildAll(viewList_->state());
}

void ViewListPanel::rebuild(const ViewsState& state)
{
    if (!updateInPlace(state))
        rebuildAll(state);
}

void ViewListPanel::rebuildAll(const ViewsState& state)
{
    // A click on a card may be what led here: the old content goes later.
    if (QWidget* old = scroll_->takeWidget()) {
        old->hide();
        old->deleteLater();
    }
    // These widgets go with the old content, so the pointers are cleared before the new column
    // sets those it needs.
    loadMore_ = nullptr;
    newArticle_ = nullptr;
    emptyLabel_ = nullptr;
    content_ = new QWidget;
    content_->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const std::weak_ptr<ViewListBloc> viewList = viewList_;
    const auto send = [viewList](ViewsEvent event) {
        if (auto list = viewList.lock())
            list->add(std::move(event));
    };

    // The empty state ends the build early, so hasMore has no effect here. The stretches above and
    // below centre the button and the text vertically.
    if (state.views.isEmpty()) {
        column->addStretch();
        GeneralButton::Params params;
        params.size = ButtonSize::small;
        params.type = ButtonType::outline;
        params.text = i18n(QStringLiteral("views.new_article"));
        params.onPressed = [send] { send(ViewsEventCreateView{}); };
        newArticle_ = new GeneralButton(std::move(params));
        newArticle_->setObjectName(QStringLiteral("emptyNewArticle"));
        column->addWidget(newArticle_, 0, Qt::AlignHCenter);
        column->addSpacing(kEmptyGap);
        emptyLabel_ = new QLabel(i18n(QStringLiteral("emptyStates.creationNewArticle")));
        emptyLabel_->setObjectName(QStringLiteral("emptyText"));
        QFont font = emptyLabel_->font();
        font.setPixelSize(kEmptyTextSize);
        emptyLabel_->setFont(font);
        QPalette palette = emptyLabel_->palette();
        palette.setColor(QPalette::WindowText, themeColorsOf(this).hint);
        emptyLabel_->setPalette(palette);
        column->addWidget(emptyLabel_, 0, Qt::AlignHCenter);
        column->addStretch();
        scroll_->setWidget(content_);
        return;
    }

    for (const ViewEntity& view : state.views)
        column->addWidget(makeCard(view));
    if (state.hasMore) {
        loadMore_ = new LoadMoreButton([send] { send(ViewsEventLoadViews{}); });
        column->addWidget(loadMore_);
    }
    // Takes up the spare height, so that a few cards stay together at the top.
    column->addStretch();
    // The column is complete before it enters the scroll area, so its children appear with it and
    // need no show() of their own.
    scroll_->setWidget(content_);
}

} // namespace mofan
