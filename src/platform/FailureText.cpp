/*
 * Rethrows the captured exception so that the order of the handlers picks its text.
 */
#include "platform/FailureText.h"

#include "platform/Error.h"

namespace vantora {

QString failureText(const std::exception_ptr& failure) {
    try {
        // The pointer must not be null: rethrowing needs an exception.
        std::rethrow_exception(failure);
    } catch (const Error& error) {
        return error.message();
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QStringLiteral("The operation couldn’t be completed.");
    }
}

} // namespace vantora
