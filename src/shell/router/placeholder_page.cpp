/*
 * Shows one centred label whose text is fixed at construction: the bare path for notBuilt, or a
 * not-found message with the path inserted for notFound.
 */
#include "shell/router/placeholder_page.h"

#include <QLabel>
#include <QVBoxLayout>

namespace mofan {

PlaceholderPage::PlaceholderPage(const QString& path, Kind kind, QWidget* parent)
    : QWidget(parent), path_(path), kind_(kind)
{
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(text(), this);
    label->setObjectName(QStringLiteral("placeholderText"));
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
}

QString PlaceholderPage::text() const
{
    return kind_ == Kind::notFound ? QStringLiteral("页面不存在: %1").arg(path_) : path_;
}

} // namespace mofan
