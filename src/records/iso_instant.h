#pragma once
// The instant an ISO-8601 text names, for code that reads many of them and
// needs only the instant (a history of thousands of creations grouped by
// day): the texts parseIsoDateTime reads (records/iso_date_time.h), the same
// instants, without making a QDateTime for a text with a zone. A text
// without a zone is local time.
#include <QtCore/QStringView>
#include <QtCore/QtGlobal>

#include <optional>

namespace mofan {

// Milliseconds since 1970-01-01T00:00:00Z; nothing for a text that does not
// read.
std::optional<qint64> parseIsoInstantMs(QStringView text);

} // namespace mofan
