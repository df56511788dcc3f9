#pragma once
// An account's stored cookies in the form the login browser presets them:
// domain → (cookie name → value).
#include "records/json_fwd.h"

#include <QMap>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>

namespace mofan {

class CookieStore;

using CookiesByDomain = QMap<QString, QMap<QString, QString>>;

// The stored cookie text opened with `store`, each cookie with a domain put
// under it (a later cookie of the same domain and name replaces an earlier
// one; one without a domain, or with a null one, is left out). Never fails:
// a text that does not open gives {}, a cookie whose domain, name or value
// is no text ends the conversion with what was gathered before it.
QCoro::Task<CookiesByDomain> cookiesByDomain(QString storedText, std::shared_ptr<CookieStore> store);

// {domain: {name: value}} as the web view's setCookiesWithDomains takes it.
Json cookiesByDomainToJson(const CookiesByDomain& cookies);

} // namespace mofan
