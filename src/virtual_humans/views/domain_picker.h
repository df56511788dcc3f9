#pragma once
// The creation-domain area of a form: a centred spinner while there are no
// options, then a wrapping row of DomainChip, one per option, the chosen
// ones marked; `wrap` may put the row into a card of the caller's.
#include "virtual_humans/models/domain_option.h"

#include <QWidget>

#include <functional>

class QAbstractButton;

namespace mofan {

class DomainPicker : public QWidget {
    Q_OBJECT
public:
    DomainPicker(std::function<void(const DomainOption&)> onToggle,
                 std::function<QWidget*(QWidget*)> wrap = nullptr, QWidget* parent = nullptr);

    // Shows `options`, those in `chosen` marked.
    void render(const QList<DomainOption>& options, const QList<DomainOption>& chosen);
    bool showsSpinner() const;
    // The chip of a domain and its close badge (shown while chosen); nullptr when none.
    QAbstractButton* chip(const QString& id) const;
    QAbstractButton* badge(const QString& id) const;

private:
    std::function<void(const DomainOption&)> onToggle_;
    std::function<QWidget*(QWidget*)> wrap_;
    QWidget* spinner_ = nullptr;
    QWidget* chips_ = nullptr;
};

} // namespace mofan
