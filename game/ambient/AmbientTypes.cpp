/*
 * Binds the ambient behaviours to the type names and field keys of the scene data, so that loaded
 * values land in their public members. Each Register call opens one type and the Field calls
 * chained to it pair a key with a member. Private run-time state is left out.
 */
#include "game/ambient/AmbientTypes.h"

#include "engine/anim/MeshRenderer.h"
#include "game/ambient/EffectAutoDestruct.h"
#include "game/ambient/LookAtCamera.h"
#include "game/ambient/Oscillator.h"
#include "game/ambient/RoofFade.h"
#include "game/ambient/SeaAnimation.h"

namespace hayride {

void RegisterAmbientTypes(engine::TypeRegistry& r) {
    // The keys are matched as text, so the spelling rotaionSpeed has to stay the same here and in
    // the data.
    r.Register<Oscillator>("Corvel.Animations.Oscillator")
        .Field("enableTranslation", &Oscillator::enableTranslation)
        .Field("movementVector", &Oscillator::movementVector)
        .Field("positionPeriod", &Oscillator::positionPeriod)
        .Field("moveOnce", &Oscillator::moveOnce)
        .Field("enableRotation", &Oscillator::enableRotation)
        .Field("rotationVector", &Oscillator::rotationVector)
        .Field("rotaionSpeed", &Oscillator::rotaionSpeed);
    r.Register<SeaAnimation>("Corvel.Animations.SeaAnimation").Field("speed", &SeaAnimation::speed);
    r.Register<LookAtCamera>("Corvel.Utilities.LookAtCamera");
    r.Register<EffectAutoDestruct>("Corvel.Effects.EffectAutoDestruct")
        .Field("checkRate", &EffectAutoDestruct::checkRate)
        .Field("onlyHide", &EffectAutoDestruct::onlyHide);
    r.Register<RoofFade>("RoofFade")
        .Field("roof", &RoofFade::roof)
        .Field("fadedOpacity", &RoofFade::fadedOpacity)
        .Field("fadeSeconds", &RoofFade::fadeSeconds);
}

}  // namespace hayride
