#pragma once
// One bale slot of a cart: its object is the visible bale, shown while the slot is filled. It also
// remembers how many cut items the bale it shows was made of, so that selling it records exactly
// those.

#include "engine/scene/Component.h"

namespace hayride {

class Hay : public engine::Component {
public:
    ENGINE_COMPONENT_TYPE(Hay, engine::Component);
    // Activates the bale and pops it in from a uniform scale of 0.1 to 1 over 0.5 s.
    void Show();
    // Deactivates the bale at once.
    void Hide();

    // Cut items the shown bale was made of (0 when it was stored without a count).
    int itemCount() const { return itemCount_; }
    void setItemCount(int count) { itemCount_ = count; }

private:
    int itemCount_ = 0;
};

}  // namespace hayride
