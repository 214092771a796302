#pragma once

#include <memory>

#include <QUrl>

namespace vantora {

class TokenBroker;

// How the classifier is reached for a signed-in account: through the account service's
// endpoint, with bearer tokens from this Mac's broker. Nobody signed in, no JudgeAuth.
struct JudgeAuth {
    // The endpoint is always taken from the broker's own account service, so its tokens can
    // never be sent to another origin.
    static JudgeAuth proxy(std::shared_ptr<TokenBroker> broker);

    std::shared_ptr<TokenBroker> broker;
    // The classifier endpoint: "api/v1/nolvex" beneath the account service's base URL.
    QUrl endpoint;
};

} // namespace vantora
