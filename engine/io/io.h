// engine/io: assets under the assets folder, scene and prefab files (build, wire, validate),
// the scene catalogue, field wiring and the builder that describes types for the registry.
// The file formats are in engine/io/README.md.
#pragma once

#include "engine/io/assets.h"
#include "engine/io/describe.h"
#include "engine/io/scene_loader.h"
#include "engine/io/wire.h"
