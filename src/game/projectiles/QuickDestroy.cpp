/*
 * Schedules its object's removal once, in start, using the delay set by then.
 */
#include "game/projectiles/QuickDestroy.h"

#include "engine/Fields.h"
#include "engine/Runtime.h"

void QuickDestroy::fields(engine::Fields& f) { f("destroyDelay", destroyDelay); }

void QuickDestroy::start() { engine::destroy(gameObject(), destroyDelay); }
