#pragma once
// Physics queries, particle collisions and vehicle wheels choose the layers they see with the same
// layer set as cameras: one type for every "which layers" question, written the same way in scenes
// ("Everything", "Nothing" or a list of layer names or numbers).
#include "engine/graphics/layer_mask.h"
