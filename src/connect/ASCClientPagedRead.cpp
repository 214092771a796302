// The paged collection reads of ASCClient, one instantiation per attribute record.

#include "connect/ASCAttributes.h"
#include "connect/ASCClient.h"
#include "connect/ASCDocument.h"
#include "connect/ASCError.h"
#include "platform/JsonDecode.h"
#include "platform/TextForms.h"
#include "platform/UrlPolicy.h"

namespace vantora {

// Reads a collection page by page: getAll sends a GET, decode splits the body into resources and a
// next link, and that link becomes the next address. A bad status or an undecodable body on any
// page throws, and the pages gathered so far are dropped. A missing link, a link refused by the
// origin check or the page limit ends the loop normally and returns what was gathered.
template<typename Attributes>
std::pair<QList<ASCResource<Attributes>>, std::optional<QString>>
ASCClient::decode(const QByteArray& body) {
    try {
        auto document = ASCListDocument<Attributes>::fromJson(parseJson(body));
        // No links object and a links object without "next" both mean the last page.
        std::optional<QString> next = document.links ? document.links->next : std::nullopt;
        return {std::move(document.data), std::move(next)};
    } catch (const DecodingError& error) {
        throw ASCError::decoding(
            TextForms::firstGraphemes(error.message(), decodingDetailLength));
    }
}

template<typename Attributes>
QCoro::Task<QList<ASCResource<Attributes>>> ASCClient::getAll(QString path, ASCQuery query,
                                                              CancellationToken cancel) {
    QList<ASCResource<Attributes>> resources;
    // The path and query shape the first request only; later addresses carry whatever query the
    // service wrote into the link.
    QUrl current = url(path, query);
    for (int followed = 0;;) {
        const Answer answer = co_await send("GET", current, std::nullopt, true, cancel);
        auto [page, next] = decode<Attributes>(answer.body);
        // Appended before the link is examined, so the page that ends the read is still part of
        // the result.
        resources.append(std::move(page));
        if (!next) {
            break;
        }
        // The link is taken whole, as the service wrote it. One that is no absolute URL of this
        // client's origin ends the read, so the token never travels to another host.
        const QUrl link(*next, QUrl::StrictMode);
        if (!link.isValid() || link.isRelative() || !UrlPolicy::sameOrigin(link, m_baseURL)) {
            break;
        }
        // Counts the pages read that had a usable link: after the 50th page it reaches 50 and no
        // 51st request is sent.
        if (++followed == maxPages) {
            break;
        }
        current = link;
    }
    co_return resources;
}

// The template bodies are visible only in this source, so using getAll elsewhere with a record not
// listed below compiles but does not link.
#define VANTORA_ASC_COLLECTION(Record)                                                             \
    template std::pair<QList<ASCResource<ASCAttributes::Record>>, std::optional<QString>>          \
    ASCClient::decode<ASCAttributes::Record>(const QByteArray&);                                   \
    template QCoro::Task<QList<ASCResource<ASCAttributes::Record>>>                                \
        ASCClient::getAll<ASCAttributes::Record>(QString, ASCQuery, CancellationToken);
VANTORA_ASC_COLLECTION(App)
VANTORA_ASC_COLLECTION(AppInfo)
VANTORA_ASC_COLLECTION(AppInfoLocalization)
VANTORA_ASC_COLLECTION(AppStoreVersion)
VANTORA_ASC_COLLECTION(AppStoreVersionLocalization)
VANTORA_ASC_COLLECTION(AnalyticsReportRequest)
VANTORA_ASC_COLLECTION(AnalyticsReport)
VANTORA_ASC_COLLECTION(AnalyticsReportInstance)
VANTORA_ASC_COLLECTION(AnalyticsReportSegment)
#undef VANTORA_ASC_COLLECTION

} // namespace vantora
