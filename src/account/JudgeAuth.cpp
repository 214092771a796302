/*
 * Pairs a token broker with the classifier endpoint of its own account service.
 */
#include "account/JudgeAuth.h"

#include "account/TokenBroker.h"

namespace vantora {

JudgeAuth JudgeAuth::proxy(std::shared_ptr<TokenBroker> broker) {
    // Read first, because the next line moves the broker pointer away.
    QUrl endpoint = broker->api().endpoint(QStringLiteral("nolvex"));
    return {std::move(broker), std::move(endpoint)};
}

} // namespace vantora
