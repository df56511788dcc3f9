#pragma once
// What an image block's address is: a web address by the URL test, a local
// file, or base64 data of a picture.
#include <QString>

namespace mofan {

// At most 2083 characters, not "mailto:", no white space in its path, query
// or fragment, a protocol only of http, https and ftp (none is needed), a
// host with a top-level domain (or "localhost" or an IP address) without
// underscores, and a port of 1 to 65535 when one is given.
bool isImageUrl(const QString& text);

// A non-empty address that is a URL or else names a file that exists.
bool isDisplayableImageSource(const QString& url);

// The whole text is standard base64 (with its padding).
bool isBase64ImageData(const QString& text);

} // namespace mofan
