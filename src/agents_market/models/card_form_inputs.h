#pragma once
// What a card's input form hands a run: field key → value text, in the order
// of the card's field definitions.
#include <QList>
#include <QString>

#include <utility>

namespace mofan {

using CardFormInputs = QList<std::pair<QString, QString>>;

} // namespace mofan
