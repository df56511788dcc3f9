#pragma once
// One creation domain on a pill: its name, and while chosen bold text, a
// light primary tint, a double primary border and a round close badge at the
// top right. A click on the pill or on the badge runs onToggle. The chip is
// named "domain:<id>" and its badge "domainBadge:<id>".
#include "virtual_humans/models/domain_option.h"

#include "kit/theme/spacing_steps.h"

#include <QAbstractButton>

#include <functional>

namespace mofan {

class DomainChip : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kSpacing = spaceStep::kSmMd;
    static constexpr int kMaxChosen = 3;

    DomainChip(const DomainOption& option, bool chosen, std::function<void()> onToggle, QWidget* parent = nullptr);

    bool isChosen() const { return chosen_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool chosen_;
};

// A wrapping row of chips, one per option in order, those in `chosen` marked.
QWidget* domainChipRow(const QList<DomainOption>& options, const QList<DomainOption>& chosen,
                       const std::function<void(const DomainOption&)>& onToggle);

// Takes `option` off `chosen`, or adds it while fewer than 3 are chosen;
// a fourth is refused with "最多只能选择3个创作领域" over `context`. Returns
// whether `chosen` changed.
bool toggleDomainChoice(QList<DomainOption>& chosen, const DomainOption& option, QWidget* context);

} // namespace mofan
