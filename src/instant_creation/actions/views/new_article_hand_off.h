#pragma once
// The one way content becomes a new article: the view list creates the
// document on the server and lists it first and selected, the documents page
// leaves the grid, and the documents page ("/creationII") opens.
#include "instant_creation/actions/views/output_action_host.h"

#include <QString>

class QWidget;

namespace mofan {

// The view list's ViewsEvent.createView (no view type) and the grid flag set
// to false (it is stored). Throws when there is no view list to send to.
void sendNewArticle(const QWidget* context, const NewArticleServices& services, QString content, QString title);

// sendNewArticle, then, while `shown`, the loading dialog over `context`
// closed and "/creationII" opened.
void handOffToNewArticle(QWidget* context, bool shown, const NewArticleServices& services, QString content,
                         QString title);

} // namespace mofan
