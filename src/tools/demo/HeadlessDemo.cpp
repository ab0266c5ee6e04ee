/*
 * Instantiates the demo scene's prefab and returns the resulting object.
 */
#include "tools/demo/HeadlessDemo.h"

#include "engine/core/PrefabLoader.h"

engine::GameObject* BuildHeadlessDemo() {
    return engine::Instantiate("demo/HeadlessDemo");
}
