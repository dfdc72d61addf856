#pragma once
// Puts the interface templates into the scene at creation: the play scene holds one object with
// a UiLoader naming "templates/ui/GameUI.json" instead of the whole interface tree.
#include <vector>

#include "platform/Engine.h"
#include "platform/Template.h"

namespace sw {

class UiLoader : public Behaviour {
    SW_COMPONENT(UiLoader)
public:
    std::vector<AssetRef<Template>> templates;
    std::vector<Ref<GameObject>> spawned;  // the copies, in template order

    void Fields(FieldVisitor& v) override;
    void Awake() override;
};

}  // namespace sw
