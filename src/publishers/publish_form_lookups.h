#pragma once
// Where the publish forms' lists come from that no platform request of this
// app fills yet: places, events, questions and Zhihu topics found by typing,
// an account's collections page by page, and the category (Baijiahao) and
// domain (Kuaishou) trees. A lookup that is not set finds nothing, so the
// fields show "无结果" or offer no options; a failing one finds nothing too.
// Beside them, the shared reads of the Toutiao and Zhihu forms' server
// settings, which the form table makes when none are given.
#include "kit/dropdown/dropdown_item_model.h"
#include "media/views/select_option.h"
#include "publishing/models/publish_record.h"
#include "records/ordered_map.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace mofan {

class PublishFormConfigs;

struct PublishFormLookups {
    using ItemSearch = std::function<QCoro::Task<QList<DropdownItemModel>>(PublishRecord record, QString text)>;
    // The page of the account's collections at the platform's cursor.
    using CollectionPage = std::function<QCoro::Task<QList<DropdownItemModel>>(PublishRecord record, int cursor)>;
    // Topic key to the topic's name.
    using TopicSearch = std::function<QCoro::Task<OrderedMap<QString, QString>>(QString text)>;
    using OptionTree = std::function<QCoro::Task<std::optional<QList<SelectOption>>>(PublishRecord record)>;

    ItemSearch places {};
    ItemSearch events {};
    ItemSearch questions {};
    CollectionPage collections {};
    TopicSearch zhihuTopics {};
    OptionTree categories {};
    std::shared_ptr<PublishFormConfigs> configs {};
};

// Each lookup as the fields call it: nothing when it is not set or fails.
QCoro::Task<QList<DropdownItemModel>> lookUpItems(PublishFormLookups::ItemSearch search, PublishRecord record,
                                                  QString text);
QCoro::Task<QList<DropdownItemModel>> lookUpCollections(PublishFormLookups::CollectionPage page, PublishRecord record,
                                                        int cursor);
QCoro::Task<OrderedMap<QString, QString>> lookUpTopics(PublishFormLookups::TopicSearch search, QString text);
QCoro::Task<std::optional<QList<SelectOption>>> lookUpOptions(PublishFormLookups::OptionTree tree,
                                                              PublishRecord record);

} // namespace mofan
