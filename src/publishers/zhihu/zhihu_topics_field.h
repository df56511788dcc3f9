#pragma once
// The topics of a Zhihu article: at most three, found by typing ("*" and the
// topic label); every change hands the form the whole selection as JSON
// text, a fourth topic is refused with a warning. The selection starts empty
// each time the field is made. Its pending search stops when it goes.
#include "kit/dropdown/tag_autocomplete_field.h"

#include <functional>

namespace mofan {

class ZhihuTopicsField : public TagAutocompleteField {
    Q_OBJECT
public:
    ZhihuTopicsField(Search search, std::function<void(const QString& selectionJson)> onChanged,
                     QWidget* parent = nullptr);
};

} // namespace mofan
