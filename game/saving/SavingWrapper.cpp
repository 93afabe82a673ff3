#include "game/saving/SavingWrapper.h"

#include <stdexcept>

#include "engine/scene/GameObject.h"
#include "game/saving/SavingSystem.h"

namespace hayride {

SavingSystem& SavingWrapper::system() const {
    auto* s = gameObject().GetComponent<SavingSystem>();
    if (!s) throw std::logic_error("SavingWrapper needs a SavingSystem on the same object");
    return *s;
}

void SavingWrapper::Awake() {
    Load();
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
