#pragma once
// The suggestions under a description field, as the forms ask for them: the
// kit's suggestion list with the keys of the platform's candidates (the
// title, an avatar address, a count and the text after it). A form makes one
// for each new non-empty list of candidates and none for an empty list.
#include "kit/dropdown/suggestion_list_overlay.h"

namespace mofan {

class PublishSuggestionList : public SuggestionListOverlay {
    Q_OBJECT
public:
    struct Params {
        QList<Json> items {};
        std::function<void(const Json& item)> onTap {};
        QString labelKey {};     // "chaName", "nickName", "name" ...
        QString avatarKey {};    // "" for none
        QString subtitleKey {};  // a count text; "" for none
        QString trailingText {}; // after the count
    };

    explicit PublishSuggestionList(Params params, QWidget* parent = nullptr);
};

} // namespace mofan
