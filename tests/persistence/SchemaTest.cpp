/*
 * Pins down the persisted schema: its version, the entity order, the properties of the five
 * entities and the relationships between them. The descriptions are flattened to text or checked
 * field by field against tables written out here, so a change to a model's description has to be
 * matched by a deliberate change in this file. The tests read static descriptions and open no
 * store.
 */
#include <gtest/gtest.h>

#include "model/AnalysisRun.h"
#include "model/Exploration.h"
#include "model/KeywordResult.h"
#include "model/ListingSnapshot.h"
#include "model/Schema.h"
#include "model/TrackedApp.h"
#include "platform/persistence/EntityDescription.h"

namespace vantora {
namespace {

TEST(SchemaTest, ListsTheFiveTypesInOrderWithVersionOne) {
    const SchemaDescription& schema = Schema::current();
    EXPECT_EQ(schema.version, QStringLiteral("1.0.0"));
    QStringList names;
    for (const EntityDescription* entity : schema.entities) {
        names.append(entity->name());
    }
    // Lists are compared, not sets, so swapping two entities fails just as a missing one does.
    EXPECT_EQ(names, (QStringList{"TrackedApp", "AnalysisRun", "KeywordResult", "ListingSnapshot",
                                  "Exploration"}));
}

// Each stored property in schema order as "name", with "?" for an optional one and "=value"
// for one that carries a schema default; records written without a column read that default.
QStringList schemaEntries(const EntityDescription& entity) {
    QStringList entries;
    for (const PropertyDescription& property : entity.properties()) {
        QString entry = property.name;
        if (property.optional) {
            entry += QLatin1Char('?');
        }
        // The default is itself optional: a property without one gets no "=", while a default
        // whose text is empty still leaves a bare "=", as in "currentKeywords=".
        if (property.defaultValue) {
            const QVariant& value = *property.defaultValue;
            // Byte arrays and lists are shown by their size, so an empty one stays visible:
            // "=bytes(0)" for rankingsJSON, "=[0]" for runs.
            if (value.typeId() == QMetaType::QByteArray) {
                entry += QStringLiteral("=bytes(%1)").arg(value.toByteArray().size());
            } else if (value.typeId() == QMetaType::QVariantList) {
                entry += QStringLiteral("=[%1]").arg(value.toList().size());
            } else {
                entry += QLatin1Char('=') + value.toString();
            }
        }
        entries.append(entry);
    }
    return entries;
}

TEST(SchemaTest, PropertiesKeepTheirOrderOptionalityAndDefaults) {
    // The order within a string is the stored property order. For example "artworkURL?" is
    // optional without a default, "ascConnected=false" is required with one, and "seller" is
    // required with none, so a record lacking that column has no default to fall back on.
    const std::pair<const EntityDescription*, const char*> cases[] = {
        {&TrackedApp::entityDescription(),
         "appId name seller storefront oneLiner subtitle link artworkURL? currentKeywords= "
         "createdAt lastUsed ascConnected=false bundleId= primaryLocale= listingSyncedAt? "
         "reportsRequestedAt? reportsCreatedAt? performanceSyncedAt? searchChoicesJSON=bytes(0) "
         "rankingsJSON=bytes(0) runs=[0] snapshots=[0]"},
        {&AnalysisRun::entityDescription(),
         "id createdAt storefront judge weightIntent weightSerp weightRealism minScore "
         "selectionInitialized=false metaJSON listingJSON app? keywords=[0]"},
        {&KeywordResult::entityDescription(),
         "id text source originsJSON intent serpFit? realism realismProbsJSON realismConfidence "
         "kind kindProbsJSON kindConfidence serpJSON selected inputTokens? run?"},
        {&ListingSnapshot::entityDescription(),
         "capturedAt locale name subtitle keywords storeDescription promotionalText "
         "versionString versionState isLive app?"},
        {&Exploration::entityDescription(),
         "id createdAt seed name storefront resultsJSON keptJSON=bytes(0)"},
    };
    for (const auto& [entity, expected] : cases) {
        // Joining the entries makes one comparison cover names, order, optional marks and defaults
        // together; the entity name tells which row failed.
        EXPECT_EQ(schemaEntries(*entity).join(QLatin1Char(' ')), QString::fromUtf8(expected))
            << entity->name().toStdString();
    }
}

TEST(SchemaTest, RelationshipsSitWhereTheModelsLookForThem) {
    // Each row ties an index constant of a model class to the property expected at that place. The
    // constants are separate from the description, so inserting a property ahead of a relationship
    // shifts its index and fails here.
    struct Case {
        const EntityDescription& entity;
        int index;
        const char* name;
        PropertyKind kind;
        const char* inverse;
    };
    const Case cases[] = {
        {TrackedApp::entityDescription(), TrackedApp::RunsProperty, "runs", PropertyKind::ToMany,
         "app"},
        {TrackedApp::entityDescription(), TrackedApp::SnapshotsProperty, "snapshots",
         PropertyKind::ToMany, "app"},
        {AnalysisRun::entityDescription(), AnalysisRun::AppProperty, "app", PropertyKind::ToOne,
         "runs"},
        {AnalysisRun::entityDescription(), AnalysisRun::KeywordsProperty, "keywords",
         PropertyKind::ToMany, "run"},
        {KeywordResult::entityDescription(), KeywordResult::RunProperty, "run", PropertyKind::ToOne,
         "keywords"},
        {ListingSnapshot::entityDescription(), ListingSnapshot::AppProperty, "app",
         PropertyKind::ToOne, "snapshots"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PropertyDescription& property = c.entity.property(c.index);
        EXPECT_EQ(property.name, QLatin1String(c.name));
        EXPECT_EQ(property.kind, c.kind);
        EXPECT_EQ(property.inverse, QLatin1String(c.inverse));
        // The inverse must also resolve to an index, not merely carry the right name.
        EXPECT_GE(c.entity.inverseIndex(c.index), 0);
        // The owning side cascades: deleting an app is meant to take its runs and snapshots along,
        // and deleting a run its keywords. The to-one side nullifies, so deleting a keyword leaves
        // its run in place.
        EXPECT_EQ(property.deleteRule,
                  c.kind == PropertyKind::ToMany ? DeleteRule::Cascade : DeleteRule::Nullify);
    }
    // The uniqueness of appId is tested by position as well, matching its first place in the
    // property table above.
    const PropertyDescription& appId = TrackedApp::entityDescription().property(0);
    EXPECT_EQ(appId.name, QStringLiteral("appId"));
    EXPECT_TRUE(appId.unique);
}

} // namespace
} // namespace vantora
