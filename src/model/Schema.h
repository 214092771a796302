#pragma once

#include "platform/persistence/SchemaDescription.h"

namespace vantora {

// The program's stored model types, in schema order, with the version written into the store.
class Schema {
public:
    static const SchemaDescription& current();
};

} // namespace vantora
