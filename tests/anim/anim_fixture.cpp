/*
 * Makes the fixture's components creatable by type name, as scene files do.
 */
#include "anim/anim_fixture.hpp"

ENGINE_REGISTER(test::EventSink, "TestEventSink");
ENGINE_REGISTER(test::ColorBox, "TestColorBox");
