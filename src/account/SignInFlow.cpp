/*
 * Runs sign-in by emailed code or through Google, then registers the machine and picks the next
 * page. The email path goes through sendCode, updateCode and verifyCode; the Google path hands an
 * authenticator a callback that trades the code for a session. Both store the session and then
 * meet in registerAccount, which reads it back through freshToken. Page, texts and busy flags are
 * shared fields written through small setters. A shared_ptr must own the flow, because its
 * coroutines take a reference to it to keep it alive while they wait.
 */
#include "account/SignInFlow.h"

#include <algorithm>
#include <cmath>
#include <memory>


#include <QStringList>

#include "account/OnboardingRules.h"
#include "account/Pkce.h"
#include "account/SignInAccount.h"
#include "account/SupabaseAuthClient.h"
#include "account/SupabaseAuthError.h"
#include "account/WebAuthenticator.h"
#include "platform/Async.h"
#include "platform/Clock.h"
#include "platform/Error.h"
#include "platform/Graphemes.h"
#include "platform/ScopeExit.h"
#include "platform/TextForms.h"

namespace vantora {

namespace {

// Far beyond any wait a service asks for, yet well inside the range of dates.
constexpr double longestWaitSeconds = 1e9;

QString describe(const std::exception& failure) {
    // The program's own errors have a message of their own, which is preferred to what().
    if (const auto* error = dynamic_cast<const Error*>(&failure)) {
        return error->message();
    }
    return QString::fromUtf8(failure.what());
}

// Clamped before the conversion, because llround gives no defined result for a value outside the
// integer range. Fractions survive to the millisecond: 1.5 seconds become 1500.
QDateTime later(const QDateTime& moment, double seconds) {
    const double bounded = std::clamp(seconds, -longestWaitSeconds, longestWaitSeconds);
    return moment.addMSecs(std::llround(bounded * 1000.0));
}

// A user-perceived character counts as a number when its first code point has a numeric value.
bool isNumberCharacter(QStringView cluster) {
    return TextForms::hasNumericValue(TextForms::firstCodePoint(cluster));
}

// The first digits of the text, at most the code's length of them.
QString codeDigits(const QString& text) {
    QString digits;
    int count = 0;
    qsizetype start = 0;
    // Goes by whole grapheme clusters and skips those that are not numbers, so spaces and dashes
    // in a pasted code drop out. Kept clusters are copied as typed, not converted.
    for (const qsizetype end : Graphemes::ends(text)) {
        if (count >= SignInFlow::codeLength) {
            break;
        }
        const QStringView cluster = QStringView(text).sliced(start, end - start);
        start = end;
        if (isNumberCharacter(cluster)) {
            digits.append(cluster);
            ++count;
        }
    }
    return digits;
}

// Trades the callback's code for a session; only this sign-in's PKCE verifier makes it work.
QCoro::Task<void> exchangeCallback(SupabaseAuthClient client, QUrl callback, QString verifier,
                                   std::shared_ptr<std::optional<SupabaseSession>> session) {
    *session = co_await client.exchangeCode(Pkce::authCodeFromCallback(callback), verifier);
}

WebAuthenticator::Finish exchangeWith(SupabaseAuthClient client, QString verifier,
                                      std::shared_ptr<std::optional<SupabaseSession>> session) {
    // This is a plain lambda that calls a coroutine, not a coroutine itself. exchangeCallback
    // takes its parameters by value into its own frame, so they outlast this function object.
    return [client = std::move(client), verifier = std::move(verifier),
            session = std::move(session)](QUrl callback) {
        return exchangeCallback(client, std::move(callback), verifier, session);
    };
}

} // namespace

// The coroutines call shared_from_this, which throws for an object that no shared_ptr owns, so the
// flow is made with make_shared from the start.
std::shared_ptr<SignInFlow> SignInFlow::create(std::shared_ptr<SignInAccount> account, Step step,
                                               QString email) {
    return std::make_shared<SignInFlow>(CreationKey{}, std::move(account), step, std::move(email));
}

SignInFlow::SignInFlow(CreationKey, std::shared_ptr<SignInAccount> account, Step step,
                       QString email)
    : m_step(step)
    , m_email(std::move(email))
    , m_account(std::move(account)) {}

SignInFlow::~SignInFlow() = default;

void SignInFlow::setStep(Step step) {
    setIfChanged(m_step, step);
}

void SignInFlow::setForward(bool forward) {
    setIfChanged(m_forward, forward);
}

void SignInFlow::setEmail(const QString& email) {
    // Setting the same text again must leave the complaint standing, as nothing was corrected.
    if (email == m_email) {
        return;
    }
    // An edited address is a new attempt: the complaint about the old one no longer applies.
    BatchGuard batch(*this);
    setIfChanged(m_email, email);
    setEmailError(std::nullopt);
}

void SignInFlow::setEmailError(const std::optional<QString>& message) {
    setIfChanged(m_emailError, message);
}

void SignInFlow::setIsSending(bool sending) {
    setIfChanged(m_isSending, sending);
}

void SignInFlow::setCode(const QString& code) {
    setIfChanged(m_code, code);
}

void SignInFlow::setCodeState(CodeState state) {
    setIfChanged(m_codeState, state);
}

void SignInFlow::setShakes(int shakes) {
    setIfChanged(m_shakes, shakes);
}

void SignInFlow::setCodeSentAt(const std::optional<QDateTime>& moment) {
    setIfChanged(m_codeSentAt, moment);
}

void SignInFlow::setResendAt(const std::optional<QDateTime>& moment) {
    setIfChanged(m_resendAt, moment);
}

void SignInFlow::setIsGoogleSigningIn(bool signingIn) {
    setIfChanged(m_isGoogleSigningIn, signingIn);
}

void SignInFlow::setError(const std::optional<QString>& message) {
    setIfChanged(m_error, message);
}

void SignInFlow::setIsRegistering(bool registering) {
    setIfChanged(m_isRegistering, registering);
}

void SignInFlow::setSession(const std::optional<SupabaseSession>& session) {
    setIfChanged(m_session, session);
}

void SignInFlow::setNow(std::function<QDateTime()> now) {
    m_now = std::move(now);
}

QDateTime SignInFlow::now() const {
    // A function given to setNow replaces the clock for code age, resend times and token expiry.
    return m_now ? m_now() : Clock::current().now();
}

bool SignInFlow::isCodeTooOld() const {
    // Without a known send time the code is not held to be too old. A code exactly at its limit
    // still passes.
    return m_codeSentAt && m_codeSentAt->msecsTo(now()) > qint64(codeLifeSeconds * 1000);
}

QString SignInFlow::normalizedEmail(const QString& typed) {
    return TextForms::trimWhitespaceAndNewlines(typed).toLower();
}

bool SignInFlow::isAcceptableEmail(const QString& normalized) {
    const QChar space(u' ');
    const QStringList sides = normalized.split(QChar(u'@'));
    if (sides.size() != 2 || sides[0].isEmpty() || sides[0].contains(space)) {
        return false;
    }
    const QStringList labels = sides[1].split(QChar(u'.'));
    if (labels.size() < 2) {
        return false;
    }
    for (const QString& label : labels) {
        if (label.isEmpty() || label.contains(space)) {
            return false;
        }
    }
    return TextForms::graphemeCount(labels.last()) >= 2;
}

void SignInFlow::go(Step step) {
    // Compares with the step being left, so it must come before setStep. It relies on the order of
    // the Step enumerators; going to the same step counts as forward.
    setForward(step >= m_step);
    setStep(step);
    // A caller that wants an error shown on the new page must set it after this call.
    setError(std::nullopt);
}

void SignInFlow::back() {
    switch (m_step) {
    case Step::Welcome:
    case Step::HowItWorks:
        // Sign-in is done on the onboarding pages; there is no way back into it.
        return;
    case Step::Email:
        go(Step::Welcome);
        return;
    case Step::Code:
        // Only the typed code is dropped. The send time and the resend time stay, so leaving the
        // page does not lift the wait.
        setCode(QString());
        setCodeState(CodeState::Entering);
        go(Step::Email);
        return;
    case Step::AppStoreConnect:
        go(Step::HowItWorks);
        return;
    case Step::ChooseApps:
    case Step::AddApp:
        go(Step::AppStoreConnect);
        return;
    }
}

bool SignInFlow::isWorking() const {
    return m_isSending || m_codeState == CodeState::Verifying || m_isRegistering ||
           m_isGoogleSigningIn;
}

void SignInFlow::startNewCode() {
    // One clock reading serves both fields, so the code's age and the resend wait start at the
    // same moment.
    const QDateTime sent = now();
    setCodeSentAt(sent);
    setResendAt(later(sent, resendIntervalSeconds));
    setCode(QString());
    setCodeState(CodeState::Entering);
}

void SignInFlow::holdResendFor(std::optional<qint64> waitSeconds) {
    // Only the resend time moves; the send time stays, because no new code went out.
    setResendAt(later(now(), waitSeconds ? double(*waitSeconds) : defaultWaitSeconds));
}

QCoro::Task<void> SignInFlow::sendCode() {
    if (m_isSending) {
        co_return;
    }
    // Keeps the flow alive across the wait. Locals are destroyed in reverse order, so the guard
    // declared further down runs while this reference still holds.
    const auto self = shared_from_this();
    // Without the key the backend refuses the request, and a refused address gets none: no
    // retry mends either, so the user reads at once what does.
    if (const auto why = m_account->auth().whyNothingIsSent()) {
        setError(why);
        co_return;
    }
    const QString address = normalizedEmail(m_email);
    if (!isAcceptableEmail(address)) {
        setEmailError(SupabaseAuthError::invalidEmail().message());
        co_return;
    }
    setEmailError(std::nullopt);
    setError(std::nullopt);
    setIsSending(true);
    const auto done = ScopeExit([this] { setIsSending(false); });

    const CodeAnswer answer = co_await askForCode(address);
    switch (answer.kind) {
    case CodeAnswer::Kind::sent:
        m_account->setSignInEmail(address);
        startNewCode();
        go(Step::Code);
        break;
    case CodeAnswer::Kind::limited:
        // The code page opens although nothing new was sent, since an earlier code may still work.
        // Its age keeps running; the count starts now only when no send time is known.
        if (!m_codeSentAt) {
            setCodeSentAt(now());
        }
        m_account->setSignInEmail(address);
        go(Step::Code);
        break;
    case CodeAnswer::Kind::invalidEmail:
        setEmailError(answer.message);
        break;
    case CodeAnswer::Kind::failed:
        setError(answer.message);
        break;
    case CodeAnswer::Kind::cancelled:
        break;
    }
}

// Turns the outcome of one request into a CodeAnswer, so that sendCode and resendCode share the
// error handling and differ in how they react. A rate limit also moves the resend time here,
// before the caller sees the answer. Both callers hold the flow alive during the wait.
QCoro::Task<SignInFlow::CodeAnswer> SignInFlow::askForCode(QString address) {
    using Kind = CodeAnswer::Kind;
    const SupabaseAuthClient client = m_account->auth();
    try {
        co_await client.sendCode(address);
    } catch (const SupabaseAuthError& failure) {
        if (failure.kind() == SupabaseAuthError::Kind::RateLimited) {
            holdResendFor(failure.waitSeconds());
            co_return CodeAnswer{Kind::limited, {}};
        }
        const bool invalid = failure.kind() == SupabaseAuthError::Kind::InvalidEmail;
        co_return CodeAnswer{invalid ? Kind::invalidEmail : Kind::failed, failure.message()};
    } catch (const CancelledError&) {
        // Caught ahead of the general handler so that a cancelled request yields no error text.
        co_return CodeAnswer{Kind::cancelled, {}};
    } catch (const std::exception& failure) {
        co_return CodeAnswer{Kind::failed, describe(failure)};
    }
    co_return CodeAnswer{Kind::sent, {}};
}

std::optional<qint64> SignInFlow::resendWait(const QDateTime& now) const {
    if (!m_resendAt || *m_resendAt <= now) {
        return std::nullopt;
    }
    // Rounded up so that the countdown does not reach zero early: 400 ms left gives ceil(0.4) = 1
    // and 59200 ms gives 60. A time that has passed gives no value, never 0.
    return qint64(std::ceil(double(now.msecsTo(*m_resendAt)) / 1000.0));
}

QCoro::Task<void> SignInFlow::resendCode() {
    if (resendWait(now())) {
        co_return;
    }
    const auto self = shared_from_this();
    const CodeAnswer answer = co_await askForCode(normalizedEmail(m_email));
    switch (answer.kind) {
    case CodeAnswer::Kind::sent:
        startNewCode();
        setError(std::nullopt);
        break;
    case CodeAnswer::Kind::invalidEmail:
    case CodeAnswer::Kind::failed:
        setError(answer.message);
        break;
    // No error is set for a rate limit: askForCode has already moved the resend time.
    case CodeAnswer::Kind::limited:
    case CodeAnswer::Kind::cancelled:
        break;
    }
}

QString SignInFlow::updateCode(const QString& text) {
    const bool rejected = m_codeState == CodeState::Wrong || m_codeState == CodeState::Expired;
    QString typed = text;
    // Typing after a rejected or expired code starts a new code with the typed characters.
    if (rejected && TextForms::graphemeCount(typed) > TextForms::graphemeCount(m_code) &&
        typed.startsWith(m_code)) {
        // If the field holds the rejected code and a 7 is typed after it, only the 7 remains.
        typed = typed.mid(m_code.size());
    }
    const QString digits = codeDigits(typed);
    // Text that filters down to the present code changes nothing and starts no second check.
    if (digits == m_code) {
        return m_code;
    }
    setCode(digits);
    const qsizetype count = TextForms::graphemeCount(digits);
    // A full replacement code keeps the rejected state for now; verifyCode moves it on.
    if (rejected && count < codeLength) {
        setCodeState(CodeState::Entering);
    }
    if (count == codeLength) {
        // The captured pointer keeps the flow alive until the posted check runs. verifyCode tests
        // the length again, since the code may have changed by then.
        postToMain([self = shared_from_this()] { fireAndForget(self->verifyCode()); });
    }
    return m_code;
}

QCoro::Task<void> SignInFlow::verifyCode() {
    if (TextForms::graphemeCount(m_code) != codeLength || m_codeState == CodeState::Verifying) {
        co_return;
    }
    // A code past its life is marked expired here without asking the backend.
    if (isCodeTooOld()) {
        setCodeState(CodeState::Expired);
        co_return;
    }
    const auto self = shared_from_this();
    setCodeState(CodeState::Verifying);
    setError(std::nullopt);

    const SupabaseAuthClient client = m_account->auth();
    std::optional<SupabaseSession> session;
    try {
        session = co_await client.verifyCode(normalizedEmail(m_email), m_code);
    } catch (const SupabaseAuthError& failure) {
        if (failure.kind() == SupabaseAuthError::Kind::CodeRejected) {
            // The age is checked again because the code may have run out during the request. An
            // expired code adds no shake.
            if (isCodeTooOld()) {
                setCodeState(CodeState::Expired);
            } else {
                setCodeState(CodeState::Wrong);
                // A counter rather than a flag, so a second wrong code in a row changes the value
                // too.
                setShakes(m_shakes + 1);
            }
        } else {
            // The typed code stays in the field; only the busy state ends.
            setCodeState(CodeState::Entering);
            setError(failure.message());
        }
        co_return;
    } catch (const CancelledError&) {
        setCodeState(CodeState::Entering);
        co_return;
    } catch (const std::exception& failure) {
        setCodeState(CodeState::Entering);
        setError(describe(failure));
        co_return;
    }
    // Must be stored before registering, because freshToken reads the field and not this local.
    setSession(session);
    // The field stays busy while the account service registers this machine.
    co_await registerAccount();
    // Also reached after a failed registration, because registerAccount turns a standard exception
    // into an error text and returns normally.
    setCodeState(CodeState::Entering);
}

QCoro::Task<void> SignInFlow::signInWithGoogle(std::shared_ptr<WebAuthenticator> authenticator) {
    if (m_isGoogleSigningIn) {
        co_return;
    }
    const auto self = shared_from_this();
    setIsGoogleSigningIn(true);
    setError(std::nullopt);
    const auto done = ScopeExit([this] { setIsGoogleSigningIn(false); });

    const SupabaseAuthClient client = m_account->auth();
    // The start URL carries only the challenge made from the verifier. The verifier itself is kept
    // for the exchange, which needs it to redeem the code.
    const QString verifier = Pkce::makeCodeVerifier();
    const QUrl startURL = client.googleURL(Pkce::makeCodeChallenge(verifier));
    // The callback writes the session through its own copy of this pointer, so the holder exists
    // for as long as either side needs it.
    const auto exchanged = std::make_shared<std::optional<SupabaseSession>>();
    try {
        co_await authenticator->authenticate(startURL, callbackScheme(),
                                             exchangeWith(client, verifier, exchanged));
    } catch (const CancelledError&) {
        co_return;
    } catch (const Error& failure) {
        setError(failure.message());
        co_return;
    } catch (const std::exception&) {
        // An exception outside the program's own error type gets a fixed sentence in place of its
        // what() text.
        setError(QStringLiteral("Google sign-in didn't finish. Try again."));
        co_return;
    }
    // An authenticator ends only once the exchange has given a session; without one there is
    // nothing to sign in with.
    const std::optional<SupabaseSession> session = *exchanged;
    if (!session) {
        co_return;
    }
    setSession(session);
    // A session without an address leaves the typed one as it is.
    if (session->email) {
        setEmail(*session->email);
        m_account->setSignInEmail(*session->email);
    }
    // The guard above is still in force, so the Google flag stays set until registration has
    // ended.
    co_await registerAccount();
}

QCoro::Task<std::optional<SupabaseSession>> SignInFlow::freshToken() {
    if (!m_session) {
        co_return std::nullopt;
    }
    const auto self = shared_from_this();
    // A copy, because the field may be replaced while the refresh waits.
    const SupabaseSession current = *m_session;
    // Negative once the session has expired.
    const double secondsLeft = double(now().msecsTo(current.expiresAt)) / 1000.0;
    if (secondsLeft >= tokenFreshnessSeconds) {
        co_return current;
    }
    const SupabaseAuthClient client = m_account->auth();
    try {
        const SupabaseSession renewed = co_await client.refresh(current.refreshToken);
        // Stored as well as returned, so that a later call starts from the renewed session.
        setSession(renewed);
        co_return renewed;
    } catch (...) {
        // Registration goes on with the session it has; the account service has the last word.
    }
    // A copy: QCoro moves from a plain lvalue that is co_returned, which would empty the field.
    const std::optional<SupabaseSession> kept = m_session;
    co_return kept;
}

QCoro::Task<void> SignInFlow::registerAccount() {
    const auto self = shared_from_this();
    // A failed refresh still yields the session held in the field; the result is empty only when
    // the field is.
    const auto session = co_await freshToken();
    if (!session) {
        co_return;
    }
    setIsRegistering(true);
    const auto done = ScopeExit([this] { setIsRegistering(false); });
    try {
        co_await m_account->completeSignIn(*session);
    } catch (const CancelledError&) {
        co_return;
    } catch (const std::exception& failure) {
        setError(describe(failure));
        co_return;
    }
    // No step means that an app is tracked already, so the set-up pages are skipped.
    const std::optional<Step> next = OnboardingRules::stepAfterSignIn(m_account->hasApps());
    if (!next) {
        // The guard has not run yet, so a directly connected listener still finds the registering
        // flag set.
        emit signInFinished();
        co_return;
    }
    // The step changes before the signal, so a listener finds the new page in place.
    go(*next);
    emit movedToOnboarding();
}

} // namespace vantora
