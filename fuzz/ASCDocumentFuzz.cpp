// App Store Connect answers: JSON:API documents of each resource the program reads, error
// documents, and the stored credentials and capabilities records.
#include "FuzzInput.h"
#include "connect/ASCAttributes.h"
#include "connect/ASCCapabilities.h"
#include "connect/ASCCredentials.h"
#include "connect/ASCDocument.h"
#include "connect/ASCErrorDocument.h"
#include "platform/JsonDecode.h"

using namespace vantora;

namespace {

// Builds one reader for both shapes of answer: a list is parsed as ASCListDocument of the
// attributes, a single item as ASCDocument around one ASCResource. The result is dropped, since
// only how the reading ends matters here.
template<typename Attributes>
void readDocuments(const QJsonValue& value, bool list) {
    if (list)
        (void)ASCListDocument<Attributes>::fromJson(value);
    else
        (void)ASCDocument<ASCResource<Attributes>>::fromJson(value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The remainder by 21 keeps the choice within 0 to 20, so a change to the readers below has to
    // change this count too. Empty input gives choice 0 with no bytes.
    const auto selected = fuzz::select(data, size, 21);
    const unsigned choice = selected.choice;
    const QByteArray& input = selected.input;
    fuzz::refusalsAllowed([&] {
        // 18 and 19 take the raw bytes and return before the JSON parse, so the switch never sees
        // a half of 9.
        if (choice == 18) {
            (void)ASCCredentials::fromJson(input);
            return;
        }
        if (choice == 19) {
            (void)ASCCapabilities::fromJson(input);
            return;
        }
        const QJsonValue value = parseJson(input);
        // Even choices read a list, odd ones a single resource, and the half picks the attributes:
        // a first byte of 25 leaves 4, a list of AppInfoLocalization.
        const bool list = choice % 2 == 0;
        switch (choice / 2) {
        case 0: readDocuments<ASCAttributes::App>(value, list); break;
        case 1: readDocuments<ASCAttributes::AppInfo>(value, list); break;
        case 2: readDocuments<ASCAttributes::AppInfoLocalization>(value, list); break;
        case 3: readDocuments<ASCAttributes::AppStoreVersion>(value, list); break;
        case 4: readDocuments<ASCAttributes::AppStoreVersionLocalization>(value, list); break;
        case 5: readDocuments<ASCAttributes::AnalyticsReportRequest>(value, list); break;
        case 6: readDocuments<ASCAttributes::AnalyticsReport>(value, list); break;
        case 7: readDocuments<ASCAttributes::AnalyticsReportInstance>(value, list); break;
        case 8: readDocuments<ASCAttributes::AnalyticsReportSegment>(value, list); break;
        // Only choice 20 comes here, its half being 10.
        default: (void)ASCErrorDocument::fromJson(value); break;
        }
    });
    return 0;
}
