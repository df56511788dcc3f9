/*
 * Builds the domain chips anew on each render instead of changing them in place. The spinner is
 * created once and then only shown or hidden, while chips_ holds the current row, or the caller's
 * wrapper round it, and is null while there are no options. Lookups go by object name below
 * chips_.
 */
#include "virtual_humans/views/domain_picker.h"

#include "virtual_humans/views/domain_chip.h"

#include "kit/feedback/loading_spinner.h"

#include <QAbstractButton>
#include <QVBoxLayout>

namespace mofan {

namespace {
constexpr int kSpinnerSize = 28;
constexpr double kSpinnerStroke = 3;
} // namespace

DomainPicker::DomainPicker(std::function<void(const DomainOption&)> onToggle, std::function<QWidget*(QWidget*)> wrap,
                           QWidget* parent)
    : QWidget(parent), onToggle_(std::move(onToggle)), wrap_(std::move(wrap))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    spinner_ = new LoadingSpinner(kSpinnerSize, QColor(), kSpinnerStroke);
    spinner_->setObjectName(QStringLiteral("domainSpinner"));
    column->addWidget(spinner_, 0, Qt::AlignHCenter);
}

void DomainPicker::render(const QList<DomainOption>& options, const QList<DomainOption>& chosen)
{
    spinner_->setVisible(options.isEmpty());
    if (chips_) {
        chips_->hide();
        // The click that leads to a new render may come from a chip in this row, so the row is
        // hidden now and deleted only back in the event loop.
        chips_->deleteLater();
        chips_ = nullptr;
    }
    if (options.isEmpty())
        return;
    QWidget* row = domainChipRow(options, chosen, onToggle_);
    chips_ = wrap_ ? wrap_(row) : row;
    layout()->addWidget(chips_);
}

bool DomainPicker::showsSpinner() const
{
    // isHidden() reads the spinner's own flag, so the answer holds even while the picker itself is
    // not on screen.
    return !spinner_->isHidden();
}

QAbstractButton* DomainPicker::chip(const QString& id) const
{
    return chips_ ? chips_->findChild<QAbstractButton*>(QStringLiteral("domain:") + id) : nullptr;
}

QAbstractButton* DomainPicker::badge(const QString& id) const
{
    return chips_ ? chips_->findChild<QAbstractButton*>(QStringLiteral("domainBadge:") + id) : nullptr;
}

} // namespace mofan
