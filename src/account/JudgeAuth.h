#pragma once

#include <memory>

#include <QUrl>

namespace vantora {

class TokenBroker;

// How the classifier is reached for a signed-in account: through the account service's
// endpoint, with bearer tokens from this Mac's broker. Nobody signed in, no JudgeAuth.
struct JudgeAuth {
    static JudgeAuth proxy(std::shared_ptr<TokenBroker> broker, QUrl endpoint) {
        return {std::move(broker), std::move(endpoint)};
    }

    std::shared_ptr<TokenBroker> broker;
    // The classifier endpoint under the account service's base URL.
    QUrl endpoint;
};

} // namespace vantora
