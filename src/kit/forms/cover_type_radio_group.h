#pragma once
// A publish-form row of radio buttons for the cover type, 40 high and as
// wide as its options. The option equal to `value` is selected; a click on an
// option tells onChanged its value and the caller sets the value again.
#include "kit/forms/cover_type_option.h"

#include <QList>
#include <QWidget>
#include <functional>

namespace mofan {

class TappableChoice;

class CoverTypeRadioGroup : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 40;

    CoverTypeRadioGroup(QList<CoverTypeOption> options, CoverType value, std::function<void(CoverType)> onChanged,
                        QWidget* parent = nullptr);

    void setValue(CoverType value);
    CoverType value() const { return value_; }
    QList<TappableChoice*> choices() const { return choices_; }

private:
    QList<CoverTypeOption> options_;
    CoverType value_;
    QList<TappableChoice*> choices_;
};

} // namespace mofan
