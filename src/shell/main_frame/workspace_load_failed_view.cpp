/*
 * Shows one translated message in the middle of a scroll area and looks the text up again when the
 * language changes. The constructor builds the nested layouts, and changeEvent() later touches
 * only the label.
 */
#include "shell/main_frame/workspace_load_failed_view.h"

#include "kit/i18n/localization.h"

#include <QEvent>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace mofan {

WorkspaceLoadFailedView::WorkspaceLoadFailedView(QWidget* parent) : QWidget(parent)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // The page takes the viewport's size, which leaves the label room to be centred; text taller
    // than the viewport scrolls instead.
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    auto* page = new QWidget;
    page->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(page);
    label_ = new QLabel(i18n(QStringLiteral("workspace.failedToLoad")));
    label_->setObjectName(QStringLiteral("failedToLoadText"));
    label_->setWordWrap(true);
    label_->setAlignment(Qt::AlignCenter);
    label_->setMaximumWidth(kColumnWidth);
    column->addWidget(label_, 0, Qt::AlignCenter);
    // The page already has its layout here: a scroll area may not show a widget whose layout is
    // added after this call.
    scroll->setWidget(page);
    outer->addWidget(scroll);
}

QString WorkspaceLoadFailedView::text() const
{
    return label_->text();
}

void WorkspaceLoadFailedView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        label_->setText(i18n(QStringLiteral("workspace.failedToLoad")));
}

} // namespace mofan
