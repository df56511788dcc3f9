/*
 * Finds the text of an exception held in an exception_ptr by throwing it again and catching it by
 * type.
 */
#include "core/logging/log_text.h"

namespace mofan {

QString describeException(const std::exception_ptr& error)
{
    // Rethrowing a null pointer is undefined, so it is answered before the try.
    if (!error)
        return QStringLiteral("null");
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (const QString& text) {
        return text;
    } catch (const char* text) {
        return QString::fromUtf8(text);
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

} // namespace mofan
