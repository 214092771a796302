#include <gtest/gtest.h>

#include "model/AnalysisRun.h"
#include "model/KeywordResult.h"
#include "model/ListingSnapshot.h"
#include "model/Schema.h"
#include "model/TrackedApp.h"
#include "platform/persistence/EntityDescription.h"

namespace vantora {
namespace {

QStringList propertyNames(const EntityDescription& entity) {
    QStringList names;
    for (const PropertyDescription& property : entity.properties()) {
        names.append(property.name);
    }
    return names;
}

TEST(SchemaTest, ListsTheFiveTypesInOrderWithVersionOne) {
    const SchemaDescription& schema = Schema::current();
    EXPECT_EQ(schema.version, QStringLiteral("1.0.0"));
    QStringList names;
    for (const EntityDescription* entity : schema.entities) {
        names.append(entity->name());
    }
    EXPECT_EQ(names, (QStringList{"TrackedApp", "AnalysisRun", "KeywordResult", "ListingSnapshot",
                                  "Exploration"}));
    EXPECT_EQ(propertyNames(*schema.entities[0]).size(), 22);
    EXPECT_EQ(propertyNames(*schema.entities[1]).size(), 13);
    EXPECT_EQ(propertyNames(*schema.entities[2]).size(), 16);
    EXPECT_EQ(propertyNames(*schema.entities[3]).size(), 11);
    EXPECT_EQ(
        propertyNames(*schema.entities[4]),
        (QStringList{"id", "createdAt", "seed", "name", "storefront", "resultsJSON", "keptJSON"}));
}

TEST(SchemaTest, RelationshipsSitWhereTheModelsLookForThem) {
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
        EXPECT_GE(c.entity.inverseIndex(c.index), 0);
        EXPECT_EQ(property.deleteRule,
                  c.kind == PropertyKind::ToMany ? DeleteRule::Cascade : DeleteRule::Nullify);
    }
    const PropertyDescription& appId = TrackedApp::entityDescription().property(0);
    EXPECT_EQ(appId.name, QStringLiteral("appId"));
    EXPECT_TRUE(appId.unique);
}

} // namespace
} // namespace vantora
