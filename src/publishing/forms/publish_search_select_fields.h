#pragma once
// Finding an item on the platform by typing and attaching it to the post:
// an event or a question (PublishSearchSelectField) and a place
// (PublishLocationField). Both are the kit's search select with the texts of
// the publish forms; the form's search, select and clear callbacks pass
// through, and a failing search shows no results and reports nothing.
#include "kit/dropdown/search_select_field.h"

#include <optional>

namespace mofan {

using PublishItemSearch = std::function<QCoro::Task<QList<DropdownItemModel>>(QString text)>;
using PublishItemSelected =
    std::function<void(std::shared_ptr<const Json> data, const QList<DropdownItemModel>& selection)>;

class PublishSearchSelectField : public SearchSelectField {
    Q_OBJECT
public:
    struct Params {
        QList<DropdownItemModel> selected {}; // empty or one item
        std::optional<QString> label {};      // none: "platform.publish.general.event"
        std::optional<QString> hintText {};   // none: "platform.publish.general.eventSelect"
        int listHeight = 200;
        int labelWidth = 100;
        int width = 300;
        std::function<void()> onClear {};
        PublishItemSelected onSelected {};
        PublishItemSearch search {};
    };

    explicit PublishSearchSelectField(Params params, QWidget* parent = nullptr);
};

class PublishLocationField : public SearchSelectField {
    Q_OBJECT
public:
    static constexpr int kWidth = 300;

    struct Params {
        QList<DropdownItemModel> selected {}; // empty or one item
        int listHeight = 200;
        int labelWidth = 100; // the input is always kWidth wide
        std::function<void()> onClear {};
        PublishItemSelected onSelected {};
        PublishItemSearch search {};
    };

    explicit PublishLocationField(Params params, QWidget* parent = nullptr);
};

// The search as the fields hand it on: the form's own, which gives the found
// items in order and fails as it fails.
SearchSelectField::Search publishItemSearchAdapter(PublishItemSearch search);

} // namespace mofan
