/*
 * Saves the just-started window as start.png when QUORVEX_SNAPSHOTS names a folder.
 */
#include "editor_fixture.h"

using namespace testing_support;

TEST_F(EditorTest, Snapshot)
{
    snapshot("start");
}
