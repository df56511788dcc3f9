#pragma once
// Object keys of uploads and the content type a key is stored with.
#include <QString>

#include <qcoro/qcorotask.h>

namespace mofan {

// A new key for a file: "<user uuid>/<year>/<month>/<path hash><8 random
// digits>.<extension>" in the app clock's local time; "null" stands for a
// stored user without uuid. "" when no user is stored.
QCoro::Task<QString> buildObjectKey(QString path);

// The extension a key gets for a path: the lower-cased text after the last
// ".", when it is 1 to 10 letters a-z or digits; "bin" for anything else, so
// no part of a path or a stray character reaches a key.
QString objectKeyExtension(const QString& path);

// The MIME type of a key by its extension (the text after the last ".", or
// the whole key without one), "application/octet-stream" when unknown.
QString contentTypeForKey(const QString& key);

// Whether a stored address is a full web address ("http://", "https://")
// rather than a bare object key.
bool isWebAddress(const QString& address);

} // namespace mofan
