/*
 * Registers the SDK components under their scene-data names. FinishScene is the one method
 * exposed, and no fields are registered.
 */
#include "game/sdk/SdkTypes.h"

#include "game/sdk/M_Click.h"
#include "game/sdk/M_Mission.h"
#include "game/sdk/SDKInitializer.h"

namespace hayride {

void RegisterSdkTypes(engine::TypeRegistry& r) {
    r.Register<M_Click>("M_Click");
    r.Register<M_Mission>("M_Mission").Method("FinishScene", &M_Mission::FinishScene);
    r.Register<SDKInitializer>("Corvel.SDK.SDKInitializer");
}

}  // namespace hayride
