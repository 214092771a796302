#pragma once

#include <exception>

#include <QString>

namespace vantora {

// The sentence a failure gives of itself, or a general one when it gives none.
QString failureText(const std::exception_ptr& failure);

} // namespace vantora
