#pragma once
// The field's progress display: a filled image whose fill amount is the harvested share.

#include "engine/scene/Component.h"

namespace engine {
class Image;
}

namespace hayride {

class LevelProgressBar : public engine::Component {
public:
    ENGINE_COMPONENT_TYPE(LevelProgressBar, engine::Component);
    engine::Handle<engine::Image> fillImage;  // a Filled image

    // progress 0..1 becomes the image's fill amount.
    void SetProgress(float progress);
};

}  // namespace hayride
