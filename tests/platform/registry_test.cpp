/*
 * Checks how entries are stored and found, on a registry of its own, so that the forms other tests
 * add to the shared one do not count here.
 */
#include "platform/registry.h"
#include "tests/support/printing.h"

#include <gtest/gtest.h>

TEST(ResourceRegistry, JoinsPiecesKeepsOrderAndTheFirstEntryOfAName)
{
    platform::ResourceRegistry registry;
    registry.add(QStringLiteral("TfrmAbout"), QStringLiteral("formdata"), {"TP", "F0", "\x09TfrmAbout"});
    registry.add(QStringLiteral("TfrmMain"), QStringLiteral("FORMDATA"), {"main"});
    // Ignored: there are still two entries, and the first value stays.
    registry.add(QStringLiteral("TfrmAbout"), QStringLiteral("FORMDATA"), {"replacement"});

    ASSERT_EQ(registry.entries().size(), 2u);
    EXPECT_EQ(registry.entries()[0].name, QStringLiteral("TfrmAbout"));
    EXPECT_EQ(registry.entries()[1].name, QStringLiteral("TfrmMain"));

    const platform::Resource *about = registry.find(QStringLiteral("TfrmAbout"));
    ASSERT_NE(about, nullptr);
    // Given as "formdata" and kept in upper case; names, by contrast, match only in their exact
    // case.
    EXPECT_EQ(about->valueType, QStringLiteral("FORMDATA"));
    EXPECT_EQ(about->value, QByteArray("TPF0\x09TfrmAbout"));
    EXPECT_EQ(registry.find(QStringLiteral("tfrmabout")), nullptr);
    EXPECT_EQ(registry.find(QStringLiteral("MAINICON")), nullptr);
}
