#pragma once
// What a source card says of where a source lies: its position in the
// creation's list and the host of its address.
#include <QString>

namespace mofan {

inline const QString kUnknownSourceHost = QStringLiteral("unknown");

// The host of an address as written ("www." kept); "" for an address without
// one (an empty text, a bare word, "mailto:"), "unknown" for a text that is
// no address at all (a space in the host, a bad port, a bad scheme).
QString sourceHostText(const QString& address);

// The card's second line: the position from 1, " - " and the host.
QString sourcePositionLine(int position, const QString& address);

} // namespace mofan
