#pragma once
// The server's settings of the Toutiao and Zhihu publish forms: the labels of
// their statement choices and the platform interfaces they name. fromJson
// throws JsonReadError when "disclaimers" or "apis" is no map or a text of
// them is of another kind.
#include "records/json.h"
#include "records/maybe.h"
#include "records/record.h"

#include <QString>

namespace mofan {

struct ToutiaoConfig {
    // Labels of the creation-statement choices of the same keys.
    Nullable<QString> network;
    Nullable<QString> personalCreation;
    Nullable<QString> aiCreation;
    Nullable<QString> no;
    Nullable<QString> quoteInstation;

    static ToutiaoConfig fromJson(const Json& json);
};
MOFAN_RECORD(ToutiaoConfig, network, personalCreation, aiCreation, no, quoteInstation)

struct ZhihuConfig {
    Nullable<QString> spoiler;
    Nullable<QString> medicalAdvice;
    Nullable<QString> fictionalCreation;
    Nullable<QString> containFinance;
    Nullable<QString> aiCreation;
    Nullable<QString> no;
    // "apis" → "bind_topics"
    Nullable<QString> bindTopics;

    static ZhihuConfig fromJson(const Json& json);
};
MOFAN_RECORD(ZhihuConfig, spoiler, medicalAdvice, fictionalCreation, containFinance, aiCreation, no, bindTopics)

} // namespace mofan
