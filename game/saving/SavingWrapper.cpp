#include "game/saving/SavingWrapper.h"

#include <stdexcept>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/saving/SavingSystem.h"

namespace hayride {

SavingSystem& SavingWrapper::system() const {
    auto* s = gameObject().GetComponent<SavingSystem>();
    if (!s) throw std::logic_error("SavingWrapper needs a SavingSystem on the same object");
    return *s;
}

void SavingWrapper::Awake() {
    // Restore once every component of the scene has woken (and found its collaborators) and before
    // any of them starts, wherever this object sits in the hierarchy.
    engine::Handle<SavingWrapper> self(this);
    scene().AfterAwake([self] {
        if (self) self->Load();
    });
}

// Both directions save; the flag is not looked at.
void SavingWrapper::OnApplicationPause(bool) {
    Save();
}

void SavingWrapper::Save() {
    system().Save(defaultSaveFile);
}
void SavingWrapper::Load() {
    system().Load(defaultSaveFile);
}
void SavingWrapper::Delete() {
    system().Delete(defaultSaveFile);
}

}  // namespace hayride
