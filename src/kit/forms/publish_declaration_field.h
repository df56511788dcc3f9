#pragma once
// A publish-form row with a label over a dropdown of creation declarations:
// one entry per option that has a text (value -> shown text, in order; an
// option whose text has not come is not offered); the entry whose value is
// `value` is shown; choosing one tells onChanged its value and the caller sets
// the value again. The dropdown is frameless in the theme's colours, its popup
// too, keeps its width whatever its texts and shows `placeholder` while no
// entry has the value. The wheel scrolls the form around it and never changes
// the choice.
#include "records/ordered_map.h"

#include <QWidget>
#include <functional>

class QComboBox;

namespace mofan {

class GeneralText;

class PublishDeclarationField : public QWidget {
    Q_OBJECT
public:
    struct Params {
        OrderedMap<QString, QString> options {}; // value -> shown text
        QString value {};
        std::function<void(const QString& value)> onChanged {};
        QString label {};
        int labelWidth = 72;
        int width = 300; // the dropdown's, as the forms' search selects
        QString placeholder {};
    };

    explicit PublishDeclarationField(Params params, QWidget* parent = nullptr);

    void setValue(const QString& value);
    // The entries again (their texts may have changed); the value stays.
    void setOptions(OrderedMap<QString, QString> options);
    const OrderedMap<QString, QString>& options() const { return params_.options; }
    QComboBox* dropdown() const { return dropdown_; }
    GeneralText* label() const { return label_; }

private:
    Params params_;
    GeneralText* label_ = nullptr;
    QComboBox* dropdown_ = nullptr;
};

} // namespace mofan
