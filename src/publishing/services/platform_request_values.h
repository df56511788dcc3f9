#pragma once
// Values the WeChat Channels and Kuaishou creator interfaces want in their
// requests besides the cookies: the assistant's timestamp text, a random
// device id, and Kuaishou's creator token.
#include <QString>

namespace mofan {

// The current time of the app clock in whole milliseconds since the epoch,
// as decimal text of at most 13 characters.
QString channelsTimestamp();

// "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx" in lower-case hexadecimal, each x a
// random digit and y one of 8, 9, a and b.
QString generateUuidV4();

// The value of "kuaishou.web.cp.api_ph" in the Cookie header text (lower-case
// letters and digits), or a new random token (a UUID without its dashes)
// when the header has none.
QString extractKuaishouApiPh(const QString& cookieHeader);

} // namespace mofan
