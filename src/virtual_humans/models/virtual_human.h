#pragma once
// A virtual human: an AI persona that writes content for the user. Read from
// every reply that carries personas; a changed persona is a new record.
//
// `ownerId` "0" marks a built-in persona ("系统"), any other value one of the
// user's own ("专属"). `animation` is the stored asset path of the avatar
// animation; it is sent back unchanged (as `avatar` by the forms) and only
// played when it names a shipped file.
#include "virtual_humans/models/memory_dataset.h"
#include "virtual_humans/models/virtual_human_profile.h"

#include "creation_options/models/creation_domain.h"
#include "records/maybe.h"

#include <QList>
#include <QString>

#include <cstdint>

namespace mofan {

struct VirtualHuman {
    QString id;
    QString ownerId;
    std::int64_t width = 0;
    std::int64_t height = 0;
    QString name;
    QString title;
    QString hintText;
    QString animation;
    // The personal introduction ("个人简介").
    QString dialogue;
    // The dialogue style ("对话风格").
    QString personality;
    QString sex;
    std::int64_t age = 0;
    VirtualHumanProfile property;
    Nullable<MemoryDataset> memory;
    QList<CreationDomain> domains;

    static constexpr const char* kBuiltInOwner = "0";
    bool isBuiltIn() const { return ownerId == QLatin1String(kBuiltInOwner); }
};
MOFAN_RECORD(VirtualHuman, id, ownerId, width, height, name, title, hintText, animation, dialogue, personality, sex,
             age, property, memory, domains)

// Every text empty, numbers 0, the empty profile, no memory, no domains.
VirtualHuman emptyVirtualHuman();

// Strict: texts must be texts and integers integers (absent or null gives ""
// or 0; 30.5 or "30" is an error); "property" and "memory" may also come as
// the JSON text of an object; "domains" is an array of objects. Throws
// JsonReadError naming the key; no record is ever partly read.
VirtualHuman virtualHumanFromJson(const Json& json);
// id, name, title, hint_text, animation, dialogue, personality, property,
// memory (null when none) and the domains under "creation_domains"; owner_id,
// width, height, sex and age are not written.
Json virtualHumanToJson(const VirtualHuman& human);

// The persona of that id in a loaded list, else the empty one.
VirtualHuman virtualHumanById(const QList<VirtualHuman>& humans, const QString& id);

} // namespace mofan
